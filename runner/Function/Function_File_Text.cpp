// file_text_*: text files through numbered handles over in-memory files.
#include <cstdio>
#include <cstring>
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
#include "Platform/MemoryManager.h"

namespace {

// Gives scripts text files by number, each number naming a slot that holds an in-memory BufferFile
// and a read or write state. The open calls get a free slot here, which presets the result to -1,
// then open the file and let Fill store it and return the number. Later calls pass that number as
// argument 0 and reach the file through ForReading or ForWriting, which reject a slot in another
// state. The read calls share the file's position, so each one continues where the last stopped.
// file_text_close ends the use of a slot.
int OpenSlot(RValue* result)
{
    RValue_SetReal(result, -1.0);
    const int id = File_FreeTextSlot();
    if (id < 0) Error_Runtime("Cannot open another file (maximum exceeded).");
    return id;
}

// The file a text file for writing is closed into: its place in the save
// area, or the script's own name when the save area refuses it (the close
// then fails naming it).
const char* WriteTarget(const std::string& path, const char* name)
{
    return path.empty() ? (name ? name : "") : path.c_str();
}

// Last step of the open calls: the slot is taken and the -1 from OpenSlot is replaced by the id. A
// call that returns earlier leaves the slot free.
void Fill(RValue* result, int id, const char* name, BufferFile* file, int state)
{
    File_TakeTextSlot(id, name, file, state);
    RValue_SetReal(result, id);
}

// Null means the error has already been raised, so callers just return and leave their result as
// it is.
BufferFile* ForReading(RValue* args)
{
    const int id = Arg_GetInt32(args, 0);
    if (File_TextSlotState(id) != TEXT_FILE_READ) {
        Error_Runtime("File is not opened for reading.");
        return nullptr;
    }
    return File_TextSlotFile(id);
}

// Files opened for appending pass as well, because both write opens store the same state.
BufferFile* ForWriting(RValue* args)
{
    const int id = Arg_GetInt32(args, 0);
    if (File_TextSlotState(id) != TEXT_FILE_WRITE) {
        Error_Runtime("File not opened for writing.");
        return nullptr;
    }
    return File_TextSlotFile(id);
}

void F_FileTextOpenRead(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int id = OpenSlot(result);
    if (id < 0) return;
    const char* name = Arg_GetString(args, 0);
    std::string path;
    if (LoadSave_SaveFileExists(name)) path = LoadSave_MapWritePath(name);
    else if (LoadSave_BundleFileExists(name)) path = LoadSave_MapReadPath(name);
    // A name found in neither area gives an empty path and is handled like a failed open: a
    // console line and -1, but no runtime error.
    BufferFile* file = path.empty() ? nullptr : BufferFile_Open(path.c_str(), "rt");
    if (!file) {
        Console_Output()->Output("ERROR!!! :: Failed to open file: %s\n", name ? name : "");
        return;
    }
    Fill(result, id, path.c_str(), file, TEXT_FILE_READ);
}

void F_FileTextOpenWrite(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int id = OpenSlot(result);
    if (id < 0) return;
    const char* name = Arg_GetString(args, 0);
    const std::string path = LoadSave_MapWritePath(name);
    // Makes the folder part of the path before the file is opened, so a script can write into a
    // folder that does not exist yet.
    File_CreateDirectoryOf(path);
    Fill(result, id, path.c_str(), BufferFile_Open(WriteTarget(path, name), "w"), TEXT_FILE_WRITE);
}

void F_FileTextOpenAppend(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const int id = OpenSlot(result);
    if (id < 0) return;
    const char* name = Arg_GetString(args, 0);
    const std::string path = LoadSave_MapWritePath(name);
    // Appending to a shipped file continues a copy of it in the save area.
    if (!path.empty() && !LoadSave_SaveFileExists(name) && LoadSave_BundleFileExists(name)) {
        size_t length = 0;
        void* data = LoadSave_ReadBundleFile(name, &length);
        // Has to happen before the open below, which then finds the shipped text at this path.
        // Once the copy exists, the save-area test above fails and later appends continue the copy
        // instead of starting over.
        if (data) LoadSave_WriteSaveFile(path.c_str(), data, length);
        MemoryManager_Free(data);
    }
    File_CreateDirectoryOf(path);
    Fill(result, id, path.c_str(), BufferFile_Open(WriteTarget(path, name), "a+"), TEXT_FILE_WRITE);
}

void F_FileTextOpenFromString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    RValue_SetReal(result, -1.0);
    // Checked before a slot is asked for, so a wrong type returns -1 with a console line even when
    // all slots are taken.
    if (RValue_Kind(&args[0]) != VALUE_STRING) {
        Console_Output()->Output("ERROR!!! :: wrong type for filename\n");
        return;
    }
    const int id = OpenSlot(result);
    if (id < 0) return;
    const char* text = RValue_GetText(&args[0]);
    // The length comes from strlen, so the text ends at its first zero byte; a null text opens as
    // an empty file.
    BufferFile* file = BufferFile_OpenFromMemory(text, text ? std::strlen(text) : 0);
    // There is no path behind this file, so a fixed label fills the slot's name.
    Fill(result, id, "FileFromString", file, TEXT_FILE_READ);
}

void F_FileTextClose(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    const int id = Arg_GetInt32(args, 0);
    // Ids run from 1 to FILE_SLOT_COUNT - 1. Slot 0 is refused like a number past the end.
    if (id < 1 || id >= FILE_SLOT_COUNT) {
        Error_Runtime("Trying to close text file that has not been opened.");
        return;
    }
    File_CloseTextSlot(id);
}

void F_FileTextEof(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (BufferFile* f = ForReading(args)) RValue_SetReal(result, BufferFile_IsEof(f) ? 1.0 : 0.0);
}

void F_FileTextEoln(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (BufferFile* f = ForReading(args)) RValue_SetReal(result, BufferFile_IsEoln(f) ? 1.0 : 0.0);
}

// Up to the next line break (left unread) or the end. A 0xFF byte inside the
// file is dropped; the 0xFF that stands for the end stops the read.
void F_FileTextReadString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    BufferFile* f = ForReading(args);
    if (!f) return;
    std::string text;
    text.reserve(1024);
    for (;;) {
        const int c = BufferFile_GetChar(f);
        if (c == '\r' || c == '\n') {
            // Steps back onto the break so that file_text_eoln and file_text_readln still see it.
            // In "ab\r\ncd" this call returns "ab" and leaves the position at 2; file_text_readln
            // then returns "\r\n" and moves it to 4.
            --f->position;
            break;
        }
        if (c == 0xFF) {
            // The position tells the two cases apart. In a 3-byte file whose last byte is 0xFF,
            // reading that byte brings the position to 3, not past the length, so it is dropped;
            // the next read brings it to 4 and ends the loop.
            if (f->position > f->length) break;
            continue;
        }
        text += char(c);
        // The usual way out at the end of a file, taken before a further read would move the
        // position past the length.
        if (BufferFile_IsEof(f)) break;
    }
    RValue_SetString(result, text.c_str());
}

// The rest of the line with its line break, or the rest of the file.
void F_FileTextReadln(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    BufferFile* f = ForReading(args);
    if (!f) return;
    std::string text;
    // The position can lie past the length after file_text_read_string, and the unsigned
    // subtraction below would then wrap around. At or past the end the result is an empty string.
    if (f->position < f->length) {
        const size_t start = f->position;
        const void* lf = std::memchr(f->data + start, '\n', f->length - start);
        // The + 1 takes the line feed into the result and puts the next read at the start of the
        // following line.
        const size_t end = lf ? size_t(static_cast<const uint8_t*>(lf) - f->data) + 1 : f->length;
        text.assign(reinterpret_cast<const char*>(f->data + start), end - start);
        f->position = end;
    }
    RValue_SetString(result, text.c_str());
}

void F_FileTextReadReal(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    BufferFile* f = ForReading(args);
    if (!f) return;
    // Zero is the answer when the read stores no number.
    double value = 0.0;
    BufferFile_ReadReal(f, &value);
    RValue_SetReal(result, value);
}

void F_FileTextWriteString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    if (BufferFile* f = ForWriting(args)) BufferFile_WriteText(f, Arg_GetString(args, 1));
}

void F_FileTextWriteReal(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    BufferFile* f = ForWriting(args);
    if (!f) return;
    char text[64];
    // %g keeps six significant digits, so 1234567 is written as "1.23457e+06". The space after it
    // keeps two numbers written in a row apart.
    std::snprintf(text, sizeof text, "%g ", Arg_GetReal(args, 1));
    BufferFile_WriteText(f, text);
}

void F_FileTextWriteln(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    if (BufferFile* f = ForWriting(args)) BufferFile_WriteText(f, "\n");
}

} // namespace

void Function_FileText_Register()
{
    Builtin_Register("file_text_open_from_string", F_FileTextOpenFromString, 1, 0);
    Builtin_Register("file_text_open_read", F_FileTextOpenRead, 1, 0);
    Builtin_Register("file_text_open_write", F_FileTextOpenWrite, 1, 0);
    Builtin_Register("file_text_open_append", F_FileTextOpenAppend, 1, 0);
    Builtin_Register("file_text_close", F_FileTextClose, 1, 0);
    Builtin_Register("file_text_read_string", F_FileTextReadString, 1, 0);
    Builtin_Register("file_text_read_real", F_FileTextReadReal, 1, 0);
    Builtin_Register("file_text_readln", F_FileTextReadln, 1, 0);
    Builtin_Register("file_text_eof", F_FileTextEof, 1, 0);
    Builtin_Register("file_text_eoln", F_FileTextEoln, 1, 0);
    Builtin_Register("file_text_write_string", F_FileTextWriteString, 2, 0);
    Builtin_Register("file_text_write_real", F_FileTextWriteReal, 2, 0);
    Builtin_Register("file_text_writeln", F_FileTextWriteln, 1, 0);
}
