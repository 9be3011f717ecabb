// Tilemap elements of the target room's layers as scripts see them: made on
// a layer, their cells read and written by cell or by room position, drawn
// from a script; and the tile data words (an index into the tile set in
// the low 19 bits, mirror, flip and rotate in bits 28 to 30). The notices
// and errors name the builtin whose behaviour they describe.
#pragma once
#include <cstdint>

// Whether the target room holds the element and it is a tilemap.
bool TilemapScript_Is(int32_t element);
// A new map on the layer (a negative size, or one whose cells overflow a
// 32-bit count, makes a map without cells, "0 by 0"); its id.
int32_t TilemapScript_Create(int32_t layer, float x, float y, int32_t tileSet, int32_t width, int32_t height);

enum TilemapField : int32_t {
    TilemapField_TileSet,
    TilemapField_Width,
    TilemapField_Height,
    TilemapField_X,
    TilemapField_Y,
    TilemapField_Frame,
    TilemapField_Mask,
};
// The field of the map (-1 when there is none).
double TilemapScript_Get(int32_t map, TilemapField field);
// Sets the tile set, position or mask (width, height and frame stay).
void TilemapScript_Set(int32_t map, TilemapField field, double value);
// The size of the map's tiles: -1 without a map; -1 with an error naming the
// builtin when its tile set is missing.
int32_t TilemapScript_TileWidth(int32_t map);
int32_t TilemapScript_TileHeight(int32_t map);

// The cell's word; -1 outside the map (or with an error, a map without cells).
double TilemapScript_GetCell(int32_t map, int32_t column, int32_t row);
// Writes the cell when it lies in the map and the word's index fits the tile
// set; whether it was written.
bool TilemapScript_SetCell(int32_t map, uint32_t data, int32_t column, int32_t row);
// The same under a room position; the column or row of the cell there (-1
// outside the map).
double TilemapScript_GetAtPixel(int32_t map, float x, float y);
bool TilemapScript_SetAtPixel(int32_t map, uint32_t data, float x, float y);
int32_t TilemapScript_CellXAtPixel(int32_t map, float x, float y);
int32_t TilemapScript_CellYAtPixel(int32_t map, float x, float y);
// Every cell of the map set to the word.
void TilemapScript_Clear(int32_t map, uint32_t data);

// Draws the map at (x, y), or one word of a tile set, at the depth given.
void TilemapScript_Draw(int32_t map, float x, float y, float depth);
void TilemapScript_DrawTile(int32_t tileSet, uint32_t data, int32_t frame, float x, float y, float depth);

// --- Tile data words ---
enum TileWordPart : int32_t {
    TileWord_Empty,   // 1 when the index is 0
    TileWord_Index,
    TileWord_Mirror,  // bit 28
    TileWord_Flip,    // bit 29
    TileWord_Rotate,  // bit 30
};
int32_t TileWord_Get(int32_t data, TileWordPart part);
int32_t TileWord_SetEmpty(int32_t data);
int32_t TileWord_SetIndex(int32_t data, int32_t index);
// The bit set when on is above 0.5, else cleared.
int32_t TileWord_SetBit(int32_t data, double on, TileWordPart part);
