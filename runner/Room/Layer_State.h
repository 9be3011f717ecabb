// The layer system's globals: id counters, the target room of the layer
// builtins, the global tile mask, the forced draw depth, the layer-script
// instance and the calls it needs from the run loop.
#pragma once
#include <cstdint>

#include "Room/Room_State.h"

class CInstance;
class CGameRoom;

// The layer globals, kept in the room module's record.
inline const LayerGlobals& Layer_GetGlobals()
{
    return g_Room.layers;
}

// A new layer id: above every id given out or loaded.
int32_t Layer_NextLayerId();
int32_t Layer_NextElementId();
void Layer_NoteLoadedLayerId(int32_t id);
// A layer restored from a saved game keeps its id: later ids go above it.
void Layer_NoteRestoredLayerId(int32_t id);
void Layer_SetTargetRoomIndex(int32_t index);
void Layer_SetGlobalTileMask(uint32_t mask);
void Layer_SetForcedDepth(bool force, int32_t depth);
// The room that layer builtins act on: the target room's template when one
// is set and exists, else the current room.
CGameRoom* Layer_GetTargetRoom();

// The layer-script instance (self and other of layer begin/end scripts).
void Layer_CreateScriptInstance();
void Layer_DeleteScriptInstance();

// Calls into the run loop, installed at start-up.
struct LayerHooks {
    // Destroys the instance with its Destroy and Clean Up events.
    void (*destroyInstance)(CInstance* instance);
    // The game's steps per second.
    double (*gameSpeed)();
};
void Layer_SetHooks(const LayerHooks& hooks);
const LayerHooks& Layer_Hooks();

// Back to the start-up values; the pools keep their items.
void Layer_ResetState();
