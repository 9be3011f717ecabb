// The layer builtins, one declaration each, in the order of their ids
// (module Room/Layer_Script): finding, making and destroying layers, their
// properties, their elements and the instances on them, the target room and
// the forced draw depth; the element, tilemap and tile builtins register at
// their places among them (Bind_LayerElements, Bind_Tilemap,
// Bind_LayerTile). A builtin on a layer that is not there reads none of its
// other arguments.
#include <optional>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/ValueArray.h"
#include "Function/Bind_Layer.h"
#include "Function/Function_ArgText.h"
#include "Function/Function_Groups.h"
#include "Room/Layer_Script.h"
#include "Room/Layer_State.h"

using namespace binding;
using namespace layer_bind;

namespace {

// The count's guard, then a target room must be there (else nothing more,
// silently).
template <class Count>
struct WithRoom {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        return Count::Runs(result, argc, args) && LayerScript_HasRoom();
    }
};

// A builtin on the layer its first argument names; the notice Missing when
// there is none.
template <class Count, Name Missing = "">
using OnLayer = On<Count, LayerScript_HasLayerAt0, Missing>;

// layer_create: -1, and at least the depth.
struct TakesDepth {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        RValue_SetReal(result, -1);
        if (argc >= 1) return true;
        Display("layer_create() - must have at least 1 argument");
        return false;
    }
};

// layer_set_target_room: undefined, and nothing without an argument.
struct TakesRoom {
    static bool Runs(RValue* result, int32_t argc, const RValue*)
    {
        Result_SetUndefined(result);
        return argc >= 1;
    }
};

// A name the call may leave out (null when absent), as the string builtins
// read text.
struct OptionalName {
    static constexpr bool kTakesArgument = true;
    struct Held {
        std::optional<CArgText> text;
        operator const char*() const { return text ? text->Text() : nullptr; }
    };
    static Held Read(const RValue* args, int index, int32_t argc)
    {
        Held held;
        if (index < argc) held.text.emplace(args, index);
        return held;
    }
};

template <Name Builtin, LayerField Field, class Value>
void Setter()
{
    Bind<LayerScript_Set, OnLayer<Counted<Builtin, 2>>, Layer, Fixed<Field>, Value>(Builtin.text, 2, 1);
}

template <Name Builtin, LayerField Field, int Missing>
void Getter()
{
    Bind<LayerScript_Get, OnLayer<Counted<Builtin, 1, Missing>>, Layer, Fixed<Field>>(Builtin.text, 1, 1);
}

void ReturnIds(RValue* result, const std::vector<int32_t>& ids)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
    for (size_t i = 0; i < ids.size(); ++i) {
        RValue value;
        RValue_SetReal(&value, ids[i]);
        ValueArray_SetElement(result, &value, int32_t(i));
    }
}

// Stays hand-written: answers an array, [-1] when no layer is at that depth.
FUNCTION_BUILTIN(F_LayerGetIdAtDepth)
{
    std::vector<int32_t> ids;
    if (Counted<"layer_get_id_at_depth", 1, kLeave, "takes a single argument">::Runs(result, argc, args))
        ids = LayerScript_IdsAtDepth(Arg_GetInt32(args, 0));
    if (ids.empty()) ids.push_back(-1);
    ReturnIds(result, ids);
}

// Stays hand-written: answers an array (-1 without a room).
FUNCTION_BUILTIN(F_LayerGetAll)
{
    if (!WithRoom<Counted<"layer_get_all", 0, -1, "doesn't take any arguments">>::Runs(result, argc, args)) return;
    ReturnIds(result, LayerScript_AllIds());
}

// Stays hand-written: answers an array of the layer's element ids.
FUNCTION_BUILTIN(F_LayerGetAllElements)
{
    if (!OnLayer<WithRoom<Counted<"layer_get_all_elements", 1, -1, "takes one argument">>,
                 "layer_get_all_elements() - can't find specified layer\n">::Runs(result, argc, args))
        return;
    ReturnIds(result, LayerScript_ElementIds(LayerScript_ArgumentId(args, 0)));
}

} // namespace

void Layer_RegisterBuiltins()
{
    Bind<LayerScript_IdOfName, Counted<"layer_get_id", 1>, ArgText>("layer_get_id", 1, 1);
    Builtin_Register("layer_get_id_at_depth", F_LayerGetIdAtDepth, 1, 1);
    Bind<LayerScript_Get,
         OnLayer<Counted<"layer_get_depth", 1>, "layer_get_depth() - layer not found in current room\n">, Layer,
         Fixed<LayerField_Depth>>("layer_get_depth", 1, 1);
    Bind<LayerScript_Create, TakesDepth, Int, OptionalName>("layer_create", 2, 1);
    Bind<LayerScript_Destroy, OnLayer<Counted<"layer_destroy", 1>, "layer_destroy() - layer not found in current room\n">,
         Layer>("layer_destroy", 1, 1);
    Bind<LayerScript_DestroyInstances,
         OnLayer<WithRoom<Counted<"layer_destroy_instances", 1, -1, "takes one argument">>,
                 "layer_destroy_instances() - can't find specified layer\n">,
         Layer>("layer_destroy_instances", 1, 1);
    Bind<LayerScript_AddInstance,
         On<Counted<"layer_add_instance", 2>, LayerScript_HasLayerAt0,
            "layer_add_instance() - could not find specified layer in current room", true>,
         Layer, Int>("layer_add_instance", 2, 1);
    Bind<LayerScript_HasInstance,
         OnLayer<Counted<"layer_has_instance", 2>,
                 "layer_has_instance() - could not find specified layer in current room\n">,
         Layer, Int>("layer_has_instance", 2, 1);
    Bind<LayerScript_Set,
         OnLayer<Counted<"layer_set_visible", 2>, "layer_set_visible() - could not find specified layer in current room\n">,
         Layer, Fixed<LayerField_Visible>, Bool>("layer_set_visible", 2, 1);
    Bind<LayerScript_Get,
         OnLayer<Counted<"layer_get_visible", 1, 0>,
                 "layer_get_visible() - could not find specified layer in current room\n">,
         Layer, Fixed<LayerField_Visible>>("layer_get_visible", 1, 1);
    Bind<LayerScript_Exists, Counted<"layer_exists", 1, 0>, Layer>("layer_exists", 1, 1);
    Setter<"layer_x", LayerField_X, Float>();
    Setter<"layer_y", LayerField_Y, Float>();
    Getter<"layer_get_x", LayerField_X, 0>();
    Getter<"layer_get_y", LayerField_Y, 0>();
    Setter<"layer_hspeed", LayerField_HSpeed, Float>();
    Setter<"layer_vspeed", LayerField_VSpeed, Float>();
    Getter<"layer_get_hspeed", LayerField_HSpeed, 0>();
    Getter<"layer_get_vspeed", LayerField_VSpeed, 0>();
    Setter<"layer_script_begin", LayerField_ScriptBegin, Int>();
    Setter<"layer_script_end", LayerField_ScriptEnd, Int>();
    Setter<"layer_shader", LayerField_Shader, Int>();
    Getter<"layer_get_script_begin", LayerField_ScriptBegin, -1>();
    Getter<"layer_get_script_end", LayerField_ScriptEnd, -1>();
    Getter<"layer_get_shader", LayerField_Shader, -1>();
    Bind<Layer_SetTargetRoomIndex, TakesRoom>("layer_set_target_room", 1, 1);
    Bind<LayerScript_TargetRoom>("layer_get_target_room", 0, 1);
    Bind<Layer_SetTargetRoomIndex, Always, Fixed<-1>>("layer_reset_target_room", 0, 1);
    Builtin_Register("layer_get_all", F_LayerGetAll, 0, 1);
    Builtin_Register("layer_get_all_elements", F_LayerGetAllElements, 1, 1);
    Bind<LayerScript_Name,
         OnLayer<Counted<"layer_get_name", 1, -1, "takes a layer name or ID">,
                 "layer_get_name() - can't find specified layer\n">,
         Layer>("layer_get_name", 1, 1);
    Bind<LayerScript_SetDepth,
         OnLayer<WithRoom<Counted<"layer_depth", 2, -1, "wrong number of parameters">>,
                 "layer_depth() - can't find specified layer\n">,
         Layer, Int>("layer_depth", 2, 1);
    Bind<LayerScript_ElementLayer, Counted<"layer_get_element_layer", 1, -1, "takes a single parameter">>(
        "layer_get_element_layer", 1, 1);
    Bind<LayerScript_ElementKind, Counted<"layer_get_element_type", 1, -1, "takes a single parameter">>(
        "layer_get_element_type", 1, 1);
    Bind<LayerScript_MoveElement, Counted<"layer_element_move", 2, -1, "takes two parameters">>("layer_element_move",
                                                                                              2, 1);
    Bind<Layer_SetForcedDepth, Counted<"layer_force_draw_depth", 2, kLeave, "takes two parameters">>(
        "layer_force_draw_depth", 2, 1);
    Bind<LayerScript_IsDepthForced>("layer_is_draw_depth_forced", 0, 1);
    Bind<LayerScript_ForcedDepth>("layer_get_forced_depth", 0, 1);
    Layer_RegisterBackgroundSpriteBuiltins();
    Layer_RegisterTilemapBuiltins();
    Layer_RegisterTileElementBuiltins();
    Bind<LayerScript_ElementInstance, Counted<"layer_instance_get_instance", 1, -4>>("layer_instance_get_instance", 1,
                                                                                     1);
}
