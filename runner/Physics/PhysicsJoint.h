// Joint records: a script id tied to a world joint and the scene that made
// it. Ids come from one process-wide counter from 1 and are never reused.
#pragma once
#include <cstdint>

class b2Joint;
class CPhysicsScene;

// The script's joint kinds use the library's numbering.
enum PhysicsJointKind : int32_t {
    JOINT_REVOLUTE = 1,
    JOINT_PRISMATIC = 2,
    JOINT_DISTANCE = 3,
    JOINT_PULLEY = 4,
    JOINT_GEAR = 6,
    JOINT_WHEEL = 7,
    JOINT_WELD = 8,
    JOINT_FRICTION = 9,
    JOINT_ROPE = 10,
};

class CPhysicsJoint {
public:
    CPhysicsScene* m_scene;
    b2Joint* m_joint;
    int32_t m_id;
    int32_t m_kind;
    // Spring values the library keeps as stiffness and damping.
    float m_frequency = 0, m_dampingRatio = 0;

    void EnableMotor(bool on);
    double GetValue(int32_t selector) const;
    void SetValue(int32_t selector, float value);
};

CPhysicsJoint* PhysicsJoint_Create(CPhysicsScene* scene, b2Joint* joint, int32_t kind);
CPhysicsJoint* PhysicsJoint_Get(int32_t id);
CPhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint);
// Deletes the record and its world joint in the scene that owns it; false
// for an id not in the table or a joint of another scene.
bool PhysicsJoint_Delete(CPhysicsScene* scene, int32_t id);
// Deletes the record of a world joint (or the joint alone when it has none).
void PhysicsJoint_DeleteWorldJoint(CPhysicsScene* scene, b2Joint* joint);
// Every record of a scene, with its world joints (the scene is going).
void PhysicsJoint_DeleteAllOf(CPhysicsScene* scene);
// Every record, at process exit; world joints are not touched.
void PhysicsJoint_FreeAll();
void PhysicsJoint_ApplySpring(CPhysicsJoint* record);
