/*
 * Looks up elements of one prepared array with RValue_IndexArray and checks the returned pointer
 * together with the reported message. A null result means that an index was out of bounds. A value
 * that is not an array comes back as itself, so a pointer other than null does not prove that an
 * element was found.
 */
#include <gtest/gtest.h>

#include "Code/OperatorTestValues.h"
#include "Code/ValueArray.h"
#include "Code/Value_IndexArray.h"
#include "Debug/Error_LastMessage.h"

namespace ValueIndexArray_test {

using namespace optest;

namespace {

// A 3-row array: row r holds r * 100 + c for c < length(r).
class ValueIndexArray : public ::testing::Test {
protected:
    void SetUp() override
    {
        holder = Undefined();
        const int lengths[] = {2, 0, 6};
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < lengths[r]; ++c) {
                RValue item = Real(r * 100 + c);
                RValue_SetIndexed(&holder, &item, r * ARRAY_ROW_STRIDE + c);
            }
        }
        // Filling row 2 made row 1 exist with no elements.
        ASSERT_EQ(3, holder.pArr->rowCount);
        // The tests count messages from zero, so anything left by earlier work is dropped here.
        Error_ClearLastRuntimeMessage();
    }
    void TearDown() override { RValue_Release(&holder); }

    // The array's owner field holds the address of this member, which the adoption test compares
    // against.
    RValue holder;
};

} // namespace

TEST_F(ValueIndexArray, CombinedIndexSplitsIntoRowAndColumn)
{
    RValue* element = RValue_IndexArray(&holder, ARRAY_ROW_STRIDE * 2 + 5);
    ASSERT_NE(nullptr, element);
    EXPECT_EQ(205, element->val);
    EXPECT_EQ(1, RValue_IndexArray(&holder, 1)->val);
    EXPECT_EQ(0, Error_RuntimeMessageCount());
}

TEST_F(ValueIndexArray, OutOfBoundsReportsAndGivesNull)
{
    struct Case {
        int32_t index;
        const char* message;
    };
    // The row is checked before the column. INT32_MIN / 32000 truncates to row -67108, so only the
    // first index is reported. Index -1 truncates to row 0 and fails on its column instead. Row 1
    // exists but is empty, which makes even column 0 a second-index failure.
    const Case cases[] = {
        {-1, "second index out of bounds request 0,-1 maximum size is 2"},
        {2, "second index out of bounds request 0,2 maximum size is 2"},
        {ARRAY_ROW_STRIDE, "second index out of bounds request 1,0 maximum size is 0"},
        {ARRAY_ROW_STRIDE * 3, "first index out of bounds request 3 maximum size is 3"},
        {-ARRAY_ROW_STRIDE, "first index out of bounds request -1 maximum size is 3"},
        {INT32_MIN, "first index out of bounds request -67108 maximum size is 3"},
    };
    for (const Case& c : cases) {
        Error_ClearLastRuntimeMessage();
        EXPECT_EQ(nullptr, RValue_IndexArray(&holder, c.index)) << c.index;
        EXPECT_STREQ(c.message, Error_LastRuntimeMessage());
    }
}

TEST_F(ValueIndexArray, NonArrayReportsAndGivesItself)
{
    RValue number = Real(4);
    EXPECT_EQ(&number, RValue_IndexArray(&number, 0));
    EXPECT_STREQ("trying to index variable that is not an array", Error_LastRuntimeMessage());

    Error_ClearLastRuntimeMessage();
    // An array kind without a record is treated like any other value that can't be indexed.
    RValue noRecord = OfKind(VALUE_ARRAY);
    EXPECT_EQ(&noRecord, RValue_IndexArray(&noRecord, 0));
    EXPECT_STREQ("trying to index variable that is not an array", Error_LastRuntimeMessage());
}

TEST_F(ValueIndexArray, UnownedArrayIsAdoptedByTheReader)
{
    // With the owner cleared, even a plain lookup must claim the array for the value it went
    // through.
    holder.pArr->owner = nullptr;
    RValue_IndexArray(&holder, 0);
    EXPECT_EQ(&holder, holder.pArr->owner);
}

}  // namespace ValueIndexArray_test
