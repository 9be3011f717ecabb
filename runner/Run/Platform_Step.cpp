#include "Run/Platform_Step.h"

#include "Debug/Console.h"
#include "IO/AchievementCache.h"
#include "Run/RunLoop_State.h"

// The achievement cache's flush, then the pause step: a pause event pending
// makes this step the paused one; the step after it is no longer paused. Two
// events within one step give one paused step.
void Platform_Step()
{
    AchievementCache_Update();
    if (g_RunLoop.pause.pending) {
        OutputConsoleOutput("Pause event has been registered for this frame\n");
        g_RunLoop.pause.paused = true;
        g_RunLoop.pause.pending = false;
    } else if (g_RunLoop.pause.paused) {
        OutputConsoleOutput("Pause event has been unregistered\n");
        g_RunLoop.pause.paused = false;
    }
}

void Platform_RegisterPauseEvent()
{
    g_RunLoop.pause.pending = true;
}

bool Platform_IsPaused()
{
    return g_RunLoop.pause.paused;
}

void Platform_ResetPauseState()
{
    g_RunLoop.pause = PauseStep{};
}
