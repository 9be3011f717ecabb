// The run module's state: the frame record, the game timer, the current
// room index, the run-time rooms and the instances carried between rooms,
// the step clock, the pause step, the texture use span, the queued game
// load, the joystick dispatch, the allowed orientations and the potential
// motion settings. The module owns it; others read it through the inline
// accessors of Run/Run_Frame.h and Run/Run_Room.h and the module's
// functions. Run_Reset puts it back.
#pragma once
#include <cstdint>
#include <vector>

#include "Platform/FrameTimer.h"
#include "Run/Run_MotionPlanning.h"

class CGameRoom;
class CInstance;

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

// The step's clock: the start of the last step and the time since the one
// before it.
struct StepClock {
    int64_t lastStepTime = 0;
    int64_t deltaTime = 0;
};

// A pause event pending makes the next step the paused one.
struct PauseStep {
    bool pending = false;
    bool paused = false;
};

// The texture pages of a room: set by a room change, the first frame the
// new room draws then tells which pages it needs; inside a room, a use
// span starts at spanStart.
struct TextureSpan {
    bool roomChanged = false;
    int64_t spanStart = 0;
};

// The game load waiting for the end of the step.
struct QueuedLoad {
    int32_t buffer = -1;
    // The buffer game_load read its file into; deleted after the load.
    int32_t fileBuffer = -1;
};

struct JoystickDispatch {
    bool worked = false;      // the any-object flag is known
    bool anyObject = false;
    uint32_t answering = 0;   // bits 0 and 1
    bool redetect = true;
};

struct RunLoop_State {
    FrameState frame;
    // The game speed of newer-format games.
    FrameTimer gameTimer;
    // The current room index (the built-in room); -1 before the first room.
    int32_t roomIndex = -1;
    // The run-time rooms by index (null until a room has run).
    std::vector<CGameRoom*> rooms;
    // Persistent instances carried from the room that ended to the next.
    std::vector<CInstance*> carried;
    StepClock clock;
    PauseStep pause;
    TextureSpan textures;
    QueuedLoad load;
    JoystickDispatch joysticks;
    // The orientations the options allow: landscape, portrait and their
    // flipped forms.
    int orientations[4] = {};
    PotentialSettings potential;
};
extern RunLoop_State g_RunLoop;

// Back to the start: the rooms, carried instances and queued load freed,
// every other field at its start value.
void Run_Reset();
