// The game archive: the image the runner reads and patches in place, the
// offsets the load passes keep into it, and the walk over its chunks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CompiledGameLink;

struct GameArchiveState {
    uint8_t* image = nullptr;         // the archive, used (and patched) in place
    // Counts the images set: a later game's image may lie where an earlier
    // one lay, so what is found once per image is kept by this number.
    uint32_t imageSerial = 0;
    size_t length = 0;
    bool ownsImage = false;           // read from a file into a block (not embedded)
    bool mappedImage = false;         // a file mapped where it lies
    CompiledGameLink* link = nullptr;
    uint8_t* debugInfo = nullptr;
    size_t debugInfoLength = 0;
    std::string firstGamePath;        // the game to return to after a game change

    // Kept by the passes (offsets into the image; 0: none).
    size_t texturePageList = 0;       // TPAG data
    size_t texturePageListSize = 0;
    std::vector<int32_t> textureIds;  // one per TXTR entry
    std::vector<uint32_t> globalScripts;  // GLOB code ids
    size_t variData = 0;
    size_t variWords = 0;
    bool hasCodeChunk = false;
    size_t codeData = 0;              // CODE data (count, then entry offsets)
    uint32_t codeEntryCount = 0;
    size_t debugDbgi = 0, debugScpt = 0, debugInst = 0;  // offsets into the debug block
    uint32_t debugInstCount = 0;
};

// The link record of the game being loaded (the previous one is deleted by
// the caller, which has its type).
void GameArchive_SetLink(CompiledGameLink* link);
void GameArchive_SetImage(uint8_t* image, size_t length, bool owned);
// A game file mapped by Host_MapFile, released by GameArchive_Free.
void GameArchive_SetMappedImage(uint8_t* image, size_t length);
void GameArchive_SetDebugInfo(uint8_t* data, size_t length);
// The offsets of the debug block's chunks.
void GameArchive_SetDebugChunks(size_t dbgi, size_t scpt, size_t inst, uint32_t instCount);
// Kept from the first game on: a game change leaves it.
void GameArchive_KeepFirstGamePath(const std::string& path);
// Records of the pre-scan: the CODE and VARI chunks.
void GameArchive_SetCodeChunk(size_t data, uint32_t entryCount);
void GameArchive_SetVariChunk(size_t data, size_t words);
// Before the load pass: no texture pages, texture ids or global scripts.
void GameArchive_ClearPassRecords();
void GameArchive_AddGlobalScript(uint32_t codeId);
void GameArchive_SetTexturePageList(size_t data, size_t size);
// count texture ids, each -1 until its texture is made.
void GameArchive_ResetTextureIds(size_t count);
void GameArchive_SetTextureId(size_t index, int32_t id);
// Frees the image and debug block it owns and forgets every record but the
// first game's path; the link record is the caller's to delete.
void GameArchive_Free();


// How a chunk walk ended early: a chunk head or body running past the end,
// or a head whose tag is not four printable characters (what follows is not
// a chain of chunks); at is that chunk's offset, tag its tag when the file
// still holds all four bytes of it (hasTag).
struct ArchiveWalkEnd {
    bool truncated = false;
    bool untagged = false;
    size_t at = 0;
    bool hasTag = false;
    uint32_t tag = 0;
};

// The chunk walk shared by both passes and the debug information: calls
// visit(tag, dataOffset, size) for every chunk that lies inside the image.
// Returns false when the size word does not match (nothing visited); the walk
// stops at a chunk that runs past the end or has no tag, and says so in *end.
template <typename Visit>
bool Archive_WalkChunks(const uint8_t* image, size_t length, ArchiveWalkEnd* end, Visit visit);

// True when each of the tag's four bytes is a printable character.
constexpr bool Archive_IsTag(uint32_t tag)
{
    for (int i = 0; i < 4; ++i) {
        const uint32_t c = (tag >> (8 * i)) & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

// True when the data can be a game archive: the container tag, in either
// byte order, and room for the size word after it.
bool Archive_IsContainer(const uint8_t* image, size_t length);

// Tag text of a chunk tag word ("ABCD").
std::string Archive_TagText(uint32_t tag);
constexpr uint32_t Archive_Tag(const char (&t)[5])
{
    return uint32_t(uint8_t(t[0])) | (uint32_t(uint8_t(t[1])) << 8) | (uint32_t(uint8_t(t[2])) << 16) |
           (uint32_t(uint8_t(t[3])) << 24);
}

#include "Archive/ArchiveReader.h"

template <typename Visit>
bool Archive_WalkChunks(const uint8_t* image, size_t length, ArchiveWalkEnd* end, Visit visit)
{
    CArchiveReader r(image, length);
    if (end) *end = ArchiveWalkEnd{};
    uint32_t sizeWord;
    if (!r.U32(4, &sizeWord) || size_t(sizeWord) + 8 != length) return false;
    size_t at = 8;
    while (at < length) {
        uint32_t tag, size;
        if (!r.U32(at, &tag) || !r.U32(at + 4, &size) || !r.Has(at + 8, size)) {
            if (end) {
                *end = ArchiveWalkEnd{true, false, at};
                end->hasTag = r.U32(at, &end->tag);
            }
            break;
        }
        if (!Archive_IsTag(tag)) {
            if (end) *end = ArchiveWalkEnd{false, true, at};
            break;
        }
        visit(tag, at + 8, size_t(size));
        at += 8 + size_t(size);
    }
    return true;
}

// The module's record and its accessors.
#include "Archive/Archive_State.h"
