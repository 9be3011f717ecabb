// Where the pointer devices are, in room coordinates.
#pragma once

struct RoomViewInfo;

// The room x, y of pointer device 0-9 (window coordinates when no room runs).
double Window_GetDeviceMouseX(int device);
double Window_GetDeviceMouseY(int device);

// Pointer device 0 in the room through view port `view` alone (0-31); 0
// when that record maps nothing.
double Window_ViewMouseX(int view);
double Window_ViewMouseY(int view);

// A window point in the room through every screen view, or through view
// port `view` alone (0-31) when it is not -1 and that record maps it.
void Window_PointToRoom(int x, int y, int view, int& roomX, int& roomY);
// The screen view whose port holds a window point, or -1.
int Window_FindViewAtPoint(int x, int y);

// What the mapping knows of the running room comes from the room module,
// which sits above; until it is installed no room runs. Null restores that.
using Window_RoomViewSource = void (*)(RoomViewInfo* info);
void Window_SetRoomViewSource(Window_RoomViewSource source);
// What that source reports now.
void Window_GetRoomViewInfo(RoomViewInfo* info);
