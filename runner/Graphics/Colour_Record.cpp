/*
 * Fills three-byte colour records and packs them into engine colours; the setters need a non-null
 * record and take red or hue first.
 */
#include "Graphics/Colour_Record.h"

void ColourRecord_Set(ColourRecord* record, uint8_t red, uint8_t green, uint8_t blue)
{
    record->red = red, record->green = green, record->blue = blue;
}

void HsvRecord_Set(HsvBytes* record, uint8_t hue, uint8_t saturation, uint8_t value)
{
    record->hue = hue, record->saturation = saturation, record->value = value;
}

uint32_t ColourRecord_ToColour(const ColourRecord& record)
{
    return Colour_FromBytes(record.red, record.green, record.blue);
}
