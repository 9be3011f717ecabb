// Views of the room draw pass.
#pragma once

#include "Room/Room_State.h"

// The view being drawn (view_current); 0 at start.
inline int View_GetCurrent()
{
    return g_Room.viewCurrent;
}
void View_SetCurrent(int view);

// Once a frame before drawing: views follow their instances (older
// format) or cameras update (newer format), the window's view-port table
// is rebuilt, and the port scale maps the ports' extent onto the
// application surface.
void View_UpdateAll();

// The factors applied to every view port while the views are drawn.
void View_SetPortScale(float x, float y);
void View_GetPortScale(float& x, float& y);

// Applies a view rectangle (angle in degrees) through the default camera
// (Camera_GetDefaultId);
// nothing without one.
void View_ApplyCamera(float x, float y, float width, float height, float angle);
// The last rectangle applied without a 2D camera: x, y, width, height, angle.
void View_GetLastApplied(float out[5]);

// Start state (a fresh process, tests).
void View_ResetState();
