// The vertex-buffer builtins. The element writers and the submit and freeze
// builtins come in two forms: validating (the default), which checks every
// call against the buffer's state and format, and fast (release mode),
// which appends values in call order and trusts the caller's element order.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"

namespace {

// What one writer puts into a vertex.
struct Element {
    int usage;  // 0: any usage
    int type;
    int argc;   // registered argument count, the buffer included
    // Sixteen bytes fit the largest element, four floats of 4 bytes; a bigger element type would
    // need a bigger array.
    uint8_t bytes[16];
    // How many leading bytes of the array are in use; 0 until Values has run.
    uint32_t size;
};

// Reads n numbers starting at argument 1, because argument 0 is the buffer. The array limits n to
// 4.
void Floats(Element& e, const RValue* args, int n)
{
    for (int i = 0; i < n; ++i) {
        const float f = Arg_GetFloat(args, i + 1);
        std::memcpy(e.bytes + 4 * i, &f, 4);
    }
    e.size = uint32_t(4 * n);
}

// Stores the word in the machine's own byte order, so on a little-endian machine its lowest byte
// comes first in the vertex.
void Word(Element& e, uint32_t w)
{
    std::memcpy(e.bytes, &w, 4);
    e.size = 4;
}

// Builds a word with alpha on top, then red, green and blue, from a colour that keeps red in its
// lowest byte. Colour 0x0000FF with alpha 0.5 gives alpha 127 (0x7F) and the word 0x7FFF0000.
uint32_t ColourWord(const RValue* args)
{
    const uint32_t bgr = uint32_t(Arg_GetInt32(args, 1));
    // The value is bounded as a double first, since converting a double too large for an int is
    // undefined; the clamp then trims the margin. Alpha 2.0 goes 510, 256, 255, and alpha -0.5
    // goes -127.5, -1, 0.
    const int alpha = std::clamp(int(std::max(-1.0, std::min(256.0, Arg_GetReal(args, 2) * 255.0))), 0, 255);
    return (uint32_t(alpha) << 24) | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

// The element each writer builtin stands for, with its values read.
enum Writer { W_Position, W_Position3d, W_Colour, W_Argb, W_Texcoord, W_Normal, W_Float1, W_Float2, W_Float3,
              W_Float4, W_UByte4 };

// Gives the fixed part of a writer's element: usage, type and argument count. The values are not
// read here, so a caller can check the count before touching the arguments.
Element Read(Writer w)
{
    // Zeroing matters: the float and ubyte4 writers set no usage below and rely on the 0 left
    // here.
    Element e{};
    switch (w) {
    case W_Position: e.usage = VertexUsage_Position, e.type = VertexType_Float2, e.argc = 3; break;
    case W_Position3d: e.usage = VertexUsage_Position, e.type = VertexType_Float3, e.argc = 4; break;
    case W_Colour: e.usage = VertexUsage_Colour, e.type = VertexType_Colour, e.argc = 3; break;
    case W_Argb: e.usage = VertexUsage_Colour, e.type = VertexType_Colour, e.argc = 2; break;
    case W_Texcoord: e.usage = VertexUsage_TexCoord, e.type = VertexType_Float2, e.argc = 3; break;
    case W_Normal: e.usage = VertexUsage_Normal, e.type = VertexType_Float3, e.argc = 4; break;
    case W_Float1: e.type = VertexType_Float1, e.argc = 2; break;
    case W_Float2: e.type = VertexType_Float2, e.argc = 3; break;
    case W_Float3: e.type = VertexType_Float3, e.argc = 4; break;
    case W_Float4: e.type = VertexType_Float4, e.argc = 5; break;
    case W_UByte4: e.type = VertexType_UByte4, e.argc = 5; break;
    }
    return e;
}

// Fills in the bytes and size. It must follow Read, because the float case takes its number of
// values from e.argc: vertex_position has 3 arguments, so 2 floats are read.
void Values(Writer w, Element& e, const RValue* args)
{
    switch (w) {
    case W_Colour: Word(e, ColourWord(args)); break;
    // Taken as it is, with no channel swap, so the script must supply the layout that ColourWord
    // produces.
    case W_Argb: Word(e, Arg_GetUInt32(args, 1)); break;
    case W_UByte4:
        // Each value keeps only its low 8 bits: 300 is stored as 44, not limited to 255.
        for (int i = 0; i < 4; ++i) e.bytes[i] = uint8_t(Arg_GetUInt32(args, i + 1));
        e.size = 4;
        break;
    default: Floats(e, args, e.argc - 1); break;
    }
}

// One instance exists per Writer, so the element is known at compile time while all share the same
// checks. The count is tested before any argument is read, and the buffer's state before any value
// is written. The result is 0 whether or not the write succeeds.
template <Writer W>
FUNCTION_BUILTIN(F_WriteValidating)
{
    RValue_SetReal(result, 0);
    Element e = Read(W);
    if (argc != e.argc) {
        Error_Runtime("VERTEX BUILDER: Illegal argument count");
        return;
    }
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    // A frozen buffer can no longer be written and gets the same error as an unknown index.
    if (!b || b->frozen) {
        Error_Runtime("VERTEX BUILDER: Illegal vertex buffer specified.");
        return;
    }
    // A negative buildingFormatId means that no build is open on this buffer.
    if (b->buildingFormatId < 0) {
        Error_Runtime("VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
        return;
    }
    Values(W, e, args);
    // Usage and type go along with the bytes here, which lets the element be matched against the
    // format; the fast form passes neither.
    VertexBuffer_WriteElement(b, e.usage, e.type, e.bytes, e.size);
}

// The release counterpart of F_WriteValidating: it drops bad calls without an error. Surplus
// arguments are ignored, where the validating form insists on the exact count.
template <Writer W>
FUNCTION_BUILTIN(F_WriteFast)
{
    RValue_SetReal(result, 0);
    // The one test kept: the index names a live buffer that is building.
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!b || b->frozen || b->buildingFormatId < 0) return;
    Element e = Read(W);
    if (argc < e.argc) return;
    Values(W, e, args);
    // With a format of position then colour, writing the colour first would put its 4 bytes where
    // the position is expected.
    VertexBuffer_AppendElement(b, e.bytes, e.size);
}

const PlatformTexture* TextureArg(const RValue* args, int index)
{
    return TextureHandle_PlatformTexture(Arg_GetPtrOrInt(args, index)).texture;
}

// The result stays -1 after a successful submit too, so a script learns of a failure only through
// the error.
FUNCTION_BUILTIN(F_VertexSubmitValidating)
{
    RValue_SetReal(result, -1);
    if (argc != 3) {
        Error_Runtime("vertex_submit: Illegal argument count");
        return;
    }
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!b) {
        Error_Runtime("vertex_submit: Illegal vertex buffer specified.");
        return;
    }
    if (b->formatId < 0) {
        Error_Runtime("vertex_submit: Must finish with vertex_end() before submitting.");
        return;
    }
    const int type = Arg_GetInt32(args, 1);
    // The valid range depends on the buffer: types 1 to 5 can always be drawn, while type 6 is
    // accepted only as long as the buffer is not frozen.
    if (type < 1 || type > (b->frozen ? 5 : 6)) {
        Error_Runtime("vertex_submit: Primitive type error.");
        return;
    }
    VertexBuffer_Submit(b, type, TextureArg(args, 2));
}

// Checks only that the buffer exists and that three arguments came; the primitive type and the
// finished state are passed on untested.
FUNCTION_BUILTIN(F_VertexSubmitFast)
{
    RValue_SetReal(result, -1);
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!b || argc < 3) return;
    VertexBuffer_Submit(b, Arg_GetInt32(args, 1), TextureArg(args, 2));
}

// Freezing is one-way here: a second freeze of the same buffer is refused as an illegal buffer.
// The result is -1 in every case.
FUNCTION_BUILTIN(F_VertexFreezeValidating)
{
    RValue_SetReal(result, -1);
    if (argc != 1) {
        Error_Runtime("vertex_freeze: Illegal argument count");
        return;
    }
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!b || b->frozen) {
        Error_Runtime("vertex_freeze: Illegal vertex buffer specified.");
        return;
    }
    // Two states are refused: a build that is still open, and a buffer that has no finished format
    // at all.
    if (b->buildingFormatId >= 0 || b->formatId < 0) {
        Error_Runtime("vertex_freeze: must end the vertex builder first");
        return;
    }
    VertexBuffer_Freeze(b);
}

// A missing or already frozen buffer is skipped silently, and an open build is not looked for.
FUNCTION_BUILTIN(F_VertexFreezeFast)
{
    RValue_SetReal(result, -1);
    VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (b && !b->frozen) VertexBuffer_Freeze(b);
}

FUNCTION_BUILTIN(F_VertexCreateBuffer)
{
    RValue_SetReal(result, -1);
    if (argc != 0) {
        Error_Runtime("vertex_create_buffer: Illegal argument count");
        return;
    }
    // The script chooses no size in this form, so the buffer starts with 32768 bytes.
    RValue_SetReal(result, VertexBuffer_Create(32768));
}

FUNCTION_BUILTIN(F_VertexCreateBufferExt)
{
    const uint32_t size = Arg_GetUInt32(args, 0);
    // Sizes below 256 are raised to 256: 100 becomes 256, while 300 stays 300. The error below
    // still names the size that was asked for.
    const int index = VertexBuffer_Create(size > 255 ? size : 256);
    if (index < 0) Error_Runtime("vertex_create_buffer_ext: could not create vertex buffer of %u bytes", size);
    RValue_SetReal(result, index);
}

FUNCTION_BUILTIN(F_VertexDeleteBuffer)
{
    RValue_SetReal(result, -1);
    if (argc != 1) {
        Error_Runtime("vertex_delete_buffer: Illegal argument count");
        return;
    }
    const int32_t index = Arg_GetInt32(args, 0);
    // Looked up only to report a bad index; the delete itself works by index. The result is -1
    // after a successful delete as well.
    if (!VertexBuffer_Get(index)) {
        Error_Runtime("vertex_delete_buffer: Invalid vertex buffer specified");
        return;
    }
    VertexBuffer_Delete(index);
}

// Makes no checks of its own and leaves result alone. The format id is read as 64 bits because ids
// may use the whole unsigned 32-bit range, which an int32 cannot hold.
FUNCTION_BUILTIN(F_VertexBegin)
{
    VertexBuffer_Begin(Arg_GetInt32(args, 0), Arg_GetInt64(args, 1));
}

FUNCTION_BUILTIN(F_VertexEnd)
{
    VertexBuffer_End(Arg_GetInt32(args, 0));
}

FUNCTION_BUILTIN(F_VertexGetNumber)
{
    // Errors also answer 0, so the number alone does not tell a bad index from an empty buffer.
    RValue_SetReal(result, 0);
    if (argc != 1) {
        Error_Runtime("vertex_get_number: Illegal argument count");
        return;
    }
    const VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!b) {
        Error_Runtime("vertex_get_number: specified vertex buffer doesn't exists");
        return;
    }
    RValue_SetReal(result, b->vertexCount);
}

FUNCTION_BUILTIN(F_VertexGetBufferSize)
{
    const VertexBuffer* b = VertexBuffer_Get(Arg_GetInt32(args, 0));
    if (!b) {
        RValue_SetReal(result, -1);
        Error_Runtime("Vertex Buffer index is out of range");
        return;
    }
    // This is the buffer's capacity, which does not depend on how many vertices have been written.
    RValue_SetReal(result, b->capacity);
}

// The script buffer and format of the two copy builtins; null after the error.
IBuffer* SourceArgs(const RValue* args, const char* name, const VertexFormat** format)
{
    IBuffer* source = Buffer_Get(Arg_GetInt32(args, 0));
    if (!source) {
        Error_Runtime("%s: specified buffer doesn't exists", name);
        return nullptr;
    }
    // Kept at 64 bits until the range test is done; narrowed at once, 4294967297 would turn into 1
    // and name another format.
    const int64_t id = Arg_GetInt64(args, 1);
    *format = id >= 0 && id <= 0xFFFFFFFF ? VertexFormat_Find(uint32_t(id)) : nullptr;
    if (!*format) {
        Error_Runtime("%s: specified vertex format doesn't exist", name);
        return nullptr;
    }
    // A non-null source also guarantees a non-null format, so the callers test only the source.
    return source;
}

FUNCTION_BUILTIN(F_VertexCreateBufferFromBuffer)
{
    static const char kName[] = "vertex_create_buffer_from_buffer";
    RValue_SetReal(result, -1);
    if (argc != 2) {
        Error_Runtime("%s: Illegal argument count", kName);
        return;
    }
    const VertexFormat* format = nullptr;
    IBuffer* source = SourceArgs(args, kName, &format);
    if (!source) return;
    // A negative size is raised to 0 before the conversion, as -1 would otherwise become
    // 4294967295.
    const uint32_t size = uint32_t(std::max(source->Size(), 0));
    // A format without elements holds no vertices, whatever the size.
    const uint32_t count = format->stride ? size / format->stride : 0;
    // The count is rounded down to whole vertices: 100 bytes at a stride of 24 give 4 vertices,
    // though all 100 bytes are passed on. The 256 is the same minimum that
    // vertex_create_buffer_ext applies.
    const int index = VertexBuffer_CreateFromBytes(source->GetData(), size, std::max<uint32_t>(size, 256), format, count);
    if (index < 0) {
        Error_Runtime("%s: could not create vertex buffer", kName);
        return;
    }
    RValue_SetReal(result, index);
}

// Copies a chosen number of vertices, starting at a byte offset in the source, by way of a
// temporary array.
FUNCTION_BUILTIN(F_VertexCreateBufferFromBufferExt)
{
    static const char kName[] = "vertex_create_buffer_from_buffer_ext";
    RValue_SetReal(result, -1);
    if (argc != 4) {
        Error_Runtime("%s: Illegal argument count", kName);
        return;
    }
    const VertexFormat* format = nullptr;
    IBuffer* source = SourceArgs(args, kName, &format);
    if (!source) return;
    const int32_t offset = Arg_GetInt32(args, 2);
    const int64_t count = Arg_GetInt64(args, 3);
    // Multiplied in 64 bits so that the limit below sees the true length. For 200000000 vertices
    // of 24 bytes that is 4800000000; in 32 bits it would wrap to 505032704 and pass.
    const uint64_t length = count > 0 ? uint64_t(count) * format->stride : 0;
    // Starting at -1 sends a refused count or length down the same error path as a failed
    // creation.
    int index = -1;
    // A count that is not positive or a length past 32 bits makes no buffer.
    if (count > 0 && count <= 0xFFFFFFFF && length <= 0x7FFFFFFF) {
        // The vector starts zeroed, so bytes that the copy does not fill are 0. A format without
        // elements gives length 0, and the copy is then skipped.
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        if (length)
            Memory_CopyWrapped(bytes.data(), int(length), source->GetData(), source->Size(), offset, int(length), 0,
                               false, source->Kind() == BUFFER_WRAP);
        // The vector ends with this block, so the new buffer must not keep a pointer into it.
        // Unlike the plain form, no 256-byte minimum is applied.
        index = VertexBuffer_CreateFromBytes(bytes.data(), uint32_t(length), uint32_t(length), format, uint32_t(count));
    }
    if (index < 0) {
        Error_Runtime("%s: could not create vertex buffer", kName);
        return;
    }
    RValue_SetReal(result, index);
}

// Ties one script name to its two interchangeable handlers. For the element writers, argc must
// equal the count set in Read, since the validating form compares against that one.
struct WriterRow {
    const char* name;
    BuiltinHandler validating, fast;
    int argc;
};

// Drives both registration and the mode switch. A builtin with two forms that is left out here
// would not be switched by VertexBuffer_SetValidatingWriters.
const WriterRow kWriters[] = {
    {"vertex_position", F_WriteValidating<W_Position>, F_WriteFast<W_Position>, 3},
    {"vertex_position_3d", F_WriteValidating<W_Position3d>, F_WriteFast<W_Position3d>, 4},
    {"vertex_colour", F_WriteValidating<W_Colour>, F_WriteFast<W_Colour>, 3},
    {"vertex_color", F_WriteValidating<W_Colour>, F_WriteFast<W_Colour>, 3},
    {"vertex_argb", F_WriteValidating<W_Argb>, F_WriteFast<W_Argb>, 2},
    {"vertex_texcoord", F_WriteValidating<W_Texcoord>, F_WriteFast<W_Texcoord>, 3},
    {"vertex_normal", F_WriteValidating<W_Normal>, F_WriteFast<W_Normal>, 4},
    {"vertex_float1", F_WriteValidating<W_Float1>, F_WriteFast<W_Float1>, 2},
    {"vertex_float2", F_WriteValidating<W_Float2>, F_WriteFast<W_Float2>, 3},
    {"vertex_float3", F_WriteValidating<W_Float3>, F_WriteFast<W_Float3>, 4},
    {"vertex_float4", F_WriteValidating<W_Float4>, F_WriteFast<W_Float4>, 5},
    {"vertex_ubyte4", F_WriteValidating<W_UByte4>, F_WriteFast<W_UByte4>, 5},
    {"vertex_submit", F_VertexSubmitValidating, F_VertexSubmitFast, 3},
    {"vertex_freeze", F_VertexFreezeValidating, F_VertexFreezeFast, 1},
};

} // namespace

// Exchanges the handlers by name. Registration installs the validating forms, so the fast ones
// come into use only through a call with false.
void VertexBuffer_SetValidatingWriters(bool validating)
{
    for (const WriterRow& w : kWriters) Function_Replace(w.name, validating ? w.validating : w.fast);
}

void VertexBuffer_RegisterBuiltins()
{
    Builtin_Register("vertex_create_buffer", F_VertexCreateBuffer, 0, 0);
    Builtin_Register("vertex_create_buffer_ext", F_VertexCreateBufferExt, 1, 0);
    Builtin_Register("vertex_delete_buffer", F_VertexDeleteBuffer, 1, 0);
    Builtin_Register("vertex_begin", F_VertexBegin, 2, 0);
    Builtin_Register("vertex_end", F_VertexEnd, 1, 0);
    for (const WriterRow& w : kWriters)
        if (std::strcmp(w.name, "vertex_submit") != 0 && std::strcmp(w.name, "vertex_freeze") != 0)
            Builtin_Register(w.name, w.validating, w.argc, 0);
    // The loop above passes over these two rows by name; their counts here must stay in step with
    // the table.
    Builtin_Register("vertex_submit", F_VertexSubmitValidating, 3, 0);
    Builtin_Register("vertex_freeze", F_VertexFreezeValidating, 1, 0);
    Builtin_Register("vertex_get_number", F_VertexGetNumber, 1, 0);
    Builtin_Register("vertex_get_buffer_size", F_VertexGetBufferSize, 1, 0);
    Builtin_Register("vertex_create_buffer_from_buffer", F_VertexCreateBufferFromBuffer, 2, 0);
    Builtin_Register("vertex_create_buffer_from_buffer_ext", F_VertexCreateBufferFromBufferExt, 4, 0);
}
