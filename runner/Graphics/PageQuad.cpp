/*
 * Turns a texture-page item into one textured quad and writes it into the vertex batch. The
 * drawing functions look up the item's texture entry, place four corners, scale the item's
 * rectangle on its page to texture coordinates and convert the colour. Corner arrays run clockwise
 * from the top left, and coordinates and colours are indexed the same way. Depth is read from the
 * draw state when the vertices are written, so it has to be set before the call.
 */
#include "Graphics/PageQuad.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Colour_Device.h"
#include "Graphics/Draw_State.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"

namespace {

using F = TexturePageItem;

// A non-null result also proves that the item is not null, so callers test the entry alone before
// reading the item.
TextureEntry* EntryOf(const TexturePageItem* item)
{
    return item ? TextureList_GetEntry(item->Get(F::TextureId)) : nullptr;
}

// Crop sizes of 0 are set to 1 in the item itself.
void FixCrop(TexturePageItem* item)
{
    // The 1 stays in the item for later draws. With a size of 0 the opposite corners would
    // coincide and the quad would have no area.
    if (item->Get(F::CropWidth) == 0) item->Set(F::CropWidth, 1);
    if (item->Get(F::CropHeight) == 0) item->Set(F::CropHeight, 1);
}

struct PageUv {
    double u0, v0, u1, v1;
};

PageUv PageRect(const TexturePageItem* item, const TextureEntry* e)
{
    // Item positions are in page texels. With X 64, Width 32 and a texelWidth of 1/256, u runs
    // from 0.25 to 0.375.
    const double px = item->Get(F::X), py = item->Get(F::Y);
    return {px * e->texelWidth, py * e->texelHeight, (px + item->Get(F::Width)) * e->texelWidth,
            (py + item->Get(F::Height)) * e->texelHeight};
}

// Draws TL TR BR, BR BL TL as one indexed quad; colours are per corner,
// before corner ids.
void WriteStandard(const TextureEntry* e, const QuadPoint c[4], const PageUv& uv, const uint32_t colours[4])
{
    const float z = Draw_GetDepth();
    // These tables rely on Quad_TopLeft, Quad_TopRight, Quad_BottomRight and Quad_BottomLeft being
    // 0 to 3 in that order.
    const double u[4] = {uv.u0, uv.u1, uv.u1, uv.u0}, v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    // The cover is worked out first because the reservation needs it, and from the colours as they
    // are before Shader_CornerColour. The reserved quad has four vertices, and the loop must fill
    // them all.
    const QuadCover cover = Quad_CoverOf(colours);
    auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(e->texture, 1, cover));
    for (int k = 0; k < 4; ++k) Quad_Put(out[k], c[k], z, Shader_CornerColour(colours[k], k), u[k], v[k]);
}

void WriteStandard(const TextureEntry* e, const QuadPoint c[4], const PageUv& uv, uint32_t colour)
{
    const uint32_t colours[4] = {colour, colour, colour, colour};
    WriteStandard(e, c, uv, colours);
}

// Corners of the rectangle (l, t)-(r, b) around the anchor.
void Corners(QuadPoint c[4], double x, double y, double l, double t, double r, double b, double angle, double threshold)
{
    c[Quad_TopLeft] = Quad_Rotate(x, y, l, t, angle, threshold);
    c[Quad_TopRight] = Quad_Rotate(x, y, r, t, angle, threshold);
    c[Quad_BottomRight] = Quad_Rotate(x, y, r, b, angle, threshold);
    c[Quad_BottomLeft] = Quad_Rotate(x, y, l, b, angle, threshold);
}

// Trimming of a part (left, top, width, height of the untrimmed image):
// moves the anchor past the trimmed margin and gives where the part starts
// inside the trimmed image.
struct PartStart {
    double x, y, width, height, uStart, vStart;
};

PartStart TrimPart(const TexturePageItem* item, double left, double top, double width, double height, double x,
                   double y, double xScale, double yScale, double angle)
{
    // The margin is measured along the image's own axes, so the anchor shift is turned by the
    // angle, with y growing downwards.
    const double s = std::sin(angle), c = std::cos(angle);
    PartStart p{x, y, width, height, 0, 0};
    const double xOffset = item->Get(F::XOffset), yOffset = item->Get(F::YOffset);
    if (xOffset > left) {
        // With XOffset 4, left 0, width 16, xScale 2 and angle 0, d is 4: the anchor moves 8 to
        // the right and the width falls to 12. Width stays unscaled, and it drops to 0 or below
        // when the part lies wholly in the margin.
        const double d = xOffset - left;
        p.x += std::trunc(d * c * xScale);
        p.y -= std::trunc(d * s * yScale);
        p.width -= d;
    } else {
        // With XOffset 4 and left 10 the part starts 6 into the trimmed image. The anchor stays,
        // and limiting the width is left to the caller.
        p.uStart = left - xOffset;
    }
    if (yOffset > top) {
        const double d = yOffset - top;
        // Going down a turned image also moves sideways, hence the sine on x. At angle 0 only y
        // changes.
        p.x += std::trunc(d * s * xScale);
        p.y += std::trunc(d * c * yScale);
        p.height -= d;
    } else {
        p.vStart = top - yOffset;
    }
    return p;
}

} // namespace

bool PageQuad_Draw(TexturePageItem* item, float x, float y)
{
    TextureEntry* e = EntryOf(item);
    if (!e) return false;
    FixCrop(item);
    // Adding the trimmed margin puts the top left of the untrimmed image, not of the visible
    // texels, at (x, y).
    const double l = double(x) + item->Get(F::XOffset), t = double(y) + item->Get(F::YOffset);
    QuadPoint c[4];
    Corners(c, l, t, 0, 0, item->Get(F::CropWidth), item->Get(F::CropHeight), 0, 1);
    WriteStandard(e, c, PageRect(item, e), Colour_ToD3DFloat(0xFFFFFF, Draw_GetAlpha()));
    return true;
}

bool PageQuad_DrawExt(TexturePageItem* item, float xOrigin, float yOrigin, float x, float y, float xScale,
                      float yScale, float angle, uint32_t colour, float alpha)
{
    TextureEntry* e = EntryOf(item);
    if (!e) return false;
    FixCrop(item);
    // Edges are relative to the origin, which is the point the quad turns about. With xOrigin 8,
    // XOffset 2, xScale 2 and CropWidth 10, left is -12 and right is 8.
    const float left = float((double(xOrigin) - item->Get(F::XOffset)) * -double(xScale));
    const float top = float((double(yOrigin) - item->Get(F::YOffset)) * -double(yScale));
    const float right = float(double(left) + double(xScale) * item->Get(F::CropWidth));
    const float bottom = float(double(top) + double(yScale) * item->Get(F::CropHeight));
    QuadPoint c[4];
    Corners(c, x, y, left, top, right, bottom, angle, 0.001);
    WriteStandard(e, c, PageRect(item, e), Colour_ToD3DFloat(colour, alpha));
    return true;
}

bool PageQuad_DrawPart(TexturePageItem* item, float left, float top, float width, float height, float x,
                       float y, float xScale, float yScale, float angle, uint32_t colour, float alpha)
{
    TextureEntry* e = EntryOf(item);
    if (!e) return false;
    const uint32_t device = Colour_ToD3DFloat(colour, alpha);
    PartStart p = TrimPart(item, left, top, width, height, x, y, xScale, yScale, angle);
    const double cropW = item->Get(F::CropWidth), cropH = item->Get(F::CropHeight);
    // Keeps the part inside the trimmed image: with a crop width of 32 and uStart 20, a width of
    // 40 becomes 12.
    p.width = std::min(p.width, cropW - p.uStart);
    p.height = std::min(p.height, cropH - p.vStart);
    // A part with nothing visible counts as drawn. This also guards the divisions by the crop size
    // below, since a crop size of 0 leaves no positive width or height here.
    if (!(p.width > 0) || !(p.height > 0)) return true;

    QuadPoint c[4];
    Corners(c, p.x, p.y, 0, 0, p.width * xScale, p.height * yScale, angle, 0.001);
    // The page rectangle may differ in size from the crop. With Width 50 and CropWidth 100, sx is
    // 0.5, so uStart 20 and width 40 cover page texels 10 to 30 counted from X.
    const double sx = float(item->Get(F::Width)) / float(cropW), sy = float(item->Get(F::Height)) / float(cropH);
    const double px = item->Get(F::X), py = item->Get(F::Y);
    const double u0 = (px + sx * p.uStart) * e->texelWidth, u1 = (px + sx * p.uStart + sx * p.width) * e->texelWidth;
    const double v0 = (py + sy * p.vStart) * e->texelHeight, v1 = (py + sy * p.vStart + sy * p.height) * e->texelHeight;
    const double u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    // Corners listed BL TL TR BR: the indexed triangles BL TL TR and TR BR
    // BL split the quad along this emitter's own diagonal, TR-BL.
    static const int order[4] = {Quad_BottomLeft, Quad_TopLeft, Quad_TopRight, Quad_BottomRight};
    const float z = Draw_GetDepth();
    const uint32_t colours[4] = {device, device, device, device};
    const QuadCover cover = Quad_CoverOf(colours);
    auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(e->texture, 1, cover));
    for (int i = 0; i < 4; ++i) {
        // i is the slot in the batch and k the corner. Position, coordinates and corner id must
        // all use k, or they would belong to different corners.
        const int k = order[i];
        Quad_Put(out[i], c[k], z, Shader_CornerColour(device, k), u[k], v[k]);
    }
    return true;
}

bool PageQuad_DrawGeneral(TexturePageItem* item, float left, float top, float width, float height, float x,
                          float y, float xScale, float yScale, float angle, uint32_t topLeft,
                          uint32_t topRight, uint32_t bottomRight, uint32_t bottomLeft, float alpha)
{
    TextureEntry* e = EntryOf(item);
    if (!e) return false;
    PartStart p = TrimPart(item, left, top, width, height, x, y, xScale, yScale, angle);
    p.width = std::min(p.width, double(item->Get(F::CropWidth)));
    p.height = std::min(p.height, double(item->Get(F::CropHeight)));
    QuadPoint c[4];
    Corners(c, p.x, p.y, 0, 0, p.width * xScale, p.height * yScale, angle, 0.0001);
    // Flattened to x, y pairs in corner order, the layout Quad_Write reads.
    const float corners[8] = {float(c[0].x), float(c[0].y), float(c[1].x), float(c[1].y),
                              float(c[2].x), float(c[2].y), float(c[3].x), float(c[3].y)};
    const double px = item->Get(F::X), py = item->Get(F::Y);
    // The one alpha goes into all four corner colours, listed clockwise from the top left to match
    // the corners.
    const uint32_t colours[4] = {Colour_ToD3DRounded(topLeft, alpha), Colour_ToD3DRounded(topRight, alpha),
                                 Colour_ToD3DRounded(bottomRight, alpha), Colour_ToD3DRounded(bottomLeft, alpha)};
    Quad_Write(e->texture, corners, float((px + p.uStart) * e->texelWidth), float((py + p.vStart) * e->texelHeight),
               float((px + p.uStart + p.width) * e->texelWidth), float((py + p.vStart + p.height) * e->texelHeight),
               colours);
    return true;
}

bool PageQuad_DrawPos(TexturePageItem* item, float x1, float y1, float x2, float y2, float x3, float y3,
                      float x4, float y4, uint32_t colour, float alpha)
{
    TextureEntry* e = EntryOf(item);
    if (!e) return false;
    // The points are used as given, without scale, rotation or trimmed margin. The whole page
    // rectangle is stretched over them, the first point taking its top left and the third its
    // bottom right.
    const QuadPoint c[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    WriteStandard(e, c, PageRect(item, e), Colour_ToD3DFloat(colour, alpha));
    return true;
}

void Quad_Write(const PlatformTexture* texture, const float corners[8], float leftU, float topV, float rightU,
                float bottomV, const uint32_t colours[4])
{
    const float z = Draw_GetDepth();
    const double u[4] = {leftU, rightU, rightU, leftU}, v[4] = {topV, topV, bottomV, bottomV};
    const QuadCover cover = Quad_CoverOf(colours);
    auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(texture, 1, cover));
    // Corner k has its x at 2k and its y at 2k + 1, so corner 2 is read from entries 4 and 5.
    for (int k = 0; k < 4; ++k)
        Quad_Put(out[k], QuadPoint{corners[2 * k], corners[2 * k + 1]}, z, Shader_CornerColour(colours[k], k), u[k], v[k]);
}
