/*
 * Writes the header and the flags kept beside it in the archive state. Only
 * GameHeader_SetPreScanned derives the flags from a header; the other setters change one side and
 * leave the other alone.
 */
#include "Archive/GameHeader.h"

// Replaces every header field but leaves the flags as the pre-scan or the single setters made
// them.
void GameHeader_Set(const GameHeader& header)
{
    g_Archive.header = header;
}

void GameHeader_SetPreScanned(const GameHeader& header, bool steamForced)
{
    g_Archive.header = header;
    // Info flags 0x9000 turn on both Steam support and the object mode. steamForced can only add
    // Steam support, never take it away.
    g_Archive.steamEnabled = (header.infoFlags & InfoFlag_Steam) != 0 || steamForced;
    g_Archive.objectMode = (header.infoFlags & InfoFlag_ScriptObjectMode) != 0;
    g_Archive.newerFormat = header.majorVersion >= 2;
}

void GameHeader_SetGameId(int gameId)
{
    g_Archive.header.gameId = gameId;
}

void GameHeader_ClearRunValues()
{
    g_Archive.header.gameId = 0;
    g_Archive.header.value64A = 0;
    g_Archive.header.value64B = 0;
}

void GameHeader_ForgetProjectName()
{
    g_Archive.header.projectName.clear();
}

void Archive_SetGeneration(int generation)
{
    g_Archive.generation = generation;
}

void Archive_ResetFlags()
{
    g_Archive.generation = 800;
    g_Archive.newerFormat = false;
    g_Archive.objectMode = false;
    g_Archive.steamEnabled = false;
}

void Archive_SetNewerFormat(bool on)
{
    g_Archive.newerFormat = on;
}

void Archive_SetObjectMode(bool on)
{
    g_Archive.objectMode = on;
}

void Archive_SetSteamEnabled(bool on)
{
    g_Archive.steamEnabled = on;
}
