#include "Code/TextNumberReaders.h"

#include <cstdlib>
#include <string>

#include "Code/JS_CharClass.h"

namespace {

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* SkipSpace(const char* p)
{
    while (IsSpace(*p)) ++p;
    return p;
}

// Reads an optionally signed integer in the given radix, saturating at the
// given limits. p points after any white space.
int64_t ReadSaturating(const char* p, int radix, int64_t minimum, int64_t maximum)
{
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (radix == 16 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && JS_IsRadixDigit(p[2], 16)) p += 2;
    // Accumulate the magnitude toward the limit on the number's own side.
    uint64_t limit = negative ? (uint64_t)(-(minimum + 1)) + 1 : (uint64_t)maximum;
    uint64_t magnitude = 0;
    bool saturated = false;
    for (int digit; (digit = JS_DigitValue((unsigned char)*p, radix)) >= 0; ++p) {
        if (saturated) continue;
        if (magnitude > (limit - (uint64_t)digit) / (uint64_t)radix) {
            saturated = true;
            magnitude = limit;
        } else {
            magnitude = magnitude * (uint64_t)radix + (uint64_t)digit;
        }
    }
    if (negative) return magnitude == limit ? minimum : -(int64_t)magnitude;
    return (int64_t)magnitude;
}

} // namespace

double Text_ReadDecimalAt(const char* text, const char** end)
{
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    size_t digits = 0;
    while (IsDigit(*p)) ++p, ++digits;
    if (*p == '.') {
        ++p;
        while (IsDigit(*p)) ++p, ++digits;
    }
    if (digits == 0) {
        if (end) *end = text;
        return 0.0;
    }
    if (*p == 'e' || *p == 'E') {
        const char* e = p + 1;
        if (*e == '+' || *e == '-') ++e;
        if (IsDigit(*e)) {
            while (IsDigit(*e)) ++e;
            p = e;
        }
    }
    if (end) *end = p;
    // Only the checked span is handed to the library reader, so that it
    // cannot read hexadecimal or named forms.
    std::string span(text, (size_t)(p - text));
    return std::strtod(span.c_str(), nullptr);
}

double Text_LeadingReal(const char* text)
{
    if (!text) return 0.0;
    return Text_ReadDecimalAt(SkipSpace(text), nullptr);
}

int32_t Text_LeadingInt32(const char* text)
{
    if (!text) return 0;
    return (int32_t)ReadSaturating(SkipSpace(text), 10, INT32_MIN, INT32_MAX);
}

int64_t Text_LeadingInt64(const char* text)
{
    if (!text) return 0;
    return ReadSaturating(SkipSpace(text), 10, INT64_MIN, INT64_MAX);
}

int64_t Text_LeadingHex64(const char* text)
{
    if (!text) return 0;
    return ReadSaturating(SkipSpace(text), 16, INT64_MIN, INT64_MAX);
}
