#include "Platform/MemoryManager.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>

#include "Debug/Console.h"
#include "Host/Host_Dialog.h"
#include "Host/Host_Memory.h"
#include "Host/Host_Process.h"
#include "Platform/Bucket.h"
#include "Platform/Mutex.h"
#include "Platform/PageTable.h"

namespace {

// A large block is preceded by a 16-byte header {size, 0xDEADC0DE, 0xBAADB00B,
// 0}, which also keeps the block 16-byte aligned. The header is written for
// anyone inspecting memory; the manager itself recognises its large blocks
// through the registry below, so it never reads in front of a pointer it did
// not hand out.
constexpr size_t kLargeHeaderBytes = 16;
constexpr uint32_t kFirstMark = 0xDEADC0DE;
constexpr uint32_t kSecondMark = 0xBAADB00B;
// Requests this large fail: size + header would reach 0xFFFFFFFF.
constexpr size_t kLargestRequest = 0xFFFFFFEFu;
// An offset-marked pointer carries, in the 32-bit word in front of it, the top
// bit and its distance (below this limit) from the start of its large block.
constexpr uint32_t kOffsetMarkBit = 0x80000000u;
constexpr uint32_t kOffsetMarkLimit = 0x2000;

constexpr size_t kPageTableStartEntries = 16;
constexpr size_t kLargePageBytes = size_t(2) << 20;

// Live large blocks by returned address, with their requested sizes. Created
// on first use and never destroyed, so frees from static destructors still
// find it.
using LargeBlockMap = std::map<uintptr_t, size_t>;

// The manager's pools by size, the page table that finds a block's pool, its
// start-up flags, and the large blocks with the totals of every live block.
struct MemoryManagerState {
    CBucket<8, 131072, true> pool8;
    CBucket<16, 262144, true> pool16;
    CBucket<32, 262144, true> pool32;
    CBucket<64, 524288, true> pool64;
    CBucket<128, 524288, true> pool128;
    CBucket<256, 1048576, true> pool256;
    CBucket<16384, 262144, true> pool16384;
    CPageTable pageTable;
    bool initialised = false;
    bool poolsReady = false;
    std::atomic<bool> headless{false};
    LargeBlockMap* largeBlocks = nullptr;
    int64_t totalBytes = 0;
    int64_t blockCount = 0;
};

constinit MemoryManagerState s_manager;

// The leak checker of the address sanitizer looks for pointers in heap
// blocks but not in mapped regions: there chunks come from the heap, so what
// instances point to is not reported lost.
#if defined(__SANITIZE_ADDRESS__)
#define BRANTLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRANTLE_ADDRESS_SANITIZER 1
#endif
#endif

// Blocks of one size that a program makes by the thousand (instances). Each
// size has its own slab: 2 MiB chunks of fresh zero-filled memory, asked to
// be backed by large pages, carved in address order, so that filling them
// costs a few page faults where one 4 KiB page per few blocks would; freed
// blocks wait on a free list. A block is counted in the totals as a large
// block of the requested size, and is found again through the page table.
constexpr size_t kSlabChunkBytes = size_t(2) << 20;
constexpr size_t kSlabAlign = 64;
constexpr size_t kSlabSmallest = 257;
constexpr size_t kSlabLargest = 4096;

// The first chunks a run maps are backed by small pages: a short run
// touches a few of their pages, and filling whole large pages would cost it
// more than the rest of its start. The pools that grow past them get large
// pages.
constexpr int kSmallPageChunks = 6;

// Chunks for the slabs and for pools outside the manager: mapped regions,
// or heap blocks under the address sanitizer.
void* NewChunk(size_t bytes);

class CSlab final : public CBucketBase {
public:
    constexpr CSlab() = default;

    size_t Request() const { return m_request; }
    bool Serves(size_t request) const { return m_request == request; }
    void Start(size_t request)
    {
        m_request = request;
        m_element = (request + kSlabAlign - 1) & ~(kSlabAlign - 1);
    }

    void* Alloc(bool clear)
    {
        void* element = m_freeList;
        if (element) {
            std::memcpy(&m_freeList, element, sizeof(void*));
            if (clear) std::memset(element, 0, m_element);
        } else {
            // (Before the first chunk both are null: the room left is 0.)
            if (size_t(m_end - m_next) < m_element) AddChunk();
            // Never handed out before: still as the chunk came, zero-filled.
            element = m_next;
            m_next += m_element;
        }
        s_manager.totalBytes += static_cast<int64_t>(m_request);
        ++s_manager.blockCount;
        return element;
    }

    void Reset() override {}
    void CheckFreeList() override {}
    int ElementSize() override { return static_cast<int>(m_element); }
    bool FreeElement(void* element) override
    {
        std::memcpy(element, &m_freeList, sizeof(void*));
        m_freeList = element;
        s_manager.totalBytes -= static_cast<int64_t>(m_request);
        --s_manager.blockCount;
        return true;
    }

private:
    void AddChunk()
    {
        auto* chunk = static_cast<unsigned char*>(NewChunk(kSlabChunkBytes));
        const BucketPageHeader header{nullptr, this};
        std::memcpy(chunk, &header, sizeof header);
        s_manager.pageTable.Insert(chunk, kSlabChunkBytes);
        m_next = chunk + kSlabAlign;
        m_end = chunk + kSlabChunkBytes;
    }

    size_t m_request = 0;
    size_t m_element = 0;
    void* m_freeList = nullptr;
    unsigned char* m_next = nullptr;
    unsigned char* m_end = nullptr;
};

// Chunks given back, by size, cleared again when taken. A freed chunk's
// first bytes link it to the next of its size.
struct FreeChunk {
    FreeChunk* next;
    size_t bytes;
};

// A chunk given back whose pages went back to the system: the addresses
// are kept for the next chunk of its size, which reads zero bytes.
struct ReleasedChunk {
    void* at;
    size_t bytes;
};
constexpr int kReleasedChunks = 64;

// The slabs, the chunks and pool pages given back, and how many chunks were
// mapped (counted from any thread that asks for one).
struct ChunkState {
    CSlab slabs[4];
    FreeChunk* freeChunks = nullptr;
    ReleasedChunk released[kReleasedChunks] = {};
    int releasedCount = 0;
#if !defined(BRANTLE_ADDRESS_SANITIZER)
    // Pool pages given back by pools that do not live for the whole run, by
    // size, and the chunk new pool pages are carved from.
    FreeChunk* freePages = nullptr;
    unsigned char* pageNext = nullptr;
    unsigned char* pageEnd = nullptr;
#endif
    std::atomic<int> mapped{0};
};

constinit ChunkState s_chunks;

void* NewChunk(size_t bytes)
{
    void* chunk = nullptr;
#if !defined(BRANTLE_ADDRESS_SANITIZER)
    if (s_chunks.mapped.fetch_add(1, std::memory_order_relaxed) < kSmallPageChunks)
        chunk = Host_MapSmallPageRegion(bytes);
    else
        chunk = Host_MapLargePageRegion(bytes);
#endif
    if (!chunk) chunk = std::calloc(1, bytes);
    if (!chunk) MemoryManager_OutOfMemory(bytes);
    return chunk;
}

bool IsSlab(const CBucketBase* pool)
{
    for (const CSlab& slab : s_chunks.slabs)
        if (pool == &slab) return true;
    return false;
}

CMutex& ManagerMutex()
{
    static CMutex* mutex = new CMutex("MemoryManagerMutex");
    return *mutex;
}

class ManagerLock {
public:
    ManagerLock() : m_mutex(ManagerMutex()) { m_mutex.Lock(); }
    ~ManagerLock() { m_mutex.Unlock(); }
    ManagerLock(const ManagerLock&) = delete;
    ManagerLock& operator=(const ManagerLock&) = delete;

private:
    CMutex& m_mutex;
};

LargeBlockMap& LargeBlocks()
{
    if (!s_manager.largeBlocks) s_manager.largeBlocks = new LargeBlockMap;
    return *s_manager.largeBlocks;
}

void OnNewFailure()
{
    // The standard handler is not told the size that failed.
    MemoryManager_OutOfMemory(0);
}

// Installs the out-of-memory handler and switches the pools on before any
// static constructor of the program allocates.
__attribute__((constructor(101))) void MemoryManager_EarlyInit()
{
    std::set_new_handler(OnNewFailure);
    MemoryManager_Init();
}

void* PoolAlloc(size_t size, bool clear)
{
    if (!s_manager.poolsReady) {
        if (!s_manager.initialised) return nullptr;
        s_manager.pageTable.Reserve(kPageTableStartEntries);
        s_manager.pool8.Reset();
        s_manager.pool16.Reset();
        s_manager.pool32.Reset();
        s_manager.pool64.Reset();
        s_manager.pool128.Reset();
        s_manager.pool256.Reset();
        s_manager.pool16384.Reset();
        s_manager.poolsReady = true;
    }
    if (size <= 8) return s_manager.pool8.Alloc(clear);
    if (size <= 16) return s_manager.pool16.Alloc(clear);
    if (size <= 32) return s_manager.pool32.Alloc(clear);
    if (size <= 64) return s_manager.pool64.Alloc(clear);
    if (size <= 128) return s_manager.pool128.Alloc(clear);
    if (size <= 256) return s_manager.pool256.Alloc(clear);
    if (size == 16384) return s_manager.pool16384.Alloc(clear);
    return nullptr;
}

// Under the lock. Pool elements and large blocks are zeroed here when asked. Null for 0 bytes and for oversized requests.
void* AllocRaw(size_t size, bool clear)
{
    if (size == 0) return nullptr;
    if (void* element = PoolAlloc(size, clear)) return element;
    if (size >= kLargestRequest) return nullptr;
    size_t total = size + kLargeHeaderBytes;
    unsigned char* base = nullptr;
    if (clear) {
        // A cleared block comes zeroed from the heap, which can hand out
        // untouched pages instead of writing every byte: a cleared block that
        // is never filled whole (a map's index, a grid) holds no memory for
        // what it does not write. Its whole large pages are still asked to
        // be backed by large pages.
        base = static_cast<unsigned char*>(std::calloc(1, total));
        if (base && total >= kLargePageBytes) Host_AdviseLargePages(base, total);
    } else if (total >= kLargePageBytes) {
        // A block of a large page or more starts on a large page, and its
        // whole large pages are asked to be backed by large pages: filling a
        // fresh one costs one page fault where 4 KiB pages cost 512 (an
        // image's pixels). The tail beyond the last whole large page keeps
        // small pages, so the block holds no more memory than it asked for.
        void* aligned = nullptr;
        if (posix_memalign(&aligned, kLargePageBytes, total) == 0) {
            base = static_cast<unsigned char*>(aligned);
            Host_AdviseLargePages(base, total);
        }
    } else {
        base = static_cast<unsigned char*>(std::malloc(total));
    }
    if (!base) MemoryManager_OutOfMemory(total);
    const uint32_t header[4] = {static_cast<uint32_t>(size), kFirstMark, kSecondMark, 0};
    std::memcpy(base, header, sizeof header);
    unsigned char* block = base + kLargeHeaderBytes;
    LargeBlocks().emplace(reinterpret_cast<uintptr_t>(block), size);
    s_manager.totalBytes += static_cast<int64_t>(size);
    ++s_manager.blockCount;
    return block;
}

CBucketBase* FindPool(const void* p)
{
    void* page = s_manager.pageTable.Find(p);
    if (!page) return nullptr;
    BucketPageHeader header;
    std::memcpy(&header, page, sizeof header);
    return header.owner;
}

// Each thread keeps a few free elements of every pool up to 256 bytes, so
// its allocations and frees take no lock: it takes a batch from the pool
// under the lock when its stock runs out, and gives a batch back when the
// stock grows past two. An element freed by another thread than the one
// that took it joins the freeing thread's stock. A thread's stock goes back
// to the pools when the thread ends; from then on (static destructors at
// exit) that thread allocates under the lock.
constexpr size_t kStockLargest = 256;
constexpr int kStockClasses = 6; // elements of 8 << class bytes
constexpr uint32_t kStockBatch = 32;

struct ThreadStock {
    void* list[kStockClasses];
    uint32_t count[kStockClasses];
    bool opened; // the flush at thread end is registered
    bool closed;
};
// Trivially destructible, so it stays readable after the thread's
// destructors ran.
constinit thread_local ThreadStock t_stock{};

int StockClass(size_t size)
{
    // 1..8 -> 0, 9..16 -> 1, ..., 129..256 -> 5
    return size <= 8 ? 0 : 61 - __builtin_clzll(size - 1);
}

int StockClassOf(const CBucketBase* pool)
{
    if (!pool) return -1;
    if (pool == &s_manager.pool8) return 0;
    if (pool == &s_manager.pool16) return 1;
    if (pool == &s_manager.pool32) return 2;
    if (pool == &s_manager.pool64) return 3;
    if (pool == &s_manager.pool128) return 4;
    if (pool == &s_manager.pool256) return 5;
    return -1;
}

CBucketBase& StockPool(int c)
{
    switch (c) {
    case 0: return s_manager.pool8;
    case 1: return s_manager.pool16;
    case 2: return s_manager.pool32;
    case 3: return s_manager.pool64;
    case 4: return s_manager.pool128;
    default: return s_manager.pool256;
    }
}

void* TakeFromPool(int c)
{
    switch (c) {
    case 0: return s_manager.pool8.Alloc(false);
    case 1: return s_manager.pool16.Alloc(false);
    case 2: return s_manager.pool32.Alloc(false);
    case 3: return s_manager.pool64.Alloc(false);
    case 4: return s_manager.pool128.Alloc(false);
    default: return s_manager.pool256.Alloc(false);
    }
}

// Under the lock: gives count elements of the stock's class back to its pool.
void ReturnStockLocked(ThreadStock& stock, int c, uint32_t count)
{
    CBucketBase& pool = StockPool(c);
    for (uint32_t k = 0; k < count && stock.list[c]; ++k) {
        void* element = stock.list[c];
        std::memcpy(&stock.list[c], element, sizeof(void*));
        --stock.count[c];
        pool.FreeElement(element);
    }
}

[[gnu::noinline]] void ReturnStock(ThreadStock& stock, int c, uint32_t count)
{
    ManagerLock lock;
    ReturnStockLocked(stock, c, count);
}

struct ThreadStockFlush {
    ~ThreadStockFlush()
    {
        ThreadStock& stock = t_stock;
        ManagerLock lock;
        for (int c = 0; c < kStockClasses; ++c) ReturnStockLocked(stock, c, stock.count[c]);
        stock.closed = true;
    }
};
thread_local ThreadStockFlush t_stockFlush;

// Registers the flush of the thread's stock at thread end.
[[gnu::noinline]] void OpenStock(ThreadStock& stock)
{
    stock.opened = true;
    // Using the flush constructs it, which registers its destructor.
    ThreadStockFlush* volatile flush = &t_stockFlush;
    static_cast<void>(flush);
}

// The stock of class c is empty: fills it with a batch and returns its first element.
void* Restock(ThreadStock& stock, int c)
{
    if (!stock.opened) OpenStock(stock);
    ManagerLock lock;
    for (uint32_t k = 0; k < kStockBatch; ++k) {
        void* element = TakeFromPool(c);
        std::memcpy(element, &stock.list[c], sizeof(void*));
        stock.list[c] = element;
    }
    stock.count[c] += kStockBatch;
    return stock.list[c];
}

// The size of the large block that starts at p, or null.
const size_t* FindLargeBlock(const void* p)
{
    if (!s_manager.largeBlocks) return nullptr;
    auto it = s_manager.largeBlocks->find(reinterpret_cast<uintptr_t>(p));
    return it == s_manager.largeBlocks->end() ? nullptr : &it->second;
}

struct OffsetMark {
    uint32_t marker;  // the word in front of the pointer
    size_t available; // bytes from the pointer to the end of its block
};

// Recognises a pointer into the inside of a live large block whose marker word
// names the block's start. Only a pointer inside a block the manager owns has
// its marker read.
bool FindOffsetMark(const void* p, OffsetMark* mark)
{
    if (!s_manager.largeBlocks || s_manager.largeBlocks->empty()) return false;
    auto address = reinterpret_cast<uintptr_t>(p);
    auto it = s_manager.largeBlocks->upper_bound(address);
    if (it == s_manager.largeBlocks->begin()) return false;
    --it;
    uintptr_t start = it->first;
    size_t size = it->second;
    if (address <= start || address - start > size) return false;
    uint32_t marker;
    std::memcpy(&marker, static_cast<const unsigned char*>(p) - sizeof marker, sizeof marker);
    if (!(marker & kOffsetMarkBit)) return false;
    uint32_t distance = marker & ~kOffsetMarkBit;
    if (distance >= kOffsetMarkLimit || address - distance != start) return false;
    mark->marker = marker;
    mark->available = start + size - address;
    return true;
}

} // namespace

void* MemoryManager_Alloc(size_t size, const char*, int, bool clear)
{
    if (size - 1 < kStockLargest && s_manager.poolsReady) {
        ThreadStock& stock = t_stock;
        if (!stock.closed) {
            const int c = StockClass(size);
            void* element = stock.list[c];
            if (!element) element = Restock(stock, c);
            std::memcpy(&stock.list[c], element, sizeof(void*));
            --stock.count[c];
            if (clear) std::memset(element, 0, size_t(8) << c);
            return element;
        }
    }
    ManagerLock lock;
    return AllocRaw(size, clear);
}

namespace {
// A block that is no element of this thread's stock classes, under the lock.
[[gnu::noinline]] void FreeLocked(void* block)
{
    {
        ManagerLock lock;
        if (CBucketBase* pool = FindPool(block); pool && pool->FreeElement(block)) return;
        if (const size_t* size = FindLargeBlock(block)) {
            s_manager.totalBytes -= static_cast<int64_t>(*size);
            --s_manager.blockCount;
            s_manager.largeBlocks->erase(reinterpret_cast<uintptr_t>(block));
            std::free(static_cast<unsigned char*>(block) - kLargeHeaderBytes);
            return;
        }
        // A pointer into a large block is freed with its block, never alone.
        OffsetMark mark;
        if (FindOffsetMark(block, &mark)) return;
    }
    std::free(block);
}
} // namespace

void MemoryManager_Free(void* block)
{
    if (!block) return;
    if (s_manager.poolsReady) {
        ThreadStock& stock = t_stock;
        if (!stock.closed) {
            // The page table answers without the lock; a page never changes owner.
            const int c = StockClassOf(FindPool(block));
            if (c >= 0) {
                if (!stock.opened) OpenStock(stock);
                std::memcpy(block, &stock.list[c], sizeof(void*));
                stock.list[c] = block;
                if (++stock.count[c] > 2 * kStockBatch) ReturnStock(stock, c, kStockBatch);
                return;
            }
        }
    }
    FreeLocked(block);
}

void MemoryManager_FreeSmall(void* block, size_t size)
{
    // A request of 1 to 256 bytes is always served by the pool of its stock
    // class (the early constructor switches the manager on before any other
    // code allocates), and its element goes back to this thread's stock.
    if (block && size - 1 < kStockLargest && s_manager.poolsReady) {
        ThreadStock& stock = t_stock;
        if (stock.opened && !stock.closed) {
            const int c = StockClass(size);
            std::memcpy(block, &stock.list[c], sizeof(void*));
            stock.list[c] = block;
            if (++stock.count[c] > 2 * kStockBatch) ReturnStock(stock, c, kStockBatch);
            return;
        }
    }
    MemoryManager_Free(block);
}

void* MemoryManager_AllocSlab(size_t size, bool clear)
{
    ManagerLock lock;
    if (size >= kSlabSmallest && size <= kSlabLargest && s_manager.initialised) {
        for (CSlab& slab : s_chunks.slabs) {
            if (slab.Request() == 0) slab.Start(size);
            if (slab.Serves(size)) return slab.Alloc(clear);
        }
    }
    return AllocRaw(size, clear);
}

size_t MemoryManager_ChunkBytes(size_t bytes)
{
    if (bytes == 0) bytes = 1;
    return (bytes + kSlabChunkBytes - 1) & ~(kSlabChunkBytes - 1);
}

void* MemoryManager_AllocChunk(size_t bytes)
{
    bytes = MemoryManager_ChunkBytes(bytes);
    {
        ManagerLock lock;
        for (int k = 0; k < s_chunks.releasedCount; ++k) {
            if (s_chunks.released[k].bytes != bytes) continue;
            void* chunk = s_chunks.released[k].at;
            s_chunks.released[k] = s_chunks.released[--s_chunks.releasedCount];
            return chunk;
        }
        for (FreeChunk** link = &s_chunks.freeChunks; *link; link = &(*link)->next) {
            FreeChunk* chunk = *link;
            if (chunk->bytes != bytes) continue;
            *link = chunk->next;
            std::memset(chunk, 0, bytes);
            return chunk;
        }
    }
    return NewChunk(bytes);
}

void MemoryManager_FreeChunk(void* chunk, size_t bytes)
{
    if (!chunk) return;
    ManagerLock lock;
    bytes = MemoryManager_ChunkBytes(bytes);
    // Its pages go back to the system until a chunk of its size is asked
    // for (a large map's old indexes would otherwise stay resident for the
    // rest of the run); where that cannot be done it is kept as it is.
    if (s_chunks.releasedCount < kReleasedChunks && Host_ReleasePages(chunk, bytes)) {
        s_chunks.released[s_chunks.releasedCount++] = ReleasedChunk{chunk, bytes};
        return;
    }
    auto* freed = static_cast<FreeChunk*>(chunk);
    freed->bytes = bytes;
    freed->next = s_chunks.freeChunks;
    s_chunks.freeChunks = freed;
}

void* MemoryManager_Realloc(void* block, size_t size, const char*, int)
{
    if (!block) {
        if (size == 0) return nullptr;
        ManagerLock lock;
        void* fresh = AllocRaw(size, true);
        if (!fresh) MemoryManager_OutOfMemory(size);
        return fresh;
    }

    ManagerLock lock;
    size_t current;
    size_t copyable;
    OffsetMark mark;
    if (CBucketBase* pool = FindPool(block)) {
        current = copyable = static_cast<size_t>(pool->ElementSize());
    } else if (const size_t* large = FindLargeBlock(block)) {
        current = copyable = *large;
    } else if (FindOffsetMark(block, &mark)) {
        // The marker read as a size is at least 2 GB, so such a pointer only
        // moves for a larger request; then only the bytes up to the end of
        // its block exist to be copied.
        current = mark.marker;
        copyable = mark.available;
    } else {
        Console_Debug()->Output("Why are we reallocing a block that we didn't alloc?!\n");
        std::abort();
    }
    if (current >= size) return block;

    void* grown = AllocRaw(size, true);
    if (!grown) MemoryManager_OutOfMemory(size);
    std::memcpy(grown, block, current < copyable ? current : copyable);
    MemoryManager_Free(block);
    return grown;
}

void* MemoryManager_Grow(void* block, size_t size)
{
    if (!block) return MemoryManager_Alloc(size, __FILE__, __LINE__, false);
    {
        ManagerLock lock;
        if (const size_t* large = FindLargeBlock(block)) {
            const size_t current = *large;
            if (current >= size) return block;
            if (size >= kLargestRequest) MemoryManager_OutOfMemory(size);
            auto* base = static_cast<unsigned char*>(
                std::realloc(static_cast<unsigned char*>(block) - kLargeHeaderBytes, size + kLargeHeaderBytes));
            if (!base) MemoryManager_OutOfMemory(size + kLargeHeaderBytes);
            const uint32_t header[4] = {static_cast<uint32_t>(size), kFirstMark, kSecondMark, 0};
            std::memcpy(base, header, sizeof header);
            unsigned char* grown = base + kLargeHeaderBytes;
            s_manager.largeBlocks->erase(reinterpret_cast<uintptr_t>(block));
            s_manager.largeBlocks->emplace(reinterpret_cast<uintptr_t>(grown), size);
            s_manager.totalBytes += static_cast<int64_t>(size - current);
            return grown;
        }
    }
    // Pool elements and marked pointers grow as Realloc grows them.
    return MemoryManager_Realloc(block, size, __FILE__, __LINE__);
}

void* MemoryManager_ReallocInto(void** variable, size_t size, const char* file, int line)
{
    *variable = MemoryManager_Realloc(*variable, size, file, line);
    return *variable;
}

bool MemoryManager_IsManagedBlock(const void* block)
{
    ManagerLock lock;
    if (!block) return false;
    if (FindLargeBlock(block)) return true;
    if (IsSlab(FindPool(block))) return true;
    OffsetMark mark;
    return FindOffsetMark(block, &mark);
}

void MemoryManager_Init()
{
    ManagerLock lock;
    s_manager.initialised = true;
}

void MemoryManager_DumpTotal()
{
    int64_t total = MemoryManager_GetTotalBytes();
    Console_Debug()->Output("Total memory used = %lld(0x%08llx) bytes\n", static_cast<long long>(total),
                           static_cast<unsigned long long>(total));
}

CBucketBase* MemoryManager_FindPage(const void* block)
{
    ManagerLock lock;
    return FindPool(block);
}

int64_t MemoryManager_GetTotalBytes()
{
    ManagerLock lock;
    return s_manager.totalBytes;
}

int64_t MemoryManager_GetBlockCount()
{
    ManagerLock lock;
    return s_manager.blockCount;
}

void* MemoryManager_AllocPoolPage(size_t bytes)
{
#if defined(BRANTLE_ADDRESS_SANITIZER)
    // Each page its own heap block, for the sanitizer to check its bounds.
    void* page = std::malloc(bytes);
    if (!page) MemoryManager_OutOfMemory(bytes);
    return page;
#else
    // Pool pages are never given back, so they are carved in order from
    // large-page chunks: a pool filling its first page costs a few page
    // faults instead of one per 4 KiB.
    const size_t rounded = (bytes + kSlabAlign - 1) & ~(kSlabAlign - 1);
    ManagerLock lock;
    for (FreeChunk** link = &s_chunks.freePages; *link; link = &(*link)->next) {
        FreeChunk* page = *link;
        if (page->bytes != rounded) continue;
        *link = page->next;
        return page;
    }
    if (rounded > kSlabChunkBytes) return NewChunk(MemoryManager_ChunkBytes(rounded));
    unsigned char*& next = s_chunks.pageNext;
    if (!next || size_t(s_chunks.pageEnd - next) < rounded) {
        next = static_cast<unsigned char*>(NewChunk(kSlabChunkBytes));
        s_chunks.pageEnd = next + kSlabChunkBytes;
    }
    unsigned char* page = next;
    next += rounded;
    return page;
#endif
}

void MemoryManager_FreePoolPage(void* page, size_t bytes)
{
    if (!page) return;
#if defined(BRANTLE_ADDRESS_SANITIZER)
    (void)bytes;
    std::free(page);
#else
    ManagerLock lock;
    auto* freed = static_cast<FreeChunk*>(page);
    freed->bytes = (bytes + kSlabAlign - 1) & ~(kSlabAlign - 1);
    freed->next = s_chunks.freePages;
    s_chunks.freePages = freed;
#endif
}

void MemoryManager_EnterPage(void* pageStart, size_t bytes)
{
    ManagerLock lock;
    s_manager.pageTable.Insert(pageStart, bytes);
}

void MemoryManager_SetHeadless(bool headless)
{
    s_manager.headless = headless;
}

void MemoryManager_OutOfMemory(size_t size)
{
    if (!s_manager.headless) Host_ShowMessageBox("Fatal Memory Error", "Out of Memory!");
    std::printf("Out of Memory allocating %zu bytes\n", size);
    Host_Exit(-1);
}

void* Code_Alloc(size_t size)
{
    return MemoryManager_Alloc(size, "Code_Main", __LINE__, false);
}

void* Code_Realloc(void* block, size_t size)
{
    return MemoryManager_Realloc(block, size, "Code_Main", __LINE__);
}

void Code_Free(void* block)
{
    MemoryManager_Free(block);
}

void MemTag_Push(const char*) {}
void MemTag_Pop() {}
