/*
 * Writes the single pending request in g_Room; requests do not queue, so a later call replaces an
 * earlier one.
 */
#include "Room/Room_Pending.h"

void Room_SetPending(int32_t request)
{
    g_Room.pendingRoom = request;
}

void Room_ClearPending()
{
    g_Room.pendingRoom = RoomRequest::None;
}

void Room_RequestGameEnd()
{
    g_Room.pendingRoom = RoomRequest::EndGame;
}

void Room_RequestGameRestart()
{
    g_Room.pendingRoom = RoomRequest::Restart;
}

void Room_RequestAbort()
{
    g_Room.pendingRoom = RoomRequest::Abort;
}
