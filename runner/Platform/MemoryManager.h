// The runner's allocator. Every record of the value, script and game layers
// is allocated here, tagged with the calling source place.
#pragma once
#include <cstddef>

void* MemoryManager_Alloc(size_t size, const char* file, int line, bool clear);
void MemoryManager_Free(void* block);
// Grows a block, keeping its content and zero-filling the new bytes; never shrinks.
void* MemoryManager_Realloc(void* block, size_t size, const char* file, int line);
// MemoryManager_Realloc on *variable, storing the result back.
void* MemoryManager_ReallocInto(void** variable, size_t size, const char* file, int line);
bool MemoryManager_IsManagedBlock(const void* block);
void MemoryManager_Init();
void MemoryManager_DumpTotal();

// Shorthands of the value layer.
void* Code_Alloc(size_t size);
void* Code_Realloc(void* block, size_t size);
void Code_Free(void* block);

// Brackets a group of allocations with a tag; no effect on allocation.
void MemTag_Push(const char* tag);
void MemTag_Pop();

#define MM_Alloc(size, clear) MemoryManager_Alloc((size), __FILE__, __LINE__, (clear))
#define MM_Realloc(block, size) MemoryManager_Realloc((block), (size), __FILE__, __LINE__)
