/*
 * Draws surfaces by turning a surface id into the id of its texture and handing that to the
 * textured-quad functions. Nothing is cached, so each call looks the surface up again. The result
 * tells whether the surface has a texture, not whether a quad came out, because what the quad
 * functions return is ignored.
 */
#include "Graphics/Surface.h"
#include "Graphics/TexQuad.h"

namespace {

// The texture-list id of an existing surface's texture, -1 for none.
int TextureOf(int id)
{
    const SurfaceRecord* r = SurfaceTable_Get(id);
    return r ? r->texture : -1;
}

} // namespace

bool SurfaceTable_Draw(int id, float x, float y)
{
    const int t = TextureOf(id);
    if (t < 0) return false;
    TexQuad_Draw(t, x, y);
    return true;
}

bool SurfaceTable_DrawExt(int id, float x, float y, float xScale, float yScale, float angle, uint32_t colour,
                          float alpha)
{
    const int t = TextureOf(id);
    if (t < 0) return false;
    // The two zeros put the origin at the surface's top left corner, which is the point it turns
    // about.
    TexQuad_DrawExt(t, 0, 0, x, y, xScale, yScale, angle, colour, alpha);
    return true;
}

bool SurfaceTable_DrawPart(int id, float left, float top, float width, float height, float x, float y,
                           float xScale, float yScale, uint32_t colour, float alpha)
{
    const int t = TextureOf(id);
    if (t < 0) return false;
    TexQuad_DrawPart(t, left, top, width, height, x, y, xScale, yScale, 0, colour, alpha);
    return true;
}

bool SurfaceTable_DrawGeneral(int id, float left, float top, float width, float height, float x, float y,
                              float xScale, float yScale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                              uint32_t c4, float alpha)
{
    const int t = TextureOf(id);
    if (t < 0) return false;
    TexQuad_DrawGeneral(t, left, top, width, height, x, y, xScale, yScale, angle, c1, c2, c3, c4, alpha);
    return true;
}

bool SurfaceTable_DrawStretched(int id, float x, float y, float width, float height, uint32_t colour, float alpha)
{
    const SurfaceRecord* r = SurfaceTable_Get(id);
    if (!r || r->texture < 0) return false;
    // An empty target area or surface draws nothing but still counts as drawn, so the caller
    // reports no missing surface. The test also keeps the divisions below from dividing by zero.
    if (width <= 0 || height <= 0 || r->width == 0 || r->height == 0) return true;
    // A surface 64 wide stretched to 160 gets an x scale of 2.5.
    TexQuad_DrawExt(r->texture, 0, 0, x, y, width / float(r->width), height / float(r->height), 0, colour, alpha);
    return true;
}

bool SurfaceTable_DrawTiled(int id, float x, float y, float xScale, float yScale, uint32_t colour, float alpha,
                            float areaLeft, float areaTop, float areaWidth, float areaHeight)
{
    const int t = TextureOf(id);
    if (t < 0) return false;
    TexQuad_DrawTiled(t, 0, 0, x, y, xScale, yScale, true, true, areaLeft, areaTop, areaWidth, areaHeight, colour,
                      alpha);
    return true;
}
