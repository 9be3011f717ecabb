// The handle tables of the text-file and binary-file builtins: 32 records
// each, ids 1 to 31 handed out lowest first, id 0 never.
#pragma once
#include <cstdint>

struct BufferFile;

constexpr int FILE_SLOT_COUNT = 32;

enum : int { TEXT_FILE_FREE = 0, TEXT_FILE_READ = 1, TEXT_FILE_WRITE = 2 };

struct TextFileSlot {
    char* name; // owned copy of the full path chosen at open
    BufferFile* file;
};

struct BinaryFileSlot {
    char* name; // owned copy of the full path chosen at open
    int mode;   // 0 read, 1 write, other: read and write (as the script passed it)
    BufferFile* file;
};

// A text slot's state (free, read or write) and file; ids outside 1..31 are
// free and have none.
int File_TextSlotState(int id);
BufferFile* File_TextSlotFile(int id);
// The binary slot when it is in use, else null; ids outside 1..31 have none.
const BinaryFileSlot* File_BinarySlotInUse(int id);

// Clear the tables (files still open are forgotten, not saved).
void File_InitTextSlots();
void File_InitBinarySlots();
// The lowest free id from 1, or -1.
int File_FreeTextSlot();
int File_FreeBinarySlot();
// The slot takes the file, a copy of its name and its state (read or write)
// or mode.
void File_TakeTextSlot(int id, const char* name, BufferFile* file, int state);
void File_TakeBinarySlot(int id, const char* name, int mode, BufferFile* file);
// The binary slot's file starts again, empty and open for writing.
void File_RewriteBinarySlot(int id);
// Closes the text slot's file (saving it when open for writing) and frees it.
void File_CloseTextSlot(int id);
// Closes the binary slot's file (saving it when open for writing), frees the
// name and the id.
void File_CloseBinarySlot(int id);
// Shutdown: every binary file still open is closed as file_bin_close does.
void File_CloseAllBinary();

char* File_CopyName(const char* text);
