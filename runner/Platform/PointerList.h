// Growable list of pointers {items, capacity, count}; the capacity doubles
// when full. The list does not own what it points to.
#pragma once
#include <cstdint>

struct PointerList {
    void** items = nullptr;
    int32_t capacity = 0;
    int32_t count = 0;

    void Push(void* p);
    // The index of p when it is already listed, else p is appended.
    int32_t AddUnique(void* p);
    int32_t IndexOf(const void* p) const;
    // Drops every entry equal to p, keeping the order of the rest.
    void RemoveAll(const void* p);
    void Clear() { count = 0; }
    // Frees the storage.
    void Free();
};

inline int32_t PointerArray_AddUnique(PointerList* list, void* p)
{
    return list->AddUnique(p);
}
