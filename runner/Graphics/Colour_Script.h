// The colour builtins' arithmetic on the script's own numbers: a colour made
// from three channels, and one channel or HSV part taken from a colour.
#pragma once
#include <cstdint>

// red + green × 256 + blue × 65536 in 32-bit arithmetic: a channel above 255
// carries into the next.
int32_t Colour_MakeRgb(int32_t red, int32_t green, int32_t blue);
// Each part kept to its low 8 bits, hue 255 standing for 360 degrees.
uint32_t Colour_MakeHsv(int32_t hue, int32_t saturation, int32_t value);
// The channels by integer arithmetic on the number as given: a negative
// colour gives negative channels, as it always has.
int32_t Colour_GetRed(int32_t colour);
int32_t Colour_GetGreen(int32_t colour);
int32_t Colour_GetBlue(int32_t colour);
uint8_t Colour_GetHue(uint32_t colour);
uint8_t Colour_GetSaturation(uint32_t colour);
uint8_t Colour_GetValue(uint32_t colour);
