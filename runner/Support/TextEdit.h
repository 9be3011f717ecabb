// The text operations of the string builtins on UTF-8 texts. Positions are
// 1-based and count characters unless named bytes; a text is never read
// past its end, whatever the position.
#pragma once
#include <cstdint>
#include <string>

// The character of a code: one byte up to 127 (its low 7 bits, for negative
// codes too), two up to 0x7FF, else three bytes from the low 16 bits.
std::string Text_Chr(int32_t code);
// The single byte of the code's low 8 bits.
std::string Text_AnsiChar(int32_t code);
// The code of the first character; 0 for the empty text.
int32_t Text_Ord(const char* text);
int64_t Text_Length(const char* text);
int64_t Text_ByteLength(const char* text);
// The position of needle in text; 0 when absent or either is empty.
int64_t Text_Pos(const char* needle, const char* text);
// Overlapping occurrences of needle; an empty needle counts every byte; 0 in
// the empty text.
int64_t Text_Count(const char* needle, const char* text);
// count characters from index (raised to 1; a negative count is 0).
std::string Text_Copy(const char* text, int32_t index, int32_t count);
// The character at index (raised to 1); empty past the end.
std::string Text_CharAt(const char* text, int32_t index);
// The code at index (raised to 1); -1 past the end.
int32_t Text_OrdAt(const char* text, int32_t index);
// The byte at position, held to the text (a signed byte); 0 for the empty text.
int32_t Text_ByteAt(const char* text, int32_t position);
// The text with one byte changed; outside the text a runtime error is
// reported and the text is answered unchanged. A zero byte ends the text.
std::string Text_SetByteAt(const char* text, int32_t index, int32_t byte);
// The text without count characters from index; out of range, unchanged.
std::string Text_Delete(const char* text, int32_t index, int32_t count);
// part put before the character at position, held to 1 .. length + 1.
std::string Text_Insert(const char* part, const char* text, int32_t position);
std::string Text_Lower(const char* text);
std::string Text_Upper(const char* text);
// count copies; empty for count <= 0. Beyond 2^31 - 1 bytes, out of memory.
std::string Text_Repeat(const char* text, int32_t count);
// Only the ASCII letters, digits, or both.
std::string Text_Letters(const char* text);
std::string Text_Digits(const char* text);
std::string Text_LettersDigits(const char* text);
// The first (or every) occurrence of needle replaced, left to right.
std::string Text_Replace(const char* text, const char* needle, const char* replacement);
std::string Text_ReplaceAll(const char* text, const char* needle, const char* replacement);
