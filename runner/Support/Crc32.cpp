/*
 * Computes the running CRC-32 eight bytes at a time, with a bytewise loop for the rest. The tables
 * are constants built by the compiler, so no call order is needed. Crc32_Bytes and Crc32_String
 * end in Crc32_Update, while Crc32_Eight is its eight-byte step written out once.
 */
#include "Support/Crc32.h"

#include <array>
#include <cstring>

namespace {

// s_tables[0] is the byte-at-a-time table; s_tables[k] advances a byte's
// contribution by k more bytes, so eight bytes are folded in with eight
// lookups and no dependency between them.
using Tables = std::array<std::array<uint32_t, 256>, 8>;

constexpr Tables MakeTables()
{
    Tables t{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[0][i] = c;
    }
    // Row 0 must be complete first, as each later row looks up arbitrary entries of it.
    for (uint32_t i = 0; i < 256; ++i)
        for (size_t k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
    return t;
}

constexpr Tables s_tables = MakeTables();

} // namespace

void Crc32_Init() {}

uint32_t Crc32_Update(const void* data, size_t length, uint32_t running)
{
    const auto* p = static_cast<const uint8_t*>(data);
    // Null leaves the running value unchanged, whatever the length.
    if (!p) return running;
    for (; length >= 8; length -= 8, p += 8) {
        uint32_t low, high;
        std::memcpy(&low, p, 4);
        std::memcpy(&high, p + 4, 4);
        // The running value covers four bytes, so it only mixes into the first word. Taking the
        // low byte as the first one in memory requires a little-endian host.
        low ^= running;
        running = s_tables[7][low & 0xFF] ^ s_tables[6][(low >> 8) & 0xFF] ^ s_tables[5][(low >> 16) & 0xFF] ^
                  s_tables[4][low >> 24] ^ s_tables[3][high & 0xFF] ^ s_tables[2][(high >> 8) & 0xFF] ^
                  s_tables[1][(high >> 16) & 0xFF] ^ s_tables[0][high >> 24];
    }
    for (; length > 0; --length, ++p) running = (running >> 8) ^ s_tables[0][(running ^ *p) & 0xFF];
    return running;
}

uint32_t Crc32_Bytes(const void* data, size_t length)
{
    // With no final inversion, a result can be passed back to Crc32_Update as the running value to
    // append more bytes.
    return Crc32_Update(data, length, 0xFFFFFFFFu);
}

uint32_t Crc32_Eight(const void* data)
{
    uint32_t low, high;
    std::memcpy(&low, data, 4);
    std::memcpy(&high, static_cast<const uint8_t*>(data) + 4, 4);
    low ^= 0xFFFFFFFFu;
    return s_tables[7][low & 0xFF] ^ s_tables[6][(low >> 8) & 0xFF] ^ s_tables[5][(low >> 16) & 0xFF] ^
           s_tables[4][low >> 24] ^ s_tables[3][high & 0xFF] ^ s_tables[2][(high >> 8) & 0xFF] ^
           s_tables[1][(high >> 16) & 0xFF] ^ s_tables[0][high >> 24];
}

uint32_t Crc32_String(const char* text)
{
    if (!text) return 0xFFFFFFFFu;
    return Crc32_Bytes(text, std::strlen(text));
}
