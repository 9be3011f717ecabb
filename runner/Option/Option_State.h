// The option module's state: the game's runner options, the per-run state
// of the game, the command-line switches and words, and the game change.
// The module owns it; others reach it through the inline accessors below
// (read by every module, often per call) and the module's functions.
#pragma once
#include <string>
#include <vector>

#include "Option/GameChange.h"
#include "Option/GameOptions.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"

struct Option_State {
    GameOptions options;
    RunState run;
    CommandLineSwitches switches;
    // The words of the command line as parsed, at most CommandLine_MaxWords.
    std::vector<std::string> commandLineWords;
    // A change to another game, requested and not yet prepared.
    GameChangeRequest gameChange;
    // This run came from a game change that names a game to return to.
    bool gameChangeWithExit = false;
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
