/*
 * Adapts colour and alpha between the forms scripts use and those the draw state, clear and shape
 * calls take.
 */
#include "Graphics/Draw_ScriptForms.h"

#include "Graphics/Colour_Hsv.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics_API/Colour_Pack.h"

uint32_t Draw_GetColourRgb()
{
    return Draw_GetColour() & 0xFFFFFFu;
}

float Draw_GetAlphaStored()
{
    // A stored byte of 51 reads as 0.2.
    return float(Draw_GetAlphaByte()) / 255.0f;
}

void Draw_ClearOpaque(uint32_t colour)
{
    Draw_Clear(colour | 0xFF000000u);
}

void Draw_ClearWithAlpha(uint32_t colour, float alpha)
{
    // The colour's own top byte is masked off first, so the given alpha alone fills it.
    Draw_Clear((colour & 0xFFFFFFu) | Colour_AlphaToByte(alpha) << 24);
}

void Draw_HealthbarBetween(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                           uint32_t maxColour, int32_t direction, bool showBack, bool showBorder)
{
    Draw_Healthbar(x1, y1, x2, y2, amount, back, minColour, Colour_Mix(minColour, maxColour, 0.5f), maxColour,
                   direction, showBack, showBorder);
}
