/*
 * Keeps each system's emitters in a vector whose index is the emitter's id, and scatters bursts of
 * particles over an emitter's region. Destroying one emitter just clears its inUse flag, so the
 * others keep their ids, and creation takes the first such slot again. A burst picks points in a
 * unit square, rejects those outside the shape, and passes the rest on to
 * ParticleSystem_CreateParticles.
 */
#include <cmath>
#include <cstdlib>

#include "Debug/Console.h"
#include "Particle/Particle_System.h"
#include "Support/Random.h"

namespace {

// The pointer leads into the vector, so it must not be kept across a call that adds or clears
// emitters.
CParticleEmitter* InUse(int32_t system, int32_t emitter)
{
    CParticleSet* s = ParticleSystem_Get(system);
    if (!s || emitter < 0 || size_t(emitter) >= s->emitters.size()) return nullptr;
    CParticleEmitter& e = s->emitters[size_t(emitter)];
    return e.inUse ? &e : nullptr;
}

} // namespace

int32_t ParticleEmitter_Create(int32_t system)
{
    CParticleSet* s = ParticleSystem_Get(system);
    if (!s) return -1;
    CParticleEmitter fresh;
    fresh.inUse = true;
    for (size_t i = 0; i < s->emitters.size(); ++i)
        if (!s->emitters[i].inUse) {
            // The whole slot is replaced, so a region or stream left by the destroyed emitter does
            // not carry over.
            s->emitters[i] = fresh;
            return int32_t(i);
        }
    s->emitters.push_back(fresh);
    return int32_t(s->emitters.size() - 1);
}

void ParticleEmitter_Destroy(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = InUse(system, emitter)) e->inUse = false;
}

void ParticleEmitter_DestroyAll(int32_t system)
{
    if (CParticleSet* s = ParticleSystem_Get(system)) {
        s->emitters.clear();
        s->emitters.shrink_to_fit();
    }
}

bool ParticleEmitter_Exists(int32_t system, int32_t emitter)
{
    return InUse(system, emitter) != nullptr;
}

void ParticleEmitter_Clear(int32_t system, int32_t emitter)
{
    if (CParticleEmitter* e = InUse(system, emitter)) {
        *e = CParticleEmitter();
        e->inUse = true;
    }
}

void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                               int32_t shape, int32_t distribution)
{
    CParticleEmitter* e = InUse(system, emitter);
    if (!e) return;
    e->xMin = xMin;
    e->xMax = xMax;
    e->yMin = yMin;
    e->yMax = yMax;
    e->shape = shape;
    e->distribution = distribution;
}

void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    CParticleSet* s = ParticleSystem_Get(system);
    if (!s) {
        Console_Output()->Output("part_emitter_stream :: particle system does not exist!\n");
        return;
    }
    // Only the slot is checked: a destroyed emitter may be given a stream.
    if (emitter < 0 || size_t(emitter) >= s->emitters.size()) {
        Console_Output()->Output("part_emitter_stream :: specified emitter does not exist\n");
        return;
    }
    s->emitters[size_t(emitter)].streamType = type;
    s->emitters[size_t(emitter)].streamNumber = number;
}

void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number)
{
    const CParticleEmitter* found = InUse(system, emitter);
    if (!found) return;
    const CParticleEmitter e = *found;
    if (number < 0) {
        // A negative number is a chance: -4 asks for Random_Int(4) and makes a single particle
        // when that is 0. INT32_MIN has no positive counterpart, so INT32_MAX stands in for it.
        if (Random_Int(number == INT32_MIN ? INT32_MAX : -number) != 0) return;
        number = 1;
    }
    // Room for the whole burst is made first; a burst that cannot fit makes nothing.
    if (number == 0 || !ParticleSystem_GrowTo(system, number)) return;
    const bool inverse = e.distribution == ParticleDistribution_InverseGaussian;
    for (int32_t i = 0; i < number; ++i) {
        float u = 0, v = 0;
        for (;;) {
            u = Particle_RandomInRange(0, 1, e.distribution);
            v = Particle_RandomInRange(0, 1, e.distribution);
            if (inverse && e.shape != ParticleRegion_Line) {
                // One axis is made uniform, so the region's edges are not
                // crowded in both directions at once.
                if (Random_Real(1) < 0.5) u = float(Random_Real(1));
                else v = float(Random_Real(1));
            }
            // A point outside the shape is drawn afresh: 0.9, 0.9 gives 0.16 + 0.16 = 0.32, beyond
            // the squared radius 0.25.
            if (e.shape == ParticleRegion_Ellipse && (u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f) > 0.25f)
                continue;
            if (e.shape == ParticleRegion_Diamond && std::fabs(u - 0.5f) + std::fabs(v - 0.5f) > 0.5f) continue;
            break;
        }
        // A line uses u on both axes, which keeps its points on the region's diagonal: u = 0.25
        // over x 100..200 and y 0..40 gives 125, 10.
        const float x = e.xMin + (e.xMax - e.xMin) * u;
        const float y = e.yMin + (e.yMax - e.yMin) * (e.shape == ParticleRegion_Line ? u : v);
        ParticleSystem_CreateParticles(system, x, y, type, 1);
    }
}
