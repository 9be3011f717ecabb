// Character classes of the number grammar of script strings.
#pragma once
#include <cstdint>

// 32, 9, 10, 13, 11, 160, 12 and 8232; above 160 also every code point of
// the general categories Mc, Zs, Zl, Zp, Cc, Cf, Cs and Co.
bool JS_IsWhiteSpace(uint32_t codePoint);
// Position of the character among the first radix digits of 0-9a-z (or
// 0-9A-Z); -1 when it is none of them.
int JS_DigitValue(int character, int radix);
bool JS_IsRadixDigit(int character, int radix);
