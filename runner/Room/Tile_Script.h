// The legacy tiles of the current room as the tile_* builtins see them:
// addressed by id, by position in the list, or by depth. Without a current
// room there are no tiles: lookups fail and changes do nothing.
#pragma once
#include <cstdint>
#include <vector>

// Which value of a tile a getter reads.
enum TileField : int32_t {
    TileField_X,
    TileField_Y,
    TileField_Left,
    TileField_Top,
    TileField_Width,
    TileField_Height,
    TileField_Depth,
    TileField_Visible,
    TileField_XScale,
    TileField_YScale,
    TileField_Blend,
    TileField_Alpha,
    TileField_Background,
};

// A new tile from that background's region at (x, y, depth); its id, or -1
// without a current room.
int32_t TileScript_Add(int32_t background, int32_t left, int32_t top, int32_t width, int32_t height, float x,
                       float y, float depth);
bool TileScript_Exists(int32_t id);
// Deletes the tile; "Tile does not exist." is reported when there is none.
void TileScript_Delete(int32_t id);
int32_t TileScript_Count();
// The field of the tile of that id (0 when there is none; the blend as a
// signed word, the visible flag 1 or 0).
double TileScript_Get(int32_t id, TileField field);
// Changes to the tile of that id; nothing when there is none.
void TileScript_SetPosition(int32_t id, float x, float y);
void TileScript_SetRegion(int32_t id, int32_t left, int32_t top, int32_t width, int32_t height);
// The draw pass re-sorts the list when it finds it out of order.
void TileScript_SetDepth(int32_t id, float depth);
void TileScript_SetVisible(int32_t id, bool visible);
void TileScript_SetScale(int32_t id, float xscale, float yscale);
void TileScript_SetBlend(int32_t id, uint32_t blend);
void TileScript_SetAlpha(int32_t id, float alpha);
void TileScript_SetBackground(int32_t id, int32_t background);
// The tiles at a depth (compared exactly).
void TileScript_HideDepth(float depth);
void TileScript_ShowDepth(float depth);
void TileScript_ShiftDepth(float depth, float dx, float dy);
void TileScript_MoveDepth(float from, float to);
void TileScript_DeleteDepth(float depth);
void TileScript_DeleteAt(float depth, float x, float y);
// The id of the tile at that depth under (x, y), or -1.
int32_t TileScript_FindAt(float depth, float x, float y);
// The id of the tile at that list position, or -1.
int32_t TileScript_IdAt(int32_t index);
// Every tile's id in list order; those at a depth.
std::vector<double> TileScript_Ids();
std::vector<double> TileScript_IdsAtDepth(float depth);
