// UTF-8 helpers of the string builtins. Code points are 16-bit: a character
// is one byte below 0x80, three bytes when its lead byte has bit 0x20 set,
// otherwise two; continuation bytes are not checked. A character cut short by
// the terminating zero ends at that zero (nothing past it is read).
#pragma once
#include <cstddef>
#include <cstdint>

// Decodes one character and advances the cursor past it; at the terminating
// zero gives 0 and advances by one.
uint16_t Utf8_Decode(const char** cursor);
uint16_t Utf8_Decode(char** cursor);
// Where the character at p ends, as Utf8_Decode advances; p is not on the
// terminating zero.
inline const char* Utf8_Next(const char* p)
{
    const auto lead = uint8_t(p[0]);
    if (lead < 0x80 || !p[1]) return p + 1;
    if (!(lead & 0x20)) return p + 2;
    return p[2] ? p + 3 : p + 2;
}
// Writes one to three bytes and advances the cursor.
void Utf8_Encode(char** cursor, uint32_t codePoint);
// The number of characters.
int Utf8_Length(const char* text);
// Compares character by character ignoring case; the difference of the
// characters (as they are) where the walk stopped, a finished text giving 0.
int Utf8_CompareNoCase(const char* a, const char* b);
// Exact comparison of at most n characters; 0 when they match or n is 0.
int Utf8_CompareN(const char* a, const char* b, int n);
// The first position of `part` in `text`, or null. An empty part is found at
// the start of a non-empty text; nothing is found in an empty text.
const char* Utf8_Find(const char* text, const char* part);
char* Utf8_Find(char* text, const char* part);
