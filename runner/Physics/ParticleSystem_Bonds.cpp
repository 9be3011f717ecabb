// Bonds between particles: spring particles keep the distance they had to
// their neighbours when their group was made, barrier particles turn their
// bonds into lines other particles cannot cross, and reactive particles bond
// with the particles they touch at the next step.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "Physics/ParticleSystem.h"

namespace {

constexpr float kSpringStrength = 0.25f;
// How far ahead a barrier looks for particles about to cross it, in steps.
constexpr float kBarrierLookAhead = 2.5f;
constexpr uint32_t kBondFlags = PARTICLE_SPRING | PARTICLE_BARRIER;

uint64_t BondKey(int32_t a, int32_t b)
{
    if (a > b) std::swap(a, b);
    return (uint64_t(uint32_t(a)) << 32) | uint32_t(b);
}

} // namespace

bool CParticleSystem::CanBond(int32_t i) const
{
    const uint32_t f = m_flags[size_t(i)];
    if (f & PARTICLE_ZOMBIE) return false;
    return (f & (PARTICLE_WALL | PARTICLE_SPRING | PARTICLE_ELASTIC)) || InGroupWithFlag(i, PARTICLE_GROUP_RIGID);
}

bool CParticleSystem::InGroupWithFlag(int32_t i, uint32_t groupFlag) const
{
    const int32_t g = m_group[size_t(i)];
    return g >= 0 && (m_groups[size_t(g)].flags & groupFlag) != 0;
}

void CParticleSystem::MakePairs(int32_t first, int32_t end, const std::vector<uint8_t>* side)
{
    FindContacts();
    for (const Contact& c : m_contacts) {
        if (c.a < first || c.a >= end || c.b < first || c.b >= end) continue;
        if (side && (*side)[size_t(c.a)] == (*side)[size_t(c.b)]) continue;
        const uint32_t flags = m_flags[size_t(c.a)] | m_flags[size_t(c.b)];
        if (!(flags & kBondFlags) || !CanBond(c.a) || !CanBond(c.b)) continue;
        const int32_t g = m_group[size_t(c.a)];
        const float strength = g >= 0 ? m_groups[size_t(g)].strength : 1.0f;
        const float dx = X(c.b) - X(c.a), dy = Y(c.b) - Y(c.a);
        m_pairs.push_back({c.a, c.b, flags, strength, std::sqrt(dx * dx + dy * dy)});
    }
}

// Runs on this step's contacts; the reactive flag is spent afterwards.
void CParticleSystem::MakeReactivePairs()
{
    std::unordered_set<uint64_t> bonded;
    bonded.reserve(m_pairs.size());
    for (const Pair& p : m_pairs) bonded.insert(BondKey(p.a, p.b));
    for (const Contact& c : m_contacts) {
        const uint32_t flags = m_flags[size_t(c.a)] | m_flags[size_t(c.b)];
        if (!(flags & PARTICLE_REACTIVE) || !(flags & kBondFlags) || !CanBond(c.a) || !CanBond(c.b)) continue;
        if (!bonded.insert(BondKey(c.a, c.b)).second) continue;
        const int32_t g = m_group[size_t(c.a)];
        const float strength = g >= 0 ? m_groups[size_t(g)].strength : 1.0f;
        const float dx = X(c.b) - X(c.a), dy = Y(c.b) - Y(c.a);
        m_pairs.push_back({c.a, c.b, flags & ~PARTICLE_REACTIVE, strength, std::sqrt(dx * dx + dy * dy)});
    }
    for (uint32_t& f : m_flags) f &= ~PARTICLE_REACTIVE;
}

// Each spring pulls or pushes its two particles towards its rest distance,
// measured where they will be at the end of the step.
void CParticleSystem::SolveSprings(float dt)
{
    for (const Pair& p : m_pairs) {
        if (!(p.flags & PARTICLE_SPRING)) continue;
        const float ax = X(p.a) + dt * VX(p.a), ay = Y(p.a) + dt * VY(p.a);
        const float bx = X(p.b) + dt * VX(p.b), by = Y(p.b) + dt * VY(p.b);
        const float dx = bx - ax, dy = by - ay;
        const float r = std::sqrt(dx * dx + dy * dy);
        if (!(r > 1e-9f)) continue;
        const float k = std::clamp(kSpringStrength * p.strength, 0.0f, 0.5f) / dt * (p.distance - r) / r;
        ApplyPairImpulse(p.a, p.b, k * dx, k * dy);
    }
}

// A particle that would cross the line between two bonded barrier particles
// within the next steps takes on the line's velocity where it would meet it,
// so it stays on its side. Candidates are the neighbours of the two ends (a
// bond is shorter than a diameter).
void CParticleSystem::SolveBarriers(float dt)
{
    bool any = false;
    for (const Pair& p : m_pairs) any = any || (p.flags & PARTICLE_BARRIER);
    if (!any) return;
    const int32_t n = Count();
    std::vector<int32_t> start(size_t(n) + 1, 0), next;
    for (const Contact& c : m_contacts) {
        ++start[size_t(c.a) + 1];
        ++start[size_t(c.b) + 1];
    }
    for (int32_t i = 0; i < n; ++i) start[size_t(i) + 1] += start[size_t(i)];
    next.resize(size_t(start[size_t(n)]));
    std::vector<int32_t> fill(start.begin(), start.end() - 1);
    for (const Contact& c : m_contacts) {
        next[size_t(fill[size_t(c.a)]++)] = c.b;
        next[size_t(fill[size_t(c.b)]++)] = c.a;
    }
    const float tmax = kBarrierLookAhead * dt;
    auto cross = [](float ax, float ay, float bx, float by) { return ax * by - ay * bx; };
    for (const Pair& p : m_pairs) {
        if (!(p.flags & PARTICLE_BARRIER)) continue;
        const float pbax = X(p.b) - X(p.a), pbay = Y(p.b) - Y(p.a);
        const float vbax = VX(p.b) - VX(p.a), vbay = VY(p.b) - VY(p.a);
        for (int32_t end : {p.a, p.b}) {
            for (int32_t k = start[size_t(end)]; k < start[size_t(end) + 1]; ++k) {
                const int32_t c = next[size_t(k)];
                if (c == p.a || c == p.b || (m_flags[size_t(c)] & PARTICLE_WALL)) continue;
                const float pcax = X(c) - X(p.a), pcay = Y(c) - Y(p.a);
                const float vcax = VX(c) - VX(p.a), vcay = VY(c) - VY(p.a);
                // When is c on the line through the moving ends: e2 t^2 + e1 t + e0 = 0.
                const float e2 = cross(vbax, vbay, vcax, vcay);
                const float e1 = cross(pbax, pbay, vcax, vcay) - cross(pcax, pcay, vbax, vbay);
                const float e0 = cross(pbax, pbay, pcax, pcay);
                float roots[2];
                int count = 0;
                if (std::fabs(e2) < 1e-12f) {
                    if (e1 == 0) continue;
                    roots[count++] = -e0 / e1;
                } else {
                    const float det = e1 * e1 - 4 * e0 * e2;
                    if (det < 0) continue;
                    const float q = std::sqrt(det);
                    roots[0] = (-e1 - q) / (2 * e2);
                    roots[1] = (-e1 + q) / (2 * e2);
                    if (roots[0] > roots[1]) std::swap(roots[0], roots[1]);
                    count = 2;
                }
                for (int r = 0; r < count; ++r) {
                    const float t = roots[r];
                    if (!(t >= 0 && t < tmax)) continue;
                    const float qbax = pbax + t * vbax, qbay = pbay + t * vbay;
                    const float qcax = pcax + t * vcax, qcay = pcay + t * vcay;
                    const float len2 = qbax * qbax + qbay * qbay;
                    if (!(len2 > 0)) continue;
                    const float s = (qbax * qcax + qbay * qcay) / len2;
                    if (!(s >= 0 && s <= 1)) continue;
                    m_vel[2 * size_t(c)] = VX(p.a) + s * vbax;
                    m_vel[2 * size_t(c) + 1] = VY(p.a) + s * vbay;
                    break;
                }
            }
        }
    }
}
