/*
 * Exercises the virtual machine's operator, push, conversion and compare handlers, either by
 * calling them directly on a bare stack or by running short assembled programs. The direct tests
 * push typed operands, put the type codes into an instruction word, store back the stack pointer
 * that the handler returns, and then look at the reports, the depth and the entry on top. Another
 * group runs a specialised handler and the general one on equal operands and requires the same
 * answer and the same message. Error reports, the game string table and the script object mode
 * outlive a single run, so looped cases that read them clear or restore them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Code/JS_Number.h"
#include "Code/ScriptObjectMode.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_ConstantPush.h"
#include "Code/VM_Handlers.h"
#include "Code/VM_Operand.h"
#include "Code/VM_Strings.h"
#include "Code/ValueArray.h"
#include "Code/ValueTestUtil.h"
#include "Platform/SharedString.h"

namespace VM_Operators_test {

using namespace vmasm;
using namespace vmtest;

namespace {

// Type codes are packed four bits apart in the instruction word, so 0xFF cannot collide with a
// code that fits there.
constexpr uint32_t NONE = 0xFF;  // no result entry

// One operand: its type code and its value (a string text for .s).
struct In {
    // Decides how the entry is pushed and which code goes into the instruction word. It is
    // separate from the kind inside v: Val(vt::Int32(2)) is a .v entry whose kind is int32, while
    // Int(2) is a .i entry.
    uint32_t type;
    RValue v;
};

In Dbl(double d) { return {D, vt::Real(d)}; }
In Int(int32_t i) { return {I, vt::Int32(i)}; }
In Lng(int64_t l) { return {L, vt::Int64(l)}; }
In Bol(int32_t b) { return {B, vt::Int32(b)}; }
// Makes a typed .s operand, in contrast to Val(Text(...)), which makes a .v entry holding a
// string. The two take different paths in the handlers and often report different messages. Each
// call allocates a new SharedString, which goes onto the stack with the entry.
In Str(const char* t)
{
    RValue v;
    v.kind = VALUE_STRING;
    v.flags = 0;
    v.pStr = new SharedString(t);
    return {S, v};
}
In Val(RValue v) { return {V, v}; }

struct Case {
    const char* label;
    VMHandler handler;
    uint32_t extraBits;  // mode, unsigned flag ...
    // Left is pushed first and so lies below right. For div.i.i the left 7 is the dividend and the
    // right 2, on top, is the divisor.
    In left, right;
    // Also fixes the exact stack depth expected, so a row that reports an error must still say
    // which entry, if any, the handler leaves behind.
    uint32_t resultType;  // entry type on the stack afterwards, NONE for nothing
    // Ignored when the row expects a message or no result. The vt::Real(0) in such rows is a
    // filler. RunCases releases this value, so a row must own the string it puts here.
    RValue want;          // compared by kind and payload (a string's text)
    const char* message;  // "" when nothing is reported
};

// Packs the left type at bit 20 and the right type at bit 16, with the mode and flag bits below
// them. The opcode byte above stays zero, because the handler is called directly and not looked up
// by opcode. For add.d.i the word is D << 20 | I << 16.
uint32_t WordFor(const Case& c)
{
    return (uint32_t(c.left.type) << 20) | (uint32_t(c.right.type) << 16) | c.extraBits;
}

// Adds the kind number to the text, since a real 5 and an int32 5 could otherwise look alike in a
// failure message.
std::string Describe(const RValue& v)
{
    return vt::Text(v) + " kind " + std::to_string(RValue_Kind(&v));
}

// Adds a table runner to the VM fixture. Tests that need a program, two handlers side by side or a
// different word layout build their own loop.
class VMOperators : public VMTest {
protected:
    // Runs each row on its own stack, so leftovers of one row cannot change the depth of the next.
    // A report is checked first, then the depth, and the value last, because the value can be read
    // only when an entry of the right size is there.
    void RunCases(std::vector<Case> cases)
    {
        for (Case& c : cases) {
            // Without this, an error reported by an earlier row would fail a later one that
            // expects none, or satisfy one that expects the same text.
            ClearReports();
            BareStack s;
            s.PushEntry(c.left.type, c.left.v);
            s.PushEntry(c.right.type, c.right.v);
            // The returned pointer has to be stored back: the depth and the loads below work from
            // s.sp, and a binary operator replaces two entries with one or none.
            s.sp = c.handler(WordFor(c), s.sp, nullptr, &s.frame);
            if (c.message[0]) {
                EXPECT_TRUE(Reported(c.message)) << c.label << ": " << LastError();
            } else {
                EXPECT_EQ(0, ErrorCount()) << c.label << ": " << LastError();
            }
            // Requires exactly one entry of the result type, or an empty stack for NONE. This
            // catches a handler that pops one operand too few or too many even when the value on
            // top happens to be right.
            const int64_t want = c.resultType == NONE ? 0 : VM_EntrySize(c.resultType);
            // An ASSERT leaves RunCases at once, so a wrong depth skips the remaining rows. Going
            // on would read an entry of the wrong size.
            ASSERT_EQ(want, s.Depth()) << c.label;
            if (c.resultType != NONE && c.message[0] == 0) {
                RValue got = s.Top(c.resultType);
                // The kind is compared for .v results, where the entry itself says what it holds.
                // It tells the int32 5 of "add on int32 values" from a real 5, which the payload
                // checks alone could miss.
                if (c.resultType == V) {
                    EXPECT_EQ(c.want.kind, got.kind) << c.label << ": " << Describe(got);
                }
                // The order of these branches matters. Strings are compared by text, not by
                // pointer, and NaN must be caught before the final equality test, because NaN is
                // not equal to itself.
                if (RValue_Kind(&c.want) == VALUE_STRING) {
                    EXPECT_EQ(vt::Text(c.want), vt::Text(got)) << c.label;
                } else if (RValue_Kind(&c.want) == VALUE_REAL && std::isnan(c.want.val)) {
                    EXPECT_TRUE(std::isnan(got.val)) << c.label;
                } else if (c.resultType == I || c.resultType == B) {
                    // Typed integers are loaded straight from the stack at their own width,
                    // without going through an RValue.
                    EXPECT_EQ(c.want.v32, VM_Load<int32_t>(s.sp)) << c.label;
                } else if (c.resultType == L) {
                    EXPECT_EQ(c.want.v64, VM_Load<int64_t>(s.sp)) << c.label;
                } else if (RValue_Kind(&c.want) == VALUE_INT32) {
                    EXPECT_EQ(c.want.v32, got.v32) << c.label;
                } else if (RValue_Kind(&c.want) == VALUE_INT64) {
                    EXPECT_EQ(c.want.v64, got.v64) << c.label;
                } else {
                    // An exact comparison, so the rows use results that the arithmetic gives
                    // without rounding doubt, such as 7.5 mod 2 = 1.5. It takes 0.0 and -0.0 as
                    // equal.
                    EXPECT_EQ(c.want.val, got.val) << c.label << ": " << Describe(got);
                }
            }
            s.Clear();
            RValue_Release(&c.want);
        }
    }
};

RValue Text(const char* t) { return vt::Str(t); }

} // namespace

// Covers the arithmetic operators over typed entries, values and their load-time forms. Where a
// message here carries a number, 1 means the entry on top and 2 the one below: the array pushed
// second gives "DoAdd :1:" and the undefined pushed first gives "DoAdd :2:". The specialised forms
// report under the general handler's name, so VM_AddIntToReal on a string must still say DoAdd.
TEST_F(VMOperators, Arithmetic)
{
    const double inf = INFINITY;
    // Integers wrap: 2147483647 + 1 gives the lowest int32, and that value divided by -1 gives
    // itself. Integer division by zero is reported, but 1.0 / 0.0 is infinity. Rem is the whole
    // quotient, -7 by 2 giving -3, while mod keeps the dividend's sign, -7 by 2 giving -1. Mul
    // repeats a string only when the count lies below it. In mode 1 a string joins with a number,
    // so "1" and 2 give "12", and -2.125, an exact tie, prints as -2.12.
    RunCases({
        {"add.i.i wraps", DoAdd, 0, Int(2147483647), Int(1), I, vt::Int32(-2147483647 - 1), ""},
        {"add.d.i is real", DoAdd, 0, Dbl(1.5), Int(2), D, vt::Real(3.5), ""},
        {"add on int32 values", DoAdd, 0, Val(vt::Int32(2)), Val(vt::Int32(3)), V, vt::Int32(5), ""},
        {"add.l.i", DoAdd, 0, Lng(1ll << 40), Int(1), L, vt::Int64((1ll << 40) + 1), ""},
        {"add.s.s concatenates", DoAdd, 0, Str("ab"), Str("cd"), S, Text("abcd"), ""},
        {"add of string values", DoAdd, 0, Val(Text("x")), Val(Text("y")), V, Text("xy"), ""},
        {"add .s and .d", DoAdd, 0, Str("a"), Dbl(1), NONE, vt::Real(0), "DoAdd :: Execution Error"},
        {"add of an array", DoAdd, 0, Dbl(1), Val(vt::Make(VALUE_ARRAY)), V, vt::Real(0), "DoAdd :1: illegal array use"},
        {"add of undefined", DoAdd, 0, Val(vt::Undefined()), Dbl(1), V, vt::Real(0), "DoAdd :2: undefined value"},
        {"sub.d.d", DoSub, 0, Dbl(5), Dbl(7), D, vt::Real(-2), ""},
        {"sub of strings", DoSub, 0, Str("a"), Str("b"), NONE, vt::Real(0), "DoSub:: Execution Error"},
        {"mul repeats", DoMul, 0, Dbl(3), Str("ab"), S, Text("ababab"), ""},
        {"mul repeats -1 times", DoMul, 0, Int(-1), Str("ab"), S, Text(""), ""},
        {"mul string on the left", DoMul, 0, Str("ab"), Dbl(3), NONE, vt::Real(0), "DoMul :: Execution Error"},
        {"mul of a pointer", DoMul, 0, Dbl(2), Val(vt::Make(VALUE_PTR)), V, vt::Real(0), "illegal pointer use"},
        {"mul left array", DoMul, 0, Val(vt::Make(VALUE_ARRAY)), Dbl(2), V, vt::Real(0), "Variable is malformed"},
        {"div.i.i", DoDiv, 0, Int(7), Int(2), I, vt::Int32(3), ""},
        {"div.i.i negative", DoDiv, 0, Int(-7), Int(2), I, vt::Int32(-3), ""},
        {"div.i.i by zero", DoDiv, 0, Int(7), Int(0), I, vt::Int32(0), "DoDiv :: Divide by zero"},
        {"div.d.d by zero", DoDiv, 0, Dbl(1), Dbl(0), D, vt::Real(inf), ""},
        {"div of min by -1", DoDiv, 0, Int(-2147483647 - 1), Int(-1), I, vt::Int32(-2147483647 - 1), ""},
        {"div string value right", DoDiv, 0, Dbl(1), Val(Text("a")), V, vt::Real(0),
         "DoDiv :1: Execution Engine - Cannot operate on string type"},
        {"div string value left", DoDiv, 0, Val(Text("a")), Dbl(1), V, vt::Real(0),
         "DoDiv :: Execution Engine - Cannot operate on string type"},
        {"rem reals", DoRem, 0, Dbl(7.9), Dbl(2.5), D, vt::Real(3), ""},
        {"rem by a half", DoRem, 0, Dbl(7), Dbl(0.5), D, vt::Real(0), "DoRem :: Divide by zero"},
        {"rem.i.i", DoRem, 0, Int(-7), Int(2), I, vt::Int32(-3), ""},
        {"mod reals", DoMod, 0, Dbl(7.5), Dbl(2), D, vt::Real(1.5), ""},
        {"mod negative", DoMod, 0, Dbl(-7), Dbl(2), D, vt::Real(-1), ""},
        {"mod tiny", DoMod, 0, Dbl(1), Dbl(1e-11), D, vt::Real(0), "DoMod :: Divide by zero"},
        {"mod.i.i", DoMod, 0, Int(-7), Int(2), I, vt::Int32(-1), ""},
        {"mod of min by -1", DoMod, 0, Int(-2147483647 - 1), Int(-1), I, vt::Int32(0), ""},
        {"mod of typed string", DoMod, 0, Str("a"), Dbl(1), NONE, vt::Real(0),
         "DoMod :: Execution Engine - Cannot operate on string type"},
        // The forms chosen at load for an integer on a value.
        {"add.i.v on a real", VM_AddIntToReal, 0, Val(vt::Real(1.5)), Int(2), V, vt::Real(3.5), ""},
        {"sub.i.v on a real", VM_SubIntFromReal, 0, Val(vt::Real(1.5)), Int(-2), V, vt::Real(3.5), ""},
        {"add.i.v on a string", VM_AddIntToReal, 0, Val(Text("a")), Int(1), V, vt::Real(0),
         "DoAdd :: Execution Error"},
        {"sub.i.v on undefined", VM_SubIntFromReal, 0, Val(vt::Undefined()), Int(1), V, vt::Real(0),
         "DoSub :2: undefined value"},
        {"mul.i.v on a real", VM_MulRealByInt, 0, Val(vt::Real(-2.5)), Int(3), V, vt::Real(-7.5), ""},
        {"mul.i.v on a string", VM_MulRealByInt, 0, Val(Text("ab")), Int(2), V, vt::Real(0),
         "DoMul :: Execution Error"},
        // A real value with an integer on either side, or two real values.
        {"mul.i.v on a real", DoMul, 0, Val(vt::Real(2.5)), Int(4), V, vt::Real(10), ""},
        {"mul.v.i, the integer below", DoMul, 0, Int(3), Val(vt::Real(0.5)), V, vt::Real(1.5), ""},
        {"sub.v.i, the integer below", DoSub, 0, Int(10), Val(vt::Real(2.5)), V, vt::Real(7.5), ""},
        {"add.v.i, the integer below", DoAdd, 0, Int(-1), Val(vt::Real(0.25)), V, vt::Real(-0.75), ""},
        {"mul.v.v on reals", DoMul, 0, Val(vt::Real(-1.5)), Val(vt::Real(2)), V, vt::Real(-3), ""},
        {"mul.i.v on undefined", DoMul, 0, Val(vt::Undefined()), Int(2), V, vt::Real(0), "DoMul :: Execution Error"},
        // mul.v.v's form chosen at load: two reals in place, the rest as DoMul.
        {"mul.v.v form on reals", VM_MulRealValues, 0, Val(vt::Real(-1.5)), Val(vt::Real(2)), V, vt::Real(-3), ""},
        {"mul.v.v form repeats a string", VM_MulRealValues, 0, Val(vt::Real(2)), Val(Text("ab")), V, Text("abab"), ""},
        {"mul.v.v form on a bool", VM_MulRealValues, 0, Val(vt::Bool(1)), Val(vt::Real(4)), V, vt::Real(4), ""},
        {"mul.v.v form on undefined", VM_MulRealValues, 0, Val(vt::Undefined()), Val(vt::Real(2)), V, vt::Real(0),
         "DoMul :: Execution Error"},
        {"add mode 2", DoAdd, 0x200, Val(vt::Real(1)), Val(vt::Real(2)), V, vt::Real(3), ""},
        {"add mode 1 string and real", DoAdd, 0x100, Val(Text("1")), Val(vt::Real(2)), V, Text("12"), ""},
        // Numbers on either side print as string() prints them.
        {"add mode 1 fraction and string", DoAdd, 0x100, Val(vt::Real(-2.125)), Val(Text("x")), V, Text("-2.12x"), ""},
        {"add mode 1 string and NaN", DoAdd, 0x100, Val(Text("x")), Val(vt::Real(std::nan(""))), V, Text("xNaN"), ""},
        {"add mode 1 string and int64", DoAdd, 0x100, Val(Text("x")), Val(vt::Int64(-9000000000LL)), V,
         Text("x-9000000000"), ""},
        {"add mode 1 bool and string", DoAdd, 0x100, Val(vt::Bool(1)), Val(Text("x")), V, Text("1x"), ""},
        {"add mode 1 missing", DoAdd, 0x100, Val(vt::Unset()), Val(vt::Real(2)), NONE, vt::Real(0),
         "ReferenceError: could not find variable before '+' operator"},
    });
}

// The result would need 2147483647 * 3 = 6442450941 bytes, more than an int32 can count, so the
// handler has to refuse before building the string. A length computed in 32 bits would wrap to a
// smaller number and miss the limit.
TEST_F(VMOperators, RepetitionTooLongIsRefused)
{
    BareStack s;
    s.PushEntry(I, vt::Int32(2147483647));
    s.PushEntry(S, Str("abc").v);
    s.sp = DoMul((uint32_t(OP_MUL) << 24) | (I << 20) | (S << 16), s.sp, nullptr, &s.frame);
    // Searches for part of the message, so text around it does not matter. The depth left after
    // the refusal is not part of this test.
    EXPECT_NE(LastError().find("DoMul :: String repetition too long"), std::string::npos);
    s.Clear();
}

// Uses separate stacks for a typed real, a value in mode 1 and a string, since each has its own
// rule for what negation gives.
TEST_F(VMOperators, Negation)
{
    BareStack s;
    s.PushEntry(D, vt::Real(NAN));
    s.sp = DoNeg(Asm::Make(OP_NEG, D, 0, 0), s.sp, nullptr, &s.frame);
    // NaN compares equal to nothing, so the flipped sign bit is the evidence that the negation
    // took place.
    EXPECT_TRUE(std::signbit(VM_Load<double>(s.sp)));
    s.Clear();

    BareStack m;
    m.PushEntry(V, vt::Real(NAN));
    // Bit 0x100 selects the script mode. There a negated NaN must come out as the one bit pattern
    // JS_NAN_BITS, not as the input with its sign flipped.
    m.sp = DoNeg(Asm::Make(OP_NEG, V, 0, 0x100), m.sp, nullptr, &m.frame);
    RValue got = m.Top(V);
    uint64_t bits;
    // Copies the bytes out because a comparison of doubles fails for any NaN, and memcpy reads the
    // representation without breaking the aliasing rules.
    std::memcpy(&bits, &got.val, 8);
    EXPECT_EQ(JS_NAN_BITS, bits);
    m.Clear();

    BareStack t;
    t.PushEntry(S, Str("x").v);
    t.sp = DoNeg(Asm::Make(OP_NEG, S, 0, 0), t.sp, nullptr, &t.frame);
    EXPECT_EQ("DoNeg :: Execution Engine - Cannot operate on string type", LastError());
    t.Clear();
}

// Covers the bit operators and shifts, where operand types decide between bitwise and logical
// results and how the shift count is cut.
TEST_F(VMOperators, BitwiseAndShifts)
{
    // Reals lose their fraction first: 7.9 and 3 give 7 & 3 = 3. Two bools combine as truth
    // values, so 1 and 2 give 1 where a bitwise and would give 0. An int32 count of 33 acts as 1.
    // An int64 shift by 64 leaves 0, yet 256 acts as 0 and leaves 1. For shr.d.d, -8 shifted is
    // -4, which as an unsigned 64-bit number is 2^64 - 4 and rounds to 2^64 as a double. The
    // unsigned flag 0x8000 turns -8 into 4294967288, and half of that is 2147483644.
    RunCases({
        {"and.d.d", DoAnd, 0, Dbl(7.9), Dbl(3), D, vt::Real(3), ""},
        {"or.i.i", DoOr, 0, Int(5), Int(2), I, vt::Int32(7), ""},
        {"xor.b.b", DoXor, 0, Bol(1), Bol(1), B, vt::Int32(0), ""},
        {"and.b.b", DoAnd, 0, Bol(1), Bol(2), B, vt::Int32(1), ""},
        {"or.d.b", DoOr, 0, Dbl(4), Bol(1), D, vt::Real(5), ""},
        {"and.d.b", DoAnd, 0, Dbl(6), Bol(1), D, vt::Real(0), ""},
        {"xor.d.b", DoXor, 0, Dbl(6), Bol(1), NONE, vt::Real(0), "DoXor :: Execution Error"},
        {"xor undefined", DoXor, 0, Val(vt::Undefined()), Dbl(1), V, vt::Real(0), "DoXor :2: undefined value"},
        {"and typed string", DoAnd, 0, Dbl(1), Str("a"), NONE, vt::Real(0),
         "DoAnd :: Execution Engine - Cannot operate on string type"},
        {"or typed string left", DoOr, 0, Str("a"), Dbl(1), NONE, vt::Real(0),
         "DoOr :2: Execution Engine - Cannot operate on string type"},
        {"shl.i.i count masked", DoShl, 0, Int(1), Int(33), I, vt::Int32(2), ""},
        {"shl.l.l by 64", DoShl, 0, Lng(1), Lng(64), L, vt::Int64(0), ""},
        {"shl.l.l by 256", DoShl, 0, Lng(1), Lng(256), L, vt::Int64(1), ""},
        {"shl first entry array", DoShl, 0, Dbl(1), Val(vt::Make(VALUE_ARRAY)), V, vt::Real(0),
         "DoShl :: illegal array use"},
        {"shr.i.i", DoShr, 0, Int(-8), Int(1), I, vt::Int32(-4), ""},
        {"shr.i.i unsigned", DoShr, 0x8000, Int(-8), Int(1), I, vt::Int32(2147483644), ""},
        {"shr.d.d", DoShr, 0, Dbl(-8), Dbl(1), D, vt::Real(18446744073709551616.0), ""},
        {"shr object model unsigned", DoShr, 0x8100, Val(vt::Real(-1)), Val(vt::Real(0)), V,
         vt::Real(4294967295.0), ""},
        {"shr object model unsigned 2", DoShr, 0x8100, Val(vt::Real(-8)), Val(vt::Real(1)), V,
         vt::Real(2147483644.0), ""},
        {"shr object model", DoShr, 0x100, Val(vt::Real(-8)), Val(vt::Real(1)), V, vt::Real(-4), ""},
    });
}

// The result keeps the operand's type and place on the stack. A bool is negated logically, 0
// becoming 1, while an int32 has its bits flipped, 0 becoming -1. A real is cut to a whole number
// first, so 2.7 becomes 2 and then ~2 = -3.
TEST_F(VMOperators, NotInPlace)
{
    struct NotCase {
        uint32_t type;
        RValue in;
        int64_t want;  // an integer result, or the real's value
    } cases[] = {{B, vt::Int32(0), 1}, {D, vt::Real(2.7), -3}, {I, vt::Int32(0), -1}};
    for (const NotCase& c : cases) {
        BareStack s;
        s.PushEntry(c.type, c.in);
        s.sp = DoNot(Asm::Make(OP_NOT, c.type, 0, 0), s.sp, nullptr, &s.frame);
        // A .d entry still holds a double after the operation, so it has to be loaded as one; the
        // other two types are four bytes wide.
        if (c.type == D) {
            EXPECT_EQ(double(c.want), VM_Load<double>(s.sp));
        } else {
            EXPECT_EQ(int32_t(c.want), VM_Load<int32_t>(s.sp));
        }
    }
    BareStack s;
    s.PushEntry(V, vt::Make(VALUE_ARRAY));
    s.sp = DoNot(Asm::Make(OP_NOT, V, 0, 0), s.sp, nullptr, &s.frame);
    // LastError is compared in full here, so the text must match exactly, unlike the checks that
    // go through Reported.
    EXPECT_EQ("DoNot :: illegal array use", LastError());
}

// A number constant pushed and converted to a value straight after runs as
// one step; each case gives what the push and the conversion give one after
// the other: an immediate, an int32 and a double operand, stored in a local
// or returned, and a branch into the conversion, which runs it alone.
TEST_F(VMOperators, AConstantPushedAsAValueActsAsThePushAndTheConversion)
{
    struct Case {
        const char* what;
        Asm code;
        // Proves that the one step was really chosen. Without the count, a decoder that stopped
        // pairing pushes and conversions would still give the right values and the test would
        // pass.
        int shaped;  // pushes that get the one step
        double want;
    };
    // In the branch case the jump skips the push of 5, so the conversion must find 2. The pair
    // formed by 5 and the conversion counts as one, while the push of 2 is followed by the branch
    // and forms none. In the last case the conversion after the push goes to .i, not .v, so
    // nothing is paired, and 1.5 is cut to 1 before it becomes a value.
    const std::vector<Case> cases = {
        {"an immediate below zero", Asm().PushI(-3).Conv(I, V).Ret(V), 1, -3},
        {"an int32 operand", Asm().PushInt(-100000).Conv(I, V).Ret(V), 1, -100000},
        {"a double operand", Asm().PushD(2.5).Conv(D, V).Ret(V), 1, 2.5},
        {"a large double", Asm().PushD(1e300).Conv(D, V).Ret(V), 1, 1e300},
        {"stored in a local and read back",
         Asm().PushD(0.25).Conv(D, V).PopVar(-7, 100001).PushI(7).Conv(I, V).PopVar(-7, 100000).PushVar(-7, 100001).Ret(V),
         2, 0.25},
        {"a branch into the conversion", Asm().PushI(2).Br("c").PushI(5).Label("c").Conv(I, V).Ret(V), 1, 2},
        {"a double converted as an int is no pair", Asm().PushD(1.5).Conv(D, I).Conv(I, V).Ret(V), 0, 1},
    };
    for (const Case& c : cases) {
        double got[2];
        std::string errors[2];
        // Pass 0 runs the program as decoded; pass 1 puts the ordinary push handler back and
        // serves as the reference.
        for (int plain = 0; plain < 2; ++plain) {
            ClearReports();
            Error_ResetState();
            Program p(c.code);
            VMBuffer* b = p.code.m_bytecode;
            // Fills the decoded entries that the loop below reads and edits. The handlers have to
            // be swapped after this call and before Run.
            b->BuildIndex();
            int shaped = 0;
            for (int32_t n = 0; n < b->instructionCount; ++n) {
                VMDecoded& d = b->decoded[n];
                // Only the push is swapped back. The conversion is still an instruction of its own
                // in the decoded code, so it runs next in the plain pass, just as it does when a
                // branch lands on it.
                if (d.handler == &VM_PushImmediateAsValue) {
                    ++shaped;
                    if (plain) d.handler = &PushImmediate;
                } else if (d.handler == &VM_PushIntAsValue || d.handler == &VM_PushRealAsValue) {
                    ++shaped;
                    if (plain) d.handler = &Push;
                }
            }
            EXPECT_EQ(c.shaped, shaped) << c.what;
            vt::Held r;
            EXPECT_TRUE(p.Run(&r.v)) << c.what;
            // The result must be a real even when the constant was an integer: pushing -3 and
            // converting it to a value gives the real -3.
            EXPECT_EQ(VALUE_REAL, RValue_Kind(&r.v)) << c.what;
            got[plain] = r.v.val;
            errors[plain] = LastError();
        }
        // Checks against the written number as well as the other pass, so a mistake shared by both
        // ways is still caught.
        EXPECT_EQ(c.want, got[0]) << c.what;
        EXPECT_EQ(got[1], got[0]) << c.what;
        EXPECT_EQ("", errors[0]) << c.what;
        EXPECT_EQ(errors[1], errors[0]) << c.what;
    }
}

// A string constant made a value in one step gives what push.s and
// conv.s.v give one at a time, also when a branch lands on the conversion
// and when the index names no entry of the table.
TEST_F(VMOperators, AStringConstantPushedAsAValueActsAsThePushAndTheConversion)
{
    // The table is shared by the whole VM and lasts beyond this test. Its two entries give indices
    // 0 and 1 to the PushS calls below, and the table is emptied again at the end.
    VM_SetGameStrings({"wé", "ab"});
    struct Case {
        const char* what;
        Asm code;
        int shaped;
        std::string want;
    };
    // Index 7 lies outside the two entries: the run must still succeed and yield an empty string.
    // In the branch case the push of entry 0 is jumped over, so the result is entry 1, "ab".
    const std::vector<Case> cases = {
        {"a multi-byte text", Asm().PushS(0).Conv(S, V).Ret(V), 1, "wé"},
        {"joined with another", Asm().PushS(0).Conv(S, V).PushS(1).Conv(S, V).Op(OP_ADD, V, V).Ret(V), 2, "wéab"},
        {"a branch into the conversion", Asm().PushS(1).Br("c").PushS(0).Label("c").Conv(S, V).Ret(V), 1, "ab"},
        {"no such entry", Asm().PushS(7).Conv(S, V).Ret(V), 1, ""},
    };
    for (const Case& c : cases) {
        std::string got[2];
        uint32_t kinds[2] = {0, 0};
        for (int plain = 0; plain < 2; ++plain) {
            ClearReports();
            Program p(c.code);
            VMBuffer* b = p.code.m_bytecode;
            b->BuildIndex();
            int shaped = 0;
            for (int32_t n = 0; n < b->instructionCount; ++n) {
                VMDecoded& d = b->decoded[n];
                if (d.handler == &VM_PushStringAsValue) {
                    ++shaped;
                    // Restores the separate push for the reference pass. The count is taken in
                    // both passes, so it must match the expected number in each.
                    if (plain) d.handler = &Push;
                }
            }
            EXPECT_EQ(c.shaped, shaped) << c.what;
            vt::Held r;
            EXPECT_TRUE(p.Run(&r.v)) << c.what;
            kinds[plain] = RValue_Kind(&r.v);
            got[plain] = vt::Text(r.v);
        }
        // The kind is tested apart from the text, because the text form of another kind could look
        // the same as the string wanted.
        EXPECT_EQ(VALUE_STRING, kinds[0]) << c.what;
        EXPECT_EQ(kinds[1], kinds[0]) << c.what;
        EXPECT_EQ(c.want, got[0]) << c.what;
        EXPECT_EQ(got[1], got[0]) << c.what;
    }
    // Leaves an empty table so that later tests do not find these two strings.
    VM_SetGameStrings({});
}

// Converts one operand per row and checks the result under the target type, then tests how
// undefined turns into a number with and without the script object mode.
TEST_F(VMOperators, Conversions)
{
    struct ConvCase {
        const char* label;
        In from;
        uint32_t to;
        // Extra instruction bits. Bit 9, 0x200, asks for a number from a value: the string "0x10"
        // becomes 16. Without it, a conversion from value to value is reported as an error.
        uint32_t bits;
        RValue want;
        const char* message;
    };
    // A real is true only above 0.5, so 0.6 gives 1 and 0.5 gives 0. The string must be exactly
    // "true"; "True" gives 0. Numbers are read from the start of a string, so "12abc" gives 12 and
    // "-2.5e1x" gives -25. Going to .i cuts toward zero: -3.7 gives -3 and 2147483647.9 still fits
    // as 2147483647. NaN and values out of range give the lowest int32.
    std::vector<ConvCase> cases = {
        {".d 0.6 to .b", Dbl(0.6), B, 0, vt::Int32(1), ""},
        {".d 0.5 to .b", Dbl(0.5), B, 0, vt::Int32(0), ""},
        {".s true to .b", Str("true"), B, 0, vt::Int32(1), ""},
        {".s other to .b", Str("True"), B, 0, vt::Int32(0), ""},
        {".i to .v is real", Int(5), V, 0, vt::Real(5), ""},
        {".d to .v is real", Dbl(-2.5), V, 0, vt::Real(-2.5), ""},
        {".d 1e300 to .v", Dbl(1e300), V, 0, vt::Real(1e300), ""},
        {".s 12abc to .i", Str("12abc"), I, 0, vt::Int32(12), ""},
        {".s to .d", Str("-2.5e1x"), D, 0, vt::Real(-25), ""},
        {".d to .s", Dbl(1.5), S, 0, Text("1.5"), ""},
        {".b to .s", Bol(1), S, 0, Text("true"), ""},
        {".l to .v stays int64", Lng(7), V, 0, vt::Int64(7), ""},
        {".d to .i out of range", Dbl(1e20), I, 0, vt::Int32(-2147483647 - 1), ""},
        {"bit 9: the string 0x10", Val(Text("0x10")), V, 0x200, vt::Real(16), ""},
        {"array source", Val(vt::Make(VALUE_ARRAY)), D, 0, vt::Real(0), "DoConv :1: illegal array use"},
        {"value to value", Val(vt::Make(VALUE_PTR)), V, 0, vt::Real(0), "DoConv :: Execution Error"},
        {".v real to .i truncates", Val(vt::Real(-3.7)), I, 0, vt::Int32(-3), ""},
        {".v real to .i out of range", Val(vt::Real(-1e20)), I, 0, vt::Int32(-2147483647 - 1), ""},
        {".v real to .i just below 2^31", Val(vt::Real(2147483647.9)), I, 0, vt::Int32(2147483647), ""},
        {".v NaN to .i", Val(vt::Real(NAN)), I, 0, vt::Int32(-2147483647 - 1), ""},
        {".v string to .i", Val(Text("42x")), I, 0, vt::Int32(42), ""},
        {".v array to .i", Val(vt::Make(VALUE_ARRAY)), I, 0, vt::Real(0), "DoConv :1: illegal array use"},
    };
    for (ConvCase& c : cases) {
        ClearReports();
        BareStack s;
        s.PushEntry(c.from.type, c.from.v);
        // The layout differs in meaning from a binary operator: bits 20 and up hold the target
        // type, and bits 16 and up the source type.
        const uint32_t word = (uint32_t(OP_CONV) << 24) | (c.to << 20) | (c.from.type << 16) | c.bits;
        // Conversions between .i and .v take the forms chosen at load.
        const VMHandler handler = c.from.type == I && c.to == V   ? VM_ConvIntToValue
                                  : c.from.type == D && c.to == V ? VM_ConvRealToValue
                                  : c.from.type == V && c.to == I ? VM_ConvRealValueToInt
                                                                  : DoConv;
        s.sp = handler(word, s.sp, nullptr, &s.frame);
        EXPECT_TRUE(c.message[0] ? Reported(c.message) : ErrorCount() == 0) << c.label << ": " << LastError();
        if (!c.message[0]) {
            RValue got = s.Top(c.to);
            if (c.to == B || c.to == I) {
                EXPECT_EQ(c.want.v32, VM_Load<int32_t>(s.sp)) << c.label;
            } else if (RValue_Kind(&c.want) == VALUE_STRING) {
                EXPECT_EQ(vt::Text(c.want), vt::Text(got)) << c.label;
            } else if (RValue_Kind(&c.want) == VALUE_INT64) {
                EXPECT_EQ(c.want.v64, got.v64) << c.label;
            } else {
                EXPECT_EQ(c.want.val, got.val) << c.label;
            }
            // Separates results with equal numbers but different kinds: an int32 5 must become a
            // real, while an int64 7 must stay int64.
            if (c.to == V) {
                EXPECT_EQ(c.want.kind, got.kind) << c.label;
            }
        }
        s.Clear();
        RValue_Release(&c.want);
    }
    // Undefined converts to NaN only in the script object mode.
    for (bool mode : {false, true}) {
        // The mode is global, so the old setting is kept and put back before the next pass;
        // otherwise it would leak into other tests.
        const bool saved = ScriptObjectMode();
        Code_SetScriptObjectMode(mode);
        // The shared NaN value is set by hand to suit each mode, NaN in script object mode and 0
        // outside it, and put back to 0 at the end of the pass.
        JS_NaNValue().val = mode ? JS_NaN() : 0;
        BareStack s;
        s.PushEntry(V, vt::Undefined());
        // Bit 0x200 is needed, since without it a conversion from value to value is an error
        // whatever the value holds.
        s.sp = DoConv((uint32_t(OP_CONV) << 24) | (V << 20) | (V << 16) | 0x200, s.sp, nullptr, &s.frame);
        EXPECT_EQ(mode, std::isnan(s.Top(V).val));
        Code_SetScriptObjectMode(saved);
        JS_NaNValue().val = 0;
    }
}

// Covers DoSet, which takes the comparison as a number in bits 8 and up. By the rows, 1 is <, 3 is
// ==, 4 is !=, 6 is >, and the numbers from 7 on follow the script object model.
TEST_F(VMOperators, Comparisons)
{
    struct SetCase {
        const char* label;
        uint32_t kind;
        In left, right;
        int32_t want;
        const char* message;
    };
    RValue arr;
    RValue_SetUndefined(&arr);
    RValue one = vt::Real(1);
    // Storing at index 0 turns the undefined value into an array; the same step below builds a
    // second, separate array.
    RValue_SetIndexed(&arr, &one, 0);  // a one-element array
    RValue other;
    RValue_SetUndefined(&other);
    RValue_SetIndexed(&other, &one, 0);
    RValue arrCopy;
    // The "same array" row compares arr with this copy and wants them equal, so a copy must keep
    // the identity of the array.
    RValue_Copy(&arrCopy, &arr);
    // Numbers count as equal within a small tolerance: 0.1 and 0.1 + 1e-12 give 1 for == and 0 for
    // !=. In the "int wrap" row the lowest int32 counts as greater than 1, because their
    // difference wraps round to 2147483647, which is positive. In the object model a comparison
    // with NaN is false both for < and for >=, so one cannot be computed by negating the other.
    std::vector<SetCase> cases = {
        {"equal within epsilon", 3, Dbl(0.1), Dbl(0.1 + 1e-12), 1, ""},
        {"not equal within epsilon", 4, Dbl(0.1), Dbl(0.1 + 1e-12), 0, ""},
        {"real and bool truncated", 3, Dbl(0.5), Bol(0), 1, ""},
        {"string and real", 3, Str("a"), Dbl(1), 0, ""},
        {"string and real differ", 4, Str("a"), Dbl(1), 1, ""},
        {"same array", 3, Val(arr), Val(arrCopy), 1, ""},
        {"equal arrays differ", 3, Val(other), Val(vt::Make(VALUE_UNDEFINED)), 0, ""},
        {"less than strings", 1, Str("a"), Str("b"), 1, ""},
        {"int wrap", 6, Int(-2147483647 - 1), Int(1), 1, ""},
        {"null value", 1, Dbl(1), Val(vt::Make(VALUE_NULL)), 0, "DoSet :1: Malformed variable"},
        {"object model strings", 7, Val(Text("a")), Val(Text("ab")), 1, ""},
        {"object model NaN <", 7, Val(vt::Real(1)), Val(vt::Real(NAN)), 0, ""},
        {"object model NaN >=", 10, Val(vt::Real(1)), Val(vt::Real(NAN)), 0, ""},
        {"object model == string and real", 12, Val(Text("1")), Val(vt::Real(1)), 1, ""},
        {"object model == null undefined", 12, Val(vt::Make(VALUE_NULL)), Val(vt::Undefined()), 1, ""},
        {"object model === kinds differ", 14, Val(Text("1")), Val(vt::Real(1)), 0, ""},
    };
    for (SetCase& c : cases) {
        ClearReports();
        BareStack s;
        s.PushEntry(c.left.type, c.left.v);
        s.PushEntry(c.right.type, c.right.v);
        const uint32_t word = (uint32_t(OP_SET) << 24) | (c.left.type << 20) | (c.right.type << 16) | (c.kind << 8);
        s.sp = DoSet(word, s.sp, nullptr, &s.frame);
        EXPECT_TRUE(c.message[0] ? Reported(c.message) : ErrorCount() == 0) << c.label << ": " << LastError();
        // Whatever the operand types, a comparison leaves one four-byte answer. This holds for the
        // malformed null operand too, whose answer 0 is checked along with its report.
        ASSERT_EQ(4, s.Depth()) << c.label;
        EXPECT_EQ(c.want, VM_Load<int32_t>(s.sp)) << c.label;
    }
}

// The compare forms chosen at load (a value against an integer constant or
// against a value) answer and report as DoSet does, for every kind from
// < to >, whatever the values are.
TEST_F(VMOperators, CompareFormsChosenAtLoadDecideAsDoSet)
{
    // Values picked near the decisions: both zeros, a number very close to 1, NaN, and kinds that
    // are not reals and so have to reach the general rules.
    const std::vector<std::pair<const char*, RValue>> lefts = {
        {"0", vt::Real(0)},           {"-0.0", vt::Real(-0.0)}, {"1 + 1e-7", vt::Real(1 + 1e-7)},
        {"-4", vt::Real(-4)},         {"2.5", vt::Real(2.5)},   {"NaN", vt::Real(NAN)},
        {"bool 1", vt::Bool(1)},      {"int64", vt::Int64(7)},  {"undefined", vt::Undefined()},
        {"string", vt::Str("5")},     {"null", vt::Make(VALUE_NULL)},
    };
    const std::vector<In> rights = {Int(1),       Int(-4),         Int(0),          Val(vt::Real(1)),
                                    Val(vt::Real(NAN)), Val(vt::Real(-0.0)), Val(vt::Str("5")), Val(vt::Undefined())};
    for (const auto& [name, left] : lefts) {
        for (const In& right : rights) {
            for (uint32_t kind = 1; kind <= 6; ++kind) {
                const uint32_t word =
                    (uint32_t(OP_SET) << 24) | (uint32_t(V) << 20) | (right.type << 16) | (kind << 8);
                // The right operand's type picks the form: an integer constant on top goes to one
                // handler, a value on top to the other.
                VMHandler fast = right.type == I ? &VM_CompareRealWithInt : &VM_CompareRealValues;
                int32_t got[2] = {0, 0};
                std::string messages[2];
                for (int k = 0; k < 2; ++k) {
                    ClearReports();
                    BareStack s;
                    RValue l, r;
                    // The handlers consume their operands, and the same originals serve every kind
                    // and both handlers, so each run gets copies of its own.
                    RValue_Copy(&l, &left);
                    RValue_Copy(&r, &right.v);
                    s.PushEntry(V, l);
                    s.PushEntry(right.type, r);
                    // Run 0 is DoSet, the reference; run 1 is the specialised form with the same
                    // instruction word.
                    s.sp = (k == 0 ? &DoSet : fast)(word, s.sp, nullptr, &s.frame);
                    messages[k] = ErrorCount() ? LastError() : "";
                    if (s.Depth() == 4) got[k] = VM_Load<int32_t>(s.sp);
                    else got[k] = -1 - int32_t(s.Depth());
                    s.Clear();
                }
                EXPECT_EQ(got[0], got[1]) << name << " kind " << kind << " right type " << right.type;
                EXPECT_EQ(messages[0], messages[1]) << name << " kind " << kind;
            }
        }
    }
    // The lists still own the original values, since only copies went to the stacks. The casts are
    // needed because the lists are const and RValue_Release takes a pointer it may write through.
    for (auto& [name, left] : lefts) RValue_Release(const_cast<RValue*>(&left));
    for (const In& right : rights) RValue_Release(const_cast<RValue*>(&right.v));
}

// conv.v.b chosen at load (`if (ds_map_exists(m, k))`) reads every value
// as DoConv reads it: a real or a bool above 0.5, the rest by their kind.
TEST_F(VMOperators, ConvToBoolChosenAtLoadReadsAsDoConv)
{
    // The reals sit around the threshold: 0.5 itself is not above it, while 0.5 + 1e-9 is. NaN
    // must not be taken for true, as it is not greater than anything. The strings, integers,
    // undefined and null check the path for values that are not a real or a bool.
    const std::vector<std::pair<const char*, RValue>> values = {
        {"0", vt::Real(0)},          {"-0.0", vt::Real(-0.0)},       {"0.5", vt::Real(0.5)},
        {"0.5 + 1e-9", vt::Real(0.5 + 1e-9)}, {"1", vt::Real(1)},   {"-1", vt::Real(-1)},
        {"NaN", vt::Real(NAN)},      {"inf", vt::Real(INFINITY)},   {"bool 0", vt::Bool(0)},
        {"bool 1", vt::Bool(1)},     {"int32 1", vt::Int32(1)},     {"int64 2", vt::Int64(2)},
        {"\"true\"", vt::Str("true")}, {"\"1\"", vt::Str("1")},     {"undefined", vt::Undefined()},
        {"null", vt::Make(VALUE_NULL)},
    };
    const uint32_t word = (uint32_t(OP_CONV) << 24) | (uint32_t(B) << 20) | (uint32_t(V) << 16);
    for (const auto& [name, value] : values) {
        int32_t got[2] = {0, 0};
        std::string messages[2];
        for (int k = 0; k < 2; ++k) {
            ClearReports();
            BareStack s;
            RValue v;
            RValue_Copy(&v, &value);
            s.PushEntry(V, v);
            s.sp = (k == 0 ? &DoConv : &VM_ConvRealValueToBool)(word, s.sp, nullptr, &s.frame);
            messages[k] = ErrorCount() ? LastError() : "";
            // A .b result takes four bytes; any other depth becomes a negative number, so both
            // handlers must also agree on what they leave behind.
            got[k] = s.Depth() == 4 ? VM_Load<int32_t>(s.sp) : -1 - int32_t(s.Depth());
            s.Clear();
        }
        EXPECT_EQ(got[0], got[1]) << name;
        EXPECT_EQ(messages[0], messages[1]) << name;
    }
    for (auto& [name, value] : values) RValue_Release(const_cast<RValue*>(&value));
}

// mod of whole numbers takes the integer remainder: every result must be
// fmod's to the bit (the sign of a zero included), and the forms chosen at
// load must answer and report as DoMod does.
TEST_F(VMOperators, ModOfWholeNumbersIsFmodToTheBit)
{
    const double big = 9007199254740992.0;  // 2^53
    // Includes numbers just outside the int32 range and numbers at and next to 2^53, beyond which
    // doubles no longer hold every whole number. Zero and infinite operands are here because an
    // integer remainder has no answer for them, while fmod does: 7 mod infinity is 7 and 7 mod 0
    // is NaN.
    const std::vector<double> values = {0,    -0.0, 1,    -1,   7,     -7,        2,         -2,       5,
                                        640,  37,   0.5,  -0.5, 7.5,   -7.25,     1e-11,     3e15,     -3e15,
                                        big,  -big, big - 1, 1e300, INFINITY, -INFINITY, NAN, 2147483648.0,
                                        -2147483649.0};
    // Comparing bits tells -0.0 from 0.0, which == does not. For -7 mod 7 fmod gives -0.0, but a
    // plain integer remainder is 0 and loses the sign.
    const auto bits = [](double d) {
        uint64_t b;
        std::memcpy(&b, &d, 8);
        return b;
    };
    for (double a : values)
        for (double b : values) {
            const double want = std::fmod(a, b), got = VMOp_Fmod(a, b);
            // NaN results are only required to be NaN, since their bit patterns may differ.
            if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << a << " mod " << b;
            else EXPECT_EQ(bits(want), bits(got)) << a << " mod " << b << ": " << got << " for " << want;
        }
    // The handlers against DoMod: a value by an integer and by a value.
    const std::vector<RValue> lefts = {vt::Real(-7),   vt::Real(7.5), vt::Real(-0.0), vt::Real(NAN),
                                       vt::Bool(1),    vt::Int64(-9), vt::Str("7"),   vt::Undefined()};
    // The divisor 1e-11 is not zero but is small enough for DoMod to report a division by zero, so
    // the specialised form must apply the same limit. The strings and undefined must end in the
    // same report from both.
    const std::vector<In> rights = {Int(2),  Int(-3),          Int(0),          Val(vt::Real(2)),
                                    Val(vt::Real(-0.5)), Val(vt::Real(1e-11)), Val(vt::Real(0)), Val(vt::Str("2"))};
    for (const RValue& left : lefts)
        for (const In& right : rights) {
            const uint32_t word = (uint32_t(OP_MOD) << 24) | (uint32_t(V) << 20) | (right.type << 16);
            VMHandler fast = right.type == I ? &VM_ModRealByInt : &VM_ModRealValues;
            RValue got[2];
            std::string messages[2];
            int64_t depth[2] = {0, 0};
            for (int k = 0; k < 2; ++k) {
                ClearReports();
                BareStack s;
                RValue l, r;
                RValue_Copy(&l, &left);
                RValue_Copy(&r, &right.v);
                s.PushEntry(V, l);
                s.PushEntry(right.type, r);
                s.sp = (k == 0 ? &DoMod : fast)(word, s.sp, nullptr, &s.frame);
                messages[k] = ErrorCount() ? LastError() : "";
                depth[k] = s.Depth();
                // Reads the top only when one whole 16-byte value is there; otherwise undefined
                // stands in for it, and the depth check below shows any difference.
                got[k] = depth[k] == 16 ? s.Top(V) : vt::Undefined();
                // Drops a string result before the stack is cleared, so got does not refer to a
                // string that Clear may free.
                if (RValue_Kind(&got[k]) == VALUE_STRING) RValue_SetUndefined(&got[k]);
                s.Clear();
            }
            const std::string what = vt::Text(left) + " mod " + vt::Text(right.v);
            EXPECT_EQ(messages[0], messages[1]) << what;
            EXPECT_EQ(depth[0], depth[1]) << what;
            EXPECT_EQ(RValue_Kind(&got[0]), RValue_Kind(&got[1])) << what;
            // NaN is left out of the bit comparison, but the kinds have already been compared, so
            // a NaN from one handler still needs a real from the other.
            if (RValue_Kind(&got[0]) == VALUE_REAL && !std::isnan(got[0].val)) {
                EXPECT_EQ(bits(got[0].val), bits(got[1].val)) << what;
            }
        }
    // Only copies were pushed, so the strings in both lists have to be released here, after their
    // last use in the messages above.
    for (const RValue& left : lefts) RValue_Release(const_cast<RValue*>(&left));
    for (const In& right : rights) RValue_Release(const_cast<RValue*>(&right.v));
}

}  // namespace VM_Operators_test
