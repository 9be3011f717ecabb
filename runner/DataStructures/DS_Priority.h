// ds_priority: unsorted pairs of value and priority in two parallel arrays;
// the minimum and maximum are found by one linear pass.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CDS_Priority {
public:
    CDS_Priority() = default;
    virtual ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const RValue* value, const RValue* priority);
    RValue* FindMin();
    RValue* FindMax();
    RValue* FindPriority(const RValue* value);
    void ChangePriority(const RValue* value, const RValue* priority);
    void DeleteValue(const RValue* value);
    // out becomes the real 0, then (when not empty) a copy of the removed value.
    void DeleteMin(RValue* out);
    void DeleteMax(RValue* out);
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    void Clear();
    void Copy(const CDS_Priority* source);

    void WriteText(char** out) const;
    bool ReadText(const char* text, bool legacy);

    int32_t m_count = 0;
    int32_t m_valueCapacity = 0;
    RValue* m_values = nullptr;
    int32_t m_priorityCapacity = 0;
    RValue* m_priorities = nullptr;

private:
    int32_t BestIndex(bool maximum) const;
    int32_t IndexOf(const RValue* value) const;
    void RemoveAt(int32_t index, RValue* out);
};
