// Where the pointer devices are, in room coordinates.
#pragma once

// The room x, y of pointer device 0-9 (window coordinates when no room runs).
double Window_GetDeviceMouseX(int device);
double Window_GetDeviceMouseY(int device);
