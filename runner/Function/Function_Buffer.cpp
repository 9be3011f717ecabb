// Registration of the buffer builtins, and those of the table, typed access
// and queries.
#include <algorithm>

#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Table.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Function_Buffer.h"
#include "Function/Function_Groups.h"

namespace {

// Script handlers that turn arguments into ids and numbers, look buffers up with Buffer_Get and
// leave the real work to the IBuffer. BufferArg reports an id that names nothing, while
// NamedBuffer stays silent so that a script can probe a value. Handlers that answer with a number
// often write -1 or 0 first, so an early return leaves that as the answer. Buffer_RegisterBuiltins
// ties the script names to these handlers and to the others declared in the shared header.
IBuffer* BufferArg(const RValue* args, int index)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, index));
    if (!buffer) Buffer_Report("Illegal Buffer Index");
    return buffer;
}

// The silent argument test of buffer_exists and the getters: a number,
// string, int32, int64 or bool that names a buffer.
IBuffer* NamedBuffer(const RValue* args)
{
    switch (RValue_Kind(&args[0])) {
    case VALUE_REAL:
    case VALUE_STRING:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: return Buffer_Get(Arg_GetInt32(args, 0));
    // Other kinds, undefined among them, are never converted to a number: buffer_exists answers
    // false for them and the two getters -1.
    default: return nullptr;
    }
}

} // namespace

FUNCTION_BUILTIN(F_BufferCreate)
{
    // The refusals below return without touching the result again, so the script sees -1 for them.
    RValue_SetReal(result, -1.0);
    const int size = Arg_GetInt32(args, 0);
    const int kind = Arg_GetInt32(args, 1);
    const int alignment = Arg_GetInt32(args, 2);
    // Zero is refused along with negative sizes: the smallest buffer a script can ask for is 1.
    if (size <= 0) {
        Buffer_Report("buffer_create: Illegal size");
        return;
    }
    // Both ends are allowed, and so is any whole number between them, such as 3.
    if (alignment < 1 || alignment > 1024) {
        Buffer_Report("buffer_create: Illegal alignment size");
        return;
    }
    const int id = Buffer_Create(size, kind, alignment);
    // A negative id with a kind from 0 to 4 is put down to the size. With a kind outside that
    // range nothing is shown and the script only gets the negative id.
    if (id < 0 && kind >= 0 && kind <= 4) Buffer_Report("buffer_create: Illegal size");
    result->val = double(id);
}

FUNCTION_BUILTIN(F_BufferDelete)
{
    const int id = Arg_GetInt32(args, 0);
    IBuffer* buffer = Buffer_Get(id);
    // An id that names nothing is ignored without a message, unlike in the handlers that use
    // BufferArg.
    if (!buffer) return;
    // While the count is above zero the buffer stays in the table under its id, so the script has
    // to delete it again later.
    if (buffer->m_inUseCount > 0) {
        Buffer_Report("Cannot delete buffer, it's in use");
        return;
    }
    Buffer_Delete(id);
}

FUNCTION_BUILTIN(F_BufferWrite)
{
    RValue_SetReal(result, -1.0);
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // The value goes on as a whole RValue rather than a number, so a string reaches Write
    // unconverted. What Write returns becomes the script's answer.
    result->val = double(buffer->Write(Arg_GetInt32(args, 1), &args[2]));
}

FUNCTION_BUILTIN(F_BufferRead)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // Read gets an undefined result to fill. The old value is released first, because it is about
    // to be overwritten.
    RValue_Release(result);
    RValue_SetUndefined(result);
    const int answer = buffer->Read(Arg_GetInt32(args, 1), result);
    // Reading past the end shows as a negative answer together with a real -3 in the result, which
    // becomes a message and 0 here. Both halves of the test matter: a -3 that was really stored in
    // the buffer must pass through when the answer is not negative.
    if (answer < 0 && RValue_Kind(result) == VALUE_REAL && result->val == -3.0) {
        Buffer_Report("Attempting to read from outside the buffer, returning 0");
        RValue_SetReal(result, 0.0);
    }
}

FUNCTION_BUILTIN(F_BufferPeek)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // The answer of Peek is not looked at, so the -3 handling of F_BufferRead has no counterpart
    // here.
    buffer->Peek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), result);
}

FUNCTION_BUILTIN(F_BufferPoke)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // The value sits in the fourth argument, after the two numbers, and keeps its kind on the way
    // to Poke.
    buffer->Poke(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), &args[3]);
}

FUNCTION_BUILTIN(F_BufferSeek)
{
    RValue_SetReal(result, -1.0);
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // The script gets back whatever Seek returns; -1 from above remains only when the buffer is
    // not found.
    result->val = double(buffer->Seek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_BufferCopy)
{
    RValue_SetReal(result, 0.0);
    const int sourceId = Arg_GetInt32(args, 0);
    const int destinationId = Arg_GetInt32(args, 3);
    IBuffer* source = Buffer_Get(sourceId);
    IBuffer* destination = Buffer_Get(destinationId);
    // One message serves for both ids, so it also appears when only the destination is missing.
    if (!source || !destination) {
        Buffer_Report("Illegal Source Buffer Index");
        return;
    }
    if (sourceId == destinationId) {
        Buffer_Report("Source and Destination buffers can't be the same");
        return;
    }
    // The script gives the destination as its fourth argument, between the source's numbers and
    // its own last number; Copy takes them in that same order.
    source->Copy(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), destination, Arg_GetInt32(args, 4));
}

FUNCTION_BUILTIN(F_BufferExists)
{
    // A bool keeps its value as a real in val and differs by its kind, hence the three fields set
    // by hand.
    result->val = NamedBuffer(args) ? 1.0 : 0.0;
    result->flags = 0;
    result->kind = VALUE_BOOL;
}

FUNCTION_BUILTIN(F_BufferGetType)
{
    IBuffer* buffer = NamedBuffer(args);
    RValue_SetReal(result, buffer ? double(buffer->Kind()) : -1.0);
}

FUNCTION_BUILTIN(F_BufferGetAlignment)
{
    IBuffer* buffer = NamedBuffer(args);
    RValue_SetReal(result, buffer ? double(buffer->Alignment()) : -1.0);
}

FUNCTION_BUILTIN(F_BufferFill)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    // Fill wants the script's last argument second, ahead of the third one. These are all plain
    // ints, so a swapped pair would still compile.
    buffer->Fill(Arg_GetInt32(args, 1), Arg_GetInt32(args, 4), Arg_GetInt32(args, 2), &args[3]);
}

FUNCTION_BUILTIN(F_BufferGetSize)
{
    RValue_SetReal(result, -1.0);
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer) result->val = double(buffer->Size());
}

FUNCTION_BUILTIN(F_BufferTell)
{
    RValue_SetReal(result, -1.0);
    IBuffer* buffer = BufferArg(args, 0);
    if (buffer) result->val = double(buffer->Position());
}

FUNCTION_BUILTIN(F_BufferResize)
{
    IBuffer* buffer = BufferArg(args, 0);
    if (!buffer) return;
    const int newSize = Arg_GetInt32(args, 1);
    // No block can have a negative size: the request is refused.
    if (newSize < 0) return;
    // Zero passes the test above and reaches Resize.
    buffer->Resize(newSize);
}

FUNCTION_BUILTIN(F_BufferSizeof)
{
    // Only the type number is needed, so no buffer is looked up.
    RValue_SetReal(result, double(Buffer_SizeOfType(Arg_GetInt32(args, 0))));
}

FUNCTION_BUILTIN(F_BufferGetAddress)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) {
        Buffer_Report("buffer_get_address: Illegal Buffer Index");
        return;
    }
    // This is the address of the buffer's own block, not of a copy. If the lookup fails, the
    // result stays as it came.
    result->ptr = buffer->GetData();
    result->flags = 0;
    result->kind = VALUE_PTR;
}

// The third value is the argument count. The handlers above index args without looking at argc, so
// it must cover the highest index they read: F_BufferCopy reads args[4] and is registered with 5.
void Buffer_RegisterBuiltins()
{
    Builtin_Register("buffer_create", F_BufferCreate, 3, 0);
    Builtin_Register("buffer_delete", F_BufferDelete, 1, 0);
    Builtin_Register("buffer_write", F_BufferWrite, 3, 0);
    Builtin_Register("buffer_read", F_BufferRead, 2, 0);
    Builtin_Register("buffer_peek", F_BufferPeek, 3, 0);
    Builtin_Register("buffer_poke", F_BufferPoke, 4, 0);
    Builtin_Register("buffer_seek", F_BufferSeek, 3, 0);
    Builtin_Register("buffer_save", F_BufferSave, 2, 0);
    Builtin_Register("buffer_save_ext", F_BufferSaveExt, 4, 0);
    Builtin_Register("buffer_load", F_BufferLoad, 1, 0);
    Builtin_Register("buffer_load_ext", F_BufferLoadExt, 3, 0);
    Builtin_Register("buffer_load_partial", F_BufferLoadPartial, 5, 0);
    Builtin_Register("buffer_save_async", F_BufferSaveAsync, 4, 0);
    Builtin_Register("buffer_load_async", F_BufferLoadAsync, 4, 0);
    Builtin_Register("buffer_async_group_begin", F_BufferAsyncGroupBegin, 1, 0);
    Builtin_Register("buffer_async_group_end", F_BufferAsyncGroupEnd, 0, 0);
    Builtin_Register("buffer_async_group_option", F_BufferAsyncGroupOption, 2, 0);
    Builtin_Register("buffer_copy", F_BufferCopy, 5, 0);
    Builtin_Register("buffer_exists", F_BufferExists, 1, 0);
    Builtin_Register("buffer_get_type", F_BufferGetType, 1, 0);
    Builtin_Register("buffer_get_alignment", F_BufferGetAlignment, 1, 0);
    Builtin_Register("buffer_fill", F_BufferFill, 5, 0);
    Builtin_Register("buffer_get_size", F_BufferGetSize, 1, 0);
    Builtin_Register("buffer_tell", F_BufferTell, 1, 0);
    Builtin_Register("buffer_resize", F_BufferResize, 2, 0);
    Builtin_Register("buffer_md5", F_BufferMd5, 3, 0);
    Builtin_Register("buffer_sha1", F_BufferSha1, 3, 0);
    Builtin_Register("buffer_base64_encode", F_BufferBase64Encode, 3, 0);
    Builtin_Register("buffer_base64_decode", F_BufferBase64Decode, 1, 0);
    Builtin_Register("buffer_base64_decode_ext", F_BufferBase64DecodeExt, 3, 0);
    Builtin_Register("buffer_sizeof", F_BufferSizeof, 1, 0);
    Builtin_Register("buffer_get_address", F_BufferGetAddress, 1, 0);
    Builtin_Register("buffer_get_surface", F_BufferGetSurface, 5, 0);
    Builtin_Register("buffer_set_surface", F_BufferSetSurface, 5, 0);
    Builtin_Register("buffer_create_from_vertex_buffer", F_BufferCreateFromVertexBuffer, 3, 0);
    Builtin_Register("buffer_create_from_vertex_buffer_ext", F_BufferCreateFromVertexBufferExt, 5, 0);
    Builtin_Register("buffer_copy_from_vertex_buffer", F_BufferCopyFromVertexBuffer, 5, 0);
}
