/*
 * Holds the functions through which particle code asks about the room and places systems on its
 * layers. Each pointer starts as a no-room answer and falls back to it, so callers need no null
 * checks.
 */
#include "Particle/Particle_Hooks.h"

namespace {

ParticleRoomInfo NoRoom()
{
    return ParticleRoomInfo();
}

using RoomInfoHook = ParticleRoomInfo (*)();

bool NoLayer(int32_t)
{
    return false;
}
bool NotCurrent()
{
    return false;
}
int32_t NotOnLayer(int32_t, int32_t, int32_t*)
{
    return -1;
}
int32_t NotAtDepth(int32_t, int32_t)
{
    return -1;
}
void NothingToRemove(int32_t) {}

constexpr ParticleLayerHooks kNoRoomLayers{NoLayer, NotCurrent, NotOnLayer, NotAtDepth, NothingToRemove};

// The room's hooks that Main installs; a game with no room until then.
struct Particle_HookState {
    RoomInfoHook roomInfo = NoRoom;
    ParticleLayerHooks layers = kNoRoomLayers;
};
// Set up at compile time, so a hook installed during another file's static initialisation is not
// overwritten later.
constinit Particle_HookState s_roomHooks;

} // namespace

void Particle_SetRoomInfoHook(ParticleRoomInfo (*hook)())
{
    s_roomHooks.roomInfo = hook ? hook : NoRoom;
}

ParticleRoomInfo Particle_RoomInfo()
{
    return s_roomHooks.roomInfo();
}

void Particle_SetLayerHooks(const ParticleLayerHooks& hooks)
{
    // Members fall back one by one; a null one drops the hook installed before instead of keeping
    // it.
    s_roomHooks.layers.targetHoldsLayer = hooks.targetHoldsLayer ? hooks.targetHoldsLayer : NoLayer;
    s_roomHooks.layers.targetIsCurrent = hooks.targetIsCurrent ? hooks.targetIsCurrent : NotCurrent;
    s_roomHooks.layers.addOnLayer = hooks.addOnLayer ? hooks.addOnLayer : NotOnLayer;
    s_roomHooks.layers.addAtDepth = hooks.addAtDepth ? hooks.addAtDepth : NotAtDepth;
    s_roomHooks.layers.remove = hooks.remove ? hooks.remove : NothingToRemove;
}

const ParticleLayerHooks& Particle_LayerHooks()
{
    return s_roomHooks.layers;
}
