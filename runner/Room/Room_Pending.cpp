#include "Room/Room_Pending.h"

int32_t Run_PendingRoom = -1;

void Room_SetPending(int32_t request)
{
    Run_PendingRoom = request;
}

void Room_ClearPending()
{
    Run_PendingRoom = -1;
}

void Room_RequestGameEnd()
{
    Run_PendingRoom = -100;
}

void Room_RequestGameRestart()
{
    Run_PendingRoom = -200;
}

void Room_RequestAbort()
{
    Run_PendingRoom = -400;
}
