// Interim allocator: large blocks with a size header only. The pooled
// manager replaces this file.
#include "Platform/MemoryManager.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {
struct Header {
    uint64_t size;
    uint64_t mark;
};
constexpr uint64_t kMark = 0xBAADB00BDEADC0DEull;
Header* HeaderOf(const void* p)
{
    return (Header*)((char*)p - sizeof(Header));
}
} // namespace

void* MemoryManager_Alloc(size_t size, const char*, int, bool clear)
{
    if (size == 0 || size >= 0xFFFFFFEFu) return nullptr;
    auto* h = (Header*)(clear ? std::calloc(1, size + sizeof(Header)) : std::malloc(size + sizeof(Header)));
    if (!h) std::abort();
    h->size = size;
    h->mark = kMark;
    return h + 1;
}

void MemoryManager_Free(void* block)
{
    if (!block) return;
    std::free(HeaderOf(block));
}

void* MemoryManager_Realloc(void* block, size_t size, const char* file, int line)
{
    if (!block) {
        return size ? MemoryManager_Alloc(size, file, line, true) : nullptr;
    }
    size_t old = HeaderOf(block)->size;
    if (old >= size) return block;
    void* n = MemoryManager_Alloc(size, file, line, true);
    std::memcpy(n, block, old);
    MemoryManager_Free(block);
    return n;
}

void* MemoryManager_ReallocInto(void** variable, size_t size, const char* file, int line)
{
    *variable = MemoryManager_Realloc(*variable, size, file, line);
    return *variable;
}

bool MemoryManager_IsManagedBlock(const void* block)
{
    return block && HeaderOf(block)->mark == kMark;
}

void MemoryManager_Init() {}
void MemoryManager_DumpTotal() {}

void* Code_Alloc(size_t size)
{
    return MemoryManager_Alloc(size, "Code_Main", 0, false);
}
void* Code_Realloc(void* block, size_t size)
{
    return MemoryManager_Realloc(block, size, "Code_Main", 0);
}
void Code_Free(void* block)
{
    MemoryManager_Free(block);
}
void MemTag_Push(const char*) {}
void MemTag_Pop() {}
