/*
 * Walks zero-terminated UTF-8 texts one character at a time as 16-bit codes. DecodeAt holds the
 * byte rules; the counting, comparing and searching functions reach it through Take, which needs a
 * cursor on a character, so they test for the terminating zero first. Encoding is the reverse step
 * and writes no terminator.
 */
#include "Support/Utf8.h"

#include <cwctype>

namespace {
// Decodes the character at p without going past the terminating zero; sets
// `next` to where the following character starts.
uint16_t DecodeAt(const char* p, const char** next)
{
    auto lead = (uint8_t)p[0];
    // The cursor moves beyond the terminating zero here, so a loop has to test for the zero before
    // it decodes, not after.
    if (lead == 0) {
        *next = p + 1;
        return 0;
    }
    if (lead < 0x80) {
        *next = p + 1;
        return lead;
    }
    auto b1 = (uint8_t)p[1];
    if (lead & 0x20) {
        // The third byte is read only when the second is not zero, which keeps a cut-off character
        // inside the text. E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC; the cast drops the lead's
        // marker bits.
        uint8_t b2 = b1 ? (uint8_t)p[2] : 0;
        *next = p + 1 + (b1 != 0) + (b2 != 0);
        return (uint16_t)((lead << 12) + ((b1 & 0x3F) << 6) + (b2 & 0x3F));
    }
    *next = p + 1 + (b1 != 0);
    return (uint16_t)(((lead & 0x1F) << 6) + (b1 & 0x3F));
}

// The next character of a text that still has one (the cursor is not on the
// terminating zero).
uint16_t Take(const char*& p)
{
    return DecodeAt(p, &p);
}

int Lower(uint16_t c)
{
    // The folding depends on the C locale in force.
    return (int)std::towlower((wint_t)c);
}
} // namespace

uint16_t Utf8_Decode(const char** cursor)
{
    return DecodeAt(*cursor, cursor);
}

uint16_t Utf8_Decode(char** cursor)
{
    const char* p = *cursor;
    uint16_t c = DecodeAt(p, &p);
    *cursor += p - *cursor;
    return c;
}

void Utf8_Encode(char** cursor, uint32_t codePoint)
{
    auto* out = (uint8_t*)*cursor;
    // Bits above the low 16 are dropped, so three bytes of room are enough; 0xE9 becomes C3 A9.
    uint32_t c = codePoint & 0xFFFF;
    if (c < 0x80) {
        *out++ = (uint8_t)c;
    } else if (c < 0x800) {
        *out++ = (uint8_t)(0xC0 | (c >> 6));
        *out++ = (uint8_t)(0x80 | (c & 0x3F));
    } else {
        *out++ = (uint8_t)(0xE0 | (c >> 12));
        *out++ = (uint8_t)(0x80 | ((c >> 6) & 0x3F));
        *out++ = (uint8_t)(0x80 | (c & 0x3F));
    }
    *cursor = (char*)out;
}

int Utf8_Length(const char* text)
{
    if (!text) return 0;
    int count = 0;
    const char* p = text;
    // In the run test the subtraction wraps for a zero byte, so one comparison stops at the
    // terminator and at bytes from 0x80 up.
    for (;;) {
        // A run of ASCII characters, one byte each.
        while (uint8_t(*p) - 1u < 0x7Fu) ++p, ++count;
        if (!*p) return count;
        Take(p);
        ++count;
    }
}

int Utf8_CompareNoCase(const char* a, const char* b)
{
    if (!a) a = "";
    if (!b) b = "";
    while (*a && *b) {
        const char* na = a;
        const char* nb = b;
        uint16_t ca = Take(na);
        uint16_t cb = Take(nb);
        // Folded characters decide equality, but the result uses the unfolded ones: 'a' against
        // 'B' gives 97 - 66 = 31.
        if (Lower(ca) != Lower(cb)) return (int)ca - (int)cb;
        a = na;
        b = nb;
    }
    // At least one text has ended here: "abc" against "AB" gives 99 - 0.
    const char* na = a;
    const char* nb = b;
    int ca = *a ? Take(na) : 0;
    int cb = *b ? Take(nb) : 0;
    return ca - cb;
}

int Utf8_CompareN(const char* a, const char* b, int n)
{
    if (!a) a = "";
    if (!b) b = "";
    for (int i = 0; i < n; ++i) {
        int ca = *a ? Take(a) : 0;
        int cb = *b ? Take(b) : 0;
        if (ca != cb) return ca - cb;
        if (ca == 0) return 0; // both texts ended together
    }
    return 0;
}

const char* Utf8_Find(const char* text, const char* part)
{
    if (!text || !part) return nullptr;
    int partLength = Utf8_Length(part);
    for (const char* p = text; *p;) {
        // Limiting the comparison to the part's length lets the text go on after the match.
        if (Utf8_CompareN(p, part, partLength) == 0) return p;
        Take(p);
    }
    return nullptr;
}

char* Utf8_Find(char* text, const char* part)
{
    const char* found = Utf8_Find((const char*)text, part);
    return found ? text + (found - text) : nullptr;
}
