// Buffer builtins that save buffers to files and load files into buffers.
#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "Code/ArgReaders.h"
#include "Function/Function_Buffer.h"

namespace {

// Handlers that save a buffer, whole or in part, and load files. F_BufferLoad makes a new buffer
// and answers with its id; the other two loads go into a buffer that already exists.
IBuffer* BufferArg(const RValue* args, int index)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, index));
    if (!buffer) Buffer_Report("Illegal Buffer Index");
    return buffer;
}

} // namespace

FUNCTION_BUILTIN(F_BufferSave)
{
    RValue_SetReal(result, 0.0);
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // The whole buffer is saved, from 0 up to its size, wherever its position stands.
    buffer->Save(Arg_GetString(args, 1), 0, buffer->Size());
}

FUNCTION_BUILTIN(F_BufferSaveExt)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    buffer->Save(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

FUNCTION_BUILTIN(F_BufferLoad)
{
    RValue_SetReal(result, -1.0);
    auto* buffer = new Buffer_Standard();
    // The buffer enters the table only after a successful load, so a failed one never gets an id
    // and is deleted here.
    if (!buffer->Load(Arg_GetString(args, 0), 0, -1, 0)) {
        delete buffer;
        Buffer_Report("Cannot load buffer file");
        return;
    }
    result->val = double(Buffer_AddToTable(buffer));
}

FUNCTION_BUILTIN(F_BufferLoadExt)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    buffer->Load(Arg_GetString(args, 1), 0, -1, Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_BufferLoadPartial)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // The script chooses the two numbers that F_BufferLoadExt fixes at 0 and -1.
    buffer->Load(Arg_GetString(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3),
                 Arg_GetInt32(args, 4));
}
