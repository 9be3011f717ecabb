// Game preparation: load the archive's chunks, run the prepare steps and
// start the game.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Archive/GameHeader.h"
#include "Code/ScriptObjectMode.h"
#include "Javascript/JS_Environment.h"
#include "Run/Run_ResourceObject.h"
#include "Archive/ArchiveDamage.h"
#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Code/Code_Variable.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/Variable_GlobalFlags.h"
#include "Debug/Console.h"
#include "Graphics/Window_MessageBox.h"
#include "Host/Host_Dialog.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"
#include "Option/GameChange.h"
#include "Option/Runner_State.h"
#include "Main/Runner.h"
#include "Run/GameArchive_Load.h"
#include "Run/Run_Begin.h"
#include "Room/Room_Table.h"
#include "Run/Run_PrepareResources.h"

namespace {

// A damaged or cut archive can load without error yet hold no room to start;
// the main loop would then step empty frames for ever, so say what is wrong
// and stop.
void ExitWithoutRoomToStart()
{
    const int32_t first = Room_First();
    std::string text = "The game has no room to start: ";
    if (first < 0)
        text += "its room order is empty";
    else
        text += "its room order names room " + std::to_string(first) + ", which it does not have";
    // A size word that does not match the file is the usual cause: nothing
    // was read at all, so say so, and which file it was.
    text += " (" + Runner_GameFilePath();
    const GameArchiveState& a = GameArchive_Get();
    uint32_t sizeWord = 0;
    if (CArchiveReader(a.image, a.length).U32(4, &sizeWord) && size_t(sizeWord) + 8 != a.length)
        text += ": its size word says " + std::to_string(sizeWord) + " bytes follow it, but " +
                std::to_string(a.length < 8 ? 0 : a.length - 8) + " do, so no chunk was read";
    text += ").";
    Console_Debug()->Output("%s\n", text.c_str());
    Runner_ShowMessage(text.c_str());
    Host_Exit(1);
}

// A game that cannot be loaded or prepared ends its pass without running.
// The process must not then report success: it ends with status 1, unless
// this run came from a game change with a game to return to, which the end
// of the pass then runs.
void FailRun()
{
    if (!Runner_IsGameChangeWithExit()) Runner_SetExitCode(1);
}

void ReportLoadFailure()
{
    std::string message = "Failed to load the game " + Runner_GameFilePath();
    if (!Archive_LoadFailure().empty()) message += ": " + Archive_LoadFailure();
    Host_PrintError(message);
    if (!Runner_IsHeadless() && Host_HasDisplay()) Runner_ShowMessage(message.c_str());
}

// Records the load left out (the game plays without them), each named on
// standard error as a failed load is.
void ReportLeftOut()
{
    for (const std::string& what : ArchiveDamage_LeftOut())
        Host_PrintError("The game " + Runner_GameFilePath() + " is damaged and plays without " + what);
}

} // namespace

bool PrepareGame()
{
    std::srand(2101988);
    if (!LoadGameData()) {
        Console_Debug()->Output("Failed to load the game\n");
        ReportLoadFailure();
        FailRun();
        return false;
    }
    ReportLeftOut();
    Variable_ResetGlobalFlags();
    // A game whose header asks for the object model gets its environment
    // on the global object; any other game pays nothing for it.
    Code_SetScriptObjectMode(Archive_ObjectMode());
    if (Archive_ObjectMode()) JS_InitEnvironment();
    Console_Quiet()->Output("PrepareGame()\n");
    if (!Run_PrepareResources()) {
        // The failed step has shown its message.
        FailRun();
        return false;
    }
    // Every resource exists by now: the object model names them on "resource".
    if (Archive_ObjectMode()) JS_CreateResourceObject();
    Console_Quiet()->Output("Run_Start\n");
    if (!Room_Exists(Room_First())) ExitWithoutRoomToStart();
    Run_Begin();
    return true;
}
