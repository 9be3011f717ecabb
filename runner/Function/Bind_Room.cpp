// Room and game builtins: moving between rooms (Run/Run_RoomRequests), the
// room order (Room/Room_Table), ending and restarting the game, saving and
// loading it (Run/GameSave), and sleep.
#include "Function/Bind.h"
#include "Function/Function_Room.h"
#include "Platform/Timer.h"
#include "Room/Room_Table.h"
#include "Run/GameSave.h"
#include "Run/Run_RoomRequests.h"

namespace {

using namespace binding;

// The script sees no answer from saving, loading or sleeping: the result
// stays as the call gave it.
void SaveToFile(const char* name)
{
    GameSave_ToFile(name);
}

void LoadFromFile(const char* name)
{
    GameSave_QueueLoadFile(name);
}

void LoadFromBuffer(int32_t buffer)
{
    GameSave_QueueLoadBuffer(buffer);
}

void SleepMilliseconds(int32_t milliseconds)
{
    Timer_Wait(int64_t(milliseconds) * 1000);
}

// Transitions are not supported: defining one, or asking for one, answers -1.
double NoTransition()
{
    return -1.0;
}

} // namespace

void Function_Room_RegisterBuiltins()
{
    Bind<Run_GotoRoom>("room_goto", 1, 0);
    Bind<Run_GotoPreviousRoom>("room_goto_previous", 0, 0);
    Bind<Run_GotoNextRoom>("room_goto_next", 0, 0);
    Bind<Room_PreviousOf>("room_previous", 1, 0);
    Bind<Room_NextOf>("room_next", 1, 0);
    Bind<Run_RestartRoom>("room_restart", 0, 0);
    Bind<Game_RequestEnd>("game_end", 0, 0);
    Bind<Game_RequestRestart>("game_restart", 0, 0);
    Bind<LoadFromFile>("game_load", 1, 0);
    Bind<SaveToFile>("game_save", 1, 0);
    Bind<GameSave_ToBuffer>("game_save_buffer", 1, 0);
    Bind<LoadFromBuffer>("game_load_buffer", 1, 0);
    Bind<NoTransition>("transition_define", 2, 1);
    Bind<NoTransition>("transition_exists", 1, 1);
    Bind<SleepMilliseconds>("sleep", 1, 0);
}
