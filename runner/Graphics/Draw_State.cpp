#include "Graphics/Draw_State.h"

#include <algorithm>

#include "Archive/GameHeader.h"
#include "Graphics/Graphics3D.h"
#include "Graphics_API/Colour_Pack.h"

namespace {
float s_alpha = 1.0f;
uint32_t s_alphaByte = 255;
uint32_t s_colour = 0xFF000000u;  // device order; the top byte is always the alpha byte
float s_depth = 0.0f;
DrawCullRect s_cull{0, 0, 1024, 768};
} // namespace

float Draw_GetAlpha()
{
    return s_alpha;
}
void Draw_SetAlpha(float alpha)
{
    s_alpha = alpha > 1.0f ? 1.0f : alpha > 0.0f ? alpha : 0.0f;
    s_alphaByte = Colour_AlphaToByte(s_alpha);
    s_colour = Colour_WithAlpha(s_colour, s_alphaByte);
}
uint32_t Draw_GetAlphaByte()
{
    return s_alphaByte;
}
void Draw_SetColour(uint32_t colour)
{
    s_colour = Colour_ToD3D(colour, s_alphaByte);
}
uint32_t Draw_GetColour()
{
    // Device order back to engine order: swap the red and blue bytes.
    return (s_colour & 0xFF00FF00u) | ((s_colour & 0xFFu) << 16) | ((s_colour >> 16) & 0xFFu);
}
uint32_t Draw_GetColourD3D()
{
    return s_colour;
}
void Draw_ResetColour()
{
    s_alpha = 1.0f;
    s_alphaByte = 255;
    s_colour = 0xFF000000u;
}
float Draw_GetDepth()
{
    return s_depth;
}
void Draw_SetDepth(float depth)
{
    // Older-format 2D games draw everything at depth 0.
    if (Archive_NewerFormat() || Graphics_Get3DMode())
        s_depth = std::clamp(depth, -16000.0f, 16000.0f);
    else
        s_depth = 0.0f;
}
DrawCullRect Draw_GetCullRect()
{
    return s_cull;
}
void Draw_SetCullRect(const DrawCullRect& rect)
{
    s_cull = rect;
}
