#include "Run/Run_State.h"

#include "Archive/GameHeader.h"
#include "Code/GlobalScriptObject.h"
#include "Code/ZuObjectBase.h"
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
    // A second game in this process (a game change) makes its own global
    // object: one kept from this game would hold this game's values, and its
    // load would size no variable tables for a link record of its own.
    GlobalScriptObject_Free();
    ObjectFreeList_DeleteAll();
}
