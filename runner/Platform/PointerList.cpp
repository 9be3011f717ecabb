/*
 * Keeps pointers in insertion order in one block from the memory manager, searched linearly. Free
 * leaves an empty list that can be filled again.
 */
#include "Platform/PointerList.h"

#include "Platform/MemoryManager.h"

namespace {

void Grow(PointerList* list)
{
    // Capacities run 4, 8, 16 and so on.
    int32_t capacity = list->capacity > 0 ? list->capacity * 2 : 4;
    list->items = static_cast<void**>(
        MemoryManager_Realloc(list->items, sizeof(void*) * size_t(capacity), "Platform/MemoryManager", 0));
    list->capacity = capacity;
}

} // namespace

void PointerList::Push(void* p)
{
    if (count >= capacity) Grow(this);
    items[count++] = p;
}

int32_t PointerList::IndexOf(const void* p) const
{
    for (int32_t i = 0; i < count; ++i)
        if (items[i] == p) return i;
    return -1;
}

int32_t PointerList::AddUnique(void* p)
{
    int32_t at = IndexOf(p);
    if (at >= 0) return at;
    Push(p);
    return count - 1;
}

void PointerList::RemoveAll(const void* p)
{
    int32_t kept = 0;
    // Compacts in place: a, p, b, p becomes a, b. kept never passes i, so no unread item is
    // overwritten.
    for (int32_t i = 0; i < count; ++i)
        if (items[i] != p) items[kept++] = items[i];
    count = kept;
}

void PointerList::Free()
{
    MemoryManager_Free(items);
    items = nullptr;
    capacity = 0;
    count = 0;
}
