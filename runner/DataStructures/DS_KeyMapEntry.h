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
        if (!SetNumberInLine(v)) SetValueReleasing(v);
    }
    // SetValue's way in line alone: false, with nothing changed, for any
    // other value or where the entry's value holds a reference.
    [[gnu::always_inline]] bool SetNumberInLine(const RValue* v)
    {
        return !RValue_HoldsReference(&value) && RValue_CopyNumber(&value, v);
    }
    void SetValueReleasing(const RValue* v);
};
