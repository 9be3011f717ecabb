// Script strings are UTF-8; the String methods count UTF-16 units. These
// helpers read UTF-8 code point by code point, make UTF-16 copies and write
// units back as UTF-8.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Code/RValue.h"

// Reads UTF-8 code points: the lead byte gives the length (one to four
// bytes), continuation bytes are taken as they are, and nothing past the
// terminating zero is read.
struct Utf8Cursor {
    const char* start = nullptr;
    const char* current = nullptr;

    void Init(const char* text) { start = current = text ? text : ""; }
    // The next code point; 0 at the terminator (which is not passed).
    uint32_t Next();
};

// Appends a code point as UTF-8: one byte below 0x80, two below 0x800,
// three below 0x10000, four up to 0x1FFFFE; larger values write nothing.
void JS_AppendUtf8(std::string& out, uint32_t codePoint);

// The UTF-16 units of a UTF-8 text (surrogate pairs above 0xFFFF).
class C_UTF16String {
public:
    explicit C_UTF16String(const char* utf8);
    int32_t Length() const { return int32_t(m_units.size()); }
    uint16_t At(int32_t i) const { return m_units[size_t(i)]; }
    // The first position p >= from where needle's units occur in full; -1
    // when none. An empty needle gives min(from, length).
    int32_t IndexOf(const C_UTF16String& needle, int32_t from) const;
    // Units [start, start + count) as a new UTF-8 string value (a lone
    // surrogate is written as its own value; a unit 0 ends the text).
    void ToStringValue(RValue* out, int32_t start, int32_t count) const;
    // The UTF-8 text of units [start, start + count).
    std::string ToUtf8(int32_t start, int32_t count) const;

private:
    std::vector<uint16_t> m_units;
};

// The UTF-16 unit at index of the text; 0 when the index is out of range.
uint16_t JS_Utf8CharCodeAt(const char* text, int32_t index);
// UTF-8 of a run of UTF-16 units: pairs joined, a high surrogate followed by
// another unit dropped, lone surrogates written as their own values.
std::string JS_Utf16ToUtf8(const uint16_t* units, int32_t count);
