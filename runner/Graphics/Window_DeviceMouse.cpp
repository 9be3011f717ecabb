/*
 * Turns pointer positions into room positions. The room queries ask the installed source for a
 * fresh RoomViewInfo on each call and hand it to the view-port mapping with the point, so no room
 * state is cached here. The Window_ViewMouse pair needs no source and goes through one record.
 */
#include "Graphics/Window_DeviceMouse.h"

#include "Graphics/Window_ViewPorts.h"
#include "IO/Input_State.h"

namespace {

// Reports the defaults, with hasRoom false. It takes the place of a null source, so s_source can
// be called unchecked.
void NoRoom(RoomViewInfo* info)
{
    *info = RoomViewInfo{};
}

constinit Window_RoomViewSource s_source = &NoRoom;

void DeviceInRoom(int device, int& roomX, int& roomY)
{
    RoomViewInfo room;
    s_source(&room);
    Window_MouseToRoom(room, IO_DeviceX(device), IO_DeviceY(device), roomX, roomY);
}

} // namespace

double Window_GetDeviceMouseX(int device)
{
    int x = 0, y = 0;
    DeviceInRoom(device, x, y);
    return x;
}

double Window_GetDeviceMouseY(int device)
{
    int x = 0, y = 0;
    DeviceInRoom(device, x, y);
    return y;
}

double Window_ViewMouseX(int view)
{
    int x = 0, y = 0;
    View_WindowToRoom(view, IO_DeviceX(0), IO_DeviceY(0), x, y);
    return x;
}

double Window_ViewMouseY(int view)
{
    int x = 0, y = 0;
    View_WindowToRoom(view, IO_DeviceX(0), IO_DeviceY(0), x, y);
    return y;
}

void Window_PointToRoom(int x, int y, int view, int& roomX, int& roomY)
{
    // A failed mapping leaves the outputs unset, so the walk over the screen views must follow.
    if (view >= 0 && View_WindowToRoom(view, x, y, roomX, roomY)) return;
    RoomViewInfo room;
    s_source(&room);
    Window_MouseToRoom(room, x, y, roomX, roomY);
}

int Window_FindViewAtPoint(int x, int y)
{
    RoomViewInfo room;
    s_source(&room);
    return Window_FindViewAt(room, x, y);
}

void Window_SetRoomViewSource(Window_RoomViewSource source)
{
    s_source = source ? source : &NoRoom;
}

void Window_GetRoomViewInfo(RoomViewInfo* info)
{
    s_source(info);
}
