// Narrowing of UTF-16 texts that are known to be plain ASCII (file names the
// user picked): each unit keeps its low byte, nothing is converted.
#pragma once

// A new zero-terminated memory-manager text of the same length; null for null.
char* String_NarrowFromWide(const char16_t* text);
