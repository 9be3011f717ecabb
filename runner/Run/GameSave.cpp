/*
 * Writes the running state out as an image and carries a requested load from the call to the
 * moment it is performed. Both load requests end in the same queue slot, g_RunLoop.load.buffer; a
 * file load first copies its file into a new buffer and also records that id in load.fileBuffer.
 * The second id marks a buffer this code must delete, while a buffer queued by id stays with its
 * owner. In both fields -1 means none.
 */
#include "Run/GameSave.h"

#include <string>

#include "Archive/GameHeader.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Debug/Console.h"
#include "Debug/DebugLink.h"
#include "Debug/Error_Report.h"
#include "IO/LoadSave.h"
#include "IO/WriteFailure.h"
#include "Platform/MemoryManager.h"
#include "Run/GameSave_Image.h"
#include "Run/RunLoop_State.h"

namespace {

constexpr int kFileBufferSize = 131072;

void DropFileBuffer()
{
    if (g_RunLoop.load.fileBuffer >= 0) Buffer_Delete(g_RunLoop.load.fileBuffer);
    g_RunLoop.load.fileBuffer = -1;
}

} // namespace

bool GameSave_ToFile(const char* name)
{
    IBuffer buffer(kFileBufferSize, BUFFER_GROW, 1);
    GameSave_WriteImage(&buffer);
    if (!name) return false;
    if (LoadSave_WriteSaveFile(name, buffer.GetData(), size_t(buffer.UsedSize()))) return true;
    WriteFailure_Report("game_save", name);
    return false;
}

void GameSave_ToBuffer(int32_t bufferId)
{
    if (IBuffer* buffer = Buffer_Get(bufferId)) GameSave_WriteImage(buffer);
}

bool GameSave_QueueLoadBuffer(int32_t bufferId)
{
    // Only a queued file blocks a new request; a buffer queued by id is simply replaced.
    if (g_RunLoop.load.fileBuffer >= 0) {
        Console_Output()->Output("WARNING: Load game being ignored due to load game already queued\n");
        return false;
    }
    if (!Buffer_Get(bufferId)) {
        Console_Output()->Output("WARNING: No buffer available for %d\n", bufferId);
        return false;
    }
    g_RunLoop.load.buffer = bufferId;
    if (Archive_NewerFormat() && GameHeader_Get().debuggerDisabled == 0) Debug_AddTagName("Load game", 2);
    return true;
}

bool GameSave_QueueLoadFile(const char* name)
{
    if (!name) {
        Console_Output()->Output("WARNING: Game load failed, null filename passed\n");
        return false;
    }
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_MapWritePath(name);
    else if (LoadSave_BundleFileExists(name)) path = LoadSave_MapReadPath(name);
    size_t length = 0;
    void* data = LoadSave_ReadWholeFile(path, &length);
    if (!data) {
        Console_Output()->Output("WARNING: Game load failed, %s not found\n", path.c_str());
        return false;
    }
    // Buffer sizes are int here, so 2147483648 bytes or more would not survive the casts below.
    if (length > size_t(INT32_MAX)) {
        MemoryManager_Free(data);
        Console_Output()->Output("WARNING: Game load failed, %s is too large\n", path.c_str());
        return false;
    }
    // An empty file still gets a one-byte buffer.
    const int id = Buffer_Create(length > 0 ? int(length) : 1, BUFFER_GROW, 1);
    IBuffer* buffer = Buffer_Get(id);
    if (buffer) buffer->CopyIn(data, int(length), 0, int(length), 0);
    MemoryManager_Free(data);
    if (!buffer) return false;
    // The image is read from the buffer's position, so it must stand at the start.
    buffer->Seek(BUFFER_SEEK_START, 0);
    if (!GameSave_QueueLoadBuffer(id)) {
        // Reached when another file is already queued: the new copy goes, the earlier request
        // stays.
        Buffer_Delete(id);
        return false;
    }
    // Set only after queueing, because GameSave_QueueLoadBuffer refuses while this id is 0 or
    // more.
    g_RunLoop.load.fileBuffer = id;
    return true;
}

bool GameSave_PerformQueuedLoad()
{
    if (g_RunLoop.load.buffer < 0) return false;
    const int32_t id = g_RunLoop.load.buffer;
    // The request is used up before reading, so a failed load is not tried again on the next call.
    g_RunLoop.load.buffer = -1;
    bool loaded = false;
    if (IBuffer* buffer = Buffer_Get(id)) {
        GameSaveImage image;
        std::string error;
        if (GameSave_ReadImage(buffer, &image, &error)) {
            if (image.globalCountChanged) Error_ReportRuntime("Save game format has changed", false);
            GameSave_ApplyImage(&image);
            loaded = true;
        } else {
            Console_Output()->Output("WARNING: Game load failed, %s\n", error.c_str());
        }
    } else {
        Console_Output()->Output("WARNING: Game load failed, buffer %d no longer exists\n", id);
    }
    // Runs on success and failure alike, which lets the next file load be queued.
    DropFileBuffer();
    return loaded;
}

void GameSave_ClearQueue()
{
    g_RunLoop.load.buffer = -1;
    DropFileBuffer();
}
