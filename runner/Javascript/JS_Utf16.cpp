/*
 * Converts between UTF-8 text and UTF-16 units in both directions. Reading goes through
 * Utf8Cursor, whose 0 result ends each loop; the class keeps the units it makes, while
 * JS_Utf8CharCodeAt only counts them. Writing goes from a clipped range of units through
 * JS_Utf16ToUtf8, which joins pairs and appends each code point with JS_AppendUtf8.
 */
#include "Javascript/JS_Utf16.h"

#include <cstring>

uint32_t Utf8Cursor::Next()
{
    const uint8_t lead = uint8_t(*current);
    if (lead == 0) return 0;
    ++current;
    int more = 0;
    uint32_t cp = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
        more = 3;
        cp = lead & 0x07;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        more = 2;
        cp = lead & 0x0F;
    } else if (lead >= 0xC0 && lead < 0xE0) {
        more = 1;
        cp = lead & 0x1F;
    }
    // Stops at the terminator, so a sequence cut short yields the bits read so far. E2 82 AC gives
    // 2, then 0x82, then 0x20AC.
    for (int i = 0; i < more && *current; ++i) cp = (cp << 6) | (uint8_t(*current++) & 0x3F);
    return cp;
}

void JS_AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x1FFFFF) {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

C_UTF16String::C_UTF16String(const char* utf8)
{
    Utf8Cursor c;
    c.Init(utf8);
    // The byte count is enough: a code point that needs two units takes four bytes.
    m_units.reserve(utf8 ? std::strlen(utf8) : 0);
    for (uint32_t cp = c.Next(); cp; cp = c.Next()) {
        if (cp >= 0x10000) {
            // U+1F600 less 0x10000 is 0xF600, giving D83D here and DE00 below. The low half can
            // skip the subtraction because 0x10000 leaves the low ten bits alone.
            m_units.push_back(uint16_t(0xD800 + ((cp - 0x10000) >> 10)));
            m_units.push_back(uint16_t(0xDC00 + (cp & 0x3FF)));
        } else {
            m_units.push_back(uint16_t(cp));
        }
    }
}

int32_t C_UTF16String::IndexOf(const C_UTF16String& needle, int32_t from) const
{
    const int32_t n = Length(), m = needle.Length();
    if (from < 0) from = 0;
    // Must come before the loop, which takes the address of the needle's first unit.
    if (m == 0) return from < n ? from : n;
    for (int32_t p = from; p + m <= n; ++p)
        if (std::memcmp(&m_units[size_t(p)], &needle.m_units[0], sizeof(uint16_t) * size_t(m)) == 0) return p;
    return -1;
}

std::string JS_Utf16ToUtf8(const uint16_t* units, int32_t count)
{
    std::string out;
    out.reserve(size_t(count > 0 ? count : 0));
    for (int32_t i = 0; i < count; ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            const uint32_t next = units[i + 1];
            // The next unit is consumed whether or not it completes a pair, so a second high
            // surrogate here cannot start one.
            ++i;
            if (next >= 0xDC00 && next <= 0xDFFF) u = ((u - 0xD800) << 10) + (next - 0xDC00) + 0x10000;
            else u = next;  // the high surrogate is dropped
        }
        if (u == 0) break;
        JS_AppendUtf8(out, u);
    }
    return out;
}

std::string C_UTF16String::ToUtf8(int32_t start, int32_t count) const
{
    if (start < 0) start = 0;
    // Also turns count negative when start lies past the end, which the next line answers with an
    // empty text.
    if (count > Length() - start) count = Length() - start;
    if (count <= 0) return std::string();
    return JS_Utf16ToUtf8(&m_units[size_t(start)], count);
}

void C_UTF16String::ToStringValue(RValue* out, int32_t start, int32_t count) const
{
    RValue_SetString(out, ToUtf8(start, count).c_str());
}

uint16_t JS_Utf8CharCodeAt(const char* text, int32_t index)
{
    if (index < 0) return 0;
    Utf8Cursor c;
    c.Init(text);
    int32_t i = 0;
    for (uint32_t cp = c.Next(); cp; cp = c.Next()) {
        if (cp >= 0x10000) {
            if (i == index) return uint16_t(0xD800 + ((cp - 0x10000) >> 10));
            // The index may fall on the second half of a pair.
            if (i + 1 == index) return uint16_t(0xDC00 + (cp & 0x3FF));
            i += 2;
        } else {
            if (i == index) return uint16_t(cp);
            ++i;
        }
    }
    return 0;
}
