#include "Particle/Particle_Hooks.h"

namespace {

ParticleRoomInfo NoRoom()
{
    return ParticleRoomInfo();
}

using RoomInfoHook = ParticleRoomInfo (*)();
constinit RoomInfoHook s_roomInfo = NoRoom;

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
constinit ParticleLayerHooks s_layers = kNoRoomLayers;

} // namespace

void Particle_SetRoomInfoHook(ParticleRoomInfo (*hook)())
{
    s_roomInfo = hook ? hook : NoRoom;
}

ParticleRoomInfo Particle_RoomInfo()
{
    return s_roomInfo();
}

void Particle_SetLayerHooks(const ParticleLayerHooks& hooks)
{
    s_layers.targetHoldsLayer = hooks.targetHoldsLayer ? hooks.targetHoldsLayer : NoLayer;
    s_layers.targetIsCurrent = hooks.targetIsCurrent ? hooks.targetIsCurrent : NotCurrent;
    s_layers.addOnLayer = hooks.addOnLayer ? hooks.addOnLayer : NotOnLayer;
    s_layers.addAtDepth = hooks.addAtDepth ? hooks.addAtDepth : NotAtDepth;
    s_layers.remove = hooks.remove ? hooks.remove : NothingToRemove;
}

const ParticleLayerHooks& Particle_LayerHooks()
{
    return s_layers;
}
