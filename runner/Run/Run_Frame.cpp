#include "Run/Run_Frame.h"

#include <cstdlib>

#include "Archive/GameHeader.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "Debug/Profiler.h"
#include "Graphics/Display.h"
#include "Graphics/Display_AlternateSync.h"
#include "Graphics/Display_State.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/PlatformTexture.h"
#include "Host/Host_Memory.h"
#include "Graphics/TimingBar.h"
#include "IO/Gamepad.h"
#include "IO/Input.h"
#include "IO/Input_VirtualButtons.h"
#include "Option/GameChange.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"
#include "Room/GameRoom.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"
#include "Run/Run_Step.h"
#include "Sound/Audio.h"

RunLoop_State g_RunLoop;

float Frame_RealFps()
{
    return g_RunLoop.frame.realFps;
}

void Frame_ResetState()
{
    g_RunLoop.frame = FrameState{};
}

namespace {

int32_t CurrentRate(bool updateTimer)
{
    if (Archive_NewerFormat()) {
        if (updateTimer) g_RunLoop.gameTimer.Update();
        return g_RunLoop.gameTimer.targetRate > 0.0 ? int32_t(g_RunLoop.gameTimer.GetFps()) : 60;
    }
    if (!Room_Current()) return 60;
    // A speed of 0 or less would divide by zero; the room keeps the fix.
    if (Room_Current()->speed <= 0) Room_Current()->speed = 1;
    return Room_Current()->speed;
}

// Inside a room, a use span lasts 30 s of the clock, however many frames
// that is: counted in frames it lasted minutes on a machine drawing ten a
// second, and what the game held at a moment depended on its frame rate.
constexpr int64_t kSpanMicroseconds = 30 * 1000000;

// Starts a use span for the room about to begin.
void BeginRoomTextures()
{
    D3DTexture_BeginUseSpan();
    g_RunLoop.textures.roomChanged = true;
    g_RunLoop.textures.spanStart = Timer_GetMicroseconds();
}

// After the new room's first drawn frame, the pages no instance of it drew
// from (the last room's) are dropped and their memory given back; they are
// made again from the archive when something draws from them.
void DropLastRoomTextures()
{
    if (!g_RunLoop.textures.roomChanged || Room_Pending() >= 0) return;
    g_RunLoop.textures.roomChanged = false;
    if (D3DTexture_UnloadUnused() > 0) Host_TrimHeap();
}

// A room that lasts (a game's whole play in one room) draws some pictures
// only for a while: the night's, a weather's, a panel's. At the end of each
// span the pages nothing drew from during it are dropped as well, to be made
// again when next drawn from.
void DropIdleTextures()
{
    if (g_RunLoop.textures.roomChanged) return;
    const int64_t now = Timer_GetMicroseconds();
    // A clock that went back (a test's) starts the span again.
    if (now < g_RunLoop.textures.spanStart) g_RunLoop.textures.spanStart = now;
    if (now - g_RunLoop.textures.spanStart < kSpanMicroseconds) return;
    g_RunLoop.textures.spanStart = now;
    if (D3DTexture_UnloadUnused() > 0) Host_TrimHeap();
    D3DTexture_BeginUseSpan();
}

int64_t WaitTime(int32_t rate, int64_t elapsed)
{
    if (Archive_NewerFormat() && g_RunLoop.gameTimer.targetRate <= 0.0) return 0;
    // A rate below 1 gives an endless or infinite wait: the cap applies.
    double w = rate > 0 ? 1000000.0 / double(rate) - double(elapsed) : 1e300;
    if (w < 0) w = 0;
    if (float(w) > 1000000.0f) return 1000000;
    return int64_t(w);
}

} // namespace

int64_t Run_Frame()
{
    FrameState& f = g_RunLoop.frame;
    g_Profiler.FrameStart();

    const int64_t now = Timer_GetMicroseconds();
    if (now < f.frameStartTime) f.frameStartTime = now;

    const int32_t rate = CurrentRate(true);
    f.targetRate = rate;

    int64_t elapsed = now - f.frameStartTime;
    if (g_Profiler.profilingFrame) elapsed -= g_Profiler.ownTime;
    if (elapsed > 0) g_RunLoop.frame.realFps = float(1000000.0 / double(elapsed));

    int64_t wait = WaitTime(rate, elapsed);
    f.waitTime = wait;
    if (f.timingWait) {
        if (Switches_Get().manualVsync) wait = 0;
        TimingBar_Begin(0xFF804040u, "TimingWait");
        if (g_Profiler.profilingFrame) g_Profiler.Begin(6, 20);
        Timer_Sleep(wait);
        if (g_Profiler.profilingFrame) g_Profiler.End();
        TimingBar_End();
    }

    if (RunState_Get().running == 0) {
        g_Profiler.FrameEnd();
        return 60;
    }

    const int64_t t = Timer_GetMicroseconds();
    f.frameStartTime = t;
    if (t < f.fpsWindowStart) f.fpsWindowStart = t;
    if (t / 1000000 > f.fpsWindowStart / 1000000) {
        f.fps = f.frameCount;
        f.frameCount = 0;
        f.fpsWindowStart = t;
    }
    ++f.frameCount;

    if (!Switches_Get().noAudio) {
        if (g_Profiler.profilingFrame) g_Profiler.Begin(6, 17);
        Audio_Update();
        if (g_Profiler.profilingFrame) g_Profiler.End();
    }

    if (!RunState_Get().waitingForDebugger) {
        Display_CountdownStep();
        Display_SetFrameRate(f.targetRate);
        Screen_BeginFrame();
        g_Profiler.BeginStep();
        Run_Step();
        g_Profiler.EndStep();
        IO_EndStep();
        IO_DrawVirtualButtons();
        Screen_EndFrame(RunState_Get().automaticDrawing && Room_Pending() < 0);
        DropLastRoomTextures();
        DropIdleTextures();

        if (Runner_GameChangeRequested()) Room_RequestAbort();

        switch (Room_Pending()) {
        case RoomRequest::None:
            break;
        case RoomRequest::EndGame:
        case RoomRequest::Abort:
            RunState_StopRunning();
            return 60;
        case RoomRequest::Restart:
            Run_FinishGame();
            Gamepad_PostDiscoveredForAll();
            BeginRoomTextures();
            Run_StartGame();
            std::srand(2101988);
            break;
        default:
            BeginRoomTextures();
            Run_SwitchRoom(Room_Pending());
            break;
        }
    }

    g_Profiler.FrameEnd();
    Debug_Update();
    return CurrentRate(false);
}

void Frame_SetGameSpeed(double value, int32_t type)
{
    if (value < 0.0) {
        Error_Display("game_set_speed() - game time can't run backwards", false);
        return;
    }
    if (value == 0.0)
        g_RunLoop.gameTimer.SetFps(0.0);
    else if (type == 0)
        g_RunLoop.gameTimer.SetFps(value);
    else if (type == 1)
        g_RunLoop.gameTimer.SetFps(1000000.0 / value);
}

double Frame_GetGameSpeed(int32_t type)
{
    if (g_RunLoop.gameTimer.targetRate <= 0.0) return 0.0;
    return type == 0 ? g_RunLoop.gameTimer.GetFps() : 1000000.0 / g_RunLoop.gameTimer.GetFps();
}
