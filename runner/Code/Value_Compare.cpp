/*
 * Orders two values by picking a comparison from their pair of kinds. Value_Compare tries the
 * number pairings first, from reals and bools through int32 to int64, and then pairs of the same
 * non-number kind; what is left over falls to a fixed unequal answer. The order of the tests
 * matters, because an int32 paired with an int64 passes through the int32 block unanswered and is
 * settled by the 64-bit test after it.
 */
#include "Code/Value_Compare.h"

#include <cmath>
#include <cstring>

#include "Code/ValueConvert.h"
#include "Platform/SharedString.h"

namespace {

int SignOf(int64_t difference)
{
    return (difference > 0) - (difference < 0);
}

int SignOfDiff32(int32_t a, int32_t b)
{
    // Subtracting unsigned keeps an overflowing difference defined; the cast back gives the sign
    // that is tested.
    return SignOf((int32_t)((uint32_t)a - (uint32_t)b));
}

int SignOfDiff64(int64_t a, int64_t b)
{
    return SignOf((int64_t)((uint64_t)a - (uint64_t)b));
}

bool IsRealOrBool(uint32_t kind)
{
    return kind == VALUE_REAL || kind == VALUE_BOOL;
}

int CompareReals(double a, double b, double tolerance)
{
    double d = a - b;
    // The tolerance is inclusive: with 0.5, the values 1.0 and 1.5 are equal.
    if (std::fabs(d) <= tolerance) return 0;
    return d < 0 ? -1 : 1;
}

// Both sides in single precision, as the game code has always compared a
// real with a 32-bit integer.
int CompareSingle(float a, float b, double tolerance)
{
    // Large integers lose their low bits in a float: 16777217 becomes 16777216 and so equals the
    // real 16777216 even with tolerance 0.
    float d = a - b;
    if (std::fabs(d) <= tolerance) return 0;
    return d < 0 ? -1 : 1;
}

int CompareStrings(const RValue* a, const RValue* b)
{
    // A missing record on either side is unequal, even when both are missing; a record without
    // text, below, equals an empty text.
    if (!a->pStr || !b->pStr) return 1;
    const char* textA = a->pStr->Text();
    const char* textB = b->pStr->Text();
    if (!textA || !textB) {
        const char* other = textA ? textA : textB;
        return (!other || other[0] == '\0') ? 0 : 1;
    }
    return SignOf(std::strcmp(textA, textB));
}

// Integer value of a number operand of an exact comparison.
int64_t AsInt64(const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_INT32: return value->v32;
    case VALUE_INT64: return value->v64;
    default: return Real_TruncToInt64(value->val);
    }
}

} // namespace

int Value_Compare(const RValue* a, const RValue* b, double tolerance)
{
    uint32_t kindA = RValue_Kind(a);
    uint32_t kindB = RValue_Kind(b);

    if (IsRealOrBool(kindA) && IsRealOrBool(kindB)) return CompareReals(a->val, b->val, tolerance);

    if (kindA == VALUE_INT32 && kindB == VALUE_INT32) return SignOfDiff32(a->v32, b->v32);
    if (kindA == VALUE_INT32 || kindB == VALUE_INT32) {
        uint32_t other = kindA == VALUE_INT32 ? kindB : kindA;
        if (other == VALUE_REAL) {
            float fa = kindA == VALUE_INT32 ? (float)a->v32 : (float)a->val;
            float fb = kindB == VALUE_INT32 ? (float)b->v32 : (float)b->val;
            return CompareSingle(fa, fb, tolerance);
        }
        if (other == VALUE_BOOL) {
            // A bool keeps its number in val and may hold more than 0 or 1, so it is truncated
            // rather than tested.
            int32_t ia = kindA == VALUE_INT32 ? a->v32 : Real_TruncToInt32(a->val);
            int32_t ib = kindB == VALUE_INT32 ? b->v32 : Real_TruncToInt32(b->val);
            return SignOfDiff32(ia, ib);
        }
    }
    // int64 against int32, int64, real or bool.
    if ((kindA == VALUE_INT64 && (kindB == VALUE_INT64 || kindB == VALUE_INT32 || IsRealOrBool(kindB))) ||
        (kindB == VALUE_INT64 && (kindA == VALUE_INT32 || IsRealOrBool(kindA)))) {
        // The fraction of a real is dropped and the tolerance is not used: int64 5 equals the real
        // 5.9.
        return SignOfDiff64(AsInt64(a), AsInt64(b));
    }

    if (kindA == kindB) {
        switch (kindA) {
        case VALUE_STRING: return CompareStrings(a, b);
        // A null array is unequal even to another null array.
        case VALUE_ARRAY: return (a->pArr && a->pArr == b->pArr) ? 0 : 1;
        case VALUE_PTR:
            if (a->ptr == b->ptr) return 0;
            return (uintptr_t)a->ptr < (uintptr_t)b->ptr ? 1 : -1;
        case VALUE_UNDEFINED: return 0;
        default: break;
        }
    }
    // The answer depends on the side: a real against a string gives -1, the string against the
    // real gives 1.
    return kindA == VALUE_REAL ? -1 : 1;
}
