/*
 * Runs one frame: timing and housekeeping, input, the event phases, drawing, then background
 * scrolling. Run_Step passes the phases through a lambda that calls Apply, which settles queued
 * instance changes and reports whether a room request is pending. The phase order decides what
 * each event sees: motion comes before the boundary events, and collisions before the last step
 * event.
 */
#include "Run/Run_Step.h"

#include "Archive/GameHeader.h"
#include "Code/GC.h"
#include "Graphics/GpuState.h"
#include "Graphics/TimingBar.h"
#include "Graphics/Window.h"
#include "IO/Input_Events.h"
#include "Run/Event_DispatchInput.h"
#include "Networking/Network.h"
#include "Object/Collision_Events.h"
#include "Object/Instance.h"
#include "Object/Instance_Queues.h"
#include "Option/GameOptions.h"
#include "Particle/Particle.h"
#include "Platform/Timer.h"
#include "Room/GameRoom.h"
#include "Debug/Profiler.h"
#include "Room/Room_Draw.h"
#include "Run/Event_Dispatch.h"
#include "Run/GameSave.h"
#include "Run/Platform_Step.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Motion.h"
#include "Run/Run_State.h"
#include "Steam/Steam.h"

namespace {

// Applies the queues; true when a request ends the step.
bool Apply()
{
    Run_ApplyQueues();
    return Room_Pending() != RoomRequest::None;
}

} // namespace

int64_t Run_DeltaTime()
{
    return g_RunLoop.clock.deltaTime;
}

void Run_Step()
{
    const int64_t now = Timer_GetMicroseconds();
    // Measured from start to start, so it includes the whole previous frame: starts at 1000000 and
    // 1016667 give 16667.
    g_RunLoop.clock.deltaTime = now - g_RunLoop.clock.lastStepTime;
    g_RunLoop.clock.lastStepTime = now;

    TimingBar_Begin(0xFF808080u, "Garbage Collector");
    GC_Collect();
    TimingBar_End();
    CGpuState::InvalidateAll();
    GameSave_PerformQueuedLoad();

    TimingBar_Begin(0xFF00FF00u, "IO&Zunder");
    IO_BeginStep();
    Platform_Step();
    TimingBar_End();

    // A frozen frame stops here, after the clock, the queued load and input have been handled, so
    // the first step after the freeze does not get the whole pause as its delta time.
    if (Options_Get().Flag(Option_FreezeInactive) && !Window_IsActive()) return;

    TimingBar_Begin(0xFF0000FFu, "Update");
    // Fetched after the queued load, which may have replaced the rooms.
    CGameRoom* room = Room_Current();
    bool anyTimeline = false, anyPath = false;
    if (room) {
        for (CInstance* inst = room->activeInstances.head; inst;) {
            CInstance* next = inst->m_roomNext;
            // The previous values are taken before any event phase or motion can change the
            // position.
            inst->m_xprevious = inst->m_x;
            inst->m_yprevious = inst->m_y;
            inst->m_pathPositionPrevious = inst->m_pathPosition;
            Run_AdvanceImage(inst);
            // Both flags are gathered before the first phase, so a timeline started in a later
            // phase does not turn on timeline stepping for this frame.
            anyTimeline = anyTimeline || (inst->m_timelineRunning && inst->m_timelineIndex >= 0);
            anyPath = anyPath || inst->m_pathIndex >= 0;
            inst = next;
        }
        if (Archive_NewerFormat()) room->UpdateLayers();
    }

    // Each phase ends the step when it left a room change request.
    auto phase = [](auto&& run) {
        run();
        return Apply();
    };
    bool physicsStepped = false;
    // The || chain runs the phases in order and stops at the first that returns true; the later
    // ones are then skipped, along with drawing and the step count.
    if (phase([] { Event_DispatchStep(1); }) ||
        phase([] {
            Network_DispatchEvents();
            Steam_Update();
        }) ||
        phase([&] {
            if (anyTimeline) Timeline_StepInstances();
        }) ||
        phase([] { Event_DispatchAlarms(); }) || phase([] { Keyboard_DispatchEvents(); }) ||
        phase([] { Event_DispatchJoysticks(); }) || phase([] { Mouse_DispatchEvents(); }) ||
        phase([] { Event_DispatchStep(0); }) ||
        phase([&] { physicsStepped = Run_MoveInstances(anyPath); }) ||
        phase([] { Event_DispatchBoundaries(); }) || phase([] { Async_ProcessRequests(); })) {
        TimingBar_End();
        return;
    }
    // Collision events run here only when Run_MoveInstances returned false, that is, when it did
    // not report a physics step.
    if (!physicsStepped) {
        Collision_RunEvents();
        if (Apply()) {
            TimingBar_End();
            return;
        }
    }
    if (phase([] { Event_DispatchStep(2); })) {
        TimingBar_End();
        return;
    }
    ParticleSystem_UpdateAll();
    TimingBar_End();

    TimingBar_Begin(0xFF00FFFFu, "Draw");
    if (Room_Current()) Room_Current()->PurgeDestroyedInstances();
    if (RunState_Get().automaticDrawing) {
        // Kept in a local so that Begin and End stay paired even if the flag changes during
        // drawing.
        const bool profiled = g_Profiler.profilingFrame;
        if (profiled) g_Profiler.Begin(6, 12);
        Room_Draw();
        if (profiled) g_Profiler.End();
        // The queues are applied without testing for a request, so a room change asked for while
        // drawing still lets the frame scroll and be counted.
        Run_ApplyQueues();
    }
    TimingBar_End();

    TimingBar_Begin(0xFF008080u, "Scroll");
    if (Room_Current()) Room_Current()->ScrollBackgrounds();
    Run_ApplyQueues();
    RunState_CountStep();
    TimingBar_End();
}
