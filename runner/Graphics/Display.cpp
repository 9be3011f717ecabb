#include "Graphics/Display.h"

#include "Graphics_API/GpuDevice.h"

void Display_PrintFpsSummary() {}
void Display_ApplyPendingReset() {}
void Display_SetMode(int, int, int, int) {}
void Window_ApplyPendingSize() {}
void Display_ApplyChange() {}

int Display_GetFogSupport()
{
    // Fog is worked out per pixel by the device's default program.
    return GpuDevice_Get()->Caps().fog ? 1 : 0;
}
