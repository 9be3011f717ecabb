// The option module's state: the game's runner options, the per-run state
// of the game and the command-line switches. The module owns it; others
// reach it through the inline accessors below (read by every module, often
// per call).
#pragma once
#include "Option/GameOptions.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"

struct Option_State {
    GameOptions options;
    RunState run;
    CommandLineSwitches switches;
};
extern Option_State g_Option;

inline GameOptions& Options_Get()
{
    return g_Option.options;
}
inline RunState& RunState_Get()
{
    return g_Option.run;
}
inline CommandLineSwitches& Switches_Get()
{
    return g_Option.switches;
}
