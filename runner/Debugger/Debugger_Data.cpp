// Data-structure pages and cell writes, buffer pages and texture pixels.
#include <algorithm>
#include <string>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "Code/RValue.h"
#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "DataStructures/DS_Priority.h"
#include "DataStructures/DS_Queue.h"
#include "DataStructures/DS_Stack.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/Console.h"
#include "Debugger/Debugger.h"
#include "Debugger/Debugger_Write.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Platform/MemoryManager.h"

namespace {

// Kind words of a request. WritePage and SetCell both switch on the raw number from the request,
// so a new structure needs a case in each, and an unknown number ends in their default cases.
enum : uint32_t { KIND_LIST = 0, KIND_MAP = 1, KIND_STACK = 2, KIND_QUEUE = 3, KIND_PRIORITY = 4, KIND_GRID = 5 };
constexpr int32_t kPageEntries = 50;
// A texture larger than this (bytes of 32-bit pixels) is not sent.
constexpr int64_t kMaxPixelBytes = int64_t(64) << 20;

// u32 total, u32 page count; the page's first entry and its count (count
// negative when the start lies past the end: no entries follow).
void WritePageCount(CDebugWriter& w, int32_t total, int32_t start, int32_t* first, int32_t* count)
{
    w.U32(uint32_t(total));
    // A negative start asks for the whole structure, which is sent only if it fits one page: 50
    // entries go out in full, while 51 give their total and a count of 0.
    if (start < 0) {
        *first = 0;
        *count = total <= kPageEntries ? total : 0;
    } else {
        *first = start;
        *count = std::min(total - start, kPageEntries);
    }
    // With 60 entries, start 40 gives min(20, 50) = 20 and start 70 gives -10. The callers' loops
    // run while i < first + count, so a negative count writes nothing.
    w.U32(uint32_t(*count));
}

// Unlike the other kinds, start is a column here and not an entry. Cells go out column by column,
// so the reader needs the height sent above them to split the stream.
void WriteGrid(CDebugWriter& w, CDS_Table* grid, int32_t start)
{
    const int32_t width = grid->m_width, height = grid->m_height;
    w.U32(uint32_t(width));
    w.U32(uint32_t(height));
    int32_t first = 0, columns = 0;
    if (start < 0) {
        // The product is taken in 64 bits so that large sizes cannot overflow. A 20 by 20 grid has
        // 400 cells and goes whole; 21 by 20 has 420 and sends its size with zero columns.
        columns = int64_t(width) * height <= 400 ? width : 0;
    } else if (start < width) {
        first = start;
        columns = 1;
    }
    w.U32(uint32_t(columns));
    for (int32_t x = first; x < first + columns; ++x)
        for (int32_t y = 0; y < height; ++y) Debug_WriteValue(w, grid->Cell(x, y));
}

// A case that finds its structure writes the page and returns. A missing id or an unknown kind
// breaks out to the one all-ones word at the end, which stands where the total or width would be.
void WritePage(CDebugWriter& w, uint32_t kind, int32_t id, int32_t start)
{
    int32_t first = 0, count = 0;
    switch (kind) {
    case KIND_LIST:
        if (CDS_List* list = Ds_ListTable().Get(id)) {
            WritePageCount(w, list->Size(), start, &first, &count);
            for (int32_t i = first; i < first + count; ++i) Debug_WriteValue(w, list->ValueAt(i));
            return;
        }
        break;
    case KIND_MAP:
        if (CDS_KeyMap* map = Ds_MapTable().Get(id)) {
            DsScopedLock lock;
            WritePageCount(w, map->Size(), start, &first, &count);
            int32_t at = 0, written = 0;
            // The page is found by walking from the first node and counting in at: start 50 of 120
            // passes over 50 nodes and writes the next 50 pairs.
            for (KeyMapNode* node = map->FirstNode(); node && written < count; node = map->NextNode(node)) {
                if (at++ < first) continue;
                Debug_WriteValue(w, &node->entry.key);
                Debug_WriteValue(w, &node->entry.value);
                ++written;
            }
            // The count has already gone out by now, so a walk that ends early can only be logged.
            if (count > 0 && written < count)
                DebugConsoleOutput("GetDSMap ERROR: mapSize=%d startIndex=%d count=%d\n", map->Size(), first, count);
            return;
        }
        break;
    case KIND_STACK:
        if (CDS_Stack* stack = Ds_StackTable().Get(id)) {
            WritePageCount(w, stack->m_count, start, &first, &count);
            // Entry 0 is the top of the stack: with m_count 5, i = 0 reads m_storage[4] and i = 4
            // reads m_storage[0].
            for (int32_t i = first; i < first + count; ++i) Debug_WriteValue(w, &stack->m_storage[stack->m_count - 1 - i]);
            return;
        }
        break;
    case KIND_QUEUE:
        if (CDS_Queue* queue = Ds_QueueTable().Get(id)) {
            WritePageCount(w, queue->Size(), start, &first, &count);
            for (int32_t i = first; i < first + count; ++i) Debug_WriteValue(w, &queue->m_storage[queue->m_first + i]);
            return;
        }
        break;
    case KIND_PRIORITY:
        if (CDS_Priority* pq = Ds_PriorityTable().Get(id)) {
            WritePageCount(w, pq->m_count, start, &first, &count);
            for (int32_t i = first; i < first + count; ++i) {
                Debug_WriteValue(w, &pq->m_values[i]);
                const RValue* p = &pq->m_priorities[i];
                // val is read only from a real. Any other kind sends 0.0, so that each entry keeps
                // the same form of a value and a double.
                w.F64(RValue_Kind(p) == VALUE_REAL ? p->val : 0.0);
            }
            return;
        }
        break;
    case KIND_GRID:
        if (CDS_Table* grid = Ds_GridTable().Get(id)) {
            WriteGrid(w, grid, start);
            return;
        }
        break;
    default: break;
    }
    w.U32(0xFFFFFFFFu);
}

// The copy is taken before the slot is released, because value may refer to something that only
// the slot keeps alive. The copy is not released here: its contents now belong to the slot.
void Assign(RValue* slot, const RValue* value)
{
    RValue copy;
    RValue_Copy(&copy, value);
    RValue_Release(slot);
    *slot = copy;
}

// An index means the same entry as in WritePage, so a position seen on a page can be sent back:
// counted from the top for a stack, in node order for a map. Only grids use second, as the row.
// False means nothing was changed.
bool SetCell(uint32_t kind, int32_t id, int32_t index, int32_t second, const RValue* value)
{
    if (index < 0) return false;
    switch (kind) {
    case KIND_LIST: {
        CDS_List* list = Ds_ListTable().Get(id);
        if (!list || index >= list->Size()) return false;
        Assign(list->ValueAt(index), value);
        return true;
    }
    case KIND_MAP: {
        CDS_KeyMap* map = Ds_MapTable().Get(id);
        if (!map) return false;
        DsScopedLock lock;
        int32_t at = 0;
        bool done = false;
        for (KeyMapNode* node = map->FirstNode(); node && !done; node = map->NextNode(node))
            if (at++ == index) {
                node->entry.SetValue(value);
                done = true;
            }
        return done;
    }
    case KIND_STACK: {
        CDS_Stack* stack = Ds_StackTable().Get(id);
        if (!stack || index >= stack->m_count) return false;
        Assign(&stack->m_storage[stack->m_count - 1 - index], value);
        return true;
    }
    case KIND_QUEUE: {
        CDS_Queue* queue = Ds_QueueTable().Get(id);
        if (!queue || index >= queue->Size()) return false;
        Assign(&queue->m_storage[queue->m_first + index], value);
        return true;
    }
    case KIND_PRIORITY: {
        CDS_Priority* pq = Ds_PriorityTable().Get(id);
        if (!pq || index >= pq->m_count) return false;
        // Only the value changes; the priority at the same index stays as it was.
        Assign(&pq->m_values[index], value);
        return true;
    }
    case KIND_GRID: {
        CDS_Table* grid = Ds_GridTable().Get(id);
        if (!grid || !grid->Inside(index, second)) return false;
        Assign(grid->Cell(index, second), value);
        return true;
    }
    default: return false;
    }
}

} // namespace

bool Debug_WriteDsPages(CDebugWriter& w, CDebugReader& r)
{
    // Count takes the least number of bytes an entry needs: kind, id and start, 4 bytes each.
    const uint32_t n = r.Count(12);
    if (!r.Ok()) return false;
    w.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t kind = r.U32();
        const int32_t id = r.S32();
        const int32_t start = r.S32();
        w.U32(kind);
        w.U32(uint32_t(id));
        // The reply shows a negative start as 0, but WritePage gets the number as sent, since the
        // sign is what asks for the whole structure.
        w.U32(uint32_t(start < 0 ? 0 : start));
        WritePage(w, kind, id, start);
    }
    return r.Ok();
}

bool Debug_WriteCell(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t kind = r.U32();
    const int32_t id = r.S32();
    const int32_t index = r.S32();
    const int32_t second = r.S32();
    const uint32_t form = r.U32();
    RValue value;
    if (form == 1) {
        const std::string text = r.String();
        RValue_SetReal(&value, 0);
        RValue_SetString(&value, text.c_str());
    } else {
        RValue_SetReal(&value, r.F64());
    }
    // The whole request is read before any cell is touched, so one that is cut short changes
    // nothing. The value may already hold a string and is released on this path too.
    if (!r.Ok()) {
        RValue_Release(&value);
        return false;
    }
    w.U32(SetCell(kind, id, index, second, &value) ? 1 : 0);
    RValue_Release(&value);
    return true;
}

bool Debug_WriteBufferPages(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t n = r.Count(8);
    if (!r.Ok()) return false;
    w.U32(n);
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t id = r.S32();
        const uint32_t page = r.U32();
        w.U32(uint32_t(id));
        IBuffer* buffer = Buffer_Get(id);
        if (!buffer) {
            w.U32(0xFFFFFFFFu);
            continue;
        }
        const int64_t size = buffer->Size();
        int64_t offset = int64_t(page) * 1024;
        // A page past the end becomes the last page: for size 2500, page 5 starts at 5120, so
        // offset becomes 2499 / 1024 * 1024 = 2048 and length 452. Taking size - 1 matters for
        // exact multiples: size 2048 gives offset 1024, not an empty page at 2048.
        if (offset >= size) offset = size > 0 ? (size - 1) / 1024 * 1024 : 0;
        const int64_t length = std::clamp<int64_t>(size - offset, 0, 1024);
        w.U32(uint32_t(size));
        w.U32(buffer->Kind());
        w.U32(uint32_t(buffer->Alignment()));
        w.U32(uint32_t(buffer->Position()));
        w.U32(uint32_t(offset));
        w.U32(uint32_t(length));
        if (length > 0) w.Bytes(buffer->GetData() + offset, size_t(length));
    }
    return r.Ok();
}

bool Debug_WriteTexturePixels(CDebugWriter& w, CDebugReader& r)
{
    const uint32_t n = r.Count(8);
    if (!r.Ok()) return false;
    w.U32(n);
    // The device belongs to the main thread: requests the poll thread
    // answers (a modal dialog holds the main thread) read no pixels.
    const bool onDeviceThread = !Debugger_OnPollThread();
    for (uint32_t i = 0; i < n; ++i) {
        const int32_t id = r.S32();
        const uint32_t isTexture = r.U32();
        int32_t texture = id, surface = -1;
        if (!isTexture) {
            const SurfaceRecord* record = SurfaceTable_Get(id);
            texture = record ? record->texture : -1;
            surface = id;
        }
        PlatformTexture* t = onDeviceThread ? TextureList_GetHandle(texture) : nullptr;
        // Counted in 64 bits before the limit is tested. A 4096 by 4096 texture needs 67108864
        // bytes, exactly the limit, and is still sent.
        const int64_t bytes = t ? int64_t(t->width) * t->height * 4 : 0;
        uint32_t* pixels = bytes > 0 && bytes <= kMaxPixelBytes ? Texture_ReadPixels(t, 0, 0, t->width, t->height) : nullptr;
        if (!pixels) {
            // This one word is the whole answer for an entry with no texture, no pixels, too many
            // bytes or a failed read; no size fields follow it.
            w.S32(-1);
            continue;
        }
        w.S32(texture);
        w.S32(surface);
        w.U32(uint32_t(t->width));
        w.U32(uint32_t(t->height));
        w.U32(uint32_t(bytes));
        w.Bytes(pixels, size_t(bytes));
        // The pixels belong to this function once read, so each pass must free them after they are
        // written.
        MemoryManager_Free(pixels);
    }
    return r.Ok();
}
