/*
 * Produces ready-made effects by setting up shared particle types and creating particles in a
 * system below or above the instances. Effect_Create is the way in: it ensures that systems and
 * types exist, reduces the size to an index, works out a speed factor and passes these to the
 * helper for the kind. Since types are reused between calls, a helper writes its settings before
 * it creates particles, and that order matters. Effect_Type gives the one mapping from kind and
 * size to a type, for the helpers and for outside callers.
 */
#include "Particle/Effect.h"

#include <cmath>

#include "Archive/GameHeader.h"
#include "Particle/Particle_Hooks.h"
#include "Particle/Particle_Shape.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"
#include "Platform/WholeNumber.h"
#include "Support/Random.h"

namespace {

// The two effect systems (below and above the instances; -1 until made) and
// the effect types, made once for all sizes and kinds.
struct Effect_State {
    int32_t below = -1;
    int32_t above = -1;
    bool typesMade = false;
    // Needs room for index 34, the last start position in kFirst.
    int32_t types[Effect_TypeCount] = {};
};
Effect_State s_effect;

// Index of the first type of each kind in the types; the explosion has six
// (main and core per size), rain and snow one each.
constexpr int kFirst[12] = {0, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 34};

// Holds the factor f from Effect_SpeedFactor, above 0 and at most 1. Speeds are multiplied and
// lives divided by it, so an effect covers the same ground in more steps: at 0.5, speed 4 for 12
// steps becomes speed 2 for 24, and both make 48.
struct Scaled {
    float f;
    float S(float v) const { return v * f; }
    // Lives are divided by the factor, ties to even.
    int32_t R(double life) const { return int32_t(std::nearbyint(life / double(f))); }
};

// Turns any number into a valid index for the three-entry tables: 0 and 2 stay, and everything
// else, such as 7 or -1, becomes 1.
int32_t Pick(int32_t size)
{
    return size == 0 ? 0 : size == 2 ? 2 : 1;
}

void Make(int32_t system, float x, float y, int32_t type, uint32_t colour, int32_t count)
{
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, count);
}

// Builds two layers: 20 coloured particles flying out in all directions, and a single core
// particle in colour 0 that gets no speed. The core's life equals the longest life of the outer
// ones, 17 steps for size 1 at factor 1, so it does not vanish before them.
void Explosion(int32_t system, float x, float y, int s, uint32_t colour, Scaled k)
{
    static const float size[3] = {0.1f, 0.3f, 0.4f}, grow[3] = {0.05f, 0.1f, 0.2f}, speed[3] = {2, 4, 7},
                       slow[3] = {-0.1f, -0.18f, -0.2f}, coreGrow[3] = {0.1f, 0.2f, 0.4f};
    static const int lifeMin[3] = {10, 12, 15}, lifeMax[3] = {15, 17, 20}, coreLife[3] = {15, 17, 20};
    const int32_t t = Effect_Type(Effect_Explosion, s);
    ParticleType_SetShape(t, ParticleShape_Explosion);
    ParticleType_SetSize(t, size[s], size[s], k.S(grow[s]), 0);
    ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
    ParticleType_SetDirection(t, 0, 360, 0, 0);
    ParticleType_SetSpeed(t, k.S(speed[s]), k.S(speed[s]), k.S(slow[s]), 0);
    ParticleType_SetAlpha2(t, 0.6f, 0);
    ParticleType_SetLife(t, k.R(lifeMin[s]), k.R(lifeMax[s]));
    Make(system, x, y, t, colour, 20);

    const int32_t core = Effect_Type(Effect_Explosion, s, true);
    ParticleType_SetShape(core, ParticleShape_Explosion);
    ParticleType_SetSize(core, size[s], size[s], k.S(coreGrow[s]), 0);
    ParticleType_SetOrientation(core, 0, 360, 0, 0, false);
    ParticleType_SetAlpha2(core, 0.8f, 0);
    ParticleType_SetLife(core, k.R(coreLife[s]), k.R(coreLife[s]));
    Make(system, x, y, core, 0, 1);
}

void Ring(int32_t system, float x, float y, int s, uint32_t colour, Scaled k, bool ellipse)
{
    static const float ringGrow[3] = {0.15f, 0.25f, 0.4f}, ellipseGrow[3] = {0.2f, 0.35f, 0.6f};
    static const int lifeMin[3] = {10, 13, 18}, lifeMax[3] = {12, 15, 20};
    const int32_t t = Effect_Type(ellipse ? Effect_Ellipse : Effect_Ring, s);
    ParticleType_SetShape(t, ParticleShape_Ring);
    ParticleType_SetAlpha2(t, 1, 0);
    ParticleType_SetSize(t, 0, 0, k.S(ellipse ? ellipseGrow[s] : ringGrow[s]), 0);
    if (ellipse) ParticleType_SetScale(t, 1, 0.5f);
    ParticleType_SetLife(t, k.R(lifeMin[s]), k.R(lifeMax[s]));
    Make(system, x, y, t, colour, 1);
}

void Firework(int32_t system, float x, float y, int s, uint32_t colour, Scaled k)
{
    static const float speedMax[3] = {3, 6, 8}, gravity[3] = {0.1f, 0.15f, 0.17f};
    static const int lifeMin[3] = {15, 20, 30}, lifeMax[3] = {25, 30, 40}, count[3] = {75, 150, 250};
    // One type serves every size.
    const int32_t t = Effect_Type(Effect_Firework, 1);
    ParticleType_SetShape(t, ParticleShape_Flare);
    ParticleType_SetSize(t, 0.1f, 0.2f, 0, 0);
    // The low minimum is shared by all sizes, so sparks fill the burst instead of forming a ring;
    // only the maximum grows with the size.
    ParticleType_SetSpeed(t, k.S(0.5f), k.S(speedMax[s]), 0, 0);
    ParticleType_SetDirection(t, 0, 360, 0, 0);
    ParticleType_SetAlpha2(t, 1, 0.4f);
    ParticleType_SetLife(t, k.R(lifeMin[s]), k.R(lifeMax[s]));
    // Direction 270 is down and 90 is up, so the sparks sink as they age.
    ParticleType_SetGravity(t, k.S(gravity[s]), 270);
    Make(system, x, y, t, colour, count[s]);
}

// Scatters puffs one by one over a square around the position. Only the rising kind sets a speed
// and direction; the two kinds have separate types, so plain smoke never picks these up.
void Smoke(int32_t system, float x, float y, int s, uint32_t colour, Scaled k, bool up)
{
    static const float sizeMin[3] = {0.2f, 0.4f, 0.4f}, sizeMax[3] = {0.4f, 0.7f, 1},
                       speedMin[3] = {3, 5, 6}, speedMax[3] = {4, 6, 7};
    static const int life[3] = {25, 30, 50}, count[3] = {6, 11, 16}, half[3] = {5, 15, 30};
    const int32_t t = Effect_Type(up ? Effect_SmokeUp : Effect_Smoke, s);
    ParticleType_SetShape(t, ParticleShape_Explosion);
    // The negative increment shrinks the puffs: at factor 1 a medium one loses 0.01 for 30 steps,
    // going from 0.4-0.7 down to 0.1-0.4.
    ParticleType_SetSize(t, sizeMin[s], sizeMax[s], k.S(-0.01f), 0);
    ParticleType_SetAlpha2(t, 0.4f, 0);
    ParticleType_SetLife(t, k.R(life[s]), k.R(life[s]));
    if (up) {
        ParticleType_SetSpeed(t, k.S(speedMin[s]), k.S(speedMax[s]), 0, 0);
        ParticleType_SetDirection(t, 90, 90, 0, 0);
    }
    const int h = half[s];
    for (int i = 0; i < count[s]; ++i) {
        // For size 1, h is 15, so the random part up to 30 is centred on y. The vertical draw
        // comes before the horizontal one; swapping them would change the picture for the same
        // random sequence.
        const float py = y - float(h) + float(Random_Int(2 * h));
        const float px = x - float(h) + float(Random_Int(2 * h));
        Make(system, px, py, t, colour, 1);
    }
}

void Star(int32_t system, float x, float y, int s, uint32_t colour, Scaled k, int32_t kind)
{
    // The small star's maximum lies below its minimum, so it keeps 0.4.
    static const float sizeMin[3] = {0.4f, 0.75f, 1.2f}, sizeMax[3] = {0.3f, 0.75f, 1.2f},
                       grow[3] = {-0.02f, -0.03f, -0.04f};
    static const int life[3] = {20, 25, 30};
    const int32_t t = Effect_Type(kind, s);
    const int32_t shape = kind == Effect_Star    ? ParticleShape_Star
                          : kind == Effect_Spark ? ParticleShape_Spark
                                                 : ParticleShape_Flare;
    ParticleType_SetShape(t, shape);
    // Shrinkage and life are matched so that the size reaches 0 as the life ends: at factor 1 the
    // medium one goes from 0.75 by 0.03 a step over 25 steps. Change one table and the other must
    // follow.
    ParticleType_SetSize(t, sizeMin[s], kind == Effect_Star ? sizeMax[s] : sizeMin[s], k.S(grow[s]), 0);
    ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
    ParticleType_SetLife(t, k.R(life[s]), k.R(life[s]));
    Make(system, x, y, t, colour, 1);
}

void Cloud(int32_t system, float x, float y, int s, uint32_t colour, Scaled k)
{
    static const float size[3] = {2, 4, 8};
    const int32_t t = Effect_Type(Effect_Cloud, s);
    ParticleType_SetShape(t, ParticleShape_Explosion);
    ParticleType_SetSize(t, size[s], size[s], 0, 0);
    ParticleType_SetScale(t, 1, 0.5f);
    // Three alpha values let the cloud fade in to 0.3 and out again over its life, so it neither
    // pops up nor cuts off.
    ParticleType_SetAlpha3(t, 0, 0.3f, 0);
    ParticleType_SetLife(t, k.R(100), k.R(100));
    Make(system, x, y, t, colour, 1);
}

// Rain and snow fall over the whole room; the position is not used.
void Weather(int32_t system, int s, uint32_t colour, Scaled k, bool snow)
{
    const ParticleRoomInfo room = Particle_RoomInfo();
    const int32_t t = Effect_Type(snow ? Effect_Snow : Effect_Rain, 0);
    // The life follows the room height so that drops outlast their fall. In a room 480 high at
    // factor 1, rain lives 96 steps and covers 672 at speed 7, while snow lives 240 steps and
    // covers at least 600 at speed 2.5.
    const int32_t life = k.R((snow ? 0.5 : 0.2) * room.height);
    static const int rainCount[3] = {2, 5, 9}, snowCount[3] = {1, 3, 7};
    if (snow) {
        ParticleType_SetShape(t, ParticleShape_Snow);
        ParticleType_SetSize(t, 0.1f, 0.25f, 0, 0);
        ParticleType_SetAlpha1(t, 0.6f);
        ParticleType_SetOrientation(t, 0, 360, 0, 0, false);
        ParticleType_SetSpeed(t, k.S(2.5f), k.S(3), 0, 0);
        ParticleType_SetDirection(t, 240, 300, 0, 20);
    } else {
        ParticleType_SetShape(t, ParticleShape_Line);
        ParticleType_SetSize(t, 0.2f, 0.3f, 0, 0);
        ParticleType_SetOrientation(t, 0, 0, 0, 0, true);
        ParticleType_SetSpeed(t, k.S(7), k.S(7), 0, 0);
        ParticleType_SetDirection(t, 260, 260, 0, 0);
        ParticleType_SetAlpha1(t, 0.4f);
    }
    ParticleType_SetLife(t, life, life);
    const int count = snow ? snowCount[s] : rainCount[s];
    for (int i = 0; i < count; ++i) {
        // Drops start 10 to 30 above the top edge, so they do not appear in view.
        const float py = float(Random_Real(20) - 30);
        // The strip is wider than the room because drops drift sideways. For a width of 640, rain
        // starts between 0 and 768, as direction 260 leans left, and snow between -60 and 708, as
        // it drifts both ways.
        const float px = float(Random_Real(1) * 1.2 * room.width - (snow ? 60 : 0));
        Make(system, px, py, t, colour, 1);
    }
}

// Writes over the ids already stored without destroying anything, which is why
// Effect_EnsureSystems calls it only while typesMade is false.
void MakeTypes()
{
    for (int32_t& t : s_effect.types) t = ParticleType_Create();
    s_effect.typesMade = true;
}

} // namespace

// Slows effects down in rooms faster than 30 steps a second. With rate 60 and 60 frames counted
// the ratio is 1, below 1.2, and the factor is 30/60 = 0.5. With only 40 frames the ratio is 1.5,
// so the real pace counts and the factor is 30/40 = 0.75. The early return also keeps both
// divisors above 30.
float Effect_SpeedFactor()
{
    const ParticleRoomInfo room = Particle_RoomInfo();
    const int32_t rate = Archive_NewerFormat() ? WholeNumber_Int32(room.gameSpeed, room.speed) : room.speed;
    const int32_t frames = room.framesCounted;
    if (rate <= 30 || frames <= 30) return 1;
    return float(rate) / float(frames) < 1.2f ? 30.0f / float(rate) : 30.0f / float(frames);
}

// An unknown kind gives -1. A medium explosion core is at 2 * 1 + 1 = 3, and a large effect of
// kind 5 at 18 + 2 = 20. Rain and snow ignore the size, and the core flag counts for explosions
// alone. The ids mean something only after Effect_EnsureSystems has made the types.
int32_t Effect_Type(int32_t kind, int32_t size, bool core)
{
    if (kind < 0 || kind > Effect_Snow) return -1;
    const int s = Pick(size);
    if (kind == Effect_Explosion) return s_effect.types[2 * s + (core ? 1 : 0)];
    if (kind >= Effect_Rain) return s_effect.types[kFirst[kind]];
    return s_effect.types[kFirst[kind] + s];
}

void Effect_EnsureSystems()
{
    const bool newer = Archive_NewerFormat();
    // Asks whether the system still exists instead of comparing with -1, so one destroyed
    // elsewhere is made again. Larger depths lie further back, and the values depend on the
    // archive format.
    if (!ParticleSystem_Exists(s_effect.below)) {
        s_effect.below = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(s_effect.below, newer ? 50.0f : 100000.0f);
    }
    if (!ParticleSystem_Exists(s_effect.above)) {
        s_effect.above = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(s_effect.above, newer ? -15000.0f : -100000.0f);
    }
    if (!s_effect.typesMade) MakeTypes();
}

// Systems and types are made before the kind is looked at, so an unknown kind still creates them
// but no particles.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour)
{
    Effect_EnsureSystems();
    const int32_t system = below ? s_effect.below : s_effect.above;
    const int s = Pick(size);
    const Scaled k{Effect_SpeedFactor()};
    const auto c = uint32_t(colour);
    switch (kind) {
    case Effect_Explosion: Explosion(system, x, y, s, c, k); break;
    case Effect_Ring: Ring(system, x, y, s, c, k, false); break;
    case Effect_Ellipse: Ring(system, x, y, s, c, k, true); break;
    case Effect_Firework: Firework(system, x, y, s, c, k); break;
    case Effect_Smoke: Smoke(system, x, y, s, c, k, false); break;
    case Effect_SmokeUp: Smoke(system, x, y, s, c, k, true); break;
    case Effect_Star:
    case Effect_Spark:
    case Effect_Flare: Star(system, x, y, s, c, k, kind); break;
    case Effect_Cloud: Cloud(system, x, y, s, c, k); break;
    case Effect_Rain: Weather(system, s, c, k, false); break;
    case Effect_Snow: Weather(system, s, c, k, true); break;
    default: break;
    }
}

// Makes nothing: before the first effect both ids are still -1 and are passed on as such.
void Effect_Clear()
{
    ParticleSystem_ClearParticles(s_effect.below);
    ParticleSystem_ClearParticles(s_effect.above);
}

// The old ids stay readable through Effect_Type until the next Effect_EnsureSystems replaces them.
void Effect_ForgetTypes()
{
    s_effect.typesMade = false;
}

// Does not create the system; a caller that needs a real id calls Effect_EnsureSystems first.
int32_t Effect_BelowSystem()
{
    return s_effect.below;
}

int32_t Effect_AboveSystem()
{
    return s_effect.above;
}

// Drops the ids without any destroy call, so the next effect starts with new systems and types.
void Effect_Reset()
{
    s_effect = Effect_State{};
}
