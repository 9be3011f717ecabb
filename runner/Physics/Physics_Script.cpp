/*
 * Carries script-level changes to the physics objects, turning pixel lengths into the scene's
 * units on the way. A length is multiplied by m_ratio, so the functions that take positions or
 * sizes also take the scene. Gravity, damping, forces, impulses, torque, mass and inertia pass
 * through unscaled. Callers look up the objects first and must pass live ones; only
 * PhysicsWorld_DrawBodyDebug accepts null pointers.
 */
#include "Physics/Physics_Script.h"

#include "Debug/Error_Report.h"
#include "Physics/FixtureTemplate.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsScene.h"

void PhysicsWorld_SetGravity(CPhysicsScene* scene, float x, float y)
{
    scene->SetGravity(x, y);
}

void PhysicsWorld_SetUpdateSpeed(CPhysicsScene* scene, int32_t stepsPerSecond)
{
    scene->m_updateSpeed = stepsPerSecond;
}

void PhysicsWorld_SetIterations(CPhysicsScene* scene, int32_t iterations)
{
    scene->m_iterations = iterations;
}

void PhysicsWorld_DrawDebug(CPhysicsScene* scene, uint32_t flags)
{
    scene->DrawDebug(flags);
}

void PhysicsWorld_SetPaused(CPhysicsScene* scene, bool paused)
{
    scene->m_paused = paused;
}

void PhysicsWorld_DrawBodyDebug(CPhysicsBody* body, CPhysicsScene* scene)
{
    // Drawing goes the other way, from the scene's units back to pixels, hence the inverse ratio.
    if (body && scene) body->DrawDebug(scene->InverseRatio());
}

int32_t FixtureTemplate_CreateId()
{
    // Only the id leaves this function, so the caller must keep it to delete the template later.
    return FixtureTemplate_Create()->m_id;
}

void FixtureTemplate_DeleteId(int32_t id)
{
    FixtureTemplate_Delete(id);
}

// Works one way: no function here clears the flag again.
void FixtureTemplate_SetKinematic(CFixtureTemplate* t)
{
    t->m_kinematic = true;
}

void FixtureTemplate_SetAwake(CFixtureTemplate* t, bool awake)
{
    t->m_awake = awake;
}

void FixtureTemplate_SetLinearDamping(CFixtureTemplate* t, float damping)
{
    t->m_linearDamping = damping;
}

void FixtureTemplate_SetAngularDamping(CFixtureTemplate* t, float damping)
{
    t->m_angularDamping = damping;
}

void FixtureTemplate_SetPolygon(CFixtureTemplate* t)
{
    t->SetPolygonShape();
}

void FixtureTemplate_SetChain(CFixtureTemplate* t, bool loop)
{
    t->SetChainShape(loop);
}

void FixtureTemplate_SetCircleIn(CFixtureTemplate* t, CPhysicsScene* scene, float radius)
{
    // With a ratio of 0.1, a radius of 32 pixels becomes 3.2.
    t->SetCircleShape(radius * scene->m_ratio);
}

void FixtureTemplate_SetBoxIn(CFixtureTemplate* t, CPhysicsScene* scene, float halfWidth, float halfHeight)
{
    // Both sizes are half extents: a box 64 by 32 pixels comes in as 32 and 16, and at a ratio of
    // 0.1 is set as 3.2 and 1.6.
    t->SetBoxShape(halfWidth * scene->m_ratio, halfHeight * scene->m_ratio);
}

void FixtureTemplate_SetEdgeIn(CFixtureTemplate* t, CPhysicsScene* scene, float x1, float y1, float x2, float y2)
{
    // One ratio serves both axes, so scaling keeps the edge's direction.
    const float r = scene->m_ratio;
    t->SetEdgeShape(x1 * r, y1 * r, x2 * r, y2 * r);
}

void FixtureTemplate_AddPointIn(CFixtureTemplate* t, CPhysicsScene* scene, float x, float y)
{
    // The point is scaled before the template judges it, and only a false answer leads to the
    // report.
    if (!t->AddPoint(x * scene->m_ratio, y * scene->m_ratio))
        Error_ReportRuntime("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points",
                            false);
}

void PhysicsBody_SetMassIn(CPhysicsBody* body, CPhysicsScene* scene, float mass, float x, float y, float inertia)
{
    // Only the centre is a pixel position. At a ratio of 0.1, a centre of (10, 20) becomes (1, 2),
    // while mass and inertia arrive as given.
    body->SetMassData(mass, x * scene->m_ratio, y * scene->m_ratio, inertia);
}

void PhysicsBody_Torque(CPhysicsBody* body, float torque)
{
    body->ApplyTorque(torque);
}

void PhysicsBody_AngularImpulse(CPhysicsBody* body, float impulse)
{
    body->ApplyAngularImpulse(impulse);
}

void PhysicsBody_ForceAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float fx, float fy)
{
    // Only the point is scaled: at a ratio of 0.1, a force of (0, 50) at pixel (100, 40) acts at
    // (10, 4), still as (0, 50).
    body->ApplyForce(x * scene->m_ratio, y * scene->m_ratio, fx, fy);
}

void PhysicsBody_ImpulseAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float ix, float iy)
{
    body->ApplyImpulse(x * scene->m_ratio, y * scene->m_ratio, ix, iy);
}

void PhysicsBody_LocalForceAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float fx, float fy)
{
    // The point is relative to the body, but it is still in pixels and needs the same scaling.
    body->ApplyLocalForce(x * scene->m_ratio, y * scene->m_ratio, fx, fy);
}

void PhysicsBody_LocalImpulseAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float ix, float iy)
{
    body->ApplyLocalImpulse(x * scene->m_ratio, y * scene->m_ratio, ix, iy);
}

float PhysicsBody_FixtureFriction(CPhysicsBody* body, int32_t number)
{
    return body->GetFriction(number);
}

float PhysicsBody_FixtureDensity(CPhysicsBody* body, int32_t number)
{
    return body->GetDensity(number);
}

float PhysicsBody_FixtureRestitution(CPhysicsBody* body, int32_t number)
{
    return body->GetRestitution(number);
}

void PhysicsBody_SetFixtureFriction(CPhysicsBody* body, int32_t number, float value)
{
    body->SetFriction(number, value);
}

void PhysicsBody_SetFixtureDensity(CPhysicsBody* body, int32_t number, float value)
{
    body->SetDensity(number, value);
}

void PhysicsBody_SetFixtureRestitution(CPhysicsBody* body, int32_t number, float value)
{
    body->SetRestitution(number, value);
}

void PhysicsJoint_SetMotor(CPhysicsJoint* joint, bool on)
{
    joint->EnableMotor(on);
}

double PhysicsJoint_Value(CPhysicsJoint* joint, int32_t selector)
{
    return joint->GetValue(selector);
}

void PhysicsJoint_ChangeValue(CPhysicsJoint* joint, int32_t selector, float value)
{
    joint->SetValue(selector, value);
}

void PhysicsJoint_DeleteId(int32_t id)
{
    // The joint supplies its own scene, so the caller needs no scene pointer and cannot pass the
    // wrong one.
    if (CPhysicsJoint* j = PhysicsJoint_Get(id)) PhysicsJoint_Delete(j->m_scene, j->m_id);
}
