// Buffer builtins that move pixels between buffers and surfaces, and vertex
// data out of vertex buffers. This runner has no vertex buffers yet, so every
// vertex-buffer id names nothing and those builtins end with their "does not
// exist" messages.
#include <cstring>

#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/ArgReaders.h"
#include "Function/Function_Buffer.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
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

bool VertexBufferExists(int)
{
    return false;
}

} // namespace

FUNCTION_BUILTIN(F_BufferGetSurface)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) {
        Buffer_Report("Error in buffer_get_surface(): Illegal Buffer Index");
        return;
    }
    const int id = Arg_GetInt32(args, 1);
    if (!SurfaceExists(id)) {
        Buffer_Report("Error in buffer_get_surface(): surface does not exist");
        return;
    }
    GetSurface(buffer, id, Arg_GetInt32(args, 3), Arg_GetInt32(args, 4));
}

FUNCTION_BUILTIN(F_BufferSetSurface)
{
    IBuffer* buffer = Buffer_Get(Arg_GetInt32(args, 0));
    if (!buffer) {
        Buffer_Report("Error in buffer_set_surface(): Illegal Buffer Index");
        return;
    }
    const int id = Arg_GetInt32(args, 1);
    if (!SurfaceExists(id)) {
        Buffer_Report("Error in buffer_set_surface(): surface does not exist");
        return;
    }
    SetSurface(buffer, id, Arg_GetInt32(args, 3));
}

FUNCTION_BUILTIN(F_BufferCreateFromVertexBuffer)
{
    RValue_SetReal(result, -1.0);
    if (!VertexBufferExists(Arg_GetInt32(args, 0)))
        Buffer_Report("buffer_create_from_vertex_buffer: Specified vertex buffer doesn't exist.");
}

FUNCTION_BUILTIN(F_BufferCreateFromVertexBufferExt)
{
    RValue_SetReal(result, -1.0);
    if (!VertexBufferExists(Arg_GetInt32(args, 0)))
        Buffer_Report("buffer_create_from_vertex_buffer_ext: Specified vertex buffer doesn't exist.");
}

FUNCTION_BUILTIN(F_BufferCopyFromVertexBuffer)
{
    if (!VertexBufferExists(Arg_GetInt32(args, 0)))
        Buffer_Report("buffer_copy_from_vertex_buffer: Illegal Vertex Buffer Index");
}
