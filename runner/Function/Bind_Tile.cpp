// The legacy tile builtins, one declaration each, in the order of their ids
// (module Room/Tile_Script): adding, finding and deleting tiles, each
// tile's values, the tiles of a depth, and the id lists. A tile that is not
// there is reported ("Tile does not exist.") before any other argument is
// read; its getters answer 0.
#include "Background/Background_Table.h"
#include "Code/ArgReaders.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Room/Tile_Script.h"

using namespace binding;

namespace {

constexpr char kNoTile[] = "Tile does not exist.";
constexpr char kNoBackground[] = "Background does not exist.";

using IfTile = IfPresent<0, TileScript_Exists, kNoTile>;
using GetterIfTile = IfExists<0, TileScript_Exists, kNoTile, 0>;

template <TileField Field>
void Getter(const char* name)
{
    Bind<TileScript_Get, GetterIfTile, Int, Fixed<Field>>(name, 1, 0);
}

// The ids as an array, the last element first so the row grows once; a room
// without tiles answers undefined, whatever the call started with.
void ReturnIds(RValue* result, const std::vector<double>& ids)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    for (int32_t i = int32_t(ids.size()) - 1; i >= 0; --i) {
        RValue item;
        RValue_SetReal(&item, ids[size_t(i)]);
        ValueArray_SetElement(result, &item, i);
    }
}

void SetUndefined(RValue* result)
{
    RValue_Release(result);
    RValue_SetUndefined(result);
}

// Stays hand-written: answers an array (undefined without tiles) and checks its
// argument count only when there are tiles.
FUNCTION_BUILTIN(F_TileGetIds)
{
    if (TileScript_Count() == 0) return SetUndefined(result);
    if (argc != 0) return Error_ReportRuntime("Incorrect argument count", false);
    ReturnIds(result, TileScript_Ids());
}

// Stays hand-written: answers an array (undefined without tiles); with no tile
// at that depth the array still holds one element, 0.
FUNCTION_BUILTIN(F_TileGetIdsAtDepth)
{
    if (TileScript_Count() == 0) return SetUndefined(result);
    std::vector<double> ids = TileScript_IdsAtDepth(Arg_GetFloat(args, 0));
    if (ids.empty()) ids.push_back(0);
    ReturnIds(result, ids);
}

} // namespace

void Function_Tile_Register()
{
    Bind<TileScript_Add, IfExists<0, Background_Exists, kNoBackground, -1>>("tile_add", 8, 0);
    Bind<TileScript_Exists>("tile_exists", 1, 0);
    Bind<TileScript_Delete>("tile_delete", 1, 0);
    Bind<TileScript_Count>("tile_get_count", 0, 0);
    Getter<TileField_X>("tile_get_x");
    Getter<TileField_Y>("tile_get_y");
    Bind<TileScript_SetPosition, IfTile>("tile_set_position", 3, 0);
    Getter<TileField_Left>("tile_get_left");
    Getter<TileField_Top>("tile_get_top");
    Getter<TileField_Width>("tile_get_width");
    Getter<TileField_Height>("tile_get_height");
    Bind<TileScript_SetRegion, IfTile>("tile_set_region", 5, 0);
    Getter<TileField_Depth>("tile_get_depth");
    Bind<TileScript_SetDepth, IfTile>("tile_set_depth", 2, 0);
    Getter<TileField_Visible>("tile_get_visible");
    Bind<TileScript_SetVisible, IfTile>("tile_set_visible", 2, 0);
    Getter<TileField_XScale>("tile_get_xscale");
    Getter<TileField_YScale>("tile_get_yscale");
    Bind<TileScript_SetScale, IfTile>("tile_set_scale", 3, 0);
    Getter<TileField_Blend>("tile_get_blend");
    Bind<TileScript_SetBlend, IfTile, Int, Colour>("tile_set_blend", 2, 0);
    Getter<TileField_Alpha>("tile_get_alpha");
    Bind<TileScript_SetAlpha, IfTile>("tile_set_alpha", 2, 0);
    Getter<TileField_Background>("tile_get_background");
    Bind<TileScript_SetBackground, IfTile>("tile_set_background", 2, 0);
    Bind<TileScript_HideDepth>("tile_layer_hide", 1, 0);
    Bind<TileScript_ShowDepth>("tile_layer_show", 1, 0);
    Bind<TileScript_ShiftDepth>("tile_layer_shift", 3, 0);
    Bind<TileScript_MoveDepth>("tile_layer_depth", 2, 0);
    Bind<TileScript_DeleteDepth>("tile_layer_delete", 1, 0);
    Bind<TileScript_DeleteAt>("tile_layer_delete_at", 3, 0);
    Bind<TileScript_FindAt>("tile_layer_find", 3, 0);
    Bind<TileScript_IdAt>("tile_get_id", 1, 0);
    Builtin_Register("tile_get_ids", F_TileGetIds, 0, 0);
    Builtin_Register("tile_get_ids_at_depth", F_TileGetIdsAtDepth, 1, 0);
}
