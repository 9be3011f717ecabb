#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "Platform/MemoryManager.h"

// Small-block traffic as the value layer makes it: requests of 8 to 256 bytes,
// through the memory manager and straight to the system allocator.
namespace {

constexpr size_t kSizes[] = {8, 16, 24, 32, 48, 64, 100, 128, 200, 256};

void* ManagerAlloc(size_t size)
{
    return MM_Alloc(size, false);
}
void ManagerFree(void* p)
{
    MemoryManager_Free(p);
}
void* SystemAlloc(size_t size)
{
    return std::malloc(size);
}
void SystemFree(void* p)
{
    std::free(p);
}

template <void* (*Alloc)(size_t), void (*Free)(void*)>
void BM_SmallAllocFree(benchmark::State& state)
{
    size_t i = 0;
    for (auto _ : state) {
        void* p = Alloc(kSizes[i++ % std::size(kSizes)]);
        benchmark::DoNotOptimize(p);
        Free(p);
    }
}

// Many blocks live at once, freed in a different order than allocated.
template <void* (*Alloc)(size_t), void (*Free)(void*)>
void BM_SmallAllocBatch(benchmark::State& state)
{
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<void*> blocks(count);
    for (auto _ : state) {
        for (size_t i = 0; i < count; ++i) blocks[i] = Alloc(kSizes[i % std::size(kSizes)]);
        benchmark::DoNotOptimize(blocks.data());
        for (size_t i = 0; i < count; i += 2) Free(blocks[i]);
        for (size_t i = 1; i < count; i += 2) Free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}

} // namespace

BENCHMARK(BM_SmallAllocFree<ManagerAlloc, ManagerFree>)->Name("SmallAllocFree/MemoryManager");
BENCHMARK(BM_SmallAllocFree<SystemAlloc, SystemFree>)->Name("SmallAllocFree/System");
BENCHMARK(BM_SmallAllocBatch<ManagerAlloc, ManagerFree>)->Name("SmallAllocBatch/MemoryManager")->Arg(10000);
BENCHMARK(BM_SmallAllocBatch<SystemAlloc, SystemFree>)->Name("SmallAllocBatch/System")->Arg(10000);
