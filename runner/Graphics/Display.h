// Display resets, fullscreen changes and the frame-rate summary.
#pragma once

class IHostVideo;

void Display_PrintFpsSummary();
// Leaves fullscreen before a dialog shows (the window must be reachable).
void Display_ApplyPendingReset();
void Display_LeaveFullscreen();
// Asks for a desktop mode; desktop modes are never changed here, so false.
bool Display_SetMode(int width, int height, int frequency, int colourDepth);
// The window follows the pending size while the countdown runs.
void Window_ApplyPendingSize();
// Resets the device at the new size or mode; false when the reset failed.
bool Display_ApplyChange();
// Rebuilds the back buffer for the windowed or fullscreen size.
bool Display_ResetDevice();
// Remembered for the next reset: 2, 4, 8 or 16 samples, else none; vsync.
void Display_SetAntialias(int level);
void Display_SetVsync(bool on);
// Frame pacing that sleeps until shortly before the next refresh.
void Display_SetAlternateSync(bool on);
// Drivers whose clears go wrong get them drawn.
void Display_DetectManualClear();
// Shows the window once, at the first present.
void Window_ShowPending();
// The window the device draws in; null without a device.
IHostVideo* Graphics_GetWindow();
// The device's fog: 1 table fog, 2 vertex fog, 0 none.
int Display_GetFogSupport();
