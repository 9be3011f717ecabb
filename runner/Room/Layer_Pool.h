// Layers, elements and legacy tile blocks come from pools that grow on
// demand (doubling their growth step each time) and never shrink, so room
// switches and layer builtins allocate nothing in steady state.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Room/Layer_Types.h"

CRoomLayer* LayerPool_NewLayer();
CLayerItem* LayerPool_NewElement(uint32_t kind);
LegacyTileBlock* LayerPool_NewTileBlock();
// Frees what the item owns and gives it back, reset.
void LayerPool_FreeLayer(CRoomLayer* layer);
void LayerPool_FreeElement(CLayerItem* element);
void LayerPool_FreeTileBlock(LegacyTileBlock* block);

// For inspection: items the layer pool has allocated in all, and free now.
size_t LayerPool_LayersAllocated();
size_t LayerPool_LayersFree();
