/*
 * Repeats one texture-page item across the current cull rectangle, along x, y or both. The
 * untrimmed size gives the step between tiles, the area's edges give the first tile and the tile
 * count, and the quads are then written row by row in chunks the vertex batch can hold. With no
 * tiled axis, or under a perspective camera, PageQuad_DrawExt draws a single quad instead.
 */
#include <algorithm>
#include <cmath>

#include "Archive/GameHeader.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/Draw_State.h"
#include "Graphics/PageQuad.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/VertexBatch.h"

namespace {

// Stays installed until replaced; null is tested before the call.
bool (*s_perspectiveCamera)() = nullptr;

} // namespace

void PageQuad_SetPerspectiveCameraQuery(bool (*query)())
{
    s_perspectiveCamera = query;
}

bool PageQuad_DrawTiled(TexturePageItem* item, float xOrigin, float yOrigin, float x, float y, float xScale,
                        float yScale, bool tileX, bool tileY, float, float, float, float, uint32_t colour,
                        float alpha)
{
    using F = TexturePageItem;
    TextureEntry* e = item ? TextureList_GetEntry(item->Get(F::TextureId)) : nullptr;
    if (!e) return false;
    // Written as negated comparisons so that NaN is refused along with zero, tiny and negative
    // scales.
    if (!(xScale >= 0.0001f) || !(yScale >= 0.0001f)) return false;
    const bool perspective = Archive_NewerFormat() && s_perspectiveCamera && s_perspectiveCamera();
    if (perspective || (!tileX && !tileY)) {
        PageQuad_DrawExt(item, xOrigin, yOrigin, x, y, xScale, yScale, 0.0f, colour, alpha);
        return true;
    }
    // The step uses the untrimmed size, so trimmed margins remain as gaps between tiles. With an
    // untrimmed width of 32, XOffset 4, CropWidth 20 and scale 2, tiles repeat every 64 while each
    // quad begins 8 in and is 40 wide.
    const double W = double(item->Get(F::UntrimmedWidth)) * xScale;
    const double H = double(item->Get(F::UntrimmedHeight)) * yScale;
    // An image without size has no step to tile by.
    if (!(W > 0) || !(H > 0)) return false;
    const DrawCullRect area = Draw_GetCullRect();
    double startX = x, spanX = W, startY = y, spanY = H;
    if (tileX) {
        // fmod keeps the sign of its first argument, so one more W is taken off to start at or
        // before the left edge. For an area from 0 to 100, W 32 and x 40, startX is -24 and the
        // span is 6 tiles, reaching 168.
        startX = area.left + std::fmod(double(x) - area.left, W) - W;
        spanX = std::trunc(((area.right - area.left) + W - 1) / W + 2) * W;
    }
    if (tileY) {
        startY = area.top + std::fmod(double(y) - area.top, H) - H;
        spanY = std::trunc(((area.bottom - area.top) + H - 1) / H + 2) * H;
    }
    // An axis that is not tiled has a span of one step and so gives 1. The lower bound keeps a
    // negative count out of the unsigned conversion; a count of 0 skips the loop, and with it the
    // division by columns.
    const uint64_t columns = uint64_t(std::max(0.0, std::trunc(spanX / W)));
    const uint64_t rows = uint64_t(std::max(0.0, std::trunc(spanY / H)));

    const double px = item->Get(F::X), py = item->Get(F::Y);
    const double u0 = px * e->texelWidth, u1 = (px + item->Get(F::Width)) * e->texelWidth;
    const double v0 = py * e->texelHeight, v1 = (py + item->Get(F::Height)) * e->texelHeight;
    const double dx = item->Get(F::XOffset) * double(xScale), dy = item->Get(F::YOffset) * double(yScale);
    const double w = item->Get(F::CropWidth) * double(xScale), h = item->Get(F::CropHeight) * double(yScale);
    const uint32_t device = Colour_ToD3DFloat(colour, alpha);
    const float z = Draw_GetDepth();
    // Corners listed BL TL TR BR: the indexed triangles are this
    // emitter's own, BL TL TR and TR BR BL.
    static const int order[4] = {Quad_BottomLeft, Quad_TopLeft, Quad_TopRight, Quad_BottomRight};
    const double u[4] = {u0, u1, u1, u0}, v[4] = {v0, v0, v1, v1};
    const uint32_t colours[4] = {device, device, device, device};
    const QuadCover cover = Quad_CoverOf(colours);

    uint64_t left = columns * rows;
    uint64_t tile = 0;
    while (left > 0) {
        // Each reservation returns a new pointer, but tile runs on across chunks, so the grid
        // continues where the last chunk stopped.
        const uint32_t chunk = uint32_t(std::min<uint64_t>(left, VertexBatch_MaxVertices() / 4));
        auto* out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(e->texture, chunk, cover));
        for (uint32_t i = 0; i < chunk; ++i, ++tile, out += 4) {
            // Tiles are numbered along the rows: with 6 columns, tile 8 is column 2 of row 1.
            const double cx = startX + double(tile % columns) * W + dx;
            const double cy = startY + double(tile / columns) * H + dy;
            const QuadPoint c[4] = {{cx, cy}, {cx + w, cy}, {cx + w, cy + h}, {cx, cy + h}};
            for (int k = 0; k < 4; ++k)
                Quad_Put(out[k], c[order[k]], z, Shader_CornerColour(device, order[k]), u[order[k]], v[order[k]]);
        }
        left -= chunk;
    }
    return true;
}
