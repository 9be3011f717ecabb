/*
 * Calls the type, conversion and array builtins by name through the shared fixture and checks the
 * value, the kind word and the last runtime message. An array put in an argument list refers to
 * the same record as the local variable, so the tests see a builtin's writes through a.pArr
 * without taking a result back. Error state lasts from call to call, so a test that provokes
 * several reports resets it in between, or a later check could match an earlier message.
 */
#include "BuiltinFixture.h"
#include "Code/MathEpsilon.h"

namespace Function_Array_test {

using namespace vt;

namespace {
using ArrayBuiltins = CBuiltinTest;
using TypeBuiltins = CBuiltinTest;

// Reads the record directly, without a builtin and without a range check: the value must be an
// array and the row must exist.
int32_t RowLength(const RValue& a, int32_t row)
{
    return a.pArr->rows[row].length;
}
} // namespace

TEST_F(TypeBuiltins, KindTestsCompareTheWholeKindWord)
{
    EXPECT_EQ(Num("is_real", {R(1)}), 1);
    EXPECT_EQ(Num("is_real", {Int32(1)}), 0);
    EXPECT_EQ(Num("is_real", {Int64(1)}), 0);
    EXPECT_EQ(Num("is_string", {R(1)}), 0);
    EXPECT_EQ(Num("is_string", {S("a")}), 1);
    EXPECT_EQ(Num("is_matrix", {Make(VALUE_VEC44)}), 1);
    EXPECT_EQ(Num("is_bool", {Bool(0)}), 1);
    EXPECT_EQ(Num("is_undefined", {Undefined()}), 1);
    RValue marked = R(3);
    // The mark changes the kind word but not the number 3. A test that masked the mark off before
    // comparing would answer 1 here.
    marked.kind |= KIND_MARK_NESTED_MAP;
    EXPECT_EQ(Num("is_real", {marked}), 0);
    EXPECT_EQ(Text("typeof", {Undefined()}), "undefined");
    EXPECT_EQ(Text("typeof", {Bool(1)}), "bool");
    EXPECT_EQ(Text("typeof", {A({1})}), "array");
}

TEST_F(TypeBuiltins, Conversions)
{
    EXPECT_EQ(Num("real", {S("2.5")}), 2.5);
    EXPECT_EQ(Num("real", {Int64(7)}), 7);
    // The threshold is above one half, not nonzero: 0.5 becomes 0 and 0.51 becomes 1.
    RValue& b = Call("bool", {R(0.5)});
    EXPECT_EQ(b.kind, uint32_t(VALUE_BOOL));
    EXPECT_EQ(b.val, 0);
    EXPECT_EQ(Call("bool", {R(0.51)}).val, 1);
    RValue& i = Call("int64", {R(2.9)});
    EXPECT_EQ(i.kind, uint32_t(VALUE_INT64));
    EXPECT_EQ(i.v64, 2);
    // Truncation goes towards zero, so -2.9 gives -2; rounding down would give -3.
    EXPECT_EQ(Call("int64", {R(-2.9)}).v64, -2);
    // The text is read as hexadecimal without a prefix, so "ff" becomes address 255.
    RValue& p = Call("ptr", {S("ff")});
    EXPECT_EQ(p.kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(p.flags, 0u);
    EXPECT_EQ(reinterpret_cast<intptr_t>(p.ptr), 255);
    Call("real", {Unset()});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "REAL argument is unset");
}

TEST_F(ArrayBuiltins, Lengths)
{
    RValue a = A({1, 2, 3});
    RValue v = R(9);
    // A flat index packs both dimensions as row * 32000 + column. Writing at 32000 therefore adds
    // a second row of length 1 and leaves the three elements of row 0 alone.
    ValueArray_SetElement(&a, &v, 32000);  // row 1, column 0
    EXPECT_EQ(Num("array_length_1d", {a}), 3);
    EXPECT_EQ(Num("array_height_2d", {a}), 2);
    EXPECT_EQ(Num("array_length_2d", {a, R(1)}), 1);
    // A row outside the array, like a value that is no array, has length 0.
    EXPECT_EQ(Num("array_length_2d", {a, R(-1)}), 0);
    EXPECT_EQ(Num("array_length_1d", {R(3)}), 0);
    EXPECT_EQ(Num("array_height_2d", {A({1}), R(0)}), 0);  // wrong count
}

TEST_F(ArrayBuiltins, GetReportsTheRangeWithRowColumnAndShape)
{
    RValue a = A({1, 2, 3});
    EXPECT_EQ(Num("array_get", {a, R(1)}), 2);
    // The message names row and column first, then the number of rows and the length of that row:
    // column 7 of row 0, in an array of one row with three elements.
    EXPECT_EQ(Num("array_get", {a, R(7)}), 0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_get :: Index [0,7] out of range [1,3]");
    Error_ResetState();
    // 64001 is 2 * 32000 + 1, so row 2, column 1. That row does not exist, which the message shows
    // as length -1.
    Num("array_get", {a, R(64001)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_get :: Index [2,1] out of range [1,-1]");
    EXPECT_EQ(Call("array_get", {R(1), R(0)}).kind, uint32_t(VALUE_UNDEFINED));
    // INT32_MIN is not an element index here: it returns the array itself, sharing the record and
    // not a copy.
    RValue& whole = Call("array_get", {a, R(INT32_MIN)});
    EXPECT_EQ(whole.kind, uint32_t(VALUE_ARRAY));
    EXPECT_EQ(whole.pArr, a.pArr);
}

TEST_F(ArrayBuiltins, SetWritesIntoTheSharedRecord)
{
    RValue a = A({1, 2});
    EXPECT_EQ(Call("array_set", {a, R(32000), R(1)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(a.pArr->rowCount, 2);
    // The pre form answers with the new value, the post form below with the one it replaced.
    EXPECT_EQ(Num("array_set_pre", {a, R(0), R(5)}), 5);
    EXPECT_EQ(a.pArr->rows[0].items[0].val, 5);

    // Row 0 has two elements, so index 5 has no old value and the answer is 0. The write still
    // happens: the row grows to 6, and the gap from 2 to 4 is filled with real zeros.
    EXPECT_EQ(Num("array_set_post", {a, R(5), R(9)}), 0);  // old element outside
    EXPECT_EQ(RowLength(a, 0), 6);
    EXPECT_EQ(a.pArr->rows[0].items[3].kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(a.pArr->rows[0].items[3].val, 0);
    EXPECT_EQ(Num("array_set_post", {a, R(5), R(10)}), 9);

    Call("array_set", {a, R(-1), R(1)});  // nothing written, nothing reported
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);

    Call("array_set", {a, R(0)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_set :: takes 3 arguments");
    Error_ResetState();
    Call("array_set_pre", {R(1), R(0), R(1)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_set :: argument 0 is not an array");
    Error_ResetState();
    // The post form reports a value that is no array with another text than the pre form, so the
    // two messages can't be checked alike.
    Call("array_set_post", {R(1), R(0), R(1)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "trying to index a variable which is not an array");
}

TEST_F(ArrayBuiltins, TwoDimensionalForms)
{
    RValue a = A({1});
    // Writing to row 2 of a one-row array creates the rows up to it, hence three.
    Call("array_set_2D", {a, R(2), R(3), R(7)});
    EXPECT_EQ(a.pArr->rowCount, 3);
    EXPECT_EQ(Num("array_get_2D", {a, R(2), R(3)}), 7);
    // Unlike array_get, the 2D read answers 0 outside the array without reporting anything.
    EXPECT_EQ(Num("array_get_2D", {a, R(9), R(9)}), 0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(Call("array_get_2D", {a, R(0)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Num("array_set_2D_pre", {a, R(0), R(0), R(4)}), 4);
    EXPECT_EQ(Num("array_set_2D_post", {a, R(0), R(0), R(6)}), 4);
    EXPECT_EQ(Num("array_get_2D", {a, R(0), R(0)}), 6);
    Call("array_set_2D", {a, R(0), R(0)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_set_2d :: takes 4 arguments");
    Error_ResetState();
    Call("array_set_2D_post", {S("x"), R(0), R(0), R(1)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_set_2d :: argument 0 is not an array");
}

TEST_F(ArrayBuiltins, EqualsComparesShapeAndElementsWithTheEpsilon)
{
    RValue a = A({1, 2});
    // Also checks on every comparison that the answer is a bool and not a real.
    auto Equal = [&](RValue x, RValue y) {
        RValue& r = Call("array_equals", {x, y});
        EXPECT_EQ(r.kind, uint32_t(VALUE_BOOL));
        return r.val == 1.0;
    };
    EXPECT_TRUE(Equal(a, a));
    // A difference of 1e-11 counts as equal, while 0.001 in the next check does not.
    EXPECT_TRUE(Equal(a, A({1, 2.00000000001})));
    EXPECT_FALSE(Equal(a, A({1, 2.001})));
    EXPECT_FALSE(Equal(a, A({1, 2, 3})));
    EXPECT_TRUE(Equal(A({}), A({})));
    // The arrays have the same shape, but one holds the real 1 and the other an array at index 0,
    // so the elements differ in kind.
    RValue nested = A({});
    ValueArray_SetElement(&nested, &a, 0);
    EXPECT_FALSE(Equal(A({1}), nested));

    Call("array_equals", {a});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_equals :: takes 2 arguments");
    Error_ResetState();
    Call("array_equals", {a, R(1)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_equals :: argument 1 is not an array");
}

TEST_F(ArrayBuiltins, CreateAndCopy)
{
    {
        RValue& r = Call("array_create", {R(3)});
        ASSERT_EQ(r.kind, uint32_t(VALUE_ARRAY));
        EXPECT_EQ(r.pArr->refCount, 1);
        // The owner is the address of the result value itself, so r has to stay a reference; a
        // copy would have another address.
        EXPECT_EQ(r.pArr->owner, &r);
        ASSERT_EQ(RowLength(r, 0), 3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(r.pArr->rows[0].items[i].val, 0);
    }
    // Size 0 makes an array without any row, even when a fill value is given.
    EXPECT_EQ(Call("array_create", {R(0), R(5)}).pArr->rowCount, 0);
    {
        RValue& r = Call("array_create", {R(2), S("x")});
        // The fill value is shared: both elements point to one string record.
        EXPECT_EQ(r.pArr->rows[0].items[0].pStr, r.pArr->rows[0].items[1].pStr);
    }

    RValue d = A({9, 9, 9});
    // Three elements are asked for but the source has two, so the copy stops there and the last 9
    // stays.
    Call("array_copy", {d, R(0), A({1, 2}), R(0), R(3)});
    EXPECT_EQ(d.pArr->rows[0].items[0].val, 1);
    EXPECT_EQ(d.pArr->rows[0].items[1].val, 2);
    EXPECT_EQ(d.pArr->rows[0].items[2].val, 9);

    // Within one array towards higher indices, growing it on the way.
    RValue s = A({1, 2, 3});
    // Source 0 to 2 and target 2 to 4 overlap at index 2. Copying upwards would overwrite the 3
    // before it is read and end in 1, 2, 1, 2, 1.
    Call("array_copy", {s, R(2), s, R(0), R(3)});
    ASSERT_EQ(RowLength(s, 0), 5);
    const double expected[] = {1, 2, 1, 2, 3};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.pArr->rows[0].items[i].val, expected[i]) << i;

    // Arguments are counted from 0 in the message, so argument 2 is the source array.
    Call("array_copy", {d, R(0), R(1), R(0), R(1)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_copy :: argument 2 is not an array");
    Error_ResetState();
    Call("array_copy", {d, R(0)});
    EXPECT_STREQ(Error_LastRuntimeMessage(), "array_copy :: takes 5 arguments");
}

}  // namespace Function_Array_test
