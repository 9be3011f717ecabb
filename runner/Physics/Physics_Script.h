// The physics world, fixture templates, bodies and joints as scripts change
// them: each function acts on the scene, template, body or joint the caller
// found, and scales positions and sizes from pixels by the scene's ratio.
#pragma once
#include <cstdint>

class CPhysicsScene;
class CPhysicsBody;
class CPhysicsJoint;
class CFixtureTemplate;

void PhysicsWorld_SetGravity(CPhysicsScene* scene, float x, float y);
void PhysicsWorld_SetUpdateSpeed(CPhysicsScene* scene, int32_t stepsPerSecond);
void PhysicsWorld_SetIterations(CPhysicsScene* scene, int32_t iterations);
void PhysicsWorld_DrawDebug(CPhysicsScene* scene, uint32_t flags);
void PhysicsWorld_SetPaused(CPhysicsScene* scene, bool paused);
// Draws the body's outline; nothing without a body or a scene.
void PhysicsWorld_DrawBodyDebug(CPhysicsBody* body, CPhysicsScene* scene);

// A new template's id.
int32_t FixtureTemplate_CreateId();
// Deletes the template; an id naming none does nothing.
void FixtureTemplate_DeleteId(int32_t id);
void FixtureTemplate_SetKinematic(CFixtureTemplate* t);
void FixtureTemplate_SetAwake(CFixtureTemplate* t, bool awake);
void FixtureTemplate_SetLinearDamping(CFixtureTemplate* t, float damping);
void FixtureTemplate_SetAngularDamping(CFixtureTemplate* t, float damping);
void FixtureTemplate_SetPolygon(CFixtureTemplate* t);
void FixtureTemplate_SetChain(CFixtureTemplate* t, bool loop);
// Shapes sized in pixels.
void FixtureTemplate_SetCircleIn(CFixtureTemplate* t, CPhysicsScene* scene, float radius);
void FixtureTemplate_SetBoxIn(CFixtureTemplate* t, CPhysicsScene* scene, float halfWidth, float halfHeight);
void FixtureTemplate_SetEdgeIn(CFixtureTemplate* t, CPhysicsScene* scene, float x1, float y1, float x2, float y2);
// Adds a point in pixels; a point the shape cannot take is reported.
void FixtureTemplate_AddPointIn(CFixtureTemplate* t, CPhysicsScene* scene, float x, float y);

// Mass and centre (pixels) of a body.
void PhysicsBody_SetMassIn(CPhysicsBody* body, CPhysicsScene* scene, float mass, float x, float y, float inertia);
void PhysicsBody_Torque(CPhysicsBody* body, float torque);
void PhysicsBody_AngularImpulse(CPhysicsBody* body, float impulse);
// Forces and impulses at a point in pixels (world or body coordinates).
void PhysicsBody_ForceAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float fx, float fy);
void PhysicsBody_ImpulseAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float ix, float iy);
void PhysicsBody_LocalForceAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float fx, float fy);
void PhysicsBody_LocalImpulseAt(CPhysicsBody* body, CPhysicsScene* scene, float x, float y, float ix, float iy);
// A bound fixture's values, by its number on the body.
float PhysicsBody_FixtureFriction(CPhysicsBody* body, int32_t number);
float PhysicsBody_FixtureDensity(CPhysicsBody* body, int32_t number);
float PhysicsBody_FixtureRestitution(CPhysicsBody* body, int32_t number);
void PhysicsBody_SetFixtureFriction(CPhysicsBody* body, int32_t number, float value);
void PhysicsBody_SetFixtureDensity(CPhysicsBody* body, int32_t number, float value);
void PhysicsBody_SetFixtureRestitution(CPhysicsBody* body, int32_t number, float value);

void PhysicsJoint_SetMotor(CPhysicsJoint* joint, bool on);
double PhysicsJoint_Value(CPhysicsJoint* joint, int32_t selector);
void PhysicsJoint_ChangeValue(CPhysicsJoint* joint, int32_t selector, float value);
// Deletes the joint in the world that holds it (a kept room's, perhaps);
// an id naming none does nothing.
void PhysicsJoint_DeleteId(int32_t id);
