// Particle types: defaults, the reset, the setters that derive values, the
// id table, and the random range that must not draw for an empty range.
#include <gtest/gtest.h>

#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Support/Random.h"

namespace ParticleTypes_test {

namespace {

// Additive is switched on first and must still be on after the reset, so a caller that wants
// normal blending back has to turn it off itself. The values asserted on are first moved off the
// results expected below, so a reset that skipped one would show.
TEST(ParticleTypes, ResetRestoresDefaultsButKeepsAdditiveAndTheLastThreeColours)
{
    const int32_t t = ParticleType_Create();
    ParticleType_SetBlend(t, true);
    ParticleType_SetColourRgb(t, 1, 2, 3, 4, 5, 6);
    ParticleType_SetSprite(t, 3, false, true, true);
    ParticleType_SetLife(t, 7, 9);
    ParticleType_SetGravity(t, 2, 90);
    ParticleType_Reset(t);
    const CParticleType& p = *ParticleType_Get(t);
    EXPECT_TRUE(p.additive);
    EXPECT_EQ(p.colourMode, 0);
    // The six setter arguments landed in the six entries as 1 to 6. The reset whitens entries 0 to
    // 2 and leaves 4, 5 and 6 behind.
    const int32_t colours[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 4, 5, 6};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.colour[i], colours[i]) << i;
    EXPECT_EQ(p.sprite, -1);
    EXPECT_TRUE(p.animate);
    EXPECT_FALSE(p.stretch);
    EXPECT_EQ(p.lifeMin, 100);
    EXPECT_EQ(p.lifeMax, 100);
    EXPECT_EQ(p.gravityAmount, 0);
    EXPECT_EQ(p.gravityDirection, 270);
}

// The literal ids below assume the table is empty at the start, so that a is 0 and b is 1.
TEST(ParticleTypes, DerivedSettersAndSlotReuse)
{
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_SetAlpha2(a, 0.2f, 0.8f);
    EXPECT_FLOAT_EQ(ParticleType_Get(a)->alpha1, 0.2f);
    // The middle value is derived as the midpoint, (0.2 + 0.8) / 2 = 0.5, which makes the
    // three-value fade a straight line.
    EXPECT_FLOAT_EQ(ParticleType_Get(a)->alpha2, 0.5f);
    EXPECT_FLOAT_EQ(ParticleType_Get(a)->alpha3, 0.8f);
    ParticleType_SetSprite(a, 4, true, false, false);
    ParticleType_SetShape(a, 6);
    EXPECT_EQ(ParticleType_Get(a)->sprite, -1) << "a shape replaces the sprite";
    EXPECT_EQ(ParticleType_Get(a)->shape, 6);

    ParticleType_Destroy(a);
    EXPECT_FALSE(ParticleType_Exists(a));
    EXPECT_TRUE(ParticleType_Exists(b));
    EXPECT_EQ(ParticleType_Create(), a) << "the freed slot is taken first";
    EXPECT_EQ(ParticleType_Create(), 2) << "a full table grows by one";
    // The table now holds ids 0 to 2, so 3 is the first id past its end.
    for (int32_t bad : {-1, 3, 1000}) {
        EXPECT_FALSE(ParticleType_Exists(bad));
        ParticleType_SetLife(bad, 1, 2);  // ignored
    }
}

TEST(ParticleTypes, AnEmptyOrInvertedRangeGivesItsMinimumWithoutDrawing)
{
    Random_Seed(77);
    // Peeks at the first number of seed 77 and then rewinds. If either call below drew a number,
    // the later Random_Next would return the second one.
    const uint32_t expected = Random_Next();
    Random_Seed(77);
    EXPECT_FLOAT_EQ(Particle_RandomInRange(0.4f, 0.3f, ParticleDistribution_Linear), 0.4f);
    EXPECT_FLOAT_EQ(Particle_RandomInRange(2, 2, ParticleDistribution_Gaussian), 2.0f);
    EXPECT_EQ(Random_Next(), expected) << "no number was drawn";

    Random_Seed(5);
    for (int d : {0, 1, 2})
        for (int i = 0; i < 200; ++i) {
            const float v = Particle_RandomInRange(10, 20, d);
            EXPECT_GE(v, 10);
            EXPECT_LE(v, 20);
        }
}

TEST(ParticleTypes, VelocityToDirection)
{
    struct Case {
        float vx, vy, direction, speed;
    } cases[] = {
        {1, 0, 0, 1}, {0, -2, 90, 2}, {-3, 0, 180, 3}, {0, 4, 270, 4}, {1, -1, 45, 1.41421356f}, {1, 1, 315, 1.41421356f},
    };
    for (const Case& c : cases) {
        CParticle p;
        Particle_VectorToDirection(p, c.vx, c.vy);
        EXPECT_NEAR(p.direction, c.direction, 1e-4) << c.vx << "," << c.vy;
        EXPECT_NEAR(p.speed, c.speed, 1e-5);
    }
    CParticle still;
    // A zero vector has no angle, so 123 must survive while the speed is still written as 0.
    still.direction = 123;
    Particle_VectorToDirection(still, 0, 0);
    EXPECT_EQ(still.direction, 123) << "no velocity keeps the direction";
    EXPECT_EQ(still.speed, 0);
}

} // namespace

}  // namespace ParticleTypes_test
