/*
 * Implements string operations on zero-terminated UTF-8 texts, leaving the arguments unchanged and
 * returning edited texts as new strings. Character operations step through the text with
 * Utf8_Decode, while byte operations index it directly, so the two kinds of position differ once a
 * text leaves ASCII. Positions given by callers count from 1. Helpers that produce a
 * memory-manager block pass it to TakeBlock, which copies and frees it. None of the public
 * functions tests a text for null, so callers must pass real ones.
 */
#include "Support/TextEdit.h"

#include <cstring>

#include "Debug/Error_Report.h"
#include "Host/Host_Locale.h"
#include "Platform/MemoryManager.h"
#include "Platform/TextBuilder.h"
#include "Support/Utf8.h"
#include "Support/Utf8_Text.h"

namespace {

// Room for the characters of text re-encoded one by one: decoding a broken
// sequence can give a character that needs up to three times its bytes.
size_t ReencodeRoom(const char* text)
{
    return std::strlen(text) * 3 + 1;
}

// The text up to its first zero byte; the block is freed.
std::string TakeBlock(char* block)
{
    // The copy must be made before the block is freed; a null block gives an empty text.
    std::string text(block ? block : "");
    MemoryManager_Free(block);
    return text;
}

// Each character of text, re-encoded as map gives it (below 0: dropped).
template <class Map>
std::string Reencode(const char* text, Map map)
{
    // The full room is set up first because Utf8_Encode writes through a bare pointer and is given
    // no limit.
    std::string out(ReencodeRoom(text), '\0');
    char* w = out.data();
    for (const char* p = text; *p;) {
        // The signed 64-bit result leaves room for -1 as "dropped" beside every 16-bit character.
        const int64_t c = map(Utf8_Decode(&p));
        if (c >= 0) Utf8_Encode(&w, uint32_t(c));
    }
    *w = '\0';
    // Going through c_str cuts off the unused tail at the zero just written.
    return std::string(out.c_str());
}

std::string Filter(const char* text, bool letters, bool digits)
{
    return Reencode(text, [&](uint16_t c) -> int64_t {
        // Only ASCII counts, so accented letters are dropped along with punctuation.
        const bool isLetter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool isDigit = c >= '0' && c <= '9';
        return (letters && isLetter) || (digits && isDigit) ? int64_t(c) : -1;
    });
}

std::string Character(uint32_t c)
{
    // A 16-bit character takes at most three bytes, so a zero always remains behind it.
    char bytes[4] = {0, 0, 0, 0};
    char* w = bytes;
    Utf8_Encode(&w, c);
    return std::string(bytes);
}

// The code point at the 0-based character position; false past the end.
bool CharacterAt(const char* text, int32_t index, uint16_t* c)
{
    if (index < 0) index = 0;
    const char* p = text;
    for (int32_t i = 0; i < index; ++i) {
        // The end is tested before each decode, so the walk does not step over the terminator.
        if (!*p) return false;
        Utf8_Decode(&p);
    }
    if (!*p) return false;
    *c = Utf8_Decode(&p);
    return true;
}

// The 0-based character position of a 1-based index, raised to 0.
int32_t CharacterIndex(int32_t index)
{
    // Widened before subtracting, because the lowest int32_t minus 1 would overflow.
    const int64_t i = int64_t(index) - 1;
    return int32_t(i < 0 ? 0 : i);
}

std::string Replace(const char* text, const char* needle, const char* replacement, bool all)
{
    char* out = nullptr;
    Utf8_Replace(&out, text, needle, replacement, all);
    return TakeBlock(out);
}

} // namespace

std::string Text_Chr(int32_t code)
{
    // Negative codes come here as well and keep their low seven bits; code 0 gives an empty text.
    if (code <= 127) {
        const char bytes[2] = {char(code & 0x7F), 0};
        return std::string(bytes);
    }
    if (code <= 0x7FF) return Character(uint32_t(code));
    // Three bytes from the low 16 bits, whatever they hold.
    const uint32_t c = uint32_t(code) & 0xFFFFu;
    // 0x20AC gives the bytes E2 82 AC. Bits above the low 16 are already gone, so 0x120AC gives
    // the same.
    const char bytes[4] = {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F)), 0};
    return std::string(bytes);
}

std::string Text_AnsiChar(int32_t code)
{
    const char bytes[2] = {char(code & 0xFF), 0};
    return std::string(bytes);
}

int32_t Text_Ord(const char* text)
{
    return Utf8_Decode(&text);
}

int64_t Text_Length(const char* text)
{
    return Utf8_Length(text);
}

int64_t Text_ByteLength(const char* text)
{
    return int64_t(std::strlen(text));
}

int64_t Text_Pos(const char* needle, const char* text)
{
    // The 0-based index becomes 1-based, and an index of -1 becomes 0.
    return int64_t(Utf8_IndexOf(needle, text)) + 1;
}

int64_t Text_Count(const char* needle, const char* text)
{
    // Tested before the needle, so an empty text answers 0 even for an empty needle.
    if (!*text) return 0;
    if (!*needle) return int64_t(std::strlen(text));  // an empty needle matches at every byte
    // Resume one byte after each match: overlapping occurrences count.
    int64_t count = 0;
    // "aa" is counted three times in "aaaa".
    for (const char* p = std::strstr(text, needle); p; p = std::strstr(p + 1, needle)) ++count;
    return count;
}

std::string Text_Copy(const char* text, int32_t index, int32_t count)
{
    // Raising the start does not shorten the count: index -2 with count 3 still asks for three
    // characters from the first.
    if (index < 1) index = 1;
    if (count < 0) count = 0;
    char* out = nullptr;
    Utf8_Substring(&out, text, index - 1, count);
    return TakeBlock(out);
}

std::string Text_CharAt(const char* text, int32_t index)
{
    uint16_t c;
    return CharacterAt(text, CharacterIndex(index), &c) ? Character(c) : std::string();
}

int32_t Text_OrdAt(const char* text, int32_t index)
{
    uint16_t c;
    // Characters are 0 to 65535, so -1 can only mean past the end.
    return CharacterAt(text, CharacterIndex(index), &c) ? int32_t(c) : -1;
}

int32_t Text_ByteAt(const char* text, int32_t position)
{
    const int64_t length = int64_t(std::strlen(text));
    if (length == 0) return 0;
    int64_t p = int64_t(position) - 1;
    if (p < 0) p = 0;
    // Position 9 in "abc" is lowered to offset 2 and reads the "c".
    if (p > length - 1) p = length - 1;
    // The byte is read as signed: 0xC3 gives -61.
    return int8_t(text[p]);
}

std::string Text_SetByteAt(const char* text, int32_t index, int32_t byte)
{
    std::string copy(text);
    // One past the last byte is already refused, so this never lengthens the text; after the
    // report the text comes back unchanged.
    if (index < 1 || int64_t(index) > int64_t(copy.size()))
        Error_ReportRuntime("string_set_byte_at : index beyond end of string", false);
    else
        copy[size_t(index - 1)] = char(byte & 0xFF);
    return std::string(copy.c_str());  // a zero ends the text there
}

std::string Text_Delete(const char* text, int32_t index, int32_t count)
{
    std::string copy(text);
    Utf8_DeleteRange(copy.data(), index, count);
    // The edit works on the bytes of the copy, whose recorded size stays the old one, so the
    // result is measured again up to its zero.
    return std::string(copy.c_str());
}

std::string Text_Insert(const char* part, const char* text, int32_t position)
{
    const int64_t length = Utf8_Length(text);
    int64_t p = int64_t(position) - 1;
    if (p < 0) p = 0;
    if (p > length) p = length;
    const char* split = text;
    // Turns the character position into a byte position, so the cut falls between characters.
    // Inserting "X" into "abc" at 2 skips one character and gives "aXbc"; a position past the end
    // appends.
    for (int64_t i = 0; i < p && *split; ++i) Utf8_Decode(&split);
    TextBuilder built{};
    built.AppendBytes(text, split - text);
    built.Append(part);
    built.Append(split);
    return TakeBlock(built.Take());
}

std::string Text_Lower(const char* text)
{
    // One character maps to one character, but its encoded length may change, which is why the
    // text is rebuilt rather than edited in place.
    return Reencode(text, [](uint16_t c) { return int64_t(Host_Locale_ToLower(c)); });
}

std::string Text_Upper(const char* text)
{
    return Reencode(text, [](uint16_t c) { return int64_t(Host_Locale_ToUpper(c)); });
}

std::string Text_Repeat(const char* text, int32_t count)
{
    const size_t length = std::strlen(text);
    if (count <= 0 || length == 0) return std::string();
    // Multiplied in 64 bits, since a 32-bit product could wrap and slip under the limit below.
    const uint64_t total = uint64_t(length) * uint64_t(count);
    // A text record holds at most 2^31 - 1 bytes; more is out of memory.
    if (total >= 0x7FFFFFFFu) MemoryManager_OutOfMemory(size_t(total + 1));
    std::string out;
    out.reserve(size_t(total));
    for (int32_t i = 0; i < count; ++i) out.append(text, length);
    return out;
}

std::string Text_Letters(const char* text)
{
    return Filter(text, true, false);
}

std::string Text_Digits(const char* text)
{
    return Filter(text, false, true);
}

std::string Text_LettersDigits(const char* text)
{
    // "a-1 b2" gives "a1b2".
    return Filter(text, true, true);
}

std::string Text_Replace(const char* text, const char* needle, const char* replacement)
{
    return Replace(text, needle, replacement, false);
}

std::string Text_ReplaceAll(const char* text, const char* needle, const char* replacement)
{
    return Replace(text, needle, replacement, true);
}
