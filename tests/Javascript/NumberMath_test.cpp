// Number objects and their text forms, number texts in general, and the
// Math object at its special values.
#include <cmath>
#include <limits>

#include "Javascript/LibraryGame.h"

namespace NumberMath_test {

using namespace libgame;

namespace {

// Prints the object model's text of the value push makes (through an
// array's join, which converts as ToString does).
void Show(Code& m, const Push& push)
{
    // The value ends up as the only item of an array held in local g, so the comma given to join
    // never appears in the text. Each call overwrites g, so a test must not keep a value of its
    // own there.
    push(m);
    m.Call("@@NewArray@@", 1).Set("g");
    PrintJoined(m, "g");
}

std::vector<std::string> Printed(const Game& g)
{
    // The whole script runs here in one go, so a test emits all its prints first and compares them
    // once at the end.
    const auto r = RunGame(g);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions that
    // return void. After a failed run the lines are still returned and compared.
    EXPECT_EQ(r.exitCode, 0) << All(r);
    return Lines(r.output);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

} // namespace

TEST(NumberLibrary, TextFormsInEveryRadixAndFormat)
{
    Game g;
    Code m = g.Main();
    struct Case {
        double value;
        const char* method;
        std::vector<Push> args;
        const char* expected;
    };
    // Error texts are compared character for character with the thrown name, a colon and the
    // message, so their wording is part of the expectation.
    const char* radixError = "RangeError: Number.prototype.toString radix must be between 2 and 36 inclusive.";
    const char* precisionError =
        "RangeError: Number.prototype.toPrecision fraction digits should be > 1 and <= 20";
    const char* fixedError = "RangeError: Number.prototype.toFixed fraction digits should be >= 1 and <= 20";
    // In base 36, 255 is 7 * 36 + 3, hence "73"; in base 2, -1.5 is -(1 + 1/2), hence "-1.1". A
    // radix counts only as the sole argument: with 16 and 2 together the text is the decimal
    // "255". Exponents from toExponential have at least two digits, and toFixed at 1e21 falls back
    // to the exponent form.
    const std::vector<Case> cases = {
        {255, "toString", {N(16)}, "ff"},
        {255, "toString", {N(2)}, "11111111"},
        {255, "toString", {N(36)}, "73"},
        {-255, "toString", {N(16)}, "-ff"},
        {0.5, "toString", {N(2)}, "0.1"},
        {-1.5, "toString", {N(2)}, "-1.1"},
        {0.25, "toString", {N(4)}, "0.1"},
        {255, "toString", {N(10)}, "255"},
        {255, "toString", {}, "255"},
        {255, "toString", {Undef()}, "255"},
        {255, "toString", {N(16), N(2)}, "255"},
        {255, "toString", {N(1)}, radixError},
        {255, "toString", {N(0)}, radixError},
        {255, "toString", {N(37)}, radixError},
        {255, "toString", {G("NaN")}, radixError},
        {3.14159, "toFixed", {N(2)}, "3.14"},
        {7.7, "toFixed", {}, "8"},
        {1.5, "toFixed", {N(21)}, fixedError},
        {1.5, "toFixed", {N(-1)}, fixedError},
        {1e21, "toFixed", {N(2)}, "1e+21"},
        {-1e21, "toFixed", {N(2)}, "-1e+21"},
        {123.456, "toExponential", {}, "1.23456e+02"},
        {123.456, "toExponential", {N(2)}, "1.23e+02"},
        {5, "toPrecision", {N(3)}, "5.00"},
        {0.5, "toPrecision", {N(3)}, "0.5"},
        {5, "toPrecision", {N(0)}, precisionError},
        {5, "toPrecision", {N(21)}, precisionError},
    };
    std::vector<std::string> expected;
    // Every case prints exactly one line, either its result or its error, which keeps the output
    // in step with expected.
    for (const Case& c : cases) {
        New(m, "Number", {N(c.value)}).Set("a");
        Catching(m, [&](Code& k) { On(k, "a", c.method, c.args).PrintText(); });
        expected.push_back(c.expected);
    }
    // Number as a function and as a constructor.
    Show(m, [](Code& c) { c.Call("@@Null@@", 0).G("Number").CallValue(0); });
    // The pushes go argument, then this (null here), then the function; the count of 1 covers the
    // argument alone.
    Show(m, [](Code& c) { c.Str("12").Call("@@Null@@", 0).G("Number").CallValue(1); });
    New(m, "Number", {N(5)}).Set("a");
    // valueOf unwraps the object to a primitive, so typeof gives "number" here and "object" for
    // the wrapper itself on the next line.
    On(m, "a", "valueOf", {}).Call("@@typeof@@", 1).PrintText();
    m.Get("a").Call("@@typeof@@", 1).PrintText();
    // toString on an object that is no Number.
    m.Get("a").Prop("toString").Set("b");
    Catching(m, [](Code& c) { c.Call("@@NewObject@@", 0); On(c, "b", "call", {}).PrintText(); });
    expected.insert(expected.end(),
                    {"0", "12", "number", "object",
                     "TypeError: Cannot use Number.prototype.toString on an object which is not of type Number."});
    // Number texts are the shortest that read back as the same double.
    const std::vector<std::pair<Push, const char*>> texts = {
        {[](Code& c) { c.G("Number").Prop("MIN_VALUE"); }, "5e-324"},
        {[](Code& c) { c.G("Number").Prop("MAX_VALUE"); }, "1.7976931348623157e+308"},
        {N(0.1 + 0.2), "0.30000000000000004"},
        {N(1e21), "1e+21"},
        {N(1e20), "100000000000000000000"},
        {N(1e-7), "1e-7"},
        {N(0.000001), "0.000001"},
        {N(-0.0), "0"},
        {N(123.5), "123.5"},
    };
    // The pairs sit on both sides of the switches in notation: 1e20 is written out in full but
    // 1e21 is not, and 0.000001 stays decimal while 1e-7 does not. Negative zero loses its sign.
    for (auto& [push, text] : texts) {
        Show(m, push);
        expected.push_back(text);
    }
    EXPECT_EQ(Printed(g), expected);
}

TEST(MathLibrary, FunctionsAtTheirSpecialValues)
{
    Game g;
    Code m = g.Main();
    struct Case {
        const char* method;
        std::vector<Push> args;
        const char* expected;
    };
    // A NaN, an infinity or an unreadable text passed as an argument is expected to count as 0:
    // max(1, NaN) is max(1, 0) = 1, and pow(2, Infinity) is 2^0 = 1. A missing argument gives NaN
    // instead, except for max and min, which start from the infinities. round takes ties to the
    // even neighbour, 2.5 to 2 and 3.5 to 4, and 3000000000, beyond the 32-bit range, gives the
    // lowest 32-bit integer.
    const std::vector<Case> cases = {
        {"abs", {G("NaN")}, "0"},
        {"abs", {N(kInf)}, "0"},
        {"abs", {S("abc")}, "0"},
        {"abs", {}, "NaN"},
        {"floor", {N(-kInf)}, "0"},
        {"max", {N(1), G("NaN")}, "1"},
        {"max", {N(kInf)}, "0"},
        {"max", {}, "-Infinity"},
        {"min", {}, "Infinity"},
        {"min", {N(3), N(-2), N(7)}, "-2"},
        {"pow", {N(2), N(10)}, "1024"},
        {"pow", {N(-8), N(1.0 / 3)}, "NaN"},
        {"pow", {N(-2), N(3)}, "-8"},
        {"pow", {N(-0.0), N(-3)}, "-Infinity"},
        {"pow", {N(-0.0), N(-2)}, "Infinity"},
        {"pow", {N(0), N(-1)}, "Infinity"},
        {"pow", {N(5), N(0)}, "1"},
        {"pow", {N(2), N(kInf)}, "1"},
        {"pow", {N(2)}, "NaN"},
        {"round", {N(2.5)}, "2"},
        {"round", {N(3.5)}, "4"},
        {"round", {N(-2.5)}, "-2"},
        {"round", {N(3000000000.0)}, "-2147483648"},
        {"sqrt", {S("16")}, "4"},
        {"sqrt", {N(-1)}, "NaN"},
        {"acos", {N(2)}, "NaN"},
        {"log", {N(0)}, "-Infinity"},
        {"atan2", {N(1)}, "NaN"},
        {"atan2", {N(0), N(-1)}, "3.141592653589793"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // There is no Catching around these calls, so a case that throws does not belong in this
        // table.
        Show(m, [&](Code& k) { Static(k, "Math", c.method, c.args); });
        expected.push_back(c.expected);
    }
    // The constants and functions cannot be replaced.
    m.Num(3).G("Math").SetProp("PI");
    Show(m, [](Code& c) { c.G("Math").Prop("PI"); });
    m.Num(3).G("Math").SetProp("sin");
    // typeof tells whether the assignment took: it would print "number" if the 3 had replaced the
    // function.
    m.G("Math").Prop("sin").Call("@@typeof@@", 1).PrintText();
    expected.insert(expected.end(), {"3.141592653589793", "function"});
    EXPECT_EQ(Printed(g), expected);
}

TEST(MathLibrary, RandomRepeatsFromGameToGameWithinZeroToOne)
{
    Game g;
    Code m = g.Main();
    for (int i = 0; i < 5; ++i) Show(m, [](Code& c) { Static(c, "Math", "random", {}); });
    const std::vector<std::string> first = Printed(g);
    // A second run of the same game must draw the same five numbers, so the generator has to start
    // from the same state each time.
    const std::vector<std::string> second = Printed(g);
    // This stops the test on a short output, before first[0] and first[1] are indexed below.
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(first, second);
    for (const std::string& text : first) {
        const double d = std::stod(text);
        EXPECT_TRUE(d >= 0 && d <= 1) << text;
    }
    // Without this check a generator stuck on one value would pass, since it also repeats and
    // stays in range.
    EXPECT_NE(first[0], first[1]);
}

} // namespace NumberMath_test
