/*
 * Decodes the header chunk in two passes. The pre-scan takes the names, the version-dependent
 * words, the window settings and the major version; the main load takes the ids, the 64-bit values
 * and the room order, and sets the timer's rate. Both start from a copy of the current header and
 * publish it at the end, so fields a pass does not read keep their earlier values. The version
 * byte must be decoded first, because it decides which words exist and where the room order
 * starts.
 */
#include "Run/Header_Load.h"

#include "Archive/GameHeader.h"

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "Object/Instance_Table.h"
#include "Option/GameChange.h"
#include "Option/Switches.h"
#include "Room/GameRoom.h"
#include "Room/Room_Table.h"
#include "Run/Run_Frame.h"


// From version 10 on, the order starts right after the last version-dependent word. Version 13
// ends with word 30, so its order starts at word 31, which is byte 0x7C.
size_t Header_RoomOrderOffset(uint8_t v)
{
    if (v < 8) return 0x24;
    if (v <= 9) return 0x64;
    if (v == 10) return 0x68;
    if (v == 11) return 0x70;
    if (v == 12) return 0x78;
    if (v == 13) return 0x7C;
    return 0x80;
}

namespace {

// Returns the k-th 32-bit word. The read's result is not checked, so callers that need to know
// whether the data is there must test it themselves.
uint32_t Word(const CArchiveReader& h, size_t k)
{
    uint32_t v = 0;
    h.Word(0, k, &v);
    return v;
}

std::string StringAt(uint32_t offset)
{
    return Archive_Current().StringOrEmpty(offset);
}

// Window size and info flags, with "-inawindow" clearing full screen.
void ReadWindow(const CArchiveReader& h, GameHeader& g)
{
    g.windowWidth = static_cast<int>(Word(h, 15));
    g.windowHeight = static_cast<int>(Word(h, 16));
    g.infoFlags = Word(h, 17);
    if (Switches_Get().inAWindow) g.infoFlags &= ~InfoFlag_FullScreen;
}

// The words that depend on the version (10 and later).
void ReadVersionWords(const CArchiveReader& h, GameHeader& g)
{
    const uint8_t v = g.version;
    if (v >= 10) g.displayName = StringAt(Word(h, 25));
    // The low half comes first. Both halves are widened before the shift, since shifting a 32-bit
    // value by 32 is undefined.
    if (v >= 11) g.value64C = int64_t(uint64_t(Word(h, 26)) | (uint64_t(Word(h, 27)) << 32));
    // Versions before 12 have no mask word and get every bit set.
    g.featureMask = v >= 12 ? (uint64_t(Word(h, 28)) | (uint64_t(Word(h, 29)) << 32)) : ~0ull;
    if (v >= 13) g.steamAppId = Word(h, 30);
    if (v >= 14) g.word31 = Word(h, 31);
}

} // namespace

void Header_PreScan(const uint8_t* data, size_t size)
{
    CArchiveReader h(data, size);
    GameHeader g = GameHeader_Get();
    g.debuggerDisabled = static_cast<uint8_t>(Word(h, 0));
    // Word 0 packs two bytes: 0x0E01 gives version 14 and a debuggerDisabled of 1.
    g.version = static_cast<uint8_t>(Word(h, 0) >> 8);
    g.configName = StringAt(Word(h, 2));
    g.projectName = StringAt(Word(h, 10));
    g.gameId = static_cast<int>(Word(h, 5));
    ReadVersionWords(h, g);
    if (g.version > 7) ReadWindow(h, g);
    g.majorVersion = static_cast<int>(Word(h, 11));
    GameHeader_SetPreScanned(g, Runner_IsGameChangeWithExit());
}

bool Header_Load(const uint8_t* data, size_t size)
{
    CArchiveReader h(data, size);
    // Read into a copy, published when read and also when the room order is
    // bad (the words before it stay read).
    GameHeader g = GameHeader_Get();
    g.version = static_cast<uint8_t>(Word(h, 0) >> 8);
    g.debuggerDisabled = static_cast<uint8_t>(Word(h, 0));
    g.gameId = static_cast<int>(Word(h, 5));
    g.value64A = int64_t(uint64_t(Word(h, 6)) | (uint64_t(Word(h, 7)) << 32));
    g.value64B = int64_t(uint64_t(Word(h, 8)) | (uint64_t(Word(h, 9)) << 32));
    g.lastInstanceId = Word(h, 3);
    g.lastTileId = Word(h, 4);
    // Both id counters are set before the room order is checked, so they stay set even when the
    // load fails.
    Object_SetLastInstanceId(int32_t(g.lastInstanceId));
    Run_SetLastTileId(int32_t(g.lastTileId));
    if (g.version > 7) ReadWindow(h, g);

    // The room order: a count and that many room indices; a count that runs
    // past the chunk is a bad header.
    const size_t at = Header_RoomOrderOffset(g.version);
    uint32_t count = 0;
    g.roomOrder.clear();
    // This must precede the loop below, which relies on count and reads through the unchecked
    // Word.
    if (!h.U32(at, &count) || !h.Has(at + 4, size_t(count) * 4)) {
        GameHeader_Set(g);
        Console_Debug()->Output("Header: room order runs past the header chunk\n");
        return false;
    }
    // In version 14 the count is word 32 (0x80 / 4), so the indices start at word 33.
    for (uint32_t i = 0; i < count; ++i) g.roomOrder.push_back(static_cast<int32_t>(Word(h, at / 4 + 1 + i)));
    Room_LoadOrder(g.roomOrder);
    g.read = true;
    GameHeader_Set(g);

    if (g.version <= 13 || !Archive_NewerFormat()) return true;
    float fps = 0;
    // The rate lies 40 bytes past the end of the order. With version 14 and 3 rooms that is 128 +
    // 4 + 12 + 40 = byte 184. If it cannot be read, the timer is left alone and the load still
    // succeeds.
    if (h.F32(at + 4 + size_t(count) * 4 + 40, &fps)) Frame_GameTimer().SetFps(fps);
    return true;
}
