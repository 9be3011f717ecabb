// The process-wide pool of property-map value nodes: blocks of 65,535
// 16-byte nodes, handed out from a free list of given-back nodes, else from
// the newest block's nodes never handed out, in address order (so a block's
// memory is touched only as far as it is used). The pool only grows.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

struct PropertyNodeBlock;

struct PropertyNodePool {
    PropertyNodeBlock* blocks = nullptr;
    RValue* freeList = nullptr;
    RValue* fresh = nullptr;    // the newest block's first node never handed out
    RValue* freshEnd = nullptr; // the end of the newest block's nodes
    int32_t usedCount = 0;
    int32_t freeCount = 0;
    // Counts the property maps released (their value nodes given back
    // here). A node found in an object's map stays that object's property,
    // in the same object, while the count is unchanged: nodes leave a map
    // only when the whole map is released.
    uint32_t mapReleases = 0;

    static constexpr int32_t NODES_PER_BLOCK = 65535;

    // Pops a node (growing by one block when empty); its content is stale.
    RValue* Take();
    // Pushes a node back; a node outside every block is ignored.
    void Give(RValue* node);
    // Adds one block, whose nodes are handed out next (when the newest one is used up).
    void Grow();
    bool Owns(const RValue* node) const;
};

extern PropertyNodePool g_PropertyNodePool;
