#include "Code/PropertyNodePool.h"

#include <cstring>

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
    return *reinterpret_cast<RValue**>(node);
}
} // namespace

void PropertyNodePool::Grow()
{
    const size_t bytes = sizeof(RValue) * (size_t)NODES_PER_BLOCK + 16;
    auto* block = static_cast<PropertyNodeBlock*>(MM_Alloc(sizeof(PropertyNodeBlock), true));
    block->memory = MM_Alloc(bytes, false);
    // Memory never handed out keeps this marker byte.
    std::memset(block->memory, 0x78, bytes);
    uintptr_t aligned = ((uintptr_t)block->memory + 15) & ~(uintptr_t)15;
    block->nodes = reinterpret_cast<RValue*>(aligned);
    block->next = blocks;
    blocks = block;
    for (int32_t i = 0; i < NODES_PER_BLOCK; ++i) {
        RValue* node = &block->nodes[i];
        FreeLink(node) = freeList;
        freeList = node;
    }
    freeCount += NODES_PER_BLOCK;
}

RValue* PropertyNodePool::Take()
{
    if (!freeList) Grow();
    RValue* node = freeList;
    freeList = FreeLink(node);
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
