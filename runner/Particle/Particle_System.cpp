#include "Particle/Particle_System.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Particle/Particle_Hooks.h"
#include "Particle/Particle_Types.h"

namespace {

// The systems by id (null for a destroyed one).
struct ParticleSystem_Table {
    std::vector<CParticleSet*> systems;
    // No slot below this one is empty, so finding the first empty slot does
    // not rescan a full table on every creation.
    size_t firstFree = 0;
};
ParticleSystem_Table s_systemTable;

void FreeSlot(size_t i)
{
    s_systemTable.systems[i] = nullptr;
    s_systemTable.firstFree = std::min(s_systemTable.firstFree, i);
}

template <typename Set>
void With(int32_t system, Set set)
{
    if (CParticleSet* s = ParticleSystem_Get(system)) set(*s);
}

void Restore(CParticleSet& s)
{
    s = CParticleSet();
}

// A depth as the layers keep it: truncated, saturated, NaN as 0.
int32_t LayerDepth(float depth)
{
    if (!(depth == depth)) return 0;
    if (depth >= 2147483647.0f) return INT32_MAX;
    if (depth <= -2147483648.0f) return INT32_MIN;
    return int32_t(depth);
}

// Takes the system's element out of the running room.
void RemoveElement(CParticleSet& s)
{
    if (s.layerElement != -1) Particle_LayerHooks().remove(s.layerElement);
    s.layerElement = -1;
}

// A new element on the layer when the running room holds it (the system
// takes that layer's depth), else on the layer at the system's depth.
void PlaceElement(int32_t system, CParticleSet& s, bool onLayer)
{
    const ParticleLayerHooks& hooks = Particle_LayerHooks();
    int32_t depth = 0;
    int32_t element = onLayer && s.layer != -1 ? hooks.addOnLayer(system, s.layer, &depth) : -1;
    if (element != -1) s.depth = float(depth);
    else element = hooks.addAtDepth(system, LayerDepth(s.depth));
    s.layerElement = element;
}

} // namespace

int32_t ParticleSystem_Create(int32_t layer, bool persistent)
{
    const ParticleLayerHooks& hooks = Particle_LayerHooks();
    // A named layer must be in the room the layer builtins act on.
    if (Archive_NewerFormat() && layer != -1 && !hooks.targetHoldsLayer(layer)) return -1;
    auto* s = new CParticleSet();
    int32_t id = -1;
    for (size_t i = s_systemTable.firstFree; i < s_systemTable.systems.size() && id < 0; ++i)
        if (!s_systemTable.systems[i]) {
            s_systemTable.systems[i] = s;
            id = int32_t(i);
        }
    s_systemTable.firstFree = id < 0 ? s_systemTable.systems.size() + 1 : size_t(id) + 1;
    if (id < 0) {
        s_systemTable.systems.push_back(s);
        id = int32_t(s_systemTable.systems.size() - 1);
    }
    if (!Archive_NewerFormat()) {
        s->layer = layer;
        return id;
    }
    int32_t depth = 0;
    // A layer of another room than the running one leaves the system at
    // depth 0 here.
    const int32_t element = layer == -1 || !hooks.targetIsCurrent() ? hooks.addAtDepth(id, 0)
                                                                    : hooks.addOnLayer(id, layer, &depth);
    if (layer != -1 && element == -1) {
        delete s;
        FreeSlot(size_t(id));
        return -1;
    }
    s->layerElement = element;
    s->destroyAtRoomEnd = !persistent;
    if (layer != -1) {
        s->layer = layer;
        s->depth = float(depth);
    }
    return id;
}

CParticleSet* ParticleSystem_Get(int32_t system)
{
    if (system < 0 || size_t(system) >= s_systemTable.systems.size()) return nullptr;
    return s_systemTable.systems[size_t(system)];
}

bool ParticleSystem_Exists(int32_t system)
{
    return ParticleSystem_Get(system) != nullptr;
}

int32_t ParticleSystem_TableLength()
{
    return int32_t(s_systemTable.systems.size());
}

int32_t ParticleSystem_CreateOnLayer(int32_t layer, bool persistent)
{
    return layer < 0 ? -1 : ParticleSystem_Create(layer, persistent);
}

void ParticleSystem_Destroy(int32_t system)
{
    CParticleSet* s = ParticleSystem_Get(system);
    if (!s) return;
    RemoveElement(*s);
    delete s;
    FreeSlot(size_t(system));
}

void ParticleSystem_Reset(int32_t system)
{
    With(system, [](CParticleSet& s) {
        // Cleared, a system is not drawn until it is given a layer or a
        // depth again, or the next room starts.
        RemoveElement(s);
        Restore(s);
    });
}

int32_t ParticleSystem_GetLayer(int32_t system)
{
    const CParticleSet* s = ParticleSystem_Get(system);
    return s ? s->layer : -1;
}

void ParticleSystem_SetLayer(int32_t system, int32_t layer)
{
    if (!Archive_NewerFormat()) return;
    With(system, [&](CParticleSet& s) {
        RemoveElement(s);
        s.layer = layer;
        PlaceElement(system, s, Particle_LayerHooks().targetIsCurrent());
    });
}

void ParticleSystem_SetDrawOrder(int32_t system, bool oldToNew)
{
    With(system, [&](CParticleSet& s) { s.oldToNew = oldToNew; });
}

void ParticleSystem_SetDepth(int32_t system, float depth)
{
    With(system, [&](CParticleSet& s) {
        s.depth = depth;
        if (!Archive_NewerFormat()) return;
        RemoveElement(s);
        s.layer = -1;
        PlaceElement(system, s, false);
    });
}

void ParticleSystem_SetPosition(int32_t system, float x, float y)
{
    With(system, [&](CParticleSet& s) {
        s.x = x;
        s.y = y;
    });
}

void ParticleSystem_SetAutoUpdate(int32_t system, bool on)
{
    With(system, [&](CParticleSet& s) { s.autoUpdate = on; });
}

void ParticleSystem_SetAutoDraw(int32_t system, bool on)
{
    With(system, [&](CParticleSet& s) { s.autoDraw = on; });
}

namespace {

// Room for `extra` more particles past the count, sized in 64 bits: a
// request the count cannot hold or memory cannot take makes nothing.
bool Reserve(CParticleSet& s, int64_t extra)
{
    const int64_t needed = int64_t(s.count) + extra;
    if (needed > INT32_MAX) return false;
    try {
        // Geometric growth keeps one-at-a-time creation linear.
        if (size_t(needed) > s.particles.capacity())
            s.particles.reserve(std::max(size_t(needed), s.particles.capacity() * 2));
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

// Makes the particles; returns the index of the first one, -1 for none.
int32_t Make(int32_t system, float x, float y, int32_t type, int32_t number)
{
    CParticleSet* s = ParticleSystem_Get(system);
    if (!s) {
        Console_Output()->Output("part_particles_create :: particle system does not exist!\n");
        return -1;
    }
    if (!ParticleType_Exists(type)) {
        Console_Output()->Output("part_particles_create :: particle type does not exist!\n");
        return -1;
    }
    if (number <= 0 || !Reserve(*s, number)) return -1;
    const int32_t first = s->count;
    for (int32_t i = 0; i < number; ++i) {
        // The array grows in blocks of 100 slots.
        if (size_t(s->count) == s->particles.size()) s->particles.resize(s->particles.size() + 100);
        CParticle& p = s->particles[size_t(s->count++)];
        p = CParticle();
        Particle_Init(x, y, type, p);
    }
    return first;
}

} // namespace

void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t number)
{
    Make(system, x, y, type, number);
}

void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                                          int32_t number)
{
    const int32_t first = Make(system, x, y, type, number);
    if (first < 0) return;
    CParticleSet* s = ParticleSystem_Get(system);
    for (int32_t i = first; i < s->count; ++i) s->particles[size_t(i)].colour = colour;
}

bool ParticleSystem_GrowTo(int32_t system, int64_t extra)
{
    CParticleSet* s = ParticleSystem_Get(system);
    if (!s || !Reserve(*s, extra)) return false;
    try {
        if (s->particles.size() < size_t(s->count + extra)) s->particles.resize(size_t(s->count + extra));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ParticleSystem_ClearParticles(int32_t system)
{
    With(system, [](CParticleSet& s) {
        s.particles.clear();
        s.particles.shrink_to_fit();
        s.count = 0;
    });
}

int32_t ParticleSystem_ParticleCount(int32_t system)
{
    const CParticleSet* s = ParticleSystem_Get(system);
    return s ? s->count : 0;
}

void ParticleSystem_DestroyAll()
{
    for (CParticleSet* s : s_systemTable.systems) {
        if (s) RemoveElement(*s);
        delete s;
    }
    s_systemTable.systems.clear();
    s_systemTable.systems.shrink_to_fit();
    s_systemTable.firstFree = 0;
}

void ParticleSystem_RoomEnd()
{
    for (size_t i = 0; i < s_systemTable.systems.size(); ++i) {
        CParticleSet* s = s_systemTable.systems[i];
        if (!s) continue;
        RemoveElement(*s);
        if (s->destroyAtRoomEnd) ParticleSystem_Destroy(int32_t(i));
    }
}

void ParticleSystem_AttachAllToLayers()
{
    if (!Archive_NewerFormat()) return;
    for (size_t i = 0; i < s_systemTable.systems.size(); ++i)
        if (CParticleSet* s = s_systemTable.systems[i]; s && s->layerElement == -1) PlaceElement(int32_t(i), *s, true);
}
