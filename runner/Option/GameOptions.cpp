/*
 * Reads the game's options chunk into g_Option and serves its named constants by index.
 * Options_Load picks one of two layouts by the sign of the first word; both loaders fill the same
 * fields and end in ReadConstants. Constants are appended to what is there, so
 * Options_SetDefaults, which clears everything, belongs before a load.
 */
#include "Option/GameOptions.h"

#include <cstdlib>
#include <cstring>

#include "Archive/ArchiveReader.h"
#include "Archive/GameHeader.h"
#include "Option/Options_Constants.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"

Option_State g_Option;

namespace {

// Position of a single-bit mask: 0x10 gives 4 and 0x800000 gives 23.
int BitIndex(uint32_t bit)
{
    int i = 0;
    while (bit > 1) {
        bit >>= 1;
        ++i;
    }
    return i;
}

void SetFlag(uint32_t bit, bool on)
{
    g_Option.options.flag[BitIndex(bit)] = on ? 1 : 0;
}

// The constants: "@@SleepMargin" and "@@DrawColour" are applied here; every
// other one is kept for the named constants. False when the list runs past
// the chunk or a name or value is not a text of the archive.
bool ReadConstants(const CArchiveReader& c, size_t at)
{
    GameOptions& o = g_Option.options;
    uint32_t n = 0;
    // The count is followed by 8 bytes a constant, two text offsets. Checking the whole list here
    // is why the reads in the loop go untested.
    if (!c.U32(at, &n) || !c.Has(at + 4, size_t(n) * 8)) return false;
    // The offsets count from the start of the archive, not of this chunk.
    const CArchiveReader& archive = Archive_Current();
    for (uint32_t i = 0; i < n; ++i) {
        uint32_t nameAt = 0, valueAt = 0;
        c.U32(at + 4 + 8 * i, &nameAt);
        c.U32(at + 8 + 8 * i, &valueAt);
        const char* name = archive.String(nameAt);
        const char* value = archive.String(valueAt);
        // Constants read before a bad entry stay in the lists.
        if (!name || !value) return false;
        if (std::strcmp(name, "@@SleepMargin") == 0) {
            Timer_SetSleepMargin(std::strtol(value, nullptr, 10));
        } else if (std::strcmp(name, "@@DrawColour") == 0) {
            // Base 0 accepts decimal as well as 0x notation.
            o.drawColour = static_cast<uint32_t>(std::strtoul(value, nullptr, 0));
            o.startDrawColour = o.drawColour;
            o.drawColourSet = true;
        } else {
            o.constantNames.emplace_back(name);
            o.constantValues.emplace_back(value);
            if (std::strcmp(name, "VersionMajor") == 0) o.versionMajor = value;
            if (std::strcmp(name, "VersionMinor") == 0) o.versionMinor = value;
        }
    }
    return true;
}

// All 16 words are read before a field changes, so a short chunk or a second word other than 2
// leaves the options as they were.
bool LoadNewer(const CArchiveReader& c)
{
    GameOptions& o = g_Option.options;
    uint32_t w[16] = {};
    for (size_t k = 0; k < 16; ++k)
        if (!c.Word(0, k, &w[k])) return false;
    if (w[1] != 2) return false;
    const uint32_t flags = w[2];
    for (int bit = 0; bit < 28; ++bit) {
        const uint32_t mask = 1u << bit;
        // For these versions the flag keeps the value it had before the load.
        if (mask == 0x800000 && GameHeader_Get().version <= 4) continue;
        o.flag[bit] = (flags & mask) ? 1 : 0;
    }
    o.valueA = w[4];
    o.windowColour = w[5];
    o.colourDepth = w[6];
    o.resolution = w[7];
    o.frequency = w[8];
    o.valueB = w[9];
    o.valueC = w[10];
    o.archiveOffset = w[13];
    o.valueD = w[14] != 0;
    // Word 15, the last one read above, is the constant count.
    return ReadConstants(c, 15 * 4);
}

// Here each flag has a word of its own, and any nonzero value turns it on.
bool LoadOlder(const CArchiveReader& c)
{
    GameOptions& o = g_Option.options;
    uint32_t w[36] = {};
    for (size_t k = 0; k < 36; ++k)
        if (!c.Word(0, k, &w[k])) return false;
    // Pairs of word index and flag mask: {6, 0x20} sets flag 5 from word 6.
    const uint32_t flagWords[][2] = {
        {0, 0x1},      {1, 0x2},      {2, 0x4},      {3, 0x8},       {4, 0x10},      {6, 0x20},
        {7, 0x40},     {9, 0x80},     {13, 0x100},   {15, 0x200},    {16, 0x400},    {17, 0x800},
        {18, 0x1000},  {19, 0x2000},  {20, 0x4000},  {22, 0x8000},   {23, 0x10000},  {27, 0x20000},
        {29, 0x40000}, {31, 0x100000}, {32, 0x200000}, {33, 0x400000},
    };
    for (auto& fw : flagWords) SetFlag(fw[1], w[fw[0]] != 0);
    if (GameHeader_Get().version > 4) SetFlag(0x800000, w[34] != 0);
    // This layout has no word for these two flags, so they are cleared whatever the defaults were.
    SetFlag(0x1000000, false);
    SetFlag(0x2000000, false);
    o.valueA = w[5];
    o.windowColour = w[8];
    o.colourDepth = w[10];
    o.resolution = w[11];
    o.frequency = w[12];
    o.valueB = w[14];
    o.valueC = w[21];
    o.archiveOffset = w[26];
    o.valueD = w[28] != 0;
    return ReadConstants(c, 35 * 4);
}

} // namespace

void Options_SetDefaults()
{
    GameOptions& o = g_Option.options;
    o = GameOptions{};
    // Runs after the reset, which would otherwise wipe these flags.
    for (uint32_t bit : {0x10u, 0x200u, 0x400u, 0x800u, 0x1000u, 0x2000u, 0x4000u, 0x10000u, 0x40000u})
        SetFlag(bit, true);
    o.valueD = 1;
    o.showErrors = 1;
}

bool Options_Load(const uint8_t* data, size_t size)
{
    CArchiveReader c(data, size);
    int32_t marker = 0;
    if (!c.I32(0, &marker)) return false;
    // The older layout has its first flag in this word, while a negative value marks the newer
    // one.
    const bool ok = marker < 0 ? LoadNewer(c) : LoadOlder(c);
    // The switch wins over the chunk, so it is applied after loading, even when loading failed.
    if (g_Option.switches.inAWindow) SetFlag(Option_FullScreen, false);
    return ok;
}

// Names and values are added in pairs, so this count bounds both lists. The two "@@" settings are
// not in it.
int32_t Options_GetConstantCount()
{
    return static_cast<int32_t>(g_Option.options.constantNames.size());
}

const char* Options_GetConstantName(int32_t index)
{
    if (index < 0 || index >= Options_GetConstantCount()) return nullptr;
    // The pointer belongs to the stored string and lasts only until the lists change.
    return g_Option.options.constantNames[size_t(index)].c_str();
}

const char* Options_GetConstantValue(int32_t index)
{
    if (index < 0 || index >= Options_GetConstantCount()) return nullptr;
    return g_Option.options.constantValues[size_t(index)].c_str();
}
