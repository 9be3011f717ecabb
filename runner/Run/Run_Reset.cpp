/*
 * Deletes carried instances and rooms before overwriting g_RunLoop, whose lists hold their
 * pointers.
 */
#include "Run/RunLoop_State.h"

#include "Run/GameSave.h"
#include "Run/Run_Room.h"

void Run_Reset()
{
    GameSave_ClearQueue();
    Run_FreeCarriedInstances();
    RoomArray_SetLength(0);
    g_RunLoop = RunLoop_State{};
}
