// Fixed-size element pools. A pool takes its elements from large pages and
// recycles them through a free list; pages are never given back.
//
// Page layout: a header of two pointers (the page added before this one, and
// the owning pool for registered pools), then page bytes + one element's worth
// of room. The first element is the first multiple of the element size above
// the header's first word; the others follow without gaps, page bytes /
// element bytes - 1 of them.
//
// A new page's elements are handed out highest first, after every element on
// the free list, and each is filled with 'x' (0x78) when first handed out,
// its first word then holding the address of the element below it (null for
// the lowest): the bytes it would hold had the whole page been filled and
// every element pushed on the free list when the page was made. The page's
// untouched elements are not written until then, so a pool that uses a few
// elements of a large page touches only those.
//
// Registered pools (those of the memory manager) enter each page in the
// manager's page table so a free can find the pool from the bare pointer; the
// pool answers every FreeElement with true. An unregistered pool is driven by
// its owner alone and takes back only elements that lie in its own pages.
// Pools carry no lock: the memory manager locks around its pools, other owners
// use theirs from one thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class CBucketBase {
public:
    // Empties the page and free lists and the counts; the pages stay allocated.
    virtual void Reset() = 0;
    // Halts the runner when an element on the free list lies outside every page.
    virtual void CheckFreeList() = 0;
    virtual int ElementSize() = 0;
    // Returns an element to the pool; true when the pool took it back.
    virtual bool FreeElement(void* element) = 0;

protected:
    constexpr CBucketBase() = default;
    ~CBucketBase() = default;
};

struct BucketPageHeader {
    void* next;
    CBucketBase* owner;
};

// One page of memory; running out of memory ends the runner.
void* Bucket_AllocPage(size_t bytes);
// Gives back a page of a pool that is thrown away (the runner's own pools
// never are); the next page of the same size reuses it.
void Bucket_FreePage(void* page, size_t bytes);
// Reports a free-list element outside every page and halts.
[[noreturn]] void Bucket_FreeListCorrupt(const void* element);
// Enters a registered pool's page in the memory manager's page table.
void MemoryManager_EnterPage(void* pageStart, size_t bytes);
// Memory for one pool page; running out of memory ends the runner. A page
// given back is kept for the next page of its size.
void* MemoryManager_AllocPoolPage(size_t bytes);
void MemoryManager_FreePoolPage(void* page, size_t bytes);

template <int ElemBytes, int PageBytes, bool Registered>
class CBucket : public CBucketBase {
    static_assert(ElemBytes >= (int)sizeof(void*) && (ElemBytes & (ElemBytes - 1)) == 0,
                  "elements hold a free-list link and are a power of two");
    static_assert(PageBytes >= 2 * ElemBytes, "a page holds at least one element");

public:
    static constexpr int kElementsPerPage = PageBytes / ElemBytes - 1;
    static constexpr size_t kHeaderBytes = sizeof(BucketPageHeader);
    static constexpr size_t kPageTotalBytes = size_t(PageBytes) + ElemBytes + kHeaderBytes;

    constexpr CBucket() = default;

    void* Alloc(bool clear)
    {
        void* element;
        if (m_freeList) {
            element = m_freeList;
            std::memcpy(&m_freeList, element, sizeof(void*));
        } else {
            if (m_freshCount == 0) AddPage();
            element = TakeFresh();
        }
        --m_freeCount;
        ++m_usedCount;
        if (clear) std::memset(element, 0, ElemBytes);
        return element;
    }

    void Reset() override
    {
        m_pageList = nullptr;
        m_freeList = nullptr;
        m_freshLowest = nullptr;
        m_freshCount = 0;
        m_usedCount = 0;
        m_freeCount = 0;
    }

    void CheckFreeList() override
    {
        for (void* element = m_freeList; element; std::memcpy(&element, element, sizeof(void*))) {
            if (!OwnsElement(element)) Bucket_FreeListCorrupt(element);
        }
    }

    int ElementSize() override { return ElemBytes; }

    bool FreeElement(void* element) override
    {
        if constexpr (!Registered) {
            if (!OwnsElement(element)) return false;
        }
        Push(element);
        --m_usedCount;
        ++m_freeCount;
        return true;
    }

    int UsedCount() const { return m_usedCount; }
    int FreeCount() const { return m_freeCount; }
    // The most recently added page (null before the first).
    void* PageList() const { return m_pageList; }

    static unsigned char* FirstElement(void* page)
    {
        uintptr_t first = reinterpret_cast<uintptr_t>(page) + sizeof(void*) + ElemBytes;
        first &= ~uintptr_t(ElemBytes - 1);
        return static_cast<unsigned char*>(page) + (first - reinterpret_cast<uintptr_t>(page));
    }

private:
    // Called only with the free list and the last page's fresh elements
    // used up.
    void AddPage()
    {
        auto* page = static_cast<unsigned char*>(Bucket_AllocPage(kPageTotalBytes));
        BucketPageHeader header{m_pageList, Registered ? this : nullptr};
        std::memcpy(page, &header, sizeof header);
        m_pageList = page;
        if constexpr (Registered) MemoryManager_EnterPage(page, kPageTotalBytes);
        m_freshLowest = FirstElement(page);
        m_freshCount = kElementsPerPage;
        m_freeCount += kElementsPerPage;
    }

    // The highest element of the last page not handed out yet, filled as the
    // page layout above says.
    void* TakeFresh()
    {
        --m_freshCount;
        unsigned char* element = m_freshLowest + size_t(m_freshCount) * ElemBytes;
        std::memset(element, 0x78, ElemBytes);
        void* below = m_freshCount > 0 ? element - ElemBytes : nullptr;
        std::memcpy(element, &below, sizeof(void*));
        return element;
    }

    void Push(void* element)
    {
        std::memcpy(element, &m_freeList, sizeof(void*));
        m_freeList = element;
    }

    bool OwnsElement(const void* element) const
    {
        auto e = reinterpret_cast<uintptr_t>(element);
        for (void* page = m_pageList; page; std::memcpy(&page, page, sizeof(void*))) {
            auto start = reinterpret_cast<uintptr_t>(page) + kHeaderBytes;
            if (e >= start && e < start + PageBytes) return true;
        }
        return false;
    }

    void* m_pageList = nullptr;
    void* m_freeList = nullptr;
    // The last page's elements never handed out: the m_freshCount lowest,
    // from m_freshLowest up (counted in m_freeCount too).
    unsigned char* m_freshLowest = nullptr;
    int m_freshCount = 0;
    int m_usedCount = 0;
    int m_freeCount = 0;
};
