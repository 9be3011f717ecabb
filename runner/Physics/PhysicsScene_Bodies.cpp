// Binding fixture templates to instances, and the overlap test.
#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_shape.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <cstdio>

#include "Debug/Error_Report.h"
#include "Physics/FixtureTemplate.h"
#include "Physics/Physics.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsFilter.h"
#include "Physics/PhysicsScene.h"

namespace {
constexpr float kPi = 3.14159265358979323846f;
} // namespace

// Adds the template's fixture to the instance's body in this scene, or makes a body first and
// stores it in the instance's slot. Returns the number AddFixture gives, or -1 when nothing was
// bound.
int32_t CPhysicsScene::BindFixture(CFixtureTemplate* tmpl, const PhysicsInstanceRef& inst, float xOffset,
                                   float yOffset)
{
    if (!tmpl || !inst.body) return -1;
    const char* name = inst.objectName ? inst.objectName : "";
    if (!tmpl->ApplyPoints(name)) return -1;
    b2FixtureDef* def = tmpl->m_def;
    if (!def->shape) {
        char message[512];
        std::snprintf(message, sizeof message, "No fixture shape data present for %s\n", name);
        Error_Display(message, true);
        return -1;
    }
    Physics_Assert(!m_world->IsLocked(), "IsLocked() == false");
    if (m_world->IsLocked()) return -1;
    // Looking up the category may widen masks of other categories too. An object without one gets
    // a zero bit and mask.
    const int32_t c = CategoryForObject(inst.objectIndex);
    const uint32_t bit = c >= 0 ? m_categories[c].bit : 0;
    const uint32_t mask = c >= 0 ? m_categories[c].mask : 0;

    CPhysicsBody* existing = *inst.body;
    // A body of another world (an instance carried from another room) is
    // not this scene's to add to; the caller drops it first.
    if (existing && existing->m_scene == this && existing->m_body) {
        // Only the fixture is added here: the body keeps its type, position and damping, whatever
        // this template says.
        b2Fixture* f = existing->m_body->CreateFixture(def);
        PhysicsFilter_Set(f, bit, mask);
        return existing->AddFixture(f);
    }

    b2BodyDef bd;
    // Density decides first: a template with a positive density makes a dynamic body even if it is
    // marked kinematic.
    bd.type = def->density > 0 ? b2_dynamicBody : (tmpl->m_kinematic ? b2_kinematicBody : b2_staticBody);
    // Instance angles are in degrees and turn the opposite way to body angles. An image angle of
    // 90 gives -pi/2, which turns an offset of (10, 0) into (0, -10), so the body lies 10 pixels
    // further along y than the instance.
    const float theta = -inst.imageAngle * kPi / 180.0f;
    float rx = xOffset, ry = yOffset;
    if (xOffset != 0 || yOffset != 0) {
        const float cs = std::cos(theta), sn = std::sin(theta);
        rx = xOffset * cs - yOffset * sn;
        ry = xOffset * sn + yOffset * cs;
    }
    bd.position.Set((inst.x - rx) * m_ratio, (inst.y - ry) * m_ratio);
    bd.angle = theta;
    bd.linearDamping = tmpl->m_linearDamping;
    bd.angularDamping = tmpl->m_angularDamping;
    bd.allowSleep = true;
    bd.awake = tmpl->m_awake;
    bd.fixedRotation = false;
    bd.bullet = false;
    bd.enabled = true;
    bd.gravityScale = 1;
    b2Body* body = m_world->CreateBody(&bd);
    b2Fixture* f = body->CreateFixture(def);
    PhysicsFilter_Set(f, bit, mask);
    // The offset is stored unturned, because BodiesToInstances turns it by the body's current
    // angle each time.
    auto* pb = new CPhysicsBody(this, body, c, xOffset, yOffset, inst.instance);
    *inst.body = pb;
    const int32_t number = pb->AddFixture(f);
    // Fixtures made earlier still hold the masks from before this object's category was linked.
    RefreshFilters();
    return number;
}

// Asks whether a would touch b if a stood at the given position and angle, without moving it. The
// values go straight into a Box2D transform, so they are metres and radians. One overlapping
// fixture pair is enough.
bool CPhysicsScene::TestOverlap(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float angle)
{
    if (!a || !b || !a->m_body || !b->m_body) return false;
    const b2Transform t(b2Vec2(x, y), b2Rot(angle));
    const b2Transform tb = b->m_body->GetTransform();
    for (b2Fixture* fa = a->m_body->GetFixtureList(); fa; fa = fa->GetNext()) {
        for (b2Fixture* fb = b->m_body->GetFixtureList(); fb; fb = fb->GetNext()) {
            if (b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, t, tb)) return true;
        }
    }
    return false;
}
