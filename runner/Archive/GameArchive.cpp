/*
 * Holds the one archive state and the setters through which the load passes record what they find
 * in it. An image is set first, the offsets recorded afterwards refer to it or to the debug block,
 * and GameArchive_Free releases the memory and drops those offsets together, since they mean
 * nothing without their bytes. Two small helpers read the container tag and turn tag words into
 * text.
 */
#include "Archive/GameArchive.h"

#include "Host/Host_MappedFile.h"
#include "Platform/MemoryManager.h"

Archive_State g_Archive;

void GameArchive_SetLink(CompiledGameLink* link)
{
    g_Archive.archive.link = link;
}

// An earlier image is overwritten here, not released, so GameArchive_Free has to run first when
// the state is responsible for one. The serial goes up even when the new image has the same
// address.
void GameArchive_SetImage(uint8_t* image, size_t length, bool owned)
{
    GameArchiveState& a = g_Archive.archive;
    a.image = image;
    a.length = length;
    ++a.imageSerial;
    a.ownsImage = owned;
    a.mappedImage = false;
}

void GameArchive_SetMappedImage(uint8_t* image, size_t length)
{
    GameArchive_SetImage(image, length, false);
    // Set after GameArchive_SetImage, which clears it. Ownership stays false so that the mapping
    // is never handed to MemoryManager_Free.
    g_Archive.archive.mappedImage = true;
}

void GameArchive_SetDebugInfo(uint8_t* data, size_t length)
{
    g_Archive.archive.debugInfo = data;
    g_Archive.archive.debugInfoLength = length;
}

void GameArchive_SetDebugChunks(size_t dbgi, size_t scpt, size_t inst, uint32_t instCount)
{
    GameArchiveState& a = g_Archive.archive;
    a.debugDbgi = dbgi;
    a.debugScpt = scpt;
    a.debugInst = inst;
    a.debugInstCount = instCount;
}

void GameArchive_KeepFirstGamePath(const std::string& path)
{
    if (g_Archive.archive.firstGamePath.empty()) g_Archive.archive.firstGamePath = path;
}

void GameArchive_SetCodeChunk(size_t data, uint32_t entryCount)
{
    GameArchiveState& a = g_Archive.archive;
    a.hasCodeChunk = true;
    a.codeData = data;
    a.codeEntryCount = entryCount;
}

void GameArchive_SetVariChunk(size_t data, size_t words)
{
    g_Archive.archive.variData = data;
    g_Archive.archive.variWords = words;
}

void GameArchive_ClearPassRecords()
{
    GameArchiveState& a = g_Archive.archive;
    a.texturePageList = 0;
    a.texturePageListSize = 0;
    a.textureIds.clear();
    a.globalScripts.clear();
}

void GameArchive_AddGlobalScript(uint32_t codeId)
{
    g_Archive.archive.globalScripts.push_back(codeId);
}

void GameArchive_SetTexturePageList(size_t data, size_t size)
{
    g_Archive.archive.texturePageList = data;
    g_Archive.archive.texturePageListSize = size;
}

void GameArchive_ResetTextureIds(size_t count)
{
    g_Archive.archive.textureIds.assign(count, -1);
}

// The index must be below the count last given to GameArchive_ResetTextureIds; it is not checked
// here.
void GameArchive_SetTextureId(size_t index, int32_t id)
{
    g_Archive.archive.textureIds[index] = id;
}

void GameArchive_Free()
{
    GameArchiveState& a = g_Archive.archive;
    if (a.ownsImage && a.image) MemoryManager_Free(a.image);
    // The setters never leave both flags on, so only one of the two releases runs. Unmapping needs
    // the address and length, so it comes before they are cleared.
    if (a.mappedImage && a.image) {
        HostMappedFile mapped{a.image, a.length};
        Host_UnmapFile(&mapped);
    }
    a.mappedImage = false;
    a.image = nullptr;
    a.length = 0;
    a.ownsImage = false;
    a.link = nullptr;
    // The debug block is freed whenever there is one, so GameArchive_SetDebugInfo must be given a
    // block from the memory manager.
    if (a.debugInfo) MemoryManager_Free(a.debugInfo);
    a.debugInfo = nullptr;
    a.debugInfoLength = 0;
    a.debugDbgi = a.debugScpt = a.debugInst = 0;
    a.debugInstCount = 0;
    a.hasCodeChunk = false;
    a.codeData = 0;
    a.codeEntryCount = 0;
    a.variData = a.variWords = 0;
    a.texturePageList = a.texturePageListSize = 0;
    a.textureIds.clear();
    a.globalScripts.clear();
}

std::string Archive_TagText(uint32_t tag)
{
    std::string s(4, ' ');
    // The lowest byte is the first character: 0x384E4547 gives "GEN8".
    for (int i = 0; i < 4; ++i) s[size_t(i)] = static_cast<char>(tag >> (8 * i));
    return s;
}

bool Archive_IsContainer(const uint8_t* image, size_t length)
{
    uint32_t tag = 0;
    if (!CArchiveReader(image, length).U32(0, &tag) || length < 8) return false;
    // MROF is FORM with its four bytes reversed.
    return tag == Archive_Tag("FORM") || tag == Archive_Tag("MROF");
}
