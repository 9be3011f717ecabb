// Buffer builtins: the table, typed access and queries, files,
// asynchronous saves and loads, digests and Base64 text, surfaces and
// vertex data (Buffer/Buffer_Script, Buffer/Buffer_Async). A buffer the
// first argument names is checked before any other argument is read.
#include <climits>
#include <cstring>

#include "Buffer/Buffer_Async.h"
#include "Buffer/Buffer_FileArea.h"
#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Script.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Debug/Console.h"
#include "Function/Bind.h"
#include "Function/Function_Groups.h"

namespace {

using namespace binding;

constexpr int kLeave = INT_MIN;
constexpr char kIllegalBuffer[] = "Illegal Buffer Index";
constexpr char kGetSurfaceBuffer[] = "Error in buffer_get_surface(): Illegal Buffer Index";
constexpr char kSetSurfaceBuffer[] = "Error in buffer_set_surface(): Illegal Buffer Index";
constexpr char kGetAddress[] = "buffer_get_address: Illegal Buffer Index";

// Answer first (unless kLeave), then the call goes on only when argument 0
// names a buffer; else Message is reported.
template <int Answer = kLeave, const char* Message = kIllegalBuffer>
struct OnBuffer {
    static bool Runs(RValue* result, int32_t, const RValue* args)
    {
        if constexpr (Answer != kLeave) RValue_SetReal(result, double(Answer));
        if (Buffer_Get(Arg_GetInt32(args, 0))) return true;
        Buffer_Report(Message);
        return false;
    }
};

// -1 first, the answer of a call that fails or ends the run.
struct AnswersMinusOne {
    static bool Runs(RValue* result)
    {
        RValue_SetReal(result, -1.0);
        return true;
    }
};

// -1 first; a save (else a load) is queued only when the async state allows it.
template <bool IsSave>
struct MayQueue {
    static bool Runs(RValue* result)
    {
        RValue_SetReal(result, -1.0);
        return BufferAsync_MayQueue(IsSave);
    }
};

// An argument at a fixed position, for a builtin that skips one.
template <int Position>
struct IntAt {
    static constexpr bool kTakesArgument = false;
    static int32_t Read(const RValue* args, int, int32_t) { return Arg_GetInt32(args, Position); }
};

IBuffer* BufferArg(const RValue* args)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) Buffer_Report(kIllegalBuffer);
    return buffer;
}

// Stays hand-written: the value read takes any kind, and becomes the result as the buffer writes it.
FUNCTION_BUILTIN(F_BufferRead)
{
    IBuffer* buffer = BufferArg(args);
    if (!buffer) return;
    RValue_Release(result);
    RValue_SetUndefined(result);
    const int answer = buffer->Read(Arg_GetInt32(args, 1), result);
    if (answer < 0 && RValue_Kind(result) == VALUE_REAL && result->val == -3.0) {
        Buffer_Report("Attempting to read from outside the buffer, returning 0");
        RValue_SetReal(result, 0.0);
    }
}

// Stays hand-written: the buffer writes the value into the result as it stands
// (an offset before the start leaves its number).
FUNCTION_BUILTIN(F_BufferPeek)
{
    IBuffer* buffer = BufferArg(args);
    if (!buffer) return;
    buffer->Peek(Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), result);
}

// Stays hand-written: the option named by the first argument decides how the second is read.
FUNCTION_BUILTIN(F_BufferAsyncGroupOption)
{
    RValue_SetReal(result, 0.0);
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

// Stays hand-written: the buffer writes its text into the result, and a range it refuses leaves the result as it was.
FUNCTION_BUILTIN(F_BufferMd5)
{
    IBuffer* buffer = BufferArg(args);
    if (buffer) buffer->Md5(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

// Stays hand-written: the buffer writes its text into the result, and a range it refuses leaves the result as it was.
FUNCTION_BUILTIN(F_BufferSha1)
{
    IBuffer* buffer = BufferArg(args);
    if (buffer) buffer->Sha1(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

// Stays hand-written: the buffer writes its text into the result, and a range it refuses leaves the result as it was.
FUNCTION_BUILTIN(F_BufferBase64Encode)
{
    IBuffer* buffer = BufferArg(args);
    if (buffer) buffer->Base64Encode(result, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2));
}

} // namespace

void Buffer_RegisterBuiltins()
{
    Bind<Buffer_ScriptCreate, AnswersMinusOne>("buffer_create", 3, 0);
    Bind<Buffer_ScriptDelete>("buffer_delete", 1, 0);
    Bind<Buffer_ScriptWrite, OnBuffer<-1>, Int, Int, Value>("buffer_write", 3, 0);
    Builtin_Register("buffer_read", F_BufferRead, 2, 0);
    Builtin_Register("buffer_peek", F_BufferPeek, 3, 0);
    Bind<Buffer_ScriptPoke, OnBuffer<>, Int, Int, Int, Value>("buffer_poke", 4, 0);
    Bind<Buffer_ScriptSeek, OnBuffer<-1>>("buffer_seek", 3, 0);
    Bind<Buffer_ScriptSave, OnBuffer<0>>("buffer_save", 2, 0);
    Bind<Buffer_ScriptSaveExt, OnBuffer<>>("buffer_save_ext", 4, 0);
    Bind<Buffer_ScriptLoad, AnswersMinusOne>("buffer_load", 1, 0);
    Bind<Buffer_ScriptLoadExt, OnBuffer<>>("buffer_load_ext", 3, 0);
    Bind<Buffer_ScriptLoadPartial, OnBuffer<>>("buffer_load_partial", 5, 0);
    Bind<BufferAsync_QueueSave, MayQueue<true>>("buffer_save_async", 4, 0);
    Bind<BufferAsync_QueueLoad, MayQueue<false>>("buffer_load_async", 4, 0);
    Bind<BufferAsync_GroupBegin>("buffer_async_group_begin", 1, 0);
    Bind<BufferAsync_GroupEnd, AnswersMinusOne>("buffer_async_group_end", 0, 0);
    Builtin_Register("buffer_async_group_option", F_BufferAsyncGroupOption, 2, 0);
    Bind<Buffer_ScriptCopy, AnswersZero>("buffer_copy", 5, 0);
    Bind<As<Truth, Buffer_ScriptExists>::Call, Always, Value>("buffer_exists", 1, 0);
    Bind<Buffer_ScriptNamedKind, Always, Value>("buffer_get_type", 1, 0);
    Bind<Buffer_ScriptNamedAlignment, Always, Value>("buffer_get_alignment", 1, 0);
    Bind<Buffer_ScriptFill, OnBuffer<>, Int, Int, Int, Value, Int>("buffer_fill", 5, 0);
    Bind<Buffer_ScriptSize, OnBuffer<-1>>("buffer_get_size", 1, 0);
    Bind<Buffer_ScriptTell, OnBuffer<-1>>("buffer_tell", 1, 0);
    Bind<Buffer_ScriptResize, OnBuffer<>>("buffer_resize", 2, 0);
    Builtin_Register("buffer_md5", F_BufferMd5, 3, 0);
    Builtin_Register("buffer_sha1", F_BufferSha1, 3, 0);
    Builtin_Register("buffer_base64_encode", F_BufferBase64Encode, 3, 0);
    Bind<Buffer_ScriptBase64Decode, AnswersMinusOne>("buffer_base64_decode", 1, 0);
    Bind<Buffer_ScriptBase64DecodeExt, OnBuffer<>>("buffer_base64_decode_ext", 3, 0);
    Bind<Buffer_SizeOfType>("buffer_sizeof", 1, 0);
    Bind<As<Pointer, Buffer_ScriptAddress>::Call, OnBuffer<kLeave, kGetAddress>>("buffer_get_address", 1, 0);
    Bind<Buffer_ScriptGetSurface, OnBuffer<kLeave, kGetSurfaceBuffer>, Int, Int, IntAt<3>, IntAt<4>>(
        "buffer_get_surface", 5, 0);
    Bind<Buffer_ScriptSetSurface, OnBuffer<kLeave, kSetSurfaceBuffer>, Int, Int, IntAt<3>>("buffer_set_surface", 5, 0);
    Bind<Buffer_ScriptFromVertexBuffer, AnswersMinusOne>("buffer_create_from_vertex_buffer", 3, 0);
    Bind<Buffer_ScriptFromVertexBufferRange, AnswersMinusOne>("buffer_create_from_vertex_buffer_ext", 5, 0);
    Bind<Buffer_ScriptCopyFromVertexBuffer>("buffer_copy_from_vertex_buffer", 5, 0);
}
