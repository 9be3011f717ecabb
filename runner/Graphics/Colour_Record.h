// Colours kept as three bytes, as the particle types store their colours:
// a colour record holds blue, green, red in that order (read as a 24-bit
// big-endian number it is the engine colour 0x00BBGGRR); an HSV record holds
// hue, saturation, value.
#pragma once
#include <cstdint>

#include "Graphics/Colour_Hsv.h"

struct ColourRecord {
    uint8_t blue = 0, green = 0, red = 0;
};

void ColourRecord_Set(ColourRecord* record, uint8_t red, uint8_t green, uint8_t blue);
void HsvRecord_Set(HsvBytes* record, uint8_t hue, uint8_t saturation, uint8_t value);
// red | green << 8 | blue << 16.
uint32_t ColourRecord_ToColour(const ColourRecord& record);
