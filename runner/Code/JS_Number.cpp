/*
 * Converts script values to doubles, and to 32-bit integers held as reals. JS_ToNumber switches on
 * the kind, sending strings to JS_StringToNumber and objects through the toPrimitiveNumber hook
 * and then back into itself. JS_ToInt32 and JS_ToUint32 start from ToNumberReal, drop the fraction
 * and keep the low 32 bits; on a nonzero status they return before touching their output.
 */
#include "Code/JS_Number.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "Code/JS_CharClass.h"
#include "Code/ObjectHooks.h"
#include "Code/TextNumberReaders.h"
#include "Platform/SharedString.h"

double JS_NaN()
{
    return std::bit_cast<double>(JS_NAN_BITS);
}

namespace {

// One UTF-8 code point at p; malformed bytes read as U+FFFD, one byte long.
// Never reads past the terminator.
uint32_t DecodeAt(const char* p, int* length)
{
    // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then pass
    // the ASCII test below.
    auto b = (unsigned char)p[0];
    *length = 1;
    if (b < 0x80) return b;
    int extra;
    uint32_t cp;
    if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F;
    else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F;
    else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07;
    else return 0xFFFD;
    for (int i = 1; i <= extra; ++i) {
        auto c = (unsigned char)p[i];
        // The terminator is not a continuation byte either, so a sequence cut short stops here
        // with the length still 1.
        if ((c & 0xC0) != 0x80) return 0xFFFD;
        // Bytes C2 A0 give (2 << 6) | 0x20 = 160, which JS_IsWhiteSpace accepts.
        cp = (cp << 6) | (c & 0x3F);
    }
    *length = 1 + extra;
    return cp;
}

const char* SkipWhiteSpace(const char* p)
{
    while (*p) {
        int length;
        if (!JS_IsWhiteSpace(DecodeAt(p, &length))) break;
        p += length;
    }
    return p;
}

double ReadReal(const RValue* number)
{
    return RValue_Kind(number) == VALUE_REAL ? number->val : 0.0;
}

// NaN, infinities and zeros convert to integer 0.
bool IsZeroForInteger(double n)
{
    return std::isnan(n) || std::isinf(n) || n == 0.0;
}

} // namespace

double JS_StringToNumber(const char* text)
{
    if (!text || !*text) return 0.0;
    const char* p = SkipWhiteSpace(text);
    if (!*p) return 0.0;
    double result = 0.0;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        // Without this check a bare "0x" would leave the loop below with 0 and pass as a number.
        if (!JS_IsRadixDigit((unsigned char)*p, 16)) return JS_NaN();
        // A 32-bit accumulator that wraps: eight F digits are -1.
        uint32_t v = 0;
        // Digits beyond the eighth push the first ones out: 0x100000001 gives 1.
        for (int digit; (digit = JS_DigitValue((unsigned char)*p, 16)) >= 0; ++p) v = v * 16u + (uint32_t)digit;
        result = (double)(int32_t)v;
    } else if (*p == 'I') {
        // For any other word p stays on the 'I', and the check at the end returns NaN.
        if (std::strncmp(p, "Infinity", 8) == 0) {
            result = std::numeric_limits<double>::infinity();
            p += 8;
        }
    } else if (*p == '-' && std::strncmp(p, "-Infinity", 9) == 0) {
        result = -std::numeric_limits<double>::infinity();
        p += 9;
    } else if (*p == '+' && std::strncmp(p, "+Infinity", 9) == 0) {
        result = std::numeric_limits<double>::infinity();
        p += 9;
    } else if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
        result = Text_ReadDecimalAt(p, &p);
    }
    p = SkipWhiteSpace(p);
    // Anything but white space after the number makes the whole text NaN. A text that matched no
    // branch still stands at its first visible character and also ends here.
    return *p ? JS_NaN() : result;
}

int JS_ToNumber(RValue* out, const RValue* value)
{
    switch (RValue_Kind(value)) {
    case VALUE_REAL:
    case VALUE_BOOL:
        RValue_SetReal(out, value->val);
        return 0;
    case VALUE_INT32:
        RValue_SetReal(out, (double)value->v32);
        return 0;
    case VALUE_INT64:
        RValue_SetReal(out, (double)value->v64);
        return 0;
    case VALUE_NULL:
        RValue_SetReal(out, 0.0);
        return 0;
    case VALUE_UNDEFINED:
        RValue_Copy(out, &g_Code.nanValue);
        return 0;
    case VALUE_STRING:
        RValue_SetReal(out, JS_StringToNumber(value->pStr ? value->pStr->Text() : nullptr));
        return 0;
    case VALUE_OBJECT: {
        auto toPrimitive = Code_GetObjectHooks().toPrimitiveNumber;
        if (!toPrimitive) return 1;
        RValue primitive;
        // Set to unset first, so a hook that writes nothing still leaves a defined kind for the
        // code below.
        primitive.v64 = 0;
        primitive.flags = 0;
        primitive.kind = VALUE_UNSET;
        int status = toPrimitive(&primitive, value);
        if (status != 0) return status;
        // A primitive that is again an object would not end: it fails.
        status = RValue_Kind(&primitive) == VALUE_OBJECT ? 1 : JS_ToNumber(out, &primitive);
        RValue_Release(&primitive);
        // The hook's own status, 2 included, was returned above; a failure converting the
        // primitive is reported as 1.
        return status == 0 ? 0 : 1;
    }
    default:
        // Other kinds report success and leave out as it was; ToNumberReal starts from an unset
        // value, which ReadReal takes as 0.
        return 0;
    }
}

namespace {
// JS_ToNumber of the value as a plain double; the status of the conversion.
int ToNumberReal(const RValue* value, double* n)
{
    RValue number;
    number.v64 = 0;
    number.flags = 0;
    number.kind = VALUE_UNSET;
    const int status = JS_ToNumber(&number, value);
    *n = ReadReal(&number);
    RValue_Release(&number);
    return status;
}
} // namespace

int JS_ToInt32(RValue* out, const RValue* value)
{
    double n = 0;
    const int status = ToNumberReal(value, &n);
    if (status != 0) return status;
    RValue_SetReal(out, 0.0);
    if (IsZeroForInteger(n)) return 0;
    double m = std::trunc(n);
    // Casting a double outside the int64 range is undefined, so such values become INT64_MIN,
    // whose low 32 bits are 0 and give 0.
    int64_t k = (m >= -9223372036854775808.0 && m < 9223372036854775808.0) ? (int64_t)m : INT64_MIN;
    auto u = (uint32_t)(uint64_t)k;
    // 4294967295 has the low bits 0xFFFFFFFF, so 4294967296 is subtracted and the result is -1.
    out->val = u >= 0x80000000u ? (double)u - 4294967296.0 : (double)u;
    return 0;
}

int JS_ToUint32(RValue* out, const RValue* value)
{
    double n = 0;
    const int status = ToNumberReal(value, &n);
    if (status != 0) return status;
    RValue_SetReal(out, 0.0);
    if (IsZeroForInteger(n) || std::fabs(n) >= 9223372036854775808.0) return 0;
    // The int64 cast truncates toward zero and the uint32 cast wraps: -1.5 becomes -1 and then
    // 4294967295.
    out->val = (double)(uint32_t)(uint64_t)(int64_t)n;
    return 0;
}
