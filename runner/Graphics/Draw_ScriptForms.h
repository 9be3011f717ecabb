// The draw state and drawing calls in the forms the draw builtins give and
// take them: the colour without its alpha byte, the alpha as stored, a clear
// with its alpha, the health bar with its middle colour between the ends.
#pragma once
#include <cstdint>

// The draw colour's 0x00BBGGRR part.
uint32_t Draw_GetColourRgb();
// The draw alpha as stored, a byte over 255.
float Draw_GetAlphaStored();
// Clears the target to the colour, fully opaque.
void Draw_ClearOpaque(uint32_t colour);
// Clears the target to the colour's 0x00BBGGRR part with the given alpha.
void Draw_ClearWithAlpha(uint32_t colour, float alpha);
// A health bar whose middle colour is the even mix of its two ends.
void Draw_HealthbarBetween(float x1, float y1, float x2, float y2, float amount, uint32_t back, uint32_t minColour,
                           uint32_t maxColour, int32_t direction, bool showBack, bool showBorder);
