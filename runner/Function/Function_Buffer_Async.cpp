// Buffer builtins of asynchronous saves and loads, single or in groups.
#include <cstring>

#include "Buffer/Buffer_Async.h"
#include "Buffer/Buffer_FileArea.h"
#include "Code/ArgReaders.h"
#include "Debug/Console.h"
#include "Function/Function_Buffer.h"

// Script entry points for queued saves and loads. A script begins a group with a name, sets
// options, queues its saves and loads, and ends the group, which answers with a number. The
// handlers hold no state themselves and pass everything on, mainly to the BufferAsync functions.
// Saving and loading first ask BufferAsync_MayQueue and answer -1 when it refuses.
FUNCTION_BUILTIN(F_BufferAsyncGroupBegin)
{
    BufferAsync_GroupBegin(Arg_GetString(args, 0));
}

FUNCTION_BUILTIN(F_BufferAsyncGroupOption)
{
    RValue_SetReal(result, 0.0);
    // An option that is not a string is dropped without a message and answers 0.
    if (RValue_Kind(&args[0]) != VALUE_STRING) return;
    const char* option = RValue_GetText(&args[0]);
    if (!option) return;
    if (!std::strcmp(option, "subtitle")) {
        BufferAsync_SetSubtitle(Arg_GetString(args, 1));
        result->val = 1.0;
    } else if (!std::strcmp(option, "slottitle")) {
        BufferAsync_SetSlotTitle(Arg_GetString(args, 1));
        result->val = 1.0;
    } else if (!std::strcmp(option, "showdialog")) {
        BufferAsync_SetShowDialog(Arg_GetBool(args, 1));
        result->val = 1.0;
    } else if (!std::strcmp(option, "temprloc")) {
        // This option and the three after it are carried out but leave the answer at 0; only the
        // first three answer 1.
        BufferFile_AddUserSaveFolder(Arg_GetString(args, 1));
    } else if (!std::strcmp(option, "savepadindex")) {
        BufferAsync_SetSavePadIndex(Arg_GetInt32(args, 1));
    } else if (!std::strcmp(option, "saveslotsize")) {
        BufferAsync_SetSaveSlotSize(Arg_GetInt32(args, 1));
    } else if (!std::strcmp(option, "vita_outofspace_msg")) {
        BufferAsync_SetOutOfSpaceMessage(Arg_GetInt32(args, 1));
    } else {
        DebugConsoleOutput("unknown option %s passed to F_BUFFER_Async_Group_Option\n", option);
    }
}

FUNCTION_BUILTIN(F_BufferSaveAsync)
{
    RValue_SetReal(result, -1.0);
    // True asks on behalf of a save, false of a load. The question comes before the arguments are
    // converted.
    if (!BufferAsync_MayQueue(true)) return;
    const int id = Arg_GetInt32(args, 0);
    const char* fileName = Arg_GetString(args, 1);
    const int offset = Arg_GetInt32(args, 2);
    const int size = Arg_GetInt32(args, 3);
    result->val = double(BufferAsync_QueueSave(id, fileName, offset, size));
}

FUNCTION_BUILTIN(F_BufferLoadAsync)
{
    RValue_SetReal(result, -1.0);
    if (!BufferAsync_MayQueue(false)) return;
    const int id = Arg_GetInt32(args, 0);
    const char* fileName = Arg_GetString(args, 1);
    const int offset = Arg_GetInt32(args, 2);
    const int size = Arg_GetInt32(args, 3);
    result->val = double(BufferAsync_QueueLoad(id, fileName, offset, size));
}

FUNCTION_BUILTIN(F_BufferAsyncGroupEnd)
{
    // Assigning val alone would not change the kind, so the result is made a real first.
    RValue_SetReal(result, -1.0);
    result->val = double(BufferAsync_GroupEnd());
}
