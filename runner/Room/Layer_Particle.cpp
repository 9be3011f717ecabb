/*
 * Ties particle systems to layers of the running room by wrapping each in a pooled element that
 * holds the system's number. An add that fails gives the element back to the pool, and removal
 * checks the element's kind first.
 */
#include "Room/Layer_Particle.h"

#include "Room/GameRoom.h"
#include "Room/Layer.h"
#include "Room/Layer_Pool.h"
#include "Room/Layer_State.h"

CLayerItem* LayerPool_NewParticleElement()
{
    return LayerPool_NewElement(LayerElement_Particle);
}

bool Layer_TargetHoldsLayer(int32_t layer)
{
    return Layer_FindById(Layer_GetTargetRoom(), layer) != nullptr;
}

bool Layer_TargetIsCurrent()
{
    // Without the first test, no running room and no target room would compare as equal.
    return Room_Current() && Layer_GetTargetRoom() == Room_Current();
}

int32_t Layer_AddParticleSystem(int32_t system, int32_t layerId, int32_t* depth)
{
    CRoomLayer* layer = Layer_FindById(Room_Current(), layerId);
    if (!layer) return -1;
    CLayerItem* e = LayerPool_NewParticleElement();
    e->system = system;
    const int32_t id = Layer_AddElement(Room_Current(), layer, e, true);
    if (id == -1) {
        // The element is not in a layer when adding fails, so it must be returned to the pool
        // here.
        LayerPool_FreeElement(e);
        return -1;
    }
    if (depth) *depth = e->layer ? e->layer->depth : layer->depth;
    return id;
}

int32_t Layer_AddParticleSystemAtDepth(int32_t system, int32_t depth)
{
    if (!Room_Current()) return -1;
    CLayerItem* e = LayerPool_NewParticleElement();
    e->system = system;
    const int32_t id = Layer_AddElementAtDepth(Room_Current(), depth, e, true, true);
    if (id == -1) LayerPool_FreeElement(e);
    return id;
}

void Layer_RemoveParticleSystem(int32_t element)
{
    if (!Room_Current() || element == -1) return;
    const CLayerItem* e = Layer_FindElementInRoom(Room_Current(), element, nullptr);
    if (e && e->kind == LayerElement_Particle) Layer_RemoveElementById(Room_Current(), element, true, false);
}
