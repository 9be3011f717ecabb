/*
 * Turns room movement and game end calls into pending requests; no room is started or ended here.
 * Next, previous and restart work out an index from the current room and pass it through
 * Run_GotoRoom, which checks that the room exists.
 */
#include "Run/Run_RoomRequests.h"

#include <cstdio>

#include "Archive/GameHeader.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Runtime.h"
#include "Room/Room_Table.h"
#include "Run/Run_Frame.h"
#include "Run/Run_Room.h"
#include "Run/Run_State.h"

const char* Run_MessageWithNumber(const char* message, int32_t n)
{
    // The next call overwrites this text, so use or copy the result first; longer text is cut to
    // 1023 characters.
    static char buffer[1024];
    std::snprintf(buffer, sizeof buffer, "%s%d", message ? message : "", int(n));
    return buffer;
}

void Run_GotoRoom(int32_t room)
{
    Room_SetPending(room);
    RunState_SetTransitionKind(0);
    // The abort comes after Room_SetPending, so it is the last request made when the room does not
    // exist.
    if (!Room_Exists(room)) {
        Error_Runtime("%s", Run_MessageWithNumber("Unexisting room number: ", room));
        Room_RequestAbort();
    }
}

void Run_GotoPreviousRoom()
{
    // The end of the room order is tested first, so Room_Previous is not asked for a room before
    // the first.
    if (Run_CurrentRoomIndex() == Room_First()) {
        Error_Runtime("Moving to previous room before the first room.");
        Room_RequestAbort();
        return;
    }
    Run_GotoRoom(Room_Previous(Run_CurrentRoomIndex()));
}

void Run_GotoNextRoom()
{
    if (Run_CurrentRoomIndex() == Room_Last()) {
        Error_Runtime("Moving to next room after the last room.");
        Room_RequestAbort();
        return;
    }
    Run_GotoRoom(Room_Next(Run_CurrentRoomIndex()));
}

void Run_RestartRoom()
{
    Run_GotoRoom(Run_CurrentRoomIndex());
}

void Run_EndGame()
{
    Room_RequestGameEnd();
}

void Game_RequestEnd()
{
    Room_RequestGameEnd();
}

void Game_RequestRestart()
{
    Room_RequestGameRestart();
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Game restarted", 2);
}
