// Colour and drawing entries that compiled game code calls directly.
#pragma once
#include <cstdint>

// blue × 65536 + green × 256 + red in 32-bit arithmetic, as make_colour_rgb.
int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue);
// The blend mode, as draw_set_blend_mode.
void draw_set_blend_mode_direct(int32_t mode);
