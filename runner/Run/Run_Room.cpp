#include "Run/Run_Room.h"

#include "Run/Run_Frame.h"

// Until rooms exist, starting the game or a room only takes the request.
void Run_StartGame()
{
    Run_PendingRoom = -1;
}

void Run_FinishGame() {}

void Run_SwitchRoom(int)
{
    Run_PendingRoom = -1;
}

void Run_FreeCarriedInstances() {}
