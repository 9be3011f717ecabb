// Colour and drawing entries that compiled game code calls directly.
#pragma once
#include <cstdint>

#include "Graphics/Colour_Script.h"
#include "Graphics/GpuState.h"

// blue × 65536 + green × 256 + red in 32-bit arithmetic, as make_colour_rgb.
inline int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue)
{
    return Colour_MakeRgb(red, green, blue);
}
// The blend mode, as draw_set_blend_mode.
inline void draw_set_blend_mode_direct(int32_t mode)
{
    Blend_SetMode(mode);
}
