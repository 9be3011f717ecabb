// file_open_read ... file_writeln: the one legacy file without a handle.
#include <cstdio>
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_File.h"
#include "IO/File_Legacy.h"

namespace {

// Implements the script's older file calls over one stream kept by the File_Legacy functions, so
// no id is passed around. An open call comes first; after it, each read, write and eof call goes
// through Reading or Writing, which compare the shared state with the one the call needs. When
// that check fails, a runtime error is raised and the call ends with its result untouched. Closing
// makes no such check.
constexpr int MaxLegacyLine = 1024;

// The text is a parameter because file_eof words its error differently from the reads. It is
// passed through "%s" so that a percent sign in it is not taken as a format.
bool Reading(const char* message)
{
    if (File_LegacyState() == LEGACY_FILE_READ) return true;
    Error_Runtime("%s", message);
    return false;
}

bool Writing()
{
    if (File_LegacyState() == LEGACY_FILE_WRITE) return true;
    Error_Runtime("File not opened for writing.");
    return false;
}

void F_FileOpenRead(RValue*, CInstance*, CInstance*, int32_t, RValue* args)
{
    File_LegacyOpenRead(Arg_GetString(args, 0));
}

void F_FileOpenWrite(RValue*, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    if (!name) {
        Error_Runtime("Error opening file for writing.");
        return;
    }
    File_LegacyOpenWrite(name, false);
}

void F_FileOpenAppend(RValue*, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    if (!name) {
        Error_Runtime("Error opening file for appending.");
        return;
    }
    File_LegacyOpenWrite(name, true);
}

void F_FileClose(RValue*, CInstance*, CInstance*, int32_t, RValue*)
{
    File_LegacyClose();
}

void F_FileEof(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    // feof turns true only after a read has run into the end, not when the last byte has been
    // taken.
    if (Reading("File is not opened for reading."))
        RValue_SetReal(result, std::feof(File_LegacyStream()) ? 1.0 : 0.0);
}

void F_FileReadString(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Reading("File not opened for reading.")) return;
    std::string text;
    // The cap holds per call: of a line with 1500 characters, the first call returns 1024 and the
    // next one goes on with the other 476.
    while (int(text.size()) < MaxLegacyLine) {
        const int c = File_LegacyGetChar();
        // The character stays an int until this test, because EOF lies outside the range of byte
        // values and a cast to char would blur the two.
        if (c == EOF || c == '\n' || c == '\r') break;
        text += char(c);
    }
    RValue_SetString(result, text.c_str());
}

void F_FileReadln(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Reading("File not opened for reading.")) return;
    std::string text;
    while (int(text.size()) < MaxLegacyLine) {
        const int c = File_LegacyGetChar();
        if (c == EOF) break;
        text += char(c);
        // Tested after the append, so the line break is part of the result, which file_read_string
        // leaves out.
        if (c == '\n') break;
    }
    RValue_SetString(result, text.c_str());
}

void F_FileReadReal(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Reading("File not opened for reading.")) return;
    double value = 0.0;
    // The %lf conversion skips leading white space, line breaks included. Text that is no number,
    // or the end of the file, gives 0.
    if (std::fscanf(File_LegacyStream(), "%lf", &value) != 1) value = 0.0;
    RValue_SetReal(result, value);
}

void F_FileWriteString(RValue*, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (Writing()) File_LegacyWrite(Arg_GetString(args, 0));
}

void F_FileWriteReal(RValue*, CInstance*, CInstance*, int32_t, RValue* args)
{
    if (!Writing()) return;
    // Roomy on purpose: the largest double has 309 digits before the point in this format. 3.14159
    // becomes "3.1416" with four spaces in front, to fill ten columns.
    char text[512];
    std::snprintf(text, sizeof text, "%10.4f", Arg_GetReal(args, 0));
    File_LegacyWrite(text);
}

void F_FileWriteln(RValue*, CInstance*, CInstance*, int32_t, RValue*)
{
    if (Writing()) File_LegacyWrite("\n");
}

} // namespace

void Function_FileLegacy_Register()
{
    Builtin_Register("file_open_read", F_FileOpenRead, 1, 0);
    Builtin_Register("file_open_write", F_FileOpenWrite, 1, 0);
    Builtin_Register("file_open_append", F_FileOpenAppend, 1, 0);
    Builtin_Register("file_close", F_FileClose, 0, 0);
    Builtin_Register("file_read_string", F_FileReadString, 0, 0);
    Builtin_Register("file_read_real", F_FileReadReal, 0, 0);
    Builtin_Register("file_readln", F_FileReadln, 0, 0);
    Builtin_Register("file_eof", F_FileEof, 0, 0);
    Builtin_Register("file_write_string", F_FileWriteString, 1, 0);
    Builtin_Register("file_write_real", F_FileWriteReal, 1, 0);
    Builtin_Register("file_writeln", F_FileWriteln, 0, 0);
}
