#include "Run/Run_State.h"

#include "Archive/GameHeader.h"
#include "Graphics/Surface.h"
#include "IO/Runner_Directories.h"
#include "Option/Runner_State.h"
#include "Room/View.h"

void Run_InitState()
{
    RunState_Init();
    View_SetCurrent(0);
    GameHeader_SetGameId(0);
    Surface_ResetApplicationState();
}

void Run_FreeState()
{
    RunState_Free();
    Runner_SetGameFilePath(std::string());
    Runner_FreeGameDirectory();
    Surface_ResetApplicationState();
    GameHeader_ClearRunValues();
    // The global-scope object and the instance module's per-run values are
    // reset here once those modules exist.
}
