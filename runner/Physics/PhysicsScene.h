// A room's physics scene: the rigid-body world and the runner's bookkeeping
// around it (pixels-to-metres ratio, sub-stepping, pausing, collision
// categories, the contact stack, particle groups). Only the current room's
// scene is stepped or addressed by scripts.
#pragma once
#include <cstdint>
#include <vector>

#include "Physics/PhysicsParticleGroupDef.h"

class b2World;
class b2Fixture;
class b2Contact;
class CInstance;
class CPhysicsBody;
class CFixtureTemplate;
class CPhysicsDebugRender;
class CRunnerContactListener;
class CRunnerContactFilter;
class CParticleSystem;
struct PhysicsContactStack;
struct PhysicsContactEntry;

// What binding needs to know of an instance.
struct PhysicsInstanceRef {
    CInstance* instance = nullptr;
    int32_t objectIndex = -1;
    const char* objectName = "";
    float x = 0, y = 0, imageAngle = 0;
    CPhysicsBody** body = nullptr;  // the instance's body slot
};

struct PhysicsCategory {
    int32_t object = -1;  // -1: free
    uint32_t bit = 0;
    uint32_t mask = 0;
};

class CPhysicsScene {
public:
    CPhysicsScene(float ratio, int32_t updateSpeed);
    // A scene like the constructor's with the other's iterations, update
    // speed, ratio and current gravity; nothing else is copied.
    static CPhysicsScene* CopyFrom(const CPhysicsScene& other);
    ~CPhysicsScene();
    CPhysicsScene(const CPhysicsScene&) = delete;
    CPhysicsScene& operator=(const CPhysicsScene&) = delete;

    void SetGravity(float gx, float gy);
    void GetGravity(float* gx, float* gy) const;
    // The frame's step at the game's step rate.
    void Step(int32_t stepRate, bool anyOnPath);

    // Bodies and fixtures.
    int32_t BindFixture(CFixtureTemplate* tmpl, const PhysicsInstanceRef& inst, float xOffset, float yOffset);
    void DestroyBody(CPhysicsBody* body);
    bool TestOverlap(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float angle);
    int32_t CategoryForObject(int32_t object);
    void RefreshFilters();
    const PhysicsCategory& Category(int32_t index) const { return m_categories[index]; }

    // Contacts.
    void RecordContact(b2Contact* contact);
    void DispatchContacts();
    void ForgetFixture(b2Fixture* fixture);
    int32_t GetContactPointCount(const CInstance* instance) const;
    bool GetContactPoint(const CInstance* instance, int32_t n, float* x, float* y) const;
    bool GetContactNormal(const CInstance* instance, int32_t n, float* nx, float* ny) const;
    // Entries recorded and not yet dispatched.
    int32_t PendingContacts() const;

    // Joints, by the ids of the joint table; -1 when nothing was made.
    int32_t CreateDistanceJoint(CPhysicsBody* a, CPhysicsBody* b, float x1, float y1, float x2, float y2,
                                bool collide);
    int32_t CreateRopeJoint(CPhysicsBody* a, CPhysicsBody* b, float x1, float y1, float x2, float y2,
                            float maxLength, bool collide);
    int32_t CreateRevoluteJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float lower, float upper,
                                bool limit, float maxTorque, float speed, bool motor, bool collide);
    int32_t CreatePrismaticJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float axisX, float axisY,
                                 float lower, float upper, bool limit, float maxForce, float speed, bool motor,
                                 bool collide);
    int32_t CreatePulleyJoint(CPhysicsBody* a, CPhysicsBody* b, float gx1, float gy1, float gx2, float gy2,
                              float lx1, float ly1, float lx2, float ly2, float ratio, bool collide);
    int32_t CreateWheelJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float axisX, float axisY,
                             bool motor, float maxTorque, float speed, float frequency, float damping, bool collide);
    int32_t CreateGearJoint(CPhysicsBody* a, CPhysicsBody* b, int32_t joint1, int32_t joint2, float ratio);
    int32_t CreateWeldJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float referenceAngle,
                            float frequency, float damping, bool collide);
    int32_t CreateFrictionJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float maxForce,
                                float maxTorque, bool collide);
    bool DeleteJoint(int32_t id);

    // Particles.
    CParticleSystem& Particles() { return *m_particles; }
    PhysicsParticleGroupDef& GroupDef() { return m_groupDef; }
    int32_t EndParticleGroup();
    void JoinParticleGroups(int32_t a, int32_t b);
    void DeleteParticleGroup(int32_t slot);
    // The group in a slot, or -1 for a slot out of range or empty.
    int32_t GroupInSlot(int32_t slot) const;
    int32_t GroupSlotCapacity() const { return int32_t(m_groupSlots.size()); }

    // Draws the world's debug data with the script's debug flags.
    void DrawDebug(uint32_t flags);

    b2World* World() const { return m_world; }
    float Ratio() const { return m_ratio; }
    float InverseRatio() const { return float(1.0 / double(m_ratio)); }

    int32_t m_updateSpeed;
    int32_t m_iterations = 10;
    float m_ratio;
    bool m_paused = false;

private:
    void Init();
    void Free();
    void FollowPaths(bool anyOnPath);
    void BodiesToInstances();
    int32_t GetCategory(int32_t owner);

    PhysicsContactStack* m_contacts = nullptr;
    const PhysicsContactEntry* m_currentContact = nullptr;
    b2World* m_world = nullptr;
    PhysicsParticleGroupDef m_groupDef;
    std::vector<int32_t> m_groupSlots;  // group ids by slot, -1 for a free slot
    CPhysicsDebugRender* m_debugRender = nullptr;
    CRunnerContactListener* m_listener = nullptr;
    CRunnerContactFilter* m_filter = nullptr;
    CParticleSystem* m_particles = nullptr;
    PhysicsCategory m_categories[32];

    friend class CPhysicsDebugRender;
};
