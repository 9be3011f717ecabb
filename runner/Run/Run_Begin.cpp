// Start of the game and entry into the main loop.
#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/Profiler.h"
#include "Option/Switches.h"
#include "Platform/MessagePump.h"
#include "Platform/Timer.h"
#include "Run/Run_Begin.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"

void Run_Begin()
{
    // With the running flag at 0, the game is marked as running before Run_StartGame is called;
    // otherwise the start is skipped.
    if (RunState_Get().running == 0) {
        RunState_StartRunning();
        Run_StartGame();
    }
    // Set again after the start, so the flag holds on both paths whatever Run_StartGame did to it;
    // Run_Frame returns early while it is 0.
    RunState_StartRunning();
    RunState_SetWaitingForDebugger(false);
    Run_EnterMainLoop();
    if (GameHeader_Get().debuggerDisabled == 0) {
        if (Switches_Get().profileDumpGiven)
            g_Profiler.Start(Switches_Get().profileDumpFile.c_str(), Switches_Get().profileFrames);
        else
            g_Profiler.Start(nullptr, 0);
    }
    if (Debug_WaitRequested()) {
        // While this flag is set, Run_Frame still paces itself and updates audio and the debugger
        // link, but runs no step and draws nothing.
        RunState_SetWaitingForDebugger(true);
        Console_Output()->Output("...Waiting for debugger to connect...\n");
    }
}

void Run_EnterMainLoop()
{
    FrameState& f = Frame_Get();
    // One clock reading starts both the frame time and the fps window, so the time spent starting
    // the game is not counted in the first frame.
    f.frameStartTime = Timer_GetMicroseconds();
    f.fpsWindowStart = f.frameStartTime;
    f.frameCount = 0;
    f.fps = 0;
    MessagePump_Process();
    Console_Quiet()->Output("**********************************.\n");
    Console_Quiet()->Output("Entering main loop.\n");
    Console_Quiet()->Output("**********************************.\n");
    // The memory manager is told here that the main loop begins (nothing to do).
}
