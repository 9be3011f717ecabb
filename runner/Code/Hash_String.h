// Name hashing of the variable-name maps.
#pragma once
#include <cstddef>
#include <cstdint>

// MurmurHash3, x86 32-bit form.
uint32_t Hash_Murmur3(const void* bytes, size_t length, uint32_t seed);
// Hash_Murmur3 of the string's bytes without the NUL, seed 0.
uint32_t Hash_String(const char* text);
// Byte-by-byte equality of two NUL-terminated strings.
bool String_Equal(const char* a, const char* b);
