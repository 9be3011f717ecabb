#include "Room/Layer_State.h"

#include "Object/Instance.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"

LayerGlobals g_Layers;

namespace {

void DeleteDirectly(CInstance* instance)
{
    if (Run_Room) Run_Room->DeleteInstance(instance);
}

double RoomSpeed()
{
    return Run_Room && Run_Room->speed > 0 ? double(Run_Room->speed) : 30.0;
}

constinit LayerHooks s_hooks{&DeleteDirectly, &RoomSpeed};

} // namespace

int32_t Layer_NextLayerId()
{
    const int32_t base = g_Layers.layerIdCounter > g_Layers.largestLoadedLayerId ? g_Layers.layerIdCounter
                                                                                  : g_Layers.largestLoadedLayerId;
    g_Layers.layerIdCounter = base + 1;
    return g_Layers.layerIdCounter;
}

int32_t Layer_NextElementId()
{
    return g_Layers.elementIdCounter++;
}

void Layer_NoteLoadedLayerId(int32_t id)
{
    if (id > g_Layers.largestLoadedLayerId) g_Layers.largestLoadedLayerId = id;
}

void Layer_NoteRestoredLayerId(int32_t id)
{
    if (id > g_Layers.layerIdCounter) g_Layers.layerIdCounter = id;
}

void Layer_SetTargetRoomIndex(int32_t index)
{
    g_Layers.targetRoom = index;
}

void Layer_SetGlobalTileMask(uint32_t mask)
{
    g_Layers.globalTileMask = mask;
}

void Layer_SetForcedDepth(bool force, int32_t depth)
{
    g_Layers.forceDepth = force;
    g_Layers.forcedDepth = depth;
}

CGameRoom* Layer_GetTargetRoom()
{
    if (g_Layers.targetRoom != -1)
        if (CGameRoom* room = Room_Get(g_Layers.targetRoom)) return room;
    return Run_Room;
}

void Layer_CreateScriptInstance()
{
    if (!g_Layers.scriptInstance) g_Layers.scriptInstance = new CInstance(0, 0, 0, -1, false);
}

void Layer_DeleteScriptInstance()
{
    delete g_Layers.scriptInstance;
    g_Layers.scriptInstance = nullptr;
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
    Layer_DeleteScriptInstance();
    g_Layers = LayerGlobals{};
}
