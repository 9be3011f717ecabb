// The particle effects scale their speeds and lives by the room's speed and
// spread rain and snow over the room's width; in newer-format games the
// systems live on the running room's layers.
#include "Archive/GameHeader.h"
#include "Main/Runner.h"
#include "Particle/Particle_Hooks.h"
#include "Room/GameRoom.h"
#include "Room/Layer_Particle.h"
#include "Run/Run_Frame.h"

namespace {

ParticleRoomInfo RoomInfo()
{
    ParticleRoomInfo info;
    if (Room_Current()) {
        info.width = Room_Current()->width;
        info.height = Room_Current()->height;
        info.speed = Room_Current()->speed;
    }
    info.gameSpeed = Archive_NewerFormat() ? Frame_GameTimer().GetFps() : 0;
    info.framesCounted = Frame_Get().fps;
    return info;
}

} // namespace

void Runner_InstallParticleHooks()
{
    Particle_SetRoomInfoHook(RoomInfo);
    Particle_SetLayerHooks(ParticleLayerHooks{
        .targetHoldsLayer = Layer_TargetHoldsLayer,
        .targetIsCurrent = Layer_TargetIsCurrent,
        .addOnLayer = Layer_AddParticleSystem,
        .addAtDepth = Layer_AddParticleSystemAtDepth,
        .remove = Layer_RemoveParticleSystem,
    });
}
