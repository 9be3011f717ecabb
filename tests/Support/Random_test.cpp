#include <gtest/gtest.h>

#include "Support/Random.h"

namespace Random_test {

namespace {
// The first outputs after seeding with 0, worked out from the generator's
// definition: the state words start 38, 162, 567, 1890, ...
const uint32_t kSeedZero[] = {0xCF0C5FECu, 0xE6E40FCEu, 0x4D8D590Eu, 0xEE447205u, 0x8CA676E8u, 0x53EA9F82u};
} // namespace

TEST(Random, SeedZeroGivesAFixedSequence)
{
    EXPECT_EQ(Random_Seed(0), 0u);
    for (uint32_t expected : kSeedZero) EXPECT_EQ(Random_Next(), expected);

    EXPECT_EQ(Random_Seed(12345), 12345u);
    EXPECT_EQ(Random_GetSeed(), 12345u);
    EXPECT_EQ(Random_Next(), 0x9F2E1BC8u);
    EXPECT_EQ(Random_Next(), 0xEA6D9B00u);
    EXPECT_EQ(Random_Next(), 0x3610B680u);
}

TEST(Random, ResetPutsBackTheStartingState)
{
    Random_SetOldVersion(true);
    Random_Seed(99);
    Random_Next();
    Random_Reset();
    EXPECT_EQ(Random_GetSeed(), 0u);
    for (uint32_t expected : kSeedZero) EXPECT_EQ(Random_Next(), expected);
}

TEST(Random, OldMixingMaskGivesTheSameWords)
{
    // The two masks differ only in bit 2, which (a << 5) never has, so the
    // older mask selects an identical sequence.
    Random_SetOldVersion(true);
    Random_Seed(0);
    for (uint32_t expected : kSeedZero) EXPECT_EQ(Random_Next(), expected);
    Random_SetOldVersion(false);
}

TEST(Random, RangesDrawOneOutputEach)
{
    Random_Seed(0);
    EXPECT_EQ(Random_Real(1), kSeedZero[0] / 4294967296.0);
    EXPECT_EQ(Random_Real(10), 10 * (kSeedZero[1] / 4294967296.0));
    EXPECT_EQ(Random_Int(-6), kSeedZero[2] % 6);
    EXPECT_EQ(Random_Int(7), kSeedZero[3] % 7);
    EXPECT_EQ(Random_Int(0), 0u);

    Random_Seed(99);
    for (int i = 0; i < 2000; ++i) {
        EXPECT_LT(Random_Int(-6), 6u);
        double r = Random_Real(1);
        EXPECT_GE(r, 0.0);
        EXPECT_LT(r, 1.0);
    }
    Random_Seed(0);
}

}  // namespace Random_test
