#include "Room/Layer.h"

#include "Object/Instance.h"

void Layer_LoadRoomLayers(CGameRoom*, size_t) {}

void Layer_CloneRoomLayers(CGameRoom*, const CGameRoom*) {}

void Layer_FreeAll(CGameRoom*) {}

void Layer_PlaceInstance(CGameRoom*, CInstance*) {}

void Layer_AddInstance(CGameRoom*, CRoomLayer*, CInstance*) {}

void Layer_RemoveInstance(CGameRoom*, CInstance* instance)
{
    if (!instance) return;
    instance->m_layerId = -1;
    instance->m_onLayer = 0;
}

void Layer_PrepareRoom(CGameRoom*) {}

void Layer_RoomEndCleanup(CGameRoom*) {}

void Layer_UpdateAll(CGameRoom*) {}

bool Layer_IsManaged(const CRoomLayer*)
{
    return false;
}

void Layer_UpdateInstanceDepth(CGameRoom*, CInstance*) {}

bool Layer_RoomHasLayers(const CGameRoom*)
{
    return false;
}
