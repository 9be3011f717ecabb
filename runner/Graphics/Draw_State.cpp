#include "Graphics/Draw_State.h"

#include <algorithm>

#include "Archive/GameHeader.h"
#include "Graphics/Graphics3D.h"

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
    // Older-format 2D games draw everything at depth 0.
    if (g_NewerFormat || Graphics_Get3DMode())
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
