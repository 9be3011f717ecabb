// Walks a CHashMap in hash order: buckets from 0 up to the mask, each chain
// from head to tail. Start with HashIterator(&map) and call SeekBucket for the
// first value, then Next; both give null at the end, where the bucket index
// becomes -1. The map must not change while it is walked.
#pragma once
#include "Platform/HashMap.h"

template <typename TMap>
struct HashIterator {
    using Node = typename TMap::Node;
    using Value = decltype(Node::value);

    int bucket;       // -1 when the iteration is over
    Node* node;       // null when the iteration is over
    const TMap* table;

    explicit HashIterator(const TMap* map) : bucket(0), node(nullptr), table(map) {}

    // From the current bucket index up, the first non-empty bucket's first value.
    Value SeekBucket()
    {
        if (bucket >= 0) {
            for (; bucket <= table->Mask(); ++bucket) {
                Node* head = table->BucketHead(bucket);
                if (head) {
                    node = head;
                    return head->value;
                }
            }
        }
        End();
        return nullptr;
    }

    // The next value, or null at the end.
    Value Next()
    {
        if (!node) return nullptr;
        node = node->next;
        if (node) return node->value;
        ++bucket;
        if (bucket <= table->Mask()) return SeekBucket();
        End();
        return nullptr;
    }

private:
    void End()
    {
        bucket = -1;
        node = nullptr;
    }
};
