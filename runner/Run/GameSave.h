// Saved games: what the room and game builtins and the step ask of them.
// Until saved games are built nothing is written and no load is queued.
#pragma once
#include <cstdint>

bool GameSave_ToFile(const char* name);
// Writes the saved game into the buffer; nothing for an id without one.
void GameSave_ToBuffer(int32_t bufferId);
bool GameSave_QueueLoadFile(const char* name);
bool GameSave_QueueLoadBuffer(int32_t bufferId);
// At the step's safe point: performs a queued load; true when one ran and succeeded.
bool GameSave_PerformQueuedLoad();
