// The game archive and the load passes: the header pre-scan, the main pass
// over the chunks, the texture chunk, the debug information beside the game
// and the release of it all at shutdown.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

struct CompiledGameLink;

struct GameArchiveState {
    const uint8_t* image = nullptr;   // the archive, used in place for the run
    size_t length = 0;
    bool ownsImage = false;           // read from a file (not embedded)
    CompiledGameLink* link = nullptr;
    uint8_t* debugInfo = nullptr;
    size_t debugInfoLength = 0;
    std::string firstGamePath;        // the game to return to after a game change
};

extern GameArchiveState g_GameArchive;

void Archive_PreScan(const uint8_t* archive, size_t length);
bool LoadGameData();
bool TXTR_Load(const uint8_t* chunk, size_t size);
bool DebugInfo_Load(const uint8_t* data, size_t length);
void GameData_Free();
