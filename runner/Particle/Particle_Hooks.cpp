#include "Particle/Particle_Hooks.h"

namespace {

ParticleRoomInfo NoRoom()
{
    return ParticleRoomInfo();
}

using RoomInfoHook = ParticleRoomInfo (*)();
constinit RoomInfoHook s_roomInfo = NoRoom;

} // namespace

void Particle_SetRoomInfoHook(ParticleRoomInfo (*hook)())
{
    s_roomInfo = hook ? hook : NoRoom;
}

ParticleRoomInfo Particle_RoomInfo()
{
    return s_roomInfo();
}
