/*
 * Stores the mask of supported sample counts and derives one from a maximum.
 */
#include "Graphics/Display_Antialias.h"

#include "Graphics/Graphics_Device.h"

namespace {
int32_t s_flags = 0;
} // namespace

int32_t Display_GetAntialiasFlags()
{
    Graphics_StartDevice();
    return s_flags;
}

int32_t Display_AntialiasFlagsFor(int maxSamples)
{
    int32_t flags = 0;
    // A maximum of 8 gives 2 + 4 + 8 = 14; one below 2 gives 0.
    for (int count = 2; count <= 16; count *= 2)
        if (count <= maxSamples) flags |= count;
    return flags;
}

void Display_SetAntialiasFlags(int32_t flags)
{
    s_flags = flags;
}
