/*
 * Classifies characters for the number grammar: white space by a short list and then by ICU
 * general category, digits by their index in two tables.
 */
#include "Code/JS_CharClass.h"

#include <unicode/uchar.h>

bool JS_IsWhiteSpace(uint32_t codePoint)
{
    switch (codePoint) {
    case 32: case 9: case 10: case 13: case 11: case 160: case 12: case 8232:
        return true;
    default:
        break;
    }
    // Up to 160 only the listed codes count, so code 1 is not white space although its category is
    // Cc. Values above 0x10FFFF are not code points.
    if (codePoint <= 160 || codePoint > 0x10FFFF) return false;
    switch (u_charType((UChar32)codePoint)) {
    case U_COMBINING_SPACING_MARK:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
        return true;
    default:
        return false;
    }
}

int JS_DigitValue(int character, int radix)
{
    // Two rows of 36 digits, kept without terminator.
    static const char kLower[36] = {'0','1','2','3','4','5','6','7','8','9','a','b','c','d','e','f','g','h',
                                    'i','j','k','l','m','n','o','p','q','r','s','t','u','v','w','x','y','z'};
    static const char kUpper[36] = {'0','1','2','3','4','5','6','7','8','9','A','B','C','D','E','F','G','H',
                                    'I','J','K','L','M','N','O','P','Q','R','S','T','U','V','W','X','Y','Z'};
    if (radix > 36) radix = 36;
    // With radix 16, 'F' matches kUpper[15] and gives 15, while 'g' sits at index 16, outside the
    // loop, and gives -1. A radix of 0 or less gives -1 for every character.
    for (int i = 0; i < radix; ++i) {
        if (kLower[i] == character || kUpper[i] == character) return i;
    }
    return -1;
}

bool JS_IsRadixDigit(int character, int radix)
{
    return JS_DigitValue(character, radix) >= 0;
}
