#include "Run/GameSave.h"

bool GameSave_ToFile(const char*)
{
    return false;
}

void GameSave_ToBuffer(int32_t) {}

bool GameSave_QueueLoadFile(const char*)
{
    return false;
}

bool GameSave_QueueLoadBuffer(int32_t)
{
    return false;
}

bool GameSave_PerformQueuedLoad()
{
    return false;
}
