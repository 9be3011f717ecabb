#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

#include "Debug/Console.h"
#include "Platform/Bucket.h"
#include "Platform/MemoryManager.h"

namespace MemoryManager_test {

namespace {

int PoolElementSize(const void* p)
{
    CBucketBase* pool = MemoryManager_FindPage(p);
    return pool ? pool->ElementSize() : 0;
}

bool AllZero(const void* p, size_t n)
{
    auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i]) return false;
    return true;
}

struct SizeClassCase {
    size_t request;
    int poolElement; // 0: a large block
};

} // namespace

TEST(MemoryManager, RequestsAreServedByTheirSizeClass)
{
    const SizeClassCase cases[] = {
        {1, 8},     {8, 8},     {9, 16},   {16, 16},      {17, 32},        {33, 64},    {100, 128},
        {129, 256}, {256, 256}, {257, 0},  {16383, 0},    {16384, 16384},  {16385, 0},  {100000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        int64_t bytes = MemoryManager_GetTotalBytes();
        void* p = MM_Alloc(c.request, true);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(AllZero(p, c.request));
        EXPECT_EQ(PoolElementSize(p), c.poolElement);
        EXPECT_EQ(MemoryManager_IsManagedBlock(p), c.poolElement == 0);
        EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, c.poolElement ? 0 : int64_t(c.request));
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
        std::memset(p, 0xAB, c.request);
        MemoryManager_Free(p);
        EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    }
}

TEST(MemoryManager, ZeroAndOversizedRequestsGiveNull)
{
    int64_t blocks = MemoryManager_GetBlockCount();
    EXPECT_EQ(MM_Alloc(0, true), nullptr);
    EXPECT_EQ(MM_Alloc(0xFFFFFFEFu, false), nullptr);
    EXPECT_EQ(MM_Alloc(SIZE_MAX, false), nullptr);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks);
    MemoryManager_Free(nullptr);
}

TEST(MemoryManager, FreedPoolElementIsHandedOutAgain)
{
    for (size_t size : {4, 24, 200, 16384}) {
        void* first = MM_Alloc(size, false);
        MemoryManager_Free(first);
        void* second = MM_Alloc(size, false);
        EXPECT_EQ(second, first) << size;
        MemoryManager_Free(second);
    }
}

// A block freed by its size goes back to that size's pool: for each pooled
// request size, blocks taken and freed that way are handed out again for
// the same size, never for a neighbouring size, and a null block is nothing.
TEST(MemoryManager, BlocksFreedByTheirSizeGoBackToTheirPool)
{
    MemoryManager_FreeSmall(nullptr, 32);
    for (size_t size : {size_t(1), size_t(8), size_t(9), size_t(31), size_t(32), size_t(33), size_t(129), size_t(256)}) {
        SCOPED_TRACE(size);
        std::vector<void*> blocks;
        for (int i = 0; i < 200; ++i) blocks.push_back(MM_Alloc(size, false));
        for (void* p : blocks) {
            EXPECT_EQ(PoolElementSize(p), PoolElementSize(blocks[0]));
            std::memset(p, 0x5A, size);
        }
        for (void* p : blocks) MemoryManager_FreeSmall(p, size);
        std::sort(blocks.begin(), blocks.end());
        std::vector<void*> again;
        for (int i = 0; i < 200; ++i) again.push_back(MM_Alloc(size, true));
        for (void* p : again) {
            EXPECT_TRUE(AllZero(p, size));
            EXPECT_EQ(PoolElementSize(p), PoolElementSize(blocks[0]));
        }
        // The last freed come back first.
        EXPECT_TRUE(std::binary_search(blocks.begin(), blocks.end(), again[0]));
        for (void* p : again) MemoryManager_FreeSmall(p, size);
    }
}

// Frees find their pool without the page table when the thread freed into
// the same page lately: blocks of every pooled size, over more pages than
// the thread keeps in mind, freed interleaved, each go back to their own
// size. Allocated again, no block of one size is one freed as another, and
// the live blocks never overlap.
TEST(MemoryManager, FreesOverManyPagesGoBackToTheirOwnSize)
{
    struct Size {
        size_t bytes;
        int count;  // past one page of the pool
    };
    const Size sizes[] = {{8, 20000}, {16, 20000}, {32, 10000}, {64, 10000}, {128, 5000}, {256, 5000}};
    std::vector<std::vector<void*>> blocks(std::size(sizes));
    for (size_t k = 0; k < std::size(sizes); ++k)
        for (int i = 0; i < sizes[k].count; ++i) blocks[k].push_back(MM_Alloc(sizes[k].bytes, false));
    std::vector<std::pair<uintptr_t, size_t>> freedAs;  // address, size freed as
    for (int i = 0; i < 20000; ++i)
        for (size_t k = 0; k < std::size(sizes); ++k)
            if (i < sizes[k].count) {
                freedAs.emplace_back(reinterpret_cast<uintptr_t>(blocks[k][size_t(i)]), sizes[k].bytes);
                MemoryManager_Free(blocks[k][size_t(i)]);
            }
    std::sort(freedAs.begin(), freedAs.end());
    std::vector<std::pair<uintptr_t, size_t>> live;
    for (size_t k = 0; k < std::size(sizes); ++k) {
        blocks[k].clear();
        for (int i = 0; i < sizes[k].count; ++i) {
            void* p = MM_Alloc(sizes[k].bytes, false);
            blocks[k].push_back(p);
            live.emplace_back(reinterpret_cast<uintptr_t>(p), sizes[k].bytes);
            const auto was = std::lower_bound(freedAs.begin(), freedAs.end(), std::make_pair(live.back().first, size_t(0)));
            if (was != freedAs.end() && was->first == live.back().first) {
                ASSERT_EQ(was->second, sizes[k].bytes) << "a block freed as one size handed out as another";
            }
        }
    }
    std::sort(live.begin(), live.end());
    for (size_t i = 1; i < live.size(); ++i)
        ASSERT_GE(live[i].first, live[i - 1].first + live[i - 1].second) << "live blocks overlap";
    for (auto& list : blocks)
        for (void* p : list) MemoryManager_Free(p);
}

TEST(MemoryManager, ReallocWithinTheElementKeepsThePointer)
{
    auto* p = static_cast<unsigned char*>(MM_Alloc(10, false));
    for (int i = 0; i < 16; ++i) p[i] = static_cast<unsigned char>(i + 1);
    EXPECT_EQ(MM_Realloc(p, 16), p);

    auto* grown = static_cast<unsigned char*>(MM_Realloc(p, 17));
    ASSERT_NE(grown, p);
    EXPECT_EQ(PoolElementSize(grown), 32);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(grown[i], i + 1);
    EXPECT_TRUE(AllZero(grown + 16, 16));
    MemoryManager_Free(grown);
}

TEST(MemoryManager, ReallocFromPoolToLargeBlockCopiesAndCounts)
{
    auto* p = static_cast<unsigned char*>(MM_Alloc(200, false));
    std::memset(p, 0x5A, 256);
    int64_t bytes = MemoryManager_GetTotalBytes();
    auto* grown = static_cast<unsigned char*>(MM_Realloc(p, 3000));
    EXPECT_TRUE(MemoryManager_IsManagedBlock(grown));
    EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, 3000);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(grown[i], 0x5A);
    EXPECT_TRUE(AllZero(grown + 256, 3000 - 256));

    auto* larger = static_cast<unsigned char*>(MM_Realloc(grown, 5000));
    EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, 5000);
    EXPECT_EQ(larger[255], 0x5A);
    EXPECT_TRUE(AllZero(larger + 256, 5000 - 256));
    MemoryManager_Free(larger);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
}

TEST(MemoryManager, GrowKeepsContentCountsAndNeverShrinks)
{
    EXPECT_NE(MemoryManager_Grow(nullptr, 40), nullptr) << "null gives a new block";
    int64_t bytes = MemoryManager_GetTotalBytes();
    // From a pool element to a large block, then large to larger (the heap
    // may move it): the content stays, the totals follow, frees balance.
    auto* p = static_cast<unsigned char*>(MM_Alloc(200, false));
    for (int i = 0; i < 200; ++i) p[i] = static_cast<unsigned char>(i);
    auto* grown = static_cast<unsigned char*>(MemoryManager_Grow(p, 3000));
    EXPECT_TRUE(MemoryManager_IsManagedBlock(grown));
    EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, 3000);
    for (int i = 200; i < 3000; ++i) grown[i] = 0x33;
    auto* larger = static_cast<unsigned char*>(MemoryManager_Grow(grown, 1 << 20));
    EXPECT_TRUE(MemoryManager_IsManagedBlock(larger));
    EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, 1 << 20);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(larger[i], i);
    for (int i = 200; i < 3000; ++i) ASSERT_EQ(larger[i], 0x33);
    larger[(1 << 20) - 1] = 1;
    EXPECT_EQ(MemoryManager_Grow(larger, 100), larger);
    EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, 1 << 20);
    MemoryManager_Free(larger);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
}

// Blocks of a large page and more are placed and cleared by the manager
// itself (the heap's clearing is not asked for): a cleared one is zero even
// where a freed block left its bytes, and such a block counts, grows, moves
// and frees as any large block.
TEST(MemoryManager, LargePageBlocksAreClearedCountedAndGrown)
{
    for (size_t size : {(size_t(2) << 20) - 16, size_t(2) << 20, (size_t(5) << 20) + 3}) {
        SCOPED_TRACE(size);
        const int64_t bytes = MemoryManager_GetTotalBytes();
        for (int round = 0; round < 2; ++round) {
            void* dirty = MM_Alloc(size, false);
            ASSERT_NE(dirty, nullptr);
            std::memset(dirty, 0xCD, size);
            MemoryManager_Free(dirty);
            auto* p = static_cast<unsigned char*>(MM_Alloc(size, true));
            ASSERT_NE(p, nullptr);
            EXPECT_TRUE(AllZero(p, size));
            EXPECT_TRUE(MemoryManager_IsManagedBlock(p));
            EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, int64_t(size));
            p[0] = 7;
            p[size - 1] = 9;
            auto* grown = static_cast<unsigned char*>(MemoryManager_Grow(p, size + 4096));
            EXPECT_EQ(grown[0], 7);
            EXPECT_EQ(grown[size - 1], 9);
            auto* moved = static_cast<unsigned char*>(MM_Realloc(grown, 2 * size));
            EXPECT_EQ(moved[0], 7);
            EXPECT_EQ(moved[size - 1], 9);
            EXPECT_TRUE(AllZero(moved + size + 4096, size - 4096));
            EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, int64_t(2 * size));
            MemoryManager_Free(moved);
            EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
        }
    }
}

namespace {
// The process's resident memory in bytes (0 when it cannot be read).
int64_t ResidentBytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return int64_t(resident) * int64_t(sysconf(_SC_PAGESIZE));
}
} // namespace

// A cleared block that is never filled (a map's index, a grid sized for the
// worst case) must not cost its size in memory: its untouched pages stay
// unbacked until written. Measured in a process of its own: a heap that
// already holds a free block that large (freed and trimmed by the tests run
// before) clears it by writing, and other threads of a long run grow the
// process too.
TEST(MemoryManagerDeathTest, ClearedLargeBlockHoldsNoMemoryUntilWritten)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const size_t size = size_t(64) << 20;
            const int64_t before = ResidentBytes();
            auto* p = static_cast<unsigned char*>(MM_Alloc(size, true));
            const int64_t grown = ResidentBytes() - before;
            if (before <= 0 || !p) std::_Exit(2);
            if (grown >= (int64_t(16) << 20)) {
                std::fprintf(stderr, "a cleared 64 MiB block made %lld bytes resident\n", (long long)grown);
                std::_Exit(3);
            }
            std::_Exit(AllZero(p, size) ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

// A chunk given back (a large map's old index) leaves the process's memory
// until a chunk of its size is asked for again, which reads zero. In a
// process of its own, as above.
TEST(MemoryManagerDeathTest, AChunkGivenBackLeavesTheResidentMemory)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const size_t size = size_t(16) << 20;
            auto* p = static_cast<unsigned char*>(MemoryManager_AllocChunk(size));
            if (!p) std::_Exit(2);
            std::memset(p, 0x5A, size);
            const int64_t filled = ResidentBytes();
            MemoryManager_FreeChunk(p, size);
            const int64_t dropped = filled - ResidentBytes();
            if (filled <= 0) std::_Exit(2);
            // (A chunk the heap gave, as under the address sanitizer, is
            // not on page boundaries and is kept as it is.)
            const bool onPages = reinterpret_cast<uintptr_t>(p) % uintptr_t(sysconf(_SC_PAGESIZE)) == 0;
            if (onPages && dropped < (int64_t(8) << 20)) {
                std::fprintf(stderr, "a 16 MiB chunk given back left %lld bytes\n", (long long)dropped);
                std::_Exit(3);
            }
            auto* again = static_cast<unsigned char*>(MemoryManager_AllocChunk(size));
            std::_Exit(again == p && AllZero(again, size) ? 0 : 4);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MemoryManager, ReallocNeverShrinks)
{
    void* large = MM_Alloc(1000, true);
    void* small = MM_Alloc(100, true);
    for (void* p : {large, small}) {
        EXPECT_EQ(MM_Realloc(p, 10), p);
        EXPECT_EQ(MM_Realloc(p, 0), p);
    }
    EXPECT_EQ(MM_Realloc(large, 1000), large);
    MemoryManager_Free(large);
    MemoryManager_Free(small);
}

TEST(MemoryManager, ReallocOfNull)
{
    EXPECT_EQ(MM_Realloc(nullptr, 0), nullptr);
    void* p = MM_Realloc(nullptr, 20);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AllZero(p, 20));
    void* large = MM_Realloc(nullptr, 20000);
    EXPECT_TRUE(AllZero(large, 20000));

    void* variable = nullptr;
    EXPECT_EQ(MemoryManager_ReallocInto(&variable, 40, __FILE__, __LINE__), variable);
    EXPECT_EQ(PoolElementSize(variable), 64);
    MemoryManager_Free(variable);
    MemoryManager_Free(p);
    MemoryManager_Free(large);
}

TEST(MemoryManager, DumpTotalReportsLiveLargeBlockBytes)
{
    Console_SetHeadless(false);
    int64_t before = MemoryManager_GetTotalBytes();
    int64_t blocks = MemoryManager_GetBlockCount();
    void* p = MM_Alloc(1000, false);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), before + 1000);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks + 1);

    char expected[80];
    std::snprintf(expected, sizeof expected, "Total memory used = %lld(0x%08llx) bytes\n",
                  static_cast<long long>(before + 1000), static_cast<unsigned long long>(before + 1000));
    testing::internal::CaptureStdout();
    MemoryManager_DumpTotal();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected);

    MemoryManager_Free(p);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), before);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks);
}

TEST(MemoryManager, ForeignPointersGoToTheSystemHeap)
{
    int64_t bytes = MemoryManager_GetTotalBytes();
    int64_t blocks = MemoryManager_GetBlockCount();
    for (size_t size : {1, 16, 1000, 100000}) {
        void* p = std::malloc(size);
        EXPECT_FALSE(MemoryManager_IsManagedBlock(p));
        EXPECT_EQ(MemoryManager_FindPage(p), nullptr);
        MemoryManager_Free(p); // the sanitizer build catches a wrong free
    }
    int local = 0;
    EXPECT_FALSE(MemoryManager_IsManagedBlock(&local));
    EXPECT_FALSE(MemoryManager_IsManagedBlock(nullptr));
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks);
}

TEST(MemoryManager, PoolElementsAreNotManagedBlocks)
{
    void* p = MM_Alloc(64, false);
    EXPECT_FALSE(MemoryManager_IsManagedBlock(p));
    MemoryManager_Free(p);
}

TEST(MemoryManager, OffsetMarkedPointerIsNeverFreedOrMovedAlone)
{
    auto* block = static_cast<unsigned char*>(MM_Alloc(1000, true));
    const uint32_t marker = 0x80000000u | 16;
    std::memcpy(block + 12, &marker, sizeof marker);
    unsigned char* inner = block + 16;
    inner[0] = 0x42;
    int64_t bytes = MemoryManager_GetTotalBytes();

    EXPECT_TRUE(MemoryManager_IsManagedBlock(inner));
    MemoryManager_Free(inner);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    EXPECT_EQ(MM_Realloc(inner, 5000), inner);
    EXPECT_EQ(inner[0], 0x42);
    EXPECT_TRUE(MemoryManager_IsManagedBlock(block));

    // A marker whose distance does not lead back to the block start is no mark.
    const uint32_t wrong = 0x80000000u | 8;
    std::memcpy(block + 12, &wrong, sizeof wrong);
    EXPECT_FALSE(MemoryManager_IsManagedBlock(inner));

    MemoryManager_Free(block);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes - 1000);
}

TEST(MemoryManager, ManyThreadsAllocateAndFree)
{
    int64_t bytes = MemoryManager_GetTotalBytes();
    int64_t blocks = MemoryManager_GetBlockCount();
    std::atomic<int> corrupt{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([t, &corrupt] {
            std::mt19937 random(t);
            const size_t sizes[] = {3, 12, 30, 60, 120, 250, 16384, 400, 5000};
            std::vector<std::pair<unsigned char*, size_t>> live;
            for (int i = 0; i < 20000; ++i) {
                if (live.size() < 64 && (random() & 1)) {
                    size_t size = sizes[random() % std::size(sizes)];
                    auto* p = static_cast<unsigned char*>(MM_Alloc(size, false));
                    std::memset(p, t + 1, size);
                    live.emplace_back(p, size);
                } else if (!live.empty()) {
                    size_t at = random() % live.size();
                    auto [p, size] = live[at];
                    if (random() % 4 == 0) {
                        p = static_cast<unsigned char*>(MM_Realloc(p, size * 2));
                        std::memset(p + size, t + 1, size);
                        size *= 2;
                        live[at] = {p, size};
                        continue;
                    }
                    for (size_t b = 0; b < size; ++b)
                        if (p[b] != t + 1) ++corrupt;
                    MemoryManager_Free(p);
                    live[at] = live.back();
                    live.pop_back();
                }
            }
            for (auto [p, size] : live) MemoryManager_Free(p);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(corrupt, 0);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks);
}

// Blocks made on one thread and freed on another, while both threads also
// make and free their own: no block is handed out twice, whichever thread's
// free list it passed through, and threads that end give theirs back.
TEST(MemoryManager, BlocksFreedOnAnotherThreadAreNeverHandedOutTwice)
{
    std::atomic<int> corrupt{0};
    for (int round = 0; round < 3; ++round) {
        std::mutex handOver;
        std::vector<std::pair<uint32_t*, uint32_t>> passed;
        std::atomic<bool> made{false};
        std::thread maker([&] {
            for (uint32_t i = 0; i < 30000; ++i) {
                const size_t words = 1 + i % 64;
                auto* p = static_cast<uint32_t*>(MM_Alloc(words * 4, false));
                for (size_t w = 0; w < words; ++w) p[w] = i;
                std::lock_guard<std::mutex> lock(handOver);
                passed.emplace_back(p, i);
            }
            made = true;
        });
        std::thread freer([&] {
            std::vector<std::pair<uint32_t*, uint32_t>> own;
            for (uint32_t n = 0;; ++n) {
                std::pair<uint32_t*, uint32_t> block{nullptr, 0};
                {
                    std::lock_guard<std::mutex> lock(handOver);
                    if (!passed.empty()) {
                        block = passed.back();
                        passed.pop_back();
                    }
                }
                if (!block.first) {
                    if (made) {
                        std::lock_guard<std::mutex> lock(handOver);
                        if (passed.empty()) break;
                    }
                    continue;
                }
                const size_t words = 1 + block.second % 64;
                for (size_t w = 0; w < words; ++w)
                    if (block.first[w] != block.second) ++corrupt;
                MemoryManager_Free(block.first);
                // Its own blocks, marked with the top bit, kept a while.
                auto* mine = static_cast<uint32_t*>(MM_Alloc(16, false));
                mine[0] = mine[3] = 0x80000000u | n;
                own.emplace_back(mine, n);
                if (own.size() > 100) {
                    for (auto [p, id] : own)
                        if (p[0] != (0x80000000u | id) || p[3] != (0x80000000u | id)) ++corrupt;
                    for (auto [p, id] : own) MemoryManager_Free(p);
                    own.clear();
                }
            }
            for (auto [p, id] : own) MemoryManager_Free(p);
        });
        maker.join();
        freer.join();
    }
    EXPECT_EQ(corrupt, 0);
}

namespace {

// Runs in the dying child: standard output goes unbuffered to a file that the
// parent reads afterwards.
void SendStdoutTo(const std::string& path)
{
    if (!std::freopen(path.c_str(), "w", stdout)) std::abort();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

std::string ReadFile(const std::string& path)
{
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        char buffer[256];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    std::remove(path.c_str());
    return text;
}

} // namespace

TEST(MemoryManagerDeathTest, ReallocOfAForeignBlockHalts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string out = testing::TempDir() + "mm_foreign_realloc.txt";
    void* foreign = std::malloc(32);
    EXPECT_DEATH(
        {
            SendStdoutTo(out);
            Console_SetHeadless(false);
            MM_Realloc(foreign, 64);
        },
        "");
    EXPECT_EQ(ReadFile(out), "Why are we reallocing a block that we didn't alloc?!\n");
    std::free(foreign);
}

TEST(MemoryManagerDeathTest, OutOfMemoryExitsWithMinusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string out = testing::TempDir() + "mm_out_of_memory.txt";
    void* p = MM_Alloc(8, false);
    EXPECT_EXIT(
        {
            SendStdoutTo(out);
            MemoryManager_SetHeadless(true);
            MM_Realloc(p, 0xFFFFFFF0u);
        },
        testing::ExitedWithCode(255), "");
    EXPECT_EQ(ReadFile(out), "Out of Memory allocating 4294967280 bytes\n");
    MemoryManager_Free(p);
}

TEST(MemoryManager, SlabBlocksAreCountedZeroedAndReused)
{
    const int64_t bytes = MemoryManager_GetTotalBytes();
    const int64_t blocks = MemoryManager_GetBlockCount();
    // Enough blocks to need a second chunk of the slab.
    std::vector<unsigned char*> made;
    for (int i = 0; i < 5000; ++i) {
        auto* p = static_cast<unsigned char*>(MemoryManager_AllocSlab(600, true));
        ASSERT_NE(p, nullptr);
        ASSERT_TRUE(AllZero(p, 600)) << i;
        ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 64, 0u);
        std::memset(p, 0xC5, 600);
        made.push_back(p);
    }
    EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, int64_t(600) * 5000);
    EXPECT_EQ(MemoryManager_GetBlockCount() - blocks, 5000);
    std::vector<unsigned char*> sorted = made;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i) ASSERT_GE(sorted[i] - sorted[i - 1], 600);
    EXPECT_TRUE(MemoryManager_IsManagedBlock(made[0]));
    EXPECT_TRUE(MemoryManager_IsManagedBlock(made.back()));

    // A freed block comes back, zeroed again when asked.
    unsigned char* freed = made[1234];
    MemoryManager_Free(freed);
    auto* again = static_cast<unsigned char*>(MemoryManager_AllocSlab(600, true));
    EXPECT_EQ(again, freed);
    EXPECT_TRUE(AllZero(again, 600));

    // Growing moves the content into a larger block.
    again[0] = 0x42;
    auto* grown = static_cast<unsigned char*>(MM_Realloc(again, 3000));
    EXPECT_EQ(grown[0], 0x42);
    made[1234] = grown;
    for (unsigned char* p : made) MemoryManager_Free(p);
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks);
}

TEST(MemoryManager, SlabRequestsOutsideItsRangeAreOrdinaryBlocks)
{
    for (size_t size : {size_t(100), size_t(256), size_t(5000)}) {
        SCOPED_TRACE(size);
        const int64_t bytes = MemoryManager_GetTotalBytes();
        void* p = MemoryManager_AllocSlab(size, true);
        EXPECT_TRUE(AllZero(p, size));
        EXPECT_EQ(PoolElementSize(p), size <= 256 ? int(size <= 128 ? 128 : 256) : 0);
        EXPECT_EQ(MemoryManager_GetTotalBytes() - bytes, size <= 256 ? 0 : int64_t(size));
        MemoryManager_Free(p);
        EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    }
}

TEST(MemoryManager, ChunksAreWholeZeroedAndReusedOutsideTheTotals)
{
    constexpr size_t kMiB = size_t(1) << 20;
    EXPECT_EQ(MemoryManager_ChunkBytes(1), 2 * kMiB);
    EXPECT_EQ(MemoryManager_ChunkBytes(2 * kMiB), 2 * kMiB);
    EXPECT_EQ(MemoryManager_ChunkBytes(2 * kMiB + 1), 4 * kMiB);

    const int64_t bytes = MemoryManager_GetTotalBytes();
    const int64_t blocks = MemoryManager_GetBlockCount();
    auto* small = static_cast<unsigned char*>(MemoryManager_AllocChunk(100));
    auto* large = static_cast<unsigned char*>(MemoryManager_AllocChunk(3 * kMiB));
    ASSERT_NE(small, nullptr);
    ASSERT_NE(large, nullptr);
    EXPECT_TRUE(AllZero(small, 2 * kMiB));
    EXPECT_TRUE(AllZero(large, 4 * kMiB));
    EXPECT_EQ(MemoryManager_GetTotalBytes(), bytes);
    EXPECT_EQ(MemoryManager_GetBlockCount(), blocks);
    EXPECT_FALSE(MemoryManager_IsManagedBlock(small));

    // A chunk given back serves the next request of its size, cleared.
    std::memset(small, 0xA5, 2 * kMiB);
    std::memset(large, 0x5A, 4 * kMiB);
    MemoryManager_FreeChunk(small, 100);
    MemoryManager_FreeChunk(large, 3 * kMiB);
    auto* again = static_cast<unsigned char*>(MemoryManager_AllocChunk(4 * kMiB));
    EXPECT_EQ(again, large);
    EXPECT_TRUE(AllZero(again, 4 * kMiB));
    auto* againSmall = static_cast<unsigned char*>(MemoryManager_AllocChunk(2 * kMiB));
    EXPECT_EQ(againSmall, small);
    EXPECT_TRUE(AllZero(againSmall, 2 * kMiB));
    MemoryManager_FreeChunk(again, 4 * kMiB);
    MemoryManager_FreeChunk(againSmall, 2 * kMiB);
}

TEST(MemoryManager, PoolPagesNeverOverlap)
{
    // Sizes that fill a chunk unevenly, one larger than a chunk, and the
    // odd sizes pools ask for (page + element + header).
    struct Page {
        unsigned char* start;
        size_t bytes;
    };
    std::vector<Page> pages;
    for (size_t bytes : {size_t(900) << 10, size_t(900) << 10, size_t(900) << 10, size_t(5) << 20, size_t(131096),
                         size_t(1048832), size_t(24)}) {
        auto* page = static_cast<unsigned char*>(MemoryManager_AllocPoolPage(bytes));
        ASSERT_NE(page, nullptr);
        std::memset(page, int(pages.size() + 1), bytes);
        // Pool pages are never given back: kept where the leak checker sees them.
        [[maybe_unused]] static void* volatile kept[8];
        kept[pages.size()] = page;
        pages.push_back({page, bytes});
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i);
        const Page& p = pages[i];
        EXPECT_EQ(p.start[0], i + 1);
        EXPECT_EQ(p.start[p.bytes - 1], i + 1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p.start) % 16, 0u);
    }
}

}  // namespace MemoryManager_test
