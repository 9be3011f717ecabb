// Instances of a layer activated and deactivated, tilemap elements and
// their cells, the global tile mask, script drawing of tiles and tilemaps,
// and the tile data word builtins.
#include <cmath>
#include <cstring>

#include "Background/Background_Table.h"
#include "Background/CBackdrop.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_LayerElements.h"
#include "Object/Instance.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Draw.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"
#include "Room/Room_Draw.h"

using LayerArgs::CountIs;
using LayerArgs::Notice;

namespace {

// Script handlers look up layers and tilemap elements in the target room from Layer_GetTargetRoom,
// which need not be the running one. They generally store a failure result first, check the
// argument count, resolve the element, validate it, and only then act, so an early return already
// carries the right answer. A map's cells are 32-bit words in one row-major array. The low 19
// bits, 0x7FFFF or 0 to 524287, hold the tile index, and bits 28, 29 and 30 hold mirror, flip and
// rotate. Writing a single cell tests the index under both the map's mask and the shared global
// mask.
constexpr uint32_t kIndexBits = 0x7FFFF;

// Gives result a real boolean kind, not the number the other handlers answer. The old value is
// released first, so the set handlers can store false up front and overwrite it with true on
// success.
void SetBool(RValue* result, bool v)
{
    RValue_Release(result);
    result->val = v ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

// Finds an element by the id in args[0] across the whole room and answers null when it is of
// another kind. Callers that pass layer need both the map and the layer, and test both before use.
CLayerItem* Tilemap(const RValue* args, CRoomLayer** layer = nullptr)
{
    CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), layer);
    return e && e->kind == LayerElement_Tilemap ? e : nullptr;
}

// The precondition for Cell and for any walk over map->cells. It is false for a map created with a
// zero, negative or oversized dimension, so such a map can exist and be looked up but has nothing
// to read or write.
bool HasCells(const CLayerItem* map)
{
    return map->cells && map->width > 0 && map->height > 0;
}

// Whether data's index (under the masks) lies inside the tile set; true
// when there is no tile set to test against.
bool IndexFits(const CLayerItem* map, uint32_t data)
{
    // The set is looked up on each call, because tilemap_tileset can change map->tileSet at any
    // time.
    const CBackdrop* set = Background_Get(map->tileSet);
    if (!set) return true;
    // Flag bits drop out here. With both masks full and 100 tiles, 0x10000063 gives index 99 and
    // fits, while 0x64 gives 100 and does not. If the map's mask is 0xFF, data 0x163 is tested as
    // 0x63, also 99.
    const uint32_t index = map->mask & g_Layers.globalTileMask & data & kIndexBits;
    // Both sides are widened to 64 bits so the unsigned index and the tile count compare by value,
    // without a signed count being converted to unsigned.
    return int64_t(index) < int64_t(set->m_tileCount);
}

// Walks the layer's elements and switches the instances among them, forwards to deactivate and
// backwards to activate. Each walk ends at the first instance already in the wanted state, so it
// reaches the whole layer only if active instances come before deactivated ones. With A and B
// active and C deactivated, deactivating handles A and B and stops at C.
void ToggleActivation(const RValue* args, bool activate)
{
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* layer = LayerArgs::Layer(room, args, 0);
    if (!layer) return;
    if (!activate) {
        // The end of the walk is fixed before anything changes, so elements that end up behind
        // this one during the loop are not visited.
        CLayerItem* stop = layer->last;
        for (CLayerItem* e = layer->first; e;) {
            // Taken before the instance is updated, so the walk does not depend on e's links still
            // being the same afterwards.
            CLayerItem* next = e == stop ? nullptr : e->next;
            if (e->kind == LayerElement_Instance && e->instance) {
                if (e->instance->m_deactivated) break;
                e->instance->SetDeactivated(true);
                // Called after the flag has changed, so the layer code sees the new state.
                Layer_UpdateInstanceActivation(room, e->instance);
            }
            e = next;
        }
        return;
    }
    // The mirror image of the walk above: it starts at the tail, where the deactivated instances
    // are expected, and ends at the old head.
    CLayerItem* stop = layer->first;
    for (CLayerItem* e = layer->last; e;) {
        CLayerItem* prev = e == stop ? nullptr : e->prev;
        if (e->kind == LayerElement_Instance && e->instance) {
            if (!e->instance->m_deactivated) break;
            e->instance->SetDeactivated(false);
            Layer_UpdateInstanceActivation(room, e->instance);
        }
        e = prev;
    }
}

// The cell under a room position: false (silently) outside the map; an
// error or notice for a missing map, cells or tile set.
enum PixelResult { Pixel_Missing, Pixel_Outside, Pixel_Inside };
// Shared lookup of the pixel builtins. Expects the map id, x and y in args[0] to args[2], and
// prefixes messages with name. map is set as soon as it is found, but col and row are written only
// for Pixel_Inside, so callers must test the result before using them. corruptedLineEnd only
// decides whether the two error texts end in a newline.
PixelResult CellAtPixel(const char* name, const RValue* args, CLayerItem*& map, int32_t& col, int32_t& row,
                        bool corruptedLineEnd)
{
    CRoomLayer* layer = nullptr;
    map = Tilemap(args, &layer);
    const std::string prefix = std::string(name) + "() - ";
    if (!map || !layer) {
        Notice((prefix + "couldn't find specified tilemap\n").c_str());
        return Pixel_Missing;
    }
    if (!HasCells(map)) {
        Error_Display((prefix + "tilemap element corrupted" + (corruptedLineEnd ? "\n" : "")).c_str(), false);
        return Pixel_Missing;
    }
    const CBackdrop* set = Background_Get(map->tileSet);
    // Rejecting zero sizes here also keeps the reciprocals below from dividing by zero.
    if (!set || set->m_tileWidth <= 0 || set->m_tileHeight <= 0) {
        Error_Display((prefix + "could not find tileset for this map" + (corruptedLineEnd ? "\n" : "")).c_str(), false);
        return Pixel_Missing;
    }
    // The map's position is relative to its layer, so both offsets are taken off to get a position
    // inside the map. With the layer at 100, the map at 0 and tiles 16 wide, room x 150 gives 50,
    // and 50/16 = 3.125 is column 3.
    const float lx = Arg_GetFloat(args, 1) - (map->x + layer->x);
    const float ly = Arg_GetFloat(args, 2) - (map->y + layer->y);
    // The factors are converted before multiplying, so a large map cannot overflow an integer
    // product.
    const float w = float(set->m_tileWidth) * float(map->width), h = float(set->m_tileHeight) * float(map->height);
    // The left and top edges belong to the map, the right and bottom ones do not: 10 tiles of 16
    // pixels cover 0 up to but not including 160.
    if (lx < 0 || lx >= w || ly < 0 || ly >= h) return Pixel_Outside;
    const float rx = 1.0f / float(set->m_tileWidth), ry = 1.0f / float(set->m_tileHeight);
    // Multiplying by a rounded reciprocal can land on the column count for a position just short
    // of the far edge, which is why the callers that index cells clamp the result.
    col = int32_t(std::floor(float(lx * rx)));
    row = int32_t(std::floor(float(ly * ry)));
    return Pixel_Inside;
}

// Row-major access by reference, so it serves reads and writes alike. In a map 10 wide, column 3
// of row 2 is cell 23. There is no bounds test: callers check HasCells and the range, or clamp,
// beforehand.
uint32_t& Cell(CLayerItem* map, int32_t col, int32_t row)
{
    return map->cells[size_t(row) * size_t(map->width) + size_t(col)];
}

// Here hi is the last allowed value, not a size, so callers pass width - 1 or height - 1. HasCells
// ensures those are not negative.
int32_t Clamp(int32_t v, int32_t hi)
{
    return v < 0 ? 0 : v > hi ? hi : v;
}

} // namespace

FUNCTION_BUILTIN(F_InstanceActivateLayer)
{
    // The answer is 0 whether or not the layer was found or any instance changed.
    RValue_SetReal(result, 0);
    if (!CountIs("instance_activate_layer", argc, 1)) return;
    ToggleActivation(args, true);
}

FUNCTION_BUILTIN(F_InstanceDeactivateLayer)
{
    RValue_SetReal(result, 0);
    if (!CountIs("instance_deactivate_layer", argc, 1)) return;
    ToggleActivation(args, false);
}

FUNCTION_BUILTIN(F_LayerTilemapGetId)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tilemap_get_id", argc, 1)) return;
    CRoomLayer* layer = LayerArgs::Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_tilemap_get_id() - specified tilemap not found\n");
        return;
    }
    // The map is found by name: the element must carry the same name as its layer. An unnamed
    // layer, no match, or a match of another kind all leave -1.
    const CLayerItem* e = layer->name ? Layer_FindElementByName(layer, layer->name) : nullptr;
    if (e && e->kind == LayerElement_Tilemap) RValue_SetReal(result, e->id);
}

FUNCTION_BUILTIN(F_LayerTilemapExists)
{
    RValue_SetReal(result, 0);
    if (!CountIs("layer_tilemap_exists", argc, 2)) return;
    CRoomLayer* layer = LayerArgs::Layer(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_tilemap_exists() - specified tilemap not found\n");
        return;
    }
    // Searches this layer only, unlike Tilemap, so a tilemap that lives in another layer of the
    // room answers 0.
    const CLayerItem* e = Layer_FindElementById(layer, Arg_GetInt32(args, 1));
    if (e && e->kind == LayerElement_Tilemap) RValue_SetReal(result, 1);
}

FUNCTION_BUILTIN(F_LayerTilemapCreate)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tilemap_create", argc, 6)) return;
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* layer = LayerArgs::Layer(room, args, 0);
    if (!layer) {
        Notice("layer_tilemap_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerItem* e = LayerPool_NewElement(LayerElement_Tilemap);
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    e->tileSet = Arg_GetInt32(args, 3);
    const int32_t w = Arg_GetInt32(args, 4), h = Arg_GetInt32(args, 5);
    // A negative size, or one whose cells overflow a 32-bit count, makes a
    // map without cells ("0 by 0").
    const int64_t cells = int64_t(w) * int64_t(h);
    // Size and storage are set together, so a non-zero size always comes with an allocation
    // request for its cells. A 10 by 5 map asks for 50 words, 200 bytes. 70000 by 70000 is 4.9
    // billion cells, over INT32_MAX, and is left without cells.
    if (w > 0 && h > 0 && cells <= INT32_MAX) {
        e->width = w;
        e->height = h;
        e->cells = static_cast<uint32_t*>(MM_Alloc(size_t(cells) * 4, true));
    }
    // The element is added and its id returned even when it has no cells. The last argument tells
    // the layer code whether the target is the running room.
    RValue_SetReal(result, Layer_AddElement(room, layer, e, room == Run_Room));
}

FUNCTION_BUILTIN(F_LayerTilemapDestroy)
{
    // The answer remains -1 after a successful removal too, so a script cannot tell success from
    // failure by it.
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tilemap_destroy", argc, 1)) return;
    // A managed layer left empty goes with its last element.
    Layer_RemoveElementById(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), true, false);
}

// Defines a setter handler. assign is pasted in where map is known to be a tilemap, and may use
// args. An unknown map is ignored without a notice, and the answer is -1 in either case.
#define MAP_SETTER(fn, name, assign)                                                                             \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 2)) return;                                                                       \
        if (CLayerItem* map = Tilemap(args)) assign;                                                               \
    }
// Getter counterpart: value is evaluated only when the map exists, otherwise -1 stays. For x and
// y, -1 can also be a genuine position.
#define MAP_GETTER(fn, name, value)                                                                              \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 1)) return;                                                                       \
        if (const CLayerItem* map = Tilemap(args)) RValue_SetReal(result, value);                                  \
    }

// Only the reference changes. The cells keep their words, which from now on are tested against the
// new set's tile count.
MAP_SETTER(F_TilemapTileset, "tilemap_tileset", map->tileSet = Arg_GetInt32(args, 1))
MAP_SETTER(F_TilemapX, "tilemap_x", map->x = Arg_GetFloat(args, 1))
MAP_SETTER(F_TilemapY, "tilemap_y", map->y = Arg_GetFloat(args, 1))
MAP_GETTER(F_TilemapGetTileset, "tilemap_get_tileset", map->tileSet)
MAP_GETTER(F_TilemapGetWidth, "tilemap_get_width", map->width)
MAP_GETTER(F_TilemapGetHeight, "tilemap_get_height", map->height)
MAP_GETTER(F_TilemapGetX, "tilemap_get_x", map->x)
MAP_GETTER(F_TilemapGetY, "tilemap_get_y", map->y)

FUNCTION_BUILTIN(F_TilemapGetTileWidth)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_tile_width", argc, 1)) return;
    const CLayerItem* map = Tilemap(args);
    if (!map) return;
    // Tile size belongs to the tile set, not the map, so it needs this second lookup. An unknown
    // map is silent, whereas a missing set is an error.
    const CBackdrop* set = Background_Get(map->tileSet);
    if (!set) {
        Error_Display("tilemap_get_tile_width() - could not find tileset for this map", false);
        return;
    }
    RValue_SetReal(result, set->m_tileWidth);
}

FUNCTION_BUILTIN(F_TilemapGetTileHeight)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_tile_height", argc, 1)) return;
    const CLayerItem* map = Tilemap(args);
    if (!map) return;
    // Same two steps as for the width, with its own message.
    const CBackdrop* set = Background_Get(map->tileSet);
    if (!set) {
        Error_Display("tilemap_get_tile_height() - could not find tileset for this map", false);
        return;
    }
    RValue_SetReal(result, set->m_tileHeight);
}

FUNCTION_BUILTIN(F_TilemapGetFrame)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_frame", argc, 1)) return;
    const CLayerItem* map = Tilemap(args);
    if (!map) {
        Notice("tilemap_get_frame() - couldn't find specified tilemap\n");
        return;
    }
    RValue_SetReal(result, map->frame);
}

FUNCTION_BUILTIN(F_TilemapSetMask)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_set_mask", argc, 2)) return;
    CLayerItem* map = Tilemap(args);
    if (!map) {
        Notice("tilemap_set_mask() - couldn't find specified tilemap\n");
        return;
    }
    // Affects later index tests on this map. Words already in its cells are not rewritten.
    map->mask = Arg_GetUInt32(args, 1);
}

FUNCTION_BUILTIN(F_TilemapGetMask)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_mask", argc, 1)) return;
    const CLayerItem* map = Tilemap(args);
    if (!map) {
        Notice("tilemap_get_mask() - couldn't find specified tilemap\n");
        return;
    }
    // A double holds every 32-bit unsigned value exactly, so a full mask reads back as 4294967295
    // and cannot be mistaken for the -1 of a failure.
    RValue_SetReal(result, double(map->mask));
}

FUNCTION_BUILTIN(F_TilemapGet)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get", argc, 3)) return;
    CLayerItem* map = Tilemap(args);
    if (!map) {
        Notice("tilemap_get() - couldn't find specified tilemap\n");
        return;
    }
    if (!HasCells(map)) {
        Error_Display("tilemap_get() - tilemap element corrupted", false);
        return;
    }
    const int32_t cx = Arg_GetInt32(args, 1), cy = Arg_GetInt32(args, 2);
    // A position off the map is not an error: it answers -1 without a message.
    if (cx < 0 || cx >= map->width || cy < 0 || cy >= map->height) return;
    // Converted as unsigned, so even a word with its top bit set is positive and stays distinct
    // from -1.
    RValue_SetReal(result, double(Cell(map, cx, cy)));
}

FUNCTION_BUILTIN(F_TilemapSet)
{
    SetBool(result, false);
    if (!CountIs("tilemap_set", argc, 4, "wrong number of arguments\n")) return;
    CLayerItem* map = Tilemap(args);
    if (!map) {
        Notice("tilemap_set() - couldn't find specified tilemap\n");
        return;
    }
    if (!HasCells(map)) {
        // Writing to a map without cells is only a notice, whereas tilemap_get reports the same
        // state as an error.
        Notice("tilemap_set() - tilemap is 0 by 0, not setting anything\n");
        return;
    }
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    const int32_t cx = Arg_GetInt32(args, 2), cy = Arg_GetInt32(args, 3);
    // Tested before the index, so a position off the map answers false silently even when the tile
    // index is bad as well.
    if (cx < 0 || cx >= map->width || cy < 0 || cy >= map->height) return;
    if (!IndexFits(map, data)) {
        Notice("tilemap_set() - tile index outside tile set size\n");
        return;
    }
    // The whole word is stored, flags included. The masks only took part in the test.
    Cell(map, cx, cy) = data;
    SetBool(result, true);
}

FUNCTION_BUILTIN(F_TilemapGetAtPixel)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_at_pixel", argc, 3)) return;
    CLayerItem* map = nullptr;
    int32_t col = 0, row = 0;
    if (CellAtPixel("tilemap_get_at_pixel", args, map, col, row, false) != Pixel_Inside) return;
    // Keeps the index inside the array if rounding in CellAtPixel gave a column or row one past
    // the end.
    RValue_SetReal(result, double(Cell(map, Clamp(col, map->width - 1), Clamp(row, map->height - 1))));
}

FUNCTION_BUILTIN(F_TilemapSetAtPixel)
{
    SetBool(result, false);
    if (!CountIs("tilemap_set_at_pixel", argc, 4)) return;
    // The position comes after the data here.
    RValue shifted[3] = {args[0], args[2], args[3]};
    CLayerItem* map = nullptr;
    int32_t col = 0, row = 0;
    // The position is settled before the data is looked at, so a point outside the map gives false
    // with no notice about the tile index.
    if (CellAtPixel("tilemap_set_at_pixel", shifted, map, col, row, true) != Pixel_Inside) return;
    // Read from the original args, since shifted has no slot for the data.
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    if (!IndexFits(map, data)) {
        Notice("tilemap_set_at_pixel() - tile index outside tile set count\n");
        return;
    }
    Cell(map, Clamp(col, map->width - 1), Clamp(row, map->height - 1)) = data;
    SetBool(result, true);
}

FUNCTION_BUILTIN(F_TilemapGetCellXAtPixel)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_cell_x_at_pixel", argc, 3)) return;
    CLayerItem* map = nullptr;
    int32_t col = 0, row = 0;
    // Gives the column number, not the cell's content. Outside the map or on failure the answer
    // stays -1, which no column can equal.
    if (CellAtPixel("tilemap_get_cell_x_at_pixel", args, map, col, row, false) == Pixel_Inside)
        RValue_SetReal(result, col);
}

FUNCTION_BUILTIN(F_TilemapGetCellYAtPixel)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_get_cell_y_at_pixel", argc, 3)) return;
    CLayerItem* map = nullptr;
    int32_t col = 0, row = 0;
    // The row counts from the top of the map, starting at 0.
    if (CellAtPixel("tilemap_get_cell_y_at_pixel", args, map, col, row, false) == Pixel_Inside)
        RValue_SetReal(result, row);
}

FUNCTION_BUILTIN(F_TilemapClear)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_clear", argc, 2)) return;
    CRoomLayer* layer = nullptr;
    CLayerItem* map = Tilemap(args, &layer);
    if (!map || !layer) return;
    if (!HasCells(map)) {
        Error_Display("tilemap_clear() - tilemap element corrupted", false);
        return;
    }
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    // Multiplied as size_t. A map from layer_tilemap_create never has more than INT32_MAX cells.
    const size_t n = size_t(map->width) * size_t(map->height);
    // Each cell gets the same complete word, so flags in data apply to the entire map.
    for (size_t i = 0; i < n; ++i) map->cells[i] = data;
}

FUNCTION_BUILTIN(F_DrawTilemap)
{
    RValue_SetReal(result, -1);
    if (!CountIs("draw_tilemap", argc, 3)) return;
    const CLayerItem* map = Tilemap(args);
    if (!map) {
        Notice("draw_tilemap() - couldn't find specified tilemap\n");
        return;
    }
    if (!HasCells(map)) {
        Error_Display("draw_tilemap() - tilemap element corrupted", false);
        return;
    }
    // The position handed over comes from the script's arguments. Depth is that of the calling
    // instance, or 0 when the call has none.
    Tilemap_Draw(Room_GetDrawRect(), nullptr, *map, Arg_GetFloat(args, 1), Arg_GetFloat(args, 2),
                 self ? self->m_depth : 0);
}

FUNCTION_BUILTIN(F_DrawTile)
{
    RValue_SetReal(result, -1);
    if (!CountIs("draw_tile", argc, 5)) return;
    CBackdrop* set = Background_Get(Arg_GetInt32(args, 0));
    if (!set) {
        Notice("draw_tile() - couldn't find specified tilemap\n");
        return;
    }
    const uint32_t data = uint32_t(Arg_GetInt32(args, 1));
    // There is no map here, so neither a map mask nor the global one is applied: only the flag
    // bits are removed before the comparison. With 100 tiles, index 99 is drawn and 100 is
    // refused.
    if (int64_t(data & kIndexBits) >= int64_t(set->m_tileCount)) {
        Notice("draw_tile() - tile index outside tile set count\n");
        return;
    }
    Tile_DrawOne(Room_GetDrawRect(), set, data, Arg_GetInt32(args, 2), Arg_GetFloat(args, 3), Arg_GetFloat(args, 4),
                 self ? self->m_depth : 0);
}

FUNCTION_BUILTIN(F_TilemapSetGlobalMask)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tilemap_set_global_mask", argc, 1)) return;
    // This mask is shared state: it enters IndexFits for each map, on top of the map's own mask,
    // and stays in force until it is set again.
    Layer_SetGlobalTileMask(Arg_GetUInt32(args, 0));
}

FUNCTION_BUILTIN(F_TilemapGetGlobalMask)
{
    // Takes no arguments, so there is no count check and no failure value.
    RValue_SetReal(result, double(g_Layers.globalTileMask));
}

// --- Tile data words ---

#define TILE_SET_BIT(fn, name, bit)                                                                              \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 2)) return;                                                                       \
        uint32_t data = uint32_t(Arg_GetInt32(args, 0));                                                           \
        if (Arg_GetReal(args, 1) > 0.5) data |= (1u << bit);                                                       \
        else data &= ~(1u << bit);                                                                                 \
        RValue_SetReal(result, int32_t(data));                                                                     \
    }
// Defines a handler that reads one property out of a data word. value is an expression over data.
// It works on the number passed in and touches no map, so a script changes a cell by reading it,
// editing the word and writing it back.
#define TILE_GET(fn, name, value)                                                                                \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!CountIs(name, argc, 1)) return;                                                                       \
        const uint32_t data = uint32_t(Arg_GetInt32(args, 0));                                                     \
        RValue_SetReal(result, value);                                                                             \
    }

FUNCTION_BUILTIN(F_TileSetEmpty)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tile_set_empty", argc, 1)) return;
    // Index 0 means empty, so clearing the low 19 bits is enough and the flags survive: 0x10000005
    // becomes 0x10000000.
    RValue_SetReal(result, int32_t(uint32_t(Arg_GetInt32(args, 0)) & ~kIndexBits));
}

FUNCTION_BUILTIN(F_TileSetIndex)
{
    RValue_SetReal(result, -1);
    if (!CountIs("tile_set_index", argc, 2)) return;
    const uint32_t data = uint32_t(Arg_GetInt32(args, 0)), index = uint32_t(Arg_GetInt32(args, 1));
    // The old index is cleared before the new one goes in, as the two would otherwise merge: 5
    // combined with 2 would give 7 instead of 2.
    RValue_SetReal(result, int32_t((data & ~kIndexBits) | index));
}

// A second argument above 0.5 sets the bit, anything else clears it, and the other bits are kept.
// Mirroring tile 5 gives 0x10000005, or 268435461. These bit numbers must match those in the three
// getters below.
TILE_SET_BIT(F_TileSetFlip, "tile_set_flip", 29)
TILE_SET_BIT(F_TileSetMirror, "tile_set_mirror", 28)
TILE_SET_BIT(F_TileSetRotate, "tile_set_rotate", 30)
TILE_GET(F_TileGetEmpty, "tilemap_tile_get_empty", (data & kIndexBits) == 0 ? 1 : 0)
TILE_GET(F_TileGetIndex, "tilemap_tile_get_index", data & kIndexBits)
TILE_GET(F_TileGetFlip, "tilemap_tile_get_flip", (data >> 29) & 1)
TILE_GET(F_TileGetMirror, "tilemap_tile_get_mirror", (data >> 28) & 1)
TILE_GET(F_TileGetRotate, "tilemap_tile_get_rotate", (data >> 30) & 1)

void Layer_RegisterTilemapBuiltins()
{
    // The first number is the argument count and agrees with the CountIs check inside each handler
    // that has one. Change both together, or a call accepted by one would be refused by the other.
    Builtin_Register("instance_activate_layer", F_InstanceActivateLayer, 1, 1);
    Builtin_Register("instance_deactivate_layer", F_InstanceDeactivateLayer, 1, 1);
    Builtin_Register("layer_tilemap_get_id", F_LayerTilemapGetId, 1, 1);
    Builtin_Register("layer_tilemap_exists", F_LayerTilemapExists, 2, 1);
    Builtin_Register("layer_tilemap_create", F_LayerTilemapCreate, 6, 1);
    Builtin_Register("layer_tilemap_destroy", F_LayerTilemapDestroy, 1, 1);
    Builtin_Register("tilemap_tileset", F_TilemapTileset, 2, 1);
    Builtin_Register("tilemap_x", F_TilemapX, 2, 1);
    Builtin_Register("tilemap_y", F_TilemapY, 2, 1);
    Builtin_Register("tilemap_set", F_TilemapSet, 4, 1);
    Builtin_Register("tilemap_set_at_pixel", F_TilemapSetAtPixel, 4, 1);
    Builtin_Register("tilemap_get_tileset", F_TilemapGetTileset, 1, 1);
    Builtin_Register("tilemap_get_tile_width", F_TilemapGetTileWidth, 1, 1);
    Builtin_Register("tilemap_get_tile_height", F_TilemapGetTileHeight, 1, 1);
    Builtin_Register("tilemap_get_width", F_TilemapGetWidth, 1, 1);
    Builtin_Register("tilemap_get_height", F_TilemapGetHeight, 1, 1);
    Builtin_Register("tilemap_get_x", F_TilemapGetX, 1, 1);
    Builtin_Register("tilemap_get_y", F_TilemapGetY, 1, 1);
    Builtin_Register("tilemap_get", F_TilemapGet, 3, 1);
    Builtin_Register("tilemap_get_at_pixel", F_TilemapGetAtPixel, 3, 1);
    Builtin_Register("tilemap_get_cell_x_at_pixel", F_TilemapGetCellXAtPixel, 3, 1);
    Builtin_Register("tilemap_get_cell_y_at_pixel", F_TilemapGetCellYAtPixel, 3, 1);
    Builtin_Register("tilemap_clear", F_TilemapClear, 2, 1);
    Builtin_Register("draw_tilemap", F_DrawTilemap, 3, 1);
    Builtin_Register("draw_tile", F_DrawTile, 5, 1);
    Builtin_Register("tilemap_set_global_mask", F_TilemapSetGlobalMask, 1, 1);
    // Registered with 0 arguments, in line with its handler, which reads none.
    Builtin_Register("tilemap_get_global_mask", F_TilemapGetGlobalMask, 0, 1);
    Builtin_Register("tilemap_set_mask", F_TilemapSetMask, 2, 1);
    Builtin_Register("tilemap_get_mask", F_TilemapGetMask, 1, 1);
    Builtin_Register("tilemap_get_frame", F_TilemapGetFrame, 1, 1);
    Builtin_Register("tile_set_empty", F_TileSetEmpty, 1, 1);
    Builtin_Register("tile_set_index", F_TileSetIndex, 2, 1);
    Builtin_Register("tile_set_flip", F_TileSetFlip, 2, 1);
    Builtin_Register("tile_set_mirror", F_TileSetMirror, 2, 1);
    Builtin_Register("tile_set_rotate", F_TileSetRotate, 2, 1);
    Builtin_Register("tile_get_empty", F_TileGetEmpty, 1, 1);
    Builtin_Register("tile_get_index", F_TileGetIndex, 1, 1);
    Builtin_Register("tile_get_flip", F_TileGetFlip, 1, 1);
    Builtin_Register("tile_get_mirror", F_TileGetMirror, 1, 1);
    Builtin_Register("tile_get_rotate", F_TileGetRotate, 1, 1);
}
