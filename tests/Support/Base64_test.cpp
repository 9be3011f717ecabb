#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Support/Base64.h"

namespace Base64_test {

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    struct Case {
        const char* bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abcd", "YWJjZA=="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        size_t n = std::strlen(c.bytes);
        char encoded[16];
        std::memset(encoded, 'X', sizeof encoded);
        Base64_Encode(c.bytes, n, encoded);
        EXPECT_STREQ(encoded, c.text);
        EXPECT_EQ(std::strlen(encoded) + 1, 4 * ((n + 2) / 3) + 1);

        uint8_t decoded[16];
        std::memset(decoded, 0xAA, sizeof decoded);
        EXPECT_EQ(Base64_Decode(c.text, decoded, sizeof decoded, true), n);
        EXPECT_EQ(std::string((const char*)decoded), c.bytes);
    }
}

TEST(Base64, DecodingStopsAtStrayCharactersAndRespectsCapacity)
{
    uint8_t out[8];
    std::memset(out, 0xAA, sizeof out);
    // "!" ends the data: one full group, then a last group of two characters.
    EXPECT_EQ(Base64_Decode("Zm9vYg!Zm9v", out, sizeof out, true), 4u);
    EXPECT_EQ(std::string((const char*)out), "foob");

    // At most capacity - 1 bytes; the terminator takes the last place.
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(Base64_Decode("Zm9vYmFy", out, 4, true), 3u);
    EXPECT_EQ(std::string((const char*)out), "foo");

    // Without the terminator flag the byte after the data is left alone.
    std::memset(out, 0xAA, sizeof out);
    EXPECT_EQ(Base64_Decode("Zm9v", out, sizeof out, false), 3u);
    EXPECT_EQ(out[3], 0xAA);

    // A last group of a single character carries no byte.
    EXPECT_EQ(Base64_Decode("Zm9vY", out, sizeof out, true), 3u);
    EXPECT_EQ(Base64_Decode("abc", out, 0, true), 0u);
}

}  // namespace Base64_test
