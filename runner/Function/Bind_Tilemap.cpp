// The tilemap builtins, one declaration each, in the order of their ids:
// instances of a layer activated and deactivated, tilemap elements and
// their cells, the global tile mask, script drawing of tiles and tilemaps,
// and the tile data words (modules Room/Tilemap_Script, Room/Layer_Script).
#include "Background/Background_Table.h"
#include "Code/ArgReaders.h"
#include "Function/Bind_Layer.h"
#include "Object/Instance.h"
#include "Room/Layer_Script.h"
#include "Room/Layer_State.h"
#include "Room/Layer_Types.h"
#include "Room/Tilemap_Script.h"

using namespace binding;
using namespace layer_bind;

namespace {

// Connects script names to the layer, tilemap and tile-word functions: each Bind names a worker
// function, a guard, and where needed the readers that turn script arguments into its parameters.
// IsMap and HasTileSet test argument 0 for those guards, so a call that names no such tilemap or
// tile set is stopped before the worker. SetCell and SetAtPixel adapt a worker's answer, and the
// getter and setter templates fold declarations that differ only in a field or part. Nothing is
// bound until Layer_RegisterTilemapBuiltins runs.
bool IsMap(const RValue* args)
{
    return TilemapScript_Is(Arg_GetInt32(args, 0));
}

// Guard for draw_tile alone, whose first argument is a background index and not a tilemap, so
// IsMap could not stand in for it.
bool HasTileSet(const RValue* args)
{
    return Background_Get(Arg_GetInt32(args, 0)) != nullptr;
}

// The calling instance's depth (0 without one), where script drawing goes.
struct SelfDepth {
    // Takes no script argument: draw_tilemap is called with three arguments, yet its worker
    // receives four values, the last one from here.
    static constexpr bool kTakesArgument = false;
    static float Read(const RValue*, int, int32_t, CInstance* self) { return self ? self->m_depth : 0; }
};

// A builtin on the tilemap named by its first argument, with the notice
// "<name>() - couldn't find specified tilemap" when there is none.
template <class Count, Name Missing>
using OnMap = On<Count, IsMap, Missing>;

// Wraps the worker so that its answer reaches the script as a Truth. The data comes before the
// column and row, the same order in which the script passes them.
Truth SetCell(int32_t map, uint32_t data, int32_t column, int32_t row)
{
    return {TilemapScript_SetCell(map, data, column, row)};
}

// As SetCell, but the place is a pixel position, so x and y stay floats and the worker finds the
// cell.
Truth SetAtPixel(int32_t map, uint32_t data, float x, float y)
{
    return {TilemapScript_SetAtPixel(map, data, x, y)};
}

// Builtin serves both as the registered name and as the name in the count message, so the two
// cannot drift apart. The guard checks the count only: an id without a tilemap goes on to
// TilemapScript_Get. Getters that need a notice for that case are declared in full below.
template <Name Builtin, TilemapField Field>
void MapGetter()
{
    Bind<TilemapScript_Get, Counted<Builtin, 1>, Int, Fixed<Field>>(Builtin.text, 1, 1);
}

// Takes two names: Builtin goes to the count guard for its message, name is what scripts call.
// Part is fixed at compile time, so the script passes the tile word alone.
template <Name Builtin, TileWordPart Part>
void WordGetter(const char* name)
{
    Bind<TileWord_Get, Counted<Builtin, 1>, Int, Fixed<Part>>(name, 1, 1);
}

// Two script arguments become three values: the tile word, the new setting read as a Real, and the
// fixed Part that tells SetBit what to change.
template <Name Builtin, TileWordPart Part>
void WordSetter()
{
    Bind<TileWord_SetBit, Counted<Builtin, 2>, Int, Real, Fixed<Part>>(Builtin.text, 2, 1);
}

} // namespace

// Keep the order of these calls, which is the order of the builtins' ids. Where a Counted guard is
// present, the first number after the name repeats its count, so change both together.
void Layer_RegisterTilemapBuiltins()
{
    // Activating and deactivating share one worker; only the fixed true or false tells them apart.
    Bind<LayerScript_SetInstancesActive, Counted<"instance_activate_layer", 1, 0>, Layer, Fixed<true>>(
        "instance_activate_layer", 1, 1);
    Bind<LayerScript_SetInstancesActive, Counted<"instance_deactivate_layer", 1, 0>, Layer, Fixed<false>>(
        "instance_deactivate_layer", 1, 1);
    // The guard looks for the layer only. A layer that is there but holds no tilemap passes it,
    // and that case is left to LayerScript_OwnElement.
    Bind<LayerScript_OwnElement,
         On<Counted<"layer_tilemap_get_id", 1>, LayerScript_HasLayerAt0,
            "layer_tilemap_get_id() - specified tilemap not found\n">,
         Layer, Fixed<LayerElement_Tilemap>>("layer_tilemap_get_id", 1, 1);
    Bind<LayerScript_HasElement,
         On<Counted<"layer_tilemap_exists", 2, 0>, LayerScript_HasLayerAt0,
            "layer_tilemap_exists() - specified tilemap not found\n">,
         Layer, Int, Fixed<LayerElement_Tilemap>>("layer_tilemap_exists", 2, 1);
    Bind<TilemapScript_Create,
         On<Counted<"layer_tilemap_create", 6>, LayerScript_HasLayerAt0,
            "layer_tilemap_create() - could not find specified layer in current room\n">,
         Layer, Float, Float, Int, Int, Int>("layer_tilemap_create", 6, 1);
    Bind<LayerScript_DestroyElement, Counted<"layer_tilemap_destroy", 1>>("layer_tilemap_destroy", 1, 1);
    // A Fixed reader uses up no script argument, so it can stand between two that do:
    // tilemap_tileset(5, 2) calls TilemapScript_Set(5, TilemapField_TileSet, 2). This guard is
    // given no notice text for a missing tilemap.
    Bind<TilemapScript_Set, On<Counted<"tilemap_tileset", 2>, IsMap>, Int, Fixed<TilemapField_TileSet>, Int>(
        "tilemap_tileset", 2, 1);
    Bind<TilemapScript_Set, On<Counted<"tilemap_x", 2>, IsMap>, Int, Fixed<TilemapField_X>, Float>("tilemap_x", 2, 1);
    Bind<TilemapScript_Set, On<Counted<"tilemap_y", 2>, IsMap>, Int, Fixed<TilemapField_Y>, Float>("tilemap_y", 2, 1);
    // The two cell writers use CountedFalse where the other declarations use Counted, and this one
    // also brings its own count message. Word reads the tile data for the unsigned parameter.
    Bind<SetCell,
         OnMap<CountedFalse<"tilemap_set", 4, "wrong number of arguments\n">,
               "tilemap_set() - couldn't find specified tilemap\n">,
         Int, Word, Int, Int>("tilemap_set", 4, 1);
    Bind<SetAtPixel,
         OnMap<CountedFalse<"tilemap_set_at_pixel", 4>, "tilemap_set_at_pixel() - couldn't find specified tilemap\n">,
         Int, Word, Float, Float>("tilemap_set_at_pixel", 4, 1);
    MapGetter<"tilemap_get_tileset", TilemapField_TileSet>();
    Bind<TilemapScript_TileWidth, Counted<"tilemap_get_tile_width", 1>>("tilemap_get_tile_width", 1, 1);
    Bind<TilemapScript_TileHeight, Counted<"tilemap_get_tile_height", 1>>("tilemap_get_tile_height", 1, 1);
    MapGetter<"tilemap_get_width", TilemapField_Width>();
    MapGetter<"tilemap_get_height", TilemapField_Height>();
    MapGetter<"tilemap_get_x", TilemapField_X>();
    MapGetter<"tilemap_get_y", TilemapField_Y>();
    // No readers are listed, as the worker's own parameters settle how the three arguments are
    // read. Readers are spelled out where a value is fixed or needs a special reader such as Word
    // or Layer.
    Bind<TilemapScript_GetCell, OnMap<Counted<"tilemap_get", 3>, "tilemap_get() - couldn't find specified tilemap\n">>(
        "tilemap_get", 3, 1);
    Bind<TilemapScript_GetAtPixel,
         OnMap<Counted<"tilemap_get_at_pixel", 3>, "tilemap_get_at_pixel() - couldn't find specified tilemap\n">>(
        "tilemap_get_at_pixel", 3, 1);
    Bind<TilemapScript_CellXAtPixel,
         OnMap<Counted<"tilemap_get_cell_x_at_pixel", 3>,
               "tilemap_get_cell_x_at_pixel() - couldn't find specified tilemap\n">>("tilemap_get_cell_x_at_pixel", 3,
                                                                                     1);
    Bind<TilemapScript_CellYAtPixel,
         OnMap<Counted<"tilemap_get_cell_y_at_pixel", 3>,
               "tilemap_get_cell_y_at_pixel() - couldn't find specified tilemap\n">>("tilemap_get_cell_y_at_pixel", 3,
                                                                                     1);
    Bind<TilemapScript_Clear, On<Counted<"tilemap_clear", 2>, IsMap>, Int, Word>("tilemap_clear", 2, 1);
    Bind<TilemapScript_Draw, OnMap<Counted<"draw_tilemap", 3>, "draw_tilemap() - couldn't find specified tilemap\n">,
         Int, Float, Float, SelfDepth>("draw_tilemap", 3, 1);
    // Five script arguments become six values, the calling instance's depth being the last.
    Bind<TilemapScript_DrawTile,
         On<Counted<"draw_tile", 5>, HasTileSet, "draw_tile() - couldn't find specified tilemap\n">, Int, Word, Int,
         Float, Float, SelfDepth>("draw_tile", 5, 1);
    // The global mask belongs to no single tilemap, so neither of these two declarations tests for
    // one.
    Bind<Layer_SetGlobalTileMask, Counted<"tilemap_set_global_mask", 1>>("tilemap_set_global_mask", 1, 1);
    Bind<LayerScript_GlobalTileMask>("tilemap_get_global_mask", 0, 1);
    Bind<TilemapScript_Set,
         OnMap<Counted<"tilemap_set_mask", 2>, "tilemap_set_mask() - couldn't find specified tilemap\n">, Int,
         Fixed<TilemapField_Mask>, UInt>("tilemap_set_mask", 2, 1);
    // Not made with MapGetter, since this getter and the frame getter below give a notice for a
    // missing tilemap.
    Bind<TilemapScript_Get,
         OnMap<Counted<"tilemap_get_mask", 1>, "tilemap_get_mask() - couldn't find specified tilemap\n">, Int,
         Fixed<TilemapField_Mask>>("tilemap_get_mask", 1, 1);
    Bind<TilemapScript_Get,
         OnMap<Counted<"tilemap_get_frame", 1>, "tilemap_get_frame() - couldn't find specified tilemap\n">, Int,
         Fixed<TilemapField_Frame>>("tilemap_get_frame", 1, 1);
    // The tile_ builtins from here on work on a tile word passed by value and not on a tilemap, so
    // their guards check the argument count alone.
    Bind<TileWord_SetEmpty, Counted<"tile_set_empty", 1>>("tile_set_empty", 1, 1);
    Bind<TileWord_SetIndex, Counted<"tile_set_index", 2>>("tile_set_index", 2, 1);
    WordSetter<"tile_set_flip", TileWord_Flip>();
    WordSetter<"tile_set_mirror", TileWord_Mirror>();
    WordSetter<"tile_set_rotate", TileWord_Rotate>();
    // The getters name themselves by their longer names in their messages.
    WordGetter<"tilemap_tile_get_empty", TileWord_Empty>("tile_get_empty");
    WordGetter<"tilemap_tile_get_index", TileWord_Index>("tile_get_index");
    WordGetter<"tilemap_tile_get_flip", TileWord_Flip>("tile_get_flip");
    WordGetter<"tilemap_tile_get_mirror", TileWord_Mirror>("tile_get_mirror");
    WordGetter<"tilemap_tile_get_rotate", TileWord_Rotate>("tile_get_rotate");
}
