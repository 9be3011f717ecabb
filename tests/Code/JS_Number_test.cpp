/*
 * Checks how text and tagged values become JavaScript numbers and how those wrap to 32 bits. Most
 * tests walk a table of inputs and expected results, starting from an unset output so that an
 * untouched one can be recognised. Text outside the number grammar must give one exact NaN bit
 * pattern, so failures are compared by bits. The global NaN value and the object hooks are shared
 * state, which the tests that change them reset before ending.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "Code/JS_CharClass.h"
#include "Code/JS_Number.h"
#include "Code/ObjectHooks.h"
#include "Code/ValueTestUtil.h"

namespace JS_Number_test {

using namespace vt;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

bool IsGrammarNaN(double d)
{
    // Compares all 64 bits, since NaN is unequal to itself and std::isnan would accept a NaN with
    // other bits.
    return std::bit_cast<uint64_t>(d) == JS_NAN_BITS;
}

double ToNumber(const RValue& value, int* status = nullptr)
{
    RValue out = Unset();
    int s = JS_ToNumber(&out, &value);
    if (status) *status = s;
    // A kind that is still unset means the conversion wrote nothing; -12345.0 reports that, a
    // number no conversion in these tests yields.
    return out.kind == VALUE_UNSET ? -12345.0 : out.val;
}

} // namespace

TEST(JS_StringToNumber, Grammar)
{
    const double nan = JS_NaN();
    // Hexadecimal wraps to a signed 32-bit value: 0xFFFFFFFF gives -1 and 0x100000000 gives 0. It
    // takes no sign, so -0x10 fails, while decimals that are too large become infinity and too
    // small ones 0.
    const std::pair<const char*, double> cases[] = {
        {"", 0},
        {"   ", 0},
        {"\t\n", 0},
        {"  42  ", 42},
        {"1 2", nan},
        {"5px", nan},
        {"abc", nan},
        {".", nan},
        {"0x1F", 31},
        {"0X1f", 31},
        {"0x", nan},
        {"0xG", nan},
        {"0x1G", nan},
        {"0xFFFFFFFF", -1},
        {"0x100000000", 0},
        {"1X5", nan},
        {" Infinity ", kInf},
        {"\t+Infinity", kInf},
        {"-Infinity\n", -kInf},
        {"Infinityx", nan},
        {"inf", nan},
        {"-inf", nan},
        {"1e3", 1000},
        {"-.5", -0.5},
        {"+5", 5},
        {"5.", 5},
        {"1e", nan},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0},
        {"-0x10", nan},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        double got = JS_StringToNumber(text);
        // NaN in the table only marks a failure; the result itself must match the grammar's bit
        // pattern.
        if (std::isnan(expected)) {
            EXPECT_TRUE(IsGrammarNaN(got)) << got;
        } else {
            EXPECT_EQ(got, expected);
        }
    }
    // Null text counts as empty text and gives 0, not NaN.
    EXPECT_EQ(JS_StringToNumber(nullptr), 0.0);
}

TEST(JS_StringToNumber, WhiteSpaceIsTheUnicodeSetNotTheAsciiOne)
{
    const std::pair<const char*, bool> cases[] = {
        {"\xE2\x80\x83", true},   // U+2003 em space (Zs)
        {"\xE2\x80\xA8", true},   // U+2028 line separator
        {"\xE2\x80\xA9", true},   // U+2029 paragraph separator (Zp)
        {"\xC2\xA0", true},       // U+00A0 no-break space
        {"\xC2\xAD", true},       // U+00AD soft hyphen (Cf)
        {"\xEF\xBB\xBF", true},   // U+FEFF byte order mark (Cf)
        {"\xE0\xA4\x83", true},   // U+0903 a spacing combining mark (Mc)
        {"\xEE\x80\x80", true},   // U+E000 private use (Co)
        {"\xC2\x85", false},      // U+0085: at or below 160 only the listed ones count
        {"\x1F", false},
        {"\xE3\x81\x82", false},  // a letter
        {"\xFF", false},          // not UTF-8
        {"\xE2\x80", false},      // cut short
    };
    for (const auto& [space, isSpace] : cases) {
        // The sequence stands on both sides of the digit, so a failure to trim either end turns
        // the 7 into NaN.
        std::string text = std::string(space) + "7" + space;
        double got = JS_StringToNumber(text.c_str());
        if (isSpace) {
            EXPECT_EQ(got, 7.0) << text;
        } else {
            EXPECT_TRUE(IsGrammarNaN(got)) << text;
        }
    }
}

TEST(JS_CharClass, WhiteSpaceAndDigits)
{
    // The lone surrogate 0xD800 counts as white space, while values past the last code point, from
    // 0x110000 on, do not.
    for (uint32_t cp : {32u, 9u, 10u, 11u, 12u, 13u, 160u, 8232u, 0x3000u, 0xD800u}) EXPECT_TRUE(JS_IsWhiteSpace(cp)) << cp;
    for (uint32_t cp : {0u, 8u, 28u, 0x7Fu, 0x85u, 65u, 0x110000u, 0xFFFFFFFFu}) EXPECT_FALSE(JS_IsWhiteSpace(cp)) << cp;
    EXPECT_EQ(JS_DigitValue('f', 16), 15);
    EXPECT_EQ(JS_DigitValue('F', 16), 15);
    EXPECT_EQ(JS_DigitValue('g', 16), -1);
    EXPECT_EQ(JS_DigitValue('z', 36), 35);
    EXPECT_EQ(JS_DigitValue('9', 8), -1);
    // The first argument is a character code, so this is the terminator and not the digit '0'.
    EXPECT_FALSE(JS_IsRadixDigit(0, 36));
}

TEST(JS_ToNumber, Kinds)
{
    EXPECT_EQ(ToNumber(Make(VALUE_NULL)), 0.0);
    EXPECT_EQ(ToNumber(Bool(1)), 1.0);
    EXPECT_EQ(ToNumber(Int32(-5)), -5.0);
    // 2^53 + 1 has no exact double and rounds to the even neighbour, 9007199254740992.
    EXPECT_EQ(ToNumber(Int64((1ll << 53) + 1)), 9007199254740992.0);
    Held s(Str(" 0xFFFFFFFF "));
    EXPECT_EQ(ToNumber(s.v), -1.0);
    EXPECT_EQ(ToNumber(Make(VALUE_STRING)), 0.0);  // no record
    int status = -1;
    EXPECT_EQ(ToNumber(Make(VALUE_ARRAY), &status), -12345.0);  // left as initialised
    // The status is 0 even though the output was left alone, so callers cannot tell this case by
    // status.
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ToNumber(Make(VALUE_UNSET)), -12345.0);

    // Undefined is the global NaN value: 0 until the object model sets it.
    EXPECT_EQ(ToNumber(Undefined()), 0.0);
    // The value is shared by the whole process, so it is saved here and put back at the end.
    RValue saved = JS_NaNValue();
    JS_NaNValue().val = JS_NaN();
    EXPECT_TRUE(IsGrammarNaN(ToNumber(Undefined())));
    JS_NaNValue() = saved;
}

TEST(JS_ToNumber, ObjectsGoThroughToPrimitive)
{
    // Static, so that the lambda can read it without a capture.
    static int mode;
    CodeObjectHooks hooks{};
    // Plays the object's conversion: a nonzero mode is returned as the status with no output, and
    // mode 0 yields the text "8", which still has to be turned into the number 8.
    hooks.toPrimitiveNumber = [](RValue* out, const RValue*) {
        if (mode != 0) return mode;
        RValue_SetString(out, "8");
        return 0;
    };
    Code_SetObjectHooks(&hooks);
    static int object;
    RValue o = Make(VALUE_OBJECT);
    o.ptr = &object;
    for (int m : {0, 1, 2}) {
        mode = m;
        int status = -1;
        double n = ToNumber(o, &status);
        EXPECT_EQ(status, m);
        if (m == 0) {
            EXPECT_EQ(n, 8.0);
        }
    }
    Code_SetObjectHooks(nullptr);
    int status = -1;
    ToNumber(o, &status);
    // Without hooks an object cannot be converted, and the status is 1.
    EXPECT_EQ(status, 1);
}

TEST(JS_ToInt32, Table)
{
    // Fractions are cut toward zero, then the value wraps modulo 2^32 into the signed range:
    // 4294967301 is 2^32 + 5 and gives 5, and -2147483649 plus 2^32 gives 2147483647. NaN and the
    // infinities give 0.
    const std::pair<double, double> cases[] = {
        {2147483648.0, -2147483648.0}, {4294967295.0, -1},   {-1.5, -1},   {4294967301.0, 5},
        {1e20, 0},                      {std::nan(""), 0},     {kInf, 0},    {-kInf, 0},
        {-0.0, 0},                      {-2147483649.0, 2147483647.0},
    };
    for (const auto& [in, expected] : cases) {
        RValue out = Unset();
        RValue value = Real(in);
        EXPECT_EQ(JS_ToInt32(&out, &value), 0);
        EXPECT_EQ(out.kind, (uint32_t)VALUE_REAL);
        EXPECT_EQ(out.val, expected) << in;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is checked separately.
        EXPECT_FALSE(std::signbit(out.val) && out.val == 0) << in;
    }
}

TEST(JS_ToUint32, Table)
{
    // The same wrapping into the unsigned range: -1 becomes 2^32 - 1, and 4294967296.5 is cut to
    // 2^32 and wraps to 0.
    const std::pair<double, double> cases[] = {
        {-1, 4294967295.0}, {4294967296.5, 0}, {1e300, 0}, {3.7, 3}, {std::nan(""), 0}, {-kInf, 0},
    };
    for (const auto& [in, expected] : cases) {
        RValue out = Unset();
        RValue value = Real(in);
        EXPECT_EQ(JS_ToUint32(&out, &value), 0);
        EXPECT_EQ(out.val, expected) << in;
    }
    // Text is converted to a number first and wrapped after that.
    Held text(Str("-1"));
    RValue out = Unset();
    JS_ToUint32(&out, &text.v);
    EXPECT_EQ(out.val, 4294967295.0);
}

}  // namespace JS_Number_test
