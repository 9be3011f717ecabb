/*
 * Checks a CRC-32 that starts from all ones and returns the register without the usual final
 * inversion. Known values fix the convention, a split text shows that the register can be carried
 * from call to call, and a bit-by-bit reference covers lengths and alignments.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "Support/Crc32.h"

namespace Crc32_test {

TEST(Crc32, IsTheComplementOfTheUsualCrcWithNoFinalInversion)
{
    struct Case {
        const char* text;
        uint32_t expected;
    };
    const Case cases[] = {
        {"", 0xFFFFFFFFu},
        {"abc", 0xCADBBE3Du},       // usual CRC-32 0x352441C2
        {"123456789", 0x340BC6D9u}, // usual CRC-32 0xCBF43926
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Crc32_Bytes(c.text, std::strlen(c.text)), c.expected);
        EXPECT_EQ(Crc32_String(c.text), c.expected);
    }
    // A null text counts as an empty one.
    EXPECT_EQ(Crc32_String(nullptr), 0xFFFFFFFFu);
}

TEST(Crc32, UpdateInPiecesMatchesOneCall)
{
    Crc32_Init();
    const char text[] = "The quick brown fox jumps over the lazy dog";
    size_t n = std::strlen(text);
    // The start value is the CRC of no bytes, so the first piece needs no special case.
    uint32_t running = 0xFFFFFFFFu;
    running = Crc32_Update(text, 10, running);
    running = Crc32_Update(text + 10, n - 10, running);
    EXPECT_EQ(running, Crc32_Bytes(text, n));
    EXPECT_EQ(running, ~0x414FA339u);
}

// Every length and alignment, eight bytes at a time or not, gives what the
// bit-by-bit definition gives.
TEST(Crc32, AgreesWithTheBitwiseDefinitionAtEveryLengthAndAlignment)
{
    uint8_t data[80];
    uint32_t seed = 1;
    for (uint8_t& b : data) {
        seed = seed * 1664525u + 1013904223u;
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        b = uint8_t(seed >> 24);
    }
    const auto bitwise = [](const uint8_t* p, size_t n) {
        uint32_t c = 0xFFFFFFFFu;
        for (size_t i = 0; i < n; ++i) {
            c ^= p[i];
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        return c;
    };
    // Eight consecutive starts meet each alignment of an eight-byte word, and the longest run from
    // each start ends exactly at the end of data.
    for (size_t start = 0; start < 8; ++start)
        for (size_t n = 0; start + n <= sizeof data; ++n)
            ASSERT_EQ(Crc32_Bytes(data + start, n), bitwise(data + start, n)) << start << " " << n;
}

}  // namespace Crc32_test
