// Builtins that let a game start another game, and learn how it was started.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "IO/LoadSave.h"
#include "Option/GameChange.h"
#include "Option/Runner_State.h"
#include "Option/Switches.h"

// The part of the "brplayer:" command-line word after its prefix.
FUNCTION_BUILTIN(F_ZugPlayerLaunchArgs)
{
    RValue_SetString(result, Switches_Get().launchArgument.c_str());
}

FUNCTION_BUILTIN(F_ZugPlayerRestarted)
{
    RValue_SetReal(result, Runner_IsFirstRun() ? 0 : 1);
}

// The game file is read from the bundle when only the bundle has it; the new
// game's save folder lies inside this game's save area. The change happens
// when this game ends, and this game runs again after the other one.
FUNCTION_BUILTIN(F_ZugPlayerRun)
{
    const char* nameText = Arg_GetString(args, 0);
    const char* folderText = Arg_GetString(args, 1);
    const std::string name = nameText ? nameText : "";
    const bool fromBundle = !LoadSave_SaveFileExists(name.c_str()) && LoadSave_BundleFileExists(name.c_str());
    const std::string game = fromBundle ? LoadSave_MapReadPath(name) : LoadSave_MapWritePath(name);
    const std::string saveFolder = LoadSave_MapWritePath(folderText ? folderText : "");
    if (game.empty()) return;  // a name the file areas refuse
    Runner_RequestGameChange(game, Runner_GameFilePath(), saveFolder);
    OutputConsoleOutput("Launching game from zug_player_run..\n");
}

void Function_GameSwitch_Register()
{
    Builtin_Register("zug_player_launch_args", F_ZugPlayerLaunchArgs, 0, 0);
    Builtin_Register("zug_player_restarted", F_ZugPlayerRestarted, 0, 0);
    Builtin_Register("zug_player_run", F_ZugPlayerRun, 4, 0);
}
