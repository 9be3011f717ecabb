/*
 * Keeps a room's layers in a doubly linked list of ascending depth, each with its own linked list
 * of elements. The maps by layer id, element id and instance id, and one cached element, have to
 * agree with those lists. Instances mirror their element through m_layerId and m_onLayer:
 * Layer_PlaceInstance chooses a layer and Layer_AddInstance ties the two together. Active
 * instances are linked at the front of a layer and deactivated ones at the end. Managed layers are
 * made on demand for a depth, and removing their last instance destroys them, so a layer pointer
 * may be stale after a removal.
 */
#include "Room/Layer.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

namespace {

// The casts matter because tolower is undefined for negative values other than EOF, which a plain
// char above 127 could give. Names of different length differ where the shorter one has its zero.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

// Leaves the layer in layerIdMap, so a layer that only changes place stays findable by its id.
void UnlinkLayer(CGameRoom* room, CRoomLayer* layer)
{
    if (layer->prev) layer->prev->next = layer->next;
    else room->firstLayer = layer->next;
    if (layer->next) layer->next->prev = layer->prev;
    else room->lastLayer = layer->prev;
    layer->next = layer->prev = nullptr;
    --room->layerCount;
}

// Links the layer in before `before` (at the end when null).
void LinkLayerBefore(CGameRoom* room, CRoomLayer* layer, CRoomLayer* before)
{
    // Does not check the order; the caller must pick a place that keeps depths ascending.
    layer->next = before;
    layer->prev = before ? before->prev : room->lastLayer;
    if (layer->prev) layer->prev->next = layer;
    else room->firstLayer = layer;
    if (before) before->prev = layer;
    else room->lastLayer = layer;
    ++room->layerCount;
}

// The layer given must be the one that holds the element, since its ends and count are changed.
// e->layer keeps its old value until LinkElement sets it.
void UnlinkElement(CRoomLayer* layer, CLayerItem* e)
{
    if (e->prev) e->prev->next = e->next;
    else layer->first = e->next;
    if (e->next) e->next->prev = e->prev;
    else layer->last = e->prev;
    e->next = e->prev = nullptr;
    --layer->elementCount;
}

void LinkElement(CRoomLayer* layer, CLayerItem* e, bool atEnd)
{
    if (atEnd) {
        e->prev = layer->last;
        e->next = nullptr;
        if (layer->last) layer->last->next = e;
        else layer->first = e;
        layer->last = e;
    } else {
        e->next = layer->first;
        e->prev = nullptr;
        if (layer->first) layer->first->prev = e;
        else layer->last = e;
        layer->first = e;
    }
    e->layer = layer;
    ++layer->elementCount;
}

void ForgetCached(CGameRoom* room, const CLayerItem* e)
{
    // Must happen before an element goes back to the pool, because Layer_FindElementInRoom reads
    // the id of the cached element.
    if (room->layerElementCache == e) room->layerElementCache = nullptr;
}

// Frees the layer alone, so its elements must already be freed or moved elsewhere.
void DestroyLayerItself(CGameRoom* room, CRoomLayer* layer)
{
    UnlinkLayer(room, layer);
    room->layerIdMap.Remove(layer->id);
    LayerPool_FreeLayer(layer);
}

CLayerItem* ElementOfInstance(CGameRoom* room, int32_t instanceId)
{
    return static_cast<CLayerItem*>(room->instanceElementMap.Find(instanceId));
}

} // namespace

// --- Lookups ---

CRoomLayer* Layer_FindById(CGameRoom* room, int32_t id)
{
    return room ? static_cast<CRoomLayer*>(room->layerIdMap.Find(id)) : nullptr;
}

// When several layers share a name, the one with the lowest depth is found, since the list is
// walked in depth order.
CRoomLayer* Layer_FindByName(CGameRoom* room, const char* name)
{
    if (!room || !name) return nullptr;
    for (CRoomLayer* l = room->firstLayer; l; l = l->next)
        if (l->name && SameNameIgnoringCase(l->name, name)) return l;
    return nullptr;
}

CRoomLayer* Layer_FindAtDepth(CGameRoom* room, int32_t depth, bool managedOnly)
{
    if (!room) return nullptr;
    // Depths ascend, so the search can stop at the first greater one. Several layers may share a
    // depth, so it goes on past one that is not managed when managedOnly asks for it.
    for (CRoomLayer* l = room->firstLayer; l && l->depth <= depth; l = l->next)
        if (l->depth == depth && (!managedOnly || l->managed)) return l;
    return nullptr;
}

CLayerItem* Layer_FindElementById(CRoomLayer* layer, int32_t id)
{
    if (!layer) return nullptr;
    for (CLayerItem* e = layer->first; e; e = e->next)
        if (e->id == id) return e;
    return nullptr;
}

CLayerItem* Layer_FindElementByName(CRoomLayer* layer, const char* name)
{
    if (!layer || !name) return nullptr;
    for (CLayerItem* e = layer->first; e; e = e->next)
        if (e->name && SameNameIgnoringCase(e->name, name)) return e;
    return nullptr;
}

CLayerItem* Layer_FindElementInRoom(CGameRoom* room, int32_t id, CRoomLayer** layerOut)
{
    // Cleared first, so the caller gets a null layer on each failing path.
    if (layerOut) *layerOut = nullptr;
    if (!room) return nullptr;
    CLayerItem* e = room->layerElementCache;
    if (!e || e->id != id) {
        e = static_cast<CLayerItem*>(room->elementIdMap.Find(id));
        if (e) room->layerElementCache = e;
    }
    if (e && layerOut) *layerOut = e->layer;
    return e;
}

int32_t Layer_GetInstanceLayerId(CGameRoom* room, int32_t instanceId)
{
    if (!room) return -1;
    const CLayerItem* e = ElementOfInstance(room, instanceId);
    return e && e->layer ? e->layer->id : -1;
}

// --- Layers ---

bool Layer_IsManaged(const CRoomLayer* layer)
{
    return layer && layer->managed;
}

bool Layer_RoomHasLayers(const CGameRoom* room)
{
    return room && room->firstLayer;
}

void Layer_Insert(CGameRoom* room, CRoomLayer* layer)
{
    if (!room || !layer) return;
    // A new layer goes behind those of equal depth: with 0, 100, 100, 200 in the list, another 100
    // lands just before the 200. The layer's id must be set by now, as it is the map key.
    CRoomLayer* before = room->firstLayer;
    while (before && before->depth <= layer->depth) before = before->next;
    LinkLayerBefore(room, layer, before);
    room->layerIdMap.Insert(layer->id, layer);
}

CRoomLayer* Layer_Create(CGameRoom* room, int32_t depth, const char* name)
{
    if (!room) return nullptr;
    CRoomLayer* layer = LayerPool_NewLayer();
    layer->id = Layer_NextLayerId();
    layer->depth = depth;
    // The name is copied, so the caller's string need not outlive the call, and ownsName marks the
    // block as the layer's own.
    if (name) {
        const size_t n = std::strlen(name) + 1;
        layer->name = static_cast<char*>(MM_Alloc(n, false));
        std::memcpy(layer->name, name, n);
        layer->ownsName = true;
    }
    Layer_Insert(room, layer);
    return layer;
}

// The managed mark makes the layer a home for instances placed by depth alone, and lets it be
// destroyed once its last instance is removed. It gets no name, so a search by name passes over
// it.
CRoomLayer* Layer_CreateManaged(CGameRoom* room, int32_t depth)
{
    if (!room) return nullptr;
    CRoomLayer* layer = LayerPool_NewLayer();
    layer->id = Layer_NextLayerId();
    layer->depth = depth;
    layer->managed = 1;
    Layer_Insert(room, layer);
    return layer;
}

// Relinks the layer only when its new depth breaks the order. When a merge happens the layer is
// freed, so the caller must not use the pointer afterwards unless mergeManaged is false.
void Layer_SetDepth(CGameRoom* room, CRoomLayer* layer, int32_t depth, bool mergeManaged)
{
    if (!room || !layer || layer->depth == depth) return;
    const int32_t old = layer->depth;
    layer->depth = depth;
    if (depth < old) {
        // Looks back for the last layer with a smaller depth, so the moved layer lands in front of
        // those of equal depth. In 0, 50, 50, 100, lowering the 100 to 50 puts it right after the
        // 0. No merge is tried in this direction.
        CRoomLayer* after = layer->prev;
        while (after && after->depth >= depth) after = after->prev;
        if (after && after->next == layer) return;
        if (!after && room->firstLayer == layer) return;
        UnlinkLayer(room, layer);
        // The neighbour is read after the unlinking; before it, firstLayer or after->next could
        // not be relied on to skip the layer being moved.
        LinkLayerBefore(room, layer, after ? after->next : room->firstLayer);
        return;
    }
    // Going deeper, the layer passes those of equal depth and stops before the first greater one,
    // unless it meets a managed layer to merge with on the way.
    for (CRoomLayer* l = layer->next; l; l = l->next) {
        if (l->depth > depth) {
            if (layer->next == l) return;
            UnlinkLayer(room, layer);
            LinkLayerBefore(room, layer, l);
            return;
        }
        if (l->depth == depth && mergeManaged && layer->managed && l->managed) {
            for (CLayerItem* e = layer->first; e; e = e->next) {
                // The maps need no change here: they are keyed by element and instance ids, which
                // stay the same, and lead to the same elements.
                e->layer = l;
                if (e->kind == LayerElement_Instance && e->instance) e->instance->m_layerId = l->id;
            }
            if (layer->first) {
                // Joins the whole chain to the target's end in one step: a, b in the target and c,
                // d in this layer become a, b, c, d.
                layer->first->prev = l->last;
                if (l->last) l->last->next = layer->first;
                else l->first = layer->first;
                l->last = layer->last;
                l->elementCount += layer->elementCount;
            }
            // The elements belong to the target now, so the layer is emptied before it is freed.
            layer->first = layer->last = nullptr;
            layer->elementCount = 0;
            // The moved elements went after the target's deactivated ones,
            // where drawing stops: those go back to the end.
            Layer_MoveDeactivatedToEnd(l);
            DestroyLayerItself(room, layer);
            return;
        }
    }
    // No deeper layer follows, so the layer belongs at the end.
    if (room->lastLayer == layer) return;
    UnlinkLayer(room, layer);
    LinkLayerBefore(room, layer, nullptr);
}

void Layer_Destroy(CGameRoom* room, int32_t layerId)
{
    CRoomLayer* layer = Layer_FindById(room, layerId);
    // Destroy events run while the elements go and may free other elements
    // or this very layer, so each round looks the layer up again.
    while (layer && layer->first) {
        Layer_FreeElement(room, layer, layer->first, true);
        layer = Layer_FindById(room, layerId);
    }
    if (layer) DestroyLayerItself(room, layer);
}

// Passes false for destroyInstance, so no instance is destroyed; bound ones are only marked as
// being on no layer. The layers are not removed from the id map one by one, because the whole map
// is freed at the end.
void Layer_FreeAll(CGameRoom* room)
{
    if (!room) return;
    while (CRoomLayer* layer = room->firstLayer) {
        while (layer->first) Layer_FreeElement(room, layer, layer->first, false);
        UnlinkLayer(room, layer);
        LayerPool_FreeLayer(layer);
    }
    room->layerElementCache = nullptr;
    room->layerIdMap.Free();
}

// --- Elements ---

void Layer_InsertElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* e, bool atEnd)
{
    if (!room || !layer || !e) return;
    // The element's id, and for an instance its instanceId, must be set before this call, since
    // both serve as map keys.
    LinkElement(layer, e, atEnd);
    room->elementIdMap.Insert(e->id, e);
    if (e->kind == LayerElement_Instance) room->instanceElementMap.Insert(e->instanceId, e);
}

// Gives the element a new id, overwriting any it had, and links it at the front. Without bind, an
// instance element has only an instance id and a tile batch has no blocks yet.
int32_t Layer_AddElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* e, bool bind)
{
    if (!room || !layer || !e) return -1;
    e->id = Layer_NextElementId();
    Layer_InsertElement(room, layer, e, false);
    if (bind) Layer_BindElement(room, layer, e);
    return e->id;
}

int32_t Layer_AddElementAtDepth(CGameRoom* room, int32_t depth, CLayerItem* e, bool bind, bool create)
{
    if (!room || !e) return -1;
    // The create flag also narrows the search. When true, only a managed layer at this depth will
    // do, and one is made if there is none; when false, any layer at the depth serves and a miss
    // returns -1.
    CRoomLayer* layer = Layer_FindAtDepth(room, depth, create);
    if (!layer) {
        if (!create) return -1;
        layer = Layer_CreateManaged(room, depth);
    }
    return Layer_AddElement(room, layer, e, bind);
}

void Layer_BindElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* e)
{
    if (!room || !layer || !e || e->bound || e->kind < 1 || e->kind > 7) return;
    if (e->kind == LayerElement_Instance) {
        CInstance* inst = Instance_Find(e->instanceId);
        // The element stays unbound, so binding can be tried again once the instance exists.
        if (!inst) return;
        // The instance may already sit on a layer through another element. That one is removed
        // first, so that the instance is not listed twice.
        if (inst->m_layerId != -1 && inst->m_onLayer) {
            if (CRoomLayer* old = Layer_FindById(room, inst->m_layerId)) {
                for (CLayerItem* o = old->first; o; o = o->next) {
                    // The new element may be in the same layer with the same instance id, and must
                    // not remove itself.
                    if (o == e || o->kind != LayerElement_Instance || o->instanceId != inst->m_id) continue;
                    UnlinkElement(old, o);
                    room->elementIdMap.Remove(o->id);
                    ForgetCached(room, o);
                    LayerPool_FreeElement(o);
                    // Needed right after the free, because the loop step would read o->next.
                    break;
                }
            }
        }
        e->instance = inst;
        room->instanceElementMap.Insert(inst->m_id, e);
        // Unlike Layer_AddInstance, binding leaves the instance's m_depth as it is.
        inst->m_layerId = layer->id;
        inst->m_onLayer = 1;
        e->bound = 1;
        return;
    }
    if (e->kind == LayerElement_TileBatch) {
        for (int32_t i = 0; i < e->tileCount; ++i) {
            // Opens a new block whenever the last one is full: tile 0 starts the first, tile
            // kRecords the second.
            if (i % LegacyTileBlock::kRecords == 0) {
                LegacyTileBlock* b = LayerPool_NewTileBlock();
                b->prev = e->lastBlock;
                if (e->lastBlock) e->lastBlock->next = b;
                else e->firstBlock = b;
                e->lastBlock = b;
                ++e->blockCount;
            }
            // Each tile takes twelve 32-bit values. Numbers 9 and 10 hold the bits of floats, so
            // they are copied as bytes and not converted.
            const int32_t* t = e->tiles + size_t(i) * 12;
            LayerTileRecord& r = e->lastBlock->records[e->lastBlock->used++];
            r.x = float(t[0]);
            r.y = float(t[1]);
            r.background = t[2];
            r.left = t[3];
            r.top = t[4];
            r.width = t[5];
            r.height = t[6];
            r.depth = float(t[7]);
            r.id = t[8];
            std::memcpy(&r.xscale, &t[9], 4);
            std::memcpy(&r.yscale, &t[10], 4);
            const uint32_t colour = uint32_t(t[11]);
            // The low 24 bits are the colour and the top 8 the alpha: 0x80FF0000 gives blend
            // 0xFF0000 and alpha 128 / 255, about 0.5.
            r.blend = colour & 0xFFFFFF;
            r.alpha = float(colour >> 24) / 255.0f;
            r.visible = 1;
        }
    }
    e->bound = 1;
}

// Undoes the binding only; the element stays in its layer and in the maps until the caller removes
// it.
void Layer_UnbindElement(CLayerItem* e)
{
    if (!e) return;
    if (e->kind == LayerElement_Instance) {
        if (e->instance) {
            e->instance->m_onLayer = 0;
            e->instance->m_layerId = -1;
        }
        e->instance = nullptr;
    } else if (e->kind == LayerElement_TileBatch) {
        for (LegacyTileBlock* b = e->firstBlock; b;) {
            LegacyTileBlock* next = b->next;
            LayerPool_FreeTileBlock(b);
            b = next;
        }
        e->firstBlock = e->lastBlock = nullptr;
        e->blockCount = 0;
    }
    e->bound = 0;
}

void Layer_FreeElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* e, bool destroyInstance)
{
    if (!room || !layer || !e) return;
    room->elementIdMap.Remove(e->id);
    ForgetCached(room, e);
    // Also clears the instance's m_onLayer, so a later Layer_RemoveInstance for it returns at
    // once.
    Layer_UnbindElement(e);
    UnlinkElement(layer, e);
    const bool isInstance = e->kind == LayerElement_Instance;
    // Copied because the element is gone by the time the instance is looked up.
    const int32_t instanceId = e->instanceId;
    // The map may already lead to another element for the same instance, and that entry has to
    // stay.
    if (isInstance && ElementOfInstance(room, instanceId) == e) room->instanceElementMap.Remove(instanceId);
    LayerPool_FreeElement(e);
    // Last: the Destroy event may change layers, and nothing here is
    // touched after it.
    if (isInstance && destroyInstance && instanceId != -14)
        if (CInstance* inst = Instance_Find(instanceId)) Layer_Hooks().destroyInstance(inst);
}

void Layer_RemoveElementById(CGameRoom* room, int32_t id, bool destroyEmptyManaged, bool destroyInstance)
{
    CRoomLayer* layer = nullptr;
    CLayerItem* e = Layer_FindElementInRoom(room, id, &layer);
    if (!e || !layer) return;
    // Kept because the Destroy event can free the layer; only a fresh lookup by id tells whether
    // it still exists.
    const int32_t layerId = layer->id;
    Layer_FreeElement(room, layer, e, destroyInstance);
    layer = Layer_FindById(room, layerId);
    if (destroyEmptyManaged && layer && layer->managed && !layer->first) DestroyLayerItself(room, layer);
}

void Layer_MoveElement(CGameRoom* room, CLayerItem* e, CRoomLayer* target)
{
    if (!room || !e || !target || e->layer == target) return;
    if (e->layer) UnlinkElement(e->layer, e);
    if (e->kind == LayerElement_Instance && e->instance) {
        e->instance->m_layerId = target->id;
        e->instance->m_onLayer = 1;
    }
    // Goes to the front whatever the instance's state; the activation update below then moves a
    // deactivated one to the end. The ids do not change, so the maps stay valid.
    LinkElement(target, e, false);
    if (e->kind == LayerElement_Instance && e->instance) Layer_UpdateInstanceActivation(room, e->instance);
}

// --- Instances ---

void Layer_AddInstance(CGameRoom* room, CRoomLayer* layer, CInstance* inst)
{
    // An instance already on a layer is left there; it has to be removed before it can be added to
    // another.
    if (!room || !layer || !inst || inst->m_onLayer) return;
    CLayerItem* e = ElementOfInstance(room, inst->m_id);
    if (e && e->instance) {
        Console_Output()->Output("Attempting to add instance %d multiple times to a layer", inst->m_id);
        return;
    }
    // An element without an instance is one the room already listed. It is linked and in the maps,
    // so it only needs the instance filled in.
    const bool reused = e != nullptr;
    if (!e) {
        e = LayerPool_NewElement(LayerElement_Instance);
        e->id = Layer_NextElementId();
        e->instanceId = inst->m_id;
    }
    e->instance = inst;
    inst->m_layerId = layer->id;
    inst->m_onLayer = 1;
    // The layer's depth replaces the instance's own, so callers that sort by depth should do so
    // after this.
    inst->m_depth = float(layer->depth);
    e->bound = 1;
    // A new element is linked at the end when deactivated and otherwise at the front. A reused one
    // keeps its place unless the instance is deactivated; that update relies on m_layerId and
    // m_onLayer being set above.
    if (!reused) Layer_InsertElement(room, layer, e, inst->m_deactivated != 0);
    else if (inst->m_deactivated) Layer_UpdateInstanceActivation(room, inst);
}

void Layer_PlaceInstance(CGameRoom* room, CInstance* inst)
{
    // Tries three homes in turn: the layer named by m_layerId, the layer that already lists the
    // instance, then a managed layer at its depth.
    if (!room || !inst || !Archive_NewerFormat() || inst->m_onLayer) return;
    if (inst->m_layerId != -1)
        if (CRoomLayer* layer = Layer_FindById(room, inst->m_layerId)) {
            Layer_AddInstance(room, layer, inst);
            return;
        }
    // An instance the room's layers already list (one of its placed
    // instances) goes back where the room put it.
    if (CLayerItem* e = ElementOfInstance(room, inst->m_id); e && !e->instance && e->layer) {
        Layer_AddInstance(room, e->layer, inst);
        return;
    }
    // Layers have whole depths, so the fraction is cut toward zero: 12.7 goes to layer 12 and -0.5
    // to layer 0, and Layer_AddInstance then writes that value back to m_depth.
    const int32_t depth = int32_t(inst->m_depth);
    CRoomLayer* layer = Layer_FindAtDepth(room, depth, true);
    if (!layer) layer = Layer_CreateManaged(room, depth);
    Layer_AddInstance(room, layer, inst);
}

void Layer_RemoveInstanceFromLayer(CGameRoom* room, CRoomLayer* layer, CInstance* inst)
{
    if (!room || !layer || !inst || !inst->m_onLayer) return;
    CLayerItem* e = ElementOfInstance(room, inst->m_id);
    if (!e) return;
    // On a mismatch nothing is changed, since unlinking from the wrong layer would spoil the ends
    // and count of its list.
    if (e->layer != layer) {
        Console_Output()->Output("Layer system integrity compromised, instance %d not on layer %d\n", inst->m_id, layer->id);
        return;
    }
    room->elementIdMap.Remove(e->id);
    room->instanceElementMap.Remove(inst->m_id);
    UnlinkElement(layer, e);
    ForgetCached(room, e);
    LayerPool_FreeElement(e);
    inst->m_onLayer = 0;
    inst->m_layerId = -1;
    // The layer is empty here, so Layer_Destroy frees no elements and runs no events. The layer
    // pointer is invalid afterwards.
    if (layer->managed && !layer->first) Layer_Destroy(room, layer->id);
}

void Layer_RemoveInstance(CGameRoom* room, CInstance* inst)
{
    if (!inst || !inst->m_onLayer) return;
    if (CRoomLayer* layer = Layer_FindById(room, inst->m_layerId)) {
        Layer_RemoveInstanceFromLayer(room, layer, inst);
        return;
    }
    // The layer no longer exists, so only the instance's marks are left to reset; after that it
    // can be placed again.
    inst->m_onLayer = 0;
    inst->m_layerId = -1;
}

// Works from the id alone and needs no live instance. It removes the element and its map entries
// but does not touch the fields of a CInstance.
void Layer_RemoveInstanceById(CGameRoom* room, CRoomLayer* layer, int32_t instanceId)
{
    if (!room || !layer || instanceId == -1) return;
    CLayerItem* e = ElementOfInstance(room, instanceId);
    if (!e) return;
    if (e->layer != layer) {
        Console_Output()->Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId, layer->id);
        return;
    }
    room->elementIdMap.Remove(e->id);
    room->instanceElementMap.Remove(instanceId);
    UnlinkElement(layer, e);
    ForgetCached(room, e);
    LayerPool_FreeElement(e);
    if (layer->managed && !layer->first) Layer_Destroy(room, layer->id);
}

void Layer_UpdateInstanceDepth(CGameRoom* room, CInstance* inst)
{
    if (!room || !inst || !inst->m_onLayer) return;
    CRoomLayer* layer = Layer_FindById(room, inst->m_layerId);
    if (!layer) return;
    const int32_t depth = int32_t(inst->m_depth);
    // Compares whole depths, so an instance at 100.4 stays on layer 100.
    if (depth == layer->depth) return;
    // A managed layer with this instance as its only element is moved as a whole, which saves
    // removing and making a layer. With merging on, it joins a managed layer of the same depth if
    // it meets one on its way deeper.
    if (layer->managed && layer->elementCount == 1 && layer->first->kind == LayerElement_Instance &&
        layer->first->instanceId == inst->m_id) {
        Layer_SetDepth(room, layer, depth, true);
        return;
    }
    const float wanted = inst->m_depth;
    // This can destroy the old layer when it is managed, so the layer pointer is not used after
    // it.
    Layer_RemoveInstance(room, inst);
    // With -1 here, Layer_PlaceInstance cannot return the instance to its old layer by id.
    inst->m_layerId = -1;
    inst->m_depth = wanted;
    Layer_PlaceInstance(room, inst);
}

void Layer_UpdateInstanceActivation(CGameRoom* room, CInstance* inst)
{
    if (!room || !inst || !Archive_NewerFormat() || !inst->m_onLayer) return;
    CRoomLayer* layer = Layer_FindById(room, inst->m_layerId);
    CLayerItem* e = ElementOfInstance(room, inst->m_id);
    if (!layer || !e || !e->layer) return;
    CRoomLayer* holder = e->layer;
    // Relinking within the same layer moves the element to the end when deactivated and to the
    // front when active, so a reactivated instance does not get its former place back.
    UnlinkElement(holder, e);
    LinkElement(holder, e, inst->m_deactivated != 0);
}

void Layer_MoveDeactivatedToEnd(CRoomLayer* layer)
{
    if (!layer) return;
    // Each deactivated one goes to the end in list order; the walk stops at
    // the element that was last when it began, so none is met twice.
    CLayerItem* stop = layer->last;
    // For A, d1, B, d2 with both d deactivated, stop is d2. Moving d1 gives A, B, d2, d1, then
    // moving d2 gives A, B, d1, d2 and the walk ends, with the order among the deactivated kept.
    for (CLayerItem* e = layer->first; e;) {
        CLayerItem* next = e == stop ? nullptr : e->next;
        if (e->kind == LayerElement_Instance && e->instance && e->instance->m_deactivated) {
            UnlinkElement(layer, e);
            LinkElement(layer, e, true);
        }
        e = next;
    }
}
