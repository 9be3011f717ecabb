#include "Platform/ByteScramble.h"

#include <utility>

namespace {
// Enough neighbour swaps to carry every byte well away from its own value.
constexpr int kSwapCount = 4096;
} // namespace

void ByteScramble_BuildTable(uint32_t seed, uint8_t table[256])
{
    for (int i = 0; i < 256; ++i) table[i] = (uint8_t)i;
    uint32_t x = seed;
    for (int k = 0; k < kSwapCount; ++k) {
        x = x * 1664525u + 1013904223u;
        int p = (int)((x >> 8) % 255u);
        std::swap(table[p], table[p + 1]);
    }
}

void ByteScramble_BuildInverse(uint32_t seed, uint8_t inverse[256])
{
    uint8_t table[256];
    ByteScramble_BuildTable(seed, table);
    for (int i = 0; i < 256; ++i) inverse[table[i]] = (uint8_t)i;
}
