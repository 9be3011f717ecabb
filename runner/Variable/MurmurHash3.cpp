/*
 * Hashes a byte range to 32 bits by mixing in whole four-byte blocks, then the one to three bytes
 * left over, then the length and a final scramble.
 */
#include "Variable/MurmurHash3.h"

#include <cstring>

namespace {
inline uint32_t Rotl(uint32_t x, int r)
{
    // r must be 1 to 31, since a shift by 32 is undefined.
    return (x << r) | (x >> (32 - r));
}
} // namespace

uint32_t MurmurHash3_32(const void* data, size_t length, uint32_t seed)
{
    const auto* bytes = static_cast<const uint8_t*>(data);
    const size_t blocks = length / 4;
    const uint32_t c1 = 0xcc9e2d51u;
    const uint32_t c2 = 0x1b873593u;
    uint32_t h = seed;
    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        // Copying allows unaligned data; the block is read in the machine's own byte order, which
        // the hash therefore depends on.
        std::memcpy(&k, bytes + i * 4, 4);
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
        h = Rotl(h, 13);
        h = h * 5 + 0xe6546b64u;
    }
    const uint8_t* tail = bytes + blocks * 4;
    uint32_t k = 0;
    // A length of 7 gives one block and three tail bytes, entering at case 3 and falling through.
    switch (length & 3) {
    case 3: k ^= (uint32_t)tail[2] << 16; [[fallthrough]];
    case 2: k ^= (uint32_t)tail[1] << 8; [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = Rotl(k, 15);
        k *= c2;
        h ^= k;
    }
    // Zero tail bytes leave h unchanged, so the length is what tells such inputs apart.
    h ^= (uint32_t)length;
    h ^= h >> 16;
    h *= 0x85ebca6bu;
    h ^= h >> 13;
    h *= 0xc2b2ae35u;
    h ^= h >> 16;
    return h;
}
