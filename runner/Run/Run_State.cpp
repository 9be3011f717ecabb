#include "Run/Run_State.h"

#include "Graphics/Surface.h"
#include "IO/Runner_Directories.h"
#include "Option/Runner_State.h"
#include "Room/View.h"
#include "Archive/GameHeader.h"

void Run_InitState()
{
    RunState& r = g_RunState;
    r.captionScore = "Score: '";
    r.captionLives = "Lives: ";
    r.captionHealth = "Health: ";
    r.running = 0;
    r.waitingForDebugger = 0;
    r.quitReceived = 0;
    r.transitionKind = 0;
    r.score = 0;
    r.showScore = true;
    r.showLives = false;
    r.showHealth = false;
    r.lives = -1;
    r.health = 100.0;
    r.captionManaged = false;
    r.drawEventEnabled = true;
    r.cursorSprite = -1;
    View_SetCurrent(0);
    r.stepCounter = 0;
    r.automaticDrawing = true;
    GameHeader_SetGameId(0);
    Surface_ResetApplicationState();
}

void Run_FreeState()
{
    RunState& r = g_RunState;
    r.captionScore.clear();
    r.captionLives.clear();
    r.captionHealth.clear();
    r.pendingLoadFile.clear();
    g_GameFilePath.clear();
    r.workingDirectory.clear();
    Runner_FreeGameDirectory();
    Surface_ResetApplicationState();
    GameHeader_ClearRunValues();
    // The global-scope object and the instance module's per-run values are
    // reset here once those modules exist.
}
