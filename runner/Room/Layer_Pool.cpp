#include "Room/Layer_Pool.h"

#include <memory>
#include <new>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Room/GameRoom.h"

namespace {

// A block this large and above is a whole large-page chunk (every item it
// holds is used), so that filling it with thousands of items costs a few
// page faults instead of one per 4 KiB page.
constexpr size_t kChunkedBlockBytes = size_t(128) << 10;

// Items are constructed when first taken: the untaken rest of a block
// stays untouched memory, which a large block leaves to the system until
// it is used.
template <typename T>
class CPool {
public:
    // chunked: blocks from kChunkedBlockBytes up are large-page chunks.
    explicit CPool(size_t initial, bool chunked = false) : m_growth(initial), m_chunked(chunked) {}
    ~CPool()
    {
        for (Block& b : m_blocks) {
            for (size_t i = 0; i < b.constructed; ++i) b.items[i].~T();
            if (b.chunkBytes)
                MemoryManager_FreeChunk(b.items, b.chunkBytes);
            else
                std::allocator<T>().deallocate(b.items, b.size);
        }
    }
    CPool(const CPool&) = delete;
    CPool& operator=(const CPool&) = delete;

    T* Take()
    {
        if (!m_free.empty()) {
            T* item = m_free.back();
            m_free.pop_back();
            return item;
        }
        if (m_blocks.empty() || m_blocks.back().constructed == m_blocks.back().size) {
            m_blocks.push_back(NewBlock());
            m_allocated += m_blocks.back().size;
            m_growth *= 2;
        }
        Block& b = m_blocks.back();
        return new (&b.items[b.constructed++]) T{};
    }
    void Give(T* item)
    {
        *item = T{};
        m_free.push_back(item);
    }
    size_t Allocated() const { return m_allocated; }
    size_t Free() const
    {
        const size_t untaken = m_blocks.empty() ? 0 : m_blocks.back().size - m_blocks.back().constructed;
        return m_free.size() + untaken;
    }

private:
    struct Block {
        T* items;
        size_t size;
        size_t constructed;
        size_t chunkBytes; // 0 for a heap block
    };
    Block NewBlock() const
    {
        if (m_chunked && m_growth * sizeof(T) >= kChunkedBlockBytes) {
            const size_t bytes = MemoryManager_ChunkBytes(m_growth * sizeof(T));
            return Block{static_cast<T*>(MemoryManager_AllocChunk(bytes)), bytes / sizeof(T), 0, bytes};
        }
        return Block{std::allocator<T>().allocate(m_growth), m_growth, 0, 0};
    }
    size_t m_growth;
    bool m_chunked;
    size_t m_allocated = 0;
    std::vector<T*> m_free;
    std::vector<Block> m_blocks;
};

// Each kind keeps its own pool, sized to how often rooms use it.
constexpr size_t kElementPoolSize[8] = {32, 32, 256, 32, 64, 32, 32, 1024};

CPool<CRoomLayer>& Layers()
{
    static CPool<CRoomLayer> pool(32);
    return pool;
}

CPool<CLayerItem>& Elements(uint32_t kind)
{
    // Instances' elements come by the thousand.
    static CPool<CLayerItem> pools[8] = {
        CPool<CLayerItem>(kElementPoolSize[0]),       CPool<CLayerItem>(kElementPoolSize[1]),
        CPool<CLayerItem>(kElementPoolSize[2], true), CPool<CLayerItem>(kElementPoolSize[3]),
        CPool<CLayerItem>(kElementPoolSize[4]),       CPool<CLayerItem>(kElementPoolSize[5]),
        CPool<CLayerItem>(kElementPoolSize[6]),       CPool<CLayerItem>(kElementPoolSize[7])};
    return pools[kind < 8 ? kind : 0];
}

CPool<LegacyTileBlock>& Blocks()
{
    static CPool<LegacyTileBlock> pool(32);
    return pool;
}

} // namespace

CRoomLayer* LayerPool_NewLayer()
{
    return Layers().Take();
}

CLayerItem* LayerPool_NewElement(uint32_t kind)
{
    CLayerItem* item = Elements(kind).Take();
    item->kind = kind;
    return item;
}

LegacyTileBlock* LayerPool_NewTileBlock()
{
    return Blocks().Take();
}

void LayerPool_FreeLayer(CRoomLayer* layer)
{
    if (!layer) return;
    if (layer->ownsName && layer->name) MemoryManager_Free(layer->name);
    Layers().Give(layer);
}

void LayerPool_FreeElement(CLayerItem* e)
{
    if (!e) return;
    delete e->background;
    if (e->tiles) MemoryManager_Free(e->tiles);
    for (LegacyTileBlock* b = e->firstBlock; b;) {
        LegacyTileBlock* next = b->next;
        LayerPool_FreeTileBlock(b);
        b = next;
    }
    if (e->cells && !Archive_Contains(e->cells)) MemoryManager_Free(e->cells);
    const uint32_t kind = e->kind;
    Elements(kind).Give(e);
}

void LayerPool_FreeTileBlock(LegacyTileBlock* block)
{
    if (block) Blocks().Give(block);
}

size_t LayerPool_LayersAllocated()
{
    return Layers().Allocated();
}

size_t LayerPool_LayersFree()
{
    return Layers().Free();
}
