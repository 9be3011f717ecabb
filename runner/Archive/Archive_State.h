// The archive module's state: the game archive and its records, the header
// and the flags that follow from it, and the reading of the archive (the
// reader, the bytes claimed, the first damage seen, the page items noted).
// The module owns it; others read it through the inline accessors below
// (builtins and draws ask for the format flag on every call) and the
// module's functions.
#pragma once
#include <string>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Archive/GameHeader.h"

// The archive being read and what its readers have taken from it.
struct ArchiveReading {
    CArchiveReader current;
    // Bytes copied out of the archive and bytes of records built from it,
    // each held under a limit that follows from the archive's length.
    size_t copied = 0;
    size_t built = 0;
    // The first damage a reader noted; empty when none.
    std::string firstDamage;
    // Damage the game loads without: what each reader left out.
    std::vector<std::string> leftOut;
    // Texture page items referred to by records, checked after the load.
    struct PageItem {
        uint32_t offset;
        const char* kind;
    };
    std::vector<PageItem> pageItems;
};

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
    ArchiveReading reading;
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
