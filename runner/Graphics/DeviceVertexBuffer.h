// One device vertex buffer with its lock state and frame stamp: the storage
// of the draw batch and of frozen script vertex buffers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "Graphics_API/GpuDevice.h"

struct PlatformTexture;

struct DeviceVertexBuffer {
    enum Flags : uint32_t { Locked = 1, Dynamic = 2, FirstLocked = 4, ByteAddressed = 8 };

    DeviceVertexBuffer* prev = nullptr;  // in the batch's buffer list
    DeviceVertexBuffer* next = nullptr;
    uint32_t flags = 0;
    GpuBuffer buffer = 0;
    uint32_t format = 0;     // layout code or custom id
    uint32_t stride = 0;
    // In bytes when byte-addressed, else in vertices.
    size_t lockStart = 0, writePosition = 0, capacity = 0;
    uint8_t* data = nullptr; // of the current lock; null when unlocked
    uint64_t frameStamp = 0;

    ~DeviceVertexBuffer() { Release(); }
    // Makes the device buffer (flags: Dynamic, ByteAddressed). Always true:
    // a buffer the device refuses twice raises the fatal error and is left
    // without device storage, so that its locks fail.
    bool Create(uint32_t format, size_t count, uint32_t flags);
    // Copies bytes in from offset 0, clamped to the buffer.
    void Upload(const void* bytes, size_t size);
    // Locks from the write position to the end; false when the device refuses.
    bool Lock();
    void Unlock();
    void Release();
    size_t ByteSize() const { return (flags & ByteAddressed) ? capacity : capacity * stride; }
    size_t Unit() const { return (flags & ByteAddressed) ? 1 : stride; }
};

// Draws count vertices of a frozen buffer with a texture.
void DeviceVertexBuffer_Draw(int type, uint32_t count, const PlatformTexture* texture,
                             DeviceVertexBuffer* buffer);
inline bool DeviceVertexBuffer_IsValid(const DeviceVertexBuffer*) { return true; }
inline bool DeviceVertexBuffer_CanDraw(int) { return true; }
// Device buffers made so far and their total size in bytes.
int DeviceVertexBuffer_CreatedCount();
size_t DeviceVertexBuffer_CreatedBytes();
// Sets the vertex layout of the device for a format (custom: its declaration).
void VertexFormat_Apply(uint32_t format);
