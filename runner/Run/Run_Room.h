// Start and end of the game and of rooms: the run-time rooms (clones of
// the templates, one slot per room index), the current room index and the
// carry list that takes persistent instances from one room to the next.
#pragma once
#include <cstdint>

#include "Run/RunLoop_State.h"

class CGameRoom;
class CInstance;

// The current room index (the built-in room); -1 before the first room.
inline int32_t Run_CurrentRoomIndex()
{
    return g_RunLoop.roomIndex;
}
// A current room index set apart from a room start (tests, a saved game).
void Run_SetRoomIndex(int32_t index);
// No current room index (a new runner state, tests).
void Run_ClearRoomIndex();

void Run_StartGame();
void Run_FinishGame();
void Run_SwitchRoom(int32_t room);
void Run_EndRoom(bool gameEnd);
void Run_StartRoom(int32_t room, bool gameStart);
// Shutdown: every instance left in the carry list is deleted.
void Run_FreeCarriedInstances();
// The collision tree afresh for the current room alone (after a saved game
// replaced every room), each of its instances due for a collision check.
void Run_ResetCollisionTree();

// The run-time rooms: n = 0 deletes every room and frees the array;
// otherwise the array takes n slots (new slots null).
void RoomArray_SetLength(int32_t n);
int32_t RoomArray_GetLength();
// The run-time room of an index, null when it has not run or is out of range.
CGameRoom* RoomArray_Get(int32_t index);
// Puts the room into a slot inside the array (a loaded game); the room that
// was there is not deleted.
void RoomArray_Set(int32_t index, CGameRoom* room);

// The carry list as it stands (between a room's end and the next start).
int32_t Run_CarriedCount();
CInstance* Run_CarriedInstance(int32_t i);
