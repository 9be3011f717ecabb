// What the particle flags and the solid group flag do between touching
// particles: static pressure through the depth of a liquid, powder grains
// that part, surface tension, repulsion between groups, solid groups that
// keep other particles out, and colours that mix. Each works on the step's
// contacts, so a step costs in proportion to them.
#include <algorithm>
#include <cmath>

#include "Physics/ParticleSystem.h"

namespace {

constexpr float kStaticPressureStrength = 0.2f;
constexpr float kStaticPressureRelaxation = 0.2f;
constexpr int kStaticPressureIterations = 8;
constexpr float kStaticMinWeight = 1.0f;
constexpr float kPowderStrength = 0.5f;
// Grains part until their weight (overlap) is no more than that of a
// particle's neighbours in a filled shape.
constexpr float kPowderMinWeight = 0.25f;
constexpr float kTensionStrength = 0.2f;
constexpr float kMaxVelocityChange = 0.5f;
constexpr float kRepulsiveStrength = 1.0f;
constexpr float kEjectionStrength = 0.25f;
constexpr int kColourMixingStrength = 128;  // of 256: half the difference a step

} // namespace

// Pressure that stands in a liquid at rest: each static-pressure particle's
// pressure relaxes towards its neighbours' weighted pressure plus what its
// own crowding adds.
void CParticleSystem::SolveStaticPressure(float dt)
{
    const int32_t n = Count();
    const float d = 2 * m_radius;
    const float critical = (d / dt) * (d / dt);
    const float pressurePerWeight = kStaticPressureStrength * critical;
    const float maxPressure = 0.25f * critical;
    m_staticPressure.assign(size_t(n), 0);
    for (int t = 0; t < kStaticPressureIterations; ++t) {
        m_accumulation.assign(size_t(n), 0);
        for (const Contact& c : m_contacts) {
            if (!((m_flags[size_t(c.a)] | m_flags[size_t(c.b)]) & PARTICLE_STATIC_PRESSURE)) continue;
            m_accumulation[size_t(c.a)] += c.w * m_staticPressure[size_t(c.b)];
            m_accumulation[size_t(c.b)] += c.w * m_staticPressure[size_t(c.a)];
        }
        for (int32_t i = 0; i < n; ++i) {
            if (!(m_flags[size_t(i)] & PARTICLE_STATIC_PRESSURE)) continue;
            const float w = m_weight[size_t(i)];
            const float h = (m_accumulation[size_t(i)] + pressurePerWeight * (w - kStaticMinWeight)) /
                            (w + kStaticPressureRelaxation);
            m_staticPressure[size_t(i)] = std::clamp(h, 0.0f, maxPressure);
        }
    }
}

// Powder has no pressure; grains that overlap more than neighbours in a
// filled shape are pushed apart, so they never cling together.
void CParticleSystem::SolvePowder(float dt)
{
    const float strength = kPowderStrength * 2 * m_radius / dt;
    for (const Contact& c : m_contacts) {
        if (!((m_flags[size_t(c.a)] | m_flags[size_t(c.b)]) & PARTICLE_POWDER)) continue;
        if (c.w <= kPowderMinWeight) continue;
        const float f = strength * (c.w - kPowderMinWeight);
        ApplyPairImpulse(c.a, c.b, f * c.nx, f * c.ny);
    }
}

// Surface tension: where a tensile liquid is thinner than inside it (at its
// surface, where particles have fewer neighbours), touching particles draw
// each other in, so the liquid gathers into round drops. Crowding is left
// to the ordinary pressure.
void CParticleSystem::SolveTension(float dt)
{
    const float critical = 2 * m_radius / dt;
    const float strength = kTensionStrength * critical;
    const float maxChange = kMaxVelocityChange * critical;
    for (const Contact& c : m_contacts) {
        if (!((m_flags[size_t(c.a)] | m_flags[size_t(c.b)]) & PARTICLE_TENSILE)) continue;
        const float h = m_weight[size_t(c.a)] + m_weight[size_t(c.b)];
        if (h >= 2) continue;
        const float fn = std::max(strength * (h - 2), -maxChange) * c.w;
        ApplyPairImpulse(c.a, c.b, fn * c.nx, fn * c.ny);
    }
}

// A repulsive particle pushes away the particles of other groups it touches.
void CParticleSystem::SolveRepulsive(float dt)
{
    const float strength = kRepulsiveStrength * 2 * m_radius / dt;
    for (const Contact& c : m_contacts) {
        if (!((m_flags[size_t(c.a)] | m_flags[size_t(c.b)]) & PARTICLE_REPULSIVE)) continue;
        if (m_group[size_t(c.a)] == m_group[size_t(c.b)]) continue;
        const float f = strength * c.w;
        ApplyPairImpulse(c.a, c.b, f * c.nx, f * c.ny);
    }
}

// A particle touching a solid group from outside it stops moving into it
// and is pushed back out of the overlap.
void CParticleSystem::SolveSolid(float dt)
{
    bool any = false;
    for (const ParticleGroup& g : m_groups) any = any || (g.alive && (g.flags & PARTICLE_GROUP_SOLID));
    if (!any) return;
    const float push = kEjectionStrength * 2 * m_radius / dt;
    for (const Contact& c : m_contacts) {
        if (m_group[size_t(c.a)] == m_group[size_t(c.b)]) continue;
        if (!InGroupWithFlag(c.a, PARTICLE_GROUP_SOLID) && !InGroupWithFlag(c.b, PARTICLE_GROUP_SOLID)) continue;
        const float vn = (VX(c.b) - VX(c.a)) * c.nx + (VY(c.b) - VY(c.a)) * c.ny;
        const float f = push * c.w - (vn < 0 ? 0.5f * vn : 0.0f);
        ApplyPairImpulse(c.a, c.b, f * c.nx, f * c.ny);
    }
}

// Two touching colour-mixing particles each move their colour half way
// towards the other's.
void CParticleSystem::MixColours()
{
    for (const Contact& c : m_contacts) {
        if (!(m_flags[size_t(c.a)] & m_flags[size_t(c.b)] & PARTICLE_COLOUR_MIXING)) continue;
        uint8_t* a = &m_colour[4 * size_t(c.a)];
        uint8_t* b = &m_colour[4 * size_t(c.b)];
        for (int k = 0; k < 4; ++k) {
            const int change = (kColourMixingStrength * (int(b[k]) - int(a[k]))) >> 8;
            a[k] = uint8_t(int(a[k]) + change);
            b[k] = uint8_t(int(b[k]) - change);
        }
    }
}
