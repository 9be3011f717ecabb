// Searching, cutting and joining UTF-8 texts by characters (the lead-byte
// rule of Utf8.h). Texts made here are memory-manager blocks owned by the
// caller; an "owned text" argument is such a block or null.
#pragma once
#include <cstdint>

// The 0-based character position of the first occurrence of needle in
// text; -1 when absent or when either text is empty or null.
int Utf8_IndexOf(const char* needle, const char* text);
// Replaces *out (freed) by a new text of up to count characters of source
// from the 0-based character start; empty when start is past the end.
void Utf8_Substring(char** out, const char* source, int start, int count);
// Replaces *out (freed) by text with the first (or every) occurrence of
// needle replaced, scanning left to right and never rescanning a
// replacement. An empty needle or text gives a copy of text.
void Utf8_Replace(char** out, const char* text, const char* needle, const char* replacement, bool all);
// Removes count characters from the 1-based index in place; count <= 0 or
// an index outside 1 to the length changes nothing, and count is limited to
// what remains.
void Utf8_DeleteRange(char* text, int index, int count);
// The start of the last character equal to either code point, scanning back
// from the end; null when none.
const char* Utf8_FindLastOf(const char* text, uint32_t first, uint32_t second);
// A new owned copy of n bytes of text, terminated.
char* Text_CopyBytes(const char* text, int64_t n);
