/*
 * Checks how buffers are created, found and deleted by id, and how the byte-only fast kind
 * behaves. An id is an index into a table that grows when full, and a deleted buffer's index is
 * handed out again. Lookups outside the table or at an empty slot give null, while failed
 * creations and writes also leave a runtime error message.
 */
#include "Buffer/Buffer_Fast.h"
#include "BufferTestFixture.h"

namespace Buffer_Table_test {

namespace {

using BufferTable = BufferTest;

TEST_F(BufferTable, GrowsFrom32To64AndReusesFreedSlots)
{
    for (int i = 0; i < 32; ++i) ASSERT_EQ(Buffer_Create(8, BUFFER_FIXED, 1), i);
    EXPECT_EQ(Buffer_TableSize(), 32);
    // Ids 0 to 31 fill the table, so the 33rd buffer forces it to double to 64.
    EXPECT_EQ(Buffer_Create(8, BUFFER_GROW, 1), 32);
    EXPECT_EQ(Buffer_TableSize(), 64);
    // Slot 33 exists after the growth but holds nothing; 64 below is the first index past the
    // table.
    EXPECT_EQ(Buffer_Get(33), nullptr);

    Buffer_Delete(5);
    EXPECT_EQ(Buffer_Get(5), nullptr);
    EXPECT_EQ(Buffer_Create(4, BUFFER_WRAP, 1), 5);
    EXPECT_EQ(Buffer_Get(5)->Kind(), uint32_t(BUFFER_WRAP));
    EXPECT_EQ(Buffer_Get(-1), nullptr);
    EXPECT_EQ(Buffer_Get(64), nullptr);
}

TEST_F(BufferTable, UnknownKindIsAnErrorAndTakesNoSlot)
{
    EXPECT_EQ(Buffer_Create(8, BUFFER_NETWORK, 1), -1);
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
                 "buffer_fast, buffer_vbuffer");
    // Getting id 0 shows that the refused creation used up no slot.
    EXPECT_EQ(Buffer_Create(8, BUFFER_FIXED, 1), 0);
}

TEST_F(BufferTable, WriteValueReportsUnknownIds)
{
    RValue v = Num(7);
    EXPECT_EQ(Buffer_WriteValue(3, BUFFER_U8, &v), -1);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Illegal Buffer Index");
    const int id = Buffer_Create(4, BUFFER_FIXED, 1);
    EXPECT_EQ(Buffer_WriteValue(id, BUFFER_U8, &v), 0);
    EXPECT_EQ(Buffer_Get(id)->GetData()[0], 7);
}

TEST_F(BufferTable, FastBuffersTakeBytesOnly)
{
    const int id = Buffer_Create(2, BUFFER_FAST, 1);
    IBuffer* b = Buffer_Get(id);
    ASSERT_NE(dynamic_cast<Buffer_Fast*>(b), nullptr);

    // As a u16 this is refused with -4 and changes nothing. As a u8 it keeps its low byte, 0x34;
    // two such writes fill the buffer and the third answers -2.
    RValue v = Num(0x1234);
    EXPECT_EQ(b->Write(BUFFER_U16, &v), -4);
    EXPECT_EQ(b->Position(), 0);
    EXPECT_EQ(b->GetData()[0], 0);
    EXPECT_EQ(b->Write(BUFFER_U8, &v), 0);
    EXPECT_EQ(b->Write(BUFFER_U8, &v), 0);
    EXPECT_EQ(b->Write(BUFFER_U8, &v), -2);
    EXPECT_EQ(b->GetData()[0], 0x34);

    b->Seek(BUFFER_SEEK_START, 0);
    RValue r;
    RValue_SetUndefined(&r);
    EXPECT_EQ(b->Read(BUFFER_U8, &r), 0);
    EXPECT_EQ(RValue_Kind(&r), uint32_t(VALUE_REAL)); // a plain number, not an int32
    EXPECT_EQ(r.val, 0x34);
    // A refused read still overwrites the result, here with the number 0 in place of 0x34.
    EXPECT_EQ(b->Read(BUFFER_S8, &r), -4);
    EXPECT_EQ(r.val, 0.0);

    RValue nine = Num(9);
    b->Poke(1, BUFFER_U8, &nine);
    b->Poke(2, BUFFER_U8, &nine); // outside: nothing
    b->Peek(1, BUFFER_U8, &r);
    EXPECT_EQ(r.val, 9.0);
    b->Peek(2, BUFFER_U8, &r);
    EXPECT_EQ(r.val, 0.0);
}

} // namespace

}  // namespace Buffer_Table_test
