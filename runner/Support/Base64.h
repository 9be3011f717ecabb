// Base64 with the RFC 4648 alphabet and "=" padding, no line breaks.
#pragma once
#include <cstddef>
#include <cstdint>

// Writes the text of `length` bytes and a terminating zero into `output`,
// which must hold 4 * ceil(length / 3) + 1 bytes.
void Base64_Encode(const void* data, size_t length, char* output);
// Decodes up to the first "=", the first character outside the alphabet or
// the end of the text, writing at most capacity - 1 bytes; with
// addTerminator set and room left, a zero byte follows. Returns the number of
// data bytes written.
size_t Base64_Decode(const char* text, uint8_t* output, size_t capacity, bool addTerminator);
