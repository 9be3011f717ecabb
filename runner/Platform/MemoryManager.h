// The runner's allocator. Every record of the value, script and game layers
// is allocated here, tagged with the calling source place.
//
// Requests of 1 to 256 bytes and of exactly 16384 bytes come from fixed-size
// pools; all others are large blocks from the system heap, counted in the
// totals. Any pointer may be freed here: one the manager did not hand out goes
// to the system heap's free. Running out of memory ends the process with exit
// code -1, so callers never test for null for want of memory. Every call may
// come from any thread. Each thread keeps a small stock of free pool
// elements of up to 256 bytes, so allocating and freeing them takes no lock
// most of the time.
#pragma once
#include <cstddef>
#include <cstdint>

class CBucketBase;

// Null for size 0 and for sizes of 0xFFFFFFEF bytes or more. The low byte of
// clear asks for a zero-filled block.
void* MemoryManager_Alloc(size_t size, const char* file, int line, bool clear);
void MemoryManager_Free(void* block);
// MemoryManager_Free for a block that MemoryManager_Alloc gave for a request
// of size bytes, 1 to 256 (a pool element of that size's pool): its pool is
// known, so the page table is not asked. Records of one fixed size (string
// records) free themselves this way.
void MemoryManager_FreeSmall(void* block, size_t size);
// For records made by the thousand (instances): blocks of 257 to 4096 bytes
// come from a slab of that exact size (up to four sizes), carved from
// large-page chunks; others as MemoryManager_Alloc. Counted in the totals
// and answered by MemoryManager_IsManagedBlock as large blocks are; freed
// with MemoryManager_Free.
void* MemoryManager_AllocSlab(size_t size, bool clear);
// Zero-filled memory for pools that carve it up themselves: a multiple of
// 2 MiB, aligned to 2 MiB and asked to be backed by large pages, so filling
// it costs a few page faults instead of one per 4 KiB. Not counted in the
// memory manager's totals. Given back with MemoryManager_FreeChunk, which
// keeps its addresses for the next request of the same size and hands its
// pages back to the system meanwhile.
void* MemoryManager_AllocChunk(size_t bytes);
void MemoryManager_FreeChunk(void* chunk, size_t bytes);
// The chunk size MemoryManager_AllocChunk gives for a request of bytes.
size_t MemoryManager_ChunkBytes(size_t bytes);
// Grows a block, keeping its content and zero-filling the new bytes; never shrinks.
void* MemoryManager_Realloc(void* block, size_t size, const char* file, int line);
// Grows a block, keeping its content; the new bytes are left unset (for
// tables that write every entry they count). A large block is resized by the
// system heap, which may move it without copying; null gives a new block.
void* MemoryManager_Grow(void* block, size_t size);
// MemoryManager_Realloc on *variable, storing the result back.
void* MemoryManager_ReallocInto(void** variable, size_t size, const char* file, int line);
// True for a large block or an offset-marked pointer into a live one; false
// for pool elements and every other pointer.
bool MemoryManager_IsManagedBlock(const void* block);
void MemoryManager_Init();
// Writes the bytes held in large blocks to the debug console.
void MemoryManager_DumpTotal();

// The pool that owns a pointer, or null when no pool does.
CBucketBase* MemoryManager_FindPage(const void* block);
// The totals behind MemoryManager_DumpTotal: bytes and number of live large blocks.
int64_t MemoryManager_GetTotalBytes();
int64_t MemoryManager_GetBlockCount();

// Headless runs report running out of memory without the message box.
void MemoryManager_SetHeadless(bool headless);
// Ends the runner for want of memory: the message box (unless headless),
// "Out of Memory allocating N bytes" on standard output and exit code -1.
[[noreturn]] void MemoryManager_OutOfMemory(size_t size);

// Shorthands of the value layer.
void* Code_Alloc(size_t size);
void* Code_Realloc(void* block, size_t size);
void Code_Free(void* block);

// Brackets a group of allocations with a tag; no effect on allocation.
void MemTag_Push(const char* tag);
void MemTag_Pop();

#define MM_Alloc(size, clear) MemoryManager_Alloc((size), __FILE__, __LINE__, (clear))
#define MM_Realloc(block, size) MemoryManager_Realloc((block), (size), __FILE__, __LINE__)
