// ini_*: the builtins over the one current ini file.
#include <cstdlib>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueText.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_File.h"
#include "IO/IniFile.h"
#include "IO/Ini_Current.h"
#include "Platform/MemoryManager.h"

namespace {

// Returns the open ini file, or raises the caller's message and returns null, so callers must test
// the result before using it.
IniFile* Current(const char* message)
{
    IniFile* ini = Ini_Current();
    if (!ini) Error_Runtime("%s", message);
    return ini;
}

constexpr const char* ReadMessage = "Trying to read from undefined INI file";
constexpr const char* ChangeMessage = "Trying to change undefined INI file";

void F_IniOpen(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    Ini_Open(Arg_GetString(args, 0));
}

void F_IniOpenFromString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    Ini_OpenFromString(Arg_GetString(args, 0));
}

void F_IniClose(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Closing hands back the file's text, and this handler has to free it. The result is set
    // first, since the text is gone after the free; a null text gives an empty string.
    char* text = Ini_Close();
    RValue_SetString(result, text ? text : "");
    MemoryManager_Free(text);
}

void F_IniReadString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Stays the answer when no ini file is open; the default is not used in that case, unlike in
    // ini_read_real.
    Result_SetUndefined(result);
    IniFile* ini = Current(ReadMessage);
    if (!ini) return;
    // A key that exists wins even if its value is empty, since only a null pointer leads on to the
    // default.
    if (const char* v = ini->FindKey(Arg_GetString(args, 0), Arg_GetString(args, 1))) {
        RValue_SetString(result, v);
        return;
    }
    // The default in its text form (a number default 5 gives "5").
    char* cursor = nullptr;
    // The append call allocates the buffer through these three variables. The cursor moves as text
    // is added, so start is the pointer to read from and to free.
    char* start = nullptr;
    int32_t capacity = 0;
    RValue_AppendText(&cursor, &start, &capacity, &args[2]);
    RValue_SetString(result, start ? start : "");
    MemoryManager_Free(start);
}

void F_IniReadReal(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Read before the file check because it is also the answer when no ini file is open.
    const double fallback = Arg_GetReal(args, 2);
    IniFile* ini = Current(ReadMessage);
    if (!ini) {
        RValue_SetReal(result, fallback);
        return;
    }
    const char* v = ini->FindKey(Arg_GetString(args, 0), Arg_GetString(args, 1));
    // The fallback covers only a missing key. A value that is present but not numeric gives 0 from
    // atof, and "12abc" gives 12.
    RValue_SetReal(result, v ? std::atof(v) : fallback);
}

void F_IniWriteString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    if (IniFile* ini = Current(ReadMessage))
        ini->Write(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetString(args, 2));
}

void F_IniWriteReal(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    // Does not go through Current, so the case of no open file is left to Ini_WriteReal.
    Ini_WriteReal(Arg_GetString(args, 0), Arg_GetString(args, 1), Arg_GetReal(args, 2));
}

void F_IniKeyExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    // Asks for the key's record rather than its value, so the answer depends only on whether the
    // key is there.
    if (IniFile* ini = Current(ReadMessage))
        RValue_SetReal(result, ini->FindKeyRecord(Arg_GetString(args, 0), Arg_GetString(args, 1)) ? 1.0 : 0.0);
}

void F_IniSectionExists(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    // Looks for the section alone; no key name is involved.
    if (IniFile* ini = Current(ReadMessage))
        RValue_SetReal(result, ini->FindSection(Arg_GetString(args, 0)) ? 1.0 : 0.0);
}

void F_IniKeyDelete(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    // Removes one key of the named section, whereas ini_section_delete takes only the section
    // name.
    if (IniFile* ini = Current(ChangeMessage)) ini->DeleteKey(Arg_GetString(args, 0), Arg_GetString(args, 1));
}

void F_IniSectionDelete(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    Result_SetUndefined(result);
    if (IniFile* ini = Current(ChangeMessage)) ini->DeleteSection(Arg_GetString(args, 0));
}

} // namespace

// Each count matches the arguments its handler reads: the read and write builtins take section,
// key and a value or default. The order of these calls is the registration order, with
// ini_open_from_string ahead of ini_open.
void Function_FileIni_Register()
{
    Builtin_Register("ini_open_from_string", F_IniOpenFromString, 1, 0);
    Builtin_Register("ini_open", F_IniOpen, 1, 0);
    Builtin_Register("ini_close", F_IniClose, 0, 0);
    Builtin_Register("ini_read_string", F_IniReadString, 3, 0);
    Builtin_Register("ini_read_real", F_IniReadReal, 3, 0);
    Builtin_Register("ini_write_string", F_IniWriteString, 3, 0);
    Builtin_Register("ini_write_real", F_IniWriteReal, 3, 0);
    Builtin_Register("ini_key_exists", F_IniKeyExists, 2, 0);
    Builtin_Register("ini_section_exists", F_IniSectionExists, 1, 0);
    Builtin_Register("ini_key_delete", F_IniKeyDelete, 2, 0);
    Builtin_Register("ini_section_delete", F_IniSectionDelete, 1, 0);
}
