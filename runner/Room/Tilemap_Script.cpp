/*
 * Lets scripts create, query, edit and draw tilemap elements, and take tile data words apart. Ids
 * are looked up in the layer system's target room, which need not be the current one. Calls that
 * touch cells first find the map, then check that it has cells, then bring the column and row into
 * range. Access by room position shares CellAtPixel, which turns a position into a cell and
 * reports what is missing. The TileWord functions at the end work on plain integers and touch no
 * room.
 */
#include "Room/Tilemap_Script.h"

#include <climits>
#include <cmath>
#include <string>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Draw.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"
#include "Room/Room_Draw.h"

namespace {

// The low 19 bits, so an index runs from 0 to 524287; the bits above it carry flags such as
// mirror, flip and rotate.
constexpr uint32_t kIndexBits = 0x7FFFF;

void Notice(const std::string& text)
{
    Console_Debug()->Output("%s", text.c_str());
}

void Display(const std::string& text)
{
    Error_Display(text.c_str(), false);
}

CLayerItem* Find(int32_t map, CRoomLayer** layer = nullptr)
{
    CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), map, layer);
    // An id that belongs to another kind of element counts as not found, so callers can use the
    // tilemap fields without testing the kind.
    return e && e->kind == LayerElement_Tilemap ? e : nullptr;
}

bool HasCells(const CLayerItem* map)
{
    // Also ensures that width - 1 and height - 1 are not negative, which the clamping in the pixel
    // functions relies on.
    return map->cells && map->width > 0 && map->height > 0;
}

bool Inside(const CLayerItem* map, int32_t column, int32_t row)
{
    return column >= 0 && column < map->width && row >= 0 && row < map->height;
}

uint32_t& Cell(CLayerItem* map, int32_t column, int32_t row)
{
    // Cells lie row by row: in a map 10 wide, column 3 of row 2 is cell 23. Nothing is checked
    // here, so callers must have passed HasCells and either Inside or Clamp.
    return map->cells[size_t(row) * size_t(map->width) + size_t(column)];
}

// Whether data's index (under the masks) lies inside the tile set; true
// when there is no tile set to test against.
bool IndexFits(const CLayerItem* map, uint32_t data)
{
    const CBackdrop* set = Background_Get(map->tileSet);
    if (!set) return true;
    // The masks apply to the test alone; callers store the word unmasked. With a map mask of 0xFF
    // the word 0x1FF is tested as 255, which fits a set of 256 tiles.
    const uint32_t index = map->mask & g_Room.layers.globalTileMask & data & kIndexBits;
    return int64_t(index) < int64_t(set->m_tileCount);
}

int32_t Clamp(int32_t v, int32_t hi)
{
    return v < 0 ? 0 : v > hi ? hi : v;
}

// The cell under a room position: false (silently) outside the map; a
// notice or error naming the builtin for a missing map, cells or tile set.
bool CellAtPixel(const char* name, int32_t id, float x, float y, bool lineEnd, CLayerItem*& map, int32_t& column,
                 int32_t& row)
{
    CRoomLayer* layer = nullptr;
    map = Find(id, &layer);
    const std::string prefix = std::string(name) + "() - ";
    // Changes just the ending of the error texts; the missing-map notice has its line break either
    // way.
    const char* end = lineEnd ? "\n" : "";
    if (!map || !layer) {
        Notice(prefix + "couldn't find specified tilemap\n");
        return false;
    }
    if (!HasCells(map)) {
        Display(prefix + "tilemap element corrupted" + end);
        return false;
    }
    const CBackdrop* set = Background_Get(map->tileSet);
    // Tile sizes of 0 must be refused here, since the reciprocals below divide by them.
    if (!set || set->m_tileWidth <= 0 || set->m_tileHeight <= 0) {
        Display(prefix + "could not find tileset for this map" + end);
        return false;
    }
    // The map's position is relative to its layer. With the layer at 100, the map at 20 and tiles
    // 16 wide, x 170 gives lx 50, and 50 / 16 = 3.125 falls in column 3.
    const float lx = x - (map->x + layer->x);
    const float ly = y - (map->y + layer->y);
    const float w = float(set->m_tileWidth) * float(map->width), h = float(set->m_tileHeight) * float(map->height);
    // The left and top edges belong to the map, the right and bottom ones don't: 10 tiles of 16
    // cover 0 up to but not including 160.
    if (lx < 0 || lx >= w || ly < 0 || ly >= h) return false;
    const float rx = 1.0f / float(set->m_tileWidth), ry = 1.0f / float(set->m_tileHeight);
    column = int32_t(std::floor(float(lx * rx)));
    row = int32_t(std::floor(float(ly * ry)));
    return true;
}

int32_t TileSize(const char* name, int32_t id, bool width)
{
    const CLayerItem* map = Find(id);
    // A missing map gives -1 silently; only a missing tile set is displayed as an error.
    if (!map) return -1;
    const CBackdrop* set = Background_Get(map->tileSet);
    if (!set) {
        Display(std::string(name) + "() - could not find tileset for this map");
        return -1;
    }
    return width ? set->m_tileWidth : set->m_tileHeight;
}

} // namespace

bool TilemapScript_Is(int32_t element)
{
    return Find(element) != nullptr;
}

int32_t TilemapScript_Create(int32_t layer, float x, float y, int32_t tileSet, int32_t width, int32_t height)
{
    CGameRoom* room = Layer_GetTargetRoom();
    CLayerItem* e = LayerPool_NewElement(LayerElement_Tilemap);
    e->x = x;
    e->y = y;
    e->tileSet = tileSet;
    // Multiplied in 64 bits, because 65536 by 65536 would wrap to 0 in 32 bits and pass the test
    // below.
    const int64_t cells = int64_t(width) * int64_t(height);
    // When this fails the element is still added to the layer, and HasCells then turns cell access
    // away.
    if (width > 0 && height > 0 && cells <= INT32_MAX) {
        e->width = width;
        e->height = height;
        e->cells = static_cast<uint32_t*>(MM_Alloc(size_t(cells) * 4, true));
    }
    return Layer_AddElement(room, Layer_FindById(room, layer), e, room == Room_Current());
}

double TilemapScript_Get(int32_t id, TilemapField field)
{
    const CLayerItem* map = Find(id);
    if (!map) return -1;
    switch (field) {
    case TilemapField_TileSet: return map->tileSet;
    case TilemapField_Width: return map->width;
    case TilemapField_Height: return map->height;
    case TilemapField_X: return map->x;
    case TilemapField_Y: return map->y;
    case TilemapField_Frame: return map->frame;
    // Widened from unsigned, so a mask with the top bit set reads as a positive number.
    case TilemapField_Mask: return double(map->mask);
    }
    return -1;
}

void TilemapScript_Set(int32_t id, TilemapField field, double value)
{
    CLayerItem* map = Find(id);
    if (!map) return;
    switch (field) {
    case TilemapField_TileSet: map->tileSet = int32_t(value); break;
    case TilemapField_X: map->x = float(value); break;
    case TilemapField_Y: map->y = float(value); break;
    case TilemapField_Mask: map->mask = uint32_t(value); break;
    // Width and height are ignored because the cells array was sized from them at creation;
    // changing them alone would make Cell compute wrong offsets.
    default: break;
    }
}

int32_t TilemapScript_TileWidth(int32_t map)
{
    return TileSize("tilemap_get_tile_width", map, true);
}

int32_t TilemapScript_TileHeight(int32_t map)
{
    return TileSize("tilemap_get_tile_height", map, false);
}

double TilemapScript_GetCell(int32_t id, int32_t column, int32_t row)
{
    CLayerItem* map = Find(id);
    if (!map) return -1;
    if (!HasCells(map)) {
        Display("tilemap_get() - tilemap element corrupted");
        return -1;
    }
    // As a double, a word can't be mistaken for the -1 of a missing cell: 0xFFFFFFFF reads as
    // 4294967295.
    return Inside(map, column, row) ? double(Cell(map, column, row)) : -1;
}

bool TilemapScript_SetCell(int32_t id, uint32_t data, int32_t column, int32_t row)
{
    CLayerItem* map = Find(id);
    if (!map) return false;
    if (!HasCells(map)) {
        // A map without cells is only a notice when writing, whereas reading from it displays an
        // error.
        Notice("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return false;
    }
    // Tested before the tile index, so a cell outside the map fails without a notice.
    if (!Inside(map, column, row)) return false;
    if (!IndexFits(map, data)) {
        Notice("tilemap_set() - tile index outside tile set size\n");
        return false;
    }
    Cell(map, column, row) = data;
    return true;
}

double TilemapScript_GetAtPixel(int32_t id, float x, float y)
{
    CLayerItem* map = nullptr;
    int32_t column = 0, row = 0;
    if (!CellAtPixel("tilemap_get_at_pixel", id, x, y, false, map, column, row)) return -1;
    // CellAtPixel multiplies by a rounded reciprocal, so a position just inside the far edge could
    // round up to the width itself; clamping keeps the access within the array.
    return double(Cell(map, Clamp(column, map->width - 1), Clamp(row, map->height - 1)));
}

bool TilemapScript_SetAtPixel(int32_t id, uint32_t data, float x, float y)
{
    CLayerItem* map = nullptr;
    int32_t column = 0, row = 0;
    if (!CellAtPixel("tilemap_set_at_pixel", id, x, y, true, map, column, row)) return false;
    // Reached only for a position on the map, so an unsuitable index is not reported for positions
    // outside it.
    if (!IndexFits(map, data)) {
        Notice("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return false;
    }
    Cell(map, Clamp(column, map->width - 1), Clamp(row, map->height - 1)) = data;
    return true;
}

int32_t TilemapScript_CellXAtPixel(int32_t id, float x, float y)
{
    CLayerItem* map = nullptr;
    int32_t column = 0, row = 0;
    return CellAtPixel("tilemap_get_cell_x_at_pixel", id, x, y, false, map, column, row) ? column : -1;
}

int32_t TilemapScript_CellYAtPixel(int32_t id, float x, float y)
{
    CLayerItem* map = nullptr;
    int32_t column = 0, row = 0;
    return CellAtPixel("tilemap_get_cell_y_at_pixel", id, x, y, false, map, column, row) ? row : -1;
}

void TilemapScript_Clear(int32_t id, uint32_t data)
{
    CRoomLayer* layer = nullptr;
    CLayerItem* map = Find(id, &layer);
    if (!map || !layer) return;
    if (!HasCells(map)) return Display("tilemap_clear() - tilemap element corrupted");
    // Widened before multiplying, in line with the offsets that Cell computes.
    const size_t n = size_t(map->width) * size_t(map->height);
    for (size_t i = 0; i < n; ++i) map->cells[i] = data;
}

void TilemapScript_Draw(int32_t id, float x, float y, float depth)
{
    const CLayerItem* map = Find(id);
    if (!map) return;
    if (!HasCells(map)) return Display("draw_tilemap() - tilemap element corrupted");
    // The position passed on is the script's; the map's own x and y aren't added here.
    Tilemap_Draw(Room_GetDrawRect(), nullptr, *map, x, y, depth);
}

void TilemapScript_DrawTile(int32_t tileSet, uint32_t data, int32_t frame, float x, float y, float depth)
{
    CBackdrop* set = Background_Get(tileSet);
    if (!set) return;
    // No map is involved, so neither a map mask nor the global mask is applied: in a set of 256
    // tiles, index 256 is refused whatever the masks are.
    if (int64_t(data & kIndexBits) >= int64_t(set->m_tileCount))
        return Notice("draw_tile() - tile index outside tile set count\n");
    Tile_DrawOne(Room_GetDrawRect(), set, data, frame, x, y, depth);
}

// --- Tile data words ---

namespace {

int32_t BitOf(TileWordPart part)
{
    // Any part other than mirror or flip yields bit 30, so the empty and index parts must be dealt
    // with before coming here.
    return part == TileWord_Mirror ? 28 : part == TileWord_Flip ? 29 : 30;
}

} // namespace

int32_t TileWord_Get(int32_t word, TileWordPart part)
{
    // Unsigned, so that shifts and masks don't depend on the sign. For 0x10000005 the index is 5,
    // mirror is 1 and flip is 0.
    const uint32_t data = uint32_t(word);
    switch (part) {
    case TileWord_Empty: return (data & kIndexBits) == 0 ? 1 : 0;
    case TileWord_Index: return int32_t(data & kIndexBits);
    default: return int32_t((data >> BitOf(part)) & 1);
    }
}

int32_t TileWord_SetEmpty(int32_t data)
{
    // Only the index is cleared: 0x10000005 becomes 0x10000000, which counts as empty though its
    // mirror bit is still set.
    return int32_t(uint32_t(data) & ~kIndexBits);
}

int32_t TileWord_SetIndex(int32_t data, int32_t index)
{
    // The old index must be cleared before the new one is merged in; otherwise 5 replaced by 2
    // would give 7.
    return int32_t((uint32_t(data) & ~kIndexBits) | uint32_t(index));
}

int32_t TileWord_SetBit(int32_t word, double on, TileWordPart part)
{
    uint32_t data = uint32_t(word);
    const uint32_t bit = 1u << BitOf(part);
    // Exactly 0.5 clears the bit. The index and the other flags are kept in both cases.
    if (on > 0.5) data |= bit;
    else data &= ~bit;
    return int32_t(data);
}
