// Where the pointer devices are, in room coordinates.
#pragma once

struct RoomViewInfo;

// The room x, y of pointer device 0-9 (window coordinates when no room runs).
double Window_GetDeviceMouseX(int device);
double Window_GetDeviceMouseY(int device);

// What the mapping knows of the running room comes from the room module,
// which sits above; until it is installed no room runs. Null restores that.
using Window_RoomViewSource = void (*)(RoomViewInfo* info);
void Window_SetRoomViewSource(Window_RoomViewSource source);
