// Start and end of the game and of rooms.
#pragma once

void Run_StartGame();
void Run_FinishGame();
void Run_SwitchRoom(int room);
void Run_FreeCarriedInstances();
