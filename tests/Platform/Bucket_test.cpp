#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <random>
#include <set>
#include <vector>

#include "Platform/Bucket.h"
#include "Platform/PageTable.h"

namespace Bucket_test {

namespace {

// Pools never give pages back; a pool made for one test hands its pages back
// here, through the links at the start of each page.
template <class Pool>
struct ScopedPool : Pool {
    ~ScopedPool()
    {
        void* page = this->PageList();
        while (page) {
            void* next;
            std::memcpy(&next, page, sizeof next);
            Bucket_FreePage(page, Pool::kPageTotalBytes);
            page = next;
        }
    }
};

} // namespace

static_assert(CBucket<8, 131072, true>::kElementsPerPage == 16383);
static_assert(CBucket<16, 262144, true>::kElementsPerPage == 16383);
static_assert(CBucket<32, 262144, true>::kElementsPerPage == 8191);
static_assert(CBucket<64, 524288, true>::kElementsPerPage == 8191);
static_assert(CBucket<128, 524288, true>::kElementsPerPage == 4095);
static_assert(CBucket<256, 1048576, true>::kElementsPerPage == 4095);
static_assert(CBucket<16384, 262144, true>::kElementsPerPage == 15);
static_assert(CBucket<32768, 1048576, false>::kElementsPerPage == 31);
static_assert(CBucket<16, 1048576, false>::kElementsPerPage == 65535);

TEST(Bucket, FreshPageHandsOutItsHighestElementFirst)
{
    ScopedPool<CBucket<16, 4096, false>> bucket;
    auto* first = static_cast<unsigned char*>(bucket.Alloc(false));
    auto* second = static_cast<unsigned char*>(bucket.Alloc(false));
    unsigned char* lowest = CBucket<16, 4096, false>::FirstElement(bucket.PageList());
    EXPECT_EQ(first, lowest + 16 * (bucket.kElementsPerPage - 1));
    EXPECT_EQ(second, first - 16);
    EXPECT_EQ(bucket.UsedCount(), 2);
    EXPECT_EQ(bucket.FreeCount(), bucket.kElementsPerPage - 2);
    // Past the free-list link the element still holds the page's fill.
    for (int i = 8; i < 16; ++i) EXPECT_EQ(first[i], 0x78);

    auto* cleared = static_cast<unsigned char*>(bucket.Alloc(true));
    EXPECT_TRUE(std::all_of(cleared, cleared + 16, [](unsigned char b) { return b == 0; }));
}

TEST(Bucket, FreshElementsHoldThePageFillAndTheLinkToTheElementBelow)
{
    // Each element of a new page, when first handed out, holds what a page
    // filled whole and pushed element by element would have left in it:
    // the fill, and in its first word the element below it (none for the
    // lowest). A page's elements are filled only as they are handed out.
    using Pool = CBucket<64, 1024, false>;
    ScopedPool<Pool> bucket;
    std::vector<unsigned char*> got;
    for (int i = 0; i < Pool::kElementsPerPage; ++i) {
        auto* e = static_cast<unsigned char*>(bucket.Alloc(false));
        unsigned char* below = nullptr;
        std::memcpy(&below, e, sizeof below);
        EXPECT_EQ(below, i + 1 < Pool::kElementsPerPage ? e - 64 : nullptr) << i;
        EXPECT_TRUE(std::all_of(e + sizeof(void*), e + 64, [](unsigned char b) { return b == 0x78; })) << i;
        got.push_back(e);
    }
    EXPECT_EQ(got.back(), Pool::FirstElement(bucket.PageList()));
    EXPECT_EQ(bucket.FreeCount(), 0);
}

TEST(Bucket, FreedElementsComeBackBeforeThePageIsUsedUp)
{
    using Pool = CBucket<64, 1024, false>;
    ScopedPool<Pool> bucket;
    void* a = bucket.Alloc(false);
    void* b = bucket.Alloc(false);
    void* c = bucket.Alloc(false);
    std::memset(b, 0x11, 64);
    EXPECT_TRUE(bucket.FreeElement(b));
    EXPECT_TRUE(bucket.FreeElement(a));
    EXPECT_EQ(bucket.UsedCount(), 1);
    EXPECT_EQ(bucket.FreeCount(), Pool::kElementsPerPage - 1);
    bucket.CheckFreeList();
    // The last freed first, as the run before left it past the link; then
    // the page's untouched elements, below the lowest handed out so far.
    EXPECT_EQ(bucket.Alloc(false), a);
    auto* again = static_cast<unsigned char*>(bucket.Alloc(false));
    EXPECT_EQ(again, b);
    EXPECT_EQ(again[sizeof(void*)], 0x11);
    EXPECT_EQ(bucket.Alloc(false), static_cast<unsigned char*>(c) - 64);
    EXPECT_EQ(bucket.UsedCount(), 4);
    EXPECT_EQ(bucket.FreeCount(), Pool::kElementsPerPage - 4);
}

TEST(Bucket, FullPageElementsAreDistinctAlignedAndInsideThePage)
{
    using Pool = CBucket<8, 131072, false>;
    ScopedPool<Pool> bucket;
    std::set<uintptr_t> seen;
    for (int i = 0; i < Pool::kElementsPerPage; ++i) seen.insert(reinterpret_cast<uintptr_t>(bucket.Alloc(false)));
    auto page = reinterpret_cast<uintptr_t>(bucket.PageList());
    EXPECT_EQ(seen.size(), size_t(Pool::kElementsPerPage));
    EXPECT_GE(*seen.begin(), page + Pool::kHeaderBytes);
    EXPECT_LE(*seen.rbegin() + 8, page + Pool::kPageTotalBytes);
    for (uintptr_t e : seen) ASSERT_EQ(e % 8, 0u);
    EXPECT_EQ(bucket.FreeCount(), 0);

    // The next request adds a page in front of the list.
    void* next = bucket.Alloc(false);
    EXPECT_NE(reinterpret_cast<uintptr_t>(bucket.PageList()), page);
    EXPECT_EQ(seen.count(reinterpret_cast<uintptr_t>(next)), 0u);
    bucket.CheckFreeList();
}

TEST(Bucket, UnregisteredPoolTakesBackOnlyItsOwnElements)
{
    ScopedPool<CBucket<32768, 1048576, false>> stacks;
    void* block = stacks.Alloc(false);
    int used = stacks.UsedCount();
    int free = stacks.FreeCount();

    ScopedPool<CBucket<32768, 1048576, false>> other;
    void* foreign = other.Alloc(false);
    EXPECT_FALSE(stacks.FreeElement(foreign));
    alignas(16) static unsigned char outside[64];
    EXPECT_FALSE(stacks.FreeElement(outside));
    EXPECT_EQ(stacks.UsedCount(), used);
    EXPECT_EQ(stacks.FreeCount(), free);

    EXPECT_TRUE(stacks.FreeElement(block));
    EXPECT_EQ(stacks.UsedCount(), used - 1);
    EXPECT_EQ(stacks.Alloc(false), block);
    EXPECT_EQ(stacks.ElementSize(), 32768);
    stacks.CheckFreeList();
}

TEST(Bucket, CorruptFreeListHalts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedPool<CBucket<16, 4096, false>> bucket;
    void* element = bucket.Alloc(false);
    static uint64_t outside[2];
    EXPECT_DEATH(
        {
            bucket.FreeElement(element);
            void* bad = outside;
            std::memcpy(element, &bad, sizeof bad);
            bucket.CheckFreeList();
        },
        "");
}

TEST(PageTable, FindsTheOwningPageByAddress)
{
    // Fake pages at scattered addresses, entered out of order so the table
    // has to keep them sorted and grow past its first 16 entries.
    constexpr int kPages = 40;
    constexpr uintptr_t kBytes = 0x1000;
    std::vector<uintptr_t> starts;
    for (int i = 0; i < kPages; ++i) starts.push_back(0x100000 + uintptr_t(i) * 0x3000);
    std::shuffle(starts.begin(), starts.end(), std::mt19937(7));

    // Static: the table keeps its entries for the life of the process.
    static CPageTable table;
    table.Reserve(16);
    for (uintptr_t s : starts) table.Insert(reinterpret_cast<void*>(s), kBytes);
    EXPECT_EQ(table.Count(), kPages);
    EXPECT_GT(table.Capacity(), kPages);

    for (uintptr_t s : starts) {
        void* page = reinterpret_cast<void*>(s);
        EXPECT_EQ(table.Find(reinterpret_cast<void*>(s + 1)), page);
        EXPECT_EQ(table.Find(reinterpret_cast<void*>(s + kBytes / 2)), page);
        EXPECT_EQ(table.Find(reinterpret_cast<void*>(s + kBytes - 1)), page);
        // The page's first byte and the bytes outside it belong to no page.
        EXPECT_EQ(table.Find(page), nullptr);
        EXPECT_EQ(table.Find(reinterpret_cast<void*>(s + kBytes)), nullptr);
        EXPECT_EQ(table.Find(reinterpret_cast<void*>(s - 1)), nullptr);
    }
    EXPECT_EQ(table.Find(nullptr), nullptr);
}

TEST(PageTable, PagesOfAGranuleOrMoreAreFoundAtTheirEdges)
{
    // Pages of the pools' sizes, back to back, across a gap and straddling
    // granule edges, with a granule where two short pages meet a long one.
    struct Page {
        uintptr_t start;
        uintptr_t bytes;
    };
    constexpr uintptr_t kBase = uintptr_t(0x7123) << 24;
    const Page pages[] = {
        {kBase + 0x40, 0x20058},          // starts just inside a granule
        {kBase + 0x40 + 0x20058, 0x40050}, // begins where the first ends
        {kBase + 0x100000, 0x10000},      // exactly one granule
        {kBase + 0x1F0000 - 0x18, 0x200000},
        {kBase + 0x500100, 0x100},        // two short pages before a long one,
        {kBase + 0x500400, 0x100},        // all in one granule
        {kBase + 0x508000, 0x30000},
    };
    static CPageTable table;
    for (const Page& page : pages) table.Insert(reinterpret_cast<void*>(page.start), page.bytes);

    const auto find = [](uintptr_t address) {
        return reinterpret_cast<uintptr_t>(table.Find(reinterpret_cast<void*>(address)));
    };
    for (const Page& page : pages) {
        const uintptr_t last = page.start + page.bytes - 1;
        SCOPED_TRACE(testing::Message() << std::hex << page.start);
        EXPECT_EQ(find(page.start + 1), page.start);
        EXPECT_EQ(find(last), page.start);
        EXPECT_EQ(find((page.start | 0xFFFF) + 1 <= last ? (page.start | 0xFFFF) + 1 : last), page.start);
        // A page's first byte belongs to no page, even right after another.
        EXPECT_EQ(find(page.start), 0u);
        const bool followed =
            std::any_of(std::begin(pages), std::end(pages), [&](const Page& p) { return p.start == last + 1; });
        if (!followed) {
            EXPECT_EQ(find(last + 1), 0u);
        }
    }
    EXPECT_EQ(find(kBase), 0u);
    EXPECT_EQ(find(kBase + 0x500300), 0u);
    EXPECT_EQ(find(kBase + 0x3F0000 + 0x1000), 0u);
}

}  // namespace Bucket_test
