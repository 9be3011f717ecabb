// Engine colours (0x00BBGGRR) to device colours (0xAARRGGBB).
#pragma once
#include <cstdint>

// Alpha 0..1 becomes a byte by truncation, clamped to 0..255.
uint32_t Colour_ToD3DFloat(uint32_t colour, float alpha);
// As above, the alpha byte taken to the nearest integer instead.
uint32_t Colour_ToD3DRounded(uint32_t colour, float alpha);
