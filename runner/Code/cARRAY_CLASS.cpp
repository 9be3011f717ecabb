#include "Code/cARRAY_CLASS.h"

#include <cstring>

#include "Platform/MemoryManager.h"

void cARRAY_CLASS::SetAt(int32_t i, void* p)
{
    if (i < 0 || i >= capacity) return;
    data[i] = p;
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
        return;
    }
    auto* grown = static_cast<void**>(MM_Alloc(sizeof(void*) * (size_t)n, true));
    if (data) {
        std::memcpy(grown, data, sizeof(void*) * (size_t)(n < capacity ? n : capacity));
        MemoryManager_Free(data);
    }
    data = grown;
    capacity = n;
    if (used > n) used = n;
}

int32_t cARRAY_CLASS::Add(void* p)
{
    for (int32_t i = 0; i < used; ++i) {
        if (!data[i]) {
            data[i] = p;
            return i;
        }
    }
    if (used == capacity) SetLength(capacity + growStep);
    data[used] = p;
    return used++;
}
