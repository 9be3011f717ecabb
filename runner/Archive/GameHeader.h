// The game header: the values of the archive's header chunk that the rest of
// the runner reads. Defaults hold until a header is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GameHeader {
    uint8_t debuggerDisabled = 1;
    uint8_t version = 0;
    int majorVersion = 1;
    std::string configName;
    std::string projectName;
    std::string displayName;
    uint32_t lastInstanceId = 0;
    uint32_t lastTileId = 0;
    int gameId = 0;
    int windowWidth = 800;
    int windowHeight = 480;
    uint32_t infoFlags = 0;
    int64_t value64A = 0;
    int64_t value64B = 0;
    int64_t value64C = 0;           // words 26-27
    uint64_t featureMask = ~0ull;   // all ones before version 12
    uint32_t steamAppId = 0;
    uint32_t word31 = 0;
    std::vector<int32_t> roomOrder;
    bool read = false;              // Header_Load ran
    size_t chunkOffset = 0;         // the header's data in the archive
};

constexpr uint32_t InfoFlag_FullScreen = 0x1;
constexpr uint32_t InfoFlag_Steam = 0x1000;
constexpr uint32_t InfoFlag_SaveInConfig = 0x2000;
constexpr uint32_t InfoFlag_ScriptObjectMode = 0x8000;
constexpr uint32_t InfoFlag_BuiltinSplash = 0x10000;

// Set apart from a header (tests, and games built without one).
void Archive_SetNewerFormat(bool on);
void Archive_SetObjectMode(bool on);
void Archive_SetSteamEnabled(bool on);

// A header read from the archive.
void GameHeader_Set(const GameHeader& header);
// The pre-scan's header with the flags that follow from it: the newer
// format, the object mode, and Steam support (an info flag, or forced by a
// game change that names a game to return to).
void GameHeader_SetPreScanned(const GameHeader& header, bool steamForced);
void GameHeader_SetGameId(int gameId);
// The end of a pass: the game id and the two 64-bit values go back to 0.
void GameHeader_ClearRunValues();
// A game change back to the exit game: the project name is read afresh.
void GameHeader_ForgetProjectName();
void Archive_SetGeneration(int generation);
// No archive read: GEN8, the older format, no object mode, no Steam support
// (a new runner state, tests); the header stays.
void Archive_ResetFlags();

// The module's record and its accessors.
#include "Archive/Archive_State.h"
