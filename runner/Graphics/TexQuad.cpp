/*
 * Turns drawing calls for a texture id into textured quads in the vertex batch. A call looks up
 * the texture entry, works out corner positions, texture coordinates and device colours, and
 * writes four vertices a quad into space reserved for the entry's texture. Corners run top left,
 * top right, bottom right, bottom left, and positions, coordinates and colours must keep that same
 * order. An unknown texture id returns false before anything is reserved.
 */
#include "Graphics/TexQuad.h"

#include <cmath>

#include "Graphics/Colour_Device.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"

namespace {

void WriteStandard(const TextureEntry* e, const QuadPoint c[4], double u1, double v1, const uint32_t colours[4],
                   bool cornerIds)
{
    const float z = Draw_GetDepth();
    const double u[4] = {0, u1, u1, 0}, v[4] = {0, 0, v1, v1};
    auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(e->texture, 1, Quad_CoverOf(colours)));
    for (int k = 0; k < 4; ++k)
        Quad_Put(out[k], c[k], z, cornerIds ? Shader_CornerColour(colours[k], k) : colours[k], u[k], v[k]);
}

// The values l, t, r and b are offsets from the pivot (x, y), and each corner is turned about it
// by angle. The texture coordinates stay with their corners, so the picture turns with the quad.
void WriteRect(const TextureEntry* e, double x, double y, double l, double t, double r, double b, double angle,
               double threshold, double u0, double v0, double u1, double v1, const uint32_t colours[4])
{
    const QuadPoint c[4] = {Quad_Rotate(x, y, l, t, angle, threshold), Quad_Rotate(x, y, r, t, angle, threshold),
                            Quad_Rotate(x, y, r, b, angle, threshold), Quad_Rotate(x, y, l, b, angle, threshold)};
    const float z = Draw_GetDepth();
    const double u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(e->texture, 1, Quad_CoverOf(colours)));
    for (int k = 0; k < 4; ++k) Quad_Put(out[k], c[k], z, colours[k], u[k], v[k]);
}

} // namespace

bool TexQuad_Draw(int textureId, float x, float y)
{
    TextureEntry* e = TextureList_GetEntry(textureId);
    if (!e) return false;
    const double l = x, t = y, r = double(x) + e->width, b = double(y) + e->height;
    const QuadPoint c[4] = {{l, t}, {r, t}, {r, b}, {l, b}};
    const uint32_t colour = Colour_ToD3DFloat(0xFFFFFF, Draw_GetAlpha());
    const uint32_t colours[4] = {colour, colour, colour, colour};
    // The coordinates end at the entry's own size: width 100 with texelWidth 1/128 gives 0.78125,
    // not 1.
    WriteStandard(e, c, double(e->width) * e->texelWidth, double(e->height) * e->texelHeight, colours, true);
    return true;
}

bool TexQuad_DrawExt(int textureId, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                     float angle, uint32_t colour, float alpha)
{
    TextureEntry* e = TextureList_GetEntry(textureId);
    if (!e) return false;
    // An entry without a size is given 8 x 8 and keeps it for later draws, since the entry itself
    // is written; 8 x 0.125 makes the coordinates run to 1.
    if (e->width == 0 || e->height == 0) {
        e->width = e->height = 8;
        e->texelWidth = e->texelHeight = 0.125f;
    }
    // The scaled origin is taken off so that it lands on (x, y): xOrigin 16, xScale 2 and width 64
    // give l = -32 and r = 96. A negative scale swaps the sides and mirrors the picture.
    const double l = -double(xScale) * xOrigin, r = double(xScale) * e->width + l;
    const double t = -double(yScale) * yOrigin, b = double(yScale) * e->height + t;
    const uint32_t device = Colour_ToD3DFloat(colour, alpha);
    const uint32_t colours[4] = {device, device, device, device};
    WriteRect(e, x, y, l, t, r, b, angle, 0.001, 0, 0, double(e->width) * e->texelWidth,
              double(e->height) * e->texelHeight, colours);
    return true;
}

bool TexQuad_DrawPart(int textureId, float left, float top, float width, float height, float x, float y,
                      float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    TextureEntry* e = TextureList_GetEntry(textureId);
    if (!e) return false;
    const uint32_t device = Colour_ToD3DFloat(colour, alpha);
    const uint32_t colours[4] = {device, device, device, device};
    // The part's top left corner is the pivot. With left 32, width 16 and texelWidth 1/64, u runs
    // from 0.5 to 0.75; the part is not clipped to the texture here.
    WriteRect(e, x, y, 0, 0, double(width) * xScale, double(height) * yScale, angle, 0.001, left * e->texelWidth,
              top * e->texelHeight, (double(left) + width) * e->texelWidth, (double(top) + height) * e->texelHeight,
              colours);
    return true;
}

bool TexQuad_DrawGeneral(int textureId, float left, float top, float width, float height, float x, float y,
                         float xScale, float yScale, float angle, uint32_t topLeft, uint32_t topRight,
                         uint32_t bottomRight, uint32_t bottomLeft, float alpha)
{
    TextureEntry* e = TextureList_GetEntry(textureId);
    if (!e) return false;
    const uint32_t colours[4] = {Colour_ToD3DFloat(topLeft, alpha), Colour_ToD3DFloat(topRight, alpha),
                                 Colour_ToD3DFloat(bottomRight, alpha), Colour_ToD3DFloat(bottomLeft, alpha)};
    WriteRect(e, x, y, 0, 0, double(width) * xScale, double(height) * yScale, angle, 0.0001, left * e->texelWidth,
              top * e->texelHeight, (double(left) + width) * e->texelWidth, (double(top) + height) * e->texelHeight,
              colours);
    return true;
}

bool TexQuad_DrawTiled(int textureId, float xOrigin, float yOrigin, float x, float y, float xScale, float yScale,
                       bool tileX, bool tileY, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                       uint32_t colour, float alpha)
{
    TextureEntry* e = TextureList_GetEntry(textureId);
    if (!e) return false;
    // The step is cut to whole pixels while the tile keeps its full size: width 10 at scale 1.25
    // steps by 12 and draws 12.5 wide.
    const double twD = std::trunc(double(e->width) * xScale), thD = std::trunc(double(e->height) * yScale);
    // A step of 0 would never advance the loops below; negative scales and NaN are turned away
    // too.
    if (!(twD > 0) || !(thD > 0)) return false;
    const double tw = twD, th = thD;
    const uint32_t device = Colour_ToD3DRounded(colour, alpha);
    const double ox = -double(xScale) * xOrigin, ex = e->width * double(xScale) + ox;
    const double oy = -double(yScale) * yOrigin, ey = e->height * double(yScale) + oy;
    const double uw = double(e->width) * e->texelWidth, vh = double(e->height) * e->texelHeight;

    auto start = [](double at, double step, bool tile, double areaStart) {
        double s = std::nearbyint(at);
        if (tile) {
            // Brings the start above -step and up to 0, then moves on until a tile reaches the
            // area. With at 70, step 32 and areaStart 100, s is 6, then -26, then 6, 38 and 70,
            // whose tile ends at 102.
            s = s - step * std::trunc(s / step);
            if (s > 0) s -= step;
            while (areaStart > s + step) s += step;
        }
        return s;
    };
    const double sx0 = start(x, tw, tileX, areaLeft), sy0 = start(y, th, tileY, areaTop);
    const float z = Draw_GetDepth();
    // Tiles are not clipped here, so the last ones may reach past the right and bottom edges. On
    // an axis without tiling the loop ends after one step.
    for (double sx = sx0; sx < double(areaLeft) + areaWidth; sx += tw) {
        for (double sy = sy0; sy < double(areaTop) + areaHeight; sy += th) {
            auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(6, e->texture, 24, 4));
            Quad_Put(v[0], {sx + ox, sy + oy}, z, device, 0, 0);
            Quad_Put(v[1], {sx + ex, sy + oy}, z, device, uw, 0);
            Quad_Put(v[2], {sx + ex, sy + ey}, z, device, uw, vh);
            Quad_Put(v[3], {sx + ox, sy + ey}, z, device, 0, vh);
            if (!tileY) break;
        }
        if (!tileX) break;
    }
    return true;
}
