/*
 * Drives the buffer builtins by name through the fixture's Call and checks answers, reports and
 * bytes. A buffer is known to scripts by a number, counted from 0 in a fresh table; the tests turn
 * it into an IBuffer with Buffer_Get to fill or inspect the block without going through the
 * builtins under test. Failures show as negative answers, as messages or as both, depending on the
 * builtin, so many tests check the message count too. The last message stays until it is cleared.
 */
#include <cstring>
#include <string>

#include "Buffer/BufferTestFixture.h"
#include "Code/RValue.h"
#include "Code/ValueConvert.h"

namespace Function_Buffer_test {

namespace {

using BufferBuiltins = BufferTest;

// A value that is no string, or a string without text, becomes a visible marker, so the comparison
// fails with a readable difference instead of building a std::string from a null pointer.
std::string TextOf(const RValue& v)
{
    const char* t = RValue_Kind(&v) == VALUE_STRING ? RValue_GetText(&v) : nullptr;
    return t ? t : "<none>";
}

TEST_F(BufferBuiltins, CreateChecksSizeAndAlignment)
{
    const struct {
        double size, alignment;
        const char* message;
    } bad[] = {{0, 1, "buffer_create: Illegal size"},
               {-4, 1, "buffer_create: Illegal size"},
               {8, 0, "buffer_create: Illegal alignment size"},
               {8, 2048, "buffer_create: Illegal alignment size"}};
    for (const auto& c : bad) {
        // Neighbouring rows expect the same text, so without clearing, the message of one row
        // could satisfy the check of the next.
        Error_ClearLastRuntimeMessage();
        RValue r = Call("buffer_create", Num(c.size), Num(BUFFER_FIXED), Num(c.alignment));
        EXPECT_EQ(r.val, -1.0);
        EXPECT_STREQ(Error_LastRuntimeMessage(), c.message);
    }
    EXPECT_EQ(Buffer_TableSize(), 0);
    // The refused requests used up no table entry, so the first good buffer gets number 0.
    EXPECT_EQ(Call("buffer_create", Num(8), Num(BUFFER_FIXED), Num(4)).val, 0.0);
}

TEST_F(BufferBuiltins, ReadPastTheEndReportsForStandardButNotFastBuffers)
{
    const double fixed = Call("buffer_create", Num(1), Num(BUFFER_FIXED), Num(1)).val;
    // Position 1 is the end of a one-byte buffer: the seek itself is allowed, and only the read
    // that follows has no byte left.
    Call("buffer_seek", Num(fixed), Num(BUFFER_SEEK_START), Num(1));
    RValue r = Call("buffer_read", Num(fixed), Num(BUFFER_U8));
    EXPECT_EQ(r.val, 0.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Attempting to read from outside the buffer, returning 0");
    EXPECT_EQ(Error_RuntimeMessageCount(), 1);

    Error_ClearLastRuntimeMessage();
    const double fast = Call("buffer_create", Num(1), Num(BUFFER_FAST), Num(1)).val;
    Call("buffer_seek", Num(fast), Num(BUFFER_SEEK_START), Num(1));
    r = Call("buffer_read", Num(fast), Num(BUFFER_U8));
    EXPECT_EQ(r.val, 0.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    // -4 is an answer of its own, apart from -1 for an unknown buffer and -2 for a write that
    // finds no room.
    EXPECT_EQ(Call("buffer_write", Num(fast), Num(BUFFER_U16), Num(1)).val, -4.0);
}

TEST_F(BufferBuiltins, UnknownIdsAndCopyChecks)
{
    Call("buffer_delete", Num(7)); // silent
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    // Asking for type or alignment of an unknown buffer fails quietly with -1, while asking for
    // its size, below, also reports.
    EXPECT_EQ(Call("buffer_get_type", Num(7)).val, -1.0);
    EXPECT_EQ(Call("buffer_get_alignment", Num(7)).val, -1.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    EXPECT_EQ(Call("buffer_get_size", Num(7)).val, -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal Buffer Index");
    EXPECT_EQ(Call("buffer_write", Num(7), Num(BUFFER_U8), Num(1)).val, -1.0);

    const double a = Call("buffer_create", Num(4), Num(BUFFER_FIXED), Num(1)).val;
    Call("buffer_copy", Num(a), Num(0), Num(4), Num(a), Num(0));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Source and Destination buffers can't be the same");
    Call("buffer_copy", Num(a), Num(0), Num(4), Num(9), Num(0));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal Source Buffer Index");
    Call("buffer_get_address", Num(9));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "buffer_get_address: Illegal Buffer Index");
}

TEST_F(BufferBuiltins, ExistsAcceptsNumbersAndTexts)
{
    // Makes buffers 0 to 3, so "3" names the last one and 4 is the first unused number.
    for (int i = 0; i < 4; ++i) Call("buffer_create", Num(4), Num(BUFFER_GROW), Num(2));
    RValue r = Call("buffer_exists", Text("3"));
    EXPECT_EQ(RValue_Kind(&r), uint32_t(VALUE_BOOL));
    EXPECT_EQ(r.val, 1.0);
    // An undefined value counts as no buffer; it is answered with 0 and, as the last check shows,
    // not reported.
    RValue undefined;
    RValue_SetUndefined(&undefined);
    EXPECT_EQ(Call("buffer_exists", undefined).val, 0.0);
    EXPECT_EQ(Call("buffer_exists", Num(4)).val, 0.0);
    EXPECT_EQ(Call("buffer_get_type", Text("2")).val, double(BUFFER_GROW));
    EXPECT_EQ(Call("buffer_get_alignment", Num(1)).val, 2.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(BufferBuiltins, NegativeResizeIsRefused)
{
    const double id = Call("buffer_create", Num(8), Num(BUFFER_FIXED), Num(1)).val;
    // A negative size leaves the old block in place; the smaller positive size afterwards shows
    // that resizing does work on this buffer.
    Call("buffer_resize", Num(id), Num(-5));
    EXPECT_EQ(Call("buffer_get_size", Num(id)).val, 8.0);
    Call("buffer_resize", Num(id), Num(3));
    EXPECT_EQ(Call("buffer_get_size", Num(id)).val, 3.0);
}

// Sizes near the 32-bit limit: every request whose block cannot be made is
// refused with the builtin's failure answer and leaves the buffer as it was.
TEST_F(BufferBuiltins, SizesNearTheLimitAreRefusedAndLeaveTheBufferIntact)
{
    constexpr double kIntMax = 2147483647.0;
    constexpr double kGiB = 1073741824.0;
    enum Op { Resize, WriteAt, CopyTo };
    // Each row hits the limit differently. Size 2147483645 rounded up to a multiple of 4 is
    // 2147483648, one above INT_MAX. A four-byte write at 2147483645 ends past INT_MAX by itself.
    // At 2147482623 it would still end below, but the next multiple of 1024 is again 2147483648.
    // The copy adds 8 bytes at 2147483643.
    const struct {
        const char* name;
        double kind, alignment;
        Op op;
        double where; // the new size, the write position or the copy offset
        // What buffer_write must answer. Resize and copy rows hold 0 because r keeps its preset
        // value in those cases.
        double answer;
    } cases[] = {
        {"resize to INT_MAX", BUFFER_FIXED, 1, Resize, kIntMax, 0},
        {"resize whose block passes INT_MAX", BUFFER_GROW, 4, Resize, kIntMax - 2, 0},
        {"resize below 0", BUFFER_FIXED, 1, Resize, -1, 0},
        {"grow write ending past INT_MAX", BUFFER_GROW, 1, WriteAt, kIntMax - 2, -2},
        {"grow write past the largest block", BUFFER_GROW, 1024, WriteAt, kIntMax - 1024, -2},
        {"fixed write seeked past the end", BUFFER_FIXED, 1, WriteAt, kGiB + 1, -2},
        {"wrap write seeked near INT_MAX", BUFFER_WRAP, 1, WriteAt, kIntMax, 0},
        {"copy into a grow buffer past INT_MAX", BUFFER_GROW, 1, CopyTo, kIntMax - 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double id = Call("buffer_create", Num(8), Num(c.kind), Num(c.alignment)).val;
        ASSERT_GE(id, 0.0);
        IBuffer* buffer = Buffer_Get(int(id));
        // Fills the block with 1 to 8, so that a byte that was changed, moved or cleared is
        // noticed.
        for (int i = 0; i < 8; ++i) buffer->GetData()[i] = uint8_t(i + 1);
        const double source = Call("buffer_create", Num(8), Num(BUFFER_FIXED), Num(1)).val;

        RValue r;
        RValue_SetReal(&r, 0.0);
        switch (c.op) {
        case Resize: Call("buffer_resize", Num(id), Num(c.where)); break;
        case WriteAt:
            Call("buffer_seek", Num(id), Num(BUFFER_SEEK_START), Num(c.where));
            // None of the four bytes of this value lies between 1 and 8, so even a partly finished
            // write would show in the pattern.
            r = Call("buffer_write", Num(id), Num(BUFFER_U32), Num(0xAABBCCDD));
            break;
        case CopyTo: Call("buffer_copy", Num(source), Num(0), Num(8), Num(id), Num(c.where)); break;
        }
        EXPECT_EQ(r.val, c.answer);
        EXPECT_EQ(Call("buffer_get_size", Num(id)).val, 8.0);
        // The wrap row is the one write that succeeds, and it may land within the 8 bytes, so only
        // its size is checked.
        if (c.kind != double(BUFFER_WRAP)) {
            for (int i = 0; i < 8; ++i) EXPECT_EQ(buffer->GetData()[i], i + 1) << "byte " << i;
        }
        Call("buffer_delete", Num(source));
        Call("buffer_delete", Num(id));
    }

    // No block is made for a buffer that can never have one.
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Call("buffer_create", Num(kIntMax), Num(BUFFER_FIXED), Num(1)).val, -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "buffer_create: Illegal size");
}

// A grow buffer that must pass 1 GiB doubles up to the largest block instead
// of overflowing; the block comes from untouched zero pages, so this is cheap.
TEST_F(BufferBuiltins, GrowBufferPassingOneGiBStopsAtTheLargestBlock)
{
    const double id = Call("buffer_create", Num(8), Num(BUFFER_GROW), Num(1)).val;
    // A mark at the start, read back at the end, proves that growing carries the old contents
    // over.
    Call("buffer_poke", Num(id), Num(0), Num(BUFFER_U8), Num(7));
    // Doubling from 8 reaches 1073741824, which is still too small for a byte at 1073741825. The
    // next doubling would be 2147483648 and no longer fits an int, so the size stops at
    // 2147483646.
    Call("buffer_seek", Num(id), Num(BUFFER_SEEK_START), Num(1073741824.0 + 1));
    EXPECT_EQ(Call("buffer_write", Num(id), Num(BUFFER_U8), Num(9)).val, 0.0);
    EXPECT_EQ(Call("buffer_get_size", Num(id)).val, 2147483646.0);
    RValue first = Call("buffer_peek", Num(id), Num(0), Num(BUFFER_U8));
    RValue written = Call("buffer_peek", Num(id), Num(1073741825.0), Num(BUFFER_U8));
    // Converted instead of reading val, so the check does not depend on the kind in which a peek
    // answers.
    EXPECT_EQ(RValue_ToReal(&first), 7.0);
    EXPECT_EQ(RValue_ToReal(&written), 9.0);
}

TEST_F(BufferBuiltins, DigestsAndBase64)
{
    const double id = Call("buffer_create", Num(3), Num(BUFFER_FIXED), Num(1)).val;
    std::memcpy(Buffer_Get(int(id))->GetData(), "abc", 3);

    // Length -1 means everything up to the end, here the same three bytes that buffer_sha1 gets
    // with an explicit 3.
    RValue md5 = Call("buffer_md5", Num(id), Num(0), Num(-1));
    EXPECT_EQ(TextOf(md5), "900150983cd24fb0d6963f7d28e17f72");
    RValue sha1 = Call("buffer_sha1", Num(id), Num(0), Num(3));
    EXPECT_EQ(TextOf(sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    RValue b64 = Call("buffer_base64_encode", Num(id), Num(0), Num(-1));
    EXPECT_EQ(TextOf(b64), "YWJj");
    RValue_Release(&md5);
    RValue_Release(&sha1);
    RValue_Release(&b64);

    // A wrap buffer hashes round its end: "bc" then "a".
    const double wrap = Call("buffer_create", Num(3), Num(BUFFER_WRAP), Num(1)).val;
    std::memcpy(Buffer_Get(int(wrap))->GetData(), "cab", 3);
    // Starting at offset 1, the bytes are a and b, then c from offset 0, so the digest equals that
    // of "abc" above.
    RValue wrapped = Call("buffer_md5", Num(wrap), Num(1), Num(3));
    EXPECT_EQ(TextOf(wrapped), "900150983cd24fb0d6963f7d28e17f72");
    RValue_Release(&wrapped);

    // Decoding keeps the zero bytes that follow the data in the block.
    const double decoded = Call("buffer_base64_decode", Text("YWJj")).val;
    IBuffer* d = Buffer_Get(int(decoded));
    ASSERT_NE(d, nullptr);
    // Has to hold before the comparison, which reads seven bytes. The length is given there
    // because a text comparison would stop at the first zero.
    ASSERT_EQ(d->Size(), 7);
    EXPECT_EQ(std::memcmp(d->GetData(), "abc\0\0\0\0", 7), 0);

    // The text decodes to "xy" and goes in at offset 1, leaving the a in front of it.
    Call("buffer_base64_decode_ext", Num(id), Text("eHk="), Num(1));
    EXPECT_EQ(std::memcmp(Buffer_Get(int(id))->GetData(), "axy", 3), 0);
}

TEST_F(BufferBuiltins, SaveAndLoadFiles)
{
    const double id = Call("buffer_create", Num(4), Num(BUFFER_FIXED), Num(1)).val;
    std::memcpy(Buffer_Get(int(id))->GetData(), "wxyz", 4);
    EXPECT_EQ(Call("buffer_save", Num(id), Text("sub/whole.bin")).val, 0.0);
    EXPECT_EQ(ReadSaveFile("sub/whole.bin"), (std::vector<uint8_t>{'w', 'x', 'y', 'z'}));
    // Offset 1 and length 2 pick "xy" out of "wxyz".
    Call("buffer_save_ext", Num(id), Text("part.bin"), Num(1), Num(2));
    EXPECT_EQ(ReadSaveFile("part.bin"), (std::vector<uint8_t>{'x', 'y'}));

    const double loaded = Call("buffer_load", Text("sub/whole.bin")).val;
    ASSERT_GE(loaded, 0.0);
    IBuffer* b = Buffer_Get(int(loaded));
    // The file keeps no buffer type: what was saved from a fixed buffer comes back as a grow
    // buffer of exactly the file's size.
    EXPECT_EQ(b->Kind(), uint32_t(BUFFER_GROW));
    ASSERT_EQ(b->Size(), 4);
    EXPECT_EQ(std::memcmp(b->GetData(), "wxyz", 4), 0);

    // Takes one byte at file offset 1, the y of "xy", and puts it at buffer offset 0, so "wxyz"
    // becomes "yxyz".
    Call("buffer_load_partial", Num(id), Text("part.bin"), Num(1), Num(1), Num(0));
    EXPECT_EQ(std::memcmp(Buffer_Get(int(id))->GetData(), "yxyz", 4), 0);

    // A failed load must leave no entry behind, so neither the table size nor the next number may
    // change.
    const int before = Buffer_TableSize();
    EXPECT_EQ(Call("buffer_load", Text("missing.bin")).val, -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Cannot load buffer file");
    EXPECT_EQ(Buffer_Get(int(loaded) + 1), nullptr);
    EXPECT_EQ(Buffer_TableSize(), before);
}

TEST_F(BufferBuiltins, FileNamesStayInsideTheFileAreas)
{
    const double id = Call("buffer_create", Num(2), Num(BUFFER_FIXED), Num(1)).val;
    const std::string outside = (m_saveArea / "escape.bin").string();
    Call("buffer_save", Num(id), Text("../escape.bin"));
    Call("buffer_save", Num(id), Text(outside.c_str()));
    // Steps down once and up twice, so a check that only looks at the start of the name would let
    // it through.
    Call("buffer_save", Num(id), Text("a/../../escape.bin"));
    EXPECT_FALSE(std::filesystem::exists(m_saveArea / "escape.bin"));

    // Puts a file at that place first, so the loads below are refused for their names and not
    // because nothing is there.
    WriteSaveFile("../escape.bin", {1, 2});
    EXPECT_EQ(Call("buffer_load", Text("../escape.bin")).val, -1.0);
    EXPECT_EQ(Call("buffer_load", Text(outside.c_str())).val, -1.0);
}

} // namespace

}  // namespace Function_Buffer_test
