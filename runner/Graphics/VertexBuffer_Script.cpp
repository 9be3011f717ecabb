/*
 * Carries script calls on vertex buffers from an integer id to the table's buffer. The typed
 * writers pack their arguments into a block of bytes and pass it to Emit, which chooses between
 * the appending and the validating store. The functions named Refusal only look and hand back a
 * message, so a caller asks them before writing, submitting or freezing. Those later steps quietly
 * do nothing when the id names no buffer, while the create, delete and query functions raise their
 * errors themselves.
 */
#include "Graphics/VertexBuffer_Script.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Debug/Error_Runtime.h"
#include "Graphics/TextureHandle.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"

namespace {

// The id is looked up again for each element, so no buffer pointer is kept between writes. Only
// existence is checked here: not frozen and building are the caller's to establish through
// VertexBuffer_WriterRefusal. When appending, usage and type are ignored.
void Emit(bool append, int32_t buffer, int usage, int type, const void* bytes, uint32_t size)
{
    VertexBuffer* b = VertexBuffer_Get(buffer);
    if (!b) return;
    if (append)
        VertexBuffer_AppendElement(b, bytes, size);
    else
        VertexBuffer_WriteElement(b, usage, type, bytes, size);
}

// The array is taken by reference so that sizeof covers all of it: {x, y} deduces N = 2 and sends
// 8 bytes. A pointer parameter would give the size of the pointer.
template <int N>
void Floats(bool append, int32_t buffer, int usage, int type, const float (&values)[N])
{
    Emit(append, buffer, usage, type, values, uint32_t(sizeof values));
}

// The range is checked before the cast, since 0x101000000 would otherwise be cut to 0x1000000 and
// find another format.
const VertexFormat* FormatOf(int64_t id)
{
    return id >= 0 && id <= 0xFFFFFFFF ? VertexFormat_Find(uint32_t(id)) : nullptr;
}

} // namespace

// Missing and frozen are tested first, so a frozen buffer is called illegal and is not told to
// call vertex_begin().
const char* VertexBuffer_WriterRefusal(int32_t buffer)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    if (!b || b->frozen) return "VERTEX BUILDER: Illegal vertex buffer specified.";
    if (b->buildingFormatId < 0) return "VERTEX BUILDER: Must use vertex_begin() before writing to buffer";
    return nullptr;
}

// True exactly when VertexBuffer_WriterRefusal returns null; the two tests have to change
// together.
bool VertexBuffer_IsBuilding(int32_t buffer)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    return b && !b->frozen && b->buildingFormatId >= 0;
}

bool VertexBuffer_Exists(int32_t buffer)
{
    return VertexBuffer_Get(buffer) != nullptr;
}

// Usage and type must both match in the checked form, so a format whose position has three floats
// needs VertexBuffer_WritePosition3d.
void VertexBuffer_WritePosition(bool append, int32_t buffer, float x, float y)
{
    Floats(append, buffer, VertexUsage_Position, VertexType_Float2, {x, y});
}

void VertexBuffer_WritePosition3d(bool append, int32_t buffer, float x, float y, float z)
{
    Floats(append, buffer, VertexUsage_Position, VertexType_Float3, {x, y, z});
}

void VertexBuffer_WriteColour(bool append, int32_t buffer, int32_t colour, double alpha)
{
    const uint32_t bgr = uint32_t(colour);
    // The limits are applied to the double first, because converting one outside int's range is
    // undefined. An alpha of 0.5 gives 127.5, cut to 127; a NaN falls to 256.0 in std::min and
    // ends as 255.
    const int a = std::clamp(int(std::max(-1.0, std::min(256.0, alpha * 255.0))), 0, 255);
    // Red and blue change places: 0x0000FF with alpha 255 becomes 0xFFFF0000. Bits of the colour
    // above the low 24 are masked away.
    const uint32_t word = (uint32_t(a) << 24) | ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
    Emit(append, buffer, VertexUsage_Colour, VertexType_Colour, &word, 4);
}

void VertexBuffer_WriteArgb(bool append, int32_t buffer, uint32_t argb)
{
    Emit(append, buffer, VertexUsage_Colour, VertexType_Colour, &argb, 4);
}

void VertexBuffer_WriteTexcoord(bool append, int32_t buffer, float u, float v)
{
    Floats(append, buffer, VertexUsage_TexCoord, VertexType_Float2, {u, v});
}

void VertexBuffer_WriteNormal(bool append, int32_t buffer, float x, float y, float z)
{
    Floats(append, buffer, VertexUsage_Normal, VertexType_Float3, {x, y, z});
}

// The plain float and byte elements go to an element of their type of any usage.
void VertexBuffer_WriteFloat1(bool append, int32_t buffer, float a)
{
    Floats(append, buffer, 0, VertexType_Float1, {a});
}

void VertexBuffer_WriteFloat2(bool append, int32_t buffer, float a, float b)
{
    Floats(append, buffer, 0, VertexType_Float2, {a, b});
}

void VertexBuffer_WriteFloat3(bool append, int32_t buffer, float a, float b, float c)
{
    Floats(append, buffer, 0, VertexType_Float3, {a, b, c});
}

void VertexBuffer_WriteFloat4(bool append, int32_t buffer, float a, float b, float c, float d)
{
    Floats(append, buffer, 0, VertexType_Float4, {a, b, c, d});
}

void VertexBuffer_WriteUByte4(bool append, int32_t buffer, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // An array fixes the order in memory whatever the machine's byte order. The casts wrap: 256 is
    // stored as 0.
    const uint8_t bytes[4] = {uint8_t(a), uint8_t(b), uint8_t(c), uint8_t(d)};
    Emit(append, buffer, 0, VertexType_UByte4, bytes, 4);
}

const char* VertexBuffer_SubmitRefusal(int32_t buffer)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    if (!b) return "vertex_submit: Illegal vertex buffer specified.";
    if (b->formatId < 0) return "vertex_submit: Must finish with vertex_end() before submitting.";
    return nullptr;
}

// A missing buffer also gives false, so false alone does not prove the type wrong.
bool VertexBuffer_TakesPrimitive(int32_t buffer, int32_t type)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    return b && type >= 1 && type <= (b->frozen ? 5 : 6);
}

// Neither the type nor a finished format is checked here; VertexBuffer_TakesPrimitive and
// VertexBuffer_SubmitRefusal answer for those.
void VertexBuffer_SubmitWith(int32_t buffer, int32_t type, intptr_t texture)
{
    if (VertexBuffer* b = VertexBuffer_Get(buffer)) VertexBuffer_Submit(b, type, TextureHandle_PlatformTexture(texture).texture);
}

const char* VertexBuffer_FreezeRefusal(int32_t buffer)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    if (!b || b->frozen) return "vertex_freeze: Illegal vertex buffer specified.";
    // The first test catches a build in progress, the second a buffer without finished contents,
    // such as a new one, where both ids are -1.
    if (b->buildingFormatId >= 0 || b->formatId < 0) return "vertex_freeze: must end the vertex builder first";
    return nullptr;
}

void VertexBuffer_FreezeIfThawed(int32_t buffer)
{
    VertexBuffer* b = VertexBuffer_Get(buffer);
    if (b && !b->frozen) VertexBuffer_Freeze(b);
}

int32_t VertexBuffer_CreateSized(uint32_t bytes)
{
    const int index = VertexBuffer_Create(bytes > 255 ? bytes : 256);
    // The message gives the size asked for, not the one raised to 256.
    if (index < 0) Error_Runtime("vertex_create_buffer_ext: could not create vertex buffer of %u bytes", bytes);
    return index;
}

void VertexBuffer_DeleteReported(int32_t buffer)
{
    if (!VertexBuffer_Get(buffer)) {
        Error_Runtime("vertex_delete_buffer: Invalid vertex buffer specified");
        return;
    }
    VertexBuffer_Delete(buffer);
}

// The result can be dropped because VertexBuffer_Begin has already reported a failure.
void VertexBuffer_BeginForScript(int32_t buffer, int64_t format)
{
    VertexBuffer_Begin(buffer, format);
}

void VertexBuffer_EndForScript(int32_t buffer)
{
    VertexBuffer_End(buffer);
}

double VertexBuffer_CountReported(int32_t buffer)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    if (b) return b->vertexCount;
    Error_Runtime("vertex_get_number: specified vertex buffer doesn't exists");
    return 0;
}

double VertexBuffer_CapacityReported(int32_t buffer)
{
    const VertexBuffer* b = VertexBuffer_Get(buffer);
    if (b) return b->capacity;
    Error_Runtime("Vertex Buffer index is out of range");
    return -1;
}

bool VertexBuffer_ScriptBufferExists(int32_t buffer)
{
    return Buffer_Get(buffer) != nullptr;
}

bool VertexBuffer_FormatExists(int64_t format)
{
    return FormatOf(format) != nullptr;
}

int32_t VertexBuffer_FromScriptBuffer(int32_t buffer, int64_t formatId)
{
    IBuffer* source = Buffer_Get(buffer);
    const VertexFormat* format = FormatOf(formatId);
    int index = -1;
    if (source && format) {
        // A negative size is raised to 0 before the cast, which would turn it into a huge unsigned
        // length.
        const uint32_t size = uint32_t(std::max(source->Size(), 0));
        // A format without elements holds no vertices, whatever the size.
        const uint32_t count = format->stride ? size / format->stride : 0;
        // With 100 bytes and a stride of 24 the count is 4; the last 4 bytes are passed along but
        // belong to no vertex.
        index = VertexBuffer_CreateFromBytes(source->GetData(), size, std::max<uint32_t>(size, 256), format, count);
    }
    if (index < 0) Error_Runtime("vertex_create_buffer_from_buffer: could not create vertex buffer");
    return index;
}

int32_t VertexBuffer_FromScriptBufferPart(int32_t buffer, int64_t formatId, int32_t offset, int64_t count)
{
    IBuffer* source = Buffer_Get(buffer);
    const VertexFormat* format = FormatOf(formatId);
    int index = -1;
    // Worked out in 64 bits: 3 vertices of 24 bytes make 72. The limit of 0x7FFFFFFF below keeps
    // the casts of length to int exact.
    const uint64_t length = count > 0 && format ? uint64_t(count) * format->stride : 0;
    // A count that is not positive or a length past 32 bits makes no buffer.
    if (source && format && count > 0 && count <= 0xFFFFFFFF && length <= 0x7FFFFFFF) {
        // The bytes are gathered here first because a wrapped range need not be contiguous in the
        // source. The block starts zeroed, so bytes the copy leaves alone stay 0.
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        if (length)
            Memory_CopyWrapped(bytes.data(), int(length), source->GetData(), source->Size(), offset, int(length), 0,
                               false, source->Kind() == BUFFER_WRAP);
        index = VertexBuffer_CreateFromBytes(bytes.data(), uint32_t(length), uint32_t(length), format, uint32_t(count));
    }
    if (index < 0) Error_Runtime("vertex_create_buffer_from_buffer_ext: could not create vertex buffer");
    return index;
}
