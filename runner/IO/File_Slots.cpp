#include "IO/File_Slots.h"

#include <cstring>

#include "IO/BufferFile.h"
#include "Platform/MemoryManager.h"

TextFileSlot g_TextFiles[FILE_SLOT_COUNT];
int g_TextFileState[FILE_SLOT_COUNT];
BinaryFileSlot g_BinaryFiles[FILE_SLOT_COUNT];
bool g_BinaryFileInUse[FILE_SLOT_COUNT];

void File_InitTextSlots()
{
    std::memset(g_TextFiles, 0, sizeof g_TextFiles);
    std::memset(g_TextFileState, 0, sizeof g_TextFileState);
}

void File_InitBinarySlots()
{
    std::memset(g_BinaryFiles, 0, sizeof g_BinaryFiles);
    std::memset(g_BinaryFileInUse, 0, sizeof g_BinaryFileInUse);
}

int File_FreeTextSlot()
{
    for (int id = 1; id < FILE_SLOT_COUNT; ++id)
        if (g_TextFileState[id] == TEXT_FILE_FREE) return id;
    return -1;
}

int File_FreeBinarySlot()
{
    for (int id = 1; id < FILE_SLOT_COUNT; ++id)
        if (!g_BinaryFileInUse[id]) return id;
    return -1;
}

void File_TakeTextSlot(int id, const char* name, BufferFile* file, int state)
{
    g_TextFiles[id].name = File_CopyName(name);
    g_TextFiles[id].file = file;
    g_TextFileState[id] = state;
}

void File_TakeBinarySlot(int id, const char* name, int mode, BufferFile* file)
{
    BinaryFileSlot& slot = g_BinaryFiles[id];
    slot.name = File_CopyName(name);
    slot.mode = mode;
    slot.file = file;
    g_BinaryFileInUse[id] = true;
}

void File_RewriteBinarySlot(int id)
{
    BinaryFileSlot& slot = g_BinaryFiles[id];
    BufferFile_Close(slot.file);
    slot.file = BufferFile_Open(slot.name, "wb+");
    slot.mode = 1;
}

void File_CloseTextSlot(int id)
{
    if (id < 1 || id >= FILE_SLOT_COUNT) return;
    TextFileSlot& slot = g_TextFiles[id];
    if (g_TextFileState[id] != TEXT_FILE_FREE) {
        MemoryManager_Free(slot.name);
        BufferFile_Close(slot.file);
    }
    slot.name = nullptr;
    slot.file = nullptr;
    g_TextFileState[id] = TEXT_FILE_FREE;
}

void File_CloseBinarySlot(int id)
{
    if (id < 1 || id >= FILE_SLOT_COUNT) return;
    BinaryFileSlot& slot = g_BinaryFiles[id];
    BufferFile_Close(slot.file);
    MemoryManager_Free(slot.name);
    slot = BinaryFileSlot{};
    g_BinaryFileInUse[id] = false;
}

void File_CloseAllBinary()
{
    for (int id = 1; id < FILE_SLOT_COUNT; ++id)
        if (g_BinaryFileInUse[id]) File_CloseBinarySlot(id);
}

char* File_CopyName(const char* text)
{
    if (!text) text = "";
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(n + 1, true));
    std::memcpy(copy, text, n);
    return copy;
}
