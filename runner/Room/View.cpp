#include "Room/View.h"

#include "Graphics/Window_ViewPorts.h"

namespace {
float s_portScaleX = 1, s_portScaleY = 1;
}

void View_SetCurrent(int view)
{
    g_Room.viewCurrent = view;
}

void View_SetPortScale(float x, float y)
{
    s_portScaleX = x, s_portScaleY = y;
    // The window's mapping of pointer positions reads the same factors.
    ViewPort_SetPortScale(x, y);
}

void View_GetPortScale(float& x, float& y)
{
    x = s_portScaleX, y = s_portScaleY;
}
