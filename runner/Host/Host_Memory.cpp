#include "Host/Host_Memory.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdint>

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

} // namespace

namespace {

void* MapAligned(size_t bytes, bool large)
{
    if (bytes == 0 || bytes % kLargePage) return nullptr;
    // Over-map by one large page, then trim both ends to the aligned part.
    const size_t mapped = bytes + kLargePage;
    void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
    if (aligned > start) munmap(raw, aligned - start);
    const uintptr_t end = start + mapped;
    if (end > aligned + bytes) munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    void* region = reinterpret_cast<void*>(aligned);
    // Only advice: either way the region works the same.
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    madvise(region, bytes, large ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#else
    (void)large;
#endif
    return region;
}

} // namespace

void* Host_MapLargePageRegion(size_t bytes)
{
    return MapAligned(bytes, true);
}

void* Host_MapSmallPageRegion(size_t bytes)
{
    return MapAligned(bytes, false);
}

void Host_AdviseLargePages(void* start, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    const auto from = reinterpret_cast<uintptr_t>(start);
    const uintptr_t first = (from + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
    const uintptr_t last = (from + bytes) & ~uintptr_t(kLargePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)start;
    (void)bytes;
#endif
}

void Host_KeepFreedHeap()
{
#if defined(__GLIBC__)
    // The top of the heap is given back only past 256 MiB free, and grows
    // 16 MiB at a time; blocks below 32 MiB (the most the library allows)
    // come from the heap, not from mappings of their own, so a 2048 x 2048
    // texture page freed with its room is filled again by the next one
    // instead of new memory the system must clear first (fixing the trim
    // threshold stops the library from moving that bound itself).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

void Host_TrimHeap()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool Host_ReleasePages(void* start, size_t bytes)
{
#if defined(MADV_DONTNEED)
    const long page = sysconf(_SC_PAGESIZE);
    const auto at = reinterpret_cast<uintptr_t>(start);
    if (!start || page <= 0 || at % uintptr_t(page) || bytes % uintptr_t(page)) return false;
    return madvise(start, bytes, MADV_DONTNEED) == 0;
#else
    (void)start;
    (void)bytes;
    return false;
#endif
}

void Host_ReleaseFilePages(const void* bytes, size_t length)
{
#if defined(MADV_PAGEOUT)
    const long page = sysconf(_SC_PAGESIZE);
    if (!bytes || page <= 0) return;
    const uintptr_t size = uintptr_t(page), start = (reinterpret_cast<uintptr_t>(bytes) + size - 1) / size * size;
    const uintptr_t end = (reinterpret_cast<uintptr_t>(bytes) + length) / size * size;
    if (end > start) madvise(reinterpret_cast<void*>(start), end - start, MADV_PAGEOUT);
#else
    (void)bytes;
    (void)length;
#endif
}

namespace {

// The program's loaded segments that are not writable.
struct ProgramConstants {
    uintptr_t start[8] = {};
    uintptr_t end[8] = {};
    int count = 0;
};

int AddProgramSegments(dl_phdr_info* info, size_t, void* data)
{
    auto* constants = static_cast<ProgramConstants*>(data);
    for (int i = 0; i < info->dlpi_phnum && constants->count < 8; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || (header.p_flags & PF_W)) continue;
        constants->start[constants->count] = info->dlpi_addr + header.p_vaddr;
        constants->end[constants->count] = info->dlpi_addr + header.p_vaddr + header.p_memsz;
        ++constants->count;
    }
    // The program is the first object listed.
    return 1;
}

const ProgramConstants& Constants()
{
    static const ProgramConstants constants = [] {
        ProgramConstants found;
        dl_iterate_phdr(&AddProgramSegments, &found);
        return found;
    }();
    return constants;
}

} // namespace

bool Host_IsProgramConstant(const void* address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    const ProgramConstants& constants = Constants();
    for (int i = 0; i < constants.count; ++i) {
        if (at >= constants.start[i] && at < constants.end[i]) return true;
    }
    return false;
}
