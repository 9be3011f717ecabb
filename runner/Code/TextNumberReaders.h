// Plain readers of numbers at the start of a text: leading white space
// (space, tab, line breaks, form feed, vertical tab) skipped, then as much as
// forms a number. Nothing readable gives 0.
#pragma once
#include <cstdint>

// Optional sign, digits with at most one point, optional exponent. Sets
// *end (when given) past what was read, or to text when nothing was read.
// Too large gives +-infinity, too small 0.
double Text_ReadDecimalAt(const char* text, const char** end);
// Leading white space skipped, then Text_ReadDecimalAt.
double Text_LeadingReal(const char* text);
// Leading base-10 integer saturating at the 32-bit / 64-bit limits.
int32_t Text_LeadingInt32(const char* text);
int64_t Text_LeadingInt64(const char* text);
// Leading hexadecimal integer (optional sign and 0x), saturating at the
// signed 64-bit limits.
int64_t Text_LeadingHex64(const char* text);
