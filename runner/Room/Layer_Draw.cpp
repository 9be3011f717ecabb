/*
 * Draws the current room's layers from the last in the list to the first, and runs draw event
 * passes over the instances on them. Both walks note layer ids, then the element ids of one layer
 * at a time, in buffers picked by nesting depth, and look each id up again because scripts and
 * events run in between. Around a layer's elements come its shader and begin script, then its end
 * script and the shader reset. Tile maps become quads written straight into the vertex batch when
 * the tile set lies unaltered on its texture, and go tile by tile through the slower general draw
 * otherwise.
 */
#include "Room/Layer_Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "Background/Background_Table.h"
#include "Code/GlobalScriptObject.h"
#include "Code/RValue.h"
#include "Code/ScriptObjectMode.h"
#include "Code/VM_Instances.h"
#include "Platform/WholeNumber.h"
#include "Script/Script_Table.h"
#include "Background/CBackdrop.h"
#include "Graphics/Colour_Device.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Mat4.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/Shader.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/Transform.h"
#include "Graphics/Window_Frame.h"
#include "Graphics/VertexBatch.h"
#include "Object/Event_Current.h"
#include "Object/Event_Perform.h"
#include "Object/Instance.h"
#include "Object/ObjectEventCache.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Particle/Particle.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_State.h"
#include "Room/Legacy_Draw.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Table.h"

namespace {

// A cell word holds the tile index in its low 19 bits (0 to 524287) and the orientation in bits 28
// to 30: 0x10000005 is index 5, mirrored.
constexpr uint32_t kIndexBits = 0x7FFFF;
constexpr uint32_t kMirror = 1u << 28, kFlip = 1u << 29, kRotate = 1u << 30;

// The walks name layers and elements by id and look each up when its turn
// comes: a Draw event or layer script may free any of them. Nested passes
// (a Draw event drawing the room again) get buffers of their own.
struct WalkBuffers {
    std::vector<int32_t> layers, elements;
    CObjectEventCache handlers;
};

// A deque: a nested walk adding its buffers leaves the outer walks' in place.
WalkBuffers& BuffersForDepth()
{
    static std::deque<WalkBuffers> s_buffers;
    // The caller fetches its buffers before raising the depth, so the outermost walk uses slot 0
    // and a walk nested in it slot 1. The slots are static and keep their capacity from one walk
    // to the next.
    if (s_buffers.size() <= size_t(g_Room.draw.walkDepth)) s_buffers.resize(size_t(g_Room.draw.walkDepth) + 1);
    return s_buffers[size_t(g_Room.draw.walkDepth)];
}

// Counts a walk for as long as the scope lives, so each way out of the function lowers the depth
// again.
struct WalkScope {
    WalkScope() { ++g_Room.draw.walkDepth; }
    ~WalkScope() { --g_Room.draw.walkDepth; }
};

void CollectElements(const CRoomLayer* layer, std::vector<int32_t>& out)
{
    out.clear();
    for (const CLayerItem* e = layer->first; e; e = e->next) out.push_back(e->id);
}

// The element with that id if it is still on that layer.
CLayerItem* ElementOn(CGameRoom* room, int32_t layerId, int32_t id)
{
    auto* e = static_cast<CLayerItem*>(room->elementIdMap.Find(id));
    // An element moved to another layer during the walk is skipped here; it is drawn with its new
    // layer if that layer's turn is still to come.
    return e && e->layer && e->layer->id == layerId ? e : nullptr;
}

void SetLayerShader(const CRoomLayer* layer)
{
    if (layer->shader == -1) return;
    if (ShaderRecord* r = Shader_Get(layer->shader)) {
        Shader_SetPending(r);
        // Applies the shader only when the pending one differs from the one in use, so
        // neighbouring layers with the same setting cost little.
        if (Shader_Changed()) Shader_Apply();
    }
}

// Takes the shader id, not the layer, because the layer may have been freed by the time its turn
// ends.
void ResetLayerShader(int32_t shader)
{
    if (shader == -1) return;
    // Vertices queued for the layer must be drawn before its shader is dropped, or they would come
    // out without it.
    VertexBatch_Flush();
    Shader_SetPending(nullptr);
    if (Shader_Changed()) Shader_Apply();
}

// Negative scales give negative sizes, so the edges are sorted first: x 100 with w -32 spans 68 to
// 100. A rectangle that only touches the edge still counts as visible.
bool RectVisible(const RoomDrawRect& r, float x, float y, float w, float h)
{
    const float left = std::fmin(x, x + w), right = std::fmax(x, x + w);
    const float top = std::fmin(y, y + h), bottom = std::fmax(y, y + h);
    return float(r.right) >= left && float(r.bottom) >= top && float(r.left) <= right && float(r.top) <= bottom;
}

// Sixteen bytes without padding, the vertex size FillTarget passes when it reserves these.
struct ColourVertex {
    float x, y, z;
    uint32_t colour;
};

// Covers the whole render target with the colour, whatever the matrices.
void FillTarget(uint32_t blend, float alpha)
{
    if (!Graphics_HasDevice()) return;
    // What is already queued belongs to the old matrices and must be drawn before they change.
    VertexBatch_Flush();
    float saved[3][16];
    for (int slot = 0; slot < 3; ++slot) Transform_GetMatrix(slot, saved[slot]);
    float identity[16];
    Mat4_Identity(identity);
    // With all three matrices at identity, the corners at -1 and 1 are clip-space positions and
    // reach the target's edges whatever view is set.
    for (int slot = 0; slot < 3; ++slot) Transform_SetMatrix(slot, identity);
    Graphics_MarkTransformsDirty();
    CGpuState::Push();
    CGpuState::SetRenderState(8, 0);
    const uint32_t colour = Colour_ToD3DFloat(blend, alpha);
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    if (Shader_Current()) {
        // A shader reads texture coordinates: the textured form over the
        // white texture, 0 to 1 across the target.
        auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(5, TextureList_GetWhite(), 24, 4));
        // Maps the corners from -1..1 to 0..1 with v turned over: the top corner, y 1, gets v 0.
        for (int i = 0; i < 4; ++i)
            v[i] = QuadVertex{corners[i][0], corners[i][1], 1, colour, (corners[i][0] + 1) / 2, (1 - corners[i][1]) / 2};
    } else {
        auto* v = static_cast<ColourVertex*>(VertexBatch_Reserve(5, nullptr, 16, 4));
        for (int i = 0; i < 4; ++i) v[i] = ColourVertex{corners[i][0], corners[i][1], 1, colour};
    }
    // The quad has to be drawn while the identity matrices and the pushed state still hold; only
    // then are both put back.
    VertexBatch_Flush();
    CGpuState::Pop();
    for (int slot = 0; slot < 3; ++slot) Transform_SetMatrix(slot, saved[slot]);
    Graphics_MarkTransformsDirty();
}

void DrawBackground(const RoomDrawRect& rect, const CRoomLayer* layer, const CLayerItem& e)
{
    const LayerBackgroundData* d = e.background;
    if (!d || !d->visible) return;
    CSprite* sprite = Sprite_Get(d->sprite);
    // Without a sprite the background is a plain fill of the whole target; layer position, tiling
    // and scale play no part.
    if (!sprite) {
        FillTarget(d->blend, d->alpha);
        return;
    }
    float xscale = d->xscale, yscale = d->yscale;
    // Stretching replaces the stored scales: a 256 wide sprite in a 1024 wide room gets xscale 4.
    // A sprite size of 0 or less counts as 1, which avoids a division by zero.
    if (d->stretch && Room_Current()) {
        xscale = float(Room_Current()->width) / float(sprite->m_width > 0 ? sprite->m_width : 1);
        yscale = float(Room_Current()->height) / float(sprite->m_height > 0 ? sprite->m_height : 1);
    }
    const int32_t ox = sprite->m_xOrigin, oy = sprite->m_yOrigin;
    // Tiling should start at the sprite's top-left corner, so the origin is zeroed for this one
    // call. The sprite is shared with its other users, so the origin must be restored before
    // anything else draws it.
    sprite->m_xOrigin = sprite->m_yOrigin = 0;
    sprite->DrawTiled(WholeNumber_Int32(d->imageIndex), layer->x, layer->y, xscale, yscale, d->htiled, d->vtiled,
                      float(rect.left), float(rect.top), float(rect.right - rect.left), float(rect.bottom - rect.top),
                      d->blend, d->alpha);
    sprite->m_xOrigin = ox;
    sprite->m_yOrigin = oy;
}

// Sprite elements are placed relative to their layer and are not tested against the visible
// rectangle, unlike tiles.
void DrawSprite(const CRoomLayer* layer, const CLayerItem& e)
{
    if (CSprite* sprite = Sprite_Get(e.sprite))
        sprite->DrawExt(WholeNumber_Int32(e.imageIndex), layer->x + e.x, layer->y + e.y, e.xscale, e.yscale, e.angle,
                        e.blend, e.alpha);
}

void DrawTile(const RoomDrawRect& rect, const CRoomLayer* layer, const CLayerItem& e)
{
    if (!e.visible) return;
    CSprite* sprite = Sprite_Get(e.sprite);
    if (!sprite) return;
    const float x = layer->x + e.x, y = layer->y + e.y;
    // The drawn size is the region's size times the scales. No angle is passed to the draw, so the
    // upright rectangle is exact.
    if (!RectVisible(rect, x, y, float(e.width) * e.xscale, float(e.height) * e.yscale)) return;
    sprite->DrawPart(0, float(e.left), float(e.top), float(e.width), float(e.height), x, y, e.xscale, e.yscale,
                     e.blend, e.alpha);
}

// Draws the tiles kept as records in a chain of blocks, each with the same visibility, sprite and
// rectangle tests as a single tile element.
void DrawTileBatch(const RoomDrawRect& rect, const CRoomLayer* layer, const CLayerItem& e)
{
    for (const LegacyTileBlock* b = e.firstBlock; b; b = b->next) {
        // Bounded by the array size as well as the count, so a count above kRecords cannot run
        // past the records.
        for (int32_t i = 0; i < b->used && i < LegacyTileBlock::kRecords; ++i) {
            const LayerTileRecord& t = b->records[i];
            if (!t.visible) continue;
            CSprite* sprite = Sprite_Get(t.background);
            if (!sprite) continue;
            const float x = layer->x + t.x, y = layer->y + t.y;
            if (!RectVisible(rect, x, y, float(t.width) * t.xscale, float(t.height) * t.yscale)) continue;
            sprite->DrawPart(0, float(t.left), float(t.top), float(t.width), float(t.height), x, y, t.xscale,
                             t.yscale, t.blend, t.alpha);
        }
    }
}

// The tile number for a cell's index and frame; 0 (nothing) for anything
// outside the table.
uint32_t TileNumber(const CBackdrop* set, uint32_t index, int64_t frame)
{
    if (!set->m_tileData || set->m_framesPerTile <= 0 || set->m_tileCount <= 0) return 0;
    if (frame < 0 || frame >= set->m_framesPerTile || index >= uint32_t(set->m_tileCount)) return 0;
    // The table holds all frames of one index side by side: with 4 frames per tile, index 3 at
    // frame 2 is entry 14, at byte 56.
    const size_t at = size_t(index) * size_t(set->m_framesPerTile) + size_t(frame);
    uint32_t n = 0;
    // Copied bytewise, so the table needs no particular alignment.
    std::memcpy(&n, set->m_tileData + at * 4, 4);
    return n;
}

struct TileGeometry {
    int32_t width, height, hborder, vborder, columns;
};

// False when a tile would have no size or the set no columns; the quad code divides by the column
// count and relies on this test.
bool GeometryOf(const CBackdrop* set, TileGeometry& g)
{
    g = {set->m_tileWidth, set->m_tileHeight, set->m_tileWords[0], set->m_tileWords[1], set->m_tileWords[2]};
    return g.width > 0 && g.height > 0 && g.columns > 0;
}

// The quad of one tile: TL TR BL, BL TR BR.
void WriteTileQuad(QuadVertex* out, const TileSetUV& uv, uint32_t word, uint32_t tile, const TileGeometry& g,
                   float x0, float y0, float z)
{
    // Tiles are numbered row by row: with 8 columns, tile 10 lies in column 2 of row 1.
    const uint32_t c = tile % uint32_t(g.columns), r = tile / uint32_t(g.columns);
    float uL = uv.uOrigin + float(c) * uv.uStep, vT = uv.vOrigin + float(r) * uv.vStep;
    float uR = uL + uv.uSize, vB = vT + uv.vSize;
    // Mirror and flip come before the rotation. Swapping the order would turn a mirrored, rotated
    // tile into a flipped, rotated one.
    if (word & kMirror) std::swap(uL, uR);
    if (word & kFlip) std::swap(vT, vB);
    // Corner coordinates: top-left, top-right, bottom-left, bottom-right.
    float cu[4] = {uL, uR, uL, uR}, cv[4] = {vT, vT, vB, vB};
    if (word & kRotate) {
        // A quarter turn clockwise: the top-left corner shows what was at the bottom left, the
        // top-right what was at the top left.
        const float tu[4] = {cu[2], cu[0], cu[3], cu[1]}, tv[4] = {cv[2], cv[0], cv[3], cv[1]};
        std::memcpy(cu, tu, sizeof cu);
        std::memcpy(cv, tv, sizeof cv);
    }
    // The quad keeps the cell's width and height even when rotated; only the texture coordinates
    // turn.
    const float x1 = x0 + float(g.width), y1 = y0 + float(g.height);
    const float px[4] = {x0, x1, x0, x1}, py[4] = {y0, y0, y1, y1};
    // Listed bottom-left, top-left, top-right, bottom-right: the indexed
    // triangles split the tile along its top-right to bottom-left diagonal.
    static const int order[4] = {2, 0, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const int k = order[i];
        out[i] = QuadVertex{px[k], py[k], z, 0xFFFFFFFFu, cu[k], cv[k]};
    }
}

// Draws one tile through the set's general drawing, for sets whose page entry is offset, cropped
// or otherwise not direct. It handles the same orientation bits as WriteTileQuad, but with signed
// scales and an angle instead of swapped coordinates.
void DrawTileGeneral(CBackdrop* set, const TileSetUV& uv, uint32_t word, uint32_t tile, const TileGeometry& g,
                     float cx, float cy)
{
    const uint32_t c = tile % uint32_t(g.columns), r = tile / uint32_t(g.columns);
    const float m = (word & kMirror) ? 1.0f : 0.0f, f = (word & kFlip) ? 1.0f : 0.0f;
    const bool t = (word & kRotate) != 0;
    const float xs = 1 - 2 * m, ys = 1 - 2 * f;
    const float w = float(g.width), h = float(g.height);
    // Each tile has a border on both sides: width 16, border 2 and column 3 start at 2 + 3 * 20 =
    // 62, then scaled to the size stored on the page.
    const float left = uv.sx * (float(g.hborder) + float(c) * (w + 2 * float(g.hborder)));
    const float top = uv.sy * (float(g.vborder) + float(r) * (h + 2 * float(g.vborder)));
    // A negative scale draws backwards from its start, so a mirrored tile starts at the cell's
    // right edge: xs -1 gives cx + w.
    float x = cx + w / 2 * (1 - xs), y = cy + h / 2 * (1 - ys);
    if (t) {
        // Turned by -90 degrees, the tile's height runs leftwards from the start point. An
        // unflipped tile 32 high therefore starts at cx + 32, a flipped one at cx; mirroring
        // likewise moves the start down by w.
        x = cx + h / 2 * (1 + ys);
        y = cy + w / 2 * (1 - xs);
    }
    // Dividing by sx and sy undoes the page scaling, so w * sx source pixels cover w pixels again.
    set->DrawGeneral(left, top, w * uv.sx, h * uv.sy, x, y, xs / uv.sx, ys / uv.sy, t ? -90.0f : 0.0f, 0xFFFFFF,
                     0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 1);
}

} // namespace

// Works out where the first tile lies in the texture, how large a tile is and how far apart tiles
// are, all in texture coordinates. Failures return early with the result as constructed, and
// callers test its texture before using the rest.
TileSetUV TileSet_GetUVParams(const CBackdrop* set)
{
    TileSetUV p;
    if (!set) return p;
    const float w = float(set->m_tileWidth), h = float(set->m_tileHeight);
    const float hb = float(set->m_tileWords[0]), vb = float(set->m_tileWords[1]);
    if (const TexturePageItem* item = set->PageEntry()) {
        const TextureEntry* e = TextureList_GetEntry(item->Get(TexturePageItem::TextureId));
        if (!e || !e->texture) return p;
        const float srcW = float(item->Get(TexturePageItem::UntrimmedWidth));
        const float srcH = float(item->Get(TexturePageItem::UntrimmedHeight));
        p.texture = e->texture;
        // The share of its original size at which the image is stored: 512 of 1024 pixels gives
        // 0.5, and tile and border sizes shrink with it.
        p.sx = srcW > 0 ? float(item->Get(TexturePageItem::Width)) / srcW : 1;
        p.sy = srcH > 0 ? float(item->Get(TexturePageItem::Height)) / srcH : 1;
        p.uSize = w * e->texelWidth * p.sx;
        p.vSize = h * e->texelHeight * p.sy;
        const float uBorder = hb * e->texelWidth * p.sx, vBorder = vb * e->texelHeight * p.sy;
        p.uOrigin = float(item->Get(TexturePageItem::X)) * e->texelWidth + uBorder;
        p.vOrigin = float(item->Get(TexturePageItem::Y)) * e->texelHeight + vBorder;
        // From one tile to the next lie the tile and two borders: 16 wide with border 2 steps 20
        // texels at full scale.
        p.uStep = 2 * uBorder + p.uSize;
        p.vStep = 2 * vBorder + p.vSize;
        // Direct only if nothing was cut from the image or shifted, as only then do evenly spaced
        // steps from the origin hit each tile.
        p.direct = item->Get(TexturePageItem::XOffset) == 0 && item->Get(TexturePageItem::YOffset) == 0 &&
                   item->Get(TexturePageItem::CropWidth) == item->Get(TexturePageItem::UntrimmedWidth) &&
                   item->Get(TexturePageItem::CropHeight) == item->Get(TexturePageItem::UntrimmedHeight);
        return p;
    }
    // Without a page entry the set has a texture of its own, so the coordinates count from the
    // texture's corner and no page scaling applies.
    const TextureEntry* e = TextureList_GetEntry(int(set->GetTexture()));
    if (!e || !e->texture || e->width <= 0 || e->height <= 0) return p;
    p.texture = e->texture;
    const float tw = float(e->width), th = float(e->height);
    p.uSize = w / tw;
    p.vSize = h / th;
    p.uOrigin = hb / tw;
    p.vOrigin = vb / th;
    p.uStep = 2 * p.uOrigin + p.uSize;
    p.vStep = 2 * p.vOrigin + p.vSize;
    p.direct = true;
    return p;
}

TilemapCells Tilemap_VisibleCells(const RoomDrawRect& rect, float x, float y, int32_t tileWidth, int32_t tileHeight,
                                  int32_t width, int32_t height)
{
    TilemapCells c;
    if (tileWidth < 1 || tileHeight < 1) return c;
    // Positions far outside the 64-bit range draw nothing.
    if (!(std::fabs(x) < 1e15f) || !(std::fabs(y) < 1e15f)) return c;
    // The negated comparisons above also turn away NaN, which has no defined conversion to an
    // integer.
    const int64_t ix = int64_t(x), iy = int64_t(y);
    // The first cell is included and the end is one past the last: for a map at x 0 with 32 wide
    // tiles, a rectangle from 100 to 420 gives columns 3 to 13, endCol being 14. Clamping to the
    // map keeps the cell reads within the array, and a map wholly to one side ends up with no
    // columns.
    c.firstCol = std::max<int64_t>(0, (int64_t(rect.left) - ix) / tileWidth);
    c.endCol = std::min<int64_t>(width, (int64_t(rect.right) - ix + tileWidth) / tileWidth);
    c.firstRow = std::max<int64_t>(0, (int64_t(rect.top) - iy) / tileHeight);
    c.endRow = std::min<int64_t>(height, (int64_t(rect.bottom) - iy + tileHeight) / tileHeight);
    return c;
}

// Draws one tile map, either as part of a layer or at a place the caller chooses.
void Tilemap_Draw(const RoomDrawRect& rect, const CRoomLayer* layer, const CLayerItem& map, float x, float y,
                  float depth)
{
    CBackdrop* set = Background_Get(map.tileSet);
    if (!set || !map.cells || map.width <= 0 || map.height <= 0) return;
    const TileSetUV uv = TileSet_GetUVParams(set);
    TileGeometry g;
    if (!uv.texture || !GeometryOf(set, g)) return;
    // With a layer, the x, y and depth passed in are replaced; they count only when layer is null.
    if (layer) {
        x = map.x + layer->x;
        y = map.y + layer->y;
        depth = Draw_GetDepth();
    }
    // A bit must be set in both masks to survive, so either one can switch off orientation bits or
    // whole tiles.
    const uint32_t mask = map.mask & g_Room.layers.globalTileMask;
    // The frame is not wrapped here: outside 0 to the frame count less one, TileNumber answers 0
    // and the whole map stays empty.
    const int64_t frame = WholeNumber_Int64(map.frame);
    if (!uv.direct) {
        // This path visits every cell of the map, not just those inside the rectangle.
        for (int32_t row = 0; row < map.height; ++row)
            for (int32_t col = 0; col < map.width; ++col) {
                const uint32_t word = map.cells[size_t(row) * size_t(map.width) + size_t(col)] & mask;
                const uint32_t index = word & kIndexBits;
                // Index 0 marks an empty cell.
                if (index == 0) continue;
                const uint32_t tile = TileNumber(set, index, frame);
                if (tile == 0) continue;
                DrawTileGeneral(set, uv, word, tile, g, x + float(col) * float(g.width),
                                y + float(row) * float(g.height));
            }
        return;
    }
    const TilemapCells cells = Tilemap_VisibleCells(rect, x, y, g.width, g.height, map.width, map.height);
    if (cells.Empty()) return;
    const int64_t firstCol = cells.firstCol, endCol = cells.endCol, firstRow = cells.firstRow, endRow = cells.endRow;
    const auto* texture = static_cast<const PlatformTexture*>(uv.texture);
    // Cells not yet visited, the current one included. It is lowered in the loop header, so cells
    // skipped with continue are counted off too.
    uint64_t left = uint64_t(endRow - firstRow) * uint64_t(endCol - firstCol);
    QuadVertex* out = nullptr;
    uint32_t reserved = 0;
    for (int64_t row = firstRow; row < endRow; ++row) {
        for (int64_t col = firstCol; col < endCol; ++col, --left) {
            const uint32_t word = map.cells[size_t(row) * size_t(map.width) + size_t(col)] & mask;
            const uint32_t index = word & kIndexBits;
            if (index == 0) continue;
            const uint32_t tile = TileNumber(set, index, frame);
            if (tile == 0) continue;
            if (reserved == 0) {
                // Reserves lazily, so a view of empty cells reserves nothing. The size is the
                // smaller of the batch limit and the cells left: with room for 1000 quads and 2500
                // drawn cells, it reserves 1000, 1000 and 500.
                reserved = uint32_t(std::min<uint64_t>(VertexBatch_MaxVertices() / 4, left));
                out = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(texture, reserved));
            }
            WriteTileQuad(out, uv, word, tile, g, x + float(col) * float(g.width), y + float(row) * float(g.height),
                          depth);
            out += 4;
            --reserved;
        }
    }
    // Empty cells leave reserved quads unwritten. They are given back at four vertices each, or
    // the batch would draw whatever they contain.
    if (reserved > 0) VertexBatch_Unreserve(reserved * 4);
}

// Draws a single tile outside any map. The frame wraps here, unlike in Tilemap_Draw: frame 5 of 4
// shows frame 1.
void Tile_DrawOne(const RoomDrawRect&, CBackdrop* set, uint32_t word, int32_t frame, float x, float y, float depth)
{
    if (!set) return;
    word &= g_Room.layers.globalTileMask;
    const uint32_t index = word & kIndexBits;
    // The frame count is tested here because the next statement divides by it, before TileNumber
    // makes its own check.
    if (index == 0 || set->m_framesPerTile <= 0) return;
    // A negative frame's remainder is negative: such frames draw nothing.
    const uint32_t tile = TileNumber(set, index, int64_t(frame) % set->m_framesPerTile);
    if (tile == 0) return;
    const TileSetUV uv = TileSet_GetUVParams(set);
    TileGeometry g;
    if (!uv.texture || !GeometryOf(set, g)) return;
    if (!uv.direct) {
        DrawTileGeneral(set, uv, word, tile, g, x, y);
        return;
    }
    auto* out = static_cast<QuadVertex*>(
        VertexBatch_ReserveQuads(static_cast<const PlatformTexture*>(uv.texture), 1));
    WriteTileQuad(out, uv, word, tile, g, x, y, depth);
}

// Runs a layer's script with the layer id as the current object and the given event as the current
// one, so the script can ask which layer it serves.
void Layer_RunScript(int32_t layerId, int32_t script, int type, int subtype)
{
    if (script == -1) return;
    // With the object model the scripts run on the global object.
    CInstance* self = ScriptObjectMode() && GlobalScriptObject() ? VM_InstanceOf(GlobalScriptObject())
                                                             : g_Room.layers.scriptInstance;
    if (!self) return;
    // A copy, put back after the script, because a nested walk may run inside an instance's Draw
    // event that still needs its own event values.
    const CurrentEvent saved = Event_GetState().current;
    Event_SetCurrentObject(layerId);
    Event_SetCurrent(type, subtype);
    RValue result{};
    Script_RunByIndex(script, self, self, 0, &result, nullptr);
    // The script's answer is not used, but it may hold a reference and has to be released.
    RValue_Release(&result);
    Event_SetCurrentObject(saved.object);
    Event_SetCurrent(saved.type, saved.number);
}

// Draws each visible layer with all kinds of elements. Pointers are fetched again after each
// script or element, since any of them may have freed the layer.
void Layer_DrawAll(const RoomDrawRect& rect)
{
    CGameRoom* room = Room_Current();
    if (!room) return;
    WalkBuffers& buf = BuffersForDepth();
    WalkScope scope;
    buf.layers.clear();
    for (const CRoomLayer* l = room->lastLayer; l; l = l->prev) buf.layers.push_back(l->id);
    for (size_t li = 0; li < buf.layers.size(); ++li) {
        const int32_t layerId = buf.layers[li];
        CRoomLayer* layer = Layer_FindById(room, layerId);
        if (!layer || !layer->visible) continue;
        // Set before the begin script, so the script draws at the layer's depth too; a forced
        // depth overrides that of each layer.
        Draw_SetDepth(float(g_Room.layers.forceDepth ? g_Room.layers.forcedDepth : layer->depth));
        // Kept from before the scripts, so the reset below matches the shader that was set even if
        // a script changes or frees the layer.
        const int32_t shader = layer->shader;
        SetLayerShader(layer);
        Layer_RunScript(layerId, layer->beginScript, 8, 0);
        layer = Layer_FindById(room, layerId);
        // Elements are collected after the begin script, so those it adds are drawn as well. If
        // the script freed the layer, the list is emptied, as it still holds the previous layer's
        // ids.
        if (layer) CollectElements(layer, buf.elements);
        else buf.elements.clear();
        for (size_t ei = 0; ei < buf.elements.size(); ++ei) {
            CLayerItem* e = ElementOn(room, layerId, buf.elements[ei]);
            if (!e) continue;
            layer = e->layer;
            bool stop = false;
            switch (e->kind) {
            case LayerElement_Background: DrawBackground(rect, layer, *e); break;
            case LayerElement_Instance:
                // Deactivated instances are kept at the end of the list, so the first one ends the
                // layer. This depends on that order: an active element behind it would not be
                // drawn.
                if (e->instance && e->instance->m_deactivated) stop = true;
                else Legacy_DrawInstance(e->instance, false);
                break;
            case LayerElement_TileBatch: DrawTileBatch(rect, layer, *e); break;
            case LayerElement_Sprite: DrawSprite(layer, *e); break;
            case LayerElement_Tilemap: Tilemap_Draw(rect, layer, *e, 0, 0, 0); break;
            case LayerElement_Particle: ParticleSystem_DrawIfAuto(e->system); break;
            case LayerElement_Tile: DrawTile(rect, layer, *e); break;
            default: break;
            }
            // A break inside the switch leaves only the switch, so the flag carries the stop out
            // to the loop.
            if (stop) break;
        }
        // The end script runs even when the elements stopped early, provided the layer still
        // exists and a script is set.
        layer = Layer_FindById(room, layerId);
        if (layer) Layer_RunScript(layerId, layer->endScript, 8, 0);
        ResetLayerShader(shader);
    }
    // Draws what the last layer left in the batch.
    VertexBatch_Flush();
}

// Performs one draw event for the instances on the visible layers, leaving other kinds of elements
// alone. Returns whether the target was cleared, which happens only if clearFirst is set and some
// instance handles the event.
bool Layer_DrawEventPass(const RoomDrawRect&, int type, int subtype, bool clearFirst, void (*beforeFirst)())
{
    CGameRoom* room = Room_Current();
    if (!room) return false;
    WalkBuffers& buf = BuffersForDepth();
    WalkScope scope;
    buf.layers.clear();
    for (const CRoomLayer* l = room->lastLayer; l; l = l->prev) buf.layers.push_back(l->id);
    bool cleared = false, first = true;
    CObjectEventCache& handlers = buf.handlers;
    // The cache remembers which objects handle this event. It is told to forget after each script
    // or event, because that code may change the answer.
    handlers.Begin(type, subtype);
    // A game with no more objects than the room has instances: when none
    // has a handler, the layers' instances need not be walked (a layer's
    // scripts may change that, so it is asked again after each).
    const bool askAll = Object_GetCount() <= room->activeInstances.count;
    for (size_t li = 0; li < buf.layers.size(); ++li) {
        const int32_t layerId = buf.layers[li];
        CRoomLayer* layer = Layer_FindById(room, layerId);
        if (!layer || !layer->visible) continue;
        const int32_t shader = layer->shader;
        SetLayerShader(layer);
        if (layer->beginScript != -1) {
            Layer_RunScript(layerId, layer->beginScript, type, subtype);
            handlers.Forget();
        }
        layer = Layer_FindById(room, layerId);
        // With no handler anywhere the element list stays empty, yet the layer's shader and both
        // scripts still take their turn.
        if (layer && (!askAll || handlers.AnyObjectHas())) CollectElements(layer, buf.elements);
        else buf.elements.clear();
        for (size_t ei = 0; ei < buf.elements.size(); ++ei) {
            CLayerItem* e = ElementOn(room, layerId, buf.elements[ei]);
            if (!e || e->kind != LayerElement_Instance || !e->instance) continue;
            CInstance* inst = e->instance;
            // Ends the layer on the same ordering rule as in Layer_DrawAll.
            if (inst->m_deactivated) break;
            // Destroyed instances can still be on the layer, and hidden ones get no draw events;
            // both are passed over without ending the walk.
            if (inst->m_destroyed || !inst->m_visible) continue;
            if (!handlers.Has(inst->m_object)) continue;
            // Runs once, just before the first instance that has a handler and ahead of the clear;
            // with no such instance, neither happens.
            if (first && beforeFirst) beforeFirst();
            first = false;
            if (clearFirst && !cleared) {
                // The alpha byte is forced to full, so the clear is opaque whatever the window
                // colour holds there.
                Draw_Clear(Window_GetColour() | 0xFF000000u);
                cleared = true;
            }
            Event_PerformSelf(inst, inst, type, subtype);
            handlers.Forget();
        }
        layer = Layer_FindById(room, layerId);
        if (layer && layer->endScript != -1) {
            Layer_RunScript(layerId, layer->endScript, type, subtype);
            handlers.Forget();
        }
        ResetLayerShader(shader);
    }
    return cleared;
}
