// The game header: the values of the archive's header chunk that the rest of
// the runner reads. Defaults hold until a header is read.
#pragma once
#include <cstdint>
#include <string>

struct GameHeader {
    uint8_t debuggerDisabled = 1;
    int majorVersion = 1;
    std::string projectName;
    std::string displayName;
    int gameId = 0;
    int windowWidth = 800;
    int windowHeight = 480;
    uint32_t infoFlags = 0;
    int64_t value64A = 0;
    int64_t value64B = 0;
};

constexpr uint32_t InfoFlag_FullScreen = 0x1;
constexpr uint32_t InfoFlag_Steam = 0x1000;
constexpr uint32_t InfoFlag_SaveInConfig = 0x2000;
constexpr uint32_t InfoFlag_ScriptObjectMode = 0x8000;
constexpr uint32_t InfoFlag_BuiltinSplash = 0x10000;

extern GameHeader g_GameHeader;
// Set when the header's major version is 2 or more (layers, cameras, game timer).
extern bool g_NewerFormat;
