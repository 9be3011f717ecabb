// Value builders for the operator and comparison tests. Values that own
// something are released by the test that made them.
#pragma once
#include <cstdint>
#include <string>

#include "Code/RValue.h"
#include "Platform/SharedString.h"

namespace optest {

inline RValue Real(double v)
{
    RValue value;
    RValue_SetReal(&value, v);
    return value;
}

inline RValue Bool(double payload)
{
    // A bool keeps its payload as a double, so only the kind changes; payloads other than 0 and 1
    // can be built as well.
    RValue value = Real(payload);
    value.kind = VALUE_BOOL;
    return value;
}

inline RValue I32(int32_t v)
{
    RValue value;
    // Clears the whole payload first, since v32 covers only half of it.
    value.v64 = 0;
    value.v32 = v;
    value.flags = 0;
    value.kind = VALUE_INT32;
    return value;
}

inline RValue I64(int64_t v)
{
    RValue value;
    value.v64 = v;
    value.flags = 0;
    value.kind = VALUE_INT64;
    return value;
}

inline RValue Undefined()
{
    RValue value;
    RValue_SetUndefined(&value);
    return value;
}

inline RValue OfKind(uint32_t kind, void* pointer = nullptr)
{
    RValue value;
    value.ptr = pointer;
    // With no flags the pointer is not marked as owned, so releasing the value does not delete it.
    value.flags = 0;
    value.kind = kind;
    return value;
}

inline RValue Str(const char* text)
{
    RValue value;
    value.flags = 0;
    RValue_InitString(&value, text);
    return value;
}

inline std::string TextOf(const RValue& value)
{
    // Null text gets a visible marker, as std::string cannot be built from null and an empty
    // result would look like an empty string.
    const char* text = RValue_GetText(&value);
    return text ? text : "<null>";
}

} // namespace optest
