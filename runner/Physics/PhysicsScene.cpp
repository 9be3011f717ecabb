/*
 * Keeps one Box2D world in step with the runner's instances. The constructor builds the world and
 * hands it the listener, filter, debug drawer and particle system, and Free takes them apart in a
 * fixed order. Step is the frame's path: paths first, then sub-steps of bodies and particles, then
 * instance placement, then contact dispatch. The runner itself is reached through hooks, and
 * several of them are tested for null before use. Collision categories live in a table of 32
 * entries that fixtures copy their bit and mask from, so RefreshFilters must run after masks
 * change.
 */
#include "Physics/PhysicsScene.h"

#include <box2d/b2_body.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Debug/Error_Report.h"
#include "Debug/Profiler.h"
#include "Physics/Physics.h"
#include "Physics/ParticleSystem.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsContactListener.h"
#include "Physics/PhysicsContactStack.h"
#include "Physics/PhysicsDebugRender.h"
#include "Physics/PhysicsFilter.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/Physics_Hooks.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
} // namespace

// The world starts with a gravity of 10 along positive y. It must exist before Init runs, since
// Init attaches the helpers to it.
CPhysicsScene::CPhysicsScene(float ratio, int32_t updateSpeed)
    : m_updateSpeed(updateSpeed), m_ratio(ratio), m_contacts(new PhysicsContactStack()),
      m_world(new b2World(b2Vec2(0, 10)))
{
    Init();
}

// Ratio and update speed go through the constructor; iterations and gravity have no parameter
// there and are set afterwards. The caller owns the new scene.
CPhysicsScene* CPhysicsScene::CopyFrom(const CPhysicsScene& other)
{
    auto* s = new CPhysicsScene(other.m_ratio, other.m_updateSpeed);
    s->m_iterations = other.m_iterations;
    s->m_world->SetGravity(other.m_world->GetGravity());
    return s;
}

void CPhysicsScene::Init()
{
    m_paused = false;
    m_currentContact = nullptr;
    m_groupSlots.clear();
    m_listener = new CRunnerContactListener(this);
    m_world->SetContactListener(m_listener);
    m_filter = new CRunnerContactFilter();
    m_world->SetContactFilter(m_filter);
    for (PhysicsCategory& c : m_categories) c = PhysicsCategory{};
    m_debugRender = new CPhysicsDebugRender(this);
    m_world->SetDebugDraw(m_debugRender);
    m_particles = new CParticleSystem(m_world);
}

CPhysicsScene::~CPhysicsScene()
{
    Free();
}

void CPhysicsScene::Free()
{
    // Groups go while the particle system still exists; free slots hold -1 and are skipped.
    for (int32_t id : m_groupSlots)
        if (id >= 0) m_particles->DestroyGroup(id);
    m_groupSlots.clear();
    // Box2D reports ended contacts while bodies are destroyed, so the listener is detached before
    // it is deleted and before any body goes.
    m_world->SetContactListener(nullptr);
    delete m_listener;
    m_listener = nullptr;
    // Every body of this world lets go of its instance and its joints, so
    // no instance keeps a body whose world is gone, whichever room is current.
    PhysicsJoint_DeleteAllOf(this);
    const PhysicsHooks& hooks = Physics_GetHooks();
    // The bodies are collected first, so that deleting them cannot disturb the walk along the
    // world's linked list.
    std::vector<CPhysicsBody*> bodies;
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (CPhysicsBody* pb = PhysicsBody_Of(b)) bodies.push_back(pb);
    for (CPhysicsBody* pb : bodies) {
        // The instance is read before the delete because pb is gone afterwards; the hook then
        // clears the instance's side.
        CInstance* inst = pb->m_instance;
        delete pb;
        if (inst && hooks.detachBody) hooks.detachBody(inst);
    }
    // The particle system was built on this world, so it goes first. The filter and debug drawer,
    // which the world points to, go after it.
    delete m_particles;
    m_particles = nullptr;
    delete m_world;
    m_world = nullptr;
    delete m_filter;
    m_filter = nullptr;
    delete m_debugRender;
    m_debugRender = nullptr;
    delete m_contacts;
    m_contacts = nullptr;
}

void CPhysicsScene::SetGravity(float gx, float gy)
{
    m_world->SetGravity(b2Vec2(gx, gy));
    // Zero gravity starts no motion, so sleeping bodies may stay asleep. Otherwise they are woken,
    // because Box2D does not apply gravity to a sleeping body.
    if (gx == 0 && gy == 0) return;
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
}

void CPhysicsScene::GetGravity(float* gx, float* gy) const
{
    *gx = m_world->GetGravity().x;
    *gy = m_world->GetGravity().y;
}

// Does nothing for a null body, one already destroyed, or one of another scene. The CPhysicsBody
// object itself survives with a null m_body, which other methods test for.
void CPhysicsScene::DestroyBody(CPhysicsBody* body)
{
    if (!body || !body->m_body || body->m_scene != this) return;
    Physics_Assert(!m_world->IsLocked(), "IsLocked() == false");
    if (m_world->IsLocked()) return;
    // The particles must drop the pointer before the world frees the body.
    m_particles->ForgetBody(body->m_body);
    m_world->DestroyBody(body->m_body);
    body->m_body = nullptr;
}

void CPhysicsScene::Step(int32_t stepRate, bool anyOnPath)
{
    if (g_Profiler.profilingFrame) g_Profiler.Begin(6, 6);
    if (stepRate > 0) {
        // Paths are followed even while the scene is paused; the rest of the step is not run then.
        FollowPaths(anyOnPath);
        if (!m_paused) {
            for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
                if (CPhysicsBody* pb = PhysicsBody_Of(b)) {
                    pb->m_xPrevious = b->GetPosition().x;
                    pb->m_yPrevious = b->GetPosition().y;
                }
            }
            // The frame's time counted in update steps. With an update speed of 60 and a step rate
            // of 40, e is 1.5: one step of 1/60 s, then one of 0.5/60 s, together 1/40 s.
            float e = float(double(m_updateSpeed) / double(stepRate));
            const float unit = float(1.0 / double(m_updateSpeed));
            while (e > 0) {
                const float dt = e > 1 ? unit : e * unit;
                m_world->Step(dt, m_iterations, m_iterations);
                m_particles->Step(dt, m_world->GetGravity().x, m_world->GetGravity().y);
                e = float(e - 1.0f);
            }
            m_world->ClearForces();
            // Instances are placed before contacts are dispatched, so the dispatch meets this
            // step's positions.
            BodiesToInstances();
            DispatchContacts();
        }
    }
    if (g_Profiler.profilingFrame) g_Profiler.End();
}

void CPhysicsScene::FollowPaths(bool anyOnPath)
{
    const PhysicsHooks& hooks = Physics_GetHooks();
    if (anyOnPath && hooks.followPaths) hooks.followPaths(this);
}

// Undoes the placement made by BindFixture: metres become pixels, and the offset, turned with the
// body, is added back. With theta at pi/2, an offset of (10, 0) becomes (0, 10), and the
// instance's angle is -90 degrees.
void CPhysicsScene::BodiesToInstances()
{
    const PhysicsHooks& hooks = Physics_GetHooks();
    if (!hooks.placeInstance) return;
    const float inv = InverseRatio();
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        CPhysicsBody* pb = PhysicsBody_Of(b);
        if (!pb || !pb->m_instance) continue;
        const float theta = b->GetAngle();
        float xo = pb->m_xOffset, yo = pb->m_yOffset;
        if (xo != 0 || yo != 0) {
            const float c = std::cos(theta), s = std::sin(theta);
            const float rx = xo * c - yo * s, ry = xo * s + yo * c;
            xo = rx;
            yo = ry;
        }
        const float x = b->GetPosition().x * inv + xo;
        const float y = b->GetPosition().y * inv + yo;
        hooks.placeInstance(pb->m_instance, x, y, float(-double(theta) * 180.0 / kPi));
    }
}

// Categories: one per object family, whose masks hold the categories of
// the objects it has collision events with.
int32_t CPhysicsScene::CategoryForObject(int32_t object)
{
    const PhysicsHooks& hooks = Physics_GetHooks();
    if (!hooks.collisionPartners) return -1;
    std::vector<int32_t> partners;
    hooks.collisionPartners(object, &partners);
    if (partners.empty()) return -1;
    int32_t owner = object;
    const size_t n = partners.size();
    // Climbs to the highest ancestor reached while the number of partners stays equal; only the
    // counts are compared. The guard ends the climb if the parents form a loop.
    for (int32_t guard = 0; guard < 100000; ++guard) {
        const int32_t parent = hooks.parentOf ? hooks.parentOf(owner) : -1;
        if (parent < 0) break;
        std::vector<int32_t> parentPartners;
        hooks.collisionPartners(parent, &parentPartners);
        if (parentPartners.size() != n) break;
        owner = parent;
    }
    const int32_t c = GetCategory(owner);
    if (c < 0) return -1;
    for (int32_t p : partners) {
        for (int32_t k = 0; k < 32; ++k) {
            if (m_categories[k].object != p) continue;
            // Both masks are widened, so the pair agrees from either side. Entries 0 and 3 have
            // bits 1 and 8: the first mask gains 8, the other gains 1.
            m_categories[c].mask |= m_categories[k].bit;
            m_categories[k].mask |= m_categories[c].bit;
        }
    }
    return c;
}

int32_t CPhysicsScene::GetCategory(int32_t owner)
{
    for (int32_t i = 0; i < 32; ++i)
        if (m_categories[i].object == owner) return i;
    for (int32_t i = 0; i < 32; ++i) {
        if (m_categories[i].object != -1) continue;
        // The slot's index picks its bit, so bits never repeat, and 32 slots use up the 32-bit
        // mask.
        m_categories[i] = PhysicsCategory{owner, 1u << i, 0};
        return i;
    }
    const PhysicsHooks& hooks = Physics_GetHooks();
    const char* name = hooks.objectName ? hooks.objectName(owner) : "";
    char message[512];
    std::snprintf(message, sizeof message,
                  "Unable to assign a collision category for object %s.\nConsider using parenting to reduce collision "
                  "overheads where possible.",
                  name ? name : "");
    Error_ReportRuntime(message, false);
    return -1;
}

// Fixtures carry their own copy of the filter values, so a mask widened later reaches them only
// through this walk. Refilter makes Box2D reconsider contacts that already exist.
void CPhysicsScene::RefreshFilters()
{
    for (b2Body* b = m_world->GetBodyList(); b; b = b->GetNext()) {
        CPhysicsBody* pb = PhysicsBody_Of(b);
        if (!pb || pb->m_category < 0) continue;
        const PhysicsCategory& c = m_categories[pb->m_category];
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            PhysicsFilter_Set(f, c.bit, c.mask);
            f->Refilter();
        }
    }
}
