/*
 * Reads a tagged value as a double, an integer, an address or a truth value. The conversions share
 * one path: an array is first replaced by its innermost element 0, then a switch on the kind picks
 * the field to read, and reals bound for an integer pass through the range-checked truncations.
 * Since the array step takes elements for writing, converting an array can allocate, clone and
 * change the caller's value.
 */
#include "Code/ValueConvert.h"

#include "Code/TextNumberReaders.h"
#include "Code/ValueArray.h"
#include "Debug/Error_Runtime.h"
#include "Platform/SharedString.h"

int32_t Real_TruncToInt32(double v)
{
    // The open lower bound keeps -2147483648.5, which truncates to the valid -2147483648. NaN
    // fails both comparisons, so the negated test catches it too; casting such values directly is
    // undefined in C++.
    if (!(v > -2147483649.0 && v < 2147483648.0)) return INT32_MIN;
    return (int32_t)v;
}

int64_t Real_TruncToInt64(double v)
{
    // The lower bound is closed because no double lies between -2^63 - 1 and -2^63; the upper one
    // is 2^63 itself, as the largest int64_t has no exact double.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) return INT64_MIN;
    return (int64_t)v;
}

namespace {

const char* TextOf(const RValue* value)
{
    return value->pStr ? value->pStr->Text() : nullptr;
}

// Arrays convert their element 0, taken for writing, descending through
// nested arrays. An array that holds itself at element 0 would descend (and
// clone) forever, so the descent stops at a fixed depth and gives null.
constexpr int kMaxArrayDescent = 1024;

RValue* FirstNonArray(RValue* value)
{
    for (int depth = 0; RValue_Kind(value) == VALUE_ARRAY; ++depth) {
        // A value under 1024 nested arrays is still reached; one more level gives null. Index 0
        // has no negative row or column, so the element reference below is not null.
        if (depth == kMaxArrayDescent) return nullptr;
        value = RValue_ElementRefForWrite(value, 0);
    }
    return value;
}

} // namespace

double RValue_ToReal(RValue* value)
{
    if (RValue_Kind(value) == VALUE_ARRAY) {
        value = FirstNonArray(value);
        if (!value) return 0.0;
    }
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return value->val;
    case VALUE_STRING: return Text_LeadingReal(TextOf(value));
    case VALUE_INT32: return (double)value->v32;
    case VALUE_INT64: return (double)value->v64;
    case VALUE_UNDEFINED: return 0.0;
    case VALUE_UNSET: Error_Runtime("REAL argument is unset"); return 0.0;
    default: Error_Runtime("REAL argument incorrect type %d", (int)RValue_Kind(value)); return 0.0;
    }
}

intptr_t RValue_ToPtr(RValue* value)
{
    if (RValue_Kind(value) == VALUE_ARRAY) {
        value = FirstNonArray(value);
        if (!value) return 0;
    }
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return (intptr_t)Real_TruncToInt64(value->val);
    // Text goes to the hex reader here, not to the integer reader of RValue_ToInt64, so the two
    // conversions are not interchangeable for strings.
    case VALUE_STRING: return (intptr_t)Text_LeadingHex64(TextOf(value));
    case VALUE_PTR:
    case VALUE_OBJECT: return (intptr_t)value->ptr;
    case VALUE_INT32: return (intptr_t)value->v32;
    case VALUE_INT64: return (intptr_t)value->v64;
    case VALUE_UNDEFINED: return 0;
    case VALUE_UNSET: Error_Runtime("PTR argument is unset"); return 0;
    default: Error_Runtime("PTR argument incorrect type %d", (int)RValue_Kind(value)); return 0;
    }
}

int64_t RValue_ToInt64(RValue* value)
{
    if (RValue_Kind(value) == VALUE_ARRAY) {
        value = FirstNonArray(value);
        if (!value) return 0;
    }
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return Real_TruncToInt64(value->val);
    case VALUE_STRING: return Text_LeadingInt64(TextOf(value));
    case VALUE_PTR: return (int64_t)(intptr_t)value->ptr;
    case VALUE_INT32: return (int64_t)value->v32;
    case VALUE_INT64: return value->v64;
    case VALUE_UNDEFINED: return 0;
    case VALUE_UNSET: Error_Runtime("I64 argument is unset"); return 0;
    default: Error_Runtime("I64 argument incorrect type %d", (int)RValue_Kind(value)); return 0;
    }
}

int32_t RValue_ToInt32(RValue* value)
{
    if (RValue_Kind(value) == VALUE_ARRAY) {
        value = FirstNonArray(value);
        if (!value) return 0;
    }
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL: return Real_TruncToInt32(value->val);
    case VALUE_STRING: return Text_LeadingInt32(TextOf(value));
    case VALUE_PTR: return (int32_t)(uint32_t)(uintptr_t)value->ptr;
    case VALUE_INT32: return value->v32;
    // Keeps the low 32 bits, so 4294967297 gives 1, whereas the same number held as a real is out
    // of range and gives INT32_MIN.
    case VALUE_INT64: return (int32_t)(uint32_t)(uint64_t)value->v64;
    case VALUE_UNDEFINED: return 0;
    case VALUE_UNSET: Error_Runtime("I32 argument is unset"); return 0;
    default: Error_Runtime("I32 argument incorrect type %d", (int)RValue_Kind(value)); return 0;
    }
}

bool RValue_ToBool(RValue* value)
{
    if (RValue_Kind(value) == VALUE_ARRAY) {
        value = FirstNonArray(value);
        if (!value) return false;
    }
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    // Exactly 0.5 and all negatives are false, so -1 is false here, unlike a C++ test against
    // zero.
    case VALUE_BOOL: return value->val > 0.5;
    case VALUE_STRING: return TextOf(value) && Text_LeadingReal(TextOf(value)) > 0.5;
    case VALUE_PTR: return (intptr_t)value->ptr > 0;
    case VALUE_INT32: return value->v32 > 0;
    case VALUE_INT64: return value->v64 > 0;
    case VALUE_UNDEFINED: return false;
    case VALUE_UNSET: Error_Runtime("bool argument is unset"); return false;
    default: Error_Runtime("bool argument incorrect type %d", (int)RValue_Kind(value)); return false;
    }
}
