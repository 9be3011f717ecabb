// Game preparation: load the archive's chunks, run the prepare steps and
// start the game.
#include <cstdlib>

#include "Archive/GameArchive.h"
#include "Code/Code_Variable.h"
#include "Code/Variable_BuiltIn.h"
#include "Code/Variable_GlobalFlags.h"
#include "Debug/Console.h"
#include "Main/Runner.h"
#include "Run/GameArchive_Load.h"
#include "Run/Run_Begin.h"
#include "Run/Run_PrepareResources.h"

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
    Run_Begin();
    return true;
}
