/*
 * Steps particle systems and sets up newborn particles. ParticleSystem_Update keeps a fixed order:
 * Age raises the ages, makes step and death particles and packs the survivors; then all particles
 * move, then they get their size, colour and alpha; last, the streaming emitters burst, so what
 * they make waits for the next step to be aged or moved. A particle whose type is gone still ages
 * and dies, but neither moves nor changes its look.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "Debug/Console.h"
#include "Debug/Error_LastMessage.h"
#include "Debug/Error_Report.h"
#include "Debug/Profiler.h"
#include "Graphics/Colour_Hsv.h"
#include "Particle/Particle.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Support/Random.h"

namespace {

constexpr double DegToRad = std::numbers::pi / 180.0;

// A channel drawn from a range whose bounds are read as unsigned numbers;
// the low byte of the truncated value is kept.
uint8_t Channel(int32_t min, int32_t max)
{
    // The maximum is exclusive, so 0 and 255 give 0 to 254, while equal bounds give that value:
    // 300 and 300 give 300 & 0xFF = 44.
    const float v = Particle_RandomInRange(float(uint32_t(min)), float(uint32_t(max)), ParticleDistribution_Linear);
    return uint8_t(int64_t(v) & 0xFF);
}

void StartColour(CParticle& p, const CParticleType& t)
{
    switch (t.colourMode) {
    case ParticleColour_Rgb: {
        // Separate statements fix which random number goes to which channel; as arguments of one
        // call, the order of the draws would be unspecified.
        const uint8_t r = Channel(t.colour[0], t.colour[1]);
        const uint8_t g = Channel(t.colour[2], t.colour[3]);
        const uint8_t b = Channel(t.colour[4], t.colour[5]);
        p.colour = Colour_FromBytes(r, g, b);
        break;
    }
    case ParticleColour_Hsv: {
        HsvBytes hsv;
        hsv.hue = Channel(t.colour[0], t.colour[1]);
        hsv.saturation = Channel(t.colour[2], t.colour[3]);
        hsv.value = Channel(t.colour[4], t.colour[5]);
        p.colour = Colour_FromHsv(hsv);
        break;
    }
    case ParticleColour_Mix:
        p.colour = Colour_Mix(uint32_t(t.colour[0]), uint32_t(t.colour[1]), float(Random_Real(1)));
        break;
    // One, Two and Three all begin at colour[0]; Particle_UpdateColour fades the latter two from
    // there.
    default:
        p.colour = uint32_t(t.colour[0]);
        break;
    }
}

void ReportSelfSpawn()
{
    const char* message = "Error: a particle cannot spawn another of the same type";
    Error_RecordRuntimeMessage(message);
    Error_ReportRuntime(message, false);
}

// One in |n| when n is negative: true when the draw comes out 0.
bool OneIn(int32_t n)
{
    // For n = -4 the scaled draw lies between 0 and 4 and truncates to 0 a quarter of the time. An
    // n of 0 would always give true, so callers ask only for negative n.
    return int64_t(Random_Real(1) * std::fabs(double(n))) == 0;
}

// The pull of gravity in x and y for the last direction asked, as many
// particles in a row share a type.
struct GravityPull {
    float direction = std::numeric_limits<float>::quiet_NaN();  // none asked yet
    double cosine = 0, sine = 0;

    void For(float d)
    {
        // The starting NaN equals nothing, so the first call gets past this test and computes the
        // pair.
        if (d == direction) return;
        direction = d;
        cosine = std::cos(d * DegToRad);
        sine = std::sin(d * DegToRad);
    }
};

void Move(CParticle& p, const CParticleType& t, GravityPull& pull)
{
    p.previousX = p.x;
    p.previousY = p.y;
    p.speed = std::max(0.0f, p.speed + t.speedIncrement);
    p.direction += t.directionIncrement;
    p.angle += t.orientationIncrement;
    if (t.gravityAmount != 0) {
        pull.For(t.gravityDirection);
        // Velocity and pull are added as vectors and stored back as direction and speed, so
        // gravity builds up over the steps. The sines are subtracted because y grows down: a
        // particle at rest pulled by 2 towards 270 gets vy = -2 * -1 = 2.
        const double g = t.gravityAmount, d = p.direction * DegToRad;
        const float vx = float(g * pull.cosine + p.speed * std::cos(d));
        const float vy = float(-g * pull.sine - p.speed * std::sin(d));
        Particle_VectorToDirection(p, vx, vy);
    }
    // The wiggles bend this step's course only and are not stored, so they do not add up. The
    // random phase from birth puts particles of the same age at different points of the wave.
    const double d = p.direction + t.directionWiggle * Particle_Wiggle(p.age + 3 * int64_t(p.phase), 24);
    const double s = p.speed + t.speedWiggle * Particle_Wiggle(p.age + 4 * int64_t(p.phase), 20);
    p.x = float(p.x + std::cos(d * DegToRad) * s);
    p.y = float(p.y - std::sin(d * DegToRad) * s);
}

void Look(CParticle& p, const CParticleType& t)
{
    p.size = std::max(0.0f, p.size + t.sizeIncrement);
    Particle_UpdateColour(p);
    if (p.life >= 1) {
        // f is 1 at half of life. With life 100 and alphas 1, 0.5 and 0, age 25 gives f = 0.5 and
        // alpha 0.75; age 75 gives f = 1.5 and alpha 0.25.
        const float f = 2.0f * float(p.age) / float(p.life);
        p.alpha = f < 1 ? (1 - f) * t.alpha1 + f * t.alpha2 : (2 - f) * t.alpha2 + (f - 1) * t.alpha3;
    } else {
        p.alpha = t.alpha2;
    }
}

// The particles one ageing pass has made, against the cap.
struct PassBudget {
    int64_t made = 0;
    bool warned = false;

    // How many of n may still be made.
    int32_t Take(int32_t n)
    {
        // With 999990 made and n = 50, 10 are granted and the warning is printed; later requests
        // in the pass get 0 without another warning.
        const int64_t left = ParticleSystem_MaxMadePerPass - made;
        if (n > left) {
            if (!warned)
                Console_Output()->Output("Warning: particle types that make each other stopped after %lld new "
                                        "particles in one step\n",
                                        static_cast<long long>(ParticleSystem_MaxMadePerPass));
            warned = true;
            n = int32_t(std::max<int64_t>(0, left));
        }
        made += n;
        return n;
    }
};

// This can grow the system's particle array and move it, so Age copies x and y beforehand and does
// not touch its particle reference afterwards.
void Spawn(int32_t system, float x, float y, int32_t type, int32_t n, PassBudget& budget)
{
    n = budget.Take(n);
    if (n > 0) ParticleSystem_CreateParticles(system, x, y, type, n);
}

void Age(int32_t system)
{
    PassBudget budget;
    // The count is read again for every particle: particles made in this
    // pass are aged in it too.
    for (int32_t i = 0; i < ParticleSystem_Get(system)->count; ++i) {
        CParticle& p = ParticleSystem_Get(system)->particles[size_t(i)];
        ++p.age;
        const CParticleType* t = ParticleType_Get(p.type);
        const float x = p.x, y = p.y;
        const int32_t own = p.type;
        if (p.age >= p.life) {
            // Only marked here: the slot stays in place until the compaction below, so indexes
            // hold while the loop runs.
            p.alive = false;
            if (t) {
                const int32_t n = t->deathNumber;
                if (n > 0) Spawn(system, x, y, t->deathType, n, budget);
                else if (n < 0 && OneIn(n)) Spawn(system, x, y, t->deathType, 1, budget);
            }
            continue;
        }
        if (!t) continue;
        int32_t n = t->stepNumber;
        if (n < 0) n = OneIn(n) ? 1 : 0;
        if (n <= 0) continue;
        // Newborns are aged in this same pass, so a type making itself could keep extending the
        // loop until the budget ran out.
        if (t->stepType == own) {
            ReportSelfSpawn();
            continue;
        }
        Spawn(system, x, y, t->stepType, n, budget);
    }
    // Stable compaction of the survivors.
    CParticleSet& s = *ParticleSystem_Get(system);
    // kept is the slot for the next survivor. With alive flags 1, 0, 1, 1, slots 2 and 3 move to 1
    // and 2 and the count becomes 3; the dead one ends up behind it for reuse.
    int32_t kept = 0;
    for (int32_t i = 0; i < s.count; ++i) {
        if (!s.particles[size_t(i)].alive) continue;
        if (kept != i) std::swap(s.particles[size_t(kept)], s.particles[size_t(i)]);
        ++kept;
    }
    s.count = kept;
}

} // namespace

void Particle_Init(float x, float y, int32_t type, CParticle& p)
{
    // The type must exist when this is called, as the lookup is dereferenced directly.
    const CParticleType& t = *ParticleType_Get(type);
    p.alive = true;
    p.type = type;
    p.x = p.previousX = x;
    p.y = p.previousY = y;
    p.speed = Particle_RandomInRange(t.speedMin, t.speedMax, ParticleDistribution_Linear);
    p.direction = Particle_RandomInRange(t.directionMin, t.directionMax, ParticleDistribution_Linear);
    p.angle = Particle_RandomInRange(t.orientationMin, t.orientationMax, ParticleDistribution_Linear);
    p.life = int32_t(Particle_RandomInRange(float(t.lifeMin), float(t.lifeMax), ParticleDistribution_Linear));
    p.age = 0;
    StartColour(p, t);
    p.alpha = t.alpha1;
    p.size = Particle_RandomInRange(t.sizeMin, t.sizeMax, ParticleDistribution_Linear);
    p.image = t.randomImage ? int32_t(Random_Int(10000)) : 0;
    p.phase = int32_t(Random_Int(100000));
}

void Particle_UpdateColour(CParticle& p)
{
    const CParticleType* t = ParticleType_Get(p.type);
    if (!t) return;
    // A particle not yet aged gets its start colour anew, which in the Rgb, Hsv and Mix modes is a
    // fresh random draw; once aged, those modes keep the colour.
    if (p.age <= 0 || p.life <= 0) {
        StartColour(p, *t);
        return;
    }
    const uint32_t c1 = uint32_t(t->colour[0]), c2 = uint32_t(t->colour[1]), c3 = uint32_t(t->colour[2]);
    if (t->colourMode == ParticleColour_Two) {
        p.colour = Colour_Mix(c1, c2, std::min(1.0f, float(p.age) / float(p.life)));
    } else if (t->colourMode == ParticleColour_Three) {
        // With life 100, age 25 gives f = 0.5, halfway from the first colour to the second, and
        // age 75 gives f = 1.5, halfway from the second to the third.
        const float f = 2.0f * float(p.age) / float(p.life);
        if (f > 2) p.colour = Colour_Mix(c2, c3, 1);
        else if (f >= 1) p.colour = Colour_Mix(c2, c3, f - 1);
        else p.colour = Colour_Mix(c1, c2, f);
    }
}

void ParticleSystem_Update(int32_t system)
{
    if (!ParticleSystem_Exists(system)) return;
    Age(system);
    CParticleSet& s = *ParticleSystem_Get(system);
    GravityPull pull;
    for (int32_t i = 0; i < s.count; ++i) {
        CParticle& p = s.particles[size_t(i)];
        if (const CParticleType* t = ParticleType_Get(p.type)) Move(p, *t, pull);
    }
    for (int32_t i = 0; i < s.count; ++i) {
        CParticle& p = s.particles[size_t(i)];
        if (const CParticleType* t = ParticleType_Get(p.type)) Look(p, *t);
    }
    for (size_t e = 0; e < s.emitters.size(); ++e) {
        const CParticleEmitter em = ParticleSystem_Get(system)->emitters[e];
        if (em.inUse && em.streamNumber != 0)
            ParticleEmitter_Burst(system, int32_t(e), em.streamType, em.streamNumber);
    }
}

void ParticleSystem_UpdateAll()
{
    // Read once, so Begin and End stay paired even if the flag changes during the updates.
    const bool profiling = g_Profiler.profilingFrame;
    if (profiling) g_Profiler.Begin(6, 11);
    for (int32_t i = 0; i < ParticleSystem_TableLength(); ++i) {
        const CParticleSet* s = ParticleSystem_Get(i);
        // Ids without a system give null and are passed over; a system with autoUpdate off is
        // stepped only by a direct ParticleSystem_Update call.
        if (s && s->autoUpdate) ParticleSystem_Update(i);
    }
    if (profiling) g_Profiler.End();
}
