// tile_* and tile_layer_* builtins: the legacy tiles of the current room,
// addressed by id, by position in the list, or by depth.
#include <vector>

#include "Background/Background_Table.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Room/GameRoom.h"

namespace {

// Handlers for legacy tiles work on the tile list of Run_Room, the room being played. A call
// naming one tile turns the id in args[0] into a list index, then reads or writes that RoomTile in
// place. Layer calls pass a depth to the room, which applies the change to the tiles it matches. A
// missing tile is reported as a runtime error by the per-tile getters and setters, while a missing
// room makes the layer calls do nothing. Function_Tile_Register must run before scripts can reach
// any of this by name.
int32_t TileCount()
{
    return Run_Room ? Run_Room->tileCount : 0;
}

// The tile of that id in the current room; a missing one is reported.
RoomTile* TileArg(RValue* args)
{
    // With no room the index becomes -1, so a missing room and an unknown id take the same error
    // path.
    const int32_t index = Run_Room ? Run_Room->FindTileIndex(Arg_GetInt32(args, 0)) : -1;
    if (index < 0) {
        Error_ReportRuntime("Tile does not exist.", false);
        return nullptr;
    }
    // The pointer refers into the room's own list. Callers use it at once, and it should not be
    // kept across a call that adds or deletes tiles.
    return &Run_Room->tiles[index];
}

// Turns result into a script array with ids[i] at index i. An empty vector would leave the new
// array with no element written.
void ReturnIds(RValue* result, const std::vector<double>& ids)
{
    // Whatever result held is released before its kind and pointer are overwritten, since
    // afterwards nothing would refer to it.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int32_t i = int32_t(ids.size()) - 1; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, ids[size_t(i)]);
        ValueArray_SetElement(result, &item, i);
    }
}

} // namespace

FUNCTION_BUILTIN(F_TileAdd)
{
    // Set first, so that both early exits below answer -1.
    RValue_SetReal(result, -1);
    const int32_t background = Arg_GetInt32(args, 0);
    if (!Background_Exists(background)) return Error_ReportRuntime("Background does not exist.", false);
    // No room means a silent -1, but only after the background was checked, so a bad background is
    // reported either way.
    if (!Run_Room) return;
    // Fields not assigned below, such as scale, blend and alpha, keep whatever a fresh RoomTile
    // holds.
    RoomTile t;
    t.background = background;
    t.left = Arg_GetInt32(args, 1);
    t.top = Arg_GetInt32(args, 2);
    t.width = Arg_GetInt32(args, 3);
    t.height = Arg_GetInt32(args, 4);
    t.x = Arg_GetFloat(args, 5);
    t.y = Arg_GetFloat(args, 6);
    t.depth = Arg_GetFloat(args, 7);
    const int32_t index = Run_Room->AddTile(t);
    // The id comes from the stored entry, not from the local t. The index is only a position in
    // the list, whereas scripts address tiles by id.
    RValue_SetReal(result, Run_Room->tiles[index].id);
}

FUNCTION_BUILTIN(F_TileExists)
{
    // Asks quietly: unlike TileArg, an unknown id or a missing room gives 0 with no error.
    const bool found = Run_Room && Run_Room->FindTileIndex(Arg_GetInt32(args, 0)) >= 0;
    RValue_SetReal(result, found ? 1 : 0);
}

FUNCTION_BUILTIN(F_TileDelete)
{
    // Resolved here rather than through TileArg because DeleteTile takes an index, not a pointer.
    const int32_t index = Run_Room ? Run_Room->FindTileIndex(Arg_GetInt32(args, 0)) : -1;
    if (index < 0) return Error_ReportRuntime("Tile does not exist.", false);
    Run_Room->DeleteTile(index);
}

FUNCTION_BUILTIN(F_TileGetCount)
{
    RValue_SetReal(result, TileCount());
}

// Defines one getter handler. The expression is pasted in where t is in scope and is evaluated
// only when t is non-null, so it may dereference t freely. A missing tile is reported by TileArg
// and answers 0.
#define TILE_GETTER(handler, expression)                                                                             \
    FUNCTION_BUILTIN(handler)                                                                                        \
    {                                                                                                                \
        const RoomTile* t = TileArg(args);                                                                           \
        RValue_SetReal(result, t ? double(expression) : 0.0);                                                        \
    }

TILE_GETTER(F_TileGetX, t->x)
TILE_GETTER(F_TileGetY, t->y)
TILE_GETTER(F_TileGetLeft, t->left)
TILE_GETTER(F_TileGetTop, t->top)
TILE_GETTER(F_TileGetWidth, t->width)
TILE_GETTER(F_TileGetHeight, t->height)
TILE_GETTER(F_TileGetDepth, t->depth)
TILE_GETTER(F_TileGetVisible, t->visible ? 1 : 0)
TILE_GETTER(F_TileGetXScale, t->xscale)
TILE_GETTER(F_TileGetYScale, t->yscale)
TILE_GETTER(F_TileGetBlend, int32_t(t->blend))
TILE_GETTER(F_TileGetAlpha, t->alpha)
TILE_GETTER(F_TileGetBackground, t->background)

FUNCTION_BUILTIN(F_TileSetPosition)
{
    // When TileArg finds nothing it has already reported the error, so the setters just skip the
    // assignment. They leave result as it came in.
    if (RoomTile* t = TileArg(args)) {
        t->x = Arg_GetFloat(args, 1);
        t->y = Arg_GetFloat(args, 2);
    }
}

FUNCTION_BUILTIN(F_TileSetRegion)
{
    // Source rectangle within the background, in the same order as arguments 1 to 4 of tile_add.
    if (RoomTile* t = TileArg(args)) {
        t->left = Arg_GetInt32(args, 1);
        t->top = Arg_GetInt32(args, 2);
        t->width = Arg_GetInt32(args, 3);
        t->height = Arg_GetInt32(args, 4);
    }
}

FUNCTION_BUILTIN(F_TileSetDepth)
{
    // The draw pass re-sorts the list when it finds it out of order.
    if (RoomTile* t = TileArg(args)) t->depth = Arg_GetFloat(args, 1);
}

FUNCTION_BUILTIN(F_TileSetVisible)
{
    if (RoomTile* t = TileArg(args)) t->visible = Arg_GetBool(args, 1);
}

FUNCTION_BUILTIN(F_TileSetScale)
{
    if (RoomTile* t = TileArg(args)) {
        t->xscale = Arg_GetFloat(args, 1);
        t->yscale = Arg_GetFloat(args, 2);
    }
}

FUNCTION_BUILTIN(F_TileSetBlend)
{
    // The bits pass through unchanged: -1 is stored as 0xFFFFFFFF, and the getter's cast back to
    // int32_t answers -1 again.
    if (RoomTile* t = TileArg(args)) t->blend = uint32_t(Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_TileSetAlpha)
{
    if (RoomTile* t = TileArg(args)) t->alpha = Arg_GetFloat(args, 1);
}

FUNCTION_BUILTIN(F_TileSetBackground)
{
    if (RoomTile* t = TileArg(args)) t->background = Arg_GetInt32(args, 1);
}

FUNCTION_BUILTIN(F_TileLayerHide)
{
    // The tiles are picked by depth inside the room, so no id lookup happens and no error is
    // raised here.
    if (Run_Room) Run_Room->HideTilesAtDepth(Arg_GetFloat(args, 0));
}

FUNCTION_BUILTIN(F_TileLayerShow)
{
    if (Run_Room) Run_Room->ShowTilesAtDepth(Arg_GetFloat(args, 0));
}

FUNCTION_BUILTIN(F_TileLayerShift)
{
    if (Run_Room) Run_Room->ShiftTilesAtDepth(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

FUNCTION_BUILTIN(F_TileLayerDepth)
{
    // The first depth selects the tiles, the second is the one they are given.
    if (Run_Room) Run_Room->SetTilesDepth(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1));
}

FUNCTION_BUILTIN(F_TileLayerDelete)
{
    if (Run_Room) Run_Room->DeleteTilesAtDepth(Arg_GetFloat(args, 0));
}

FUNCTION_BUILTIN(F_TileLayerDeleteAt)
{
    if (Run_Room)
        Run_Room->DeleteTilesAtDepthPoint(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
}

FUNCTION_BUILTIN(F_TileLayerFind)
{
    // Stays -1 both without a room and when no tile is found at the given place.
    RValue_SetReal(result, -1);
    if (!Run_Room) return;
    const int32_t index = Run_Room->FindTileAt(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2));
    if (index >= 0) RValue_SetReal(result, Run_Room->tiles[index].id);
}

FUNCTION_BUILTIN(F_TileGetId)
{
    const int32_t index = Arg_GetInt32(args, 0);
    // Takes a position in the list, not an id. TileCount() is 0 without a room, so the range test
    // fails before Run_Room is dereferenced. With 3 tiles, positions 0 to 2 answer an id and 3
    // answers -1.
    RValue_SetReal(result, index >= 0 && index < TileCount() ? Run_Room->tiles[index].id : -1);
}

namespace {

// A room without tiles answers undefined, whatever the call started with.
void SetUndefined(RValue* result)
{
    // Releasing comes first so that a value already held by result is not lost when it is
    // overwritten.
    RValue_Release(result);
    RValue_SetUndefined(result);
}

} // namespace

FUNCTION_BUILTIN(F_TileGetIds)
{
    // Also covers a missing room, which is why the loop below can use Run_Room unchecked. It
    // precedes the argument check, so an empty room answers undefined even to a call with extra
    // arguments.
    if (TileCount() == 0) return SetUndefined(result);
    if (argc != 0) return Error_ReportRuntime("Incorrect argument count", false);
    std::vector<double> ids;
    for (int32_t i = 0; i < Run_Room->tileCount; ++i) ids.push_back(Run_Room->tiles[i].id);
    ReturnIds(result, ids);
}

FUNCTION_BUILTIN(F_TileGetIdsAtDepth)
{
    if (TileCount() == 0) return SetUndefined(result);
    // Narrowed to float so that it compares equal to a stored depth, which was narrowed the same
    // way: a script's 0.1 matches a tile created with 0.1.
    const float depth = Arg_GetFloat(args, 0);
    // With no tile at that depth the array still holds one element, 0.
    std::vector<double> ids;
    // The match is exact, without tolerance, and ids keep list order.
    for (int32_t i = 0; i < Run_Room->tileCount; ++i)
        if (Run_Room->tiles[i].depth == depth) ids.push_back(Run_Room->tiles[i].id);
    if (ids.empty()) ids.push_back(0);
    ReturnIds(result, ids);
}

void Function_Tile_Register()
{
    struct Row {
        const char* name;
        BuiltinHandler handler;
        int32_t argc;
    };
    // Each count is one more than the highest args index its handler reads: tile_add reads args[0]
    // to args[7], hence 8. Change both together.
    static const Row rows[] = {
        {"tile_add", F_TileAdd, 8},
        {"tile_exists", F_TileExists, 1},
        {"tile_delete", F_TileDelete, 1},
        {"tile_get_count", F_TileGetCount, 0},
        {"tile_get_x", F_TileGetX, 1},
        {"tile_get_y", F_TileGetY, 1},
        {"tile_set_position", F_TileSetPosition, 3},
        {"tile_get_left", F_TileGetLeft, 1},
        {"tile_get_top", F_TileGetTop, 1},
        {"tile_get_width", F_TileGetWidth, 1},
        {"tile_get_height", F_TileGetHeight, 1},
        {"tile_set_region", F_TileSetRegion, 5},
        {"tile_get_depth", F_TileGetDepth, 1},
        {"tile_set_depth", F_TileSetDepth, 2},
        {"tile_get_visible", F_TileGetVisible, 1},
        {"tile_set_visible", F_TileSetVisible, 2},
        {"tile_get_xscale", F_TileGetXScale, 1},
        {"tile_get_yscale", F_TileGetYScale, 1},
        {"tile_set_scale", F_TileSetScale, 3},
        {"tile_get_blend", F_TileGetBlend, 1},
        {"tile_set_blend", F_TileSetBlend, 2},
        {"tile_get_alpha", F_TileGetAlpha, 1},
        {"tile_set_alpha", F_TileSetAlpha, 2},
        {"tile_get_background", F_TileGetBackground, 1},
        {"tile_set_background", F_TileSetBackground, 2},
        {"tile_layer_hide", F_TileLayerHide, 1},
        {"tile_layer_show", F_TileLayerShow, 1},
        {"tile_layer_shift", F_TileLayerShift, 3},
        {"tile_layer_depth", F_TileLayerDepth, 2},
        {"tile_layer_delete", F_TileLayerDelete, 1},
        {"tile_layer_delete_at", F_TileLayerDeleteAt, 3},
        {"tile_layer_find", F_TileLayerFind, 3},
        {"tile_get_id", F_TileGetId, 1},
        {"tile_get_ids", F_TileGetIds, 0},
        {"tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1},
    };
    for (const Row& r : rows) Builtin_Register(r.name, r.handler, r.argc, 0);
}
