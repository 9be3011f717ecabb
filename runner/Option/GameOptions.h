// The game's runner options: the options chunk of the archive, with the
// defaults that hold until it is read.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GameOptions {
    // One byte per option flag bit (0x1 ... 0x8000000), indexed by bit number.
    uint8_t flag[28] = {};
    uint32_t valueA = 100;
    uint32_t windowColour = 0xFFFFFF;
    uint32_t colourDepth = 0, resolution = 0, frequency = 0;
    uint32_t valueB = 0, valueC = 0;
    uint8_t valueD = 1;              // only whether it is non-zero
    size_t archiveOffset = 0;
    uint8_t showErrors = 1;
    uint32_t drawColour = 0;         // "@@DrawColour"
    uint32_t startDrawColour = 0;
    bool drawColourSet = false;
    std::vector<std::string> constantNames, constantValues;
    std::string versionMajor, versionMinor;

    // (Inline: instance moves ask for the collision tree's flag.) The
    // byte of the highest bit set; none past the last flag.
    bool Flag(uint32_t bit) const
    {
        const uint32_t i = bit > 1 ? 31u - uint32_t(__builtin_clz(bit)) : 0u;
        return i < sizeof flag && flag[i] != 0;
    }
};

constexpr uint32_t Option_FullScreen = 0x1;
constexpr uint32_t Option_NewAudio = 0x4;
constexpr uint32_t Option_ShowCursor = 0x10;
constexpr uint32_t Option_SetDisplayMode = 0x80;
constexpr uint32_t Option_SwitchKey = 0x200;
constexpr uint32_t Option_FreezeInactive = 0x8000;
constexpr uint32_t Option_AbortAllErrors = 0x200000;
constexpr uint32_t Option_CollisionTree = 0x4000000;
constexpr uint32_t Option_BoundingBox = 0x8000000;

void Options_SetDefaults();
// False only for a newer-layout chunk whose version word is not 2, or a
// chunk too short for what it says it holds.
bool Options_Load(const uint8_t* data, size_t size);

// The module's record and its accessors.
#include "Option/Option_State.h"
