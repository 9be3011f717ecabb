#include <cstring>
#include <vector>

#include "Archive/GameHeader.h"
#include "Font/CFontBR.h"
#include "Font/Text.h"
#include "Support/LegacyLineBreaks.h"
#include "Support/Utf8.h"

namespace {

constexpr int32_t kNoWrap = 10000000;
constexpr uint16_t CR = 13, LF = 10, Space = 32;

void SplitPlain(TStringList* list, int32_t n)
{
    uint16_t* b = list->buffer.data();
    int32_t pos = 0;
    while (pos < n) {
        const int32_t start = pos;
        while (pos < n && b[pos] != CR && b[pos] != LF) ++pos;
        list->lines.push_back(b + start);
        if (pos >= n) break;
        const uint16_t ended = b[pos];
        b[pos++] = 0;
        // CR LF and LF CR are one break; the second character belongs to no line.
        const uint16_t skip = ended == CR ? LF : CR;
        while (pos < n && b[pos] == skip) ++pos;
    }
}

void SplitWrapped(CFontBR* font, TStringList* list, int32_t n, int32_t width)
{
    uint16_t* b = list->buffer.data();
    int32_t pos = 0;
    while (pos < n) {
        const int32_t start = pos;
        int32_t end = start;
        while (end < n && b[end] == Space) ++end;
        int32_t sum = 0;
        int32_t added = 0;
        while (end < n && b[end] != CR && sum < width) {
            sum += font->GetAdvance(b[end]);
            ++end, ++added;
        }
        if (sum > width && added > 0) --end;
        if (end < n && b[end] == CR) {
            b[end] = 0;
            list->lines.push_back(b + start);
            pos = end + 1;
            continue;
        }
        if (end == start) return;  // the first character alone is too wide
        int32_t breakAt = end;
        if (end < n && b[end] != Space) {
            int32_t s = end - 1;
            while (s >= start && b[s] != Space) --s;
            if (s < start) {
                // A word wider than the line stays whole.
                while (end < n && b[end] != Space) ++end;
                b[end] = 0;
                list->lines.push_back(b + start);
                pos = end + 1;
                continue;
            }
            breakAt = s;
        }
        int32_t last = breakAt;
        while (last > start && b[last - 1] == Space) --last;
        if (last == start) {
            // Only spaces: every attempt up to the break would find the same.
            pos = breakAt > start ? breakAt : start + 1;
            continue;
        }
        b[last] = 0;
        list->lines.push_back(b + start);
        pos = last + 1;
    }
}

} // namespace

void Text_SplitLinesWith(CFontBR* font, const char* text, int32_t width, TStringList* list)
{
    if (!text) return;
    if (width < 0) width = kNoWrap;
    list->Clear();
    // The conversion works on a copy: the script's string, and every value
    // sharing it, stays as it was.
    std::vector<char> copy(text, text + std::strlen(text) + 1);
    const int32_t n = Archive_NewerFormat() ? Utf8_Length(copy.data()) : String_HashToNewline(copy.data(), false);
    if (n <= 0) return;
    list->buffer.resize(size_t(n) + 1);
    const char* p = copy.data();
    for (int32_t i = 0; i < n; ++i) list->buffer[size_t(i)] = Utf8_Decode(&p);
    list->buffer[size_t(n)] = 0;
    if (width == kNoWrap || !font) SplitPlain(list, n);
    else SplitWrapped(font, list, n, width);
}

void Text_SplitLines(const char* text, int32_t width, TStringList* list)
{
    Text_SplitLinesWith(Text_ResolveFont(), text, width, list);
}
