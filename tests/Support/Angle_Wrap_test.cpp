#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "Support/Angle_Wrap.h"

namespace Angle_Wrap_test {

namespace {

// The stepwise form, for angles small enough that it ends quickly.
float Stepped(float d)
{
    while (d < 0) d += 360;
    while (d > 360) d -= 360;
    return std::fmod(d, 360.0f);
}

uint32_t Bits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

} // namespace

// Bit for bit, signed zero included, over angles near every multiple of 360
// in reach and random ones of every size the steps handle exactly.
TEST(Angle_Wrap, MatchesTheStepwiseFormBitForBit)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<float> angles = {0.0f, -0.0f, 360.0f, -360.0f, 1e-30f, -1e-30f, -1e-7f, 359.99997f};
    for (int k = -40; k <= 40; ++k) {
        const float m = 360.0f * float(k);
        angles.insert(angles.end(), {m, std::nextafter(m, 1e9f), std::nextafter(m, -1e9f), m + 0.0001f, m - 0.0001f});
    }
    for (float scale : {1.0f, 400.0f, 1e4f, 1e5f, 1e6f})
        for (int i = 0; i < 2000; ++i) angles.push_back(unit(random) * scale);
    for (float a : angles) {
        const float got = Angle_Wrap360(a);
        EXPECT_EQ(Bits(got), Bits(Stepped(a))) << a << " gave " << got;
        EXPECT_TRUE(got >= 0.0f && got < 360.0f) << a;
    }
}

TEST(Angle_Wrap, BeyondTheStepsAndWithoutAValue)
{
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Angle_Wrap360(1e10f), 280.0f);
    EXPECT_EQ(Angle_Wrap360(-1e10f), 80.0f);
    EXPECT_EQ(Angle_Wrap360(std::numeric_limits<float>::max()), std::fmod(std::numeric_limits<float>::max(), 360.0f));
    EXPECT_EQ(Angle_Wrap360(inf), 0.0f);
    EXPECT_EQ(Angle_Wrap360(-inf), 0.0f);
    EXPECT_EQ(Angle_Wrap360(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

} // namespace Angle_Wrap_test
