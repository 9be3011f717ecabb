/*
 * Exercises the maths and random builtins, mostly by name through the table as a script would call
 * them, and some through their direct C++ entry points. Arguments are built as values of a chosen
 * kind, and the checks look at the number, the kind or the text that comes back, and at the error
 * state where a bad argument is reported. The comparison epsilon and the random generator outlive
 * a single test, so the fixture puts the epsilon back and reseeds afterwards. Tests that depend on
 * a random sequence set their own seed first.
 */
#include <cmath>
#include <limits>

#include "BuiltinFixture.h"
#include "Code/MathEpsilon.h"
#include "Function/Function_Math.h"
#include "Support/Random.h"

namespace Function_Math_test {

using namespace vt;

namespace {
// Some tests change the epsilon and the seed, which would otherwise leak into whichever test runs
// next.
class MathBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        m_epsilon = Math_GetEpsilon();
    }
    void TearDown() override
    {
        Math_SetEpsilon(m_epsilon);
        Random_Seed(0);
        CBuiltinTest::TearDown();
    }
    double m_epsilon = 0;
};
} // namespace

TEST_F(MathBuiltins, RegistersTheFamilyInTableOrder)
{
    // Emptying the table first makes this family start at index 0, which the fixed indices below
    // rely on.
    Code_Function_Free();
    Function_Math_Register();
    ASSERT_EQ(Builtin_GetCount(), 117);
    EXPECT_STREQ(Builtin_GetEntry(0)->name, "is_bool");
    EXPECT_STREQ(Builtin_GetEntry(26)->name, "random");
    EXPECT_STREQ(Builtin_GetEntry(116)->name, "angle_difference");
    int32_t clamp = -1, lerp = -1, min = -1, max = -1, min3 = -1;
    Builtin_FindByName("clamp", &clamp);
    Builtin_FindByName("lerp", &lerp);
    Builtin_FindByName("min", &min);
    Builtin_FindByName("max", &max);
    Builtin_FindByName("min3", &min3);
    EXPECT_EQ(Builtin_GetEntry(clamp)->flag, 1);
    EXPECT_EQ(Builtin_GetEntry(lerp)->flag, 1);
    EXPECT_EQ(Builtin_GetEntry(min)->flag, 0);
    // An argument count of -1 accepts any number of arguments. min3 runs the same handler and
    // differs in its fixed count.
    EXPECT_EQ(Builtin_GetEntry(min)->argumentCount, -1);
    EXPECT_EQ(Builtin_GetEntry(min3)->handler, Builtin_GetEntry(min)->handler);
    EXPECT_EQ(Builtin_GetEntry(max + 1)->argumentCount, 3);  // min3 follows max
}

TEST_F(MathBuiltins, RoundsHalfToEvenThroughInt32)
{
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Values that do not fit an
    // int32 give -2147483648 whatever their sign: 3000000000 and -3000000000 end up the same.
    const std::pair<double, double> cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-0.5, 0}, {1.4, 1}, {3000000000.0, -2147483648.0},
        {-3000000000.0, -2147483648.0}, {2147483647.0, 2147483647.0},
    };
    for (auto [x, expected] : cases) EXPECT_EQ(Num("round", {R(x)}), expected) << x;
    // A string that reads as NaN.
    EXPECT_EQ(Num("round", {S("nonsense")}), -2147483648.0);
    // floor does not pass through int32, so 5000000000.5 keeps its size, unlike in round.
    EXPECT_EQ(Num("floor", {R(5e9 + 0.5)}), 5e9);
    EXPECT_EQ(Num("ceil", {R(-1.5)}), -1);
    // The fraction keeps the sign of its argument: -1.25 loses -1 and leaves -0.25, not 0.75.
    EXPECT_EQ(Num("frac", {R(-1.25)}), -0.25);
}

TEST_F(MathBuiltins, SignAndDirectSign)
{
    EXPECT_EQ(Num("sign", {R(0)}), 0);
    EXPECT_EQ(Num("sign", {R(-0.0)}), 0);
    EXPECT_EQ(Num("sign", {R(-3)}), -1);
    EXPECT_EQ(Num("sign", {R(std::numeric_limits<double>::infinity())}), 0);  // read as 0
    // NaN is neither zero nor positive, and the direct entry answers -1 for it.
    EXPECT_EQ(sign_direct(std::nan("")), -1);
    EXPECT_EQ(abs_direct(-2.5), 2.5);
}

TEST_F(MathBuiltins, TrigonometryInSinglePrecisionWithSnap)
{
    // The literal is the float result widened to double; the sine in double precision would be
    // 0.4794255386, so this fails if the narrowing is lost.
    EXPECT_EQ(Num("sin", {R(0.5)}), 0.4794255495071411);
    // Results very close to zero snap to exactly 0: here about 1e-6, and on the next line about
    // -9e-8, because pi as a float is not quite pi.
    EXPECT_EQ(Num("sin", {R(0.000001)}), 0);
    EXPECT_EQ(Num("sin", {R(M_PI)}), 0);
    EXPECT_EQ(Num("cos", {R(M_PI)}), -1);
    EXPECT_EQ(Num("dcos", {R(90)}), 0);
    EXPECT_EQ(Num("dtan", {R(45)}), 1);
    EXPECT_EQ(Num("darcsin", {R(1)}), 90);
    EXPECT_EQ(Num("darctan2", {R(1), R(0)}), 90);
    EXPECT_EQ(Num("arctan2", {R(1), R(1)}), double(float(M_PI / 4)));
    // The literal is pi rounded to a float and widened again.
    EXPECT_EQ(Num("degtorad", {R(180)}), 3.1415927410125732);
    EXPECT_EQ(Num("radtodeg", {R(3.1415927410125732)}), 180);
    // In double precision this cosine is about 6e-17, so the direct entry snaps to zero too, even
    // though it does not narrow.
    EXPECT_EQ(cos_direct(M_PI / 2), 0);
    EXPECT_EQ(cos_direct(0.5), std::cos(0.5));  // not narrowed
}

TEST_F(MathBuiltins, ArcFunctionsAndSqrtReportOutOfRangeAndAnswerZero)
{
    EXPECT_EQ(Num("arcsin", {R(1.00000001)}), double(float(M_PI / 2)));  // narrows to exactly 1
    EXPECT_FALSE(Error_GetState().occurred);

    // The degree forms report under the name of the radian function, so darcsin is expected to
    // mention arcsin().
    const std::pair<const char*, const char*> cases[] = {
        {"arcsin", "Error in function arcsin()."},
        {"darcsin", "Error in function arcsin()."},
        {"arccos", "Error in function arccos()."},
        {"darccos", "Error in function arccos()."},
    };
    for (auto [name, message] : cases) {
        Error_ResetState();
        // Floats just above 1 are about 1.19e-7 apart. An excess of 1e-7 therefore rounds to the
        // next float and is out of range, while the 1e-8 used above disappears.
        EXPECT_EQ(Num(name, {R(1.0000001)}), 0) << name;
        EXPECT_TRUE(LastReportHas(message)) << name;
        EXPECT_FALSE(Error_GetState().aborting) << name;  // not fatal
    }
    Error_ResetState();
    EXPECT_EQ(Num("sqrt", {R(-4)}), 0);
    EXPECT_TRUE(LastReportHas("Cannot apply sqrt to negative number."));
    EXPECT_EQ(Num("sqrt", {R(16)}), 4);
}

TEST_F(MathBuiltins, PowersAndLogarithms)
{
    EXPECT_EQ(Num("power", {R(2), R(10)}), 1024);
    EXPECT_EQ(Num("logn", {R(2), R(8)}), 3);
    EXPECT_EQ(Num("log2", {R(8)}), 3);
    EXPECT_EQ(Num("log10", {R(1000)}), 3);
    EXPECT_EQ(Num("sqr", {R(-3)}), 9);
    // The logarithm of zero is passed through as an infinity and counts as no error.
    EXPECT_TRUE(std::isinf(Num("ln", {R(0)})));
    EXPECT_FALSE(Error_GetState().occurred);
}

TEST_F(MathBuiltins, MinAndMaxReturnTheWinningArgumentUnconverted)
{
    // The comparison is numeric: as text "12" would sort before "3", but as numbers 3 is smaller.
    // The winner comes back in its own kind, so a winning "1" further down stays a string.
    RValue& a = Call("min", {S("12"), R(3)});
    EXPECT_EQ(a.kind, uint32_t(VALUE_REAL));
    EXPECT_EQ(a.val, 3);
    EXPECT_EQ(Num("min", {R(3), S("12")}), 3);
    EXPECT_EQ(Text("min", {S("1"), R(3)}), "1");
    EXPECT_EQ(Call("max", {Int64(1), R(1)}).kind, uint32_t(VALUE_INT64));  // tie keeps argument 0
    EXPECT_EQ(Num("max", {}), 0);
    EXPECT_EQ(Num("max3", {R(1), R(7), R(2)}), 7);
    EXPECT_EQ(Num("max", {R(1), S("x"), R(0.5)}), 1);  // NaN never wins
}

TEST_F(MathBuiltins, MeanMedianClampLerp)
{
    // With an even count the upper of the two middle values is taken, not their mean: 1, 2, 3, 4
    // gives 3.
    EXPECT_EQ(Num("median", {R(1), R(2), R(3), R(4)}), 3);
    EXPECT_EQ(Num("median", {R(4), R(1)}), 4);
    EXPECT_EQ(Num("median", {R(5)}), 5);
    EXPECT_EQ(Num("median", {}), 0);
    EXPECT_EQ(Num("mean", {R(1), R(2), R(6)}), 3);
    EXPECT_EQ(Num("mean", {}), 0);
    // With swapped limits the upper one has the last word: 5 is raised to 10, then lowered to 0.
    // Applying them the other way round would give 10.
    EXPECT_EQ(Num("clamp", {R(5), R(10), R(0)}), 0);
    EXPECT_EQ(Num("clamp", {R(-1), R(0), R(10)}), 0);
    EXPECT_EQ(Num("lerp", {R(10), R(20), R(0.25)}), 12.5);
}

TEST_F(MathBuiltins, EpsilonIsSetOnlyWithinItsRange)
{
    // After a zero the epsilon reads 1e-11, so it does not become 0.
    Call("math_set_epsilon", {R(0)});
    EXPECT_EQ(Num("math_get_epsilon", {}), 1e-11);
    EXPECT_EQ(Call("math_set_epsilon", {R(0.001)}).kind, uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Math_GetEpsilon(), 0.001);
    // None of the next three values is taken, so the 0.001 set above has to remain.
    Call("math_set_epsilon", {R(1)});
    Call("math_set_epsilon", {R(-0.1)});
    Call("math_set_epsilon", {S("nan")});
    EXPECT_EQ(Math_GetEpsilon(), 0.001);
}

TEST_F(MathBuiltins, SeedIsUnsignedAndRepeatsTheSequence)
{
    // The seed is kept as 32 unsigned bits, so -1 reads back as 2^32 - 1.
    Call("random_set_seed", {R(-1)});
    EXPECT_EQ(Num("random_get_seed", {}), 4294967295.0);

    // Interleaves four random builtins, so the comparison also fails if one of them starts to draw
    // a different amount from the generator between runs.
    auto draw = [&] {
        std::vector<double> out;
        for (int i = 0; i < 5; ++i) {
            out.push_back(Num("random", {R(10)}));
            out.push_back(Num("irandom", {R(100)}));
            out.push_back(Num("choose", {R(1), R(2), R(3), R(4)}));
            out.push_back(Num("irandom_range", {R(-5), R(5)}));
        }
        return out;
    };
    Call("random_set_seed", {R(1234)});
    const auto first = draw();
    Call("random_set_seed", {R(1234)});
    EXPECT_EQ(draw(), first);
    // randomize returns the seed it has set, which lets a run be repeated later.
    const double seed = Num("randomize", {});
    EXPECT_EQ(seed, Num("random_get_seed", {}));
}

TEST_F(MathBuiltins, RandomRangesStayInBounds)
{
    // A fixed seed makes a failure in the loop reproducible.
    Random_Seed(99);
    for (int i = 0; i < 200; ++i) {
        EXPECT_EQ(Num("irandom", {R(0)}), 0);
        // A negative limit is allowed and gives whole numbers from -3 up to 0.
        const double neg = Num("irandom", {R(-3)});
        EXPECT_TRUE(neg >= -3 && neg <= 0 && neg == std::floor(neg)) << neg;
        // The bounds may come in either order and both can be drawn; random below, by contrast,
        // excludes its upper limit.
        const double r = Num("irandom_range", {R(5), R(2)});
        EXPECT_TRUE(r >= 2 && r <= 5) << r;
        const double f = Num("random", {R(2)});
        EXPECT_TRUE(f >= 0 && f < 2) << f;
        const int32_t d = irandom_range_direct(7, -7);
        EXPECT_TRUE(d >= -7 && d <= 7) << d;
    }
    EXPECT_EQ(Num("random_range", {R(7), R(7)}), 7);
    EXPECT_EQ(random_range_direct(7, 7), 7);
    // Extreme ranges must neither trap nor leave the range.
    const double wide = Num("irandom_range", {Int64(INT64_MIN), Int64(INT64_MAX)});
    // The distance from INT64_MIN to INT64_MAX is 2^64 - 1, more than a signed 64-bit integer
    // holds, so a plain subtraction would overflow.
    EXPECT_TRUE(std::isfinite(wide));
    EXPECT_TRUE(std::isfinite(Num("irandom", {Int64(INT64_MAX)})));
}

TEST_F(MathBuiltins, ChooseCopiesAnyKindAndDirectEntriesMatch)
{
    Random_Seed(5);
    for (int i = 0; i < 20; ++i) {
        const std::string t = Text("choose", {S("a"), S("b")});
        EXPECT_TRUE(t == "a" || t == "b");
    }
    EXPECT_EQ(Num("choose", {}), 0);

    Held a(Str("x")), b(Real(2));
    // The direct entries take an array of pointers to values together with a count.
    RValue* args[] = {&a.v, &b.v};
    Held out;
    min_direct(&out.v, 2, args);
    EXPECT_EQ(out.v.kind, uint32_t(VALUE_STRING));  // "x" reads as NaN: argument 0 stays
    max_direct(&out.v, 2, args);
    EXPECT_EQ(out.v.kind, uint32_t(VALUE_STRING));
    // Starting at the second pointer with a count of 1 leaves a single candidate, so the random
    // choice is certain to be 2.
    choose_direct(&out.v, 1, &args[1]);
    EXPECT_EQ(out.v.val, 2);
}

}  // namespace Function_Math_test
