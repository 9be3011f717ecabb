// A map entry: its key and its value, wherever the map keeps it (a node of
// the bucket chains, or the whole-number part's own pages).
#pragma once
#include "Code/RValue.h"

struct KeyMapEntry {
    RValue key;
    RValue value;
    KeyMapEntry();
    ~KeyMapEntry();
    KeyMapEntry(const KeyMapEntry&) = delete;
    KeyMapEntry& operator=(const KeyMapEntry&) = delete;
    void SetKey(const RValue* v);
    // A number over a value that holds no reference is set in line: nothing
    // to release.
    [[gnu::always_inline]] void SetValue(const RValue* v)
    {
        if (!RValue_HoldsReference(&value) && RValue_CopyNumber(&value, v)) return;
        SetValueReleasing(v);
    }
    void SetValueReleasing(const RValue* v);
};
