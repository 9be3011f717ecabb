/*
 * Value nodes come from large blocks, and returned ones form a linked list inside their own
 * memory. Take reuses the last one returned first, and adds a block only when that list and the
 * newest block are both used up. The two counters move with each node taken or given.
 */
#include "Code/PropertyNodePool.h"

#include "Platform/MemoryManager.h"

struct PropertyNodeBlock {
    PropertyNodeBlock* next;
    RValue* nodes;  // 16-byte aligned, NODES_PER_BLOCK of them
    void* memory;
};

PropertyNodePool g_PropertyNodePool;

namespace {
inline RValue*& FreeLink(RValue* node)
{
    // The link overlays the payload, so whatever a node holds must be released before Give.
    return *reinterpret_cast<RValue**>(node);
}
} // namespace

void PropertyNodePool::Grow()
{
    // The spare 16 bytes leave room to round up: an address ending in 0x28 moves on to 0x30.
    const size_t bytes = sizeof(RValue) * (size_t)NODES_PER_BLOCK + 16;
    auto* block = static_cast<PropertyNodeBlock*>(MM_Alloc(sizeof(PropertyNodeBlock), true));
    // Left as it comes: a node is written when it is handed out.
    block->memory = MM_Alloc(bytes, false);
    uintptr_t aligned = ((uintptr_t)block->memory + 15) & ~(uintptr_t)15;
    block->nodes = reinterpret_cast<RValue*>(aligned);
    block->next = blocks;
    blocks = block;
    fresh = block->nodes;
    freshEnd = block->nodes + NODES_PER_BLOCK;
    freeCount += NODES_PER_BLOCK;
}

RValue* PropertyNodePool::Take()
{
    RValue* node = freeList;
    if (node) {
        freeList = FreeLink(node);
    } else {
        if (fresh == freshEnd) Grow();
        node = fresh++;
    }
    ++usedCount;
    --freeCount;
    return node;
}

bool PropertyNodePool::Owns(const RValue* node) const
{
    for (const PropertyNodeBlock* b = blocks; b; b = b->next) {
        if (node >= b->nodes && node < b->nodes + NODES_PER_BLOCK) return true;
    }
    return false;
}

void PropertyNodePool::Give(RValue* node)
{
    if (!node || !Owns(node)) return;
    FreeLink(node) = freeList;
    freeList = node;
    --usedCount;
    ++freeCount;
}
