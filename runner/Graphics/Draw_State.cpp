#include "Graphics/Draw_State.h"

#include <algorithm>

#include "Archive/GameHeader.h"
#include "Graphics/Graphics3D.h"
#include "Graphics_API/Colour_Pack.h"

namespace {

// The drawing alpha, colour and depth and the culling rectangle.
struct DrawState {
    float alpha = 1.0f;
    uint32_t alphaByte = 255;
    uint32_t colour = 0xFF000000u;  // device order; the top byte is always the alpha byte
    float depth = 0.0f;
    DrawCullRect cull{0, 0, 1024, 768};
};

DrawState s_draw;

} // namespace

float Draw_GetAlpha()
{
    return s_draw.alpha;
}
void Draw_SetAlpha(float alpha)
{
    s_draw.alpha = alpha > 1.0f ? 1.0f : alpha > 0.0f ? alpha : 0.0f;
    s_draw.alphaByte = Colour_AlphaToByte(s_draw.alpha);
    s_draw.colour = Colour_WithAlpha(s_draw.colour, s_draw.alphaByte);
}
uint32_t Draw_GetAlphaByte()
{
    return s_draw.alphaByte;
}
void Draw_SetColour(uint32_t colour)
{
    s_draw.colour = Colour_ToD3D(colour, s_draw.alphaByte);
}
uint32_t Draw_GetColour()
{
    // Device order back to engine order: swap the red and blue bytes.
    return (s_draw.colour & 0xFF00FF00u) | ((s_draw.colour & 0xFFu) << 16) | ((s_draw.colour >> 16) & 0xFFu);
}
uint32_t Draw_GetColourD3D()
{
    return s_draw.colour;
}
void Draw_ResetColour()
{
    s_draw.alpha = 1.0f;
    s_draw.alphaByte = 255;
    s_draw.colour = 0xFF000000u;
}
float Draw_GetDepth()
{
    return s_draw.depth;
}
void Draw_SetDepth(float depth)
{
    // Older-format 2D games draw everything at depth 0.
    if (Archive_NewerFormat() || Graphics_Get3DMode())
        s_draw.depth = std::clamp(depth, -16000.0f, 16000.0f);
    else
        s_draw.depth = 0.0f;
}
DrawCullRect Draw_GetCullRect()
{
    return s_draw.cull;
}
void Draw_SetCullRect(const DrawCullRect& rect)
{
    s_draw.cull = rect;
}
void Draw_ResetState()
{
    s_draw = DrawState{};
}
