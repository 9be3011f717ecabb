// The display's process-wide state: sizes of the back buffer, the render
// area, the client area and the screen, the pending window size and the
// reset countdown, the scene depth and the current view port, view region,
// view bounds and sprite cull rectangle.
#pragma once
#include <cstdint>

struct DisplayRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct DisplayState {
    int backBufferWidth = 640, backBufferHeight = 480;
    int renderWidth = 640, renderHeight = 480;
    int clientWidth = 640, clientHeight = 480;
    int windowedWidth = 640, windowedHeight = 480;
    int savedWindowedWidth = -1, savedWindowedHeight = -1;
    int pendingWidth = -1, pendingHeight = -1;
    int resetCountdown = 0;
    bool fullscreen = false;
    // The display mode a script set (full screen in it); 0 while the
    // desktop's own mode is in use.
    int modeWidth = 0, modeHeight = 0;
    bool windowShownPending = true;
    bool vsync = false;
    bool alternateSync = false;
    int antialias = 0;
    bool manualClear = false;
    bool keepAspect = false;
    bool interpolate = false;
    bool resizedByUser = false;
    int sceneDepth = 0;
    DisplayRect viewport;
    float regionX = 0, regionY = 0, regionWidth = 0, regionHeight = 0, regionAngle = 0;
    int boundsLeft = 0, boundsTop = 0, boundsRight = 0, boundsBottom = 0;
    int cullMinX = 0, cullMinY = 0, cullMaxX = 0, cullMaxY = 0;
    // The primary screen a headless run pretends to have.
    int virtualScreenWidth = 1920, virtualScreenHeight = 1080;
};

// The state, read-only; the Display_ and Screen_ functions change it.
const DisplayState& Display_GetState();
// Within the graphics core only: the state to change.
DisplayState& Display_MutableState();
// Start values (start of a run, tests).
void Display_ResetState();

// The primary screen size: the first display's desktop, or the virtual
// screen when there is no window.
int Display_GetScreenWidth();
int Display_GetScreenHeight();
// The virtual screen of headless runs (tests may set another).
void Display_SetVirtualScreen(int width, int height);

// The reset countdown the frame counts down: above 1 the window follows
// the pending size, at 1 the device is reset.
void Display_SetResetCountdown(int frames);
int Display_GetResetCountdown();
// One frame's share of the countdown; runs before the scene begins.
void Display_CountdownStep();
