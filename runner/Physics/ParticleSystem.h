// The physics scene's particle system: particles by index (indices close up
// when destroyed particles are removed, at the start of the next step),
// groups as contiguous runs of particles, and a solver working on the pairs
// of touching neighbours: pressure, contact damping and the behaviour each
// particle flag and group flag asks for (see ParticleFlag), and collision
// with the world's fixtures.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class b2World;
class b2Body;
struct PhysicsParticleGroupDef;

// The particle flag bits.
enum ParticleFlag : uint32_t {
    PARTICLE_WATER = 0,
    PARTICLE_ZOMBIE = 1u << 1,            // removed at the next step
    PARTICLE_WALL = 1u << 2,              // never moves
    PARTICLE_SPRING = 1u << 3,            // bound to its group's neighbours at their distance
    PARTICLE_ELASTIC = 1u << 4,           // pulled back into its group's shape
    PARTICLE_VISCOUS = 1u << 5,           // shares its neighbours' motion
    PARTICLE_POWDER = 1u << 6,            // no pressure; parts from neighbours it overlaps
    PARTICLE_TENSILE = 1u << 7,           // surface tension: draws into drops
    PARTICLE_COLOUR_MIXING = 1u << 8,     // takes on its colour-mixing neighbours' colour
    PARTICLE_DESTRUCTION_LISTENER = 1u << 9,
    PARTICLE_BARRIER = 1u << 10,          // its bonds are lines no particle crosses
    PARTICLE_STATIC_PRESSURE = 1u << 11,  // pressure carried through the depth of a liquid
    PARTICLE_REACTIVE = 1u << 12,         // bonds with what it touches at the next step
    PARTICLE_REPULSIVE = 1u << 13,        // pushes away particles of other groups
    PARTICLE_FIXTURE_CONTACT_LISTENER = 1u << 14,
    PARTICLE_PARTICLE_CONTACT_LISTENER = 1u << 15,
    PARTICLE_FIXTURE_CONTACT_FILTER = 1u << 16,
    PARTICLE_PARTICLE_CONTACT_FILTER = 1u << 17,
};

// The group flag bits.
enum ParticleGroupFlag : uint32_t {
    PARTICLE_GROUP_SOLID = 1u << 0,  // other particles are kept out of it
    PARTICLE_GROUP_RIGID = 1u << 1,  // moves as one body
};

struct ParticleGroup {
    bool alive = false;
    int32_t first = 0, count = 0;
    uint32_t flags = 0;
    int32_t userData = 0;
    float x = 0, y = 0, angle = 0;  // the group's transform: as created, moved with a rigid group
    float strength = 1;
};

class CParticleSystem {
public:
    explicit CParticleSystem(b2World* world);

    int32_t Count() const { return int32_t(m_flags.size()); }
    // -1 when the maximum count is reached.
    int32_t CreateParticle(uint32_t flags, float x, float y, float vx, float vy, const uint8_t colour[4],
                           int32_t userData);
    // Marks the particle for removal at the next step.
    void DestroyParticle(int32_t index);
    // Marks every particle for which inside(x, y) holds.
    void DestroyWhere(const std::function<bool(float, float)>& inside);

    uint32_t Flags(int32_t i) const { return m_flags[size_t(i)]; }
    void SetFlags(int32_t i, uint32_t flags) { m_flags[size_t(i)] = flags; }
    float X(int32_t i) const { return m_pos[2 * size_t(i)]; }
    float Y(int32_t i) const { return m_pos[2 * size_t(i) + 1]; }
    float VX(int32_t i) const { return m_vel[2 * size_t(i)]; }
    float VY(int32_t i) const { return m_vel[2 * size_t(i) + 1]; }
    const uint8_t* Colour(int32_t i) const { return &m_colour[4 * size_t(i)]; }
    int32_t UserData(int32_t i) const { return m_userData[size_t(i)]; }

    // Groups by handle; -1 when nothing could be made.
    int32_t CreateGroup(const PhysicsParticleGroupDef& def);
    void DestroyGroup(int32_t group);
    // Group b's particles join group a, which then holds one run; b is gone.
    void JoinGroups(int32_t a, int32_t b);
    const ParticleGroup* Group(int32_t group) const;
    void SetGroupFlags(int32_t group, uint32_t flags);
    // Mass, inertia about the centre, centre, velocity and angular velocity.
    float GroupMass(int32_t group) const;
    float GroupInertia(int32_t group) const;
    void GroupCentre(int32_t group, float* x, float* y) const;
    void GroupVelocity(int32_t group, float* vx, float* vy) const;
    float GroupAngularVelocity(int32_t group) const;

    float ParticleMass() const;

    int32_t m_maxCount = 0;  // 0: no limit
    float m_radius = 1.0f;
    float m_density = 1.0f;
    float m_damping = 1.0f;
    float m_gravityScale = 1.0f;

    // One solver step of dt seconds under the world's gravity.
    void Step(float dt, float gx, float gy);
    void ForgetBody(b2Body*) {}

private:
    // A bond between two particles (spring or barrier) at its rest distance.
    struct Pair {
        int32_t a, b;
        uint32_t flags;
        float strength, distance;
    };

    void RemoveZombies();
    void RebuildGroupRuns();
    void Reorder(const std::vector<int32_t>& order);
    void FindContacts();
    void SolveFixtures(float dt);
    // Bonds between touching particles of the run first .. end-1 that may
    // bond; across: only between particles whose side differs.
    void MakePairs(int32_t first, int32_t end, const std::vector<uint8_t>* side);
    void MakeReactivePairs();
    bool CanBond(int32_t i) const;
    void SetRestShape(int32_t group);
    void SolveStaticPressure(float dt);
    void SolvePressure(float dt);
    void SolveDampingAndViscosity();
    void SolvePowder(float dt);
    void SolveTension(float dt);
    void SolveRepulsive(float dt);
    void SolveSolid(float dt);
    void SolveElastic(float dt);
    void SolveSprings(float dt);
    void SolveBarriers(float dt);
    void MixColours();
    void SolveRigid(float dt);
    bool AnyFlag(uint32_t flag) const;
    void ApplyPairImpulse(int32_t a, int32_t b, float fx, float fy);
    bool InGroupWithFlag(int32_t i, uint32_t groupFlag) const;

    b2World* m_world;
    std::vector<uint32_t> m_flags;
    std::vector<float> m_pos, m_vel;
    std::vector<uint8_t> m_colour;
    std::vector<int32_t> m_userData;
    std::vector<int32_t> m_group;  // group handle per particle, -1 for none
    std::vector<float> m_rest;     // place in its group's shape, in the group's frame
    std::vector<Pair> m_pairs;
    std::vector<ParticleGroup> m_groups;

    struct Contact {
        int32_t a, b;
        float w, nx, ny;
    };
    std::vector<Contact> m_contacts;
    std::vector<float> m_weight;
    std::vector<float> m_pressure, m_staticPressure, m_accumulation;
    std::vector<uint64_t> m_keys;
    std::vector<int32_t> m_sorted;
};
