// Drawing of room layers, for rooms that have them, and of tilemaps and
// single tiles.
#pragma once
#include <cstdint>

struct RoomDrawRect;
struct CRoomLayer;
struct CLayerItem;
class CBackdrop;

// Draws the current room's layers, deepest first.
void Layer_DrawAll(const RoomDrawRect& rect);
// One draw event over the instances of the current room's layers, with the
// layers' begin and end scripts around each; with clearFirst the target is
// cleared with the window colour just before the first handler runs, and
// beforeFirst (when given) runs before that. Whether the clear happened.
bool Layer_DrawEventPass(const RoomDrawRect& rect, int type, int subtype, bool clearFirst,
                         void (*beforeFirst)() = nullptr);
// Runs a layer's begin or end script as that event (nothing for -1).
void Layer_RunScript(int32_t layerId, int32_t script, int type, int subtype);

// A tilemap: with a layer at the tilemap's position plus the layer's offset
// and the current depth, without one at (x, y) and depth.
void Tilemap_Draw(const RoomDrawRect& rect, const CRoomLayer* layer, const CLayerItem& tilemap, float x, float y,
                  float depth);
// One cell word of the tile set at (x, y).
void Tile_DrawOne(const RoomDrawRect& rect, CBackdrop* tileSet, uint32_t word, int32_t frame, float x, float y,
                  float depth);

// The cells of a width × height map of tileWidth × tileHeight tiles at
// (x, y) that meet the rectangle: columns [firstCol, endCol), rows
// [firstRow, endRow); empty for tile sizes below 1.
struct TilemapCells {
    int64_t firstCol = 0, endCol = 0, firstRow = 0, endRow = 0;
    bool Empty() const { return firstCol >= endCol || firstRow >= endRow; }
};
TilemapCells Tilemap_VisibleCells(const RoomDrawRect& rect, float x, float y, int32_t tileWidth, int32_t tileHeight,
                                  int32_t width, int32_t height);

// How a tile set's tiles map onto its texture.
struct TileSetUV {
    const void* texture = nullptr;  // the platform texture; null: nothing can be drawn
    float sx = 1, sy = 1;
    float uSize = 0, vSize = 0, uOrigin = 0, vOrigin = 0, uStep = 0, vStep = 0;
    bool direct = false;
};
TileSetUV TileSet_GetUVParams(const CBackdrop* tileSet);
