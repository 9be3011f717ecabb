// Particle systems as elements of the running room's layers (newer-format
// games). The particle module reaches these through its layer hooks.
#pragma once
#include <cstdint>

struct CLayerItem;

// A new element of the particle-system kind from the element pool.
CLayerItem* LayerPool_NewParticleElement();

// Whether the room the layer builtins act on holds the layer.
bool Layer_TargetHoldsLayer(int32_t layer);
// Whether that room is the running one.
bool Layer_TargetIsCurrent();
// An element for the system on that layer of the running room: its id, or
// -1 (nothing left behind) when the room lacks the layer. *depth receives
// the layer's depth.
int32_t Layer_AddParticleSystem(int32_t system, int32_t layer, int32_t* depth);
// An element for the system on the running room's layer at that depth, a
// depth-managed one made when none is there; -1 without a room.
int32_t Layer_AddParticleSystemAtDepth(int32_t system, int32_t depth);
// Removes that particle-system element from the running room; a
// depth-managed layer left empty goes too. Other ids do nothing.
void Layer_RemoveParticleSystem(int32_t element);
