#include "Run/Run_Step.h"

#include "Run/Run_State.h"

void Run_Step()
{
    // The event phases arrive with the instance and event modules.
    ++g_RunState.stepCounter;
}
