// Groups that hold a shape: elastic particles are pulled back into the shape
// their group was made with (turned as the group has turned), and a rigid
// group moves as one body, its particles carried by the group's own motion.
#include <algorithm>
#include <cmath>

#include "Physics/ParticleSystem.h"

namespace {

constexpr float kElasticStrength = 0.25f;

} // namespace

void CParticleSystem::SetRestShape(int32_t group)
{
    const ParticleGroup* g = Group(group);
    if (!g) return;
    const float c = std::cos(g->angle), s = std::sin(g->angle);
    for (int32_t i = g->first; i < g->first + g->count; ++i) {
        const float dx = X(i) - g->x, dy = Y(i) - g->y;
        m_rest[2 * size_t(i)] = c * dx + s * dy;
        m_rest[2 * size_t(i) + 1] = -s * dx + c * dy;
    }
}

// Shape matching over each group's elastic particles: the best turn of the
// rest shape onto the places the particles are heading for gives each its
// goal, and a share of the way there is added to its velocity.
void CParticleSystem::SolveElastic(float dt)
{
    for (const ParticleGroup& g : m_groups) {
        if (!g.alive || g.count < 2) continue;
        const int32_t end = g.first + g.count;
        double cx = 0, cy = 0, rx = 0, ry = 0;
        int32_t n = 0;
        for (int32_t i = g.first; i < end; ++i) {
            if (!(m_flags[size_t(i)] & PARTICLE_ELASTIC)) continue;
            cx += X(i) + dt * VX(i);
            cy += Y(i) + dt * VY(i);
            rx += m_rest[2 * size_t(i)];
            ry += m_rest[2 * size_t(i) + 1];
            ++n;
        }
        if (n < 2) continue;
        cx /= n, cy /= n, rx /= n, ry /= n;
        double dotSum = 0, crossSum = 0;
        for (int32_t i = g.first; i < end; ++i) {
            if (!(m_flags[size_t(i)] & PARTICLE_ELASTIC)) continue;
            const double qx = m_rest[2 * size_t(i)] - rx, qy = m_rest[2 * size_t(i) + 1] - ry;
            const double px = X(i) + dt * VX(i) - cx, py = Y(i) + dt * VY(i) - cy;
            dotSum += qx * px + qy * py;
            crossSum += qx * py - qy * px;
        }
        const double angle = std::atan2(crossSum, dotSum);
        const float c = float(std::cos(angle)), s = float(std::sin(angle));
        const float k = std::clamp(kElasticStrength * g.strength, 0.0f, 0.5f) / dt;
        for (int32_t i = g.first; i < end; ++i) {
            const uint32_t f = m_flags[size_t(i)];
            if (!(f & PARTICLE_ELASTIC) || (f & PARTICLE_WALL)) continue;
            const float qx = float(m_rest[2 * size_t(i)] - rx), qy = float(m_rest[2 * size_t(i) + 1] - ry);
            const float gx = float(cx) + c * qx - s * qy, gy = float(cy) + s * qx + c * qy;
            m_vel[2 * size_t(i)] += k * (gx - (X(i) + dt * VX(i)));
            m_vel[2 * size_t(i) + 1] += k * (gy - (Y(i) + dt * VY(i)));
        }
    }
}

// A rigid group's momentum and angular momentum give it one velocity and one
// turn rate; its particles then move exactly as the body does over the step,
// and the group's transform follows.
void CParticleSystem::SolveRigid(float dt)
{
    for (int32_t h = 0; h < int32_t(m_groups.size()); ++h) {
        ParticleGroup& g = m_groups[size_t(h)];
        if (!g.alive || g.count == 0 || !(g.flags & PARTICLE_GROUP_RIGID)) continue;
        float cx = 0, cy = 0, vx = 0, vy = 0;
        GroupCentre(h, &cx, &cy);
        GroupVelocity(h, &vx, &vy);
        // The particles move along chords of their circles, which carry
        // sin(turn) / dt of angular velocity: the turn is taken back from it
        // so a spinning body keeps its rate.
        const float chord = std::clamp(GroupAngularVelocity(h) * dt, -1.0f, 1.0f);
        const float turn = std::asin(chord);
        const float c = std::cos(turn), s = std::sin(turn);
        auto moved = [&](float x, float y, float* ox, float* oy) {
            const float dx = x - cx, dy = y - cy;
            *ox = cx + dt * vx + c * dx - s * dy;
            *oy = cy + dt * vy + s * dx + c * dy;
        };
        for (int32_t i = g.first; i < g.first + g.count; ++i) {
            if (m_flags[size_t(i)] & PARTICLE_WALL) continue;
            float x = 0, y = 0;
            moved(X(i), Y(i), &x, &y);
            m_vel[2 * size_t(i)] = (x - X(i)) / dt;
            m_vel[2 * size_t(i) + 1] = (y - Y(i)) / dt;
        }
        moved(g.x, g.y, &g.x, &g.y);
        g.angle += turn;
    }
}
