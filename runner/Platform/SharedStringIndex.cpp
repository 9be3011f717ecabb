#include "Platform/SharedStringIndex.h"

#include <cstring>

#include "Platform/SharedString.h"
#include "Support/Utf8.h"

namespace {

constexpr uint32_t kCounted = kSharedStringCounted;
constexpr uint32_t kCanonical = kSharedStringCanonical;
constexpr int64_t kMaxNoted = kSharedStringMaxNoted;

struct Survey {
    int64_t characters;
    bool canonical;
};

// Whether the character of n bytes at p is the shortest encoding of the
// code Utf8_Decode reads from it (one that the zero byte cut short is not).
bool IsShortest(const uint8_t* p, intptr_t n)
{
    const auto continues = [](uint8_t b) { return (b & 0xC0) == 0x80; };
    if (n == 1) return p[0] < 0x80;
    if (n == 2) return p[0] >= 0xC2 && p[0] <= 0xDF && continues(p[1]);
    return n == 3 && p[0] >= 0xE0 && p[0] <= 0xEF && continues(p[1]) && continues(p[2]) &&
           (p[0] != 0xE0 || p[1] >= 0xA0);
}

// One pass over the text: its characters up to the first zero byte, and
// whether each is in its shortest form with that zero at the length.
Survey Walk(const char* text, int32_t length)
{
    constexpr uint64_t kHigh = 0x8080808080808080ull, kOnes = 0x0101010101010101ull;
    const char* p = text;
    const char* const end = text + (length > 0 ? length : 0);
    Survey s{0, true};
    for (;;) {
        // Eight one-byte characters at a time, inside the length.
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if ((w & kHigh) || ((w - kOnes) & ~w & kHigh)) break;
            p += 8;
            s.characters += 8;
        }
        const auto lead = uint8_t(*p);
        if (!lead) break;
        const char* next = Utf8_Next(p);
        if (lead >= 0x80 && s.canonical) s.canonical = IsShortest(reinterpret_cast<const uint8_t*>(p), next - p);
        p = next;
        ++s.characters;
    }
    s.canonical = s.canonical && p == end;
    return s;
}

bool OutOfLine(const SharedString* r)
{
    return r->m_text != r->m_inline;
}

// Where the last walk stopped (a text out of the record only): character, byte.
void ReadMark(const SharedString* r, int32_t* character, int32_t* byte)
{
    std::memcpy(character, r->m_inline, 4);
    std::memcpy(byte, r->m_inline + 4, 4);
}

void WriteMark(SharedString* r, int32_t character, int32_t byte)
{
    if (!OutOfLine(r)) return;
    std::memcpy(r->m_inline, &character, 4);
    std::memcpy(r->m_inline + 4, &byte, 4);
}

void Note(SharedString* r, int64_t characters, bool canonical)
{
    if (characters < 0 || characters > kMaxNoted) return;
    r->m_walk = kCounted | (canonical ? kCanonical : 0) | uint32_t(characters) << 2;
    WriteMark(r, 0, 0);
}

// True once the record's notes hold (a text of more than kMaxNoted
// characters is never noted: each question walks it).
bool Counted(SharedString* r)
{
    if (r->m_walk & kCounted) return true;
    if (!r->Text()) return false;
    const Survey s = Walk(r->Text(), r->Length());
    Note(r, s.characters, s.canonical);
    return (r->m_walk & kCounted) != 0;
}

int32_t Count(const SharedString* r)
{
    return int32_t(r->m_walk >> 2);
}

// The text's end, its first zero byte.
int32_t End(const SharedString* r)
{
    if ((r->m_walk & kCanonical) || Count(r) == r->Length()) return r->Length();
    return int32_t(std::strlen(r->Text()));
}

} // namespace

int32_t SharedString_CountCharacters(SharedString* record)
{
    if (Counted(record)) return Count(record);
    return int32_t(Walk(record->Text(), record->Length()).characters);
}

bool SharedString_CheckCanonical(SharedString* record)
{
    return Counted(record) && (record->m_walk & kCanonical);
}

int32_t SharedString_WalkToCharacter(SharedString* record, int64_t character, int64_t* reached)
{
    const char* text = record->Text();
    *reached = 0;
    if (character <= 0 || !text) return 0;
    if (!Counted(record)) {
        const char* p = text;
        int64_t i = 0;
        for (; i < character && *p; ++i) p = Utf8_Next(p);
        *reached = i;
        return int32_t(p - text);
    }
    const int32_t count = Count(record);
    if (character >= count) {
        *reached = count;
        return End(record);
    }
    *reached = character;
    if (count == record->Length()) return int32_t(character);
    int32_t from = 0, at = 0;
    if (OutOfLine(record)) {
        ReadMark(record, &from, &at);
        if (from > character) from = at = 0;
    }
    const char* p = text + at;
    for (int64_t i = from; i < character && *p; ++i) p = Utf8_Next(p);
    WriteMark(record, int32_t(character), int32_t(p - text));
    return int32_t(p - text);
}

int32_t SharedString_CharacterOfByte(SharedString* record, int32_t byte)
{
    const char* text = record->Text();
    if (byte <= 0 || !text) return 0;
    const bool counted = Counted(record);
    if (counted && Count(record) == record->Length()) return byte;
    int32_t from = 0, at = 0;
    if (counted && OutOfLine(record)) {
        ReadMark(record, &from, &at);
        if (at > byte) from = at = 0;
    }
    const char* p = text + at;
    const char* const target = text + byte;
    int32_t i = from;
    for (; p < target && *p; ++i) p = Utf8_Next(p);
    if (counted && p == target) WriteMark(record, i, byte);
    return i;
}
