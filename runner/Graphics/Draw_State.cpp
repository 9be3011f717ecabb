#include "Graphics/Draw_State.h"

namespace {
float s_alpha = 1.0f;
float s_depth = 0.0f;
DrawCullRect s_cull{0, 0, 1024, 768};
} // namespace

float Draw_GetAlpha()
{
    return s_alpha;
}
void Draw_SetAlpha(float alpha)
{
    s_alpha = alpha;
}
float Draw_GetDepth()
{
    return s_depth;
}
void Draw_SetDepth(float depth)
{
    s_depth = depth;
}
DrawCullRect Draw_GetCullRect()
{
    return s_cull;
}
void Draw_SetCullRect(const DrawCullRect& rect)
{
    s_cull = rect;
}
