// layer_tile_* builtins: single tile elements of a room's layers.
#include <cmath>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_LayerElements.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

using LayerArgs::CountIs;

namespace {

// Resolves argument 0 to a tile element of the target room, or null when the id is unknown or
// belongs to another kind. The region builtins and those made by the macros below depend on this
// check before touching tile fields.
CLayerItem* Tile(const RValue* args)
{
    CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), nullptr);
    return e && e->kind == LayerElement_Tile ? e : nullptr;
}

// The property builtins name themselves in double quotes.
bool QuotedCountIs(const char* name, int32_t argc, int32_t wanted)
{
    if (argc == wanted) return true;
    // Built in a local string so that the pointer from c_str() stays valid for the whole display
    // call. For layer_tile_x the message begins with "layer_tile_x"(), quotes included.
    const std::string text = std::string("\"") + name + "\"() - wrong number of arguments";
    Error_Display(text.c_str(), false);
    return false;
}

} // namespace

// Expands to a builtin that changes one field of a tile. The assign text must use e and args, and
// is skipped when the tile is missing. The result is -1 even after a successful change.
#define TILE_SETTER(fn, name, assign)                                                                            \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!QuotedCountIs(name, argc, 2)) return;                                                                 \
        if (CLayerItem* e = Tile(args)) assign;                                                                    \
    }
// Expands to a builtin that reads one field. It answers -1 for a wrong count, preset for a missing
// tile, and the field otherwise: layer_tile_get_xscale gives 1 for an unknown id.
#define TILE_GETTER(fn, name, preset, value)                                                                     \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        RValue_SetReal(result, -1);                                                                                \
        if (!QuotedCountIs(name, argc, 1)) return;                                                                 \
        RValue_SetReal(result, preset);                                                                            \
        if (const CLayerItem* e = Tile(args)) RValue_SetReal(result, value);                                       \
    }

// Accepts two forms: an element id alone, searched for in the whole target room, or a layer
// followed by an element id. The id is therefore argument 0 in the first form and argument 1 in
// the second. A wrong count is reported and gives 0.
FUNCTION_BUILTIN(F_LayerTileExists)
{
    RValue_SetReal(result, 0);
    if (argc != 1 && argc != 2) {
        Error_Display("layer_tile_exists() - takes one or two parameters", false);
        return;
    }
    CGameRoom* room = Layer_GetTargetRoom();
    if (argc == 1) {
        if (Layer_FindElementInRoom(room, Arg_GetInt32(args, 0), nullptr)) RValue_SetReal(result, 1);
        return;
    }
    // This form looks only in the given layer, so a tile on another layer of the same room gives
    // 0.
    const CLayerItem* e = Layer_FindElementById(LayerArgs::Layer(room, args, 0), Arg_GetInt32(args, 1));
    if (e && e->kind == LayerElement_Tile) RValue_SetReal(result, 1);
}

// Makes a tile from a layer, a position, a sprite and a source rectangle, and answers the new
// element's id, or -1 when the count is wrong or the layer is not found.
FUNCTION_BUILTIN(F_LayerTileCreate)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tile_create", argc, 8)) return;
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* layer = LayerArgs::Layer(room, args, 0);
    // Leaves before an element is taken from the pool, so a failed call has nothing to undo.
    if (!layer) {
        LayerArgs::Notice("layer_tile_create() - could not find specified layer in current room\n");
        return;
    }
    CLayerItem* e = LayerPool_NewElement(LayerElement_Tile);
    e->x = Arg_GetFloat(args, 1);
    e->y = Arg_GetFloat(args, 2);
    e->sprite = Arg_GetInt32(args, 3);
    e->left = Arg_GetInt32(args, 4);
    e->top = Arg_GetInt32(args, 5);
    e->width = Arg_GetInt32(args, 6);
    e->height = Arg_GetInt32(args, 7);
    // Set explicitly so that layer_tile_get_visible reports 1 for a new tile until a script
    // changes it.
    e->visible = 1;
    // Comes last because an element added to the running room binds at once, and by then its
    // fields should be complete. The flag is false when the target is a room template.
    RValue_SetReal(result, Layer_AddElement(room, layer, e, room == Run_Room));
}

// Gives -1 whether or not an element was removed, so the result says nothing about success.
FUNCTION_BUILTIN(F_LayerTileDestroy)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tile_destroy", argc, 1)) return;
    // A managed layer left empty goes with its last element.
    Layer_RemoveElementById(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), true, false);
}

// Replaces all four numbers of the source rectangle together, in the order left, top, width,
// height. These are stored as given, with no check against the sprite's size. An unknown tile
// changes nothing.
FUNCTION_BUILTIN(F_LayerTileRegion)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tile_region", argc, 5)) return;
    CLayerItem* e = Tile(args);
    if (!e) return;
    e->left = Arg_GetInt32(args, 1);
    e->top = Arg_GetInt32(args, 2);
    e->width = Arg_GetInt32(args, 3);
    e->height = Arg_GetInt32(args, 4);
}

// Answers the rectangle as a four-element array in the same order that layer_tile_region takes it.
// A script must be ready for the plain number -1 instead, which is the result for a wrong count or
// a missing tile.
FUNCTION_BUILTIN(F_LayerTileGetRegion)
{
    RValue_SetReal(result, -1);
    if (!CountIs("layer_tile_get_region", argc, 1)) return;
    const CLayerItem* e = Tile(args);
    if (!e) return;
    // Whatever the result holds is released before its fields are overwritten by hand. The kind is
    // set to array before the elements go in, since ValueArray_SetElement works on the result
    // itself.
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // Copied out in index order first, so the downward loop below can't alter which number lands
    // where: left is always element 0 and height element 3.
    const int32_t values[4] = {e->left, e->top, e->width, e->height};
    // From the last element down, so the row grows once.
    for (int i = 3; i >= 0; --i) {
        RValue v;
        RValue_SetReal(&v, values[i]);
        ValueArray_SetElement(result, &v, i);
    }
}

// The value narrowed to single precision, truncated to 64 bits; its low
// 32 bits are the colour word.
uint32_t BlendArg(const RValue* args)
{
    const float f = Arg_GetFloat(args, 1);
    // Converting NaN, an infinity or a number beyond the 64-bit range to an integer is undefined
    // in C++. The limit sits just under 2^63, about 9.22e18, and anything at or past it becomes 0.
    if (!std::isfinite(f) || std::fabs(f) >= 9.2e18f) return 0;
    // Going through a signed 64-bit integer keeps negative input well defined: -1 becomes 64 set
    // bits, and the low half is 0xFFFFFFFF. A plain 255 stays 255.
    return uint32_t(uint64_t(int64_t(f)));
}

// Each line here is a complete builtin. Visibility counts any nonzero number as true and stores 1,
// and blend goes through BlendArg rather than the 32-bit integer reader used for the sprite index.
TILE_SETTER(F_LayerTileChange, "layer_tile_change", e->sprite = Arg_GetInt32(args, 1))
TILE_SETTER(F_LayerTileXScale, "layer_tile_xscale", e->xscale = Arg_GetFloat(args, 1))
TILE_SETTER(F_LayerTileYScale, "layer_tile_yscale", e->yscale = Arg_GetFloat(args, 1))
TILE_SETTER(F_LayerTileBlend, "layer_tile_blend", e->blend = BlendArg(args))
TILE_SETTER(F_LayerTileAlpha, "layer_tile_alpha", e->alpha = Arg_GetFloat(args, 1))
TILE_SETTER(F_LayerTileX, "layer_tile_x", e->x = Arg_GetFloat(args, 1))
TILE_SETTER(F_LayerTileY, "layer_tile_y", e->y = Arg_GetFloat(args, 1))
TILE_SETTER(F_LayerTileVisible, "layer_tile_visible", e->visible = Arg_GetReal(args, 1) != 0 ? 1 : 0)
TILE_GETTER(F_LayerTileGetSprite, "layer_tile_get_sprite", -1, e->sprite)
TILE_GETTER(F_LayerTileGetXScale, "layer_tile_get_xscale", 1, e->xscale)
TILE_GETTER(F_LayerTileGetYScale, "layer_tile_get_yscale", 1, e->yscale)
TILE_GETTER(F_LayerTileGetBlend, "layer_tile_get_blend", 0, double(e->blend))
TILE_GETTER(F_LayerTileGetAlpha, "layer_tile_get_alpha", 0, e->alpha)
TILE_GETTER(F_LayerTileGetX, "layer_tile_get_x", 0, e->x)
TILE_GETTER(F_LayerTileGetY, "layer_tile_get_y", 0, e->y)
TILE_GETTER(F_LayerTileGetVisible, "layer_tile_get_visible", 0, e->visible ? 1 : 0)

void Layer_RegisterTileElementBuiltins()
{
    Builtin_Register("layer_tile_exists", F_LayerTileExists, 2, 1);
    // The eight arguments are layer, x, y, sprite, left, top, width and height. The handler tests
    // this count too, so the two must be kept equal.
    Builtin_Register("layer_tile_create", F_LayerTileCreate, 8, 1);
    Builtin_Register("layer_tile_destroy", F_LayerTileDestroy, 1, 1);
    Builtin_Register("layer_tile_change", F_LayerTileChange, 2, 1);
    Builtin_Register("layer_tile_xscale", F_LayerTileXScale, 2, 1);
    Builtin_Register("layer_tile_yscale", F_LayerTileYScale, 2, 1);
    Builtin_Register("layer_tile_blend", F_LayerTileBlend, 2, 1);
    Builtin_Register("layer_tile_alpha", F_LayerTileAlpha, 2, 1);
    Builtin_Register("layer_tile_x", F_LayerTileX, 2, 1);
    Builtin_Register("layer_tile_y", F_LayerTileY, 2, 1);
    // Five arguments: the tile id and then the four rectangle numbers.
    Builtin_Register("layer_tile_region", F_LayerTileRegion, 5, 1);
    Builtin_Register("layer_tile_visible", F_LayerTileVisible, 2, 1);
    Builtin_Register("layer_tile_get_sprite", F_LayerTileGetSprite, 1, 1);
    Builtin_Register("layer_tile_get_xscale", F_LayerTileGetXScale, 1, 1);
    Builtin_Register("layer_tile_get_yscale", F_LayerTileGetYScale, 1, 1);
    Builtin_Register("layer_tile_get_blend", F_LayerTileGetBlend, 1, 1);
    Builtin_Register("layer_tile_get_alpha", F_LayerTileGetAlpha, 1, 1);
    Builtin_Register("layer_tile_get_x", F_LayerTileGetX, 1, 1);
    Builtin_Register("layer_tile_get_y", F_LayerTileGetY, 1, 1);
    Builtin_Register("layer_tile_get_region", F_LayerTileGetRegion, 1, 1);
    Builtin_Register("layer_tile_get_visible", F_LayerTileGetVisible, 1, 1);
}
