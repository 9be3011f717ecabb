// The overlay's font image as the runner ships it: 256 x 128 texels, one bit
// each (set: white, clear: transparent), and the box of every character of
// the default font (32 to 136) on it. Built-in image 15 is made from it.
#pragma once
#include <cstddef>
#include <cstdint>

extern const uint8_t g_OverlayFontBoxes[105][4];
extern const uint8_t g_OverlayFontBits[4096];

constexpr int32_t OverlayFont_ImageWidth = 256, OverlayFont_ImageHeight = 128;

// Whether texel (x, y) of the image is set; false outside it.
inline bool OverlayFont_TexelSet(int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= OverlayFont_ImageWidth || y >= OverlayFont_ImageHeight) return false;
    const int32_t i = y * OverlayFont_ImageWidth + x;
    return (g_OverlayFontBits[i >> 3] & (0x80 >> (i & 7))) != 0;
}
