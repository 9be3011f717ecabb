/*
 * Runs the arithmetic operators on values in two forms: compound assignments that change their
 * left operand, and two-operand forms that fill a destination and leave the operands alone. Tables
 * pair operands with the expected kind and payload, because the kind of a result follows rules of
 * its own for each operator. Strings are covered for joining, sharing of records and refused
 * operations. Refusals are read from the last runtime message, which the fixture clears before
 * each test. Operands are released by hand, so each table notes through its loop who owns what.
 */
#include <gtest/gtest.h>

#include "Platform/SharedString.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "Code/OperatorTestValues.h"
#include "Code/Value_BinaryOps.h"
#include "Code/Value_CompoundAssign.h"
#include "Debug/Error_LastMessage.h"
#include "Platform/SharedString.h"

namespace ValueOperators_test {

using namespace optest;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Expected number result: its kind, and the payload read the way that kind
// stores it.
struct Number {
    // Selects which of the next two fields counts: real for VALUE_REAL and VALUE_BOOL, integer for
    // the two integer kinds. The builders below set the other one to 0.
    uint32_t kind;
    double real;
    int64_t integer;
};
Number R(double v) { return {VALUE_REAL, v, 0}; }
Number B(double v) { return {VALUE_BOOL, v, 0}; }
Number N32(int32_t v) { return {VALUE_INT32, 0, v}; }
Number N64(int64_t v) { return {VALUE_INT64, 0, v}; }

void ExpectNumber(const Number& want, const RValue& got, const std::string& label)
{
    // A mismatch leaves the helper at once, so a payload is not read as the wrong kind. The
    // calling test goes on with its next case.
    ASSERT_EQ(want.kind, RValue_Kind(&got)) << label;
    switch (want.kind) {
    case VALUE_REAL:
    case VALUE_BOOL: EXPECT_EQ(want.real, got.val) << label; break;
    case VALUE_INT32: EXPECT_EQ(want.integer, got.v32) << label; break;
    default: EXPECT_EQ(want.integer, got.v64) << label; break;
    }
}

using Compound = void (*)(RValue*, RValue*);

// The operator writes its result into left, so a case has to be copied before it runs. The loop
// releases right, which may be a string.
struct CompoundCase {
    const char* label;
    Compound op;
    RValue left;
    RValue right;
    Number want;
};

class ValueOperators : public ::testing::Test {
protected:
    void SetUp() override { Error_ClearLastRuntimeMessage(); }
};

} // namespace

TEST_F(ValueOperators, CompoundAssignmentsOnNumbers)
{
    const int32_t i32min = INT32_MIN;
    const int64_t i64min = INT64_MIN;
    // For += and -= the left kind wins: the right side is converted first, so int32 5 += 2.7 adds
    // 2 and gives 7. For *= and /= the kind can widen. An int32 with an int64 gives an int64, and
    // an integer with a real or bool gives a real. Wrapping keeps the low bits: 0x10000 * 0x10001
    // is 2^32 + 0x10000, which leaves 0x10000. INT32_MIN over an int64 -1 is worked out in 64
    // bits, so 2147483648 fits.
    const std::vector<CompoundCase> cases = {
        {"int32 max += 1 wraps", RValue_AddAssign, I32(INT32_MAX), I32(1), N32(i32min)},
        {"true + 1 stays a bool", RValue_AddAssign, Bool(1), Real(1), B(2)},
        {"int32 5 += 2.7 truncates the right", RValue_AddAssign, I32(5), Real(2.7), N32(7)},
        {"real += digit string", RValue_AddAssign, Real(1.5), Str("3abc"), R(4.5)},
        {"int64 max += int32 1 wraps", RValue_AddAssign, I64(INT64_MAX), I32(1), N64(i64min)},
        {"int32 += int64 keeps int32", RValue_AddAssign, I32(1), I64(0x100000002LL), N32(3)},
        {"int32 -= 2.9", RValue_SubAssign, I32(5), Real(2.9), N32(3)},
        {"int32 min -= 1 wraps", RValue_SubAssign, I32(i32min), I32(1), N32(INT32_MAX)},
        {"bool -= real", RValue_SubAssign, Bool(1), Real(0.25), B(0.75)},
        {"int64 -= string", RValue_SubAssign, I64(10), Str("4"), N64(6)},
        {"int32 *= 2.5 becomes real", RValue_MulAssign, I32(5), Real(2.5), R(12.5)},
        {"int32 *= int32 wraps", RValue_MulAssign, I32(0x10000), I32(0x10001), N32(0x10000)},
        {"int32 *= int64 becomes int64", RValue_MulAssign, I32(-3), I64(2), N64(-6)},
        {"int64 *= int32 sign-extends", RValue_MulAssign, I64(3), I32(-2), N64(-6)},
        {"int64 *= bool becomes real", RValue_MulAssign, I64(7), Bool(1), R(7)},
        {"real *= int32", RValue_MulAssign, Real(1.5), I32(4), R(6)},
        {"int32 7 /= 2", RValue_DivAssign, I32(7), I32(2), N32(3)},
        {"int32 -7 /= 2 truncates toward zero", RValue_DivAssign, I32(-7), I32(2), N32(-3)},
        {"int32 -6 /= int64 4", RValue_DivAssign, I32(-6), I64(4), N64(-1)},
        {"int64 /= int32", RValue_DivAssign, I64(-9), I32(2), N64(-4)},
        {"int32 /= real becomes real", RValue_DivAssign, I32(7), Real(2), R(3.5)},
        {"real /= 0 is infinite", RValue_DivAssign, Real(1), Real(0), R(kInf)},
        {"bool /= 0 keeps its kind", RValue_DivAssign, Bool(-1), I32(0), B(-kInf)},
        // Integer quotients never trap: a zero divisor gives 0, the most
        // negative integer over -1 wraps to itself.
        {"int32 /= int32 0", RValue_DivAssign, I32(7), I32(0), N32(0)},
        {"int32 /= int64 0", RValue_DivAssign, I32(7), I64(0), N64(0)},
        {"int64 /= int64 0", RValue_DivAssign, I64(7), I64(0), N64(0)},
        {"int64 /= int32 0", RValue_DivAssign, I64(-7), I32(0), N64(0)},
        {"int32 min /= -1", RValue_DivAssign, I32(i32min), I32(-1), N32(i32min)},
        {"int64 min /= -1", RValue_DivAssign, I64(i64min), I64(-1), N64(i64min)},
        {"int32 min /= int64 -1 does not wrap", RValue_DivAssign, I32(i32min), I64(-1), N64(2147483648LL)},
    };
    for (CompoundCase c : cases) {
        c.op(&c.left, &c.right);
        ExpectNumber(c.want, c.left, c.label);
        // Only right is released, because each left operand is a number before and after the
        // operator and holds no record.
        RValue_Release(&c.right);
    }
    EXPECT_EQ(0, Error_RuntimeMessageCount()) << Error_LastRuntimeMessage();
}

TEST_F(ValueOperators, AndAssignInt)
{
    struct Case {
        RValue left;
        int32_t n;
        Number want;
    };
    // The left value is truncated to an integer, masked, and stored back in its own kind. So 7.9
    // becomes 7, and 7 & 3 is 3 as a real; -1.5 becomes -1, whose low eight bits give 255.
    const std::vector<Case> cases = {
        {Real(7.9), 3, R(3)},
        {Real(-1.5), 0xFF, R(255)},
        {Bool(1), 1, B(1)},
        {I32(6), 3, N32(2)},
        {I64(-1), -2, N64(-2)},               // n is sign-extended
        {I64(0x1FFFFFFFFLL), 0x0F, N64(0x0F)},
    };
    for (Case c : cases) {
        RValue_AndAssignInt(&c.left, c.n);
        ExpectNumber(c.want, c.left, std::to_string(c.n));
    }
}

TEST_F(ValueOperators, StringAddJoinsAndLeavesOtherHoldersAlone)
{
    RValue left = Str("abc");
    RValue keep;
    // A second holder of the record. The += must now build the joined text in another record, or
    // keep would change along with left.
    RValue_Copy(&keep, &left);
    RValue right = Str("def");
    RValue_AddAssign(&left, &right);
    EXPECT_EQ("abcdef", TextOf(left));
    EXPECT_EQ("abc", TextOf(keep));
    EXPECT_EQ("def", TextOf(right));

    // Both operands are the same value, so the text being appended must stay readable while the
    // left side grows.
    RValue_AddAssign(&left, &left);
    EXPECT_EQ("abcdefabcdef", TextOf(left));

    // Its one holder: the record grows where it is, many times over.
    const SharedString* record = left.pStr;
    // One character in two UTF-8 bytes. Length() must agree with the byte count: 12 + 50 * 2 = 112
    // in the end.
    RValue tail = Str("\xC3\xA9");
    std::string want = "abcdefabcdef";
    for (int k = 0; k < 50; ++k) {
        RValue_AddAssign(&left, &tail);
        want += "\xC3\xA9";
    }
    EXPECT_EQ(want, TextOf(left));
    // The record has a single holder, so no append may move it to a new address.
    EXPECT_EQ(record, left.pStr);
    EXPECT_EQ(int32_t(want.size()), left.pStr->Length());
    RValue_Release(&tail);
    RValue_Release(&left);
    RValue_Release(&keep);
    RValue_Release(&right);
    EXPECT_EQ(0, Error_RuntimeMessageCount());
}

TEST_F(ValueOperators, BadOperandKindsReportAndLeaveTheLeftValue)
{
    int object;  // the address only appears as a payload
    struct Case {
        Compound op;
        RValue left;
        RValue right;
        const char* message;
    };
    // The message shows each operand's text and kind number, and a fractional real prints with two
    // decimals, as in 2.50. Adding a number to a string has wording of its own. In the object case
    // the subtraction does take place, but with 0 on the right, so the left value is still 5.
    const std::vector<Case> cases = {
        {RValue_SubAssign, Str("abc"), Real(1), "invalid type for -= lhs=abc (type=1), rhs=1 (type=0)"},
        {RValue_SubAssign, Str("x"), Str("y"), "invalid type for -= lhs=x (type=1), rhs=y (type=1)"},
        {RValue_AddAssign, Undefined(), Real(2.5), "invalid type for += lhs=undefined (type=5), rhs=2.50 (type=0)"},
        {RValue_MulAssign, Str("s"), I32(3), "invalid type for *= lhs=s (type=1), rhs=3 (type=7)"},
        {RValue_DivAssign, Undefined(), I64(-4), "invalid type for /= lhs=undefined (type=5), rhs=-4 (type=10)"},
        {RValue_AddAssign, Str("abc"), Real(1), "unable to add a number to string"},
        // A reader meeting a kind it cannot read reports it and gives 0.
        {RValue_SubAssign, Real(5), OfKind(VALUE_OBJECT, &object), "REAL argument incorrect type 6"},
    };
    for (Case c : cases) {
        Error_ClearLastRuntimeMessage();
        RValue before;
        // Takes a reference of its own, so the old text can still be compared after the operator
        // has worked on left.
        RValue_Copy(&before, &c.left);
        c.op(&c.left, &c.right);
        EXPECT_STREQ(c.message, Error_LastRuntimeMessage());
        // One refused operation must report once, not once per operand or per conversion step.
        EXPECT_EQ(1, Error_RuntimeMessageCount()) << c.message;
        EXPECT_EQ(RValue_Kind(&before), RValue_Kind(&c.left)) << c.message;
        if (RValue_Kind(&before) == VALUE_STRING) {
            EXPECT_EQ(TextOf(before), TextOf(c.left)) << c.message;
        } else if (RValue_Kind(&before) == VALUE_REAL) {
            EXPECT_EQ(before.val, c.left.val) << c.message;
        }
        RValue_Release(&before);
        RValue_Release(&c.left);
        RValue_Release(&c.right);
    }

    RValue undefinedValue = Undefined();
    RValue_AndAssignInt(&undefinedValue, 5);
    // The plain int operand appears as type 0, the kind number of a real, although the function
    // takes an int32_t.
    EXPECT_STREQ("invalid type for &= lhs=undefined (type=5), rhs=5 (type=0)", Error_LastRuntimeMessage());
    EXPECT_EQ(VALUE_UNDEFINED, RValue_Kind(&undefinedValue));
}

TEST_F(ValueOperators, TwoOperandFormsBuildANewValue)
{
    // Each case runs the form on fresh operands; the left operand must come
    // out unchanged.
    struct Case {
        const char* label;
        // One signature for all forms. A form that takes a plain number ignores one operand, and
        // its case fills that slot with Undefined().
        RValue* (*run)(RValue* destination, RValue* left, RValue* right);
        RValue left;
        RValue right;
        Number want;
    };
    // A plain number is not treated like a value of the same size. Multiplying two integer values
    // keeps an integer, but int32 5 times the plain int 2 is the real 10. Subtraction depends on
    // the side: 5 - 2 stays int32 with the value on the left, while 1 minus an int32 value is
    // real. Adding a double to an integer value truncates the double toward zero first, so 5 +
    // -2.7 is 5 - 2 = 3.
    const std::vector<Case> cases = {
        {"add", [](RValue* d, RValue* l, RValue* r) { return RValue_Add(d, l, r); }, I32(2), Real(0.5), N32(2)},
        {"int + value", [](RValue* d, RValue*, RValue* r) { return RValue_AddIntValue(d, 1, r); }, Undefined(), Str("2"), R(3)},
        {"bool + int", [](RValue* d, RValue* l, RValue*) { return RValue_AddValueInt(d, l, 1); }, Bool(1), Undefined(), B(2)},
        {"int32 + double", [](RValue* d, RValue* l, RValue*) { return RValue_AddValueReal(d, l, 2.7); }, I32(5), Undefined(), N32(7)},
        {"int64 + double", [](RValue* d, RValue* l, RValue*) { return RValue_AddValueReal(d, l, -2.7); }, I64(5), Undefined(), N64(3)},
        {"int32 max + int", [](RValue* d, RValue* l, RValue*) { return RValue_AddValueInt(d, l, 1); }, I32(INT32_MAX), Undefined(), N32(INT32_MIN)},
        {"sub", [](RValue* d, RValue* l, RValue* r) { return RValue_Sub(d, l, r); }, I64(9), I32(10), N64(-1)},
        {"int32 - int stays int32", [](RValue* d, RValue* l, RValue*) { return RValue_SubValueInt(d, l, 2); }, I32(5), Undefined(), N32(3)},
        {"int32 - double stays int32", [](RValue* d, RValue* l, RValue*) { return RValue_SubValueReal(d, l, 2.7); }, I32(5), Undefined(), N32(3)},
        {"int - value is real", [](RValue* d, RValue*, RValue* r) { return RValue_SubIntValue(d, 1, r); }, Undefined(), I32(3), R(-2)},
        {"double - string", [](RValue* d, RValue*, RValue* r) { return RValue_SubRealValue(d, 10, r); }, Undefined(), Str("4"), R(6)},
        {"mul", [](RValue* d, RValue* l, RValue* r) { return RValue_Mul(d, l, r); }, I32(-3), I64(2), N64(-6)},
        {"int * value is real", [](RValue* d, RValue*, RValue* r) { return RValue_MulIntValue(d, 3, r); }, Undefined(), I32(4), R(12)},
        {"int32 * int is real", [](RValue* d, RValue* l, RValue*) { return RValue_MulValueInt(d, l, 2); }, I32(5), Undefined(), R(10)},
        {"double * value", [](RValue* d, RValue*, RValue* r) { return RValue_MulRealValue(d, 0.5, r); }, Undefined(), I64(3), R(1.5)},
        {"int64 * double is real", [](RValue* d, RValue* l, RValue*) { return RValue_MulValueReal(d, l, 0.5); }, I64(3), Undefined(), R(1.5)},
        {"div", [](RValue* d, RValue* l, RValue* r) { return RValue_Div(d, l, r); }, I32(7), I32(2), N32(3)},
        {"int32 / double is real", [](RValue* d, RValue* l, RValue*) { return RValue_DivValueReal(d, l, 2); }, I32(7), Undefined(), R(3.5)},
        {"double / value", [](RValue* d, RValue*, RValue* r) { return RValue_DivRealValue(d, 1, r); }, Undefined(), I32(4), R(0.25)},
    };
    for (Case c : cases) {
        // A bit copy without a reference, used to compare kind and payload; it is not released.
        RValue before = c.left;
        RValue destination;
        // The forms return their destination, which lets a call be used directly as an operand.
        EXPECT_EQ(&destination, c.run(&destination, &c.left, &c.right)) << c.label;
        ExpectNumber(c.want, destination, c.label);
        EXPECT_EQ(before.kind, c.left.kind) << c.label;
        EXPECT_EQ(before.v64, c.left.v64) << c.label;
        RValue_Release(&c.right);
    }
    EXPECT_EQ(0, Error_RuntimeMessageCount()) << Error_LastRuntimeMessage();
}

TEST_F(ValueOperators, TwoOperandStringFormsKeepTheirOperands)
{
    RValue a = Str("ab");
    RValue b = Str("cd");
    RValue joined;
    RValue_Add(&joined, &a, &b);
    EXPECT_EQ("abcd", TextOf(joined));
    EXPECT_EQ("ab", TextOf(a));
    // A count of 1 shows that the join built a separate record and left no reference to the
    // operand's record behind.
    EXPECT_EQ(1, a.pStr->RefCount());
    EXPECT_EQ(0, Error_RuntimeMessageCount());

    // A number added to a string is refused; the string comes back.
    RValue same;
    RValue_AddValueInt(&same, &a, 3);
    EXPECT_STREQ("unable to add a number to string", Error_LastRuntimeMessage());
    EXPECT_EQ("ab", TextOf(same));
    EXPECT_EQ(a.pStr, same.pStr);
    // The refused addition gives back the left string by sharing its record, so a and same now
    // hold one reference each.
    EXPECT_EQ(2, a.pStr->RefCount());

    Error_ClearLastRuntimeMessage();
    RValue refused;
    // A refused subtraction also copies its left operand into the destination, but with the
    // message of the compound operator.
    RValue_Sub(&refused, &a, &b);
    EXPECT_STREQ("invalid type for -= lhs=ab (type=1), rhs=cd (type=1)", Error_LastRuntimeMessage());
    EXPECT_EQ("ab", TextOf(refused));

    // Each of the five values holds its own reference, including those that share a's record, so
    // each is released once.
    for (RValue* v : {&a, &b, &joined, &same, &refused}) RValue_Release(v);
}

// Unlike +=, which reports an undefined left operand, these two forms copy it to the result
// without a message. The result can be reused for the second call because an undefined value holds
// no record to release.
TEST_F(ValueOperators, AddNumberToOtherKindsPassesTheValueThroughSilently)
{
    RValue left = Undefined();
    RValue result;
    Error_ClearLastRuntimeMessage();
    RValue_AddValueReal(&result, &left, 1.5);
    RValue_AddValueInt(&result, &left, 2);
    EXPECT_EQ(0, Error_RuntimeMessageCount());
    EXPECT_EQ(VALUE_UNDEFINED, RValue_Kind(&result));
}

}  // namespace ValueOperators_test
