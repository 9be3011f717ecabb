// Pointer positions arrive with the input devices; until then every device
// rests at the origin.
#include "Graphics/Window_DeviceMouse.h"

double Window_GetDeviceMouseX(int)
{
    return 0;
}

double Window_GetDeviceMouseY(int)
{
    return 0;
}
