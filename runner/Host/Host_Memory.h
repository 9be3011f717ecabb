// Memory straight from the operating system, for allocators that carve it
// up themselves.
#pragma once
#include <cstddef>

// A zero-filled region of bytes (a multiple of 2 MiB), aligned to 2 MiB and
// asked to be backed by large pages, so that filling it costs a few page
// faults instead of one per 4 KiB. Never given back. Null when the system
// refuses.
void* Host_MapLargePageRegion(size_t bytes);
// The same region (a multiple of 2 MiB, aligned to 2 MiB, zero-filled)
// backed by small pages only, so that a run touching a few bytes of it
// has only those pages filled instead of a whole large page.
void* Host_MapSmallPageRegion(size_t bytes);

// Asks for the whole 2 MiB pages inside [start, start + bytes) to be backed
// by large pages when they are first touched (only advice: the memory works
// the same either way).
void Host_AdviseLargePages(void* start, size_t bytes);

// Keeps memory the heap has freed for the next allocations instead of
// giving it back to the system at once: a frame that frees and allocates
// the same blocks again then costs no page faults. Call once, at start.
void Host_KeepFreedHeap();

// Gives the heap's free memory back to the system now (a large release,
// such as a room's texture pages, would otherwise stay with the heap).
void Host_TrimHeap();

// Gives the system back the pages of [start, start + bytes), anonymous
// memory whose content is no longer needed and whose ends lie on page
// boundaries: the range stays usable and reads as zero bytes when next
// touched. False, with the memory unchanged, where that cannot be done.
bool Host_ReleasePages(void* start, size_t bytes);

// Asks the system to take back the resident pages wholly inside the bytes of
// a file's mapping (a mapped game archive, an executable's embedded data)
// that will not be read again for a while: the bytes stay as they are and
// are read back from the file when next touched. Pages written since they
// were mapped stay. Nothing happens where the system has no such request.
void Host_ReleaseFilePages(const void* bytes, size_t length);

// True when the bytes at address lie in a read-only part of the program
// itself (its constant data and code, never unloaded nor written): a table
// filled at start may keep a pointer to such a name instead of a copy.
bool Host_IsProgramConstant(const void* address);
