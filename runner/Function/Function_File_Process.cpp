// Starting programs, the command line and the environment.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Function/Function_File.h"
#include "IO/File_Folders.h"
#include "IO/Process.h"
#include "Option/Switches.h"
#include "Platform/MemoryManager.h"
#include "Support/Environment.h"

namespace {

// Connects scripts to program starts, command-line words and environment variables. Both start
// calls hand on the current directory along with the program and its arguments, and answer 0 for
// success or -1 for failure, with a console line rather than a runtime error. A missing word or
// variable comes back as an empty string, so a script cannot tell an unset variable from an empty
// one.
void F_ExecuteProgram(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* program = Arg_GetString(args, 0);
    const char* arguments = Arg_GetString(args, 1);
    const int32_t wait = Arg_GetInt32(args, 2);
    const std::string folder = File_GetCurrentDirectory();
    if (!Process_Execute(program, arguments, folder.c_str(), wait)) {
        Console_Output()->Output("Cannot execute %s\n", program ? program : "");
        RValue_SetReal(result, -1.0);
        return;
    }
    RValue_SetReal(result, 0.0);
}

void F_ExecuteShell(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* program = Arg_GetString(args, 0);
    // Set before the null test, so a call without a program name reports 0 and starts nothing;
    // only a failed open turns it into -1.
    RValue_SetReal(result, 0.0);
    if (!program) return;
    const std::string folder = File_GetCurrentDirectory();
    if (!IO_ShellOpen(program, Arg_GetString(args, 1), folder.c_str())) {
        Console_Output()->Output("Cannot execute %s\n", program);
        RValue_SetReal(result, -1.0);
    }
}

void F_ParameterCount(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetReal(result, CommandLine_GetWordCount());
}

void F_ParameterString(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* word = CommandLine_GetWord(Arg_GetInt32(args, 0));
    RValue_SetString(result, word ? word : "");
}

void F_EnvironmentGetVariable(RValue* result, CInstance*, CInstance*, int32_t, RValue* args)
{
    const char* name = Arg_GetString(args, 0);
    // The returned text belongs to this function, which has to release it. Without a name there is
    // no lookup and value stays null.
    char* value = name ? Support_GetEnvironmentVariableUTF8(name) : nullptr;
    RValue_SetString(result, value ? value : "");
    // Comes after the result is set, because that call still reads the text.
    MemoryManager_Free(value);
}

} // namespace

void Function_FileProcess_Register()
{
    Builtin_Register("execute_program", F_ExecuteProgram, 3, 0);
    Builtin_Register("execute_shell", F_ExecuteShell, 2, 0);
    Builtin_Register("parameter_count", F_ParameterCount, 0, 0);
    Builtin_Register("parameter_string", F_ParameterString, 1, 0);
    Builtin_Register("environment_get_variable", F_EnvironmentGetVariable, 1, 0);
}
