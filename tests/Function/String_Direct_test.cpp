// The direct forms of string, string_length, string_pos, string_copy and
// string_char_at: each call of the table is answered by the form and by the
// row's handler on the same arguments. Where the form answers, its result and
// kind are the handler's and the handler reported nothing; where it declines,
// it left the result as the VM prepared it, and the case is one the handler
// may report on or reads another way.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Code/VMTestUtil.h"
#include "Code/ValueTestUtil.h"
#include "Function/Function_String.h"
#include "Platform/MemoryManager.h"

namespace String_Direct_test {

using namespace vmtest;

namespace {

// The kind goes in front of the text, so that a real 12 and the string "12" do not compare equal.
std::string Describe(const RValue& v)
{
    if (RValue_Kind(&v) == VALUE_UNDEFINED) return "undefined";
    return std::to_string(RValue_Kind(&v)) + ":" + vt::Text(v);
}

// The two implementations of one builtin. The direct form returns whether it answered; the handler
// gets the argument count and always has to deal with the call itself.
struct Row {
    BuiltinDirect direct;
    BuiltinHandler handler;
};
const Row kString{&StringDirect_String, &F_String};
const Row kLength{&StringDirect_Length, &F_StringLength};
const Row kPos{&StringDirect_Pos, &F_StringPos};
const Row kCopy{&StringDirect_Copy, &F_StringCopy};
const Row kCharAt{&StringDirect_CharAt, &F_StringCharAt};

// An argument: built fresh for each side, so neither sees the other's record.
struct Arg {
    // The number field serves all numeric kinds and is cast in Make, and text points at a literal
    // that the Arg does not own.
    enum Kind { Real, Text, Int32, Int64, Bool, Undefined } kind;
    double number = 0;
    const char* text = nullptr;
    RValue Make() const
    {
        switch (kind) {
        case Real: return vt::Real(number);
        case Text: return vt::Str(text);
        case Int32: return vt::Int32(int32_t(number));
        case Int64: return vt::Int64(int64_t(number));
        case Bool: return vt::Bool(number);
        default: return vt::Undefined();
        }
    }
};
Arg R(double d) { return {Arg::Real, d, nullptr}; }
Arg S(const char* t) { return {Arg::Text, 0, t}; }
Arg I(int32_t i) { return {Arg::Int32, double(i), nullptr}; }
// The value travels through a double, so it must be one a double holds exactly. The table's -(1 <<
// 62) is a power of two and passes unchanged.
Arg L(int64_t l) { return {Arg::Int64, double(l), nullptr}; }
Arg B(double d) { return {Arg::Bool, d, nullptr}; }
const Arg U{Arg::Undefined, 0, nullptr};

// 12 characters in 14 bytes, as each é takes two. The literal is split after \xA9 because a hex
// escape would otherwise swallow the digits that follow. Position 12 is thus the last character
// and 13 is past the end.
const char* const kLine = "w\xC3\xA9" "12 x5 w\xC3\xA9" "3 ";
const char* const kE = "\xC3\xA9";
// 10 characters in 16 bytes: é has two bytes, the euro sign at position 7 has three and the emoji
// at position 9 has four.
const char* const kMixed = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80!";
// "é" written in a longer form than it needs: not canonical.
const char* const kOverlong = "a\xE0\x83\xA9" "b";

class StringDirect : public VMTest {};

} // namespace

TEST_F(StringDirect, AnswersAsTheHandlerOrDeclinesUntouched)
{
    // The answered flag says whether the direct form must take the call. No expected text is
    // listed, since the handler's result is the reference.
    struct Case {
        const char* what;
        Row row;
        std::vector<Arg> args;
        bool answered;
    };
    const double nan = std::nan("");
    // The forms for length, pos, copy and char_at decline a text argument that is not a string,
    // and copy and char_at also decline a position or count that is not a real or, like 1e10 and
    // NaN, a position that does not fit an int32. Positions that are merely out of range, such as
    // 0, -2 or 100, are still answered. The form for string goes the other way: it takes reals,
    // integers and bools and declines strings and undefined.
    const std::vector<Case> cases = {
        {"length multi-byte", kLength, {S(kMixed)}, true},
        {"length empty", kLength, {S("")}, true},
        {"length overlong", kLength, {S(kOverlong)}, true},
        {"length of a number", kLength, {R(-12.5)}, false},
        {"length undefined", kLength, {U}, false},
        {"pos space", kPos, {S(" "), S(kLine)}, true},
        {"pos two-byte", kPos, {S(kE), S(kLine)}, true},
        {"pos after a four-byte", kPos, {S("!"), S(kMixed)}, false},  // four bytes: not read as one code
        {"pos empty needle", kPos, {S(""), S(kLine)}, true},
        {"pos in empty", kPos, {S(kLine), S("")}, true},
        {"pos both empty", kPos, {S(""), S("")}, true},
        {"pos longer needle", kPos, {S(kLine), S(kE)}, true},
        {"pos absent", kPos, {S("zz"), S(kLine)}, true},
        {"pos overlong text", kPos, {S("b"), S(kOverlong)}, false},
        {"pos number needle", kPos, {R(2), S("12.5")}, false},
        {"pos undefined text", kPos, {S(" "), U}, false},
        {"copy 0", kCopy, {S(kLine), R(0), R(3)}, true},
        {"copy negative", kCopy, {S(kLine), R(-2), R(3)}, true},
        {"copy inside", kCopy, {S(kLine), R(2), R(3)}, true},
        {"copy at the end", kCopy, {S(kLine), R(12), R(5)}, true},
        {"copy past the end", kCopy, {S(kLine), R(100), R(1)}, true},
        {"copy count negative", kCopy, {S(kLine), R(2), R(-1)}, true},
        {"copy count 0", kCopy, {S(kLine), R(2), R(0)}, true},
        {"copy count huge", kCopy, {S(kLine), R(1), R(2147483647.0)}, true},
        {"copy fractions", kCopy, {S(kLine), R(2.7), R(3.9)}, true},
        {"copy four-byte", kCopy, {S(kMixed), R(9), R(3)}, true},
        {"copy empty", kCopy, {S(""), R(1), R(1)}, true},
        {"copy overlong", kCopy, {S(kOverlong), R(2), R(1)}, true},
        {"copy position past int32", kCopy, {S(kLine), R(1e10), R(1)}, false},
        {"copy position NaN", kCopy, {S(kLine), R(nan), R(1)}, false},
        {"copy int32 position", kCopy, {S(kLine), I(2), R(1)}, false},
        {"copy int64 count", kCopy, {S(kLine), R(2), L(3)}, false},
        {"copy text position", kCopy, {S(kLine), S("abc"), R(1)}, false},
        {"copy of a number", kCopy, {R(12345), R(2), R(3)}, false},
        {"copy undefined", kCopy, {U, R(1), R(1)}, false},
        {"char 0", kCharAt, {S(kLine), R(0)}, true},
        {"char negative", kCharAt, {S(kLine), R(-1)}, true},
        {"char two-byte", kCharAt, {S(kLine), R(2)}, true},
        {"char last", kCharAt, {S(kLine), R(12)}, true},
        {"char past the end", kCharAt, {S(kLine), R(13)}, true},
        {"char four-byte", kCharAt, {S(kMixed), R(11)}, true},
        {"char empty", kCharAt, {S(""), R(1)}, true},
        {"char overlong", kCharAt, {S(kOverlong), R(2)}, true},
        {"char huge position", kCharAt, {S(kLine), R(1e10)}, false},
        {"char bool position", kCharAt, {S(kLine), B(1)}, false},
        {"char undefined position", kCharAt, {S(kLine), U}, false},
        {"char of a number", kCharAt, {R(987), R(3)}, false},
        {"string 0", kString, {R(0)}, true},
        {"string -0", kString, {R(-0.0)}, true},
        {"string whole", kString, {R(12)}, true},
        {"string negative", kString, {R(-12)}, true},
        {"string non-whole", kString, {R(12.5)}, true},
        {"string small negative", kString, {R(-0.125)}, true},
        {"string 2.675", kString, {R(2.675)}, true},
        {"string 1e15", kString, {R(1e15)}, true},
        {"string past 2^53", kString, {R(9007199254740993.0)}, true},
        {"string huge", kString, {R(1e300)}, true},
        {"string huge negative", kString, {R(-1e300)}, true},
        {"string NaN", kString, {R(nan)}, true},
        {"string infinite", kString, {R(INFINITY)}, true},
        {"string int32", kString, {I(-7)}, true},
        {"string int64", kString, {L(-(int64_t(1) << 62))}, true},
        {"string bool", kString, {B(1)}, true},
        {"string of a string", kString, {S(kLine)}, false},
        {"string undefined", kString, {U}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RValue> directArgs, handlerArgs;
        for (const Arg& a : c.args) {
            directArgs.push_back(a.Make());
            handlerArgs.push_back(a.Make());
        }
        // Counted after the arguments are built, so that the comparison below covers only what the
        // direct form itself allocates.
        const int64_t blocksBefore = MemoryManager_GetBlockCount();
        // Starts as real 0, the state a declining form has to leave behind. The check for a
        // declined call relies on this exact value.
        RValue direct = vt::Real(0.0);
        const bool answered = c.row.direct(&direct, directArgs.data());
        EXPECT_EQ(answered, c.answered);
        // Kind, text and number are copied out now because the result is released before the block
        // count is compared, and it must not be read after that.
        const uint32_t directKind = RValue_Kind(&direct);
        const std::string directAnswer = Describe(direct);
        const double directNumber = direct.val;
        RValue_Release(&direct);
        // The form's arguments as they were given, and no block left.
        for (size_t i = 0; i < c.args.size(); ++i) {
            // A newly built value shows what the argument looked like before the call. It is
            // released within the loop so that it does not add to the block count.
            RValue fresh = c.args[i].Make();
            EXPECT_EQ(RValue_Kind(&directArgs[i]), RValue_Kind(&fresh));
            EXPECT_EQ(Describe(directArgs[i]), Describe(fresh));
            RValue_Release(&fresh);
        }
        EXPECT_EQ(MemoryManager_GetBlockCount(), blocksBefore);

        // Wiped just before the handler runs, so the error count below belongs to the handler
        // alone.
        ClearReports();
        RValue handled = vt::Real(0.0);
        // The handler also runs when the form declined. Its answer is then not compared, and it
        // may report errors.
        c.row.handler(&handled, nullptr, nullptr, int32_t(handlerArgs.size()), handlerArgs.data());
        if (answered) {
            EXPECT_EQ(directKind, RValue_Kind(&handled));
            EXPECT_EQ(directAnswer, Describe(handled));
            EXPECT_EQ(ErrorCount(), 0) << LastError();
        } else {
            // The number is compared as well as the kind, because a form that wrote some other
            // real before declining would pass the kind check.
            EXPECT_EQ(directKind, uint32_t(VALUE_REAL));
            EXPECT_EQ(directNumber, 0.0);
        }
        RValue_Release(&handled);
        // Both argument lists are owned by the test, and every value in them is released once per
        // case, after the last comparison.
        for (RValue& v : directArgs) RValue_Release(&v);
        for (RValue& v : handlerArgs) RValue_Release(&v);
    }
}

} // namespace String_Direct_test
