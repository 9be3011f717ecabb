// The particle effects scale their speeds and lives by the room's speed and
// spread rain and snow over the room's width.
#include "Archive/GameHeader.h"
#include "Main/Runner.h"
#include "Particle/Particle_Hooks.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"

namespace {

ParticleRoomInfo RoomInfo()
{
    ParticleRoomInfo info;
    if (Run_Room) {
        info.width = Run_Room->width;
        info.height = Run_Room->height;
        info.speed = Run_Room->speed;
    }
    info.gameSpeed = g_NewerFormat ? g_GameTimer.GetFps() : 0;
    info.framesCounted = g_Frame.fps;
    return info;
}

} // namespace

void Runner_InstallParticleHooks()
{
    Particle_SetRoomInfoHook(RoomInfo);
}
