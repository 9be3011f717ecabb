/*
 * Manages a device vertex buffer from creation through filling to drawing. Data enters either by
 * Upload, which copies from the start, or by Lock, which maps the storage from the write position
 * for the caller to fill through data. Drawing unlocks the buffer first and reads from where the
 * last lock began. The flags recorded at creation decide how the storage is mapped and whether
 * positions count bytes or vertices.
 */
#include "Graphics/DeviceVertexBuffer.h"

#include <algorithm>
#include <cstring>

#include "Debug/Error_Runtime.h"
#include "Graphics/Graphics_Report.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/VertexFormat.h"

namespace {

// Device buffers made so far and their bytes, for the failure message.
struct DeviceBufferTotals {
    int created = 0;
    size_t createdBytes = 0;
};

DeviceBufferTotals s_totals;

} // namespace

int DeviceVertexBuffer_CreatedCount()
{
    return s_totals.created;
}

size_t DeviceVertexBuffer_CreatedBytes()
{
    return s_totals.createdBytes;
}

bool DeviceVertexBuffer::Create(uint32_t fmt, size_t count, uint32_t createFlags)
{
    Release();
    format = fmt;
    stride = VertexFormat_Stride(VertexFormat_FromSizeCode(fmt));
    capacity = count;
    frameStamp = 0;
    // ByteSize depends on this flag as well as on stride and capacity, so all three are set before
    // the length is taken.
    flags = createFlags & ByteAddressed;
    const size_t length = ByteSize();
    IGpuDevice* device = GpuDevice_Get();
    const bool wantDynamic = (createFlags & Dynamic) != 0;
    buffer = device->CreateVertexBuffer(length, wantDynamic);
    // Dynamic is recorded only if the device granted it. After the plain fallback the flag stays
    // clear, and later maps ask for neither discard nor no-overwrite.
    if (buffer != 0 && wantDynamic) flags |= Dynamic;
    if (buffer == 0) buffer = device->CreateVertexBuffer(length, false);
    if (buffer == 0) {
        Error_Runtime("Fatal Error: Can not create vertex buffer of size %d bytes\n%d vertex buffers "
                      "allocated with total size of %d KB\n",
                      int(length), s_totals.created, int(s_totals.createdBytes / 1024));
        return true;
    }
    ++s_totals.created;
    s_totals.createdBytes += length;
    return true;
}

void DeviceVertexBuffer::Upload(const void* bytes, size_t size)
{
    if ((flags & Locked) || !bytes || buffer == 0) return;
    // With 100 vertices of 24 bytes, an upload of 3000 bytes is cut to 2400.
    size = std::min(size, ByteSize());
    if (size == 0) return;
    IGpuDevice* device = GpuDevice_Get();
    void* p = device->MapVertexBuffer(buffer, 0, size, (flags & Dynamic) ? GpuMap_Discard : GpuMap_None);
    if (!p) {
        Graphics_ReportError("Error: Could not update vertex buffer");
        return;
    }
    std::memcpy(p, bytes, size);
    device->UnmapVertexBuffer(buffer);
}

bool DeviceVertexBuffer::Lock()
{
    // A second lock keeps the current mapping, with data and lockStart unchanged.
    if (flags & Locked) return true;
    const size_t unit = Unit();
    // With a stride of 24, capacity 100 and write position 10, this maps 2160 bytes from offset
    // 240. A position at or past the end gives length 0.
    const size_t from = writePosition * unit;
    const size_t length = ByteSize() > from ? ByteSize() - from : 0;
    uint32_t lockFlags = GpuMap_None;
    if (!(flags & ByteAddressed) && !(flags & FirstLocked)) {
        flags |= FirstLocked;
        lockFlags = (flags & Dynamic) ? GpuMap_Discard : GpuMap_None;
    } else if (flags & Dynamic) {
        // Starting over at 0 discards the old contents; appending promises the device that earlier
        // data, which it may still be reading, is not touched.
        lockFlags = from == 0 ? GpuMap_Discard : GpuMap_NoOverwrite;
    }
    lockStart = writePosition;
    data = buffer ? static_cast<uint8_t*>(GpuDevice_Get()->MapVertexBuffer(buffer, from, length, lockFlags))
                  : nullptr;
    if (!data) return false;
    flags |= Locked;
    return true;
}

void DeviceVertexBuffer::Unlock()
{
    if (!(flags & Locked)) return;
    GpuDevice_Get()->UnmapVertexBuffer(buffer);
    flags &= ~uint32_t(Locked);
    data = nullptr;
}

void DeviceVertexBuffer::Release()
{
    if (buffer == 0) return;
    // The storage must be unmapped before it is released. Clearing the handle afterwards makes a
    // later call, such as the destructor's, do nothing.
    Unlock();
    GpuDevice_Get()->ReleaseVertexBuffer(buffer);
    buffer = 0;
}

void VertexFormat_Apply(uint32_t format)
{
    IGpuDevice* device = GpuDevice_Get();
    // Custom formats use a vertex declaration and the others an FVF code. An unknown custom id
    // sets declaration 0.
    if (format & VertexFormat_CustomBit) {
        device->SetFvf(0);
        const VertexFormat* custom = VertexFormat_Find(format);
        device->SetVertexDeclaration(custom ? custom->declaration : 0);
    } else {
        device->SetFvf(format);
    }
}

void DeviceVertexBuffer_Draw(int type, uint32_t count, const PlatformTexture* texture,
                             DeviceVertexBuffer* buffer)
{
    if (!buffer || count < 1) return;
    // Batched vertices are flushed first to keep the drawing order. This and the texture change
    // happen even when the count makes no whole primitive.
    VertexBatch_Flush();
    D3DTexture_SetStage(VertexBatch_BaseTextureStage(), texture);
    const uint32_t primitives = GpuPrimitive_Count(type, count);
    if (primitives < 1 || buffer->buffer == 0 || buffer->stride == 0) return;
    D3DTexture_BindWaitingStages();
    buffer->Unlock();
    VertexFormat_Apply(VertexFormat_FromSizeCode(buffer->format));
    IGpuDevice* device = GpuDevice_Get();
    device->SetStreamSource(buffer->buffer, buffer->lockStart * buffer->stride, buffer->stride);
    device->DrawPrimitive(type, 0, primitives);
    VertexBatch_CountDrawCall();
}
