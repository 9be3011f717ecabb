// file_bin_*: byte files through numbered handles over in-memory files.
#include <cstdint>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_File.h"
#include "IO/BufferFile.h"
#include "IO/File_Folders.h"
#include "IO/File_Slots.h"
#include "IO/LoadSave.h"

namespace {

// Shared handle check: returns the slot, or raises the caller's message and returns null. Each
// handler has to test the result before touching the file.
const BinaryFileSlot* InUse(RValue* args, const char* message)
{
    const int id = Arg_GetInt32(args, 0);
    const BinaryFileSlot* slot = File_BinarySlotInUse(id);
    // The message goes through "%s" so that a percent sign in it could not be read as a format.
    if (!slot) Error_Runtime("%s", message);
    return slot;
}

void F_FileBinOpen(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Remains the answer when no slot is free or the file cannot be opened.
    RValue_SetReal(result, -1.0);
    // Only finds a free slot. It is looked up before any path work, so a full table neither
    // creates folders nor opens a file.
    const int id = File_FreeBinarySlot();
    if (id < 0) {
        Error_Runtime("Cannot open another file (maximum exceeded).");
        return;
    }
    const char* name = Arg_GetString(args, 0);
    const int mode = Arg_GetInt32(args, 1);
    std::string path;
    // A copy in the save area wins over the bundled one. A name found in neither gets the write
    // path, so a new file lands in the save area.
    if (LoadSave_SaveFileExists(name)) path = LoadSave_MapWritePath(name);
    else if (LoadSave_BundleFileExists(name)) path = LoadSave_MapReadPath(name);
    else path = LoadSave_MapWritePath(name);
    // Mode 0 only reads, so it must not leave new folders behind.
    if (mode != 0) File_CreateDirectoryOf(path);
    BufferFile* file = nullptr;
    // Mode 0 opens for reading, 1 for writing, and any other number for both.
    if (!path.empty()) file = BufferFile_Open(path.c_str(), mode == 0 ? "rb" : mode == 1 ? "wb" : "rw");
    if (!file) {
        Console_Output()->Output("Error opening binary file %s\n", name ? name : "");
        return;
    }
    // The slot is taken only once the file is open, so a failed open uses up no handle.
    File_TakeBinarySlot(id, path.c_str(), mode, file);
    RValue_SetReal(result, id);
}

void F_FileBinRewrite(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    if (InUse(args, "Trying to rewrite unopened file.")) File_RewriteBinarySlot(Arg_GetInt32(args, 0));
}

void F_FileBinClose(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    if (InUse(args, "Trying to close unopened file.")) File_CloseBinarySlot(Arg_GetInt32(args, 0));
}

void F_FileBinSeek(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    // Origin 0 counts from the start of the file, so the position is absolute.
    if (const BinaryFileSlot* slot = InUse(args, "File is not opened."))
        BufferFile_Seek(slot->file, Arg_GetInt64(args, 1), 0);
}

void F_FileBinSize(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const BinaryFileSlot* slot = InUse(args, "File is not opened.");
    if (!slot) return;
    // The size is found by seeking to the end, so the old position is saved first and restored
    // after. At byte 3 of a 10-byte file: tell gives 3, the seek gives 10, and the last seek
    // returns to 3. Without it, asking for the size would move the script's next read.
    const size_t at = BufferFile_Tell(slot->file);
    const size_t size = BufferFile_Seek(slot->file, 0, 2);
    BufferFile_Seek(slot->file, int64_t(at), 0);
    RValue_SetReal(result, double(size));
}

void F_FileBinPosition(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (const BinaryFileSlot* slot = InUse(args, "File is not opened."))
        RValue_SetReal(result, double(BufferFile_Tell(slot->file)));
}

// Files opened for writing only cannot be read; every other mode loaded the
// content and reads it.
void F_FileBinReadByte(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const BinaryFileSlot* slot = InUse(args, "File is not opened.");
    if (!slot) return;
    uint8_t byte = 0;
    // Mode 1 is tested first, so no read is tried on a write-only file. Reading past the end takes
    // the same branch and answers 0, which only the error tells apart from a real zero byte.
    if (slot->mode == 1 || BufferFile_Read(&byte, 1, 1, slot->file) != 1) {
        Error_Runtime("Error reading byte.");
        RValue_SetReal(result, 0.0);
        return;
    }
    RValue_SetReal(result, byte);
}

void F_FileBinWriteByte(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    const BinaryFileSlot* slot = InUse(args, "File is not opened.");
    // Writing to a file opened with mode 0 is ignored without an error.
    if (!slot || slot->mode == 0) return;
    // Only the low 8 bits are written: 256 gives 0, 300 gives 44 and -1 gives 255.
    const uint8_t byte = uint8_t(Arg_GetInt32(args, 1) & 0xFF);
    BufferFile_Write(&byte, 1, 1, slot->file);
}

} // namespace

void Function_FileBinary_Register()
{
    Builtin_Register("file_bin_open", F_FileBinOpen, 2, 0);
    Builtin_Register("file_bin_rewrite", F_FileBinRewrite, 1, 0);
    Builtin_Register("file_bin_close", F_FileBinClose, 1, 0);
    Builtin_Register("file_bin_position", F_FileBinPosition, 1, 0);
    Builtin_Register("file_bin_size", F_FileBinSize, 1, 0);
    Builtin_Register("file_bin_seek", F_FileBinSeek, 2, 0);
    Builtin_Register("file_bin_read_byte", F_FileBinReadByte, 1, 0);
    Builtin_Register("file_bin_write_byte", F_FileBinWriteByte, 2, 0);
}
