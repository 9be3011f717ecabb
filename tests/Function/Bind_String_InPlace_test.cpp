// string_length, string_pos, string_copy, string_char_at and string() called
// from bytecode read their arguments in place when a call passes the
// declared count. Each call here runs through the marked row and through a
// copy of the row without the mark (the copied arguments); result, messages
// and the blocks left afterwards must agree, and the strings passed keep
// their text.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/BuiltinRowTestUtil.h"
#include "Code/VMTestUtil.h"
#include "Code/VM_Strings.h"
#include "Code/ValueTestUtil.h"
#include "Function/Function_Groups.h"
#include "Platform/MemoryManager.h"

namespace Bind_String_InPlace_test {

using namespace vmasm;
using namespace vmtest;

namespace {

void GiveUndefined(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    RValue_SetUndefined(result);
}

// Game strings by index.
enum : int32_t { kEmpty, kLine, kE, kLong, kSpace, kNumber, kAbc };
const std::vector<std::string> kTexts = {
    "",
    "w\xC3\xA9" "12 x5 w\xC3\xA9" "3 ",
    "\xC3\xA9",
    "h\xC3\xA9llo w\xC3\xB6rld \xE2\x82\xAC 1 \xF0\x9F\x98\x80!",
    " ",
    "12.5",
    "abc",
};

// An argument the program pushes.
struct Arg {
    enum Kind { Number, Whole64, String, Undefined } kind;
    double number = 0;
    int64_t whole = 0;
    int32_t string = 0;
};
Arg N(double d)
{
    return {Arg::Number, d, 0, 0};
}
Arg W(int64_t v)
{
    return {Arg::Whole64, 0, v, 0};
}
Arg T(int32_t index)
{
    return {Arg::String, 0, 0, index};
}
const Arg Undef{Arg::Undefined, 0, 0, 0};

int32_t IdOf(const char* name) { return vmtest::BuiltinIdOf(name); }

std::string Describe(const RValue& v)
{
    if (RValue_Kind(&v) == VALUE_UNDEFINED) return "undefined";
    return std::to_string(RValue_Kind(&v)) + ":" + vt::Text(v);
}

class StringInPlace : public VMTest {
protected:
    void SetUp() override
    {
        VMTest::SetUp();
        if (IdOf("string_copy") < 0) Function_Math_Register();
        if (IdOf("vm_test_give_undefined") < 0) Builtin_Register("vm_test_give_undefined", &GiveUndefined, 0, 0);
        VM_SetGameStrings(kTexts);
    }
    void TearDown() override
    {
        VM_SetGameStrings({});
        VMTest::TearDown();
    }
    struct Outcome {
        std::string result;
        int errors = 0;
        std::string lastError;
        int64_t blocks = 0;  // left by a second run
    };
    static void Push(Asm& a, const Arg& arg)
    {
        if (arg.kind == Arg::Number) a.PushD(arg.number).Conv(D, V);
        else if (arg.kind == Arg::Whole64) a.PushL(arg.whole).Conv(L, V);
        else if (arg.kind == Arg::String) a.PushS(arg.string).Conv(S, V);
        else a.Call(IdOf("vm_test_give_undefined"), 0);
    }
    // id(args...) returned; the first argument goes on top.
    Outcome Call(int32_t id, const std::vector<Arg>& args)
    {
        Asm a;
        for (auto it = args.rbegin(); it != args.rend(); ++it) Push(a, *it);
        a.Call(id, uint16_t(args.size())).Ret(V);
        return Run(a);
    }
    Outcome Run(const Asm& a)
    {
        Program p(a);
        ClearReports();
        const int errorsBefore = ErrorCount();
        vt::Held r;
        EXPECT_TRUE(p.Run(&r.v));
        Outcome o;
        o.result = Describe(r.v);
        o.errors = ErrorCount() - errorsBefore;
        o.lastError = LastError();
        RValue_Release(&r.v);
        RValue_SetUndefined(&r.v);
        const int64_t before = MemoryManager_GetBlockCount();
        vt::Held again;
        p.Run(&again.v);
        RValue_Release(&again.v);
        RValue_SetUndefined(&again.v);
        o.blocks = MemoryManager_GetBlockCount() - before;
        return o;
    }
    // The row without the mark, under its own name.
    int32_t CopiedRow(const char* name) { return vmtest::CopiedBuiltinRow(name); }
};

} // namespace

TEST_F(StringInPlace, EachCallAnswersAsTheCopiedCall)
{
    struct Case {
        const char* builtin;
        std::vector<Arg> args;
    };
    const double big = 1e10;
    const std::vector<Case> cases = {
        {"string_length", {T(kEmpty)}},
        {"string_length", {T(kLine)}},
        {"string_length", {T(kLong)}},
        {"string_length", {N(-12.5)}},
        {"string_length", {Undef}},
        // Needle first; empty needle and text, a needle longer than the text.
        {"string_pos", {T(kSpace), T(kLine)}},
        {"string_pos", {T(kE), T(kLine)}},
        {"string_pos", {T(kE), T(kLong)}},
        {"string_pos", {T(kEmpty), T(kLine)}},
        {"string_pos", {T(kLine), T(kEmpty)}},
        {"string_pos", {T(kEmpty), T(kEmpty)}},
        {"string_pos", {T(kLong), T(kE)}},
        {"string_pos", {N(2), T(kNumber)}},
        {"string_pos", {T(kSpace), Undef}},
        // Positions 0, negative, inside, at and past the end; counts negative,
        // zero and huge; fractional numbers truncated.
        {"string_copy", {T(kLine), N(0), N(3)}},
        {"string_copy", {T(kLine), N(-2), N(3)}},
        {"string_copy", {T(kLine), N(2), N(3)}},
        {"string_copy", {T(kLine), N(12), N(5)}},
        {"string_copy", {T(kLine), N(13), N(1)}},
        {"string_copy", {T(kLine), N(100), N(1)}},
        {"string_copy", {T(kLine), N(2), N(-1)}},
        {"string_copy", {T(kLine), N(2), N(0)}},
        {"string_copy", {T(kLine), N(1), N(big)}},
        {"string_copy", {T(kLine), N(2.7), N(3.9)}},
        {"string_copy", {T(kLong), N(7), N(9)}},
        {"string_copy", {T(kEmpty), N(1), N(1)}},
        {"string_copy", {N(12345), N(2), N(3)}},
        {"string_copy", {Undef, N(1), N(1)}},
        {"string_copy", {T(kLine), T(kAbc), N(1)}},
        {"string_char_at", {T(kLine), N(0)}},
        {"string_char_at", {T(kLine), N(-1)}},
        {"string_char_at", {T(kLine), N(2)}},
        {"string_char_at", {T(kLine), N(12)}},
        {"string_char_at", {T(kLine), N(13)}},
        {"string_char_at", {T(kLine), N(big)}},
        {"string_char_at", {T(kLong), N(15)}},
        {"string_char_at", {T(kEmpty), N(1)}},
        {"string_char_at", {N(987), N(3)}},
        {"string_char_at", {T(kLine), Undef}},
        // Whole, non-whole, negative, huge and odd numbers, other kinds.
        {"string", {N(0)}},
        {"string", {N(-0.0)}},
        {"string", {N(12)}},
        {"string", {N(-12)}},
        {"string", {N(12.5)}},
        {"string", {N(-0.125)}},
        {"string", {N(2.675)}},
        {"string", {N(1e15)}},
        {"string", {N(9007199254740993.0)}},
        {"string", {N(1e300)}},
        {"string", {N(-1e300)}},
        {"string", {N(std::nan(""))}},
        {"string", {N(INFINITY)}},
        {"string", {W(-(int64_t(1) << 62))}},
        {"string", {T(kLine)}},
        {"string", {Undef}},
        // Counts other than the declared one take the copied way for both.
        {"string_copy", {T(kLine), N(2)}},
        {"string_length", {T(kLine), T(kLine)}},
        {"string", {N(1), N(2)}},
    };
    for (const Case& c : cases) {
        std::string what = c.builtin;
        for (const Arg& a : c.args)
            what += a.kind == Arg::String ? " s" + std::to_string(a.string)
                  : a.kind == Arg::Undefined ? std::string(" undefined")
                  : a.kind == Arg::Whole64 ? " " + std::to_string(a.whole) + "L"
                  : " " + std::to_string(a.number);
        SCOPED_TRACE(what);
        const int32_t marked = IdOf(c.builtin);
        ASSERT_GE(marked, 0);
        const Outcome in = Call(marked, c.args);
        const Outcome copied = Call(CopiedRow(c.builtin), c.args);
        EXPECT_EQ(in.result, copied.result);
        EXPECT_EQ(in.errors, copied.errors);
        // The messages name the builtin called.
        std::string copiedError = copied.lastError;
        const std::string prefix = "vm_test_copied_";
        if (copiedError.rfind(prefix, 0) == 0) copiedError.erase(0, prefix.size());
        EXPECT_EQ(in.lastError, copiedError);
        EXPECT_EQ(in.blocks, 0);
        EXPECT_EQ(copied.blocks, 0);
    }
}

// What the in-place calls answer where it matters most: characters, not
// bytes, and a number's text as string() writes it.
TEST_F(StringInPlace, AnswersOfTheCommonCalls)
{
    EXPECT_EQ(Call(IdOf("string_length"), {T(kLine)}).result, "0:12");
    EXPECT_EQ(Call(IdOf("string_pos"), {T(kSpace), T(kLine)}).result, "0:5");
    EXPECT_EQ(Call(IdOf("string_copy"), {T(kLine), N(1), N(4)}).result, "1:w\xC3\xA9" "12");
    EXPECT_EQ(Call(IdOf("string_copy"), {T(kLine), N(6), N(100)}).result, "1:x5 w\xC3\xA9" "3 ");
    EXPECT_EQ(Call(IdOf("string_char_at"), {T(kLine), N(2)}).result, "1:\xC3\xA9");
    EXPECT_EQ(Call(IdOf("string_char_at"), {T(kLine), N(14)}).result, "1:");
    EXPECT_EQ(Call(IdOf("string"), {N(-12)}).result, "1:-12");
    EXPECT_EQ(Call(IdOf("string"), {N(12.5)}).result, "1:12.50");
    EXPECT_EQ(Call(IdOf("string"), {N(1e15)}).result, "1:1000000000000000");
}

// A string held by a local and passed to each row keeps its text, and a
// part joined on the stack (the copy's record is the sum's only holder, so
// the join appends to it) is counted again: its characters, a position in
// it and a character of it are those of the joined text.
TEST_F(StringInPlace, ArgumentsKeepTheirTextAndJoinedPartsAreCountedAgain)
{
    const int32_t length = IdOf("string_length"), copy = IdOf("string_copy"), charAt = IdOf("string_char_at"),
                  pos = IdOf("string_pos");
    const int32_t line = 100000;
    Asm a;
    a.PushS(kLine).Conv(S, V).PopVar(-7, line);
    // string_copy(line, 1, 3) + "é" + "abc": "wé1" then "wé1é", "wé1éabc"
    a.PushD(3).Conv(D, V).PushD(1).Conv(D, V).PushVar(-7, line).Call(copy, 3);
    a.PushS(kE).Conv(S, V).Op(OP_ADD, V, V).PushS(kAbc).Conv(S, V).Op(OP_ADD, V, V).PopVar(-7, line + 1);
    // Each answer joined as text: length | pos of "é" | char 4 | char 5 | line
    const auto join = [&a]() { a.Op(OP_ADD, V, V); };
    a.PushVar(-7, line + 1).Call(length, 1).Call(IdOf("string"), 1);
    a.PushS(kSpace).Conv(S, V);
    join();
    a.PushVar(-7, line + 1).PushS(kE).Conv(S, V).Call(pos, 2).Call(IdOf("string"), 1);
    join();
    a.PushD(4).Conv(D, V).PushVar(-7, line + 1).Call(charAt, 2);
    join();
    a.PushD(5).Conv(D, V).PushVar(-7, line + 1).Call(charAt, 2);
    join();
    a.PushVar(-7, line);
    join();
    a.Ret(V);
    const Outcome o = Run(a);
    EXPECT_EQ(o.result, "1:7 2\xC3\xA9" "a" "w\xC3\xA9" "12 x5 w\xC3\xA9" "3 ");
    EXPECT_EQ(o.errors, 0) << o.lastError;
    EXPECT_EQ(o.blocks, 0);
    // The game's own text was never written.
    Asm again;
    again.PushS(kLine).Conv(S, V).Ret(V);
    EXPECT_EQ(Run(again).result, "1:" + kTexts[kLine]);
}

} // namespace Bind_String_InPlace_test
