#include "Archive/GameHeader.h"

GameHeader g_GameHeader;
bool g_NewerFormat = false;
bool g_ObjectMode = false;
bool g_SteamEnabled = false;
int g_ArchiveGeneration = 800;

void GameHeader_Set(const GameHeader& header)
{
    g_GameHeader = header;
}

void GameHeader_SetPreScanned(const GameHeader& header, bool steamForced)
{
    g_GameHeader = header;
    g_SteamEnabled = (header.infoFlags & InfoFlag_Steam) != 0 || steamForced;
    g_ObjectMode = (header.infoFlags & InfoFlag_ScriptObjectMode) != 0;
    g_NewerFormat = header.majorVersion >= 2;
}

void GameHeader_SetGameId(int gameId)
{
    g_GameHeader.gameId = gameId;
}

void GameHeader_ClearRunValues()
{
    g_GameHeader.gameId = 0;
    g_GameHeader.value64A = 0;
    g_GameHeader.value64B = 0;
}

void GameHeader_ForgetProjectName()
{
    g_GameHeader.projectName.clear();
}

void Archive_SetGeneration(int generation)
{
    g_ArchiveGeneration = generation;
}

void Archive_ResetFlags()
{
    g_ArchiveGeneration = 800;
    g_NewerFormat = false;
    g_ObjectMode = false;
    g_SteamEnabled = false;
}
