// The process-wide pool of property-map value nodes: blocks of 65,535
// 16-byte nodes, handed out from a free list. The pool only grows.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

struct PropertyNodeBlock;

struct PropertyNodePool {
    PropertyNodeBlock* blocks = nullptr;
    RValue* freeList = nullptr;
    int32_t usedCount = 0;
    int32_t freeCount = 0;

    static constexpr int32_t NODES_PER_BLOCK = 65535;

    // Pops a node (growing by one block when empty); its content is stale.
    RValue* Take();
    // Pushes a node back; a node outside every block is ignored.
    void Give(RValue* node);
    // Adds one block whose nodes go on the free list in address order.
    void Grow();
    bool Owns(const RValue* node) const;
};

extern PropertyNodePool g_PropertyNodePool;
