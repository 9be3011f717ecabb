// ds_stack: a growable array of values; slot count-1 is the top.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CDS_Stack {
public:
    CDS_Stack() = default;
    virtual ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    void Push(const RValue* value);
    // The slot that held the top; it keeps the value until a later push, so
    // the caller copies it out at once. Null when empty.
    RValue* Pop();
    RValue* Top();
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    // Releases every slot, popped ones included, and frees the storage.
    void Clear();
    void Copy(const CDS_Stack* source);

    // A new memory-manager text the caller frees.
    void WriteText(char** out) const;
    bool ReadText(const char* text, bool legacy);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_storage = nullptr;
};
