// Doubly linked list of pointers with memory-manager nodes. Append puts the
// node after the last one; Remove unlinks the first node holding the value.
// The list does not own its values. Every change gives the list a stamp
// no other change of any list had, so a reader can keep what it made of a
// list while the stamp is the one it saw.
#pragma once
#include <cstdint>

#include "Platform/MemoryManager.h"

// The last stamp given to a changed list.
inline uint64_t g_SLinkedListLastStamp = 0;

template <typename T>
struct SLinkedList {
    struct Node {
        Node* next;
        Node* prev;
        T* value;
    };

    Node* first = nullptr;
    Node* last = nullptr;
    int32_t count = 0;
    uint64_t stamp = 0;  // 0 for a list never changed

    void Append(T* value)
    {
        auto* node = static_cast<Node*>(MemoryManager_Alloc(sizeof(Node), "Platform/SLinkedList", 0, false));
        node->next = nullptr;
        node->prev = last;
        node->value = value;
        if (last) last->next = node;
        else first = node;
        last = node;
        ++count;
        stamp = ++g_SLinkedListLastStamp;
    }

    // Unlinks and frees the first node holding value; false when none does.
    bool Remove(const T* value)
    {
        for (Node* n = first; n; n = n->next) {
            if (n->value != value) continue;
            if (n->prev) n->prev->next = n->next;
            else first = n->next;
            if (n->next) n->next->prev = n->prev;
            else last = n->prev;
            MemoryManager_Free(n);
            --count;
            stamp = ++g_SLinkedListLastStamp;
            return true;
        }
        return false;
    }

    bool Contains(const T* value) const
    {
        for (Node* n = first; n; n = n->next)
            if (n->value == value) return true;
        return false;
    }

    // Frees every node (the values are left alone).
    void Clear()
    {
        for (Node* n = first; n;) {
            Node* next = n->next;
            MemoryManager_Free(n);
            n = next;
        }
        first = last = nullptr;
        count = 0;
        stamp = ++g_SLinkedListLastStamp;
    }
};
