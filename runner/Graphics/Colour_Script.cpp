/*
 * Gives scripts channel packing and extraction on signed numbers, and passes HSV work to the
 * shared conversion.
 */
#include "Graphics/Colour_Script.h"

#include "Graphics/Colour_Hsv.h"

int32_t Colour_MakeRgb(int32_t red, int32_t green, int32_t blue)
{
    // Unsigned arithmetic makes overflow wrap, where signed overflow would be undefined.
    return int32_t(uint32_t(red) + uint32_t(green) * 256u + uint32_t(blue) * 65536u);
}

uint32_t Colour_MakeHsv(int32_t hue, int32_t saturation, int32_t value)
{
    return Colour_FromHsv(HsvBytes{uint8_t(hue), uint8_t(saturation), uint8_t(value)});
}

int32_t Colour_GetRed(int32_t colour)
{
    return colour % 256;
}

int32_t Colour_GetGreen(int32_t colour)
{
    // Division truncates toward zero: -1 gives green 0, though red is -1.
    return colour / 256 % 256;
}

int32_t Colour_GetBlue(int32_t colour)
{
    return colour / 65536 % 256;
}

uint8_t Colour_GetHue(uint32_t colour)
{
    return Colour_ToHsv(colour).hue;
}

uint8_t Colour_GetSaturation(uint32_t colour)
{
    return Colour_ToHsv(colour).saturation;
}

uint8_t Colour_GetValue(uint32_t colour)
{
    return Colour_ToHsv(colour).value;
}
