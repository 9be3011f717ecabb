// Colour arithmetic of the scripts: channel packing, HSV conversion and the
// merge of two colours. Engine colours are 0x00BBGGRR.
#pragma once
#include <cstdint>

struct HsvBytes {
    uint8_t hue = 0, saturation = 0, value = 0;  // each 0..255; hue 255 stands for 360 degrees
};

// red + green × 256 + blue × 65536.
uint32_t Colour_FromBytes(uint8_t red, uint8_t green, uint8_t blue);
HsvBytes Colour_ToHsv(uint32_t colour);
uint32_t Colour_FromHsv(HsvBytes hsv);
// Per channel the nearest integer (ties to even) of c1 × (1 − f) + c2 × f,
// kept to its low 8 bits: an amount outside 0..1 extrapolates and wraps.
uint32_t Colour_Mix(uint32_t colour1, uint32_t colour2, float f);
