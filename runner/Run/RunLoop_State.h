// The run module's state: the frame record, the game timer and the current
// room index. The module owns it; others read it through the inline
// accessors of Run/Run_Frame.h and Run/Run_Room.h.
#pragma once
#include <cstdint>

#include "Platform/FrameTimer.h"

struct FrameState {
    int64_t frameStartTime = 0;   // clock right after the last wait
    int64_t fpsWindowStart = 0;
    int32_t frameCount = 0;
    int32_t fps = 0;
    int32_t targetRate = 0;       // published for the display code
    int64_t waitTime = 0;
    uint8_t timingWait = 1;       // the debugger link switches it
    float realFps = 0;            // fps_real
};

struct RunLoop_State {
    FrameState frame;
    // The game speed of newer-format games.
    FrameTimer gameTimer;
    // The current room index (the built-in room); -1 before the first room.
    int32_t roomIndex = -1;
};
extern RunLoop_State g_RunLoop;
