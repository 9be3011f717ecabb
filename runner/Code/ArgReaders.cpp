/*
 * Turns one entry of a builtin's argument array into a plain C++ value. Every reader looks at the
 * entry's kind, converts the kinds it knows and passes the rest to ReportType before giving its
 * fallback. Arg_GetInt32, Arg_GetUInt32, Arg_GetInt64 and Arg_GetReal send strings and objects
 * through NumberOf, while Arg_GetPtrOrInt, Arg_GetBool and Arg_GetFloat refuse them. No reader is
 * told the argument count, so the caller must pass an index within the array.
 */
#include "Code/ArgReaders.h"

#include <cmath>
#include <limits>

#include "Code/CurrentBuiltin.h"
#include "Code/JS_Number.h"
#include "Code/ValueConvert.h"
#include "Code/ValueText.h"
#include "Debug/Error_Runtime.h"
#include "Platform/MemoryManager.h"

namespace {

void ReportType(const RValue* argument, int index, const char* expecting)
{
    Error_Runtime("%s argument %d incorrect type (%s) expecting a %s", CurrentBuiltin_Name(), index + 1,
                  RValue_KindName(argument), expecting);
}

bool IsFinite(double v)
{
    return !std::isnan(v) && !std::isinf(v);
}

// The number a string or object argument stands for; 0 when the conversion
// leaves nothing (a failed or thrown conversion reports on its own path).
double NumberOf(const RValue* argument)
{
    // Starts as an unset value, so the kind test and the release below have defined input even if
    // the conversion writes nothing.
    RValue number;
    number.v64 = 0;
    number.flags = 0;
    number.kind = VALUE_UNSET;
    JS_ToNumber(&number, argument);
    double n = RValue_Kind(&number) == VALUE_REAL ? number.val : 0.0;
    RValue_Release(&number);
    return n;
}

bool IsStringOrObject(uint32_t kind)
{
    return kind == VALUE_STRING || kind == VALUE_OBJECT;
}

} // namespace

intptr_t Arg_GetPtrOrInt(const RValue* args, int index)
{
    const RValue* a = &args[index];
    switch (RValue_Kind(a)) {
    case VALUE_REAL: return Real_TruncToInt32(a->val);
    case VALUE_PTR: return (intptr_t)a->ptr;
    case VALUE_INT32:
    // Keeps the low 32 bits, then widens with sign: an int64 of 0x1FFFFFFFF gives -1.
    case VALUE_INT64: return (int32_t)(uint32_t)(uint64_t)a->v64;
    default:
        ReportType(a, index, "Number or Pointer");
        return -1;
    }
}

bool Arg_GetBool(const RValue* args, int index)
{
    const RValue* a = &args[index];
    switch (RValue_Kind(a)) {
    // The threshold differs by kind: a real 0.5 or -1 is false and 0.6 true, a bool holding -1 is
    // true, an integer -1 is false.
    case VALUE_REAL: return a->val > 0.5;
    case VALUE_BOOL: return a->val != 0.0;  // NaN counts as true
    case VALUE_INT32: return a->v32 > 0;
    case VALUE_INT64: return a->v64 > 0;
    default:
        ReportType(a, index, "Number (ZuGB)");
        return false;
    }
}

int32_t Arg_GetInt32(const RValue* args, int index)
{
    const RValue* a = &args[index];
    uint32_t kind = RValue_Kind(a);
    if (kind == VALUE_REAL || kind == VALUE_BOOL || IsStringOrObject(kind)) {
        double v = IsStringOrObject(kind) ? NumberOf(a) : a->val;
        // NaN and infinities give 0 here, unlike in Arg_GetPtrOrInt, which truncates them
        // unchecked.
        return IsFinite(v) ? Real_TruncToInt32(v) : 0;
    }
    if (kind == VALUE_INT32 || kind == VALUE_INT64) return (int32_t)(uint32_t)(uint64_t)a->v64;
    ReportType(a, index, "Number (ZuGI32)");
    return 0;
}

uint32_t Arg_GetUInt32(const RValue* args, int index)
{
    const RValue* a = &args[index];
    uint32_t kind = RValue_Kind(a);
    if (kind == VALUE_REAL || kind == VALUE_BOOL || IsStringOrObject(kind)) {
        double v = IsStringOrObject(kind) ? NumberOf(a) : a->val;
        // Truncates to 64 bits first, so 4294967295.0 survives and -1.0 wraps to 4294967295.
        return IsFinite(v) ? (uint32_t)(uint64_t)Real_TruncToInt64(v) : 0;
    }
    if (kind == VALUE_INT32 || kind == VALUE_INT64) return (uint32_t)(uint64_t)a->v64;
    ReportType(a, index, "Number (ZuGU32)");
    return 0;
}

int64_t Arg_GetInt64(const RValue* args, int index)
{
    const RValue* a = &args[index];
    uint32_t kind = RValue_Kind(a);
    if (kind == VALUE_REAL || kind == VALUE_BOOL || IsStringOrObject(kind)) {
        double v = IsStringOrObject(kind) ? NumberOf(a) : a->val;
        return IsFinite(v) ? Real_TruncToInt64(v) : 0;
    }
    // Reads v32 so that the sign fills the upper half of the result.
    if (kind == VALUE_INT32) return a->v32;
    if (kind == VALUE_INT64) return a->v64;
    ReportType(a, index, "Number");
    return 0;
}

double Arg_GetReal(const RValue* args, int index)
{
    const RValue* a = &args[index];
    switch (RValue_Kind(a)) {
    case VALUE_REAL:
    case VALUE_BOOL: return IsFinite(a->val) ? a->val : 0.0;
    case VALUE_STRING:
    // Returned without the finite check above, so a conversion that yields NaN passes it on.
    case VALUE_OBJECT: return NumberOf(a);
    case VALUE_INT32: return (double)a->v32;
    // Beyond 2^53 this rounds: 9007199254740993 reads as 9007199254740992.
    case VALUE_INT64: return (double)a->v64;
    default:
        ReportType(a, index, "Number (ZuGR)");
        return 0.0;
    }
}

float Arg_GetFloat(const RValue* args, int index)
{
    const RValue* a = &args[index];
    switch (RValue_Kind(a)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        // Must precede the range test, which an infinity would also pass: a stored infinity gives
        // 0, while a finite 1e39 gives infinity.
        if (!IsFinite(a->val)) return 0.0f;
        // Beyond the single-precision range the result is that infinity.
        if (std::fabs(a->val) > (double)std::numeric_limits<float>::max()) {
            return a->val > 0 ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        }
        return (float)a->val;
    case VALUE_INT32: return (float)a->v32;
    case VALUE_INT64: return (float)a->v64;
    default:
        ReportType(a, index, "Number (ZuGF)");
        return 0.0f;
    }
}

const char* Arg_GetString(const RValue* args, int index)
{
    const RValue* a = &args[index];
    switch (RValue_Kind(a)) {
    case VALUE_STRING: return RValue_GetText(a);
    case VALUE_REAL:
    case VALUE_OBJECT:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: {
        int32_t capacity = 16;
        char* start = (char*)MM_Alloc((size_t)capacity, true);
        char* cursor = start;
        // Takes the addresses of all three because the text may outgrow 16 bytes and move, so
        // start is only valid to return after this call.
        RValue_AppendText(&cursor, &start, &capacity, a);
        return start;
    }
    default:
        ReportType(a, index, "String (ZuGS)");
        return nullptr;
    }
}
