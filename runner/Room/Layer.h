// Room layers of newer-format games: what rooms, room start and room end
// ask of the layer module. Until the layer module is built a room has no
// layers and these calls leave instances where they are.
#pragma once
#include "Room/Layer_Find.h"
#include <cstddef>
#include <cstdint>

class CGameRoom;
class CInstance;
struct CRoomLayer;

// Builds a template's layers from the layer list at that archive offset.
void Layer_LoadRoomLayers(CGameRoom* room, size_t layerListOffset);
// Copies the template's layers and elements into the run-time room.
void Layer_CloneRoomLayers(CGameRoom* room, const CGameRoom* source);
// Removes every element and layer of the room.
void Layer_FreeAll(CGameRoom* room);
// Puts the instance on its layer id, or on the layer at its depth.
void Layer_PlaceInstance(CGameRoom* room, CInstance* instance);
// Puts the instance on that very layer (its depth from the layer).
void Layer_AddInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance);
// Takes the instance off its layer: layer id -1, not on a layer.
void Layer_RemoveInstance(CGameRoom* room, CInstance* instance);
// Room start and end bookkeeping of the layers.
void Layer_PrepareRoom(CGameRoom* room);
void Layer_RoomEndCleanup(CGameRoom* room);
// The per-step advance of every layer and its elements.
void Layer_UpdateAll(CGameRoom* room);
// Whether the layer was made automatically for a depth.
bool Layer_IsManaged(const CRoomLayer* layer);
// After an instance's depth changed: moves it to the layer for its new depth
// (a managed layer holding only this instance takes the depth itself).
void Layer_UpdateInstanceDepth(CGameRoom* room, CInstance* instance);
// Whether the room has any layer.
bool Layer_RoomHasLayers(const CGameRoom* room);
