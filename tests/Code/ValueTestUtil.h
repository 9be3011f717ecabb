// Small builders of values for the value-layer tests.
#pragma once
#include <cmath>
#include <cstdint>
#include <string>

#include "Code/RValue.h"
#include "Code/ValueText.h"
#include "Platform/MemoryManager.h"

namespace vt {

inline RValue Make(uint32_t kind, int64_t payload = 0, uint32_t flags = 0)
{
    RValue v;
    v.v64 = payload;
    v.flags = flags;
    v.kind = kind;
    return v;
}
inline RValue Real(double d)
{
    RValue v = Make(VALUE_REAL);
    v.val = d;
    return v;
}
inline RValue Bool(double d)
{
    RValue v = Make(VALUE_BOOL);
    v.val = d;
    return v;
}
inline RValue Int32(int32_t i)
{
    RValue v = Make(VALUE_INT32);
    v.v32 = i;
    return v;
}
inline RValue Int64(int64_t i) { return Make(VALUE_INT64, i); }
inline RValue Undefined() { return Make(VALUE_UNDEFINED); }
inline RValue Unset() { return Make(VALUE_UNSET); }
inline RValue Str(const char* text)
{
    RValue v = Make(VALUE_UNDEFINED);
    RValue_InitString(&v, text);
    v.flags = 0;
    return v;
}

// The value's text through the conversion every message uses.
inline std::string Text(const RValue& v)
{
    int32_t capacity = 0;
    char* start = nullptr;
    char* cursor = nullptr;
    RValue_AppendText(&cursor, &start, &capacity, &v);
    std::string text = start ? start : "";
    MemoryManager_Free(start);
    return text;
}

// A value holder that releases what it holds at scope end.
struct Held {
    RValue v;
    Held() : v(Undefined()) {}
    explicit Held(RValue value) : v(value) {}
    ~Held() { RValue_Release(&v); }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    RValue* operator&() { return &v; }
};

} // namespace vt
