/*
 * Checks a growable byte stream that keeps one buffer, one size and one signed position. Writes go
 * in at the position and move it on, growing the buffer when needed, and reads take the bytes back
 * from wherever Seek or SetPosition puts it. The size covers the whole buffer, including
 * zero-filled room not yet written, while ToHex goes by the position, so the tests set the
 * position with care before they compare. Later cases cover memory the stream does not own, copies
 * between streams and undoing a byte permutation.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/ByteScramble.h"
#include "Platform/MemoryManager.h"
#include "Platform/MemoryStream.h"

namespace MemoryStream_test {

namespace {
// ToHex hands over a block that the caller must release through MemoryManager_Free. A null result
// becomes "(null)", so a mismatch shows up as text instead of building a string from a null
// pointer.
std::string HexOf(const MemoryStream& s)
{
    char* text = s.ToHex();
    std::string result = text ? text : "(null)";
    MemoryManager_Free(text);
    return result;
}

// Takes m_size bytes whatever the position is, unlike HexOf, so it can be used on a stream that
// has been rewound.
std::vector<uint8_t> BytesOf(const MemoryStream& s)
{
    return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + s.m_size);
}
} // namespace

TEST(MemoryStream, GrowsByDoublingOrToTheExactFit)
{
    // A stream of size 0 has no buffer. Doubling 0 gives nothing, so the first write grows to the
    // 4 bytes it needs; the next two sizes, 8 and 16, are both the double and the exact fit.
    MemoryStream s(0);
    EXPECT_EQ(s.GetBuffer(), nullptr);
    s.WriteInt32(1);
    EXPECT_EQ(s.GetSize(), 4);
    s.WriteInt32(2);
    EXPECT_EQ(s.GetSize(), 8);
    s.WriteInt64(3);
    EXPECT_EQ(s.GetSize(), 16);

    MemoryStream t(16);
    // Writing 10 bytes at 12 ends at 22, past 16, so the size doubles to 32. Bytes 22 to 31 then
    // count towards the size though nothing wrote them.
    t.SetPosition(12);
    const char ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(t.Write(ten, 10), 10);
    EXPECT_EQ(t.GetSize(), 32);
    EXPECT_EQ(t.GetPosition(), 22);
    EXPECT_EQ(t.GetBuffer()[21], 10);
    EXPECT_EQ(t.GetBuffer()[22], 0); // grown bytes are zero-filled

    EXPECT_EQ(t.Write(nullptr, 4), 0);
    EXPECT_EQ(t.Write(ten, 0), 0);
    // 0x80000000 is one more than the largest int32_t. Such a count is refused with 0, like a null
    // source, and the position stays put.
    EXPECT_EQ(t.Write(ten, 0x80000000LL), 0);
    EXPECT_EQ(t.GetPosition(), 22);
}

TEST(MemoryStream, ValuesAreLittleEndianAndReadsPastTheEndGiveZero)
{
    MemoryStream s(0);
    s.WriteInt32(1);
    EXPECT_EQ(HexOf(s), "01000000");
    s.WriteInt64(-2);
    s.WriteDouble(1.5);
    // The 20 written bytes give 40 digits. The buffer has grown from 12 to 24 bytes by now, but
    // the four spare ones are left out because the text ends at the position.
    EXPECT_EQ(HexOf(s), "01000000FEFFFFFFFFFFFFFF000000000000F83F");

    s.Seek(0, 0);
    EXPECT_EQ(s.ReadInt32(), 1);
    EXPECT_EQ(s.ReadInt64(), -2);
    EXPECT_EQ(s.ReadDouble(), 1.5);

    // Fewer bytes than the width: 0 and no move.
    s.Seek(-3, 2);
    int32_t before = s.GetPosition();
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.ReadInt64(), 0);
    EXPECT_EQ(s.ReadDouble(), 0.0);
    EXPECT_EQ(s.GetPosition(), before);
    char b[8];
    EXPECT_EQ(s.Read(b, 8), 3);
    EXPECT_EQ(s.Read(b, 8), 0);
    EXPECT_EQ(s.Read(nullptr, 8), 0);
}

TEST(MemoryStream, SeekOrigins)
{
    MemoryStream s(20);
    s.SetPosition(10);
    EXPECT_EQ(s.Seek(-4, 1), 6);
    EXPECT_EQ(s.Seek(3, 0), 3);
    EXPECT_EQ(s.Seek(-5, 2), 15);
    // Origins 0, 1 and 2 count from the start, the position and the size; 20 - 5 gives 15 above.
    // An unknown origin such as 7 leaves the position alone and returns it.
    EXPECT_EQ(s.Seek(100, 7), 15);
}

TEST(MemoryStream, APositionBeforeTheStartNeitherReadsNorWrites)
{
    MemoryStream s(8);
    // Seek accepts a target before the start and stores -4 as it is. Reads and writes must then
    // check for it themselves, or they would touch memory in front of the buffer.
    s.Seek(-4, 0);
    char b[4] = {1, 2, 3, 4};
    EXPECT_EQ(s.Read(b, 4), 0);
    EXPECT_EQ(s.ReadInt32(), 0);
    EXPECT_EQ(s.Write(b, 4), 0);
    s.WriteInt32(7);
    s.WriteDouble(1.0);
    EXPECT_EQ(s.GetPosition(), -4);
    EXPECT_EQ(s.GetSize(), 8);
    EXPECT_EQ(s.ReadString(), nullptr);
}

TEST(MemoryStream, StringsCarryAU32Length)
{
    MemoryStream s(0);
    s.WriteString("abc");
    s.WriteString(nullptr);
    s.WriteString("");
    // The length counts the characters without a terminator, and none is stored. A null text is
    // written as length 0, so it reads back as null.
    EXPECT_EQ(HexOf(s), "03000000616263" "00000000" "00000000");

    s.Seek(0, 0);
    // The text comes back in a block of its own with a terminator added, and the caller frees it.
    char* text = s.ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    MemoryManager_Free(text);
    EXPECT_EQ(s.ReadString(), nullptr);
    EXPECT_EQ(s.ReadString(), nullptr);
    // Fewer than 4 bytes left.
    s.Seek(-2, 2);
    EXPECT_EQ(s.ReadString(), nullptr);
}

TEST(MemoryStream, AStringLengthBeyondTheDataReadsOnlyWhatIsThere)
{
    MemoryStream s(0);
    s.WriteInt32(-1); // 4 GB - 1
    s.Write("abc", 3);
    // The 7 bytes written left a size of 8 through doubling. Without this cut the spare zero byte
    // would count as data and the read would end at 8 instead of 7.
    s.m_size = 7;     // exactly the written bytes
    s.Seek(0, 0);
    char* text = s.ReadString();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "abc");
    MemoryManager_Free(text);
    EXPECT_EQ(s.GetPosition(), 7);
}

TEST(MemoryStream, HexTextRoundTrips)
{
    MemoryStream s(0);
    // Single-byte writes double the size through the powers of two, so it is exactly 256 at the
    // end, with no spare bytes to upset the comparison below.
    for (int i = 0; i < 256; ++i) {
        uint8_t b = (uint8_t)i;
        s.Write(&b, 1);
    }
    std::string hex = HexOf(s);
    ASSERT_EQ(hex.size(), 512u);
    EXPECT_EQ(hex.substr(0, 8), "00010203");
    EXPECT_EQ(hex.substr(504), "FCFDFEFF");

    MemoryStream t(0);
    t.FromHex(hex.c_str());
    EXPECT_EQ(t.GetPosition(), 0);
    ASSERT_EQ(t.GetSize(), 256);
    EXPECT_EQ(BytesOf(t), std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + 256));
    // FromHex rewinds to 0, where ToHex has nothing to convert, so the position must go to the end
    // first.
    t.Seek(0, 2);
    EXPECT_EQ(HexOf(t), hex);
}

// The number of valid pairs sets the new size, but decoding starts at the front of the text and
// does not skip bad pairs. In "0G1122" the pairs 11 and 22 count, giving size 2, and the bytes
// come from "0G" and "11".
TEST(MemoryStream, FromHexCountsWellFormedPairs)
{
    struct Case {
        const char* text;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"0aFF", {0x0A, 0xFF}},
        {"0aF", {0x0A}},               // the last single digit is ignored
        {"0G1122", {0x00, 0x11}},      // two pairs count; the first two are decoded
        {"zz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting with size 4 and position 3 makes it visible that both are replaced.
        MemoryStream s(4);
        s.SetPosition(3);
        s.FromHex(c.text);
        EXPECT_EQ(s.GetPosition(), 0);
        ASSERT_EQ(s.GetSize(), (int)c.bytes.size());
        EXPECT_EQ(BytesOf(s), c.bytes);
    }
    MemoryStream s(0);
    s.WriteInt32(5);
    s.FromHex("");
    EXPECT_EQ(s.GetPosition(), 4);
    EXPECT_EQ(s.GetSize(), 4);
}

TEST(MemoryStream, ToHexNeedsAPositionAndStopsAtTheSize)
{
    MemoryStream s(4);
    EXPECT_EQ(s.ToHex(), nullptr);
    s.GetBuffer()[0] = 0xAB;
    // Position 100 lies beyond the 4 bytes held, so the text must stop at the size.
    s.SetPosition(100);
    EXPECT_EQ(HexOf(s), "AB000000");
}

TEST(MemoryStream, AttachedMemoryIsNeverFreedOrReallocated)
{
    // This array is on the stack, so a stream that tried to free or reallocate it would corrupt
    // the heap. The inner block makes the destructor run before the last check.
    uint8_t foreign[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    {
        MemoryStream s(0);
        s.m_notOwned = true;
        s.Attach(foreign, sizeof foreign);
        EXPECT_EQ(s.ReadInt32(), 0x04030201);
        s.WriteInt32(0x0D0C0B0A);
        EXPECT_EQ(foreign[4], 0x0A);
        // Growing turns the view into an owned copy.
        s.WriteInt32(0x11223344);
        EXPECT_NE(s.GetBuffer(), foreign);
        EXPECT_FALSE(s.m_notOwned);
        EXPECT_EQ(s.GetBuffer()[4], 0x0A);
        EXPECT_EQ(s.GetBuffer()[8], 0x44);
        EXPECT_EQ(foreign[7], 0x0D);
    }
    EXPECT_EQ(foreign[0], 1);
}

TEST(MemoryStream, CopyFromAsViewCopyOrWholeContent)
{
    MemoryStream src(0);
    src.Write("abcdefgh", 8);

    MemoryStream view(4); // its own block is released when it becomes a view
    // Starting at 1, the view covers "bcd" inside the source's own buffer. Both positions move on
    // by 3, and the source has to outlive the view.
    src.SetPosition(1);
    view.CopyFrom(&src, 3, true);
    EXPECT_TRUE(view.m_notOwned);
    EXPECT_EQ(view.GetBuffer(), src.GetBuffer() + 1);
    EXPECT_EQ(view.GetSize(), 3);
    EXPECT_EQ(view.GetPosition(), 3);
    EXPECT_EQ(src.GetPosition(), 4);

    // A view never reaches past the source's data.
    MemoryStream cut(0);
    cut.CopyFrom(&src, 100, true);
    EXPECT_EQ(cut.GetSize(), 4);
    EXPECT_EQ(src.GetPosition(), 8);

    MemoryStream copy(0);
    src.SetPosition(5);
    copy.CopyFrom(&src, 10, false);
    EXPECT_EQ(copy.GetPosition(), 3);
    EXPECT_EQ(std::string((char*)copy.GetBuffer(), 3), "fgh");
    EXPECT_EQ(src.GetPosition(), 8);

    MemoryStream whole(0);
    // Count 0 means the whole content from the start, so the position of 2 is ignored. It also
    // overrides the request for a view.
    src.SetPosition(2);
    whole.CopyFrom(&src, 0, true);
    EXPECT_FALSE(whole.m_notOwned); // the copy is owned and freed with the stream
    EXPECT_EQ(whole.GetPosition(), 8);
    EXPECT_EQ(std::string((char*)whole.GetBuffer(), 8), "abcdefgh");
    EXPECT_EQ(src.GetPosition(), 8);

    // Copying into a view leaves the viewed memory alone.
    view.SetPosition(0);
    view.CopyFrom(&whole, 0, false);
    EXPECT_FALSE(view.m_notOwned);
    EXPECT_EQ(std::string((char*)src.GetBuffer(), 8), "abcdefgh");
}

TEST(MemoryStream, UnscrambleInvertsTheArchivePermutation)
{
    const uint32_t seed = 0x5EEDu;
    uint8_t table[256];
    ByteScramble_BuildTable(seed, table);
    int moved = 0;
    for (int i = 0; i < 256; ++i) moved += table[i] != i;
    // Guards the checks below: with a table close to the identity they would pass even if
    // Unscramble did nothing.
    EXPECT_GT(moved, 200);

    const std::string plain = "show_debug_message(\"hello\");";
    MemoryStream s(0);
    // Scrambling replaces a byte c with table[c], and Unscramble has to apply the inverse mapping
    // for the same seed. The "tail" bytes are written plain and lie past the count, so they must
    // stay as they are.
    for (unsigned char c : plain) s.Write(&table[c], 1);
    s.Write("tail", 4);
    s.Unscramble(seed, 0, (int64_t)plain.size());
    EXPECT_EQ(std::string((char*)s.GetBuffer(), plain.size() + 4), plain + "tail");

    // Count 0 runs to the end; ranges outside the stream are cut.
    MemoryStream t(0);
    for (unsigned char c : plain) t.Write(&table[c], 1);
    t.Unscramble(seed, 2, 0);
    EXPECT_EQ(std::string((char*)t.GetBuffer() + 2, plain.size() - 2), plain.substr(2));
    // Byte 0 lies before the start offset of 2 and so keeps its scrambled value.
    EXPECT_EQ(t.GetBuffer()[0], table[(unsigned char)plain[0]]);
    // One range begins before the stream and the other lies wholly behind it. No result is
    // compared; the calls just have to return.
    t.Unscramble(seed, -100, 1 << 30);
    t.Unscramble(seed, 1 << 30, 10);
}

}  // namespace MemoryStream_test
