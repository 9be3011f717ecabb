// The archive module's state: the game archive and its records, the header
// and the flags that follow from it. The module owns it; others read it
// through the inline accessors below (builtins and draws ask for the format
// flag on every call).
#pragma once
#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"

struct Archive_State {
    GameArchiveState archive;
    GameHeader header;
    // Set when the header's major version is 2 or more (layers, cameras,
    // game timer).
    bool newerFormat = false;
    // Info flag bit 15: the script object model.
    bool objectMode = false;
    // Steam support (info flag 0x1000, or a game change with an exit game).
    bool steamEnabled = false;
    // 800 for GEN8 archives, 700 for the older header tags.
    int generation = 800;
};
extern Archive_State g_Archive;

inline GameArchiveState& GameArchive_Get()
{
    return g_Archive.archive;
}
inline GameHeader& GameHeader_Get()
{
    return g_Archive.header;
}
inline bool Archive_NewerFormat()
{
    return g_Archive.newerFormat;
}
inline bool Archive_ObjectMode()
{
    return g_Archive.objectMode;
}
inline bool Archive_SteamEnabled()
{
    return g_Archive.steamEnabled;
}
inline int Archive_Generation()
{
    return g_Archive.generation;
}
