/*
 * Stores pointers in a block whose room can exceed its capacity, with Add filling the lowest null
 * position before it appends and calling SetLength when none is left.
 */
#include "Code/cARRAY_CLASS.h"

#include <cstring>

#include "Platform/MemoryManager.h"

void cARRAY_CLASS::SetAt(int32_t i, void* p)
{
    if (i < 0 || i >= capacity) return;
    data[i] = p;
    if (!p && i < filledBelow) filledBelow = i;
    // Storing null raises it too. With capacity 8 and nothing used, SetAt(5, p) makes it 6, and
    // the next Adds fill 0 to 4.
    if (used < i + 1) used = i + 1;
}

void* cARRAY_CLASS::GetAt(int32_t i) const
{
    if (i < 0 || i >= capacity) return nullptr;
    return data[i];
}

void cARRAY_CLASS::SetLength(int32_t n)
{
    if (n == capacity) return;
    if (n <= 0) {
        if (data) MemoryManager_Free(data);
        data = nullptr;
        used = 0;
        capacity = 0;
        reserved = 0;
        filledBelow = 0;
        return;
    }
    if (n < capacity) {
        std::memset(data + n, 0, sizeof(void*) * (size_t)(capacity - n));
    } else if (n > reserved) {
        int32_t room = reserved > 0 ? reserved : n;
        while (room < n) room = room > INT32_MAX / 2 ? n : room * 2;
        auto* grown = static_cast<void**>(MM_Alloc(sizeof(void*) * (size_t)room, true));
        if (data) {
            std::memcpy(grown, data, sizeof(void*) * (size_t)capacity);
            MemoryManager_Free(data);
        }
        data = grown;
        reserved = room;
    }
    capacity = n;
    if (used > n) used = n;
    // Needs the lowered count from the line above.
    if (filledBelow > used) filledBelow = used;
}

int32_t cARRAY_CLASS::Add(void* p)
{
    for (int32_t i = filledBelow; i < used; ++i) {
        if (!data[i]) {
            data[i] = p;
            // A stored null leaves the position free, so the next search starts on it again.
            filledBelow = p ? i + 1 : i;
            return i;
        }
    }
    filledBelow = used;
    if (used == capacity) SetLength(capacity + growStep);
    data[used] = p;
    if (p) filledBelow = used + 1;
    return used++;
}
