#include "Room/View.h"

#include "Graphics/Window_ViewPorts.h"

void View_SetCurrent(int view)
{
    g_Room.viewCurrent = view;
}

void View_SetPortScale(float x, float y)
{
    g_Room.draw.portScaleX = x, g_Room.draw.portScaleY = y;
    // The window's mapping of pointer positions reads the same factors.
    ViewPort_SetPortScale(x, y);
}

void View_GetPortScale(float& x, float& y)
{
    x = g_Room.draw.portScaleX, y = g_Room.draw.portScaleY;
}
