#include "Support/LegacyLineBreaks.h"

#include <cstdint>

namespace {
// Reads one character the way the runner's UTF-8 reader does (16-bit code
// points, continuation bytes not checked), but never past the terminator: a
// character cut short by the end of the text is taken as its lead byte alone,
// copied unchanged. Sets `width` to the bytes consumed and `raw` when the
// byte must be copied as is.
uint32_t DecodeBounded(const unsigned char* p, int& width, bool& raw)
{
    raw = false;
    unsigned lead = p[0];
    if (lead < 0x80) {
        width = 1;
        return lead;
    }
    if (lead & 0x20) {
        if (p[1] == 0 || p[2] == 0) {
            width = 1;
            raw = true;
            return lead;
        }
        width = 3;
        return ((lead << 12) + ((p[1] & 0x3Fu) << 6) + (p[2] & 0x3Fu)) & 0xFFFFu;
    }
    if (p[1] == 0) {
        width = 1;
        raw = true;
        return lead;
    }
    width = 2;
    return ((lead & 0x1Fu) << 6) + (p[1] & 0x3Fu);
}

// Writes a code point below 0x10000; returns the bytes written. Never more
// than DecodeBounded consumed for it, so rewriting in place is safe.
int Encode(unsigned char* out, uint32_t c)
{
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
}

int CountCharacters(const unsigned char* p)
{
    int count = 0;
    int width;
    bool raw;
    while (*p) {
        DecodeBounded(p, width, raw);
        p += width;
        ++count;
    }
    return count;
}
} // namespace

int String_HashToNewline(char* text, bool newerFormat)
{
    if (!text) return 0;
    auto* in = reinterpret_cast<unsigned char*>(text);
    if (newerFormat) return CountCharacters(in);

    unsigned char* out = in;
    unsigned char* lastOut = nullptr; // start of the last character written
    uint32_t previous = 0;
    int count = 0;
    while (*in) {
        int width;
        bool raw;
        uint32_t c = DecodeBounded(in, width, raw);
        in += width;
        if (raw) {
            lastOut = out;
            *out++ = static_cast<unsigned char>(c);
            ++count;
        } else if (c == '#' && previous == '\\') {
            *lastOut = '#'; // the backslash only escaped this "#"
        } else {
            lastOut = out;
            out += Encode(out, c == '#' ? 13u : c);
            ++count;
        }
        previous = raw ? 0 : c;
    }
    *out = 0;
    return count;
}
