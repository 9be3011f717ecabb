// The frame's pixel under a room position, mapped through the current view.
#pragma once
#include <cstdint>

// With its alpha, as the whole 32-bit colour.
double View_PixelAt(float x, float y);
// Its colour alone (the low 24 bits).
double View_PixelColourAt(float x, float y);
