/*
 * Converts values of each tested kind to real, int32, int64, bool and pointer and pins the
 * results. Strings are parsed from their start, numbers are truncated or cut down, and arrays hand
 * the work to their element 0. A kind that a reader does not accept yields 0 or false and leaves a
 * runtime message naming the wanted type. Converting an array is not a pure read, because it can
 * create element 0 or clone a shared record.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Code/JS_Number.h"
#include "Code/ValueArray.h"
#include "Code/ValueConvert.h"
#include "Code/ValueTestUtil.h"
#include "Debug/Error_LastMessage.h"

namespace ValueConvert_test {

using namespace vt;

TEST(ValueConvert, StringsReadTheirLeadingNumber)
{
    struct Case {
        const char* text;
        double real;
        int32_t i32;
        int64_t i64;
        bool truth;
    };
    // The integer readers parse the text themselves instead of truncating the real: "1e3" is 1000
    // as a real but 1 as an integer, since they stop at the e. Text beyond the integer range is
    // clamped to the nearest limit. Truth is not the same as nonzero: 0.6 is true although its
    // integer is 0, while -0.4 and the large negative number are false.
    const Case cases[] = {
        {"  12.75abc", 12.75, 12, 12, true},
        {"letters", 0, 0, 0, false},
        {"-0.4", -0.4, 0, 0, false},
        {"\t0.6", 0.6, 0, 0, true},
        {"1e3", 1000, 1, 1, true},
        {"0x1F", 0, 0, 0, false},  // decimal readers stop at the x
        {"99999999999", 99999999999.0, INT32_MAX, 99999999999ll, true},
        {"-99999999999999999999", -1e20, INT32_MIN, INT64_MIN, false},
        {"inf", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Held v(Str(c.text));
        EXPECT_DOUBLE_EQ(RValue_ToReal(&v.v), c.real);
        EXPECT_EQ(RValue_ToInt32(&v.v), c.i32);
        EXPECT_EQ(RValue_ToInt64(&v.v), c.i64);
        EXPECT_EQ(RValue_ToBool(&v.v), c.truth);
    }
    Held letters(Str("letters"));
    RValue out = Unset();
    JS_ToNumber(&out, &letters.v);
    EXPECT_TRUE(std::isnan(out.val));  // the other family gives NaN

    // A string kind without a record behind it must read as 0 and false instead of being followed.
    RValue noRecord = Make(VALUE_STRING);
    EXPECT_EQ(RValue_ToReal(&noRecord), 0.0);
    EXPECT_FALSE(RValue_ToBool(&noRecord));
}

// Here the digits are hexadecimal and a 0x prefix is skipped, unlike in the decimal readers.
// Parsing stops at the first other character, so " ff zz" is 255, and too many digits clamp to
// INT64_MAX.
TEST(ValueConvert, PointerReadsHexadecimalText)
{
    const std::pair<const char*, intptr_t> cases[] = {
        {"1F", 31}, {"0x10", 16}, {" ff zz", 255}, {"FFFFFFFFFFFFFFFFFF", INT64_MAX}, {"q", 0},
    };
    for (const auto& [text, expected] : cases) {
        Held v(Str(text));
        EXPECT_EQ(RValue_ToPtr(&v.v), expected) << text;
    }
}

TEST(ValueConvert, NumbersOfEveryKind)
{
    // A real outside the int32 range gives INT32_MIN even when it is positive, whereas string text
    // clamps to the nearer limit.
    RValue big = Real(5e9);
    EXPECT_EQ(RValue_ToInt32(&big), INT32_MIN);
    RValue nan = Real(std::nan(""));
    EXPECT_EQ(RValue_ToInt32(&nan), INT32_MIN);
    EXPECT_EQ(RValue_ToInt64(&nan), INT64_MIN);
    // An int64 is narrowed by keeping its low 32 bits: 2^32 + 3 becomes 3.
    RValue i64 = Int64((1ll << 32) + 3);
    EXPECT_EQ(RValue_ToInt32(&i64), 3);
    EXPECT_EQ(RValue_ToReal(&i64), 4294967299.0);
    RValue i32 = Int32(-3);
    EXPECT_EQ(RValue_ToInt64(&i32), -3);
    EXPECT_FALSE(RValue_ToBool(&i32));
    RValue undefined = Undefined();
    EXPECT_EQ(RValue_ToReal(&undefined), 0.0);
    EXPECT_EQ(RValue_ToInt32(&undefined), 0);
    RValue b = Bool(1);
    EXPECT_EQ(RValue_ToInt64(&b), 1);
    int target;
    RValue p = Make(VALUE_PTR);
    p.ptr = &target;
    EXPECT_EQ(RValue_ToInt64(&p), (int64_t)(intptr_t)&target);
    EXPECT_EQ(RValue_ToPtr(&p), (intptr_t)&target);
}

TEST(ValueConvert, ArraysConvertTheirFirstElement)
{
    Held a;
    RValue s = Str("7.5");
    RValue_SetIndexed(&a, &s, 0);
    RValue_Release(&s);
    EXPECT_EQ(RValue_ToReal(&a.v), 7.5);
    EXPECT_EQ(RValue_ToInt32(&a.v), 7);

    // An empty array gets element 0 as the real 0.
    Held empty;
    // Only the kind is set, so the conversion itself has to create the record and its first row.
    empty.v.kind = VALUE_ARRAY;
    EXPECT_EQ(RValue_ToReal(&empty.v), 0.0);
    ASSERT_NE(empty.v.pArr, nullptr);
    EXPECT_EQ(empty.v.pArr->rows[0].length, 1);

    // A shared array that the value does not own is cloned first.
    Held shared;
    RValue_SetIndexed(&shared, &a.v, ARRAY_INDEX_NONE);
    // The record belongs to a, so converting through shared moves shared to a clone even though
    // nothing is written.
    ValueArray* before = shared.v.pArr;
    EXPECT_TRUE(RValue_ToBool(&shared.v));
    EXPECT_NE(shared.v.pArr, before);

    // An array holding itself at element 0 stops descending.
    Held self;
    RValue_SetIndexed(&self, &self.v, 0);
    EXPECT_EQ(RValue_ToReal(&self.v), 0.0);
    RValue zero = Real(0);
    // The array's reference to itself would otherwise keep its count above zero after self is
    // released, and the record would leak.
    RValue_SetIndexed(&self, &zero, 0);  // break the cycle
}

TEST(ValueConvert, RejectedKindsReportTheWantedType)
{
    int target;
    RValue ptr = Make(VALUE_PTR);
    ptr.ptr = &target;
    RValue object = Make(VALUE_OBJECT);
    RValue vec3 = Make(VALUE_VEC3);
    RValue unset = Unset();
    RValue null = Make(VALUE_NULL);
    struct Case {
        const char* expected;
        void (*run)(RValue*);
        RValue* value;
    };
    // The number in a message is the kind of the rejected value, so 3 is the pointer and 12 the
    // null. An unset value has its own wording. Rejection depends on the reader: a pointer fails
    // as a real here, yet converts to int64 in the test above. Each function also checks the
    // fallback result of 0 or false.
    const Case cases[] = {
        {"REAL argument incorrect type 3", [](RValue* v) { EXPECT_EQ(RValue_ToReal(v), 0.0); }, &ptr},
        {"REAL argument incorrect type 6", [](RValue* v) { EXPECT_EQ(RValue_ToReal(v), 0.0); }, &object},
        {"REAL argument is unset", [](RValue* v) { EXPECT_EQ(RValue_ToReal(v), 0.0); }, &unset},
        {"PTR argument incorrect type 4", [](RValue* v) { EXPECT_EQ(RValue_ToPtr(v), 0); }, &vec3},
        {"PTR argument is unset", [](RValue* v) { EXPECT_EQ(RValue_ToPtr(v), 0); }, &unset},
        {"I64 argument incorrect type 12", [](RValue* v) { EXPECT_EQ(RValue_ToInt64(v), 0); }, &null},
        {"I64 argument is unset", [](RValue* v) { EXPECT_EQ(RValue_ToInt64(v), 0); }, &unset},
        {"I32 argument incorrect type 6", [](RValue* v) { EXPECT_EQ(RValue_ToInt32(v), 0); }, &object},
        {"I32 argument is unset", [](RValue* v) { EXPECT_EQ(RValue_ToInt32(v), 0); }, &unset},
        {"bool argument incorrect type 4", [](RValue* v) { EXPECT_FALSE(RValue_ToBool(v)); }, &vec3},
        {"bool argument is unset", [](RValue* v) { EXPECT_FALSE(RValue_ToBool(v)); }, &unset},
    };
    for (const Case& c : cases) {
        Error_ClearLastRuntimeMessage();
        c.run(c.value);
        EXPECT_STREQ(Error_LastRuntimeMessage(), c.expected);
    }
}

}  // namespace ValueConvert_test
