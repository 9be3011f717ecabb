/*
 * Pins the exact text that values turn into. Values are built by hand, converted by Text and
 * compared as whole strings; the array cases fill a Held holder, which releases its reference at
 * scope end. The object case routes the conversion through installed hooks, and the last case
 * drives the append routine directly to check how its buffer grows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Code/ObjectHooks.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Error_LastMessage.h"
#include "Platform/SharedString.h"

namespace ValueText_test {

using namespace vt;

TEST(ValueText, ScalarKinds)
{
    // None of these values owns a reference, so nothing is released. Whole reals such as 3 and
    // -0.0 drop their decimals, but 1e20, beyond the int64 range, keeps them. -2.125 is exact in
    // binary, a true tie between -2.12 and -2.13, and the even digit wins.
    const std::pair<RValue, const char*> cases[] = {
        {Real(1.5), "1.50"},
        {Real(-0.0), "0"},
        {Real(3), "3"},
        {Real(-2.125), "-2.12"},
        {Real(1e20), "100000000000000000000.00"},
        {Real(std::nan("")), "NaN"},
        {Real(std::numeric_limits<double>::infinity()), "inf"},
        {Int32(-7), "-7"},
        {Int64(INT64_MIN), "-9223372036854775808"},
        {Bool(0), "0"},
        {Bool(1), "1"},
        {Undefined(), "undefined"},
        {Make(VALUE_NULL), ""},
        {Make(VALUE_VEC3), ""},
        {Make(VALUE_ITERATOR, 5), ""},
        {Make(VALUE_STRING), ""},  // no record
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(Text(value), text) << text;

    Held s(Str("abc"));
    EXPECT_EQ(Text(s.v), "abc");
    RValue p = Make(VALUE_PTR);
    p.ptr = (void*)0x1234;
    EXPECT_EQ(Text(p), "0x1234");
}

TEST(ValueText, UnsetReportsAndPrintsNothing)
{
    // Cleared first, so the message read below can only come from this conversion.
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Text(Unset()), "");
    EXPECT_STREQ(Error_LastRuntimeMessage(), "STRING argument is unset");
}

TEST(ValueText, Arrays)
{
    Held a;
    for (int i = 0; i < 3; ++i) {
        RValue v = Real(i + 1);
        RValue_SetIndexed(&a, &v, i);
    }
    EXPECT_EQ(Text(a.v), "{ { 1,2,3 },  }");

    RValue s = Str("x");
    // Index 32001 is row 1, column 1, at 32000 indices a row. Column 0 was skipped and prints as
    // 0.
    RValue_SetIndexed(&a, &s, 32001);
    // The array holds its own reference, so the text still prints after this one goes.
    RValue_Release(&s);
    EXPECT_EQ(Text(a.v), "{ { 1,2,3 }, { 0,x },  }");

    // A null array record and a record without rows print the same empty marks.
    EXPECT_EQ(Text(Make(VALUE_ARRAY)), "{  }");
    Held empty;
    empty.v.kind = VALUE_ARRAY;
    empty.v.pArr = ValueArray_Create(&empty.v);
    EXPECT_EQ(Text(empty.v), "{  }");
}

TEST(ValueText, RepeatedAndSelfContainingArrays)
{
    Held inner;
    RValue nine = Real(9);
    RValue_SetIndexed(&inner, &nine, 0);

    // The same array twice in a row prints twice in full.
    Held row;
    RValue_SetIndexed(&row, &inner.v, 0);
    RValue_SetIndexed(&row, &inner.v, 1);
    EXPECT_EQ(Text(row.v), "{ { { { 9 },  },{ { 9 },  } },  }");

    // In column 0 of two rows: in full in the first row only.
    Held rows;
    RValue_SetIndexed(&rows, &inner.v, 0);
    RValue_SetIndexed(&rows, &inner.v, 32000);
    EXPECT_EQ(Text(rows.v), "{ { { { 9 },  } }, { {  } },  }");

    // An array that holds itself prints only its marks where it recurs.
    Held self;
    RValue_SetIndexed(&self, &nine, 0);
    RValue_SetIndexed(&self, &self.v, 1);
    EXPECT_EQ(Text(self.v), "{ { 9,{  } },  }");
    // The cycle keeps the array alive; break it so the test frees it.
    RValue_SetIndexed(&self, &nine, 1);
}

TEST(ValueText, ObjectsPrintTheirToStringResult)
{
    // Static because the hooks are plain function pointers, and lambdas that convert to those
    // cannot capture locals.
    static int32_t visitWord;
    static int calls;
    CodeObjectHooks hooks{};
    hooks.textVisitWord = [](ZuObjectBase*) { return &visitWord; };
    hooks.callToString = [](RValue* result, ZuObjectBase*) {
        ++calls;
        RValue_SetString(result, "obj!");
    };
    Code_SetObjectHooks(&hooks);
    static int object;
    RValue o = Make(VALUE_OBJECT);
    o.ptr = &object;
    visitWord = 0;
    calls = 0;
    EXPECT_EQ(Text(o), "obj!");
    EXPECT_EQ(Text(o), "obj!");  // a later conversion expands it again
    EXPECT_EQ(calls, 2);
    RValue nullObject = Make(VALUE_OBJECT);
    EXPECT_EQ(Text(nullObject), "null");
    Code_SetObjectHooks(nullptr);
}

TEST(ValueText, AppendGrowsToTwiceTheCapacityOrTheNeed)
{
    int32_t capacity = 4;
    char* start = (char*)MM_Alloc(4, true);
    char* cursor = start;
    // Three characters and the ending zero fill the four bytes exactly, so nothing grows.
    TextCursor_Append(&cursor, &start, &capacity, "abc");
    EXPECT_EQ(capacity, 4);
    TextCursor_Append(&cursor, &start, &capacity, "d");  // need 5 > 4: max(8, 6)
    EXPECT_EQ(capacity, 8);
    TextCursor_Append(&cursor, &start, &capacity, "0123456789");  // need 15: max(16, 16)
    EXPECT_EQ(capacity, 16);
    TextCursor_Append(&cursor, &start, &capacity, "0123456789ABCDEFGHIJ");  // need 35: max(32, 36)
    EXPECT_EQ(capacity, 36);
    EXPECT_STREQ(start, "abcd01234567890123456789ABCDEFGHIJ");
    // The cursor rests on the ending zero, where the next append starts writing.
    EXPECT_EQ(cursor, start + std::strlen(start));
    MemoryManager_Free(start);
}

}  // namespace ValueText_test
