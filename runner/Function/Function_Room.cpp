/*
 * Exposes room changes, saving, loading, sleeping and ending the game to scripts as thin wrappers.
 * A call reads its arguments with the Arg_ readers, converts them where needed and hands them to
 * the room, save, game or timer code; no state is kept here. Only room_previous, room_next and the
 * two transition functions write a result, and the others leave it as the caller set it.
 */
#include "Function/Function_Room.h"

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Builtin.h"
#include "Platform/Timer.h"
#include "Room/Room_Table.h"
#include "Run/GameSave.h"
#include "Run/Run_Room.h"
#include "Run/Run_RoomRequests.h"

namespace {

FUNCTION_BUILTIN(F_RoomGoto)
{
    Run_GotoRoom(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_RoomGotoPrevious)
{
    Run_GotoPreviousRoom();
}

FUNCTION_BUILTIN(F_RoomGotoNext)
{
    Run_GotoNextRoom();
}

FUNCTION_BUILTIN(F_RoomPrevious)
{
    const int32_t room = Arg_GetInt32(args, 0);
    // The existence test comes first, so Room_Previous is asked only about a known room that has
    // one before it. A missing room and the first room both give -1.
    RValue_SetReal(result, !Room_Exists(room) || room == Room_First() ? -1.0 : double(Room_Previous(room)));
}

FUNCTION_BUILTIN(F_RoomNext)
{
    const int32_t room = Arg_GetInt32(args, 0);
    // Mirrors room_previous: a missing room and the last room both give -1.
    RValue_SetReal(result, !Room_Exists(room) || room == Room_Last() ? -1.0 : double(Room_Next(room)));
}

FUNCTION_BUILTIN(F_RoomRestart)
{
    Run_RestartRoom();
}

FUNCTION_BUILTIN(F_GameEnd)
{
    Game_RequestEnd();
}

FUNCTION_BUILTIN(F_GameRestart)
{
    Game_RequestRestart();
}

FUNCTION_BUILTIN(F_GameLoad)
{
    GameSave_QueueLoadFile(Arg_GetString(args, 0));
}

FUNCTION_BUILTIN(F_GameSave)
{
    GameSave_ToFile(Arg_GetString(args, 0));
}

FUNCTION_BUILTIN(F_GameSaveBuffer)
{
    GameSave_ToBuffer(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_GameLoadBuffer)
{
    GameSave_QueueLoadBuffer(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_TransitionDefine)
{
    // Reads no arguments and answers -1 whatever is passed, as does transition_exists.
    RValue_SetReal(result, -1.0);
}

FUNCTION_BUILTIN(F_TransitionExists)
{
    RValue_SetReal(result, -1.0);
}

FUNCTION_BUILTIN(F_Sleep)
{
    // Widened before the multiplication: 3000000 * 1000 would overflow 32 bits.
    Timer_Wait(int64_t(Arg_GetInt32(args, 0)) * 1000);
}

} // namespace

void Function_Room_RegisterBuiltins()
{
    Builtin_Register("room_goto", &F_RoomGoto, 1, 0);
    Builtin_Register("room_goto_previous", &F_RoomGotoPrevious, 0, 0);
    Builtin_Register("room_goto_next", &F_RoomGotoNext, 0, 0);
    Builtin_Register("room_previous", &F_RoomPrevious, 1, 0);
    Builtin_Register("room_next", &F_RoomNext, 1, 0);
    Builtin_Register("room_restart", &F_RoomRestart, 0, 0);
    Builtin_Register("game_end", &F_GameEnd, 0, 0);
    Builtin_Register("game_restart", &F_GameRestart, 0, 0);
    Builtin_Register("game_load", &F_GameLoad, 1, 0);
    Builtin_Register("game_save", &F_GameSave, 1, 0);
    Builtin_Register("game_save_buffer", &F_GameSaveBuffer, 1, 0);
    Builtin_Register("game_load_buffer", &F_GameLoadBuffer, 1, 0);
    Builtin_Register("transition_define", &F_TransitionDefine, 2, 1);
    Builtin_Register("transition_exists", &F_TransitionExists, 1, 1);
    Builtin_Register("sleep", &F_Sleep, 1, 0);
}
