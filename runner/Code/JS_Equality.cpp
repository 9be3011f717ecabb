/*
 * Compares two values in two ways. Strict equality first rejects kinds that cannot match, then
 * compares numbers and bools alike as doubles; SameValue demands identical kinds before it looks
 * at the payload. Both use SameText for strings and compare objects by pointer.
 */
#include "Code/JS_Equality.h"

#include <cmath>
#include <cstring>

#include "Platform/SharedString.h"

namespace {

bool SameText(const RValue* a, const RValue* b)
{
    const char* x = a->pStr ? a->pStr->Text() : nullptr;
    const char* y = b->pStr ? b->pStr->Text() : nullptr;
    // A null string or null text equals an empty one and differs from any other text.
    if (!x || !y) return (x ? *x : 0) == 0 && (y ? *y : 0) == 0;
    const int32_t lx = a->pStr->Length(), ly = b->pStr->Length();
    return lx == ly && std::memcmp(x, y, size_t(lx)) == 0;
}

} // namespace

bool JS_KindsDiffer(uint32_t kindA, uint32_t kindB)
{
    if (kindA == kindB) return false;
    const bool a = JS_IsNumberKind(kindA) || kindA == VALUE_BOOL;
    const bool b = JS_IsNumberKind(kindB) || kindB == VALUE_BOOL;
    return !(a && b);
}

bool JS_StrictEquals(const RValue* a, const RValue* b)
{
    const uint32_t ka = RValue_Kind(a), kb = RValue_Kind(b);
    if (JS_KindsDiffer(ka, kb)) return false;
    switch (kb) {
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: {
        // Int32 1 and true both become 1.0 here and are equal. Int64 values are rounded to double,
        // so 2^53 and 2^53 + 1 also compare equal.
        const double x = ka == VALUE_BOOL ? a->val : JS_NumberOf(a);
        const double y = kb == VALUE_BOOL ? b->val : JS_NumberOf(b);
        return !std::isnan(x) && !std::isnan(y) && x == y;
    }
    case VALUE_STRING: return SameText(a, b);
    case VALUE_OBJECT: return a->pObj == b->pObj;
    default: return false;
    }
}

bool JS_SameValue(const RValue* a, const RValue* b)
{
    const uint32_t ka = RValue_Kind(a), kb = RValue_Kind(b);
    // Int32 1 and real 1.0 stop here as different, while strict equality accepts them.
    if (ka != kb) return false;
    switch (ka) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64: return JS_NumberOf(a) == JS_NumberOf(b);
    case VALUE_STRING: return SameText(a, b);
    case VALUE_UNDEFINED:
    case VALUE_NULL: return true;
    case VALUE_OBJECT: return a->pObj == b->pObj;
    case VALUE_BOOL: return (a->val != 0.0) == (b->val != 0.0);
    default: return false;
    }
}
