// Chained hash map keyed by integers. A node goes to bucket (key & mask) and
// is appended at the tail of that bucket's chain; lookups walk from the head
// and take the first node with the key, so a key inserted twice is found (and
// removed) in insertion order. Values are pointers; a map does not own its
// values unless a disposal mode says so.
//
// A growing map doubles its buckets whenever it holds more nodes than
// buckets, so a lookup stays a walk of a chain or two however large the
// map becomes. The regrow moves each old chain head to tail onto the tails
// of the new chains: nodes of one key keep their insertion order.
#pragma once
#include <cstdint>
#include <type_traits>

#include "Platform/MemoryManager.h"

// How Remove and Clear dispose of a value.
enum HashDisposal : int {
    HashDispose_Keep = 0,      // leave the value alone
    HashDispose_Delete = 1,    // delete through its (virtual) destructor
    HashDispose_Free = 2,      // free the block with the memory manager
    HashDispose_DestroyFree = 3 // run the destructor, then free the block
};

template <typename TKey, typename TValue>
class CHashMap {
    static_assert(std::is_pointer_v<TValue>, "hash map values are pointers");

public:
    struct Node {
        Node* prev;
        Node* next;
        TKey key;
        TValue value;
    };
    struct Bucket {
        Node* head;
        Node* tail;
    };

    // The bucket count is a power of two (others are rounded up); a map
    // made with grows keeps that count only while its load allows.
    explicit CHashMap(int bucketCount, bool grows = false)
        : m_mask(RoundUpPow2(bucketCount) - 1), m_count(0), m_grows(grows)
    {
        m_buckets = static_cast<Bucket*>(MM_Alloc(sizeof(Bucket) * (size_t(m_mask) + 1), true));
    }
    ~CHashMap()
    {
        Clear(HashDispose_Keep);
        MemoryManager_Free(m_buckets);
    }
    CHashMap(const CHashMap&) = delete;
    CHashMap& operator=(const CHashMap&) = delete;

    void Insert(TKey key, TValue value)
    {
        if (m_grows && m_count > m_mask && m_mask < (1 << 30) - 1) Regrow(2 * (m_mask + 1));
        Node* node = static_cast<Node*>(MM_Alloc(sizeof(Node), true));
        node->key = key;
        node->value = value;
        Bucket& b = m_buckets[BucketOf(key)];
        node->prev = b.tail;
        node->next = nullptr;
        if (b.tail) b.tail->next = node;
        else b.head = node;
        b.tail = node;
        ++m_count;
    }

    // The value of the first node with the key, or null.
    TValue Find(TKey key) const
    {
        Node* node = FindNode(key);
        return node ? node->value : nullptr;
    }

    // Unlinks the first node with the key and disposes of its value by mode;
    // false when the key is absent.
    bool Remove(TKey key, int mode)
    {
        Node* node = FindNode(key);
        if (!node) return false;
        Bucket& b = m_buckets[BucketOf(key)];
        Unlink(b, node);
        Dispose(node->value, mode);
        MemoryManager_Free(node);
        --m_count;
        return true;
    }

    // Empties every bucket, from the last to the first, disposing by mode.
    void Clear(int mode)
    {
        for (int i = m_mask; i >= 0; --i) {
            Bucket& b = m_buckets[i];
            while (b.head) {
                Node* node = b.head;
                Unlink(b, node);
                Dispose(node->value, mode);
                MemoryManager_Free(node);
                --m_count;
            }
        }
    }

    int Count() const { return m_count; }
    int Mask() const { return m_mask; }
    Node* BucketHead(int index) const { return m_buckets[index].head; }

private:
    static int RoundUpPow2(int n)
    {
        int p = 1;
        while (p < n && p < (1 << 30)) p <<= 1;
        return p;
    }

    // Moves every node into a fresh array of the bucket count, old buckets
    // first to last and each chain head to tail, appending at the new tails.
    void Regrow(int bucketCount)
    {
        auto* fresh = static_cast<Bucket*>(MM_Alloc(sizeof(Bucket) * size_t(bucketCount), true));
        Bucket* old = m_buckets;
        const int oldMask = m_mask;
        m_buckets = fresh;
        m_mask = bucketCount - 1;
        for (int i = 0; i <= oldMask; ++i) {
            for (Node* node = old[i].head; node;) {
                Node* next = node->next;
                Bucket& b = m_buckets[BucketOf(node->key)];
                node->prev = b.tail;
                node->next = nullptr;
                if (b.tail) b.tail->next = node;
                else b.head = node;
                b.tail = node;
                node = next;
            }
        }
        MemoryManager_Free(old);
    }

    int BucketOf(TKey key) const { return int(uint32_t(key) & uint32_t(m_mask)); }

    Node* FindNode(TKey key) const
    {
        for (Node* n = m_buckets[BucketOf(key)].head; n; n = n->next)
            if (n->key == key) return n;
        return nullptr;
    }

    static void Unlink(Bucket& b, Node* node)
    {
        if (node->prev) node->prev->next = node->next;
        else b.head = node->next;
        if (node->next) node->next->prev = node->prev;
        else b.tail = node->prev;
    }

    static void Dispose(TValue value, int mode)
    {
        if (!value) return;
        using T = std::remove_cv_t<std::remove_pointer_t<TValue>>;
        switch (mode) {
        case HashDispose_Delete:
            if constexpr (std::is_class_v<T>) delete value;
            else MemoryManager_Free(const_cast<T*>(value));
            break;
        case HashDispose_Free:
            MemoryManager_Free(const_cast<T*>(value));
            break;
        case HashDispose_DestroyFree:
            if constexpr (std::is_class_v<T>) value->~T();
            MemoryManager_Free(const_cast<T*>(value));
            break;
        default:
            break;
        }
    }

    // Layout the iterator relies on: the bucket array first, then the mask.
    Bucket* m_buckets;
    int m_mask;
    int m_count;
    bool m_grows;
};
