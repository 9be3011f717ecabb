/*
 * Carries out the layer builtins on the target room, which is asked for anew in each call, so a
 * change of target takes effect with the next one. Scripts hold plain ids; these are looked up in
 * the room's layer list and the layers' element lists, and no layer or element pointer is kept
 * between calls. A failed lookup ends in a neutral value such as -1, 0 or an empty text, or in no
 * action, sometimes with a notice. Elements in a room template may name an instance by id without
 * pointing to one, so code that needs the instance itself tests the pointer first.
 */
#include "Room/Layer_Script.h"

#include <string>

#include "Code/ArgReaders.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

namespace {

void Notice(const char* text)
{
    // The text goes through a fixed format, so a percent sign in it would be printed and not read
    // as a directive.
    Console_Debug()->Output("%s", text);
}

CRoomLayer* Find(int32_t layer)
{
    return Layer_FindById(Layer_GetTargetRoom(), layer);
}

} // namespace

CRoomLayer* LayerScript_Argument(const RValue* args, int index)
{
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) return nullptr;
    // The argument's kind alone decides: the string "12" is looked up as a name, the number 12 as
    // an id.
    if (args[index].kind == VALUE_STRING) return Layer_FindByName(room, Arg_GetString(args, index));
    return Layer_FindById(room, Arg_GetInt32(args, index));
}

int32_t LayerScript_ArgumentId(const RValue* args, int index)
{
    const CRoomLayer* layer = LayerScript_Argument(args, index);
    return layer ? layer->id : -1;
}

bool LayerScript_HasLayerAt0(const RValue* args)
{
    return LayerScript_Argument(args, 0) != nullptr;
}

bool LayerScript_HasRoom()
{
    return Layer_GetTargetRoom() != nullptr;
}

// --- Target room and forced depth ---

int32_t LayerScript_TargetRoom()
{
    // This is the stored index, -1 when none is set. If it names no existing room,
    // Layer_GetTargetRoom falls back to the current room while this still returns the index.
    return g_Room.layers.targetRoom;
}

bool LayerScript_IsDepthForced()
{
    return g_Room.layers.forceDepth;
}

int32_t LayerScript_ForcedDepth()
{
    // The stored depth is returned even when forcing is off, so ask LayerScript_IsDepthForced
    // first.
    return g_Room.layers.forcedDepth;
}

uint32_t LayerScript_GlobalTileMask()
{
    return g_Room.layers.globalTileMask;
}

// --- Finding and listing ---

int32_t LayerScript_IdOfName(const char* name)
{
    const CRoomLayer* layer = Layer_FindByName(Layer_GetTargetRoom(), name);
    return layer ? layer->id : -1;
}

bool LayerScript_Exists(int32_t layer)
{
    return Find(layer) != nullptr;
}

const char* LayerScript_Name(int32_t layer)
{
    const CRoomLayer* l = Find(layer);
    // The pointer is to the layer's own text, not a copy, so it must not be used after the layer
    // is freed or renamed. A missing layer also gives the empty text.
    return l && l->name ? l->name : "";
}

std::vector<int32_t> LayerScript_IdsAtDepth(int32_t depth)
{
    // The walk relies on the room's list rising in depth and stops at the first deeper layer. With
    // depths -100, 0, 0, 200 and a search for 0, it takes the two in the middle and ends at 200.
    // An unsorted list would lose matches.
    std::vector<int32_t> ids;
    if (CGameRoom* room = Layer_GetTargetRoom())
        for (const CRoomLayer* l = room->firstLayer; l && l->depth <= depth; l = l->next)
            if (l->depth == depth && !l->managed) ids.push_back(l->id);
    return ids;
}

std::vector<int32_t> LayerScript_AllIds()
{
    std::vector<int32_t> ids;
    if (CGameRoom* room = Layer_GetTargetRoom())
        for (const CRoomLayer* l = room->firstLayer; l; l = l->next)
            if (!l->managed) ids.push_back(l->id);
    return ids;
}

std::vector<int32_t> LayerScript_ElementIds(int32_t layer)
{
    // Elements of every kind are listed, in list order, and managed layers are not left out here.
    std::vector<int32_t> ids;
    if (const CRoomLayer* l = Find(layer))
        for (const CLayerItem* e = l->first; e; e = e->next) ids.push_back(e->id);
    return ids;
}

// --- Creating and destroying ---

int32_t LayerScript_Create(int32_t depth, const char* name)
{
    CRoomLayer* layer = Layer_Create(Layer_GetTargetRoom(), depth, name);
    if (!layer) {
        Error_Display("layer_create() - can't create layer", false);
        return -1;
    }
    return layer->id;
}

void LayerScript_Destroy(int32_t layer)
{
    // A missing layer is passed over silently.
    if (Find(layer)) Layer_Destroy(Layer_GetTargetRoom(), layer);
}

// --- Properties ---

double LayerScript_Get(int32_t layer, LayerField field)
{
    // All fields come back as a double: visible as 1 or 0, the script and shader fields as their
    // numbers. A value outside the enum gives 0, like a missing layer.
    const CRoomLayer* l = Find(layer);
    if (!l) return 0;
    switch (field) {
    case LayerField_X: return l->x;
    case LayerField_Y: return l->y;
    case LayerField_HSpeed: return l->hspeed;
    case LayerField_VSpeed: return l->vspeed;
    case LayerField_ScriptBegin: return l->beginScript;
    case LayerField_ScriptEnd: return l->endScript;
    case LayerField_Shader: return l->shader;
    case LayerField_Visible: return l->visible ? 1 : 0;
    case LayerField_Depth: return l->depth;
    }
    return 0;
}

void LayerScript_Set(int32_t layer, LayerField field, double value)
{
    CRoomLayer* l = Find(layer);
    if (!l) return;
    switch (field) {
    case LayerField_X: l->x = float(value); break;
    case LayerField_Y: l->y = float(value); break;
    case LayerField_HSpeed: l->hspeed = float(value); break;
    case LayerField_VSpeed: l->vspeed = float(value); break;
    // The cast drops the fraction, so 7.9 stores 7.
    case LayerField_ScriptBegin: l->beginScript = int32_t(value); break;
    case LayerField_ScriptEnd: l->endScript = int32_t(value); break;
    case LayerField_Shader: l->shader = int32_t(value); break;
    case LayerField_Visible: l->visible = value != 0 ? 1 : 0; break;
    // Writing the field alone would leave the layer at its old place in the depth order and its
    // instances at the old depth, so nothing is done here.
    case LayerField_Depth: break;
    }
}

void LayerScript_SetDepth(int32_t layer, int32_t depth)
{
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* l = Layer_FindById(room, layer);
    // An unchanged depth ends the call here, so the instances are then neither given the depth nor
    // reordered.
    if (!l || depth == l->depth) return;
    Layer_SetDepth(room, l, depth, false);
    for (CLayerItem* e = l->first; e; e = e->next) {
        // Elements without an instance pointer, as in a room template, have nothing to update.
        if (e->kind != LayerElement_Instance || !e->instance) continue;
        // The instance gets its new depth before it is reordered, so that its new place can follow
        // from that depth.
        e->instance->m_depth = float(depth);
        Queue_Reorder(e->instance);
    }
}

// --- Elements ---

int32_t LayerScript_OwnElement(int32_t layer, uint32_t kind)
{
    CRoomLayer* l = Find(layer);
    // A layer without a name can have no element named after it.
    if (!l || !l->name) return -1;
    const CLayerItem* e = Layer_FindElementByName(l, l->name);
    return e && e->kind == kind ? e->id : -1;
}

int32_t LayerScript_ElementNamed(int32_t layer, const char* name, uint32_t kind)
{
    const CLayerItem* e = Layer_FindElementByName(Find(layer), name);
    // The name is looked up first and the kind tested after, so an element found with another kind
    // gives -1.
    return e && e->kind == kind ? e->id : -1;
}

bool LayerScript_HasElement(int32_t layer, int32_t element, uint32_t kind)
{
    // Only the given layer is searched; LayerScript_IsElement searches the whole room.
    const CLayerItem* e = Layer_FindElementById(Find(layer), element);
    return e && e->kind == kind;
}

bool LayerScript_ElementExists(int32_t element)
{
    return Layer_FindElementInRoom(Layer_GetTargetRoom(), element, nullptr) != nullptr;
}

bool LayerScript_IsElement(int32_t element, uint32_t kind)
{
    const CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), element, nullptr);
    if (!e || e->kind != kind) return false;
    // A background element without its data does not count, so after a true result its background
    // pointer is set.
    return kind != LayerElement_Background || e->background;
}

int32_t LayerScript_ElementLayer(int32_t element)
{
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) {
        Notice("layer_get_element_layer() - room is invalid\n");
        return -1;
    }
    CRoomLayer* layer = nullptr;
    // The search also hands back the layer that holds the element, which is why the layer is
    // tested separately below.
    if (!Layer_FindElementInRoom(room, element, &layer)) {
        Notice("layer_get_element_layer() - can't find specified element\n");
        return -1;
    }
    if (!layer) {
        Notice("layer_get_element_layer() - element is not on a valid layer\n");
        return -1;
    }
    return layer->id;
}

int32_t LayerScript_ElementKind(int32_t element)
{
    CGameRoom* room = Layer_GetTargetRoom();
    if (!room) {
        Notice("layer_get_element_type() - room is invalid\n");
        return -1;
    }
    const CLayerItem* e = Layer_FindElementInRoom(room, element, nullptr);
    if (!e) {
        Notice("layer_get_element_type() - can't find specified element\n");
        return -1;
    }
    return int32_t(e->kind);
}

void LayerScript_MoveElement(int32_t element, int32_t layer)
{
    CGameRoom* room = Layer_GetTargetRoom();
    // The checks run in the order room, element, layer, and the first that fails gives the one
    // notice and leaves the element where it is.
    if (!room) return Notice("layer_element_move() - room is invalid\n");
    CLayerItem* e = Layer_FindElementInRoom(room, element, nullptr);
    if (!e) return Notice("layer_element_move() - can't find specified element\n");
    CRoomLayer* target = Layer_FindById(room, layer);
    if (!target) return Notice("layer_element_move() - can't find target layer\n");
    Layer_MoveElement(room, e, target);
}

void LayerScript_DestroyElement(int32_t element)
{
    Layer_RemoveElementById(Layer_GetTargetRoom(), element, true, false);
}

// --- Instances ---

int32_t LayerScript_HasInstance(int32_t layer, int32_t instanceOrObject)
{
    const CRoomLayer* l = Find(layer);
    if (!l) return -1;
    // Numbers from 100000 up are instance ids, smaller ones object indexes: 100005 is looked up as
    // one instance, 7 is compared with the object of each instance on the layer.
    if (instanceOrObject >= 100000) {
        const CInstance* inst = Instance_Find(instanceOrObject);
        if (!inst) {
            Notice("layer_has_instance() - could not find specified instance\n");
            return -1;
        }
        // The instance's own record of its layer answers this, without a walk through the
        // elements.
        return inst->m_onLayer && inst->m_layerId == l->id ? 1 : -1;
    }
    for (const CLayerItem* e = l->first; e; e = e->next) {
        if (e->kind != LayerElement_Instance || !e->instance) continue;
        CObjectType* object = e->instance->m_object;
        // Children count too: if object 9 descends from object 7, an instance of 9 on the layer
        // answers a question about 7. The object pointer can be null and is tested before its
        // parents are asked.
        if (e->instance->m_objectIndex == instanceOrObject || (object && object->IsDescendantOf(instanceOrObject)))
            return 1;
    }
    return -1;
}

void LayerScript_AddInstance(int32_t layer, int32_t instance)
{
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* l = Layer_FindById(room, layer);
    if (!l) return;
    if (room == Room_Current()) {
        CInstance* inst = Instance_Find(instance);
        if (!inst) {
            Error_Display("layer_add_instance() - could not find specified instance", false);
            return;
        }
        // The instance is taken off its old layer first, so that it does not stand on two at once.
        Layer_RemoveInstance(room, inst);
        Layer_AddInstance(room, l, inst);
        return;
    }
    // In a room that is not running the instance is known by id alone, and its earlier element is
    // found and removed by that id.
    if (CRoomLayer* old = Layer_FindById(room, Layer_GetInstanceLayerId(room, instance)))
        Layer_RemoveInstanceById(room, old, instance);
    CLayerItem* e = LayerPool_NewElement(LayerElement_Instance);
    // Only the id is set, not the instance pointer, so the walks that need a live instance skip
    // this element.
    e->instanceId = instance;
    e->id = Layer_NextElementId();
    Layer_InsertElement(room, l, e, false);
}

void LayerScript_DestroyInstances(int32_t layer)
{
    CGameRoom* room = Layer_GetTargetRoom();
    const CRoomLayer* l = Layer_FindById(room, layer);
    if (!l) return;
    // Destroy events may free elements or the layer: the walk names the
    // instance elements by id and looks each up when its turn comes.
    std::vector<int32_t> ids;
    // Instances put on the layer by the events below are not in this list and stay.
    for (const CLayerItem* e = l->first; e; e = e->next)
        if (e->kind == LayerElement_Instance) ids.push_back(e->id);
    for (int32_t id : ids) {
        CRoomLayer* holder = nullptr;
        CLayerItem* e = Layer_FindElementInRoom(room, id, &holder);
        // The holder is compared by id, since the layer found at the start may be freed by now.
        // With elements 4, 5 and 6, if destroying 4 moves 5 to another layer, 5 is spared and 6
        // still goes.
        if (e && holder && holder->id == layer) Layer_FreeElement(room, holder, e, true);
    }
}

int32_t LayerScript_ElementInstance(int32_t element)
{
    const CLayerItem* e = Layer_FindElementInRoom(Layer_GetTargetRoom(), element, nullptr);
    // The stored id is returned, so this also works for a template's element that has no instance
    // pointer.
    return e && e->kind == LayerElement_Instance ? e->instanceId : -4;
}

void LayerScript_SetInstancesActive(int32_t layer, bool active)
{
    CGameRoom* room = Layer_GetTargetRoom();
    CRoomLayer* l = Layer_FindById(room, layer);
    if (!l) return;
    if (!active) {
        // The end of the walk is fixed before anything changes, and each next element is read
        // before the update, so elements that change places in the list during the walk are not
        // visited again.
        CLayerItem* stop = l->last;
        for (CLayerItem* e = l->first; e;) {
            CLayerItem* next = e == stop ? nullptr : e->next;
            if (e->kind == LayerElement_Instance && e->instance) {
                // The walk takes active instances to stand before deactivated ones: for active A
                // and B, then deactivated C, it handles A and B and stops at C.
                if (e->instance->m_deactivated) break;
                e->instance->SetDeactivated(true);
                Layer_UpdateInstanceActivation(room, e->instance);
            }
            e = next;
        }
        return;
    }
    // Activating runs the other way, from the last element to the one that was first at the start,
    // and stops at the first instance that is already active.
    CLayerItem* stop = l->first;
    for (CLayerItem* e = l->last; e;) {
        CLayerItem* prev = e == stop ? nullptr : e->prev;
        if (e->kind == LayerElement_Instance && e->instance) {
            if (!e->instance->m_deactivated) break;
            e->instance->SetDeactivated(false);
            Layer_UpdateInstanceActivation(room, e->instance);
        }
        e = prev;
    }
}
