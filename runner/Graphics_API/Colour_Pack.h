// Packing of colours for the device and the draw builtins. Engine colours are
// 0x00BBGGRR; device colours are 0xAARRGGBB.
#pragma once
#include <cstdint>

// Alpha clamped to 0..1, × 255, truncated.
uint32_t Colour_AlphaToByte(float alpha);
uint32_t Colour_ToD3D(uint32_t colour, uint32_t alpha);
// (colour & 0xFFFFFF) with the alpha byte on top, channels as they are.
uint32_t Colour_WithAlpha(uint32_t colour, uint32_t alpha);
// Per channel the nearest integer (ties to even) of c2 × f + c1 × (1 − f); top byte 0.
uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, float f);
uint32_t Colour_Lerp(uint32_t colour1, uint32_t colour2, double t);
// Scales the vector to length 1 in single precision (a zero vector is not tested).
void Vec3_Normalise(float v[3]);
