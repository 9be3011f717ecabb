/*
 * Exercises Buffer_Standard directly, without the id table or script calls. Typed reads and
 * writes, strings, seeks, peeks, pokes, copies and fills are run on fixed, grow and wrap buffers,
 * mostly by comparing the whole contents afterwards. Reads and writes share one position, so tests
 * seek back before reading what they wrote. Many buffers are first filled with 0xEE to tell bytes
 * that were skipped from bytes that were zeroed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Buffer/Buffer_Standard.h"
#include "Platform/MemoryManager.h"

namespace IBuffer_test {

namespace {

RValue Num(double v)
{
    RValue r;
    RValue_SetReal(&r, v);
    return r;
}

// The value owns its text, so the caller has to release it.
RValue Text(const char* t)
{
    RValue r;
    RValue_SetUndefined(&r);
    RValue_InitString(&r, t);
    return r;
}

std::vector<uint8_t> Bytes(const IBuffer& b)
{
    return std::vector<uint8_t>(b.GetData(), b.GetData() + b.Size());
}

// Reads one value and returns (answer, result); strings are released.
struct ReadOut {
    int answer;
    uint32_t kind;
    double real;
    int64_t i64;
    std::string text;
};
ReadOut ReadOne(IBuffer& b, int type)
{
    RValue r;
    RValue_SetUndefined(&r);
    // Braced initialisers are evaluated from left to right, so Read has filled r before its kind
    // is taken. Moving the kind field ahead of answer would record the undefined value instead.
    ReadOut out{b.Read(type, &r), RValue_Kind(&r), 0, 0, ""};
    if (out.kind == VALUE_REAL) out.real = r.val;
    if (out.kind == VALUE_INT32) out.i64 = r.v32;
    if (out.kind == VALUE_INT64) out.i64 = r.v64;
    if (out.kind == VALUE_STRING) out.text = RValue_GetText(&r) ? RValue_GetText(&r) : "";
    RValue_Release(&r);
    return out;
}

TEST(IBuffer, AlignmentRequestsRoundUpToPowersOfTwo)
{
    // Pairs of requested and resulting alignment: 0 becomes 1, 3 rounds up to 4, and 5000 is cut
    // to the limit of 1024. The data's address must keep the alignment too.
    const int cases[][2] = {{0, 1}, {1, 1}, {3, 4}, {5, 8}, {512, 512}, {1024, 1024}, {5000, 1024}};
    for (auto& c : cases) {
        Buffer_Standard b(16, BUFFER_FIXED, c[0]);
        EXPECT_EQ(b.Alignment(), c[1]) << c[0];
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.GetData()) % uintptr_t(c[1]), 0u);
    }
}

TEST(IBuffer, TypedValuesRoundTripWithTheirReadKinds)
{
    // Narrow types keep the low bits: 300 as u8 is 300 - 256 = 44, and -1 as u16 is 65535. A u32
    // reads back as an int64 because 4294967295 does not fit an int32, and a bool stores 0.7 as 1.
    struct Case {
        int type;
        double written;
        uint32_t kind;
        double expected;
    } cases[] = {
        {BUFFER_U8, 300, VALUE_INT32, 44},         {BUFFER_S8, -2, VALUE_INT32, -2},
        {BUFFER_U16, -1, VALUE_INT32, 65535},      {BUFFER_S16, -300, VALUE_INT32, -300},
        {BUFFER_U32, 4294967295.0, VALUE_INT64, 4294967295.0},
        {BUFFER_S32, -7, VALUE_INT32, -7},         {BUFFER_F32, 0.5, VALUE_REAL, 0.5},
        {BUFFER_F64, 2.25, VALUE_REAL, 2.25},      {BUFFER_BOOL, 0.7, VALUE_INT32, 1},
        {BUFFER_U64, 1099511627776.0, VALUE_INT64, 1099511627776.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Buffer_Standard b(16, BUFFER_FIXED, 1);
        RValue v = Num(c.written);
        ASSERT_EQ(b.Write(c.type, &v), 0);
        EXPECT_EQ(b.Position(), Buffer_SizeOfType(c.type));
        b.Seek(BUFFER_SEEK_START, 0);
        ReadOut r = ReadOne(b, c.type);
        EXPECT_EQ(r.answer, 0);
        EXPECT_EQ(r.kind, c.kind);
        EXPECT_EQ(c.kind == VALUE_REAL ? r.real : double(r.i64), c.expected);
    }
    // The bytes of u32 4294967295 read as s32 give -1.
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    RValue v = Num(4294967295.0);
    b.Write(BUFFER_U32, &v);
    b.Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(ReadOne(b, BUFFER_S32).i64, -1);
}

TEST(IBuffer, GrowBuffersGrowByDoublingWithZeroBytes)
{
    // Four bytes need two doublings, 1 to 2 to 4.
    Buffer_Standard one(1, BUFFER_GROW, 1);
    RValue v = Num(0x01020304);
    EXPECT_EQ(one.Write(BUFFER_U32, &v), 0);
    EXPECT_EQ(one.Size(), 4);

    // The fifth byte doubles the size from 4 to 8, and the three bytes not yet written must be
    // zero.
    Buffer_Standard four(4, BUFFER_GROW, 1);
    RValue b = Num(9);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(four.Write(BUFFER_U8, &b), 0);
    EXPECT_EQ(four.Size(), 8);
    EXPECT_EQ(Bytes(four), (std::vector<uint8_t>{9, 9, 9, 9, 9, 0, 0, 0}));

    // Doubling 0 would never get anywhere, so growth from an empty buffer needs a start of its
    // own.
    Buffer_Standard empty(0, BUFFER_GROW, 1);
    RValue d = Num(1.5);
    EXPECT_EQ(empty.Write(BUFFER_F64, &d), 0);
    EXPECT_GE(empty.Size(), 8);
}

TEST(IBuffer, AlignedWritesSkipTheGap)
{
    Buffer_Standard b(8, BUFFER_FIXED, 4);
    std::memset(b.GetData(), 0xEE, 8);
    RValue a = Num(7), c = Num(0x11223344);
    b.Write(BUFFER_U8, &a);
    // The position is 1 after the u8, so the u32 moves up to offset 4. Bytes 1 to 3 keep 0xEE
    // because a write skips the gap without clearing it; reads skip the same gap.
    b.Write(BUFFER_U32, &c);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{7, 0xEE, 0xEE, 0xEE, 0x44, 0x33, 0x22, 0x11}));
    b.Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(ReadOne(b, BUFFER_U8).i64, 7);
    EXPECT_EQ(ReadOne(b, BUFFER_U32).i64, 0x11223344);
}

TEST(IBuffer, WrapBuffersKeepAlignmentAcrossWraps)
{
    Buffer_Standard b(6, BUFFER_WRAP, 4);
    RValue x = Num(0x04030201), y = Num(0x08070605);
    b.Write(BUFFER_U32, &x);
    // Bytes 5 and 6 go to offsets 4 and 5, then 7 and 8 wrap to 0 and 1. Alignment counts from the
    // start of the stream, not of the buffer: after one wrap, offset 0 stands for stream offset 6,
    // and 6 mod 4 is the phase 2.
    b.Write(BUFFER_U32, &y);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{7, 8, 3, 4, 5, 6}));
    EXPECT_EQ(b.WrapPhase(), 2);
    EXPECT_EQ(b.Position(), 2);
    RValue z = Num(0xAA);
    b.Write(BUFFER_U8, &z);
    EXPECT_EQ(b.GetData()[2], 0xAA); // stream offset 8, already aligned

    // Reads wrap the same way.
    b.Seek(BUFFER_SEEK_START, 4);
    EXPECT_EQ(ReadOne(b, BUFFER_U32).i64, 0x08070605);
}

TEST(IBuffer, ReadsPastTheEndAnswerMinusThree)
{
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    b.Seek(BUFFER_SEEK_START, 2);
    // Two bytes are left and four are needed: the answer is -1 and the value becomes the real -3.
    // Seeking to 100 is allowed; the read after it fails the same way.
    ReadOut r = ReadOne(b, BUFFER_U32);
    EXPECT_EQ(r.answer, -1);
    EXPECT_EQ(r.kind, VALUE_REAL);
    EXPECT_EQ(r.real, -3);
    b.Seek(BUFFER_SEEK_START, 100);
    EXPECT_EQ(ReadOne(b, BUFFER_U8).real, -3);

    b.Seek(BUFFER_SEEK_START, 0);
    // F16 fails differently from a read past the end: the value is 0, not -3, and the position
    // still moves on by two bytes.
    r = ReadOne(b, BUFFER_F16);
    EXPECT_EQ(r.answer, -1);
    EXPECT_EQ(r.real, 0);
    EXPECT_EQ(b.Position(), 2);

    RValue v = Num(1);
    EXPECT_EQ(b.Write(BUFFER_F16, &v), -1);
    b.Seek(BUFFER_SEEK_START, 3);
    EXPECT_EQ(b.Write(BUFFER_U16, &v), -2);
    b.Seek(BUFFER_SEEK_START, 4);
    EXPECT_EQ(b.Write(BUFFER_U8, &v), -2);

    // A wrap buffer of size 0 has nowhere to go.
    Buffer_Standard w(0, BUFFER_WRAP, 1);
    EXPECT_EQ(w.Write(BUFFER_U8, &v), -2);
    EXPECT_EQ(ReadOne(w, BUFFER_U8).real, -3);
    // With size 0 a wrapping position cannot be reduced modulo the size, so the seek has to answer
    // 0 without dividing.
    EXPECT_EQ(w.Seek(BUFFER_SEEK_RELATIVE, -5), 0);
}

TEST(IBuffer, StringsAndNullTexts)
{
    Buffer_Standard b(16, BUFFER_FIXED, 1);
    // A null text is stored as the byte 4 and a terminator. BUFFER_TEXT then adds "ab" with no
    // terminator, which makes the position 2 + 2 = 4.
    EXPECT_EQ(b.WriteString(nullptr), 0);
    RValue t = Text("ab");
    EXPECT_EQ(b.Write(BUFFER_TEXT, &t), 0);
    RValue_Release(&t);
    EXPECT_EQ(b.Position(), 4);
    b.Seek(BUFFER_SEEK_START, 0);
    char* s = b.ReadString();
    ASSERT_NE(s, nullptr);
    EXPECT_STREQ(s, "\x04");
    // ReadString hands over a text that the caller has to free.
    Code_Free(s);

    // No terminator before the used size: the text ends there and the
    // position lies one past it.
    Buffer_Standard full(3, BUFFER_FIXED, 1);
    std::memcpy(full.GetData(), "xyz", 3);
    ReadOut r = ReadOne(full, BUFFER_STRING);
    EXPECT_EQ(r.text, "xyz");
    EXPECT_EQ(full.Position(), 4);

    // Peeking a string type gives the number 0.
    RValue p = Num(5);
    full.Peek(0, BUFFER_STRING, &p);
    EXPECT_EQ(RValue_Kind(&p), VALUE_REAL);
    EXPECT_EQ(p.val, 0);
}

TEST(IBuffer, SeekRules)
{
    Buffer_Standard wrap(10, BUFFER_WRAP, 1), fixed(10, BUFFER_FIXED, 1);
    // From position 0, a step of -1 wraps to the last byte in a wrap buffer but stops at 0 in a
    // fixed one.
    EXPECT_EQ(wrap.Seek(BUFFER_SEEK_RELATIVE, -1), 9);
    EXPECT_EQ(fixed.Seek(BUFFER_SEEK_RELATIVE, -1), 0);
    EXPECT_EQ(fixed.Seek(BUFFER_SEEK_END, 3), 7);
    EXPECT_EQ(fixed.Seek(BUFFER_SEEK_END, 30), 0);
    EXPECT_EQ(fixed.Seek(BUFFER_SEEK_START, -4), 0);
    // Positions past the end are kept, unlike negative ones. The unknown seek base 9 below changes
    // nothing and answers the current position.
    EXPECT_EQ(fixed.Seek(BUFFER_SEEK_START, 25), 25);
    EXPECT_EQ(fixed.Seek(9, 3), 25);
    // The position was 9, so the sum is 2000000012, and modulo 10 that is 2.
    EXPECT_EQ(wrap.Seek(BUFFER_SEEK_RELATIVE, 2000000003), 2);
}

TEST(IBuffer, PeekAndPokeLeaveThePositionAlone)
{
    Buffer_Standard b(4, BUFFER_FIXED, 4);
    RValue v = Num(0xBEEF);
    // Offset 1 is used as given although the buffer is aligned to 4: peek and poke do not round
    // offsets up.
    b.Poke(1, BUFFER_U16, &v);
    b.Poke(3, BUFFER_U16, &v); // does not fit: nothing
    b.Poke(-1, BUFFER_U8, &v);
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0, 0xEF, 0xBE, 0}));
    RValue r = Num(42);
    b.Peek(1, BUFFER_U16, &r);
    EXPECT_EQ(RValue_Kind(&r), VALUE_INT32);
    EXPECT_EQ(r.v32, 0xBEEF);
    RValue keep = Num(42);
    b.Peek(3, BUFFER_U16, &keep);
    EXPECT_EQ(keep.val, 42); // read nothing: payload kept
    EXPECT_EQ(b.Position(), 0);

    Buffer_Standard w(3, BUFFER_WRAP, 1);
    RValue u = Num(0x030201);
    // Offset 5 wraps to 2. The bytes 1, 2, 3, 0 go to offsets 2, 0, 1, 2, so the last one replaces
    // the first.
    w.Poke(5, BUFFER_U32, &u);
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{2, 3, 0}));
}

TEST(IBuffer, CopyIntoEmptyBuffersResizesThem)
{
    for (uint32_t kind : {BUFFER_FIXED, BUFFER_GROW, BUFFER_WRAP}) {
        SCOPED_TRACE(kind);
        Buffer_Standard src(5, BUFFER_FIXED, 1);
        std::memcpy(src.GetData(), "hello", 5);
        Buffer_Standard dst(0, kind, 1);
        // The empty target becomes 2 + 3 = 5 bytes long whatever its kind, with zeroes before the
        // copied part.
        src.Copy(1, 3, &dst, 2);
        EXPECT_EQ(Bytes(dst), (std::vector<uint8_t>{0, 0, 'e', 'l', 'l'}));
    }
}

TEST(IBuffer, CopyWrapsAndClamps)
{
    Buffer_Standard src(4, BUFFER_WRAP, 1);
    std::memcpy(src.GetData(), "abcd", 4);
    Buffer_Standard dst(3, BUFFER_WRAP, 1);
    // Four bytes go into three, so the final c overwrites the d at offset 2.
    src.Copy(3, 4, &dst, 2); // source d,a,b,c into 2,0,1,2
    EXPECT_EQ(Bytes(dst), (std::vector<uint8_t>{'a', 'b', 'c'}));

    Buffer_Standard fixed(3, BUFFER_FIXED, 1);
    src.Copy(0, -1, &fixed, 1); // cut to what fits
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 'a', 'b'}));
    // Offset 3 is the end of a 3-byte fixed buffer, so nothing fits and the answer is -1.
    EXPECT_EQ(Buffer_CopyFromMemory(&fixed, "x", 1, 0, 1, 3, false, false, false), -1);

    // Copying a grow buffer into itself past its end keeps the source intact.
    Buffer_Standard self(4, BUFFER_GROW, 1);
    std::memcpy(self.GetData(), "wxyz", 4);
    // The buffer grows to 2 + 4 = 6 bytes while it is also the source, and the ranges overlap. A
    // plain forward copy would read bytes it had already overwritten.
    self.Copy(0, 4, &self, 2);
    EXPECT_EQ(Bytes(self), (std::vector<uint8_t>{'w', 'x', 'w', 'x', 'y', 'z'}));

    char plain[4] = {0};
    // '4', '5', '1' are taken from offsets 3, 4, 0 and go to 3, 0, 1. The answer 2 equals (3 + 3)
    // mod 4, the offset after the last byte written.
    EXPECT_EQ(Memory_CopyWrapped(plain, 4, "12345", 5, 3, 3, 3, true, true), 2);
    // The literal is split because "\04" would be read as a single octal escape.
    EXPECT_EQ(std::string(plain, 4), std::string("51\0" "4", 4));
}

TEST(IBuffer, FillAlignsValuesAndZeroesGaps)
{
    Buffer_Standard b(10, BUFFER_FIXED, 4);
    std::memset(b.GetData(), 0xEE, 10);
    RValue v = Num(0x0201);
    // Size -1 fills to the end. Byte 0 lies before the range and keeps 0xEE.
    b.Fill(1, -1, BUFFER_U16, &v);
    // Gap 1..3, value at 4, gap 6..7, value at 8.
    EXPECT_EQ(Bytes(b), (std::vector<uint8_t>{0xEE, 0, 0, 0, 1, 2, 0, 0, 1, 2}));

    Buffer_Standard short_(6, BUFFER_FIXED, 4);
    std::memset(short_.GetData(), 0xEE, 6);
    RValue w = Num(-1);
    short_.Fill(0, 6, BUFFER_U32, &w); // second value does not fit: zeroes
    EXPECT_EQ(Bytes(short_), (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    // Fill works from the offsets it is given and leaves the position alone.
    EXPECT_EQ(short_.Position(), 0);
}

TEST(IBuffer, StreamBytesAndResize)
{
    Buffer_Standard g(2, BUFFER_GROW, 1);
    // Raw bytes grow the buffer to just what is needed, while typed writes double it.
    EXPECT_EQ(g.WriteBytes("abcde", 1, 5), 5);
    EXPECT_EQ(g.Size(), 5); // exact, not doubled

    Buffer_Standard f(4, BUFFER_FIXED, 1);
    f.Seek(BUFFER_SEEK_START, 2);
    // A fixed buffer takes what fits, 2 of 5 bytes, and then answers 0. The read below is cut in
    // the same way to the 3 bytes left.
    EXPECT_EQ(f.WriteBytes("abcde", 1, 5), 2);
    EXPECT_EQ(f.WriteBytes("a", 1, 1), 0);
    char out[8] = {0};
    f.Seek(BUFFER_SEEK_START, 1);
    EXPECT_EQ(f.ReadBytes(out, 1, 8), 3);

    Buffer_Standard w(3, BUFFER_WRAP, 1);
    w.Seek(BUFFER_SEEK_START, 2);
    EXPECT_EQ(w.WriteBytes("xyz", 1, 3), 3);
    EXPECT_EQ(Bytes(w), (std::vector<uint8_t>{'y', 'z', 'x'}));
    EXPECT_EQ(w.Position(), 2);

    Buffer_Standard r(8, BUFFER_FIXED, 1);
    r.Seek(BUFFER_SEEK_START, 6);
    // Position 6 would lie outside the new 4 bytes, so it goes back to 0.
    EXPECT_EQ(r.Resize(4), 4);
    EXPECT_EQ(r.Position(), 0);
    int len = -1;
    EXPECT_EQ(Buffer_Standard(0, BUFFER_FIXED, 1).CopyRangeOut(0, -1, &len), nullptr);
    EXPECT_EQ(len, 0);
    // A negative start counts as 0 and the length stays 2, which gives "ab" from "abcde". The copy
    // belongs to the caller.
    uint8_t* part = g.CopyRangeOut(-3, 2, &len);
    ASSERT_EQ(len, 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(part), 2), "ab");
    Code_Free(part);
}

} // namespace

}  // namespace IBuffer_test
