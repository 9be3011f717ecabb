/*
 * Passes the pools' page requests to the memory manager and ends the program on a corrupt free
 * list.
 */
#include "Platform/Bucket.h"

#include <cstdlib>

#include "Debug/Console.h"
#include "Platform/MemoryManager.h"

void* Bucket_AllocPage(size_t bytes)
{
    return MemoryManager_AllocPoolPage(bytes);
}

void Bucket_FreePage(void* page, size_t bytes)
{
    MemoryManager_FreePoolPage(page, bytes);
}

void Bucket_FreeListCorrupt(const void* element)
{
    Console_Debug()->Output("Bucket free list element %p lies outside every page\n", element);
    // Going on could hand out memory outside the pool.
    std::abort();
}
