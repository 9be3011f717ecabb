/*
 * Checks the binary form in which RValues are written to buffers and read back. A value is a
 * 4-byte kind word followed by a payload that depends on the kind; arrays nest whole values inside
 * row counts and row lengths. The tests compare exact bytes or positions after writing, then
 * rewind and read the value again. Cut or impossible data must make the reader answer false and
 * still leave a value that can be released.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Buffer/RValue_Serialise.h"
#include "Code/ValueArray.h"

namespace RValue_Serialise_test {

namespace {

// Stops at the position, not at the size, so unused bytes of the buffer do not enter the
// comparison.
std::vector<uint8_t> Written(IBuffer& b)
{
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.Position());
}

// Rewinds first, so this reads the first value in the buffer whatever was written after it.
// Strings and arrays in the result have to be released by the caller.
RValue ReadBack(IBuffer& b, bool expectOk = true)
{
    b.Seek(BUFFER_SEEK_START, 0);
    RValue v;
    v.flags = 0;
    EXPECT_EQ(RValue_ReadFromBuffer(&v, &b), expectOk);
    return v;
}

TEST(RValueSerialise, RealWritesTwelveBytesAndReadsBack)
{
    Buffer_Standard b(64, BUFFER_FIXED, 1);
    RValue v;
    RValue_SetReal(&v, 2.5);
    RValue_WriteToBuffer(&v, &b);
    // The kind word of a real is 0; the eight bytes of the double follow as they lie in memory, 12
    // in all.
    std::vector<uint8_t> expected = {0, 0, 0, 0};
    double d = 2.5;
    expected.insert(expected.end(), reinterpret_cast<uint8_t*>(&d), reinterpret_cast<uint8_t*>(&d) + 8);
    EXPECT_EQ(Written(b), expected);
    RValue r = ReadBack(b);
    EXPECT_EQ(r.kind, VALUE_REAL);
    EXPECT_EQ(r.val, 2.5);
}

TEST(RValueSerialise, StringsWriteTheirTextAndTerminator)
{
    Buffer_Standard b(64, BUFFER_FIXED, 1);
    RValue v;
    RValue_SetUndefined(&v);
    RValue_InitString(&v, "ab");
    // Flags are not part of the written form: the bytes below hold kind, text and terminator, and
    // the value read back has flags 0.
    v.flags = RVALUE_FLAG_WRITABLE;
    RValue_WriteToBuffer(&v, &b);
    EXPECT_EQ(Written(b), (std::vector<uint8_t>{1, 0, 0, 0, 'a', 'b', 0}));
    RValue r = ReadBack(b);
    EXPECT_EQ(r.kind, VALUE_STRING);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_STREQ(RValue_GetText(&r), "ab");
    RValue_Release(&r);
    RValue_Release(&v);
}

TEST(RValueSerialise, ArraysRoundTripRowByRow)
{
    RValue a;
    RValue_SetUndefined(&a);
    a.kind = VALUE_ARRAY;
    a.pArr = nullptr;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col) {
            RValue e;
            RValue_SetReal(&e, row * 10 + col);
            // One index carries both row and column: the row times ARRAY_ROW_STRIDE plus the
            // column.
            ValueArray_SetElement(&a, &e, row * ARRAY_ROW_STRIDE + col);
        }
    Buffer_Standard b(16, BUFFER_GROW, 1);
    RValue_WriteToBuffer(&a, &b);
    std::vector<uint8_t> w = Written(b);
    // Kind and row count take 8 bytes, and a row takes 4 for its length plus three reals of 12: 8
    // + 2 * 40 = 88.
    ASSERT_EQ(w.size(), 4u + 4 + 2 * (4 + 3 * 12));
    EXPECT_EQ(std::vector<uint8_t>(w.begin(), w.begin() + 12),
              (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));

    b.Seek(BUFFER_SEEK_START, 0);
    RValue r;
    // Read straight into r and not through ReadBack, because the array stores the address of the
    // value that owns it, and the check below compares that address.
    ASSERT_TRUE(RValue_ReadFromBuffer(&r, &b));
    ASSERT_EQ(r.kind, VALUE_ARRAY);
    ASSERT_NE(r.pArr, nullptr);
    EXPECT_EQ(r.pArr->owner, &r);
    ASSERT_EQ(r.pArr->rowCount, 2);
    for (int row = 0; row < 2; ++row) {
        ASSERT_EQ(r.pArr->rows[row].length, 3);
        for (int col = 0; col < 3; ++col) EXPECT_EQ(r.pArr->rows[row].items[col].val, row * 10 + col);
    }
    RValue_Release(&r);
    RValue_Release(&a);

    // An array value without an array writes its kind word only.
    Buffer_Standard e(8, BUFFER_FIXED, 1);
    RValue none;
    none.pArr = nullptr;
    none.flags = 0;
    none.kind = VALUE_ARRAY;
    RValue_WriteToBuffer(&none, &e);
    EXPECT_EQ(e.Position(), 4);
}

TEST(RValueSerialise, KindsThatWriteOnlyTheirKindWord)
{
    // The payloads are nonzero so that one leaking into the buffer or back out of it would show.
    // Even a real counts here once KIND_MARK_NESTED_MAP is set. The kind word itself comes back
    // unchanged, mark and unknown numbers included.
    struct Case {
        uint32_t kind;
        int64_t payload;
    } cases[] = {
        {VALUE_UNDEFINED, 0x1234},
        {VALUE_NULL, 7},
        {VALUE_REAL | KIND_MARK_NESTED_MAP, 0x4010000000000000},
        {0x00ABCDEF, 99}, // names no kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Buffer_Standard b(16, BUFFER_FIXED, 1);
        RValue v;
        v.v64 = c.payload;
        v.flags = 0;
        v.kind = c.kind;
        RValue_WriteToBuffer(&v, &b);
        EXPECT_EQ(b.Position(), 4);
        RValue r = ReadBack(b);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(r.v64, 0);
    }
}

TEST(RValueSerialise, IntegersAndPointers)
{
    Buffer_Standard b(64, BUFFER_FIXED, 1);
    RValue i64, i32, ptr;
    i64.v64 = int64_t(0x8123456789ABCDEFull);
    i64.flags = 0;
    i64.kind = VALUE_INT64;
    // v32 covers only part of the payload, so the whole is cleared first.
    i32.v64 = 0;
    i32.v32 = -5;
    i32.flags = 0;
    i32.kind = VALUE_INT32;
    int target = 0;
    ptr.ptr = &target;
    ptr.flags = 0;
    ptr.kind = VALUE_PTR;
    RValue_WriteToBuffer(&i64, &b);
    RValue_WriteToBuffer(&i32, &b);
    RValue_WriteToBuffer(&ptr, &b);
    // An int32 has a 4-byte payload; the int64 and the pointer have 8, in addition to their kind
    // words.
    EXPECT_EQ(b.Position(), 12 + 8 + 12);
    // The pointer's low word is written, its high word is the sign extension.
    uint32_t low = uint32_t(reinterpret_cast<uintptr_t>(&target));
    uint32_t hi;
    // The pointer's value starts at 20, its kind word takes 4 bytes and its low word 4 more, so
    // the high word is at 28.
    std::memcpy(&hi, b.GetData() + 28, 4);
    EXPECT_EQ(hi, (low & 0x80000000u) ? 0xFFFFFFFFu : 0u);

    b.Seek(BUFFER_SEEK_START, 0);
    RValue r;
    ASSERT_TRUE(RValue_ReadFromBuffer(&r, &b));
    EXPECT_EQ(r.v64, i64.v64);
    ASSERT_TRUE(RValue_ReadFromBuffer(&r, &b));
    EXPECT_EQ(r.kind, VALUE_INT32);
    EXPECT_EQ(r.v32, -5);
    ASSERT_TRUE(RValue_ReadFromBuffer(&r, &b));
    EXPECT_EQ(r.kind, VALUE_PTR);
    EXPECT_EQ(r.ptr, nullptr); // never a live address from saved data
}

TEST(RValueSerialise, DamagedDataReadsSafely)
{
    // An array claiming more rows than the data could hold.
    Buffer_Standard b(12, BUFFER_FIXED, 1);
    // Kind 2 is an array, here with 0x7FFFFFFF rows while just 4 bytes follow. The reader must
    // refuse the count before allocating for it; the array it leaves has no rows but still needs
    // its release.
    const uint8_t bad[12] = {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0};
    std::memcpy(b.GetData(), bad, sizeof bad);
    RValue r = ReadBack(b, false);
    EXPECT_EQ(r.kind, VALUE_ARRAY);
    EXPECT_EQ(r.pArr->rowCount, 0);
    RValue_Release(&r);

    // A wrap buffer of nested single-element arrays never ends.
    Buffer_Standard w(12, BUFFER_WRAP, 1);
    // An array with one row of length 1, whose element starts at offset 12. That wraps to 0, so
    // the element is the same array again, and the reader has to stop by a limit of its own.
    const uint8_t loop[12] = {2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    std::memcpy(w.GetData(), loop, sizeof loop);
    RValue n = ReadBack(w, false);
    EXPECT_EQ(n.kind, VALUE_ARRAY);
    RValue_Release(&n);

    // A value cut short.
    Buffer_Standard cut(6, BUFFER_FIXED, 1);
    // Zero bytes mean a real, but only 2 of its 8 payload bytes are there; the value must come out
    // as 0.
    std::memset(cut.GetData(), 0, 6);
    RValue c = ReadBack(cut, false);
    EXPECT_EQ(c.kind, VALUE_REAL);
    EXPECT_EQ(c.val, 0);
}

TEST(RValueSerialise, BoundedLength)
{
    // The result is the smaller of the text's length and the bound, and 0 for a null text.
    EXPECT_EQ(String_BoundedLength("abc", 10), 3);
    EXPECT_EQ(String_BoundedLength("abcdef", 2), 2);
    EXPECT_EQ(String_BoundedLength(nullptr, 2), 0);
}

} // namespace

}  // namespace RValue_Serialise_test
