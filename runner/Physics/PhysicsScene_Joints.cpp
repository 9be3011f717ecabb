// Joint creation from script values: positions and lengths in pixels,
// converted with the scene's ratio; most other values pass unconverted.
#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include "Physics/Physics.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsScene.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// The gate each joint creator passes before reading the bodies' Box2D pointers. It also wakes both
// bodies, so that a new joint acts on them at once; that happens only when every test has passed.
bool Usable(CPhysicsScene* scene, CPhysicsBody* a, CPhysicsBody* b)
{
    if (!a || !b || !a->m_body || !b->m_body) return false;
    // Both bodies must live in this world.
    if (a->m_scene != scene || b->m_scene != scene) return false;
    Physics_Assert(!scene->World()->IsLocked(), "IsLocked() == false");
    // Box2D cannot create joints during a step, so a locked world refuses here even if the
    // assertion returns.
    if (scene->World()->IsLocked()) return false;
    a->m_body->SetAwake(true);
    b->m_body->SetAwake(true);
    return true;
}

// Creates the joint in the world and registers it in the joint table, whose id is what scripts
// hold. Returns -1 if the world made no joint.
int32_t Make(CPhysicsScene* scene, const b2JointDef& def, int32_t kind, float frequency = 0, float damping = 0)
{
    b2Joint* j = scene->World()->CreateJoint(&def);
    if (!j) return -1;
    CPhysicsJoint* r = PhysicsJoint_Create(scene, j, kind);
    // The spring values are stored before PhysicsJoint_ApplySpring, which receives nothing but the
    // joint record. Other kinds keep the values without applying them.
    r->m_frequency = frequency;
    r->m_dampingRatio = damping;
    if (kind == JOINT_DISTANCE || kind == JOINT_WHEEL || kind == JOINT_WELD) PhysicsJoint_ApplySpring(r);
    return r->m_id;
}

} // namespace

int32_t CPhysicsScene::CreateDistanceJoint(CPhysicsBody* a, CPhysicsBody* b, float x1, float y1, float x2, float y2,
                                           bool collide)
{
    if (!Usable(this, a, b)) return -1;
    b2DistanceJointDef d;
    const float r = m_ratio;
    // Initialize takes the joint's length from the distance between the anchors. At a ratio of
    // 0.1, anchors (0, 0) and (30, 40) become (0, 0) and (3, 4), giving a length of 5 metres.
    d.Initialize(a->m_body, b->m_body, b2Vec2(x1 * r, y1 * r), b2Vec2(x2 * r, y2 * r));
    d.collideConnected = collide;
    return Make(this, d, JOINT_DISTANCE, 0, 0);
}

int32_t CPhysicsScene::CreateRopeJoint(CPhysicsBody* a, CPhysicsBody* b, float x1, float y1, float x2, float y2,
                                       float maxLength, bool collide)
{
    if (!Usable(this, a, b)) return -1;
    // A rope: a distance joint free below its maximum length.
    b2DistanceJointDef d;
    const float r = m_ratio;
    d.bodyA = a->m_body;
    d.bodyB = b->m_body;
    // Initialize is not used, as it would take the length from the anchors. GetLocalPoint fixes
    // each anchor to its body as the body stands now.
    d.localAnchorA = a->m_body->GetLocalPoint(b2Vec2(x1 * r, y1 * r));
    d.localAnchorB = b->m_body->GetLocalPoint(b2Vec2(x2 * r, y2 * r));
    // With a minimum of 0 and no stiffness, the bodies move freely until the maximum is reached.
    // At a ratio of 0.1, 200 pixels allow 20 metres.
    d.maxLength = maxLength * r;
    d.minLength = 0;
    d.length = d.maxLength;
    d.stiffness = 0;
    d.collideConnected = collide;
    b2Joint* j = World()->CreateJoint(&d);
    return j ? PhysicsJoint_Create(this, j, JOINT_ROPE)->m_id : -1;
}

int32_t CPhysicsScene::CreateRevoluteJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float lower,
                                           float upper, bool limit, float maxTorque, float speed, bool motor,
                                           bool collide)
{
    if (!Usable(this, a, b)) return -1;
    b2RevoluteJointDef d;
    // Initialize also records the bodies' present relative angle, so the limits below count from
    // their pose at creation.
    d.Initialize(a->m_body, b->m_body, b2Vec2(x * m_ratio, y * m_ratio));
    // Box2D wants radians: a limit of 90 degrees becomes about 1.571. The motor speed is passed on
    // as given.
    d.lowerAngle = lower * kPi / 180.0f;
    d.upperAngle = upper * kPi / 180.0f;
    d.enableLimit = limit;
    d.maxMotorTorque = maxTorque;
    d.motorSpeed = speed;
    d.enableMotor = motor;
    d.collideConnected = collide;
    return Make(this, d, JOINT_REVOLUTE);
}

int32_t CPhysicsScene::CreatePrismaticJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float axisX,
                                            float axisY, float lower, float upper, bool limit, float maxForce,
                                            float speed, bool motor, bool collide)
{
    if (!Usable(this, a, b)) return -1;
    b2PrismaticJointDef d;
    // Only the direction counts: (3, 4) becomes (0.6, 0.8). Initialize stores it in the first
    // body's frame, so the axis turns with that body.
    b2Vec2 axis(axisX, axisY);
    // The library needs a direction; a zero axis keeps its default.
    if (axis.LengthSquared() > 0) axis.Normalize();
    else axis.Set(1, 0);
    d.Initialize(a->m_body, b->m_body, b2Vec2(x * m_ratio, y * m_ratio), axis);
    // The limits are distances along the axis, so they are scaled like positions; the force and
    // speed are not.
    d.lowerTranslation = lower * m_ratio;
    d.upperTranslation = upper * m_ratio;
    d.enableLimit = limit;
    d.maxMotorForce = maxForce;
    d.motorSpeed = speed;
    d.enableMotor = motor;
    d.collideConnected = collide;
    return Make(this, d, JOINT_PRISMATIC);
}

// Box2D keeps the first rope length plus ratio times the second constant. With a ratio of 2,
// lengthening the second side by 1 metre shortens the first by 2.
int32_t CPhysicsScene::CreatePulleyJoint(CPhysicsBody* a, CPhysicsBody* b, float gx1, float gy1, float gx2,
                                         float gy2, float lx1, float ly1, float lx2, float ly2, float ratio,
                                         bool collide)
{
    if (!Usable(this, a, b)) return -1;
    // The library divides by the ratio.
    if (!(ratio > b2_epsilon)) return -1;
    b2PulleyJointDef d;
    const float r = m_ratio;
    // Initialize measures both rope lengths from world points, so the anchors given in each body's
    // own frame are first turned into world points.
    d.Initialize(a->m_body, b->m_body, b2Vec2(gx1 * r, gy1 * r), b2Vec2(gx2 * r, gy2 * r),
                 a->m_body->GetWorldPoint(b2Vec2(lx1, ly1)), b->m_body->GetWorldPoint(b2Vec2(lx2, ly2)), ratio);
    d.collideConnected = collide;
    return Make(this, d, JOINT_PULLEY);
}

int32_t CPhysicsScene::CreateWheelJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float axisX,
                                        float axisY, bool motor, float maxTorque, float speed, float frequency,
                                        float damping, bool collide)
{
    if (!Usable(this, a, b)) return -1;
    b2WheelJointDef d;
    b2Vec2 axis(axisX, axisY);
    if (axis.LengthSquared() > 0) axis.Normalize();
    else axis.Set(1, 0);
    d.Initialize(a->m_body, b->m_body, b2Vec2(x * m_ratio, y * m_ratio), axis);
    d.enableMotor = motor;
    d.maxMotorTorque = maxTorque;
    d.motorSpeed = speed;
    d.collideConnected = collide;
    // Frequency and damping have no place in the definition here; Make applies them once the joint
    // exists.
    return Make(this, d, JOINT_WHEEL, frequency, damping);
}

// Couples two existing joints so that the first one's coordinate plus ratio times the second's
// stays constant. The coordinate is an angle for a revolute joint and a translation for a
// prismatic one.
int32_t CPhysicsScene::CreateGearJoint(CPhysicsBody* a, CPhysicsBody* b, int32_t joint1, int32_t joint2, float ratio)
{
    CPhysicsJoint* j1 = PhysicsJoint_Get(joint1);
    CPhysicsJoint* j2 = PhysicsJoint_Get(joint2);
    // The lookup takes an id alone, so a joint of another scene can be found and must be turned
    // away here.
    if (!j1 || !j2 || j1->m_scene != this || j2->m_scene != this) return -1;
    auto gearable = [](int32_t k) { return k == JOINT_REVOLUTE || k == JOINT_PRISMATIC; };
    // Box2D gears accept these two kinds and no others. Testing before Usable leaves the bodies
    // asleep when the request is refused.
    if (!gearable(j1->m_kind) || !gearable(j2->m_kind)) return -1;
    if (!Usable(this, a, b)) return -1;
    b2GearJointDef d;
    d.bodyA = a->m_body;
    d.bodyB = b->m_body;
    // The gear keeps pointers to both joints, so it has to be destroyed before either of them.
    d.joint1 = j1->m_joint;
    d.joint2 = j2->m_joint;
    d.ratio = ratio;
    d.collideConnected = false;
    return Make(this, d, JOINT_GEAR);
}

// Both bodies are welded at one shared world point. The spring values go through Make, as for a
// wheel joint.
int32_t CPhysicsScene::CreateWeldJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float referenceAngle,
                                       float frequency, float damping, bool collide)
{
    if (!Usable(this, a, b)) return -1;
    b2WeldJointDef d;
    d.Initialize(a->m_body, b->m_body, b2Vec2(x * m_ratio, y * m_ratio));
    d.referenceAngle = -referenceAngle * 180.0f / kPi;
    d.collideConnected = collide;
    return Make(this, d, JOINT_WELD, frequency, damping);
}

int32_t CPhysicsScene::CreateFrictionJoint(CPhysicsBody* a, CPhysicsBody* b, float x, float y, float maxForce,
                                           float maxTorque, bool collide)
{
    if (!Usable(this, a, b)) return -1;
    b2FrictionJointDef d;
    d.Initialize(a->m_body, b->m_body, b2Vec2(x * m_ratio, y * m_ratio));
    // These are upper bounds on the friction the joint may apply, not constant forces, and they
    // are passed on unscaled.
    d.maxForce = maxForce;
    d.maxTorque = maxTorque;
    d.collideConnected = collide;
    return Make(this, d, JOINT_FRICTION);
}

// The scene goes along with the id because the joint table is not held per scene.
bool CPhysicsScene::DeleteJoint(int32_t id)
{
    return PhysicsJoint_Delete(this, id);
}
