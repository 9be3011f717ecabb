/*
 * Keeps the open text and binary files of scripts in two fixed tables, indexed by the handle a
 * script holds. A caller asks for a free id, opens the file itself and then takes the slot. From
 * then on the slot owns the file and a copy of its name, until closing the slot releases both. Ids
 * run from 1 to FILE_SLOT_COUNT - 1; entry 0 is never handed out.
 */
#include "IO/File_Slots.h"

#include <cstring>

#include "IO/BufferFile.h"
#include "Platform/MemoryManager.h"

namespace {

// Both handle tables, owned here and reached through the functions below.
struct File_SlotTables {
    TextFileSlot text[FILE_SLOT_COUNT];
    int textState[FILE_SLOT_COUNT];
    BinaryFileSlot binary[FILE_SLOT_COUNT];
    bool binaryInUse[FILE_SLOT_COUNT];
};

File_SlotTables s_slots;

} // namespace

int File_TextSlotState(int id)
{
    // An id out of range reads as a free slot, so callers need no range check of their own.
    return id < 1 || id >= FILE_SLOT_COUNT ? TEXT_FILE_FREE : s_slots.textState[id];
}

BufferFile* File_TextSlotFile(int id)
{
    return id < 1 || id >= FILE_SLOT_COUNT ? nullptr : s_slots.text[id].file;
}

const BinaryFileSlot* File_BinarySlotInUse(int id)
{
    if (id < 1 || id >= FILE_SLOT_COUNT || !s_slots.binaryInUse[id]) return nullptr;
    // Points into the table itself, so what it shows changes when the slot is closed or taken
    // again.
    return &s_slots.binary[id];
}

// Zeroes the table without closing anything, so it must run while no text slot is in use;
// otherwise the open files and their names would be lost. The same holds for the binary table
// below.
void File_InitTextSlots()
{
    std::memset(s_slots.text, 0, sizeof s_slots.text);
    std::memset(s_slots.textState, 0, sizeof s_slots.textState);
}

void File_InitBinarySlots()
{
    std::memset(s_slots.binary, 0, sizeof s_slots.binary);
    std::memset(s_slots.binaryInUse, 0, sizeof s_slots.binaryInUse);
}

int File_FreeTextSlot()
{
    // The lowest free id wins, so the id of a closed file is soon given out again.
    for (int id = 1; id < FILE_SLOT_COUNT; ++id)
        if (s_slots.textState[id] == TEXT_FILE_FREE) return id;
    return -1;
}

int File_FreeBinarySlot()
{
    for (int id = 1; id < FILE_SLOT_COUNT; ++id)
        if (!s_slots.binaryInUse[id]) return id;
    return -1;
}

// The id is not checked here: it must come from File_FreeTextSlot, with -1 ruled out first. An
// occupied slot would lose its old name and file.
void File_TakeTextSlot(int id, const char* name, BufferFile* file, int state)
{
    s_slots.text[id].name = File_CopyName(name);
    s_slots.text[id].file = file;
    s_slots.textState[id] = state;
}

void File_TakeBinarySlot(int id, const char* name, int mode, BufferFile* file)
{
    BinaryFileSlot& slot = s_slots.binary[id];
    slot.name = File_CopyName(name);
    slot.mode = mode;
    slot.file = file;
    s_slots.binaryInUse[id] = true;
}

void File_RewriteBinarySlot(int id)
{
    BinaryFileSlot& slot = s_slots.binary[id];
    // Closing comes first because that is when a file opened for writing is saved, and the same
    // name is opened again next. The slot's own copy of the name stays valid throughout.
    BufferFile_Close(slot.file);
    slot.file = BufferFile_Open(slot.name, "wb+");
    slot.mode = 1;
}

void File_CloseTextSlot(int id)
{
    if (id < 1 || id >= FILE_SLOT_COUNT) return;
    TextFileSlot& slot = s_slots.text[id];
    // A free slot owns nothing, so closing the same id twice releases nothing the second time.
    if (s_slots.textState[id] != TEXT_FILE_FREE) {
        MemoryManager_Free(slot.name);
        BufferFile_Close(slot.file);
    }
    slot.name = nullptr;
    slot.file = nullptr;
    s_slots.textState[id] = TEXT_FILE_FREE;
}

void File_CloseBinarySlot(int id)
{
    if (id < 1 || id >= FILE_SLOT_COUNT) return;
    BinaryFileSlot& slot = s_slots.binary[id];
    BufferFile_Close(slot.file);
    MemoryManager_Free(slot.name);
    // Drops the pointers just released, so that no later call on this id can reach them.
    slot = BinaryFileSlot{};
    s_slots.binaryInUse[id] = false;
}

void File_CloseAllBinary()
{
    for (int id = 1; id < FILE_SLOT_COUNT; ++id)
        if (s_slots.binaryInUse[id]) File_CloseBinarySlot(id);
}

char* File_CopyName(const char* text)
{
    // A null name is stored as an empty text. The copy belongs to the slot and is freed when the
    // slot closes.
    if (!text) text = "";
    const size_t n = std::strlen(text);
    auto* copy = static_cast<char*>(MM_Alloc(n + 1, true));
    // Only the n characters are copied; the ending zero relies on MM_Alloc handing back a zeroed
    // block.
    std::memcpy(copy, text, n);
    return copy;
}
