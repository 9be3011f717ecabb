// Game preparation: load the archive's chunks, run the prepare steps and
// start the game.
#include <cstdio>
#include <cstdlib>

#include "Archive/GameArchive.h"
#include "Code/Code_Variable.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/Variable_GlobalFlags.h"
#include "Debug/Console.h"
#include "Graphics/Window_MessageBox.h"
#include "Host/Host_Process.h"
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
    char text[256];
    if (first < 0)
        std::snprintf(text, sizeof text, "The game has no room to start: its room order is empty.");
    else
        std::snprintf(text, sizeof text, "The game has no room to start: its room order names room %d, which it does not have.", int(first));
    g_DebugConsole->Output("%s\n", text);
    Runner_ShowMessage(text);
    Host_Exit(1);
}

} // namespace

bool PrepareGame()
{
    std::srand(2101988);
    if (!LoadGameData()) {
        g_DebugConsole->Output("Failed to load the game\n");
        return false;
    }
    Variable_ResetGlobalFlags();
    g_QuietConsole->Output("PrepareGame()\n");
    if (!Run_PrepareResources()) return false;
    g_QuietConsole->Output("Run_Start\n");
    if (!Room_Exists(Room_First())) ExitWithoutRoomToStart();
    Run_Begin();
    return true;
}
