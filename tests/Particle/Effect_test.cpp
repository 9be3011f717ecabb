// The ready-made effects: the systems and 35 types they make on first use,
// sizes, the speed factor and the effects that ignore their position.
#include <gtest/gtest.h>

#include <utility>

#include "Archive/GameHeader.h"
#include "Main/Runner.h"
#include "Particle/Effect.h"
#include "Particle/Particle_Hooks.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"

namespace Effect_test {

namespace {

ParticleRoomInfo s_room;

// Hands out a copy of s_room at each call, so a test that changes s_room in mid-run affects the
// next effect without installing the hook again.
ParticleRoomInfo TestRoom()
{
    return s_room;
}

class EffectTest : public ::testing::Test {
protected:
    // s_room is static and outlives each test, so it is reset here; otherwise a width or speed set
    // by one test would carry over into the next.
    void SetUp() override
    {
        s_room = ParticleRoomInfo();
        Particle_SetRoomInfoHook(TestRoom);
    }
    // The hook and the format flag are global state as well, so both are put back for tests
    // outside this fixture.
    void TearDown() override
    {
        Runner_InstallParticleHooks();
        Archive_SetNewerFormat(false);
    }
    static int32_t Count(bool below)
    {
        return ParticleSystem_ParticleCount(below ? Effect_BelowSystem() : Effect_AboveSystem());
    }
};

TEST_F(EffectTest, AnUnknownKindStillMakesTheSystemsAndTypes)
{
    // Kinds run from 0 to 11, so 12 is the first unknown one. It creates no particles, yet the
    // setup that precedes any effect has still run.
    Effect_Create(true, 12, 0, 0, 1, 0xFF);
    EXPECT_EQ(ParticleType_TableLength(), Effect_TypeCount);
    ASSERT_TRUE(ParticleSystem_Exists(Effect_BelowSystem()));
    ASSERT_TRUE(ParticleSystem_Exists(Effect_AboveSystem()));
    EXPECT_EQ(ParticleSystem_Get(Effect_BelowSystem())->depth, 100000);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -100000);
    EXPECT_EQ(Count(true) + Count(false), 0);

    // Types come in their fixed order: six for the explosion, then three
    // per kind, then rain and snow.
    EXPECT_EQ(Effect_Type(Effect_Explosion, 0), 0);
    // The explosion takes types 0 to 5, two for each size, and the flag picks the second of a
    // pair. Ring follows at 6, so its size 2 is 6 + 2 = 8. Nine kinds of three end at 32, which
    // leaves 33 for rain and 34 for snow, whatever size is asked for.
    EXPECT_EQ(Effect_Type(Effect_Explosion, 0, true), 1);
    EXPECT_EQ(Effect_Type(Effect_Ring, 2), 8);
    EXPECT_EQ(Effect_Type(Effect_Rain, 1), 33);
    EXPECT_EQ(Effect_Type(Effect_Snow, 2), 34);

    // Destroyed types and systems are made again by the next effect.
    ParticleType_DestroyAll();
    // Only the above system is destroyed here, along with all the types. The ring then needs both
    // made again, and its single particle must land in the new system.
    ParticleSystem_Destroy(Effect_AboveSystem());
    Effect_Create(false, Effect_Ring, 5, 5, 0, 0);
    EXPECT_EQ(ParticleType_TableLength(), Effect_TypeCount);
    EXPECT_EQ(Count(false), 1);
}

TEST_F(EffectTest, NewerFormatDepths)
{
    Archive_SetNewerFormat(true);
    Effect_EnsureSystems();
    EXPECT_EQ(ParticleSystem_Get(Effect_BelowSystem())->depth, 50);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -15000);
}

TEST_F(EffectTest, SizesOutsideTheRangeAreMedium)
{
    // Sizes 0, 1 and 2 give 75, 150 and 250 particles. Both 5 and -1 give 150, so a bad size is
    // replaced by 1 and not clamped to the nearest end, which would give 250 and 75.
    struct Case {
        int32_t size, fireworks;
    } cases[] = {{0, 75}, {1, 150}, {2, 250}, {5, 150}, {-1, 150}};
    for (const Case& c : cases) {
        Effect_Clear();
        Effect_Create(false, Effect_Firework, 0, 0, c.size, 0);
        EXPECT_EQ(Count(false), c.fireworks) << c.size;
    }
    Effect_Clear();
    Effect_Create(true, Effect_Smoke, 100, 100, 7, 0);
    EXPECT_EQ(Count(true), 11);
    EXPECT_EQ(Count(false), 0) << "below goes to the below system only";
}

TEST_F(EffectTest, EachKindMakesItsParticlesInTheColour)
{
    // Particle counts at size 1, indexed by kind. The colour check looks at the first particle
    // only, because the explosion's 21 include one that does not take the colour.
    const int32_t made[12] = {21, 1, 1, 150, 11, 11, 1, 1, 1, 1, 5, 3};
    for (int32_t kind = 0; kind < 12; ++kind) {
        Effect_Clear();
        Effect_Create(false, kind, 40, 50, 1, 0x123456);
        ASSERT_EQ(Count(false), made[kind]) << kind;
        const CParticle& first = ParticleSystem_Get(Effect_AboveSystem())->particles[0];
        EXPECT_EQ(first.colour, 0x123456u) << kind;
    }
    // The explosion's core is black and last.
    Effect_Clear();
    Effect_Create(false, Effect_Explosion, 0, 0, 1, 0xFF);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->particles[20].colour, 0u);
}

TEST_F(EffectTest, SmallStarKeepsItsMinimumSize)
{
    Effect_Create(false, Effect_Star, 0, 0, 0, 0);
    EXPECT_FLOAT_EQ(ParticleSystem_Get(Effect_AboveSystem())->particles[0].size, 0.4f);
}

TEST_F(EffectTest, RainAndSnowCoverTheRoomWidthWhateverThePosition)
{
    // The positions passed below lie far outside this room, so a particle placed relative to them
    // would fail the range checks. For a width of 1000 the spread is 1200 wide: rain starts at 0,
    // snow at -60. Thirty rounds give 270 and 210 random positions to test against those bounds.
    s_room.width = 1000;
    s_room.height = 500;
    for (int i = 0; i < 30; ++i) {
        Effect_Create(false, Effect_Rain, -5000, -5000, 2, 0);
        Effect_Create(true, Effect_Snow, 9000, 9000, 2, 0);
    }
    const CParticleSet& rain = *ParticleSystem_Get(Effect_AboveSystem());
    const CParticleSet& snow = *ParticleSystem_Get(Effect_BelowSystem());
    ASSERT_EQ(rain.count, 30 * 9);
    ASSERT_EQ(snow.count, 30 * 7);
    for (int i = 0; i < rain.count; ++i) {
        EXPECT_GE(rain.particles[size_t(i)].x, 0);
        EXPECT_LT(rain.particles[size_t(i)].x, 1200);
        EXPECT_GE(rain.particles[size_t(i)].y, -30);
        EXPECT_LT(rain.particles[size_t(i)].y, -10);
        EXPECT_EQ(rain.particles[size_t(i)].life, 100) << "0.2 of the room height";
    }
    for (int i = 0; i < snow.count; ++i) {
        EXPECT_GE(snow.particles[size_t(i)].x, -60);
        EXPECT_LT(snow.particles[size_t(i)].x, 1140);
        EXPECT_EQ(snow.particles[size_t(i)].life, 250);
    }
}

TEST_F(EffectTest, FastRoomsHalveSpeedsAndDoubleLives)
{
    // The factor is 30 divided by the frames counted, and never above 1: 20 frames give 1, 45 give
    // 30 / 45. The row with 59 of 60 expects 0.5 and not 30 / 59, so a room just short of its set
    // speed counts as running at full speed.
    struct Case {
        int32_t speed, frames;
        float factor;
    } cases[] = {{30, 30, 1}, {60, 20, 1}, {60, 60, 0.5f}, {60, 59, 0.5f}, {90, 45, 30.0f / 45}, {60, 31, 30.0f / 31}};
    for (const Case& c : cases) {
        s_room.speed = c.speed;
        s_room.framesCounted = c.frames;
        EXPECT_FLOAT_EQ(Effect_SpeedFactor(), c.factor) << c.speed << " " << c.frames;
    }
    // At 60 of 60 frames the factor is 0.5. Speeds are multiplied by it and lives divided by it,
    // so a life of 10 steps becomes 20 and the particles last about as long in real time.
    s_room.speed = 60;
    s_room.framesCounted = 60;
    Effect_Create(false, Effect_Explosion, 0, 0, 0, 0);
    const CParticleType& main = *ParticleType_Get(Effect_Type(Effect_Explosion, 0));
    EXPECT_FLOAT_EQ(main.speedMin, 1);
    EXPECT_FLOAT_EQ(main.speedIncrement, -0.05f);
    EXPECT_FLOAT_EQ(main.sizeIncrement, 0.025f);
    EXPECT_FLOAT_EQ(main.sizeMin, 0.1f) << "sizes are not scaled";
    EXPECT_EQ(main.lifeMin, 20);
    EXPECT_EQ(main.lifeMax, 30);

    // A large firework changes the type the small one's particles use.
    s_room.speed = 30;
    Effect_Create(false, Effect_Firework, 0, 0, 0, 0);
    Effect_Create(false, Effect_Firework, 0, 0, 2, 0);
    // Neither burst was medium, yet the entry read is the one at size index 1: the small and the
    // large firework both use it, and the later call leaves its own gravity and life there.
    const CParticleType& fw = *ParticleType_Get(Effect_Type(Effect_Firework, 0 + 1));
    EXPECT_FLOAT_EQ(fw.gravityAmount, 0.17f);
    EXPECT_EQ(fw.lifeMax, 40);
}

TEST_F(EffectTest, LivesRoundHalvesToEven)
{
    // Snow lives half the room height: 22.5 and 23.5 steps.
    for (const auto& [height, life] : {std::pair{45, 22}, std::pair{47, 24}}) {
        // 22.5 goes down to 22 and 23.5 up to 24. Both heights are needed: rounding halves up
        // would give 23 for the first, and truncation would give 23 for the second.
        s_room.height = height;
        Effect_Create(false, Effect_Snow, 0, 0, 0, 0);
        EXPECT_EQ(ParticleType_Get(Effect_Type(Effect_Snow, 0))->lifeMin, life) << height;
    }
    s_room.speed = 60;
    // 48 of 60 is too far from full speed to be treated as 60, so the factor is 0.625 and not 0.5.
    // With 0.5 the ring's lives would be 20 and 24 instead of 16 and 19.
    s_room.framesCounted = 48;  // 60 / 48 = 1.25: f = 30 / 48 = 0.625
    Effect_Create(false, Effect_Ring, 0, 0, 0, 0);
    EXPECT_EQ(ParticleType_Get(Effect_Type(Effect_Ring, 0))->lifeMin, 16);  // 10 / 0.625
    EXPECT_EQ(ParticleType_Get(Effect_Type(Effect_Ring, 0))->lifeMax, 19);  // 19.2
}

} // namespace

}  // namespace Effect_test
