/*
 * Keeps the buffers in an array of pointers and uses the index as the id. Creation picks a class
 * by kind, checks that the block was made and stores the pointer through FreeSlot. Typed writes
 * and deletion look the id up with Buffer_Get, so an id that is out of range or already freed is
 * caught there. The table owns what it stores: deletion destroys the buffer.
 */
#include "Buffer/Buffer_Table.h"

#include "Buffer/Buffer_Async.h"
#include "Buffer/Buffer_Fast.h"
#include "Buffer/Buffer_Report.h"
#include "Buffer/Buffer_Standard.h"
#include "Debug/Error_Runtime.h"
#include "Platform/MemoryManager.h"

namespace {

// The buffers by id and the number of slots, free ones included.
struct Buffer_TableState {
    IBuffer** slots = nullptr;
    int slotCount = 0;
};
constinit Buffer_TableState s_table;

// Scans from 0, so the lowest free id is taken first. With 32 slots all taken the array grows to
// 64 and the answer is 32, the first new slot.
int FreeSlot()
{
    for (int i = 0; i < s_table.slotCount; ++i)
        if (!s_table.slots[i]) return i;
    const int oldCount = s_table.slotCount;
    const int newCount = oldCount ? oldCount * 2 : 32;
    s_table.slots = static_cast<IBuffer**>(MM_Realloc(s_table.slots, sizeof(IBuffer*) * size_t(newCount)));
    // The added slots must be null, because null is what marks a slot as free.
    for (int i = oldCount; i < newCount; ++i) s_table.slots[i] = nullptr;
    s_table.slotCount = newCount;
    return oldCount;
}

} // namespace

int Buffer_AddToTable(IBuffer* buffer)
{
    if (!buffer) return -1;
    const int id = FreeSlot();
    s_table.slots[id] = buffer;
    return id;
}

int Buffer_Create(int size, int kind, int alignment)
{
    IBuffer* buffer;
    switch (kind) {
    case BUFFER_FAST: buffer = new Buffer_Fast(size, alignment); break;
    case BUFFER_FIXED:
    case BUFFER_GROW:
    case BUFFER_WRAP:
    case BUFFER_VBUFFER: buffer = new Buffer_Standard(size, uint32_t(kind), alignment); break;
    default:
        Error_Runtime("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
                      "buffer_fast, buffer_vbuffer");
        return -1;
    }
    // A request for 0 bytes is valid and also leaves Size() at 0, so the requested size is tested
    // too.
    if (size > 0 && buffer->Size() == 0) {
        // Its block was refused: no buffer is made.
        delete buffer;
        return -1;
    }
    return Buffer_AddToTable(buffer);
}

int Buffer_CreateFromData(void* data, int size, bool ownsBlock)
{
    return Buffer_AddToTable(new Buffer_Standard(data, size, BUFFER_FIXED, 1, ownsBlock));
}

IBuffer* Buffer_Get(int id)
{
    if (id < 0 || id >= s_table.slotCount) return nullptr;
    return s_table.slots[id];
}

void Buffer_Delete(int id)
{
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) return;
    // Runs while the buffer is still whole and in its slot.
    Buffer_ReleaseAudio(buffer, true);
    s_table.slots[id] = nullptr;
    // Pending loads must not write into a buffer that is gone.
    if (buffer->m_inUseCount > 0) BufferAsync_ForgetBuffer(buffer);
    delete buffer;
}

int Buffer_WriteValue(int id, int type, const RValue* value)
{
    IBuffer* buffer = Buffer_Get(id);
    if (!buffer) {
        Buffer_Report("Illegal Buffer Index");
        return -1;
    }
    return buffer->Write(type, value);
}

void Buffer_DeleteAll()
{
    for (int i = 0; i < s_table.slotCount; ++i) Buffer_Delete(i);
    MemoryManager_Free(s_table.slots);
    // Null and 0 let the next FreeSlot start a new table.
    s_table.slots = nullptr;
    s_table.slotCount = 0;
}

int Buffer_TableSize()
{
    return s_table.slotCount;
}
