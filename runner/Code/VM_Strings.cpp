#include "Code/VM_Strings.h"

#include "Archive/ArchiveReader.h"
#include "Archive/GameArchive.h"
#include "Platform/SharedString.h"

namespace {

// The STRG chunk of the loaded image, found once per image.
struct StringChunk {
    const uint8_t* image = nullptr;
    uint32_t serial = 0;
    size_t at = 0, size = 0;
};
// The game's entries made records, for the table they were made from (the
// archive's image and serial; none for the strings set in its place).
struct GameRecords {
    std::vector<SharedString*> records;
    const uint8_t* image = nullptr;
    uint32_t serial = 0;
};
// The game's strings set in place of the archive's (tests, generated
// games), the debug strings, where the archive keeps its own, and the
// game's entries made records.
struct VMStrings_State {
    std::vector<std::string> gameOverride;
    std::vector<std::string> debug;
    StringChunk chunk;
    GameRecords made;
};
VMStrings_State s_strings;

void DropGameRecords()
{
    for (SharedString*& r : s_strings.made.records) r = SharedString_Release(r);
    s_strings.made.records.clear();
}

void FindChunk()
{
    const GameArchiveState& g = GameArchive_Get();
    if (s_strings.chunk.image != g.image || s_strings.chunk.serial != g.imageSerial) {
        s_strings.chunk = StringChunk{g.image, g.imageSerial, 0, 0};
        Archive_WalkChunks(g.image, g.length, nullptr, [](uint32_t tag, size_t at, size_t size) {
            if (tag == Archive_Tag("STRG") && s_strings.chunk.at == 0) {
                s_strings.chunk.at = at;
                s_strings.chunk.size = size;
            }
        });
    }
}

const char* FromArchive(int32_t index)
{
    const GameArchiveState& g = GameArchive_Get();
    if (!g.image) return nullptr;
    FindChunk();
    if (s_strings.chunk.at == 0 || index < 0) return nullptr;
    CArchiveReader a(g.image, g.length);
    uint32_t count = 0, entry = 0, length = 0;
    if (!a.U32(s_strings.chunk.at, &count) || uint32_t(index) >= count) return nullptr;
    if (size_t(index) * 4 + 8 > s_strings.chunk.size) return nullptr;
    if (!a.U32(s_strings.chunk.at + 4 + size_t(index) * 4, &entry) || !a.U32(entry, &length)) return nullptr;
    if (!a.Has(entry + 4, size_t(length) + 1)) return nullptr;
    return a.String(entry + 4);
}

} // namespace

const char* VM_GameString(int32_t index)
{
    if (!s_strings.gameOverride.empty()) {
        if (index < 0 || size_t(index) >= s_strings.gameOverride.size()) return nullptr;
        return s_strings.gameOverride[size_t(index)].c_str();
    }
    return FromArchive(index);
}

namespace {

// VM_GameStringRecord's way for a record not made yet, or made for another game.
[[gnu::noinline]] SharedString* MakeGameStringRecord(int32_t index)
{
    GameRecords& made = s_strings.made;
    const GameArchiveState& g = GameArchive_Get();
    const uint8_t* image = s_strings.gameOverride.empty() ? g.image : nullptr;
    const uint32_t serial = s_strings.gameOverride.empty() ? g.imageSerial : 0;
    if (made.image != image || made.serial != serial) {
        DropGameRecords();
        made.image = image;
        made.serial = serial;
    }
    if (index >= 0 && size_t(index) < made.records.size() && made.records[size_t(index)]) {
        SharedString* r = made.records[size_t(index)];
        r->IncRef();
        return r;
    }
    const char* text = VM_GameString(index);
    if (!text) return nullptr;
    if (size_t(index) >= made.records.size()) made.records.resize(size_t(index) + 1, nullptr);
    SharedString* r = new SharedString(text);
    made.records[size_t(index)] = r;
    r->IncRef();
    return r;
}

} // namespace

SharedString* VM_GameStringRecord(int32_t index)
{
    // A record made for the game that runs is taken without saving a register.
    const GameRecords& made = s_strings.made;
    if (s_strings.gameOverride.empty() && index >= 0 && size_t(index) < made.records.size()) {
        const GameArchiveState& g = GameArchive_Get();
        SharedString* r = made.records[size_t(index)];
        if (r && made.image == g.image && made.serial == g.imageSerial) {
            r->IncRef();
            return r;
        }
    }
    return MakeGameStringRecord(index);
}

int32_t VM_GameStringCount()
{
    if (!s_strings.gameOverride.empty()) return int32_t(s_strings.gameOverride.size());
    const GameArchiveState& g = GameArchive_Get();
    if (!g.image) return 0;
    FindChunk();
    uint32_t count = 0;
    if (s_strings.chunk.at == 0 || !CArchiveReader(g.image, g.length).U32(s_strings.chunk.at, &count)) return 0;
    // Entries the chunk cannot hold do not count.
    const size_t room = s_strings.chunk.size >= 4 ? (s_strings.chunk.size - 4) / 4 : 0;
    return int32_t(count < room ? count : room);
}

const char* VM_DebugString(int32_t index)
{
    if (index < 0 || size_t(index) >= s_strings.debug.size()) return nullptr;
    return s_strings.debug[size_t(index)].c_str();
}

void VM_SetGameStrings(const std::vector<std::string>& texts)
{
    s_strings.gameOverride = texts;
    DropGameRecords();
}

void VM_SetDebugStrings(const std::vector<std::string>& texts)
{
    s_strings.debug = texts;
}
