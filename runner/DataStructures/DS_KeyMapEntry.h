// A map entry: its key and its value, wherever the map keeps it (a node of
// the bucket chains, or the whole-number part's own list).
#pragma once
#include "Code/RValue.h"
#if defined(__x86_64__)
#include <emmintrin.h>
#endif

static_assert(VALUE_REAL == 0, "a plain real's kind word is 0: an or of two kinds tests both");

// A value's 16 bytes copied as one move: a plain real (nothing in its
// kind's high bits) copies so with nothing to count.
[[gnu::always_inline]] inline void KeyMap_CopyBytes(RValue* to, const RValue* from)
{
#if defined(__x86_64__)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_loadu_si128(reinterpret_cast<const __m128i*>(from)));
#else
    __builtin_memcpy(static_cast<void*>(to), from, sizeof(RValue));
#endif
}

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
        // A plain real over a plain real: the bytes as they are.
        if ((value.kind | v->kind) == VALUE_REAL) [[likely]] {
            KeyMap_CopyBytes(&value, v);
            return true;
        }
        return !RValue_HoldsReference(&value) && RValue_CopyNumber(&value, v);
    }
    void SetValueReleasing(const RValue* v);
};
