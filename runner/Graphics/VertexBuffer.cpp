/*
 * Keeps a table of growable vertex buffers, fills them element by element and passes them to the
 * draw batch. A buffer is created, begun with a format, written and ended; only the end makes that
 * format the one used for submitting. Freezing then moves the vertices into a device buffer, which
 * later submits draw directly. Callers hold table indexes, and the slot of a deleted buffer is
 * used again.
 */
#include "Graphics/VertexBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Debug/Error_Runtime.h"
#include "Graphics/DeviceVertexBuffer.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/VertexFormat.h"
#include "Platform/MemoryManager.h"

namespace {

std::vector<std::unique_ptr<VertexBuffer>>& Table()
{
    static std::vector<std::unique_ptr<VertexBuffer>> table;
    return table;
}

// The largest block a buffer may hold: sizes stay within the 32-bit offsets
// the writers keep.
constexpr uint64_t kMaxBytes = 0x7FFFFFFFu;

uint8_t* NewBlock(uint32_t bytes)
{
    // Asks for at least one byte, so that a buffer created with size 0 still requests a real
    // block.
    return static_cast<uint8_t*>(MemoryManager_Alloc(std::max<uint32_t>(bytes, 1), "Buffer_Vertex", 0, true));
}

} // namespace

void VertexBuffer::Free()
{
    if (data) MemoryManager_Free(data);
    data = nullptr;
    capacity = 0;
    delete deviceBuffer;
    deviceBuffer = nullptr;
}

bool VertexBuffer::EnsureVertexRoom(uint32_t stride)
{
    // Summed in 64 bits, since offset plus stride could wrap in 32.
    if (uint64_t(capacity) >= uint64_t(writeOffset) + stride) return true;
    // Grows by half plus one vertex, which keeps reallocations rare and works from capacity 0 too:
    // 100 bytes with stride 24 become 174.
    const uint64_t grown = uint64_t(capacity) + capacity / 2 + stride;
    if (grown > kMaxBytes) {
        Error_Runtime("VERTEX BUILDER: vertex buffer cannot grow past %u bytes", unsigned(kMaxBytes));
        return false;
    }
    // The block may move, so pointers into data must be worked out again after this call.
    data = static_cast<uint8_t*>(MemoryManager_Realloc(data, size_t(grown), "Buffer_Vertex", 0));
    capacity = uint32_t(grown);
    return true;
}

VertexBuffer* VertexBuffer_Get(int64_t index)
{
    auto& table = Table();
    return index >= 0 && index < int64_t(table.size()) ? table[size_t(index)].get() : nullptr;
}

int VertexBuffer_TableLength()
{
    return int(Table().size());
}

int VertexBuffer_Create(uint32_t bytes)
{
    if (bytes > kMaxBytes) return -1;
    auto& table = Table();
    size_t slot = 0;
    while (slot < table.size() && table[slot]) ++slot;
    // The table goes from 0 to 32 slots and then doubles; slot still holds the old length, which
    // is now the first new, empty entry.
    if (slot == table.size()) table.resize(table.empty() ? 32 : table.size() * 2);
    auto buffer = std::make_unique<VertexBuffer>();
    buffer->data = NewBlock(bytes);
    buffer->capacity = bytes;
    table[slot] = std::move(buffer);
    return int(slot);
}

void VertexBuffer_Delete(int index)
{
    // The index may name a different buffer after a later create, which takes the first empty
    // slot.
    if (VertexBuffer_Get(index)) Table()[size_t(index)].reset();
}

bool VertexBuffer_Begin(int64_t index, int64_t formatId)
{
    VertexBuffer* b = VertexBuffer_Get(index);
    if (!b || b->frozen) {
        Error_Runtime("Illegal vertex buffer specified");
        return false;
    }
    // The range is checked before narrowing; otherwise 4294967301 would become 5 and find another
    // format.
    const VertexFormat* format = formatId >= 0 && formatId <= 0xFFFFFFFF ? VertexFormat_Find(uint32_t(formatId)) : nullptr;
    if (!format) {
        Error_Runtime("Illegal vertex format specified");
        return false;
    }
    // Rewinds the buffer but keeps its block and capacity, so refilling it needs no new memory
    // while the vertices fit.
    b->writtenMask = 0;
    b->buildingFormatId = format->id;
    b->writeOffset = 0;
    b->vertexCount = 0;
    b->elementCounter = 0;
    b->elementsPerVertex = uint32_t(format->elementCount);
    b->buildingFormat = format;
    b->buildingStride = format->stride;
    return true;
}

bool VertexBuffer_End(int64_t index)
{
    VertexBuffer* b = VertexBuffer_Get(index);
    if (!b || b->frozen) {
        Error_Runtime("Illegal vertex buffer specified.");
        return false;
    }
    // A bit still set means that the last vertex lacks elements. The buffer stays in its building
    // state, so the vertex can still be finished.
    if (b->writtenMask != 0) {
        Error_Runtime("Must finish writing vertex before end.");
        return false;
    }
    b->formatId = b->buildingFormatId;
    // With -1 here, WriteElement refuses further writes until the next begin.
    b->buildingFormatId = -1;
    b->buildingFormat = nullptr;
    b->writtenMask = 0;
    return true;
}

bool VertexBuffer_WriteElement(VertexBuffer* b, int usage, int type, const void* values, uint32_t size)
{
    // The format may have been deleted since vertex_begin.
    const VertexFormat* format = b->buildingFormatId >= 0 ? VertexFormat_Find(uint32_t(b->buildingFormatId)) : nullptr;
    if (!format) {
        Error_Runtime("VERTEX BUILDER: vertex format invalid\n\n");
        return false;
    }
    // Room for the whole vertex is made at its first element, so the later ones need no check.
    if (b->writtenMask == 0 && !b->EnsureVertexRoom(format->stride)) return false;
    bool seen = false;
    for (int i = 0; i < format->elementCount; ++i) {
        const VertexFormatElement& e = format->elements[i];
        // Usage 0 matches on type alone.
        if (e.type != type || (usage != 0 && e.usage != usage)) continue;
        // A filled element is passed over, so with two elements of one type the first call fills
        // the first and the second call the other.
        if (b->writtenMask & e.bit) {
            seen = true;
            continue;
        }
        b->writtenMask |= e.bit;
        // Worked out before writeOffset moves on, because the last element still belongs to the
        // vertex just completed.
        uint8_t* at = b->data + b->writeOffset + e.offset;
        if (b->writtenMask == format->fullMask) {
            b->writtenMask = 0;
            ++b->vertexCount;
            b->writeOffset += format->stride;
        }
        std::memcpy(at, values, size);
        return true;
    }
    Error_Runtime(seen ? "VERTEX BUILDER: element already written, must write the whole vertex first\n\n"
                       : "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    return false;
}

void VertexBuffer_AppendElement(VertexBuffer* b, const void* values, uint32_t size)
{
    // When the buffer cannot grow, nothing is written and neither counter moves.
    if (!b->EnsureVertexRoom(std::max(b->buildingStride, size))) return;
    std::memcpy(b->data + b->writeOffset, values, size);
    b->writeOffset += size;
    // Elements are only counted here, not matched to the format, so callers have to write them in
    // format order.
    if (++b->elementCounter >= b->elementsPerVertex) {
        ++b->vertexCount;
        b->elementCounter = 0;
    }
}

void VertexBuffer_Submit(VertexBuffer* b, int type, const PlatformTexture* texture)
{
    if (b->frozen) {
        // A frozen buffer has given up its memory block, so it is drawn from its device buffer and
        // not copied into the batch.
        DeviceVertexBuffer_Draw(type, b->vertexCount, texture, b->deviceBuffer);
        return;
    }
    const VertexFormat* format = b->formatId >= 0 ? VertexFormat_Find(uint32_t(b->formatId)) : nullptr;
    if (!format) {
        Error_Runtime("vertex_submit: vertex format invalid");
        return;
    }
    const uint64_t n = b->vertexCount, s = format->stride;
    if (n == 0 || s == 0) return;
    // Never read past what was written, whatever the counter says.
    const uint64_t available = std::min<uint64_t>(n, b->capacity / s);
    constexpr uint64_t V = VertexBatch_MaxVertices(), B = VertexBatch_MaxBytes();
    if (available * s < B && available < V) {
        void* p = VertexBatch_Reserve(type, texture, format->id, uint32_t(available));
        std::memcpy(p, b->data, size_t(available * s));
        return;
    }
    uint64_t group = 0;
    switch (type) {
    case 1: group = 1; break;
    case 2: group = 2; break;
    case 4: group = 3; break;
    default: return;  // strips and fans cannot be cut into pieces
    }
    uint64_t chunk = std::min(B / s, V);
    // Rounded down to whole primitives, so that none is split between two reservations. For
    // triangles of 36-byte vertices, 65536 becomes 65535, and 100000 vertices go out as 65535 and
    // 34465.
    chunk -= chunk % group;
    if (chunk == 0) return;
    for (uint64_t done = 0; done < available;) {
        const uint64_t count = std::min(available - done, chunk);
        void* p = VertexBatch_Reserve(type, texture, format->id, uint32_t(count));
        std::memcpy(p, b->data + done * s, size_t(count * s));
        done += count;
    }
}

void VertexBuffer_Freeze(VertexBuffer* b)
{
    const uint32_t format = b->formatId >= 0 ? uint32_t(b->formatId) : 0;
    auto* device = new DeviceVertexBuffer;
    device->Create(format, b->vertexCount, 0);
    // Uploads the bytes written, not the whole capacity, which may include spare room from growth.
    device->Upload(b->data, b->writeOffset);
    delete b->deviceBuffer;
    b->deviceBuffer = device;
    b->frozen = true;
    MemoryManager_Free(b->data);
    // Cleared so that Free does not release the block a second time.
    b->data = nullptr;
}

int VertexBuffer_CreateFromBytes(const uint8_t* bytes, uint32_t length, uint32_t capacity, const VertexFormat* format,
                                 uint32_t vertexCount)
{
    // Takes the larger of the two sizes so that the copy below fits even when the capacity given
    // is smaller than the data.
    const int index = VertexBuffer_Create(std::max(capacity, length));
    VertexBuffer* b = VertexBuffer_Get(index);
    if (!b) return -1;
    if (length) std::memcpy(b->data, bytes, length);
    // Leaves the buffer as End would, ready to submit without a begin.
    b->buildingFormatId = -1;
    b->writtenMask = 0;
    b->formatId = format->id;
    b->writeOffset = length;
    b->vertexCount = vertexCount;
    b->elementCounter = 0;
    b->elementsPerVertex = uint32_t(format->elementCount);
    b->buildingFormat = nullptr;
    return index;
}

void VertexBuffer_ReleaseAllNative()
{
    for (auto& b : Table()) {
        if (b && b->deviceBuffer) {
            delete b->deviceBuffer;
            b->deviceBuffer = nullptr;
        }
    }
}

void VertexBuffer_FreeAll()
{
    // Destroys the buffers and empties the table, so the next create starts again at index 0.
    Table().clear();
}
