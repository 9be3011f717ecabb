// The particle shape images of the built-in image block: 64 x 64 white
// pixels (the sphere shaded grey) whose alpha carries the shape, so a
// particle's colour tints them.
#pragma once
#include <cstdint>

constexpr int BuiltinShape_Count = 14;
constexpr int BuiltinShape_Size = 64;

// Fills 64 x 64 0xAARRGGBB pixels, rows top first, for shape 0..13; shapes
// outside that range come out fully transparent.
void BuiltinImage_ShapePixels(int shape, uint32_t* pixels);
