// The antialiasing levels the graphics device supports.
#pragma once
#include <cstdint>

// The OR of 2, 4, 8 and 16 for the multisample counts the device offers;
// asking makes the device when it is still to be made (0 without one).
int32_t Display_GetAntialiasFlags();
// The mask for a device offering up to maxSamples samples a pixel.
int32_t Display_AntialiasFlagsFor(int maxSamples);
// Set when the device is made; 0 at the start of a run.
void Display_SetAntialiasFlags(int32_t flags);
