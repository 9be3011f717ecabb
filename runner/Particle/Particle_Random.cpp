/*
 * Supplies the particles' arithmetic: random samples under a chosen distribution, velocity turned
 * into direction and speed, and a triangle wave for wiggling.
 */
#include <cmath>
#include <numbers>

#include "Particle/Particle_System.h"
#include "Support/Random.h"

namespace {

// A standard-normal sample on [-3, 3) by rejection.
float GaussianX()
{
    for (;;) {
        const float x = float((Random_Real(1) - 0.5) * 6);
        if (Random_Real(1) < std::exp(-double(x) * x / 2)) return x;
    }
}

} // namespace

float Particle_RandomInRange(float min, float max, int32_t distribution)
{
    const double span = double(max) - double(min);
    if (span <= 0) return min;
    if (distribution == ParticleDistribution_Gaussian) return float(min + (GaussianX() + 3.0) / 6.0 * span);
    if (distribution == ParticleDistribution_InverseGaussian) {
        float x = GaussianX();
        // Swapping the halves moves the peak from the middle to both ends: -1 becomes 5, or 5/6 of
        // the span.
        if (x < 0) x += 6;
        return float(min + x / 6.0 * span);
    }
    return float(min + Random_Real(1) * span);
}

void Particle_VectorToDirection(CParticle& p, float vx, float vy)
{
    float direction = p.direction;
    if (vx != 0) {
        const float a = float(std::atan2(double(vy), double(vx)) * (180.0 / std::numbers::pi));
        // Screen y grows downwards, so the angle is mirrored: velocity 1, 1 gives a = 45 and
        // direction 315.
        direction = a <= 0 ? -a : 360 - a;
    } else if (vy > 0) {
        direction = 270;
    } else if (vy < 0) {
        direction = 90;
    }
    // A velocity of exactly zero keeps the direction the particle had.
    p.direction = direction - 360 * std::floor(direction / 360);
    p.speed = std::sqrt(vx * vx + vy * vy);
}

float Particle_Wiggle(int64_t n, int period)
{
    // With period 16, n = 0, 4, 8, 12 gives -1, 0, 1, 0.
    float u = float(n % period) / (float(period) / 4);
    if (u > 2) u = 4 - u;
    return u - 1;
}
