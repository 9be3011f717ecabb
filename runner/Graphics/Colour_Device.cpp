/*
 * Reorders an engine colour's channels for the device and puts an opacity byte on top, discarding
 * the colour's own top byte.
 */
#include "Graphics/Colour_Device.h"

#include <cmath>

namespace {
uint32_t Swap(uint32_t colour)
{
    return ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
} // namespace

uint32_t Colour_ToD3DFloat(uint32_t colour, float alpha)
{
    const double a = double(alpha) * 255.0;
    // NaN counts as 0.
    const uint32_t byte = a >= 255.0 ? 255u : a > 0.0 ? uint32_t(a) : 0u;
    return (byte << 24) | Swap(colour);
}

uint32_t Colour_ToD3DRounded(uint32_t colour, float alpha)
{
    double a = double(alpha) * 255.0;
    a = a > 255.0 ? 255.0 : a > 0.0 ? a : 0.0;
    // An alpha of 0.5 gives 127.5, so 128 here against 127 by truncation.
    return (uint32_t(std::lround(a)) << 24) | Swap(colour);
}
