// The built-in direction of a written game brought into 0..360, for ordinary
// angles as well as for ones too large to step down and for infinity and NaN,
// which once kept the runner spinning for ever.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "e2e/BuiltinCalls.h"

namespace DirectionWrap_e2e_test {

namespace {

struct Case {
    double set;
    const char* reads;
};

// Sets direction to each value and prints what it then reads.
std::string DirectionsRead(const std::vector<Case>& cases)
{
    CBuiltinCalls calls;
    calls.Text("@mark").Print();
    for (const Case& c : cases) calls.Num(c.set).SetBuiltin("direction").Builtin("direction").Print();
    calls.Text("@mark").Print();
    archive::HeaderDesc h;
    h.majorVersion = 2;
    CGameRun run;
    const CGameRun::Result r = run.Run(calls.Game(h), BrantleSeconds(10));
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    return BetweenMarks(r.output, "@mark");
}

} // namespace

// The reproducers' three values, each alone in a game of its own, as a game
// that sets only that one meets them: the run ends and prints the angle.
TEST(DirectionWrap, HugeAndInfiniteDirectionsEndTheRun)
{
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{1e10, "280"}, Case{-1e10, "80"}, Case{inf, "0"}})
        EXPECT_EQ(DirectionsRead({c}), std::string(c.reads) + "\n") << c.set;
}

TEST(DirectionWrap, EveryValueReadsBackWithin0To360)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<Case> cases = {
        {0, "0"},          {90, "90"},       {-90, "270"},    {360, "0"},      {720, "0"},
        {-360, "0"},       {-720, "0"},      {450.5, "90.50"}, {-0.25, "359.75"}, {-1000, "80"},
        {1e8, "280"},      {-1e8, "80"},     {1e300, "0"},    {-inf, "0"},     {std::nan(""), "0"},
    };
    std::string expected;
    for (const Case& c : cases) expected += std::string(c.reads) + "\n";
    EXPECT_EQ(DirectionsRead(cases), expected);
}

} // namespace DirectionWrap_e2e_test
