// layer_* builtins: the target room, the forced draw depth, finding,
// creating and destroying layers, their properties, their elements and the
// instances on them.
#include <string>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_ArgText.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_LayerElements.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

namespace {

// For errors shown through the error display; Notice below writes milder messages, such as a layer
// not found, to the debug console.
void Display(const std::string& text)
{
    Error_Display(text.c_str(), false);
}

using LayerArgs::CountIs;
using LayerArgs::Notice;

void SetReal(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

CRoomLayer* LayerArg(CGameRoom* room, const RValue* args, int index)
{
    return LayerArgs::Layer(room, args, index);
}

// Turns the result into a new array. Callers often preset a number first, so the old value is
// released before the fields are overwritten.
void MakeArray(RValue* result)
{
    RValue_Release(result);
    result->flags = 0;
    result->kind = VALUE_ARRAY;
    result->pArr = ValueArray_Create(result);
}

// Stores a number at the given index. Callers keep the index themselves, counting up from 0, so
// the array has no gaps.
void Append(RValue* result, int32_t at, double v)
{
    RValue value;
    RValue_SetReal(&value, v);
    ValueArray_SetElement(result, &value, at);
}

} // namespace

// On a wrong count this shows the builtin's name and the message, such as "layer_depth() - wrong
// number of parameters". The caller then returns, leaving whatever result it set beforehand.
bool LayerArgs::CountIs(const char* name, int32_t argc, int32_t wanted, const char* message)
{
    if (argc == wanted) return true;
    Display(std::string(name) + "() - " + message);
    return false;
}

// A string is taken as a layer name, and any other value is converted to an id, so the string "5"
// looks for a layer named 5. A null room gives null, which lets callers pass the target room
// without checking it first.
CRoomLayer* LayerArgs::Layer(CGameRoom* room, const RValue* args, int index)
{
    if (!room) return nullptr;
    if (args[index].kind == VALUE_STRING) return Layer_FindByName(room, Arg_GetString(args, index));
    return Layer_FindById(room, Arg_GetInt32(args, index));
}

void LayerArgs::Notice(const char* text)
{
    // Passed as an argument of "%s" so that a percent sign in the text is not read as a format.
    // The callers supply the line break.
    g_DebugConsole->Output("%s", text);
}

// --- Target room and forced depth ---

FUNCTION_BUILTIN(F_LayerSetTargetRoom)
{
    Result_SetUndefined(result);
    // Called without an argument, it leaves the target room as it was.
    if (argc >= 1) Layer_SetTargetRoomIndex(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_LayerGetTargetRoom)
{
    SetReal(result, g_Layers.targetRoom);
}

FUNCTION_BUILTIN(F_LayerResetTargetRoom)
{
    // Goes through the same setter as layer_set_target_room, with -1 in place of a room index.
    Layer_SetTargetRoomIndex(-1);
}

FUNCTION_BUILTIN(F_LayerForceDrawDepth)
{
    // Both values are set in one call, so a script that switches forcing off must still pass a
    // depth.
    if (!CountIs("layer_force_draw_depth", argc, 2, "takes two parameters")) return;
    Layer_SetForcedDepth(Arg_GetBool(args, 0), Arg_GetInt32(args, 1));
}

FUNCTION_BUILTIN(F_LayerIsDrawDepthForced)
{
    SetReal(result, g_Layers.forceDepth ? 1 : 0);
}

FUNCTION_BUILTIN(F_LayerGetForcedDepth)
{
    // Reads the stored depth whether or not forcing is on; layer_is_draw_depth_forced tells which.
    SetReal(result, g_Layers.forcedDepth);
}

// --- Finding and listing ---

FUNCTION_BUILTIN(F_LayerGetId)
{
    // Most builtins here begin like this: the failure result is stored first, so every early
    // return already leaves a defined answer.
    SetReal(result, -1);
    if (!CountIs("layer_get_id", argc, 1)) return;
    // The argument is used as a name in any case; unlike LayerArg, there is no lookup by id.
    const CArgText name(args, 0);
    if (CRoomLayer* layer = Layer_FindByName(Layer_GetTargetRoom(), name.Text())) SetReal(result, layer->id);
}

FUNCTION_BUILTIN(F_LayerGetIdAtDepth)
{
    // The result is an array on every path. When the count is wrong or nothing matches, it holds
    // the single entry -1, so scripts can read index 0 without checking the length.
    MakeArray(result);
    if (!CountIs("layer_get_id_at_depth", argc, 1, "takes a single argument")) {
        Append(result, 0, -1);
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 0);
    int32_t n = 0;
    // The loop stops at the first deeper layer, which relies on the room keeping its layers in
    // ascending depth. With depths 0, 100, 100, 300 and a request for 100, it passes the first,
    // collects two and stops at 300. Managed layers are left out.
    if (CGameRoom* room = Layer_GetTargetRoom())
        for (const CRoomLayer* l = room->firstLayer; l && l->depth <= depth; l = l->next)
            if (l->depth == depth && !l->managed) Append(result, n++, l->id);
    if (n == 0) Append(result, 0, -1);
}

FUNCTION_BUILTIN(F_LayerGetAll)
{
    SetReal(result, -1);
    if (!CountIs("layer_get_all", argc, 0, "doesn't take any arguments")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    // Made only once the room is known: without a room the result stays the number -1, while a
    // room with no layers to list gives an empty array.
    MakeArray(result);
    int32_t n = 0;
    for (const CRoomLayer* l = room->firstLayer; l; l = l->next)
        if (!l->managed) Append(result, n++, l->id);
}

FUNCTION_BUILTIN(F_LayerExists)
{
    SetReal(result, 0);
    if (!CountIs("layer_exists", argc, 1)) return;
    if (LayerArg(Layer_GetTargetRoom(), args, 0)) SetReal(result, 1);
}

FUNCTION_BUILTIN(F_LayerGetName)
{
    SetReal(result, -1);
    if (!CountIs("layer_get_name", argc, 1, "takes a layer name or ID")) return;
    const CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_get_name() - can't find specified layer\n");
        return;
    }
    // A layer without a name gives an empty string, which keeps it apart from the -1 of a failed
    // lookup.
    RValue_SetString(result, layer->name ? layer->name : "");
}

FUNCTION_BUILTIN(F_LayerGetAllElements)
{
    SetReal(result, -1);
    if (!CountIs("layer_get_all_elements", argc, 1, "takes one argument")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    const CRoomLayer* layer = LayerArg(room, args, 0);
    if (!layer) {
        Notice("layer_get_all_elements() - can't find specified layer\n");
        return;
    }
    MakeArray(result);
    int32_t n = 0;
    // Elements of every kind are listed in the layer's own order. These are element ids, the kind
    // layer_get_element_type and layer_element_move expect, not instance ids.
    for (const CLayerItem* e = layer->first; e; e = e->next) Append(result, n++, e->id);
}

// --- Creating and destroying ---

FUNCTION_BUILTIN(F_LayerCreate)
{
    SetReal(result, -1);
    if (argc < 1) {
        Display("layer_create() - must have at least 1 argument");
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 0);
    const char* name = nullptr;
    // Declared outside the block because arg ends with it: the text is copied here so that name
    // still points to valid characters when Layer_Create runs. With one argument, name stays null.
    std::string text;
    if (argc >= 2) {
        const CArgText arg(args, 1);
        text = arg.Text();
        name = text.c_str();
    }
    CRoomLayer* layer = Layer_Create(Layer_GetTargetRoom(), depth, name);
    if (!layer) {
        Display("layer_create() - can't create layer");
        return;
    }
    SetReal(result, layer->id);
}

FUNCTION_BUILTIN(F_LayerDestroy)
{
    SetReal(result, -1);
    if (!CountIs("layer_destroy", argc, 1)) return;
    CGameRoom* room = Layer_GetTargetRoom();
    // The lookup lets scripts give a name or an id, while Layer_Destroy needs the id. A missing
    // room also ends in the null check below. The result remains -1 even after the layer is
    // destroyed.
    const CRoomLayer* layer = LayerArg(room, args, 0);
    if (!layer) {
        Notice("layer_destroy() - layer not found in current room\n");
        return;
    }
    Layer_Destroy(room, layer->id);
}

// --- Properties ---

#define LAYER_SETTER(fn, name, assign)                                                                           \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        SetReal(result, -1);                                                                                       \
        if (!CountIs(name, argc, 2)) return;                                                                       \
        if (CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0)) assign;                                  \
    }
// The value expression is pasted into the body and refers to the local variable layer, so that
// name must not change; the setter macro above depends on it in the same way. The preset is what a
// script gets for a wrong count or an unknown layer.
#define LAYER_GETTER(fn, name, preset, value)                                                                    \
    FUNCTION_BUILTIN(fn)                                                                                           \
    {                                                                                                              \
        SetReal(result, preset);                                                                                   \
        if (!CountIs(name, argc, 1)) return;                                                                       \
        if (const CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0)) SetReal(result, value);           \
    }

// The setters return -1 even when they succeed, and an unknown layer is passed over without a
// message. The second argument is converted only once the layer is found. Among the getters,
// positions and speeds fall back to 0, scripts and shaders to -1.
LAYER_SETTER(F_LayerX, "layer_x", layer->x = Arg_GetFloat(args, 1))
LAYER_SETTER(F_LayerY, "layer_y", layer->y = Arg_GetFloat(args, 1))
LAYER_SETTER(F_LayerHSpeed, "layer_hspeed", layer->hspeed = Arg_GetFloat(args, 1))
LAYER_SETTER(F_LayerVSpeed, "layer_vspeed", layer->vspeed = Arg_GetFloat(args, 1))
LAYER_SETTER(F_LayerScriptBegin, "layer_script_begin", layer->beginScript = Arg_GetInt32(args, 1))
LAYER_SETTER(F_LayerScriptEnd, "layer_script_end", layer->endScript = Arg_GetInt32(args, 1))
LAYER_SETTER(F_LayerShader, "layer_shader", layer->shader = Arg_GetInt32(args, 1))
LAYER_GETTER(F_LayerGetX, "layer_get_x", 0, layer->x)
LAYER_GETTER(F_LayerGetY, "layer_get_y", 0, layer->y)
LAYER_GETTER(F_LayerGetHSpeed, "layer_get_hspeed", 0, layer->hspeed)
LAYER_GETTER(F_LayerGetVSpeed, "layer_get_vspeed", 0, layer->vspeed)
LAYER_GETTER(F_LayerGetScriptBegin, "layer_get_script_begin", -1, layer->beginScript)
LAYER_GETTER(F_LayerGetScriptEnd, "layer_get_script_end", -1, layer->endScript)
LAYER_GETTER(F_LayerGetShader, "layer_get_shader", -1, layer->shader)

FUNCTION_BUILTIN(F_LayerSetVisible)
{
    SetReal(result, -1);
    if (!CountIs("layer_set_visible", argc, 2)) return;
    CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_set_visible() - could not find specified layer in current room\n");
        return;
    }
    layer->visible = Arg_GetBool(args, 1) ? 1 : 0;
}

FUNCTION_BUILTIN(F_LayerGetVisible)
{
    // A hidden layer and a missing one both give 0; only the console message tells them apart.
    SetReal(result, 0);
    if (!CountIs("layer_get_visible", argc, 1)) return;
    const CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_get_visible() - could not find specified layer in current room\n");
        return;
    }
    SetReal(result, layer->visible ? 1 : 0);
}

FUNCTION_BUILTIN(F_LayerGetDepth)
{
    // A layer may really lie at depth -1, so this result alone does not prove that the lookup
    // failed.
    SetReal(result, -1);
    if (!CountIs("layer_get_depth", argc, 1)) return;
    const CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_get_depth() - layer not found in current room\n");
        return;
    }
    SetReal(result, layer->depth);
}

FUNCTION_BUILTIN(F_LayerDepth)
{
    SetReal(result, -1);
    if (!CountIs("layer_depth", argc, 2, "wrong number of parameters")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    CRoomLayer* layer = LayerArg(room, args, 0);
    if (!layer) {
        Notice("layer_depth() - can't find specified layer\n");
        return;
    }
    const int32_t depth = Arg_GetInt32(args, 1);
    // An unchanged depth ends here, which spares the instances a needless reorder.
    if (depth == layer->depth) return;
    // Moves the layer itself. The loop below then brings its instances along, since each of them
    // carries a depth of its own.
    Layer_SetDepth(room, layer, depth, false);
    for (CLayerItem* e = layer->first; e; e = e->next) {
        // An instance element may have no instance bound to it, as with those layer_add_instance
        // makes for a room that is not running. It has nothing to reorder.
        if (e->kind != LayerElement_Instance || !e->instance) continue;
        // Written before Queue_Reorder, which is handed nothing but the instance and so has to
        // find the new depth there. Moving a layer from 100 to 50 gives each bound instance a
        // depth of 50.
        e->instance->m_depth = float(depth);
        Queue_Reorder(e->instance);
    }
}

// --- Elements ---

FUNCTION_BUILTIN(F_LayerGetElementLayer)
{
    SetReal(result, -1);
    if (!CountIs("layer_get_element_layer", argc, 1, "takes a single parameter")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) {
        Notice("layer_get_element_layer() - room is invalid\n");
        return;
    }
    // Filled in by the search. It starts as null so that an element found without a layer is
    // caught by the second check instead of being read through.
    CRoomLayer* layer = nullptr;
    if (!Layer_FindElementInRoom(room, Arg_GetInt32(args, 0), &layer)) {
        Notice("layer_get_element_layer() - can't find specified element\n");
        return;
    }
    if (!layer) {
        Notice("layer_get_element_layer() - element is not on a valid layer\n");
        return;
    }
    SetReal(result, layer->id);
}

FUNCTION_BUILTIN(F_LayerGetElementType)
{
    SetReal(result, -1);
    if (!CountIs("layer_get_element_type", argc, 1, "takes a single parameter")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) {
        Notice("layer_get_element_type() - room is invalid\n");
        return;
    }
    // The layer is not needed here, so null is passed in place of the address for it.
    const CLayerItem* e = Layer_FindElementInRoom(room, Arg_GetInt32(args, 0), nullptr);
    if (!e) {
        Notice("layer_get_element_type() - can't find specified element\n");
        return;
    }
    SetReal(result, e->kind);
}

FUNCTION_BUILTIN(F_LayerElementMove)
{
    SetReal(result, -1);
    if (!CountIs("layer_element_move", argc, 2, "takes two parameters")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) {
        Notice("layer_element_move() - room is invalid\n");
        return;
    }
    CLayerItem* e = Layer_FindElementInRoom(room, Arg_GetInt32(args, 0), nullptr);
    if (!e) {
        Notice("layer_element_move() - can't find specified element\n");
        return;
    }
    // The target is taken by id only; a layer name is not looked up here as it is in LayerArg. It
    // is searched for in the element's own room, so an element cannot be moved to another room
    // this way.
    CRoomLayer* target = Layer_FindById(room, Arg_GetInt32(args, 1));
    if (!target) {
        Notice("layer_element_move() - can't find target layer\n");
        return;
    }
    Layer_MoveElement(room, e, target);
}

// --- Instances ---

FUNCTION_BUILTIN(F_LayerHasInstance)
{
    // The answer is 1 or -1: an instance that is not on the layer gives the same -1 as a failed
    // call, never 0.
    SetReal(result, -1);
    if (!CountIs("layer_has_instance", argc, 2)) return;
    const CRoomLayer* layer = LayerArg(Layer_GetTargetRoom(), args, 0);
    if (!layer) {
        Notice("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    const int32_t v = Arg_GetInt32(args, 1);
    // Values from 100000 up are instance ids and smaller ones are object indexes. An instance
    // knows its own layer, so the first case needs no walk through the elements.
    if (v >= 100000) {
        const CInstance* inst = Instance_Find(v);
        if (!inst) {
            Notice("layer_has_instance() - could not find specified instance\n");
            return;
        }
        if (inst->m_onLayer && inst->m_layerId == layer->id) SetReal(result, 1);
        return;
    }
    for (const CLayerItem* e = layer->first; e; e = e->next) {
        if (e->kind != LayerElement_Instance || !e->instance) continue;
        CObjectType* object = e->instance->m_object;
        // An instance matches by its own object or by an ancestor. With v = 3, an instance of
        // object 7 counts if object 7 descends from object 3. Without an object type, only the
        // index is compared.
        if (e->instance->m_objectIndex == v || (object && object->IsDescendantOf(v))) {
            SetReal(result, 1);
            return;
        }
    }
}

FUNCTION_BUILTIN(F_LayerAddInstance)
{
    SetReal(result, -1);
    if (!CountIs("layer_add_instance", argc, 2)) return;
    CGameRoom* room = Layer_GetTargetRoom();
    // With no target room this gives null, so room is known to be valid from here on.
    CRoomLayer* layer = LayerArg(room, args, 0);
    if (!layer) {
        Display("layer_add_instance() - could not find specified layer in current room");
        return;
    }
    const int32_t id = Arg_GetInt32(args, 1);
    if (room == Run_Room) {
        CInstance* inst = Instance_Find(id);
        if (!inst) {
            Display("layer_add_instance() - could not find specified instance");
            return;
        }
        // Taken off its old layer before being added to the new one, so that it is not listed on
        // two layers.
        Layer_RemoveInstance(room, inst);
        Layer_AddInstance(room, layer, inst);
        return;
    }
    // A template: the instance is named, not looked up, and its element
    // binds when a room is next made from the template.
    if (CRoomLayer* old = Layer_FindById(room, Layer_GetInstanceLayerId(room, id)))
        Layer_RemoveInstanceById(room, old, id);
    // The old entry, if there was one, has been removed by now, so the instance is listed once.
    // Only the instance id is recorded on the new element; no instance is bound to it here.
    CLayerItem* e = LayerPool_NewElement(LayerElement_Instance);
    e->instanceId = id;
    e->id = Layer_NextElementId();
    Layer_InsertElement(room, layer, e, false);
}

FUNCTION_BUILTIN(F_LayerDestroyInstances)
{
    SetReal(result, -1);
    if (!CountIs("layer_destroy_instances", argc, 1, "takes one argument")) return;
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) return;
    CRoomLayer* layer = LayerArg(room, args, 0);
    if (!layer) {
        Notice("layer_destroy_instances() - can't find specified layer\n");
        return;
    }
    // Destroy events may free elements or the layer: the walk names the
    // instance elements by id and looks each up when its turn comes.
    const int32_t layerId = layer->id;
    // Holds element ids, not instance ids. It is filled before anything is destroyed, so instances
    // that destroy events add to the layer meanwhile are not part of this pass.
    std::vector<int32_t> ids;
    for (const CLayerItem* e = layer->first; e; e = e->next)
        if (e->kind == LayerElement_Instance) ids.push_back(e->id);
    for (int32_t id : ids) {
        CRoomLayer* holder = nullptr;
        CLayerItem* e = Layer_FindElementInRoom(room, id, &holder);
        // Uses the layer just found, not the earlier pointer, which may no longer be valid. With
        // elements 11, 12 and 13, if destroying 11 also removes 12, the search for 12 finds
        // nothing and the loop goes on to 13. An element that has moved to another layer in the
        // meantime is spared.
        if (e && holder && holder->id == layerId) Layer_FreeElement(room, holder, e, true);
    }
}

FUNCTION_BUILTIN(F_LayerInstanceGetInstance)
{
    // Returned for a wrong count, an unknown element and an element that is not an instance.
    SetReal(result, -4);
    if (!CountIs("layer_instance_get_instance", argc, 1)) return;
    const CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), Arg_GetInt32(args, 0), nullptr);
    // Taken from the element rather than from its instance, so it also works for an element with
    // no instance bound.
    if (e && e->kind == LayerElement_Instance) SetReal(result, e->instanceId);
}

// Ties the names scripts call to the functions above. Most handlers spell their name again in
// their messages, so a renamed builtin has to be changed in both places.
void Layer_RegisterBuiltins()
{
    Builtin_Register("layer_get_id", F_LayerGetId, 1, 1);
    Builtin_Register("layer_get_id_at_depth", F_LayerGetIdAtDepth, 1, 1);
    Builtin_Register("layer_get_depth", F_LayerGetDepth, 1, 1);
    Builtin_Register("layer_create", F_LayerCreate, 2, 1);
    Builtin_Register("layer_destroy", F_LayerDestroy, 1, 1);
    Builtin_Register("layer_destroy_instances", F_LayerDestroyInstances, 1, 1);
    Builtin_Register("layer_add_instance", F_LayerAddInstance, 2, 1);
    Builtin_Register("layer_has_instance", F_LayerHasInstance, 2, 1);
    Builtin_Register("layer_set_visible", F_LayerSetVisible, 2, 1);
    Builtin_Register("layer_get_visible", F_LayerGetVisible, 1, 1);
    Builtin_Register("layer_exists", F_LayerExists, 1, 1);
    Builtin_Register("layer_x", F_LayerX, 2, 1);
    Builtin_Register("layer_y", F_LayerY, 2, 1);
    Builtin_Register("layer_get_x", F_LayerGetX, 1, 1);
    Builtin_Register("layer_get_y", F_LayerGetY, 1, 1);
    Builtin_Register("layer_hspeed", F_LayerHSpeed, 2, 1);
    Builtin_Register("layer_vspeed", F_LayerVSpeed, 2, 1);
    Builtin_Register("layer_get_hspeed", F_LayerGetHSpeed, 1, 1);
    Builtin_Register("layer_get_vspeed", F_LayerGetVSpeed, 1, 1);
    Builtin_Register("layer_script_begin", F_LayerScriptBegin, 2, 1);
    Builtin_Register("layer_script_end", F_LayerScriptEnd, 2, 1);
    Builtin_Register("layer_shader", F_LayerShader, 2, 1);
    Builtin_Register("layer_get_script_begin", F_LayerGetScriptBegin, 1, 1);
    Builtin_Register("layer_get_script_end", F_LayerGetScriptEnd, 1, 1);
    Builtin_Register("layer_get_shader", F_LayerGetShader, 1, 1);
    Builtin_Register("layer_set_target_room", F_LayerSetTargetRoom, 1, 1);
    Builtin_Register("layer_get_target_room", F_LayerGetTargetRoom, 0, 1);
    Builtin_Register("layer_reset_target_room", F_LayerResetTargetRoom, 0, 1);
    Builtin_Register("layer_get_all", F_LayerGetAll, 0, 1);
    Builtin_Register("layer_get_all_elements", F_LayerGetAllElements, 1, 1);
    Builtin_Register("layer_get_name", F_LayerGetName, 1, 1);
    Builtin_Register("layer_depth", F_LayerDepth, 2, 1);
    Builtin_Register("layer_get_element_layer", F_LayerGetElementLayer, 1, 1);
    Builtin_Register("layer_get_element_type", F_LayerGetElementType, 1, 1);
    Builtin_Register("layer_element_move", F_LayerElementMove, 2, 1);
    Builtin_Register("layer_force_draw_depth", F_LayerForceDrawDepth, 2, 1);
    Builtin_Register("layer_is_draw_depth_forced", F_LayerIsDrawDepthForced, 0, 1);
    Builtin_Register("layer_get_forced_depth", F_LayerGetForcedDepth, 0, 1);
    // The background and sprite, tilemap and tile element builtins register through functions of
    // their own, so one call to Layer_RegisterBuiltins covers them as well.
    Layer_RegisterBackgroundSpriteBuiltins();
    Layer_RegisterTilemapBuiltins();
    Layer_RegisterTileElementBuiltins();
    Builtin_Register("layer_instance_get_instance", F_LayerInstanceGetInstance, 1, 1);
}
