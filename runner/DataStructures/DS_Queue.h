// ds_queue: a growable array whose live part is slots first..end-1; the space
// before the head is reclaimed once the head has passed 16 and half the end.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CDS_Queue {
public:
    CDS_Queue() { Clear(); }
    virtual ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const RValue* value);
    // The head slot, which the caller copies out before anything else. Null
    // when empty.
    RValue* Dequeue();
    RValue* Head();
    RValue* Tail();
    bool Empty() const { return m_first == m_end; }
    int32_t Size() const { return m_end - m_first; }
    // Releases every slot; the storage block stays for the next growth.
    void Clear();
    void Copy(const CDS_Queue* source);

    void WriteText(char** out) const;
    bool ReadText(const char* text, bool legacy);

    int32_t m_end = 0;
    int32_t m_first = 0;
    int32_t m_capacity = 0;
    RValue* m_storage = nullptr;
};
