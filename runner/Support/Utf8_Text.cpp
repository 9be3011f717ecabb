#include "Support/Utf8_Text.h"

#include <cstring>

#include "Platform/MemoryManager.h"
#include "Platform/TextBuilder.h"
#include "Support/Utf8.h"

namespace {

// The end of needle's match when text starts with it (code points compared
// one by one), else null.
const char* MatchAt(const char* text, const char* needle)
{
    const char* t = text;
    const char* n = needle;
    while (*n) {
        if (!*t) return nullptr;
        if (Utf8_Decode(&t) != Utf8_Decode(&n)) return nullptr;
    }
    return t;
}

// The start of the next character (never past the terminating zero).
const char* NextChar(const char* p)
{
    const char* q = p;
    Utf8_Decode(&q);
    return q;
}

// The byte position of the 0-based character position, or the terminating
// zero when the text is shorter.
const char* SkipChars(const char* text, int count)
{
    const char* p = text;
    for (int i = 0; i < count && *p; ++i) p = NextChar(p);
    return p;
}

} // namespace

char* Text_CopyBytes(const char* text, int64_t n)
{
    if (n < 0) n = 0;
    char* copy = static_cast<char*>(MM_Alloc(size_t(n) + 1, false));
    if (n) std::memcpy(copy, text, size_t(n));
    copy[n] = '\0';
    return copy;
}

int Utf8_IndexOf(const char* needle, const char* text)
{
    if (!needle || !text || !*needle || !*text) return -1;
    int position = 0;
    for (const char* p = text; *p; p = NextChar(p), ++position)
        if (MatchAt(p, needle)) return position;
    return -1;
}

void Utf8_Substring(char** out, const char* source, int start, int count)
{
    if (!source) source = "";
    const char* from = SkipChars(source, start < 0 ? 0 : start);
    const char* to = SkipChars(from, count < 0 ? 0 : count);
    MemoryManager_Free(*out);
    *out = Text_CopyBytes(from, to - from);
}

void Utf8_Replace(char** out, const char* text, const char* needle, const char* replacement, bool all)
{
    if (!text) text = "";
    if (!replacement) replacement = "";
    MemoryManager_Free(*out);
    *out = nullptr;
    if (!needle || !*needle || !*text) {
        *out = Text_CopyBytes(text, int64_t(std::strlen(text)));
        return;
    }
    // One growing block: each piece is copied once, so the whole replacement
    // is linear in the size of the result.
    TextBuilder built{};
    const char* copied = text;  // the part before this is in `built`
    const char* p = text;
    while (*p) {
        const char* end = MatchAt(p, needle);
        if (!end) {
            p = NextChar(p);
            continue;
        }
        built.AppendBytes(copied, p - copied);
        built.Append(replacement);
        copied = p = end;
        if (!all) break;
    }
    built.Append(copied);
    *out = built.Take();
}

void Utf8_DeleteRange(char* text, int index, int count)
{
    if (!text || count <= 0 || index < 1) return;
    const int length = Utf8_Length(text);
    if (index > length) return;
    if (count > length - index + 1) count = length - index + 1;
    char* from = const_cast<char*>(SkipChars(text, index - 1));
    const char* to = SkipChars(from, count);
    std::memmove(from, to, std::strlen(to) + 1);
}

const char* Utf8_FindLastOf(const char* text, uint32_t first, uint32_t second)
{
    if (!text) return nullptr;
    const char* p = text + std::strlen(text);
    for (;;) {
        const char* q = p;
        const uint32_t c = Utf8_Decode(&q);
        if (c == first || c == second) return p;
        if (p == text) return nullptr;
        // Back over continuation bytes to the previous lead byte.
        do {
            --p;
        } while (p > text && (uint8_t(*p) & 0xC0) == 0x80);
    }
}
