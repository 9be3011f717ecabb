// Buffer builtins of digests and Base64 text.
#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Standard.h"
#include "Buffer/Buffer_Table.h"
#include "Code/ArgReaders.h"
#include "Function/Function_Buffer.h"

namespace {

// Digest and Base64 handlers. The digests and the encoder hand the result to the buffer, which
// fills it. Decoding either makes a new buffer and answers with its table id, or decodes into an
// existing buffer.
IBuffer* BufferArg(const RValue* args, int index)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, index));
    if (!buffer) Buffer_Report("Illegal Buffer Index");
    return buffer;
}

} // namespace

FUNCTION_BUILTIN(F_BufferMd5)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer) buffer->Md5(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_BufferSha1)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer) buffer->Sha1(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_BufferBase64Encode)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer) buffer->Base64Encode(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

FUNCTION_BUILTIN(F_BufferBase64Decode)
{
    RValue_SetReal(result, -1.0);
    auto* buffer = new Buffer_Standard();
    if (!buffer->Base64Decode(Arg_GetString(args, 0), 0, -1)) {
        // Until Buffer_AddToTable gets it, the new buffer belongs to this handler and has to be
        // freed here on failure.
        delete buffer;
        Buffer_Report("Cannot load buffer file");
        return;
    }
    result->val = double(Buffer_AddToTable(buffer));
}

FUNCTION_BUILTIN(F_BufferBase64DecodeExt)
{
    IBuffer* buffer = BufferArg(args, 0);
    // The outcome of the decoding is not passed to the script; the result stays as it came.
    if (buffer) buffer->Base64Decode(Arg_GetString(args, 1), Arg_GetInt32(args, 2), -1);
}
