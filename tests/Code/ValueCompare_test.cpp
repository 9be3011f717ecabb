/*
 * Runs Value_Compare over tables of operand pairs and pins its -1, 0 or 1 result for each mix of
 * kinds. RunCases also checks that a comparison leaves both operands bit for bit unchanged and
 * adds no runtime message. The result 1 does double duty: it means "greater", and it is also the
 * answer for several pairs that have no order, such as NaN against a number. Swapping the operands
 * therefore does not always flip the sign.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Code/MathEpsilon.h"
#include "Code/OperatorTestValues.h"
#include "Code/ValueArray.h"
#include "Code/Value_Compare.h"
#include "Debug/Error_LastMessage.h"
#include "Platform/SharedString.h"

namespace ValueCompare_test {

using namespace optest;

namespace {

// RunCases releases a and b once per case, so a case must bring one reference for each operand
// that holds a record.
struct Case {
    const char* label;
    RValue a;
    RValue b;
    int want;
};

// Takes an extra reference, so that a table entry can be released while the test's own array stays
// alive for other entries.
RValue CopyOf(const RValue& value)
{
    RValue copy;
    RValue_Copy(&copy, &value);
    return copy;
}

// Every case owns its operands and releases them.
void RunCases(const std::vector<Case>& cases)
{
    Error_ClearLastRuntimeMessage();
    for (Case c : cases) {
        // Plain bit copies without a reference of their own. They serve the memcmp below and must
        // not be released.
        RValue beforeA = c.a;
        RValue beforeB = c.b;
        EXPECT_EQ(c.want, Value_Compare(&c.a, &c.b, Math_GetEpsilon())) << c.label;
        EXPECT_EQ(0, std::memcmp(&beforeA, &c.a, sizeof(RValue))) << c.label;
        EXPECT_EQ(0, std::memcmp(&beforeB, &c.b, sizeof(RValue))) << c.label;
        RValue_Release(&c.a);
        RValue_Release(&c.b);
    }
    // Comparison never reports.
    EXPECT_EQ(0, Error_RuntimeMessageCount()) << Error_LastRuntimeMessage();
}

} // namespace

// The tables below pass Math_GetEpsilon() as tolerance, so a case such as 1 against 1 + 1e-11
// counts as equal because of this default.
TEST(ValueCompare, EpsilonStartsAtOneTenBillionth)
{
    EXPECT_EQ(1e-10, Math_GetEpsilon());
}

TEST(ValueCompare, Numbers)
{
    const double nan = std::nan("");
    // A float has 24 significant bits, so 2^24 + 1 rounds to 2^24 in single precision. That makes
    // the real equal to the int32 in the cases that use it.
    const double two24 = 16777216.0;
    // Integer pairs go by the sign of a wrapping difference: INT32_MIN - 1 becomes INT32_MAX,
    // which is positive, so the smallest int32 compares greater than 1. Against an int64 the real
    // is truncated first, so 2.9 equals 2. NaN then reads as -2^63, and -1 minus that is 2^63 - 1,
    // again giving 1.
    RunCases({
        {"1 vs 1 + 1e-11 within epsilon", Real(1), Real(1 + 1e-11), 0},
        {"1 vs 1.001", Real(1), Real(1.001), -1},
        {"1.001 vs 1", Real(1.001), Real(1), 1},
        {"NaN vs 0", Real(nan), Real(0), 1},
        {"0 vs NaN", Real(0), Real(nan), 1},
        {"bool vs real", Bool(1), Real(1), 0},
        {"real vs bool", Real(0.5), Bool(1), -1},
        {"2^24 + 1 vs int32 2^24 in single precision", Real(two24 + 1), I32(16777216), 0},
        {"int32 2^24 vs 2^24 + 1", I32(16777216), Real(two24 + 1), 0},
        {"int32 3 vs 2.5", I32(3), Real(2.5), 1},
        {"int32 vs NaN", I32(0), Real(nan), 1},
        {"int32 min vs 1 wraps", I32(INT32_MIN), I32(1), 1},
        {"int32 equal", I32(-5), I32(-5), 0},
        {"int32 less", I32(-5), I32(4), -1},
        {"int32 vs int64 sign-extended", I32(-1), I64(0), -1},
        {"int64 vs int32", I64(1LL << 40), I32(7), 1},
        {"int64 equal", I64(1LL << 40), I64(1LL << 40), 0},
        {"int64 min vs 1 wraps", I64(INT64_MIN), I64(1), 1},
        {"real truncated vs int64", Real(2.9), I64(2), 0},
        {"int64 vs real truncated", I64(-2), Real(-2.9), 0},
        // Out of range the real reads as -2^63 and the difference wraps.
        {"int64 vs real out of range", I64(1), Real(1e300), -1},
        {"int64 vs NaN", I64(-1), Real(std::nan("")), 1},
        {"int64 tiny difference is exact", I64(1LL << 60), I64((1LL << 60) + 1), -1},
        {"int32 vs bool truncated", I32(0), Bool(0.9), 0},
        {"bool vs int32", Bool(2), I32(1), 1},
        {"int64 vs bool", I64(1), Bool(1), 0},
    });
}

TEST(ValueCompare, StringsArraysPointersAndMismatches)
{
    int x[2];
    RValue array = Undefined();
    RValue item = Real(1);
    RValue_SetIndexed(&array, &item, 0);
    RValue equalContents = Undefined();
    RValue_SetIndexed(&equalContents, &item, 0);


    // Arrays are equal by record, not by contents. Pointers run opposite to numbers: the lower
    // address on the left gives 1. In the byte case 0xC3 is 195 and z is 122, so a signed char
    // comparison would turn the result around. An object or a null is not even equal to itself,
    // whereas two undefined values are.
    RunCases({
        {"equal strings", Str("same"), Str("same"), 0},
        {"a vs b", Str("a"), Str("b"), -1},
        {"b vs a", Str("b"), Str("a"), 1},
        {"prefix first", Str("ab"), Str("abc"), -1},
        {"bytes are unsigned", Str("\xC3\xA9"), Str("z"), 1},
        {"no record", OfKind(VALUE_STRING), Str(""), 1},
        {"no record, either side", Str(""), OfKind(VALUE_STRING), 1},
        // Str(nullptr): a string record that holds no text.
        {"missing text vs empty", Str(nullptr), Str(""), 0},
        {"empty vs missing text", Str(""), Str(nullptr), 0},
        {"missing text vs missing text", Str(nullptr), Str(nullptr), 0},
        {"missing text vs text", Str("x"), Str(nullptr), 1},
        {"string vs real", Str("1"), Real(1), 1},
        {"real vs string", Real(1), Str("1"), -1},
        {"int32 vs string", I32(1), Str("1"), 1},
        {"same array", CopyOf(array), CopyOf(array), 0},
        {"arrays with equal contents", CopyOf(equalContents), CopyOf(array), 1},
        {"arrays without records", OfKind(VALUE_ARRAY), OfKind(VALUE_ARRAY), 1},
        {"same pointer", OfKind(VALUE_PTR, &x[0]), OfKind(VALUE_PTR, &x[0]), 0},
        {"lower pointer first", OfKind(VALUE_PTR, &x[0]), OfKind(VALUE_PTR, &x[1]), 1},
        {"higher pointer first", OfKind(VALUE_PTR, &x[1]), OfKind(VALUE_PTR, &x[0]), -1},
        {"object with itself", OfKind(VALUE_OBJECT, x), OfKind(VALUE_OBJECT, x), 1},
        {"two nulls", OfKind(VALUE_NULL), OfKind(VALUE_NULL), 1},
        {"undefined with undefined", Undefined(), Undefined(), 0},
        {"undefined vs real", Undefined(), Real(0), 1},
        {"real vs undefined", Real(0), Undefined(), -1},
    });
    // The cases released the references made by CopyOf; these are the test's own.
    RValue_Release(&array);
    RValue_Release(&equalContents);
}

// The kind word carries mark bits next to the kind. A comparison on the raw word would take the
// marked real for another kind, so either side is tried with the mark.
TEST(ValueCompare, MarksInTheKindWordAreIgnored)
{
    RValue marked = Real(3);
    marked.kind |= KIND_MARK_NESTED_LIST;
    RValue plain = Real(3);
    EXPECT_EQ(0, Value_Compare(&marked, &plain, Math_GetEpsilon()));
    EXPECT_EQ(0, Value_Compare(&plain, &marked, Math_GetEpsilon()));
}

// The operands differ by 0.001: equal under a tolerance of 0.01, ordered under 0. The last check
// shows that the tolerance also applies when one side is an int32.
TEST(ValueCompare, ToleranceIsTheCallersChoice)
{
    RValue a = Real(1);
    RValue b = Real(1.001);
    EXPECT_EQ(0, Value_Compare(&a, &b, 0.01));
    EXPECT_EQ(-1, Value_Compare(&a, &b, 0));
    RValue i = I32(1);
    EXPECT_EQ(0, Value_Compare(&b, &i, 0.01));
}

}  // namespace ValueCompare_test
