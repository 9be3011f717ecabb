/*
 * Drives array values through reads and writes by a single combined index and checks what lands in
 * the rows, the reference counts and the owner field. An array record can be held by several
 * values, and its owner is the address of one holder. That holder writes in place, another holder
 * clones first, and an array without an owner is adopted by the value that next uses it. Failed
 * accesses go to the record behind ValueArray_IndexError() or to the last runtime message. Both
 * outlive a single call, so the tests reset them before the access they check.
 */
#include <gtest/gtest.h>

#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Error_LastMessage.h"
#include "Platform/SharedString.h"

namespace ValueArray_test {

using namespace vt;

namespace {

// Compares the payload as 64 raw bits, so -0.0 fails here although it equals 0.0 as a double.
void ExpectRealZero(const RValue& v)
{
    EXPECT_EQ(v.kind, (uint32_t)VALUE_REAL);
    EXPECT_EQ(v.flags, 0u);
    EXPECT_EQ(v.v64, 0);
}

// The -999.0 stands for "no element", so a missing element can't pass for one of the small values
// stored by these tests.
double At(RValue* array, int32_t index)
{
    RValue* e = RValue_ArrayElementPtr(array, index);
    return e ? e->val : -999.0;
}

} // namespace

// A write at index 5 makes a row of length 6. Slots 0 to 4 must be real zeros with clear flags,
// and the written value becomes the owner of the new record.
TEST(ValueArray, WritingPastTheEndOfAnUndefinedVariableGrowsOneRow)
{
    Held a;
    RValue seven = Real(7);
    RValue_SetIndexed(&a, &seven, 5);
    ASSERT_EQ(a.v.kind, (uint32_t)VALUE_ARRAY);
    ValueArray* array = a.v.pArr;
    EXPECT_EQ(array->rowCount, 1);
    ASSERT_EQ(array->rows[0].length, 6);
    for (int i = 0; i < 5; ++i) ExpectRealZero(array->rows[0].items[i]);
    EXPECT_EQ(array->rows[0].items[5].val, 7.0);
    EXPECT_EQ(array->owner, &a.v);
}

// Index 32000 is row 1, column 0. Row 0 comes into being with length 0 and no storage, so looking
// up index 0 afterwards gives null rather than a zero.
TEST(ValueArray, CombinedIndexAddressesRows)
{
    Held a;
    RValue one = Real(1);
    RValue_SetIndexed(&a, &one, 32000);
    ValueArray* array = a.v.pArr;
    ASSERT_EQ(array->rowCount, 2);
    EXPECT_EQ(array->rows[0].length, 0);
    EXPECT_EQ(array->rows[0].items, nullptr);
    EXPECT_EQ(array->rows[1].length, 1);
    EXPECT_EQ(At(&a.v, 32000), 1.0);
    EXPECT_EQ(RValue_ArrayElementPtr(&a.v, 0), nullptr);
}

TEST(ValueArray, FailedReadsFillTheIndexErrorRecord)
{
    Held a;
    RValue one = Real(1);
    RValue_SetIndexed(&a, &one, 2);  // one row of 3

    struct Case {
        int32_t index, row, column, rowLength;
    };
    // The index splits by truncating division: -1 becomes row 0, column -1, and 64000 becomes row
    // 2, column 0. With one row in the array, row 2 does not exist, and its length is recorded as
    // -1 to set it apart from an empty row.
    const Case cases[] = {
        {-1, 0, -1, 3},
        {3, 0, 3, 3},
        {64000, 2, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // Reset for each case, or a failure left by the previous index would satisfy the check on
        // failed.
        ValueArray_IndexError() = {};
        RValue destination = Str("previous");
        destination.flags = 0x4;
        EXPECT_FALSE(RValue_GetIndexed(&destination, &a.v, c.index));
        EXPECT_EQ(destination.kind, (uint32_t)VALUE_REAL);
        EXPECT_EQ(destination.val, 0.0);
        EXPECT_EQ(destination.flags, 0x4u);  // flags are left
        EXPECT_TRUE(ValueArray_IndexError().failed);
        EXPECT_EQ(ValueArray_IndexError().row, c.row);
        EXPECT_EQ(ValueArray_IndexError().column, c.column);
        EXPECT_EQ(ValueArray_IndexError().rowCount, 1);
        EXPECT_EQ(ValueArray_IndexError().rowLength, c.rowLength);
    }
}

// Index -5 is row 0, column -5. The row exists, but the write is refused and its length stays 1.
// Asking for a writable reference at a negative index gives null.
TEST(ValueArray, NegativeWritesStoreNothing)
{
    Held a;
    RValue one = Real(1);
    RValue_SetIndexed(&a, &one, 0);
    ValueArray_IndexError() = {};
    RValue_SetIndexed(&a, &one, -5);
    EXPECT_TRUE(ValueArray_IndexError().failed);
    EXPECT_EQ(ValueArray_IndexError().column, -5);
    EXPECT_EQ(a.v.pArr->rows[0].length, 1);
    EXPECT_EQ(RValue_ElementRefForWrite(&a.v, -1), nullptr);
}

// The owner field decides between writing in place and cloning, not the count: it is 2 before
// either write. After b's clone each record has one holder, and the clone belongs to b.
TEST(ValueArray, ANonOwnerWritesToItsOwnCloneWhileTheOwnerWritesInPlace)
{
    Held a, b;
    RValue zero = Real(0), one = Real(1), two = Real(2);
    RValue_SetIndexed(&a, &zero, 0);
    RValue_SetIndexed(&b, &a.v, ARRAY_INDEX_NONE);  // b = a
    ASSERT_EQ(a.v.pArr, b.v.pArr);
    EXPECT_EQ(a.v.pArr->refCount, 2);

    RValue_SetIndexed(&a, &two, 0);  // the owner writes: b sees it
    EXPECT_EQ(a.v.pArr, b.v.pArr);
    EXPECT_EQ(At(&b.v, 0), 2.0);

    RValue_SetIndexed(&b, &one, 0);  // b is not the owner: b gets a clone
    ASSERT_NE(a.v.pArr, b.v.pArr);
    EXPECT_EQ(At(&a.v, 0), 2.0);
    EXPECT_EQ(At(&b.v, 0), 1.0);
    EXPECT_EQ(a.v.pArr->refCount, 1);
    EXPECT_EQ(b.v.pArr->refCount, 1);
    EXPECT_EQ(b.v.pArr->owner, &b.v);
}

TEST(ValueArray, ReleasingTheOwnerLetsTheOtherHolderWriteInPlace)
{
    Held b;
    {
        Held a;
        RValue one = Real(1);
        RValue_SetIndexed(&a, &one, 0);
        RValue_SetIndexed(&b, &a.v, ARRAY_INDEX_NONE);
    }
    // Releasing a cleared the owner but left the record alive through b's reference. With no owner
    // set, b's write adopts the record instead of cloning it.
    ValueArray* shared = b.v.pArr;
    EXPECT_EQ(shared->owner, nullptr);
    RValue three = Real(3);
    RValue_SetIndexed(&b, &three, 0);
    EXPECT_EQ(b.v.pArr, shared);
    EXPECT_EQ(shared->owner, &b.v);
    EXPECT_EQ(At(&b.v, 0), 3.0);
}

TEST(ValueArray, CloningRaisesTheCountsOfStringsInside)
{
    Held a, b;
    RValue s = Str("x");
    RValue_SetIndexed(&a, &s, 1);
    // Drops the local reference, leaving the array element as the string's one holder, so the
    // count of 2 below comes from the clone alone.
    RValue_Release(&s);
    SharedString* record = RValue_ArrayElementPtr(&a.v, 1)->pStr;
    EXPECT_EQ(record->RefCount(), 1);
    RValue_SetIndexed(&b, &a.v, ARRAY_INDEX_NONE);
    RValue one = Real(1);
    RValue_SetIndexed(&b, &one, 0);  // clone for b
    EXPECT_EQ(record->RefCount(), 2);
    EXPECT_EQ(RValue_ArrayElementPtr(&b.v, 1)->pStr, record);
}

TEST(ValueArray, ReadsCopyElementsAndAdoptUnownedArrays)
{
    Held a, d;
    RValue s = Str("text");
    RValue_SetIndexed(&a, &s, 0);
    RValue_Release(&s);
    // Cleared by hand to create an unowned array. The read that follows must set the owner to the
    // value being read, not to the destination.
    a.v.pArr->owner = nullptr;
    EXPECT_TRUE(RValue_GetIndexed(&d.v, &a.v, 0));
    EXPECT_STREQ(RValue_GetText(&d.v), "text");
    EXPECT_EQ(a.v.pArr->owner, &a.v);
}

TEST(ValueArray, ReadingAnElementIntoTheArraysOnlyHolder)
{
    // a = a[0]: the element must outlive the array it came from.
    Held a;
    RValue s = Str("kept");
    RValue_SetIndexed(&a, &s, 0);
    RValue_Release(&s);
    // Source and destination are the same value, so the element has to gain its own reference
    // before the array is released. A final count of 1 shows that the array's reference went away
    // with it.
    EXPECT_TRUE(RValue_GetIndexed(&a.v, &a.v, 0));
    EXPECT_STREQ(RValue_GetText(&a.v), "kept");
    EXPECT_EQ(a.v.pStr->RefCount(), 1);
}

TEST(ValueArray, StoringAnElementOfTheSameArrayWhileItGrows)
{
    Held a;
    RValue s = Str("moved");
    RValue_SetIndexed(&a, &s, 0);
    RValue_Release(&s);
    // The source element lives in the row that this write reallocates.
    RValue_SetIndexed(&a, RValue_ArrayElementPtr(&a.v, 0), 1000);
    EXPECT_STREQ(RValue_GetText(RValue_ArrayElementPtr(&a.v, 1000)), "moved");
    // Elements 0 and 1000 now share one string record, hence two references.
    EXPECT_EQ(RValue_ArrayElementPtr(&a.v, 0)->pStr->RefCount(), 2);
}

// RValue_GetIndexed reports a plain number but still succeeds, ignoring index 3 and copying the 5.
// RValue_ArrayElementPtr has nothing to give for an unset value and returns null with a different
// message.
TEST(ValueArray, IndexingANonArrayReportsAndReadsTheWholeValue)
{
    Error_ClearLastRuntimeMessage();
    Held d;
    RValue five = Real(5);
    EXPECT_TRUE(RValue_GetIndexed(&d.v, &five, 3));
    EXPECT_STREQ(Error_LastRuntimeMessage(), "trying to index a variable which is not an array");
    EXPECT_EQ(d.v.val, 5.0);

    Error_ClearLastRuntimeMessage();
    RValue unset = Unset();
    EXPECT_EQ(RValue_ArrayElementPtr(&unset, 0), nullptr);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "ARRAY argument is unset");
}

TEST(ValueArray, ElementRefForWriteMakesAnArrayAndClonesSharedOnes)
{
    Held v(Str("not an array"));
    RValue* e = RValue_ElementRefForWrite(&v.v, 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(v.v.kind, (uint32_t)VALUE_ARRAY);
    EXPECT_EQ(v.v.pArr->rows[0].length, 3);
    ExpectRealZero(*e);

    Held other;
    RValue_SetIndexed(&other, &v.v, ARRAY_INDEX_NONE);
    ValueArray* shared = v.v.pArr;
    // The value other shares the record without owning it, so asking for a writable reference is
    // enough to trigger the clone. The pointer must lead into the clone's row, since a write
    // through the old row would change v as well.
    RValue* cloned = RValue_ElementRefForWrite(&other.v, 0);
    EXPECT_NE(other.v.pArr, shared);
    EXPECT_EQ(cloned, &other.v.pArr->rows[0].items[0]);
}

TEST(ValueArray, ReleaseFreesNestedArraysAtTheirLastReference)
{
    Held outer;
    {
        Held inner;
        RValue s = Str("deep");
        RValue_SetIndexed(&inner, &s, 3);
        RValue_Release(&s);
        RValue_SetIndexed(&outer, &inner.v, 1);
        EXPECT_EQ(inner.v.pArr->refCount, 2);
    }
    // When inner went out of scope the count fell from 2 to 1. The owner was inner's own address,
    // so it had to be cleared rather than left dangling.
    RValue* stored = RValue_ArrayElementPtr(&outer.v, 1);
    EXPECT_EQ(stored->pArr->refCount, 1);
    EXPECT_EQ(stored->pArr->owner, nullptr);
    // Released with outer; the sanitizer build reports any leak or double free.
}

}  // namespace ValueArray_test
