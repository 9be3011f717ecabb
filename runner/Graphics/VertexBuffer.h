// Script vertex buffers: byte blocks filled vertex by vertex in a custom
// format, drawn through the draw batch or frozen into a static device buffer.
// The table index is the script's buffer id.
#pragma once
#include <cstddef>
#include <cstdint>

struct VertexFormat;
struct DeviceVertexBuffer;
struct PlatformTexture;

struct VertexBuffer {
    uint8_t* data = nullptr;        // null after freezing
    uint32_t capacity = 0;          // bytes of data
    uint32_t writeOffset = 0;       // end of the last complete vertex (validating writers)
    uint32_t elementCounter = 0;    // elements written into the current vertex (fast writers)
    uint32_t elementsPerVertex = 0;
    uint32_t writtenMask = 0;       // elements written into the current vertex (validating writers)
    uint32_t vertexCount = 0;
    bool frozen = false;
    int64_t buildingFormatId = -1;  // the format given to vertex_begin, -1 when not building
    int64_t formatId = -1;          // the format of the finished contents, -1 when none
    const VertexFormat* buildingFormat = nullptr;  // identity only: look formats up by id
    uint32_t buildingStride = 0;    // of the building format, for the fast writers
    DeviceVertexBuffer* deviceBuffer = nullptr;

    ~VertexBuffer() { Free(); }
    // Releases the data block and the device buffer.
    void Free();
    // Room for one more vertex of the building format: the block grows by
    // half its size plus a vertex. False when the block cannot grow.
    bool EnsureVertexRoom(uint32_t stride);
};

// The buffer at an index, null outside the table or for an empty slot.
VertexBuffer* VertexBuffer_Get(int64_t index);
// A new zero-filled buffer of bytes; its index, -1 when the block cannot be made.
int VertexBuffer_Create(uint32_t bytes);
void VertexBuffer_Delete(int index);
int VertexBuffer_TableLength();
// Errors are reported here (fatal); false when the call changed nothing.
bool VertexBuffer_Begin(int64_t index, int64_t formatId);
bool VertexBuffer_End(int64_t index);

// The validating element write: finds the first unwritten element of the
// usage (0: any) and type in the building format, marks it and stores size
// bytes of values there, completing the vertex when every element is in.
// The caller has checked the buffer (existing, not frozen, building).
// Reports "VERTEX BUILDER: ..." errors itself.
bool VertexBuffer_WriteElement(VertexBuffer* buffer, int usage, int type, const void* values, uint32_t size);
// The fast element write: appends size bytes at the write offset.
void VertexBuffer_AppendElement(VertexBuffer* buffer, const void* values, uint32_t size);

// Draws a buffer (frozen: its device buffer) with a primitive type and texture.
void VertexBuffer_Submit(VertexBuffer* buffer, int type, const PlatformTexture* texture);
// Uploads the written bytes into a static device buffer and frees the block.
void VertexBuffer_Freeze(VertexBuffer* buffer);
// A buffer holding a copy of bytes in a format, vertex count = bytes / stride
// (0 for a stride of 0); -1 when it cannot be made.
int VertexBuffer_CreateFromBytes(const uint8_t* bytes, uint32_t length, uint32_t capacity, const VertexFormat* format,
                                 uint32_t vertexCount);
// Graphics shutdown: frozen buffers lose their device buffers and stay frozen.
void VertexBuffer_ReleaseAllNative();
// Frees every buffer and empties the table.
void VertexBuffer_FreeAll();
