#include "Room/Room_Pending.h"

int32_t Run_PendingRoom = RoomRequest::None;

void Room_SetPending(int32_t request)
{
    Run_PendingRoom = request;
}

void Room_ClearPending()
{
    Run_PendingRoom = RoomRequest::None;
}

void Room_RequestGameEnd()
{
    Run_PendingRoom = RoomRequest::EndGame;
}

void Room_RequestGameRestart()
{
    Run_PendingRoom = RoomRequest::Restart;
}

void Room_RequestAbort()
{
    Run_PendingRoom = RoomRequest::Abort;
}
