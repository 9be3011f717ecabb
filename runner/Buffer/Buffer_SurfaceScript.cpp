// The buffer builtins that move pixels between buffers and surfaces, and
// vertex data out of vertex buffers.
#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Script.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBuffer.h"
#include "Graphics/VertexFormat.h"
#include "Platform/MemoryManager.h"

namespace {

bool SurfaceExists(int id)
{
    return SurfaceTable_Exists(id);
}

PlatformTexture* SurfaceTexture(int id, int& width, int& height)
{
    const SurfaceRecord* r = SurfaceTable_Get(id);
    if (!r || r->width < 1 || r->height < 1) return nullptr;
    width = r->width, height = r->height;
    return TextureList_GetHandle(r->texture);
}

// The surface's rows go into the buffer from the offset, with the row gap
// between them; nothing unless every row lies inside the buffer.
void GetSurface(IBuffer* buffer, int id, int offset, int rowGap)
{
    int w = 0, h = 0;
    PlatformTexture* t = SurfaceTexture(id, w, h);
    if (!t || offset < 0 || rowGap < 0) return;
    const int64_t row = int64_t(w) * 4, stride = row + rowGap;
    if (offset + (int64_t(h) - 1) * stride + row > buffer->Size()) return;
    uint32_t* block = D3DTexture_ReadPixels(t, 0, 0, w, h);
    if (!block) return;
    for (int64_t i = 0; i < h; ++i)
        std::memcpy(buffer->GetData() + offset + i * stride, block + i * w, size_t(row));
    MemoryManager_Free(block);
}

// Packed rows from the offset go into the surface (the row gap is not used).
void SetSurface(IBuffer* buffer, int id, int offset)
{
    int w = 0, h = 0;
    PlatformTexture* t = SurfaceTexture(id, w, h);
    if (!t || offset < 0 || offset + int64_t(w) * h * 4 > buffer->Size()) return;
    const uint8_t* data = buffer->GetData() + offset;
    if (reinterpret_cast<uintptr_t>(data) % alignof(uint32_t) == 0) {
        Texture_WritePixels(reinterpret_cast<const uint32_t*>(data), t, 0, 0, w, h);
        return;
    }
    auto* block = static_cast<uint32_t*>(MemoryManager_Alloc(size_t(w) * size_t(h) * 4, "Files/Function/Buffer", 0, false));
    if (!block) return;
    std::memcpy(block, data, size_t(w) * size_t(h) * 4);
    Texture_WritePixels(block, t, 0, 0, w, h);
    MemoryManager_Free(block);
}

// The vertex data a copy reads: whole vertices of the buffer's format, never
// past the block actually held.
struct VertexSource {
    const uint8_t* data = nullptr;
    int64_t length = 0;  // bytes
    int64_t stride = 0;  // bytes of one vertex
    int64_t start = 0;   // first vertex
    int64_t count = 0;   // vertices from the start
};

void Report(const char* builtin, const char* message)
{
    Buffer_Report((std::string(builtin) + ": " + message).c_str());
}

// The checks shared by the three builtins, in their order; false after the
// report. `ranged` takes a start vertex and count, `copying` words the
// messages for a copy; an unknown format is reported by the ranged forms
// only. Alignment 0 skips its check.
bool ReadVertexSource(const char* builtin, int64_t index, bool ranged, bool copying, int alignment,
                      int64_t start, int64_t count, VertexSource& out)
{
    const VertexBuffer* vb = VertexBuffer_Get(index);
    if (!vb) {
        Report(builtin, copying ? "Illegal Vertex Buffer Index" : "Specified vertex buffer doesn't exist.");
        return false;
    }
    if (vb->frozen) {
        Report(builtin, copying ? "Can't copy from frozen vertex buffer." : "Can't create buffer from frozen vertex buffer.");
        return false;
    }
    if (vb->vertexCount == 0 || vb->formatId < 0) {
        Report(builtin, copying ? "Can't copy from empty vertex buffer." : "Can't create buffer from empty vertex buffer.");
        return false;
    }
    if (!copying && (alignment < 1 || alignment > 1024)) {
        Report(builtin, "Illegal alignment size");
        return false;
    }
    if (ranged && count <= 0) {
        Report(builtin, "Specified number of verts invalid.");
        return false;
    }
    if (ranged && (start < 0 || start >= int64_t(vb->vertexCount))) {
        Report(builtin, "Specified start vertex out of range.");
        return false;
    }
    const uint32_t stride = vb->formatId > UINT32_MAX ? 0 : VertexFormat_Stride(uint32_t(vb->formatId));
    if (stride == 0) {
        if (ranged) Report(builtin, "vertex format is invalid.");
        return false;
    }
    out.stride = stride;
    out.start = ranged ? start : 0;
    out.count = ranged ? std::min<int64_t>(count, int64_t(vb->vertexCount) - start) : int64_t(vb->vertexCount);
    // The count says how many vertices there are; the block says how many
    // bytes can be read.
    out.data = vb->data;
    out.length = std::min<int64_t>(int64_t(vb->vertexCount) * stride, int64_t(vb->capacity));
    return out.data != nullptr && out.length > 0;
}

// A new buffer holding the vertices; its id, or -1 after a report.
int CreateFromVertices(const char* builtin, const VertexSource& v, int kind, int alignment)
{
    const int64_t offset = v.start * v.stride, size = v.count * v.stride;
    int id = -1;
    if (size > 0 && size <= INT_MAX && offset <= INT_MAX) id = Buffer_Create(int(size), kind, alignment);
    IBuffer* buffer = id >= 0 ? Buffer_Get(id) : nullptr;
    if (!buffer) {
        Report(builtin, "Error occurred created buffer");
        return -1;
    }
    Buffer_CopyFromMemory(buffer, v.data, int(std::min<int64_t>(v.length, INT_MAX)), int(offset), int(size), 0,
                          false, false, false);
    return id;
}

} // namespace

void Buffer_ScriptGetSurface(int id, int surface, int offset, int rowGap)
{
    const int noted = AppSurface_NoteId(surface);
    if (!SurfaceExists(noted)) {
        Buffer_Report("Error in buffer_get_surface(): surface does not exist");
        return;
    }
    GetSurface(Buffer_Get(id), noted, offset, rowGap);
}

void Buffer_ScriptSetSurface(int id, int surface, int offset)
{
    const int noted = AppSurface_NoteId(surface);
    if (!SurfaceExists(noted)) {
        Buffer_Report("Error in buffer_set_surface(): surface does not exist");
        return;
    }
    SetSurface(Buffer_Get(id), noted, offset);
}

int Buffer_ScriptFromVertexBuffer(int64_t vertexBuffer, int kind, int alignment)
{
    const char* name = "buffer_create_from_vertex_buffer";
    VertexSource v;
    if (!ReadVertexSource(name, vertexBuffer, false, false, alignment, 0, 0, v)) return -1;
    return CreateFromVertices(name, v, kind, alignment);
}

int Buffer_ScriptFromVertexBufferRange(int64_t vertexBuffer, int kind, int alignment, int64_t start, int64_t count)
{
    const char* name = "buffer_create_from_vertex_buffer_ext";
    VertexSource v;
    if (!ReadVertexSource(name, vertexBuffer, true, false, alignment, start, count, v)) return -1;
    return CreateFromVertices(name, v, kind, alignment);
}

void Buffer_ScriptCopyFromVertexBuffer(int64_t vertexBuffer, int64_t start, int64_t count, int destinationId,
                                       int destinationOffset)
{
    const char* name = "buffer_copy_from_vertex_buffer";
    VertexSource v;
    if (!ReadVertexSource(name, vertexBuffer, true, true, 0, start, count, v)) return;
    IBuffer* destination = Buffer_Get(destinationId);
    if (!destination) {
        Report(name, "Illegal Destination Buffer Index");
        return;
    }
    const int64_t offset = v.start * v.stride, size = v.count * v.stride;
    if (offset > INT_MAX || size > INT_MAX) return;
    destination->CopyIn(v.data, int(std::min<int64_t>(v.length, INT_MAX)), int(offset), int(size), destinationOffset);
}
