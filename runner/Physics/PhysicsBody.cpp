/*
 * Wraps one Box2D body for an instance, turning calls in degrees and fixture numbers into calls on
 * the world body. The constructor stores the object's own address in the body's user data, and
 * PhysicsBody_Of reads it back, which is how contact dispatch gets from a fixture to its instance.
 * Fixtures are reached through the numbered table, so an unknown number reads as 0 and a write to
 * it is ignored. Destroy empties that table and nulls m_body; the motion and mass methods use
 * m_body unchecked, so they must not be called after it.
 */
#include "Physics/PhysicsBody.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_world.h>

#include <cmath>
#include <vector>

#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsScene.h"

namespace {
constexpr float kPi = 3.14159265358979323846f;
} // namespace

CPhysicsBody* PhysicsBody_Of(const b2Body* body)
{
    // The const_cast is there only to reach GetUserData; the body is not changed. A body whose
    // user data was never set gives null as well, so callers have to test the result.
    return body ? reinterpret_cast<CPhysicsBody*>(const_cast<b2Body*>(body)->GetUserData().pointer) : nullptr;
}

CPhysicsBody::CPhysicsBody(CPhysicsScene* scene, b2Body* body, int32_t category, float xOffset, float yOffset,
                           CInstance* instance)
    : m_body(body), m_xOffset(xOffset), m_yOffset(yOffset), m_xPrevious(body->GetPosition().x),
      m_yPrevious(body->GetPosition().y), m_category(category), m_scene(scene), m_instance(instance)
{
    // From here the world body points at this object, so the object must stay at one address for
    // as long as the body lives.
    body->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

CPhysicsBody::~CPhysicsBody()
{
    Destroy();
}

int32_t CPhysicsBody::AddFixture(b2Fixture* fixture)
{
    // Removing a fixture leaves a gap: with 0 and 1 added and 0 removed, 1 still works and the
    // next fixture becomes 2.
    m_fixtures[m_nextFixture] = fixture;
    return m_nextFixture++;
}

b2Fixture* CPhysicsBody::Fixture(int32_t number) const
{
    auto it = m_fixtures.find(number);
    return it == m_fixtures.end() ? nullptr : it->second;
}

bool CPhysicsBody::RemoveFixture(int32_t number)
{
    b2Fixture* f = Fixture(number);
    // An unknown number, or a body already destroyed, returns false with nothing changed.
    if (!f || !m_body) return false;
    // Contacts of this frame still waiting for their events forget it.
    m_scene->ForgetFixture(f);
    // This frees the fixture, so it has to come after the contact entries have dropped their
    // pointers to it.
    m_body->DestroyFixture(f);
    m_fixtures.erase(number);
    return true;
}

float CPhysicsBody::GetFriction(int32_t number) const
{
    b2Fixture* f = Fixture(number);
    return f ? f->GetFriction() : 0;
}
float CPhysicsBody::GetDensity(int32_t number) const
{
    b2Fixture* f = Fixture(number);
    return f ? f->GetDensity() : 0;
}
float CPhysicsBody::GetRestitution(int32_t number) const
{
    b2Fixture* f = Fixture(number);
    return f ? f->GetRestitution() : 0;
}
void CPhysicsBody::SetFriction(int32_t number, float value)
{
    if (b2Fixture* f = Fixture(number)) f->SetFriction(value);
}
void CPhysicsBody::SetDensity(int32_t number, float value)
{
    if (b2Fixture* f = Fixture(number)) {
        f->SetDensity(value);
        // Box2D does not update the body's mass when a fixture's density changes, so it is
        // recomputed here from all the fixtures. That also replaces values given earlier through
        // SetMassData.
        m_body->ResetMassData();
    }
}
void CPhysicsBody::SetRestitution(int32_t number, float value)
{
    if (b2Fixture* f = Fixture(number)) f->SetRestitution(value);
}

void CPhysicsBody::SetPosition(float x, float y)
{
    // The body is placed directly, without sweeping through what lies between, and keeps its
    // angle. SetTransform does not wake a sleeping body, hence the next call.
    m_body->SetTransform(b2Vec2(x, y), m_body->GetAngle());
    m_body->SetAwake(true);
}

void CPhysicsBody::SetAngle(float degrees)
{
    // Box2D takes radians, so 90 degrees goes in as about 1.571. Angle() returns the radians
    // unconverted, so its result cannot be passed straight back in here.
    m_body->SetTransform(m_body->GetPosition(), degrees * kPi / 180.0f);
    m_body->SetAwake(true);
}

void CPhysicsBody::SetLinearVelocity(float vx, float vy)
{
    const b2Vec2 v(vx, vy);
    // A static body cannot hold a velocity, so a non-zero one first makes it kinematic: it then
    // moves at that velocity but does not respond to forces. A zero velocity leaves it static, and
    // nothing here turns it back later.
    if (v.LengthSquared() > 0 && m_body->GetType() == b2_staticBody) m_body->SetType(b2_kinematicBody);
    if (m_body->GetType() != b2_staticBody) m_body->SetLinearVelocity(v);
    m_body->SetAwake(true);
}

void CPhysicsBody::SetAngularVelocity(float degreesPerSecond)
{
    // Unlike the linear case, a static body is not converted, so its turn rate is dropped.
    if (m_body->GetType() != b2_staticBody) m_body->SetAngularVelocity(degreesPerSecond * kPi / 180.0f);
    m_body->SetAwake(true);
}

void CPhysicsBody::SetMassData(float mass, float cx, float cy, float inertia)
{
    // The centre is in the body's local coordinates and the inertia is taken about the body's
    // origin. Box2D ignores the call unless the body is dynamic.
    b2MassData d;
    d.mass = mass;
    d.center.Set(cx, cy);
    d.I = inertia;
    m_body->SetMassData(&d);
}

void CPhysicsBody::ApplyForce(float px, float py, float fx, float fy)
{
    // The point and the force are both in world coordinates. A force acts over the following step,
    // while an impulse changes the velocity at once; the last argument wakes a sleeping body.
    if (m_body->GetType() == b2_dynamicBody) m_body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
}
void CPhysicsBody::ApplyImpulse(float px, float py, float ix, float iy)
{
    if (m_body->GetType() == b2_dynamicBody) m_body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}
void CPhysicsBody::ApplyLocalForce(float px, float py, float fx, float fy)
{
    if (m_body->GetType() != b2_dynamicBody) return;
    // The force is only rotated, while the point is rotated and moved. For a body at (5, 0) turned
    // by 90 degrees, local force (1, 0) becomes (0, 1) and local point (1, 0) becomes (5, 1).
    m_body->ApplyForce(m_body->GetWorldVector(b2Vec2(fx, fy)), m_body->GetWorldPoint(b2Vec2(px, py)), true);
}
void CPhysicsBody::ApplyLocalImpulse(float px, float py, float ix, float iy)
{
    if (m_body->GetType() != b2_dynamicBody) return;
    m_body->ApplyLinearImpulse(m_body->GetWorldVector(b2Vec2(ix, iy)), m_body->GetWorldPoint(b2Vec2(px, py)),
                               true);
}
void CPhysicsBody::ApplyTorque(float torque)
{
    if (m_body->GetType() == b2_dynamicBody) m_body->ApplyTorque(torque, true);
}
void CPhysicsBody::ApplyAngularImpulse(float impulse)
{
    if (m_body->GetType() == b2_dynamicBody) m_body->ApplyAngularImpulse(impulse, true);
}

float CPhysicsBody::X() const { return m_body->GetPosition().x; }
float CPhysicsBody::Y() const { return m_body->GetPosition().y; }
float CPhysicsBody::Angle() const { return m_body->GetAngle(); }
float CPhysicsBody::LinearVelocityX() const { return m_body->GetLinearVelocity().x; }
float CPhysicsBody::LinearVelocityY() const { return m_body->GetLinearVelocity().y; }
float CPhysicsBody::AngularVelocity() const { return m_body->GetAngularVelocity(); }
float CPhysicsBody::LinearDamping() const { return m_body->GetLinearDamping(); }
float CPhysicsBody::AngularDamping() const { return m_body->GetAngularDamping(); }
void CPhysicsBody::SetLinearDamping(float v) { m_body->SetLinearDamping(v); }
void CPhysicsBody::SetAngularDamping(float v) { m_body->SetAngularDamping(v); }
bool CPhysicsBody::Bullet() const { return m_body->IsBullet(); }
void CPhysicsBody::SetBullet(bool on) { m_body->SetBullet(on); }
bool CPhysicsBody::FixedRotation() const { return m_body->IsFixedRotation(); }
void CPhysicsBody::SetFixedRotation(bool on) { m_body->SetFixedRotation(on); }
bool CPhysicsBody::Active() const { return m_body->IsEnabled(); }
void CPhysicsBody::SetActive(bool on)
{
    // The library refuses while the world steps.
    if (!m_body->GetWorld()->IsLocked()) m_body->SetEnabled(on);
}
float CPhysicsBody::Mass() const { return m_body->GetMass(); }
float CPhysicsBody::Inertia() const { return m_body->GetInertia(); }
float CPhysicsBody::CentreX() const { return m_body->GetWorldCenter().x; }
float CPhysicsBody::CentreY() const { return m_body->GetWorldCenter().y; }
bool CPhysicsBody::Dynamic() const { return m_body->GetType() == b2_dynamicBody; }
bool CPhysicsBody::Kinematic() const { return m_body->GetType() == b2_kinematicBody; }
bool CPhysicsBody::Awake() const { return m_body->IsAwake(); }

void CPhysicsBody::Destroy()
{
    // The null test lets the destructor follow an explicit Destroy without releasing the body
    // twice.
    if (m_body) {
        // Joints first, through their records, so no id names a joint the
        // world has already let go of.
        std::vector<b2Joint*> joints;
        // The joints are copied out first because deleting one unlinks its edge from the list
        // being walked.
        for (b2JointEdge* e = m_body->GetJointList(); e; e = e->next) joints.push_back(e->joint);
        for (b2Joint* j : joints) PhysicsJoint_DeleteWorldJoint(m_scene, j);
        // The fixtures go with the body, so waiting contact entries must forget them before
        // DestroyBody runs.
        for (auto& [n, f] : m_fixtures) m_scene->ForgetFixture(f);
        m_scene->DestroyBody(this);
        m_body = nullptr;
    }
    m_fixtures.clear();
}
