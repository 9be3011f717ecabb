/*
 * Reports how this game was started and asks the runner to switch to another one, turning script
 * names into paths first.
 */
#include "IO/GameSwitch_Script.h"

#include <string>

#include "Debug/Console.h"
#include "IO/LoadSave.h"
#include "Option/GameChange.h"
#include "Option/Runner_State.h"
#include "Option/Switches.h"

const char* GameSwitch_LaunchArgument()
{
    return Switches_Get().launchArgument.c_str();
}

bool GameSwitch_Restarted()
{
    return !Runner_IsFirstRun();
}

void GameSwitch_Run(const char* nameText, const char* folderText)
{
    const std::string name = nameText ? nameText : "";
    // A save-area file wins over a bundle file of the same name. A name found in neither place is
    // still mapped to the save area and requested.
    const bool fromBundle = !LoadSave_SaveFileExists(name.c_str()) && LoadSave_BundleFileExists(name.c_str());
    const std::string game = fromBundle ? LoadSave_MapReadPath(name) : LoadSave_MapWritePath(name);
    const std::string saveFolder = LoadSave_MapWritePath(folderText ? folderText : "");
    if (game.empty()) return;  // a name the file areas refuse
    Runner_RequestGameChange(game, Runner_GameFilePath(), saveFolder);
    OutputConsoleOutput("Launching game from zug_player_run..\n");
}
