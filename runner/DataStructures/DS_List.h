// ds_list: a growable array of values. Clearing or destroying a list also
// destroys the maps and lists its marked values name.
#pragma once
#include <cstdint>

#include "Code/RValue.h"

class CDS_List {
public:
    CDS_List();
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    void Add(const RValue* value);
    void Insert(int32_t position, const RValue* value);
    // Extends the list when the position is past its end; out (when given)
    // receives the slot's previous content. Returns out.
    RValue* Set(int32_t position, const RValue* value, RValue* out);
    void Replace(int32_t position, const RValue* value);
    void Delete(int32_t position);
    RValue* ValueAt(int32_t position);
    int32_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    int32_t FindIndex(const RValue* value) const;
    // The insertion sort's order (in n log n where the values allow): flag 1
    // ascending (stable), 0 descending (equal values reversed), other values
    // change nothing.
    void Sort(uint8_t ascending);
    void Shuffle();
    void Clear();
    void Copy(const CDS_List* source);

    void WriteText(char** out) const;
    bool ReadText(const char* text, bool legacy);

    int32_t m_count = 0;
    int32_t m_capacity = 0;
    RValue* m_storage = nullptr;
    uint32_t m_serial;        // stamp of marks that name this list
    bool m_busy = false; // set while the values are cleared or walked
};
