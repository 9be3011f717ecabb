#include "Platform/Bucket.h"

#include <cstdlib>

#include "Debug/Console.h"
#include "Platform/MemoryManager.h"

void* Bucket_AllocPage(size_t bytes)
{
    void* page = std::malloc(bytes);
    if (!page) MemoryManager_OutOfMemory(bytes);
    return page;
}

void Bucket_FreeListCorrupt(const void* element)
{
    g_DebugConsole->Output("Bucket free list element %p lies outside every page\n", element);
    std::abort();
}
