// Integer geometry shared by the instance collision tests.
#pragma once
#include <cstdint>

#include "Sprite/CSprite.h"

// Whether (px, py) lies in the ellipse inscribed in rect: centre and radii
// are integer halves (rounding toward zero), so a radius of 0 never holds.
bool Geometry_EllipseContainsPoint(const IntRect& rect, double px, double py);

// A real as an int32, rounded to nearest (ties to even); NaN gives 0 and
// values beyond int32 are clamped.
int32_t Collision_RoundToInt(double v);
// The same, truncated toward zero.
int32_t Collision_TruncToInt(double v);
// The same, rounded down.
int32_t Collision_FloorToInt(double v);
