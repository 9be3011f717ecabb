// Value arrays of the data structures: memory-manager blocks whose growth
// zero-fills the added slots, so a never-used slot is the real 0.
#pragma once
#include <cstdint>

#include "Code/RValue.h"
#include "Platform/MemoryManager.h"

inline void DsStorage_Grow(RValue** storage, int32_t slots)
{
    MemoryManager_ReallocInto(reinterpret_cast<void**>(storage), sizeof(RValue) * (size_t)slots,
                              __FILE__, __LINE__);
}

// A new zero-filled array, or null for no slots.
// Counts the allocator cannot serve end the run as out of memory.
inline RValue* DsStorage_New(int64_t slots)
{
    if (slots <= 0) return nullptr;
    size_t bytes = sizeof(RValue) * (size_t)slots;
    if (slots > 0x0FFFFFFE) MemoryManager_OutOfMemory(bytes);
    return static_cast<RValue*>(MemoryManager_Alloc(bytes, __FILE__, __LINE__, true));
}

// Releases the slot's content and stores a copy of the value.
inline void DsStorage_Store(RValue* slot, const RValue* value)
{
    RValue_Release(slot);
    RValue_Copy(slot, value);
}

// Releases slots 0..count-1 and leaves them undefined.
inline void DsStorage_ReleaseAll(RValue* storage, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        RValue_Release(&storage[i]);
        RValue_SetUndefined(&storage[i]);
    }
}

// Makes storage an exact copy of the source's capacity slots (each old slot
// released first), growing it to that capacity.
inline void DsStorage_CopyFrom(RValue** storage, int32_t* capacity, const RValue* source,
                               int32_t sourceCapacity)
{
    if (sourceCapacity > *capacity) {
        DsStorage_Grow(storage, sourceCapacity);
    }
    for (int32_t i = 0; i < sourceCapacity; ++i) DsStorage_Store(&(*storage)[i], &source[i]);
    // Slots beyond the source's capacity are not part of the copy.
    for (int32_t i = sourceCapacity; i < *capacity; ++i) {
        RValue_Release(&(*storage)[i]);
        RValue_SetReal(&(*storage)[i], 0.0);
    }
    if (sourceCapacity > *capacity) *capacity = sourceCapacity;
}
