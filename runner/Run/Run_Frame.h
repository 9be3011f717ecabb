// One frame of the game: pacing to the target rate, frames per second, the
// step between the begin and end of a device frame, and the pending room
// request left by the step.
#pragma once
#include <cstdint>

#include "Room/Room_Pending.h"
#include "Platform/FrameTimer.h"
#include "Run/RunLoop_State.h"

// The frame record, kept in the run module's record.
inline FrameState& Frame_Get()
{
    return g_RunLoop.frame;
}
// The frame record afresh (a new runner state, tests).
void Frame_ResetState();
// The game speed of newer-format games.
inline FrameTimer& Frame_GameTimer()
{
    return g_RunLoop.gameTimer;
}
// game_set_speed and game_get_speed: the speed in frames a second (type 0)
// or in microseconds a frame (type 1, any other type when reading). A
// negative speed is reported and changes nothing; 0 stops the timer.
void Frame_SetGameSpeed(double value, int32_t type);
double Frame_GetGameSpeed(int32_t type);
// One million divided by the microseconds of work the last frame measured
// (its wait left out); fps_real. Kept in the frame record.
float Frame_RealFps();

int64_t Run_Frame();
