// Particle systems: each owns its live particles and its emitters, has an
// offset, a depth and a draw order, and is stepped once per game step.
#pragma once
#include <cstdint>
#include <vector>

struct CParticle {
    bool alive = false;
    int32_t type = 0;
    int32_t age = 0;
    int32_t life = 0;
    float x = 0, y = 0;
    float previousX = 0, previousY = 0;
    float speed = 0;
    float direction = 0;
    float angle = 0;
    uint32_t colour = 0;
    float alpha = 0;
    float size = 0;
    int32_t image = 0;
    int32_t phase = 0;
};

enum ParticleRegionShape : int32_t {
    ParticleRegion_Rectangle = 0,
    ParticleRegion_Ellipse = 1,
    ParticleRegion_Diamond = 2,
    ParticleRegion_Line = 3,
};

enum ParticleDistribution : int32_t {
    ParticleDistribution_Linear = 0,
    ParticleDistribution_Gaussian = 1,
    ParticleDistribution_InverseGaussian = 2,
};

struct CParticleEmitter {
    bool inUse = false;
    int32_t streamNumber = 0;
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int32_t distribution = ParticleDistribution_Linear;
    int32_t shape = ParticleRegion_Rectangle;
    int32_t streamType = 0;
};

struct CParticleSet {
    // Slots 0..count-1 hold the live particles; slots past the count are
    // kept for reuse.
    std::vector<CParticle> particles;
    int32_t count = 0;
    std::vector<CParticleEmitter> emitters;
    bool oldToNew = true;
    float depth = 0;
    float x = 0, y = 0;
    bool autoUpdate = true;
    bool autoDraw = true;
    int32_t layerElement = -1;
    // The room layer the system was put on; -1 for a depth-managed layer.
    int32_t layer = -1;
    bool destroyAtRoomEnd = false;
};

// --- Systems ---
// A new system in the first empty slot. In newer-format games it is also an
// element of the running room: on that layer (taking its depth), or with
// layer -1 at depth 0; -1, making nothing, when the layer builtins' room
// lacks the layer or the element cannot be placed. A system that is not
// persistent goes at room end.
int32_t ParticleSystem_Create(int32_t layer, bool persistent);
// The same on a layer the script named, found or not: -1, making nothing,
// when the layer was not found (a negative id).
int32_t ParticleSystem_CreateOnLayer(int32_t layer, bool persistent);
void ParticleSystem_Destroy(int32_t system);
bool ParticleSystem_Exists(int32_t system);
// Null for an invalid id.
CParticleSet* ParticleSystem_Get(int32_t system);
int32_t ParticleSystem_TableLength();
// Back to the defaults, without its particles, emitters or layer element.
void ParticleSystem_Reset(int32_t system);
int32_t ParticleSystem_GetLayer(int32_t system);
// Newer-format games: the system's element moves to that layer when the
// running room is the layer builtins' room and holds it, else to the
// layer at the system's depth.
void ParticleSystem_SetLayer(int32_t system, int32_t layer);
void ParticleSystem_SetDrawOrder(int32_t system, bool oldToNew);
// In newer-format games the element moves to the layer at that depth.
void ParticleSystem_SetDepth(int32_t system, float depth);
void ParticleSystem_SetPosition(int32_t system, float x, float y);
void ParticleSystem_SetAutoUpdate(int32_t system, bool on);
void ParticleSystem_SetAutoDraw(int32_t system, bool on);
void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t number);
void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, uint32_t colour,
                                          int32_t number);
// Grows the particle array to at least count + extra slots (sized in 64
// bits); false, changing nothing, when that cannot be held.
bool ParticleSystem_GrowTo(int32_t system, int64_t extra);
void ParticleSystem_ClearParticles(int32_t system);
int32_t ParticleSystem_ParticleCount(int32_t system);
void ParticleSystem_Update(int32_t system);
void ParticleSystem_DestroyAll();
// Room end in newer-format games: every system loses its layer element;
// those marked to go at room end are reset and destroyed.
void ParticleSystem_RoomEnd();
// Room start in newer-format games: every system without an element gets
// one, on its layer when the room holds it, else at its depth.
void ParticleSystem_AttachAllToLayers();

// How many particles one ageing pass of a system may make. Types whose step
// or death particles make each other would otherwise never end the pass.
constexpr int64_t ParticleSystem_MaxMadePerPass = 1000000;

// --- Emitters ---
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xMin, float xMax, float yMin, float yMax,
                               int32_t shape, int32_t distribution);
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);

// --- Particles ---
// Random value in [min, max) by distribution; min itself, drawing nothing,
// when max does not lie above min.
float Particle_RandomInRange(float min, float max, int32_t distribution);
// Direction (degrees, [0, 360)) and speed of a velocity whose y grows down.
void Particle_VectorToDirection(CParticle& p, float vx, float vy);
// Triangle wave between -1 and 1 over a period of P steps.
float Particle_Wiggle(int64_t n, int period);
void Particle_Init(float x, float y, int32_t type, CParticle& p);
void Particle_UpdateColour(CParticle& p);
