/*
 * Checks the MD5 and SHA-1 digests against published test vectors, and the state a SHA-1 context
 * keeps after misuse. Both follow the order init, any number of updates, final. The helpers run
 * that order and turn the result into lower-case hex for comparison.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Support/Digest_Md5.h"
#include "Support/Digest_Sha1.h"

namespace Digest_test {

namespace {
// An empty message makes no update call at all, so the digest comes from init and final alone. The
// last piece may be shorter: 80 characters in sevens are eleven full pieces and one of 3. A piece
// of 0 would never end the loop.
std::string Md5Hex(const std::string& message, size_t piece)
{
    Md5Context c;
    Digest_Md5Init(&c);
    for (size_t i = 0; i < message.size(); i += piece) {
        Digest_Md5Update(&c, message.data() + i, std::min(piece, message.size() - i));
    }
    Digest_Md5Final(&c);
    std::string hex;
    char b[3];
    for (uint8_t v : c.digest) {
        std::snprintf(b, sizeof b, "%02x", v);
        hex += b;
    }
    return hex;
}

// Prints the state words as numbers, high digit first, so the text does not depend on the
// machine's byte order. Five words of 8 digits need 41 bytes with the terminator.
std::string Sha1Words(const Sha1Context& c)
{
    char b[48];
    std::snprintf(b, sizeof b, "%08x%08x%08x%08x%08x", c.state[0], c.state[1], c.state[2], c.state[3],
                  c.state[4]);
    return b;
}

std::string Sha1Hex(const std::string& message, int repeat)
{
    Sha1Context c;
    Digest_Sha1Init(&c);
    for (int i = 0; i < repeat; ++i) Digest_Sha1Update(&c, message.data(), message.size());
    EXPECT_TRUE(Digest_Sha1Final(&c));
    return Sha1Words(c);
}
} // namespace

TEST(DigestMd5, MatchesTheStandardTestSuite)
{
    struct Case {
        const char* message;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Whole, and in pieces that straddle the 64-byte blocks.
        EXPECT_EQ(Md5Hex(c.message, 1000), c.digest);
        EXPECT_EQ(Md5Hex(c.message, 7), c.digest);
    }
}

TEST(DigestSha1, MatchesTheStandardTestVectors)
{
    EXPECT_EQ(Sha1Hex("abc", 1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // At 56 bytes the message leaves no room in its block for the padding and the 8-byte length,
    // so finishing needs a second block.
    EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1),
              "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Sha1Hex("a", 1000000), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    // Each update is exactly one 64-byte block.
    EXPECT_EQ(Sha1Hex("0123456701234567012345670123456701234567012345670123456701234567", 10),
              "dea356a2cddd90c7a7ecedc5ebb563934f460452");
}

TEST(DigestSha1, AddingToAFinishedContextCorruptsIt)
{
    Sha1Context c;
    Digest_Sha1Init(&c);
    Digest_Sha1Update(&c, "abc", 3);
    ASSERT_TRUE(Digest_Sha1Final(&c));
    // A second finish changes nothing.
    ASSERT_TRUE(Digest_Sha1Final(&c));
    EXPECT_EQ(Sha1Words(c), "a9993e364706816aba3e25717850c26c9cd0d89d");

    Digest_Sha1Update(&c, "d", 1);
    EXPECT_TRUE(c.corrupted);
    EXPECT_FALSE(Digest_Sha1Final(&c));
    // The refused update left the finished digest as it was.
    EXPECT_EQ(Sha1Words(c), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(DigestSha1, ABitCountPastSixtyFourBitsCorruptsTheContext)
{
    Sha1Context c;
    Digest_Sha1Init(&c);
    // The count starts 8 bits short of 2^64. Two more bytes add 16 bits, which no longer fit in
    // the two words.
    c.lengthLow = 0xFFFFFFF8u;
    c.lengthHigh = 0xFFFFFFFFu;
    Digest_Sha1Update(&c, "xy", 2);
    EXPECT_TRUE(c.corrupted);
    EXPECT_FALSE(Digest_Sha1Final(&c));
}

}  // namespace Digest_test
