/*
 * Gives scripts access to the legacy tiles stored in the current room's tiles list. Scripts hold
 * tile ids while the room works with list positions, so calls by id first turn the id into an
 * index through FindTileIndex. Calls by depth are mostly handed to the room, which changes the
 * matching tiles itself. Each entry point copes with there being no current room.
 */
#include "Room/Tile_Script.h"

#include "Debug/Error_Report.h"
#include "Room/GameRoom.h"

namespace {

RoomTile* Find(int32_t id)
{
    // Without a room the index is -1, the same as for an unknown id, so callers need just one null
    // test. They use the pointer at once and don't keep it.
    const int32_t index = Room_Current() ? Room_Current()->FindTileIndex(id) : -1;
    return index < 0 ? nullptr : &Room_Current()->tiles[index];
}

} // namespace

int32_t TileScript_Add(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x,
                       float y, float depth)
{
    if (!Room_Current()) return -1;
    // Fields not set below, such as scale, blend and alpha, keep the defaults of RoomTile.
    RoomTile t;
    t.background = background;
    t.left = left;
    t.top = top;
    t.width = width;
    t.height = height;
    t.x = x;
    t.y = y;
    t.depth = depth;
    const int32_t index = Room_Current()->AddTile(t);
    // AddTile returns a list position, so the id is read back from the stored tile; the local t
    // isn't consulted for it.
    return Room_Current()->tiles[index].id;
}

bool TileScript_Exists(int32_t id)
{
    return Find(id) != nullptr;
}

void TileScript_Delete(int32_t id)
{
    const int32_t index = Room_Current() ? Room_Current()->FindTileIndex(id) : -1;
    // An unknown id is reported here, while the setters below ignore it silently.
    if (index < 0) return Error_ReportRuntime("Tile does not exist.", false);
    Room_Current()->DeleteTile(index);
}

int32_t TileScript_Count()
{
    return Room_Current() ? Room_Current()->tileCount : 0;
}

double TileScript_Get(int32_t id, TileField field)
{
    const RoomTile* t = Find(id);
    // 0 is also a valid value, for instance of a tile at x 0, so only TileScript_Exists tells a
    // missing tile from a zero field.
    if (!t) return 0;
    switch (field) {
    case TileField_X: return t->x;
    case TileField_Y: return t->y;
    case TileField_Left: return t->left;
    case TileField_Top: return t->top;
    case TileField_Width: return t->width;
    case TileField_Height: return t->height;
    case TileField_Depth: return t->depth;
    case TileField_Visible: return t->visible ? 1 : 0;
    case TileField_XScale: return t->xscale;
    case TileField_YScale: return t->yscale;
    // The signed cast makes a blend of 0xFFFFFFFF read as -1, not 4294967295.
    case TileField_Blend: return int32_t(t->blend);
    case TileField_Alpha: return t->alpha;
    case TileField_Background: return t->background;
    }
    return 0;
}

void TileScript_SetPosition(int32_t id, float x, float y)
{
    if (RoomTile* t = Find(id)) {
        t->x = x;
        t->y = y;
    }
}

void TileScript_SetRegion(int32_t id, int32_t left, int32_t top, int32_t width, int32_t height)
{
    if (RoomTile* t = Find(id)) {
        t->left = left;
        t->top = top;
        t->width = width;
        t->height = height;
    }
}

void TileScript_SetDepth(int32_t id, float depth)
{
    // Changes the field alone; the tile keeps its place in the list here, so positions used by
    // TileScript_IdAt don't move at this point.
    if (RoomTile* t = Find(id)) t->depth = depth;
}

void TileScript_SetVisible(int32_t id, bool visible)
{
    if (RoomTile* t = Find(id)) t->visible = visible;
}

void TileScript_SetScale(int32_t id, float xscale, float yscale)
{
    if (RoomTile* t = Find(id)) {
        t->xscale = xscale;
        t->yscale = yscale;
    }
}

void TileScript_SetBlend(int32_t id, uint32_t blend)
{
    if (RoomTile* t = Find(id)) t->blend = blend;
}

void TileScript_SetAlpha(int32_t id, float alpha)
{
    if (RoomTile* t = Find(id)) t->alpha = alpha;
}

void TileScript_SetBackground(int32_t id, int32_t background)
{
    if (RoomTile* t = Find(id)) t->background = background;
}

void TileScript_HideDepth(float depth)
{
    if (Room_Current()) Room_Current()->HideTilesAtDepth(depth);
}

void TileScript_ShowDepth(float depth)
{
    if (Room_Current()) Room_Current()->ShowTilesAtDepth(depth);
}

void TileScript_ShiftDepth(float depth, float dx, float dy)
{
    if (Room_Current()) Room_Current()->ShiftTilesAtDepth(depth, dx, dy);
}

void TileScript_MoveDepth(float from, float to)
{
    if (Room_Current()) Room_Current()->SetTilesDepth(from, to);
}

void TileScript_DeleteDepth(float depth)
{
    if (Room_Current()) Room_Current()->DeleteTilesAtDepth(depth);
}

void TileScript_DeleteAt(float depth, float x, float y)
{
    if (Room_Current()) Room_Current()->DeleteTilesAtDepthPoint(depth, x, y);
}

int32_t TileScript_FindAt(float depth, float x, float y)
{
    if (!Room_Current()) return -1;
    const int32_t index = Room_Current()->FindTileAt(depth, x, y);
    // FindTileAt answers with a position, negative when nothing is hit, which must be turned into
    // an id for the script.
    return index >= 0 ? Room_Current()->tiles[index].id : -1;
}

int32_t TileScript_IdAt(int32_t index)
{
    // TileScript_Count is 0 without a room, so the range test fails before Room_Current is
    // dereferenced. With 3 tiles, positions 0 to 2 are accepted.
    return index >= 0 && index < TileScript_Count() ? Room_Current()->tiles[index].id : -1;
}

std::vector<double> TileScript_Ids()
{
    std::vector<double> ids;
    // The count also guards the missing room here: the loop body doesn't run. A double holds every
    // 32-bit id exactly.
    for (int32_t i = 0; i < TileScript_Count(); ++i) ids.push_back(Room_Current()->tiles[i].id);
    return ids;
}

std::vector<double> TileScript_IdsAtDepth(float depth)
{
    // Depths are compared as floats without tolerance: a tile at 100.5 isn't listed for 100.
    std::vector<double> ids;
    for (int32_t i = 0; i < TileScript_Count(); ++i)
        if (Room_Current()->tiles[i].depth == depth) ids.push_back(Room_Current()->tiles[i].id);
    return ids;
}
