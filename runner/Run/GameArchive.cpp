#include "Run/GameArchive.h"

#include "Code/CompiledGameLink.h"
#include "Debug/Console.h"
#include "Platform/MemoryManager.h"

GameArchiveState g_GameArchive;

void Archive_PreScan(const uint8_t*, size_t)
{
    // The header words are read here once the header reader exists.
}

bool LoadGameData()
{
    // The chunk readers arrive with the game model; until then no game loads.
    return false;
}

bool TXTR_Load(const uint8_t*, size_t)
{
    return true;
}

bool DebugInfo_Load(const uint8_t*, size_t)
{
    return true;
}

void GameData_Free()
{
    GameArchiveState& a = g_GameArchive;
    if (a.ownsImage && a.image) MemoryManager_Free(const_cast<uint8_t*>(a.image));
    a.image = nullptr;
    a.length = 0;
    a.ownsImage = false;
    delete a.link;
    a.link = nullptr;
    if (a.debugInfo) MemoryManager_Free(a.debugInfo);
    a.debugInfo = nullptr;
    a.debugInfoLength = 0;
}
