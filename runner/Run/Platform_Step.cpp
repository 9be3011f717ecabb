#include "Run/Platform_Step.h"

#include "Debug/Console.h"
#include "IO/AchievementCache.h"

namespace {
bool s_pausePending = false;
bool s_paused = false;
} // namespace

// The achievement cache's flush, then the pause step: a pause event pending
// makes this step the paused one; the step after it is no longer paused. Two
// events within one step give one paused step.
void Platform_Step()
{
    AchievementCache_Update();
    if (s_pausePending) {
        OutputConsoleOutput("Pause event has been registered for this frame\n");
        s_paused = true;
        s_pausePending = false;
    } else if (s_paused) {
        OutputConsoleOutput("Pause event has been unregistered\n");
        s_paused = false;
    }
}

void Platform_RegisterPauseEvent()
{
    s_pausePending = true;
}

bool Platform_IsPaused()
{
    return s_paused;
}

void Platform_ResetPauseState()
{
    s_pausePending = false;
    s_paused = false;
}
