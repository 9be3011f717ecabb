// One step of a particle system: ageing with step and death particles, the
// motion and look formulas against a seeded generator, emitters and bursts,
// and the cap on types that keep making each other.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Debug/Error_LastMessage.h"
#include "Graphics/Colour_Hsv.h"
#include "Particle/Particle.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Support/Random.h"

namespace ParticleUpdate_test {

namespace {

// Installs itself as the console output for as long as it lives and gives the saved output back on
// destruction. Instances must therefore end in the reverse order of their creation, which plain
// locals do. The tests build it after any setup whose output they do not want counted.
class CaptureConsole final : public tagIConsole {
public:
    CaptureConsole() : m_saved(Console_Output()) { Console_SetOutput(this); }
    ~CaptureConsole() override { Console_SetOutput(m_saved); }
    void Output(const char* format, ...) override
    {
        // vsnprintf cuts a message at 1023 characters and still terminates it, so a longer one is
        // stored shortened rather than overrunning the buffer.
        char line[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        text += line;
    }
    int Count(const std::string& what) const
    {
        int n = 0;
        // The search resumes one character after each hit, so overlapping matches count too: "aa"
        // is found twice in "aaa".
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    std::string text;

private:
    tagIConsole* m_saved;
};

// The index is not checked here, so callers must know the particle count first. The result is a
// reference into the system's own particles; read it before the next burst, step or clear.
const CParticle& At(int32_t system, int i)
{
    return ParticleSystem_Get(system)->particles[size_t(i)];
}

// Runs the real system first, then rewinds the generator and recomputes the particles by hand. A
// change to the number of draws, or to their order, shifts all the values after it and fails here
// even when the motion itself is right.
TEST(ParticleUpdate, SeededBurstFollowsTheFormulasForTenSteps)
{
    const int32_t sys = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetSpeed(t, 1, 3, 0.1f, 0.5f);
    ParticleType_SetDirection(t, 10, 80, 1, 4);
    ParticleType_SetGravity(t, 0.2f, 270);
    ParticleType_SetSize(t, 0.5f, 1, 0.01f, 0);
    // Life 40 to 40 is an empty range, so it takes no number from the generator and has no draw in
    // the replay below.
    ParticleType_SetLife(t, 40, 40);
    ParticleType_SetColour2(t, 0x0000FF, 0xFF0000);
    ParticleType_SetAlpha3(t, 1, 0.5f, 0);
    const int32_t e = ParticleEmitter_Create(sys);
    ParticleEmitter_SetRegion(sys, e, 0, 100, 50, 60, ParticleRegion_Rectangle, ParticleDistribution_Linear);

    Random_Seed(1234);
    ParticleEmitter_Burst(sys, e, t, 3);
    for (int step = 0; step < 10; ++step) ParticleSystem_Update(sys);

    // The same numbers in the documented order: u, v, then speed,
    // direction, size and phase per particle.
    Random_Seed(1234);
    constexpr double rad = std::numbers::pi / 180;
    for (int i = 0; i < 3; ++i) {
        // The position comes from the 0 to 100 by 50 to 60 region: u = 0.5 and v = 0.5 would give
        // (50, 55). Two statements' worth of draws per axis would break the sequence, so u must be
        // taken before v.
        const double u = Random_Real(1), v = Random_Real(1);
        float x = float(0 + 100 * u), y = float(50 + 10 * v);
        float speed = float(1 + Random_Real(1) * 2);
        float direction = float(10 + Random_Real(1) * 70);
        float size = float(0.5 + Random_Real(1) * 0.5);
        // The phase is drawn once per particle and stays fixed for its life. It shifts the wiggle
        // waves so that particles of one burst do not sway together.
        const int64_t phase = Random_Int(100000);
        for (int age = 1; age <= 10; ++age) {
            // The increments come before gravity is added, and speed is held at 0 or above so that
            // a negative increment cannot make a particle run backwards.
            speed = std::max(0.0f, speed + 0.1f);
            direction += 1;
            // Gravity and motion are summed as vectors in screen axes. For direction 270 the sine
            // is -1, so the gravity part of vy is +0.2, which is downwards.
            const double vx = 0.2f * std::cos(270 * rad) + speed * std::cos(direction * rad);
            const double vy = -0.2f * std::sin(270 * rad) - speed * std::sin(direction * rad);
            const float a = float(std::atan2(float(vy), float(vx)) * 180 / std::numbers::pi);
            // atan2 answers -180 to 180 with y pointing down, so the sign is flipped into
            // anticlockwise degrees: -45 becomes 45, and 45 becomes 315.
            direction = a <= 0 ? -a : 360 - a;
            // For a tiny positive angle, 360 - a can round to exactly 360 in float; this brings it
            // back to 0.
            direction -= 360 * std::floor(direction / 360);
            speed = std::sqrt(float(vx) * float(vx) + float(vy) * float(vy));
            auto wave = [](int64_t n, int period) {
                // A triangle wave between -1 and 1. With period 24, n = 0 gives -1, n = 6 gives 0,
                // n = 12 gives the peak of 1, and n = 18 folds 3 back to 1 and gives 0 again.
                float w = float(n % period) / (float(period) / 4);
                return (w > 2 ? 4 - w : w) - 1;
            };
            // The wiggle goes into the local d and s that move the particle, and is never written
            // back to direction or speed. Adding it to the stored values would make it pile up
            // from step to step.
            const double d = direction + 4 * wave(age + 3 * phase, 24);
            const double s = speed + 0.5 * wave(age + 4 * phase, 20);
            x = float(x + std::cos(d * rad) * s);
            y = float(y - std::sin(d * rad) * s);
            size += 0.01f;
        }
        const CParticle& p = At(sys, i);
        EXPECT_EQ(p.age, 10);
        EXPECT_NEAR(p.x, x, 1e-3) << i;
        EXPECT_NEAR(p.y, y, 1e-3) << i;
        EXPECT_NEAR(p.size, size, 1e-5) << i;
        // Age 10 of life 40 is a quarter of the way, and a two-colour type blends straight across
        // the whole life, hence 10 / 40.
        EXPECT_EQ(p.colour, Colour_Mix(0x0000FF, 0xFF0000, 10.0f / 40)) << i;
        // Alpha has three values, so a quarter of the life is halfway from the first to the
        // second: 0.5 * 1 + 0.5 * 0.5 = 0.75.
        EXPECT_FLOAT_EQ(p.alpha, 0.5f * 1 + 0.5f * 0.5f) << "a quarter of the life";
    }
}

TEST(ParticleUpdate, LifeAndStepParticles)
{
    const int32_t sys = ParticleSystem_Create(-1, true);
    const int32_t brief = ParticleType_Create(), parent = ParticleType_Create();
    ParticleType_SetLife(brief, 0, 0);
    ParticleSystem_CreateParticles(sys, 0, 0, brief, 4);
    ParticleSystem_Update(sys);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 0) << "life 0 dies in its first update";

    // A step particle of life 1 made by the last particle is aged in the
    // same pass, and so dies there.
    ParticleType_SetLife(brief, 1, 1);
    // The parent makes two brief particles during the update. The count of 1 afterwards is the
    // parent alone, as both children have already reached their life of 1.
    ParticleType_SetStep(parent, 2, brief);
    ParticleSystem_CreateParticles(sys, 5, 6, parent, 1);
    ParticleSystem_Update(sys);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 1);

    // Death particles appear where the particle died, after it in order.
    ParticleType_SetLife(parent, 1, 1);
    // A step number of 0 switches step particles off, so the three particles counted below can
    // come from the death setting alone.
    ParticleType_SetStep(parent, 0, 0);
    ParticleType_SetDeath(parent, 3, brief);
    // The children need a life above 1 here, or they would die in the pass that made them and
    // leave nothing to inspect.
    ParticleType_SetLife(brief, 5, 5);
    ParticleSystem_ClearParticles(sys);
    ParticleSystem_CreateParticles(sys, 7, 8, parent, 1);
    ParticleSystem_Update(sys);
    ASSERT_EQ(ParticleSystem_ParticleCount(sys), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(At(sys, i).type, brief);
        EXPECT_EQ(At(sys, i).age, 1) << "aged in the pass that made it";
        EXPECT_EQ(At(sys, i).x, 7);
    }
}

// Three particles over two updates give six messages. The requested number of 2 does not double
// them, since the refusal is made once for the whole request of a particle.
TEST(ParticleUpdate, AStepTypeOfItsOwnKindReportsOncePerParticleAndMakesNothing)
{
    const int32_t sys = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetStep(t, 2, t);
    ParticleSystem_CreateParticles(sys, 0, 0, t, 3);
    Error_ClearLastRuntimeMessage();
    ParticleSystem_Update(sys);
    ParticleSystem_Update(sys);
    EXPECT_EQ(Error_RuntimeMessageCount(), 6);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "Error: a particle cannot spawn another of the same type");
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 3);
    // Clears the error raised on purpose, so that it is not left behind for whatever runs next.
    Error_ClearLastRuntimeMessage();
}

// New particles go to the end of the list and are visited in the same pass. With a making b and b
// making a, the pass would keep extending its own work and never end without the cap.
TEST(ParticleUpdate, TypesThatMakeEachOtherStopAtTheCapWithOneWarning)
{
    const int32_t sys = ParticleSystem_Create(-1, true);
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    ParticleType_SetStep(a, 1, b);
    ParticleType_SetStep(b, 1, a);
    ParticleSystem_CreateParticles(sys, 0, 0, a, 1);
    CaptureConsole console;
    ParticleSystem_Update(sys);
    // The 1 is the starting particle, which was made before the pass and does not count towards
    // the cap.
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 1 + ParticleSystem_MaxMadePerPass);
    EXPECT_EQ(console.Count("Warning:"), 1) << console.text;
    // Below the cap nothing changes: each particle makes its one.
    ParticleSystem_ClearParticles(sys);
    // With b making nothing the chain ends after one link: ten a particles make ten b particles,
    // 20 in all.
    ParticleType_SetStep(b, 0, 0);
    ParticleSystem_CreateParticles(sys, 0, 0, a, 10);
    ParticleSystem_Update(sys);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 20);
    // The console text is never emptied, so the count is still the single warning from the first
    // pass and shows that the second added none.
    EXPECT_EQ(console.Count("Warning:"), 1);
}

TEST(ParticleUpdate, BadIdsPrintTheirMessagesAndHugeRequestsMakeNothing)
{
    CaptureConsole console;
    const int32_t sys = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    // Id 9 was never created. The system is checked before the type or emitter, so a bad system
    // prints its own message and nothing more.
    ParticleSystem_CreateParticles(9, 0, 0, t, 1);
    ParticleSystem_CreateParticles(sys, 0, 0, 9, 1);
    ParticleEmitter_SetStream(9, 0, t, 1);
    // The system is valid but has no emitters yet, so even emitter 0 is missing.
    ParticleEmitter_SetStream(sys, 0, t, 1);
    EXPECT_EQ(console.text,
              "part_particles_create :: particle system does not exist!\n"
              "part_particles_create :: particle type does not exist!\n"
              "part_emitter_stream :: particle system does not exist!\n"
              "part_emitter_stream :: specified emitter does not exist\n");

    ParticleSystem_CreateParticles(sys, 0, 0, t, 2);
    const int32_t e = ParticleEmitter_Create(sys);
    // count + number passes what a count can hold: sized in 64 bits, it is
    // refused whole instead of wrapping.
    ParticleEmitter_Burst(sys, e, t, INT32_MAX);
    ParticleSystem_CreateParticles(sys, 0, 0, t, INT32_MAX);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 2);
}

// Emitter ids are slot numbers. Destroying emitter 0 must leave emitter 1 where it is, and the
// next create fills the hole.
TEST(ParticleUpdate, EmittersKeepTheirSlotsAndStream)
{
    const int32_t sys = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    const int32_t e0 = ParticleEmitter_Create(sys), e1 = ParticleEmitter_Create(sys);
    EXPECT_EQ(e0, 0);
    EXPECT_EQ(e1, 1);
    ParticleEmitter_Destroy(sys, e0);
    EXPECT_FALSE(ParticleEmitter_Exists(sys, e0));
    EXPECT_EQ(ParticleEmitter_Create(sys), e0) << "a destroyed emitter's id is reused";
    EXPECT_EQ(ParticleEmitter_Create(-1), -1);

    // The bounds are given as x range and then y range. Both ranges are a single value, so the new
    // particles land exactly on (10, 20) whatever the generator does.
    ParticleEmitter_SetRegion(sys, e1, 10, 10, 20, 20, ParticleRegion_Rectangle, ParticleDistribution_Linear);
    ParticleEmitter_SetStream(sys, e1, t, 4);
    ParticleSystem_Update(sys);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 4) << "a stream bursts after the motion";
    // The stream runs at the end of the update, so its particles have not been aged yet. Streaming
    // before the motion would leave them at age 1.
    EXPECT_EQ(At(sys, 3).age, 0);
    EXPECT_EQ(At(sys, 3).x, 10);
    EXPECT_EQ(At(sys, 3).y, 20);
    // Clearing stops the stream but keeps the emitter itself, which is why the bursts below can
    // still use e1.
    ParticleEmitter_Clear(sys, e1);
    ParticleSystem_Update(sys);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 4) << "a cleared emitter streams nothing";

    ParticleEmitter_Burst(sys, e1, t, 0);
    Random_Seed(3);
    int made = 0;
    for (int i = 0; i < 200; ++i) {
        const int32_t before = ParticleSystem_ParticleCount(sys);
        // A negative number is a one in n chance of a single particle. Here 200 tries at one in
        // four average 50, and the limits of 20 and 80 leave wide room for chance.
        ParticleEmitter_Burst(sys, e1, t, -4);
        made += ParticleSystem_ParticleCount(sys) - before;
    }
    EXPECT_GT(made, 20) << "-4 makes one particle a quarter of the time";
    EXPECT_LT(made, 80);
}

TEST(ParticleUpdate, BurstRegions)
{
    const int32_t sys = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    const int32_t e = ParticleEmitter_Create(sys);
    Random_Seed(11);
    // An inverse-gaussian line uses one value for both axes.
    ParticleEmitter_SetRegion(sys, e, 0, 100, 0, 10, ParticleRegion_Line, ParticleDistribution_InverseGaussian);
    ParticleEmitter_Burst(sys, e, t, 50);
    // The region is 100 wide and 10 high, so a shared value makes y exactly a tenth of x. Separate
    // values per axis would scatter the points off the line.
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(At(sys, i).y, At(sys, i).x / 10, 1e-4) << i;

    ParticleSystem_ClearParticles(sys);
    ParticleEmitter_SetRegion(sys, e, 0, 100, 0, 100, ParticleRegion_Ellipse, ParticleDistribution_Gaussian);
    // The two bursts run without a clear between them, and particles keep the order they were made
    // in. Indices 0 to 99 are therefore the ellipse and 100 to 199 the diamond.
    ParticleEmitter_Burst(sys, e, t, 100);
    ParticleEmitter_SetRegion(sys, e, 0, 100, 0, 100, ParticleRegion_Diamond, ParticleDistribution_Linear);
    ParticleEmitter_Burst(sys, e, t, 100);
    ASSERT_EQ(ParticleSystem_ParticleCount(sys), 200);
    // The region is a square of side 100, so its ellipse is a circle of radius 50 round (50, 50).
    // A corner would be 70.7 away. The 0.001 allows for rounding.
    for (int i = 0; i < 100; ++i) EXPECT_LE(std::hypot(At(sys, i).x - 50, At(sys, i).y - 50), 50.001) << i;
    // A diamond is bounded by the sum of the two offsets: (80, 70) gives 30 + 20 = 50 and lies on
    // the edge, while the circle would still hold (80, 80).
    for (int i = 100; i < 200; ++i) EXPECT_LE(std::fabs(At(sys, i).x - 50) + std::fabs(At(sys, i).y - 50), 50.001);
}

// Motion is looked up in the type, so it stops once the type is gone, but the life of 3 was given
// to the particle at birth. It still ages and is removed in the third update.
TEST(ParticleUpdate, ADestroyedTypeLeavesItsParticlesToAgeUnseen)
{
    const int32_t sys = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    ParticleType_SetSpeed(t, 5, 5, 0, 0);
    ParticleType_SetLife(t, 3, 3);
    ParticleSystem_CreateParticles(sys, 0, 0, t, 1);
    ParticleType_Destroy(t);
    ParticleSystem_Update(sys);
    EXPECT_EQ(At(sys, 0).x, 0) << "no type, no motion";
    ParticleSystem_Update(sys);
    ParticleSystem_Update(sys);
    EXPECT_EQ(ParticleSystem_ParticleCount(sys), 0);
}

TEST(ParticleUpdate, SystemsResetAndAutomaticUpdate)
{
    const int32_t a = ParticleSystem_Create(-1, true), b = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetLife(t, 1, 1);
    ParticleSystem_CreateParticles(a, 0, 0, t, 2);
    ParticleSystem_CreateParticles(b, 0, 0, t, 2);
    // Both systems hold particles of life 1, so those of b survive purely because UpdateAll passes
    // over it.
    ParticleSystem_SetAutoUpdate(b, false);
    ParticleSystem_UpdateAll();
    EXPECT_EQ(ParticleSystem_ParticleCount(a), 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(b), 2);

    // Depth, emitters and particles are moved off their defaults, and automatic updating is
    // already off, so each check after the reset can fail.
    ParticleSystem_SetDepth(b, 12);
    ParticleEmitter_Create(b);
    ParticleSystem_Reset(b);
    EXPECT_EQ(ParticleSystem_ParticleCount(b), 0);
    EXPECT_TRUE(ParticleSystem_Get(b)->emitters.empty());
    EXPECT_EQ(ParticleSystem_Get(b)->depth, 0);
    EXPECT_TRUE(ParticleSystem_Get(b)->autoUpdate);
    ParticleSystem_Destroy(a);
    // The id of a destroyed system is free again, and the next create takes it.
    EXPECT_EQ(ParticleSystem_Create(-1, true), a);
}

TEST(ParticleSystems, RoomEndDestroysOnlyTheSystemsThatAreNotPersistent)
{
    // The format flag is global and decides what the room end does. It is set here rather than
    // assumed, and turned off again for the second half.
    Archive_SetNewerFormat(true);
    const int32_t kept = ParticleSystem_Create(-1, true), passing = ParticleSystem_Create(-1, false);
    ParticleSystem_RoomEnd();
    EXPECT_TRUE(ParticleSystem_Exists(kept));
    EXPECT_FALSE(ParticleSystem_Exists(passing));
    Archive_SetNewerFormat(false);
    // Older-format games keep every system.
    const int32_t old = ParticleSystem_Create(-1, false);
    ParticleSystem_RoomEnd();
    EXPECT_TRUE(ParticleSystem_Exists(old));
}

TEST(ParticleUpdate, ColourModesAtBirthAndOverTheLife)
{
    const int32_t sys = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    ParticleType_SetLife(t, 10, 10);
    // Clearing first makes the new particle number 0, and no update runs, so this is the colour
    // chosen at birth before any ageing touches it.
    auto born = [&] {
        ParticleSystem_ClearParticles(sys);
        ParticleSystem_CreateParticles(sys, 0, 0, t, 1);
        return At(sys, 0).colour;
    };
    // Ranges of one value: each channel keeps the low byte of its bound.
    ParticleType_SetColourRgb(t, 10, 10, 20, 20, 300, 300);
    // Red sits in the low byte, then green, then blue. 300 is 256 + 44, so its low byte is 44.
    EXPECT_EQ(born(), 10u | 20u << 8 | 44u << 16);
    // Hue is a byte as well, so 85 of 255 is a third of the circle, which is green.
    ParticleType_SetColourHsv(t, 85, 85, 255, 255, 255, 255);
    HsvBytes green;
    green.hue = 85, green.saturation = 255, green.value = 255;
    EXPECT_EQ(born(), Colour_FromHsv(green));
    ParticleType_SetColourMix(t, 0x123456, 0x123456);
    // Mixing a colour with itself gives the same colour whatever fraction is drawn.
    EXPECT_EQ(born(), 0x123456u);
    // Random channels stay inside their ranges.
    ParticleType_SetColourRgb(t, 100, 110, 0, 0, 200, 255);
    for (int i = 0; i < 50; ++i) {
        const uint32_t c = born();
        EXPECT_GE(c & 0xFF, 100u);
        EXPECT_LE(c & 0xFF, 110u);
        EXPECT_EQ(c >> 8 & 0xFF, 0u);
        EXPECT_GE(c >> 16, 200u);
    }

    // Three colours: the first half of the life runs from colour 1 to 2,
    // the second from 2 to 3.
    ParticleType_SetColour3(t, 0x000000, 0x0000FF, 0xFF0000);
    born();
    const uint32_t expected[10] = {
        Colour_Mix(0, 0xFF, 0.2f),  Colour_Mix(0, 0xFF, 0.4f),  Colour_Mix(0, 0xFF, 0.6f),
        Colour_Mix(0, 0xFF, 0.8f),  Colour_Mix(0xFF, 0xFF0000, 0), Colour_Mix(0xFF, 0xFF0000, 0.2f),
        Colour_Mix(0xFF, 0xFF0000, 0.4f), Colour_Mix(0xFF, 0xFF0000, 0.6f), Colour_Mix(0xFF, 0xFF0000, 0.8f)};
    // With life 10 each half lasts five steps: age 1 is 0.2 of the first half, and age 5 starts
    // the second half at 0. The loop stops at 9 because the update to age 10 removes the particle.
    for (int age = 1; age < 10; ++age) {
        ParticleSystem_Update(sys);
        EXPECT_EQ(At(sys, 0).colour, expected[age - 1]) << age;
    }
}

TEST(ParticleUpdate, AlphaRunsThroughItsThreeValues)
{
    const int32_t sys = ParticleSystem_Create(-1, true), t = ParticleType_Create();
    ParticleType_SetLife(t, 4, 4);
    ParticleType_SetAlpha3(t, 1, 0.5f, 0.2f);
    ParticleSystem_CreateParticles(sys, 0, 0, t, 1);
    EXPECT_FLOAT_EQ(At(sys, 0).alpha, 1);
    // With life 4, age 1 is halfway from 1 to 0.5, which is 0.75. Age 2 sits on the middle value,
    // and age 3 is halfway from 0.5 to 0.2, which is 0.35. Age 4 would remove the particle.
    const float expected[3] = {0.75f, 0.5f, 0.35f};
    for (int age = 1; age < 4; ++age) {
        ParticleSystem_Update(sys);
        EXPECT_FLOAT_EQ(At(sys, 0).alpha, expected[age - 1]) << age;
    }
}

} // namespace

}  // namespace ParticleUpdate_test
