// 32-bit MurmurHash3 (x86 variant), used to hash variable names.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t MurmurHash3_32(const void* data, size_t length, uint32_t seed);
