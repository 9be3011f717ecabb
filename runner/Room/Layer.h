// Room layers of newer-format games: the layer list of a room, its id maps,
// elements on layers and the bookkeeping that keeps every instance of the
// running room on exactly one layer.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Room/Layer_Find.h"
#include "Room/Layer_Types.h"

class CArchiveReader;
class CGameRoom;
class CInstance;

// --- Lookups (null or -1 for null arguments or no match) ---
CRoomLayer* Layer_FindAtDepth(CGameRoom* room, int32_t depth, bool managedOnly);
CLayerItem* Layer_FindElementById(CRoomLayer* layer, int32_t id);
CLayerItem* Layer_FindElementByName(CRoomLayer* layer, const char* name);
// Through the room's one-entry cache, then its element map.
CLayerItem* Layer_FindElementInRoom(CGameRoom* room, int32_t id, CRoomLayer** layerOut);
int32_t Layer_GetInstanceLayerId(CGameRoom* room, int32_t instanceId);

// --- Layers ---
CRoomLayer* Layer_Create(CGameRoom* room, int32_t depth, const char* name);
CRoomLayer* Layer_CreateManaged(CGameRoom* room, int32_t depth);
// Into the list after the layers of its depth, and into the id map.
void Layer_Insert(CGameRoom* room, CRoomLayer* layer);
// Re-sorts the layer; moving deeper onto a managed layer's depth merges a
// managed layer into it when asked.
void Layer_SetDepth(CGameRoom* room, CRoomLayer* layer, int32_t depth, bool mergeManaged);
// Frees every element (destroying instances), then the layer.
void Layer_Destroy(CGameRoom* room, int32_t layerId);
// Removes every element and layer of the room.
void Layer_FreeAll(CGameRoom* room);
bool Layer_IsManaged(const CRoomLayer* layer);
// Whether the room has any layer.
bool Layer_RoomHasLayers(const CGameRoom* room);

// --- Elements ---
int32_t Layer_AddElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* element, bool bind);
int32_t Layer_AddElementAtDepth(CGameRoom* room, int32_t depth, CLayerItem* element, bool bind, bool create);
void Layer_InsertElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* element, bool atEnd);
void Layer_BindElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* element);
void Layer_UnbindElement(CLayerItem* element);
void Layer_FreeElement(CGameRoom* room, CRoomLayer* layer, CLayerItem* element, bool destroyInstance);
void Layer_RemoveElementById(CGameRoom* room, int32_t id, bool destroyEmptyManaged, bool destroyInstance);
void Layer_MoveElement(CGameRoom* room, CLayerItem* element, CRoomLayer* target);

// --- Instances ---
// Puts the instance on that very layer (its depth from the layer).
void Layer_AddInstance(CGameRoom* room, CRoomLayer* layer, CInstance* instance);
// Puts the instance on its layer id, or on the managed layer at its depth.
void Layer_PlaceInstance(CGameRoom* room, CInstance* instance);
// Takes the instance off its layer: layer id -1, not on a layer.
void Layer_RemoveInstance(CGameRoom* room, CInstance* instance);
void Layer_RemoveInstanceFromLayer(CGameRoom* room, CRoomLayer* layer, CInstance* instance);
void Layer_RemoveInstanceById(CGameRoom* room, CRoomLayer* layer, int32_t instanceId);
// After an instance's depth changed: moves it to the layer for its new depth
// (a managed layer holding only this instance takes the depth itself).
void Layer_UpdateInstanceDepth(CGameRoom* room, CInstance* instance);
void Layer_UpdateInstanceActivation(CGameRoom* room, CInstance* instance);
// Deactivated instances' elements go to the end of the list, where the draw
// walk stops.
void Layer_MoveDeactivatedToEnd(CRoomLayer* layer);

// --- Stored forms and the room's life ---
// Builds a template's layers from the layer list at that archive offset;
// false when a list, record, name or cell block runs outside the archive.
bool Layer_LoadRoomLayers(CGameRoom* room, const CArchiveReader& archive, size_t layerListOffset);
// Copies the template's layers and elements into the run-time room.
void Layer_CloneRoomLayers(CGameRoom* room, const CGameRoom* source);
// Room start and end bookkeeping of the layers.
void Layer_PrepareRoom(CGameRoom* room);
void Layer_RoomEndCleanup(CGameRoom* room);
// The per-step advance of every layer and its elements.
void Layer_UpdateAll(CGameRoom* room);
