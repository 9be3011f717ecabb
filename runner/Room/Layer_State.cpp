/*
 * Keeps the layer system's shared values in g_Room.layers and hands out ids from them. Loading and
 * restoring report the ids they use, so that later ones go above them. The hooks are held apart
 * from that record and survive Layer_ResetState.
 */
#include "Room/Layer_State.h"

#include "Object/Instance.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"

namespace {

void DeleteDirectly(CInstance* instance)
{
    if (Room_Current()) Room_Current()->DeleteInstance(instance);
}

double RoomSpeed()
{
    return Room_Current() && Room_Current()->speed > 0 ? double(Room_Current()->speed) : 30.0;
}

// These defaults serve until Layer_SetHooks replaces them: deletion does nothing without a current
// room, and the speed is then 30.
constinit LayerHooks s_hooks{&DeleteDirectly, &RoomSpeed};

} // namespace

int32_t Layer_NextLayerId()
{
    // With the counter at 5 and the largest loaded id 12, this gives 13, and the next call 14.
    const int32_t base = g_Room.layers.layerIdCounter > g_Room.layers.largestLoadedLayerId ? g_Room.layers.layerIdCounter
                                                                                  : g_Room.layers.largestLoadedLayerId;
    g_Room.layers.layerIdCounter = base + 1;
    return g_Room.layers.layerIdCounter;
}

int32_t Layer_NextElementId()
{
    // Unlike layer ids, the value before the increase is returned.
    return g_Room.layers.elementIdCounter++;
}

void Layer_NoteLoadedLayerId(int32_t id)
{
    if (id > g_Room.layers.largestLoadedLayerId) g_Room.layers.largestLoadedLayerId = id;
}

void Layer_NoteRestoredLayerId(int32_t id)
{
    if (id > g_Room.layers.layerIdCounter) g_Room.layers.layerIdCounter = id;
}

void Layer_SetTargetRoomIndex(int32_t index)
{
    g_Room.layers.targetRoom = index;
}

void Layer_SetGlobalTileMask(uint32_t mask)
{
    g_Room.layers.globalTileMask = mask;
}

void Layer_SetForcedDepth(bool force, int32_t depth)
{
    g_Room.layers.forceDepth = force;
    g_Room.layers.forcedDepth = depth;
}

CGameRoom* Layer_GetTargetRoom()
{
    if (g_Room.layers.targetRoom != -1)
        if (CGameRoom* room = Room_Get(g_Room.layers.targetRoom)) return room;
    return Room_Current();
}

void Layer_CreateScriptInstance()
{
    if (!g_Room.layers.scriptInstance) g_Room.layers.scriptInstance = new CInstance(0, 0, 0, -1, false);
}

void Layer_DeleteScriptInstance()
{
    delete g_Room.layers.scriptInstance;
    g_Room.layers.scriptInstance = nullptr;
}

void Layer_SetHooks(const LayerHooks& hooks)
{
    s_hooks = hooks;
}

const LayerHooks& Layer_Hooks()
{
    return s_hooks;
}

void Layer_ResetState()
{
    // The instance must go first: the next line clears the only pointer to it kept here.
    Layer_DeleteScriptInstance();
    g_Room.layers = LayerGlobals{};
}
