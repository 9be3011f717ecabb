// The layer_tile_* builtins, one declaration each, in the order of their
// ids (module Room/LayerElement_Script): single tile elements of a room's
// layers. Their value builtins name themselves in double quotes when the
// argument count is wrong.
#include <cmath>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/ValueArray.h"
#include "Function/Bind_Layer.h"
#include "Room/LayerElement_Script.h"
#include "Room/Layer_Script.h"
#include "Room/Layer_Types.h"

using namespace binding;
using namespace layer_bind;

namespace {

bool IsTile(const RValue* args)
{
    return LayerScript_IsElement(Arg_GetInt32(args, 0), LayerElement_Tile);
}

// A blend read at single precision and truncated to 64 bits; its low 32
// bits are the colour word.
struct TileBlend {
    static constexpr bool kTakesArgument = true;
    static uint32_t Read(const RValue* args, int index, int32_t)
    {
        const float f = Arg_GetFloat(args, index);
        if (!std::isfinite(f) || std::fabs(f) >= 9.2e18f) return 0;
        return uint32_t(uint64_t(int64_t(f)));
    }
};

// -1 in the result, then exactly Count arguments, or
// "\"<name>\"() - wrong number of arguments".
template <Name Builtin, int32_t Count>
struct Quoted {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        RValue_SetReal(result, -1);
        if (argc == Count) return true;
        Display(std::string("\"") + Builtin.text + "\"() - wrong number of arguments");
        return false;
    }
};

template <Name Builtin, ElementField Field, class Kind>
void Setter()
{
    Bind<LayerElementScript_Set, On<Quoted<Builtin, 2>, IsTile>, Int, Fixed<LayerElement_Tile>, Fixed<Field>, Kind>(
        Builtin.text, 2, 1);
}

template <Name Builtin, ElementField Field>
void Getter()
{
    Bind<LayerElementScript_Get, Quoted<Builtin, 1>, Int, Fixed<LayerElement_Tile>, Fixed<Field>>(Builtin.text, 1,
                                                                                                   1);
}

// Stays hand-written: one argument asks about any element of the room, two about a tile element of a layer.
FUNCTION_BUILTIN(F_LayerTileExists)
{
    RValue_SetReal(result, 0);
    if (argc != 1 && argc != 2) return Display("layer_tile_exists() - takes one or two parameters");
    const bool found = argc == 1 ? LayerScript_ElementExists(Arg_GetInt32(args, 0))
                                 : LayerScript_HasElement(LayerScript_ArgumentId(args, 0), Arg_GetInt32(args, 1),
                                                          LayerElement_Tile);
    if (found) RValue_SetReal(result, 1);
}

// Stays hand-written: answers an array (left, top, width, height).
FUNCTION_BUILTIN(F_LayerTileGetRegion)
{
    RValue_SetReal(result, -1);
    if (!Counted<"layer_tile_get_region", 1, kLeave>::Runs(result, argc, args)) return;
    int32_t region[4];
    if (!LayerElementScript_GetRegion(Arg_GetInt32(args, 0), region)) return;
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    // From the last element down, so the row grows once.
    for (int i = 3; i >= 0; --i) {
        RValue v;
        RValue_SetReal(&v, region[i]);
        ValueArray_SetElement(result, &v, i);
    }
}

} // namespace

void Layer_RegisterTileElementBuiltins()
{
    Builtin_Register("layer_tile_exists", F_LayerTileExists, 2, 1);
    Bind<LayerElementScript_CreateTile,
         On<Counted<"layer_tile_create", 8>, LayerScript_HasLayerAt0,
            "layer_tile_create() - could not find specified layer in current room\n">,
         Layer, Float, Float, Int, Int, Int, Int, Int>("layer_tile_create", 8, 1);
    Bind<LayerScript_DestroyElement, Counted<"layer_tile_destroy", 1>>("layer_tile_destroy", 1, 1);
    Setter<"layer_tile_change", ElementField_Sprite, Int>();
    Setter<"layer_tile_xscale", ElementField_XScale, Float>();
    Setter<"layer_tile_yscale", ElementField_YScale, Float>();
    Setter<"layer_tile_blend", ElementField_Blend, TileBlend>();
    Setter<"layer_tile_alpha", ElementField_Alpha, Float>();
    Setter<"layer_tile_x", ElementField_X, Float>();
    Setter<"layer_tile_y", ElementField_Y, Float>();
    Bind<LayerElementScript_SetRegion, On<Counted<"layer_tile_region", 5>, IsTile>>("layer_tile_region", 5, 1);
    Setter<"layer_tile_visible", ElementField_Visible, Real>();
    Getter<"layer_tile_get_sprite", ElementField_Sprite>();
    Getter<"layer_tile_get_xscale", ElementField_XScale>();
    Getter<"layer_tile_get_yscale", ElementField_YScale>();
    Getter<"layer_tile_get_blend", ElementField_Blend>();
    Getter<"layer_tile_get_alpha", ElementField_Alpha>();
    Getter<"layer_tile_get_x", ElementField_X>();
    Getter<"layer_tile_get_y", ElementField_Y>();
    Builtin_Register("layer_tile_get_region", F_LayerTileGetRegion, 1, 1);
    Getter<"layer_tile_get_visible", ElementField_Visible>();
}
