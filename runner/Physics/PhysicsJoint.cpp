/*
 * Keeps script-visible records for world joints in one table shared by all scenes, and reads or
 * changes joint properties through numbered selectors. Creation stores a record under a fresh id;
 * deletion removes any gears built on the joint, then the table entry, the world joint and the
 * record, in that order. Property access casts the joint by the record's kind, so the kind must
 * match the real joint type. Spring settings live in the record as frequency and damping ratio and
 * are converted to the library's stiffness and damping when applied.
 */
#include "Physics/PhysicsJoint.h"

#include <box2d/b2_body.h>
#include <box2d/b2_distance_joint.h>
#include <box2d/b2_friction_joint.h>
#include <box2d/b2_gear_joint.h>
#include <box2d/b2_joint.h>
#include <box2d/b2_prismatic_joint.h>
#include <box2d/b2_pulley_joint.h>
#include <box2d/b2_revolute_joint.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_wheel_joint.h>
#include <box2d/b2_world.h>

#include <map>
#include <vector>

#include "Physics/PhysicsScene.h"

namespace {

// Owns the records: an entry is erased together with deleting its record. The local static is
// built on first use, so it does not depend on initialisation order between source files.
std::map<int32_t, CPhysicsJoint*>& Table()
{
    static std::map<int32_t, CPhysicsJoint*> table;
    return table;
}
int32_t g_NextId = 1;
constexpr float kPi = 3.14159265358979323846f;

float InverseStep(const CPhysicsScene* scene)
{
    // A zero speed gives 0, so the reaction and motor forces computed from it read as 0 instead of
    // dividing by zero. A value of 0.02 gives 50.
    return scene->m_updateSpeed != 0 ? float(1.0 / double(scene->m_updateSpeed)) : 0.0f;
}

bool HasMotor(int32_t kind)
{
    return kind == JOINT_REVOLUTE || kind == JOINT_PRISMATIC || kind == JOINT_WHEEL;
}

// The solver skips sleeping bodies. Both ends are woken even when the new motor setting equals the
// old one.
void WakeBoth(b2Joint* j)
{
    j->GetBodyA()->SetAwake(true);
    j->GetBodyB()->SetAwake(true);
}

// Gear joints hold their two joints: they go first.
void DeleteGearsUsing(b2Joint* joint)
{
    // Ids are collected first because PhysicsJoint_Delete erases from the table, which would
    // invalidate the iterator of a loop still running over it.
    std::vector<int32_t> gears;
    for (auto& [id, r] : Table()) {
        if (r->m_kind != JOINT_GEAR) continue;
        auto* g = static_cast<b2GearJoint*>(r->m_joint);
        if (g->GetJoint1() == joint || g->GetJoint2() == joint) gears.push_back(id);
    }
    // Each gear is deleted through its own scene, so the ownership check in PhysicsJoint_Delete
    // passes. That call comes back here for the gear itself, but gears are not built on gears, so
    // the recursion stops there.
    for (int32_t id : gears) PhysicsJoint_Delete(Table()[id]->m_scene, id);
}

} // namespace

CPhysicsJoint* PhysicsJoint_Create(CPhysicsScene* scene, b2Joint* joint, int32_t kind)
{
    // The braces fill the first four members in declaration order, so reordering the fields of
    // CPhysicsJoint would break this. The spring values start at 0.
    auto* r = new CPhysicsJoint{scene, joint, g_NextId++, kind};
    Table()[r->m_id] = r;
    return r;
}

CPhysicsJoint* PhysicsJoint_Get(int32_t id)
{
    auto it = Table().find(id);
    return it == Table().end() ? nullptr : it->second;
}

// Linear search over the records of all scenes; null means the joint has no record.
CPhysicsJoint* PhysicsJoint_FindByJoint(const b2Joint* joint)
{
    for (auto& [id, r] : Table())
        if (r->m_joint == joint) return r;
    return nullptr;
}

bool PhysicsJoint_Delete(CPhysicsScene* scene, int32_t id)
{
    CPhysicsJoint* r = PhysicsJoint_Get(id);
    // A joint is only ever destroyed in the world that owns it.
    if (!r || r->m_scene != scene) return false;
    // Must run while the joint still exists: a gear keeps pointers to its two joints and would be
    // left with a dangling one.
    DeleteGearsUsing(r->m_joint);
    Table().erase(id);
    scene->World()->DestroyJoint(r->m_joint);
    delete r;
    return true;
}

// Both paths remove dependent gears first. A joint with a record is handled by
// PhysicsJoint_Delete, which leaves it alone if the record belongs to another scene.
void PhysicsJoint_DeleteWorldJoint(CPhysicsScene* scene, b2Joint* joint)
{
    if (CPhysicsJoint* r = PhysicsJoint_FindByJoint(joint)) {
        PhysicsJoint_Delete(scene, r->m_id);
        return;
    }
    DeleteGearsUsing(joint);
    scene->World()->DestroyJoint(joint);
}

void PhysicsJoint_DeleteAllOf(CPhysicsScene* scene)
{
    // Gears before the joints they hold.
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 selects gears (true == true) and pass 1 the rest (false == false). The ids are
        // copied out because each deletion changes the table.
        std::vector<int32_t> ids;
        for (auto& [id, r] : Table())
            if (r->m_scene == scene && ((r->m_kind == JOINT_GEAR) == (pass == 0))) ids.push_back(id);
        for (int32_t id : ids) PhysicsJoint_Delete(scene, id);
    }
}

void PhysicsJoint_FreeAll()
{
    // The id counter is not reset, so records made afterwards still get new ids.
    for (auto& [id, r] : Table()) delete r;
    Table().clear();
}

void CPhysicsJoint::EnableMotor(bool on)
{
    // Checked before waking, so a joint without a motor leaves its bodies asleep.
    if (!HasMotor(m_kind)) return;
    WakeBoth(m_joint);
    switch (m_kind) {
    case JOINT_REVOLUTE: static_cast<b2RevoluteJoint*>(m_joint)->EnableMotor(on); break;
    case JOINT_PRISMATIC: static_cast<b2PrismaticJoint*>(m_joint)->EnableMotor(on); break;
    case JOINT_WHEEL: static_cast<b2WheelJoint*>(m_joint)->EnableMotor(on); break;
    default: break;
    }
}

// Reads one property by selector; one that does not apply to the joint's kind gives 0. Lengths and
// anchor positions are multiplied by the inverse ratio: with an inverse ratio of 10, a length of 2
// metres reads as 20.
double CPhysicsJoint::GetValue(int32_t selector) const
{
    // Lengths and steps come from the joint's own scene, which outlives it.
    const float inv = m_scene->InverseRatio();
    const float invStep = InverseStep(m_scene);
    b2Joint* j = m_joint;
    // At most one of these three is non-null, so the cases below can test the pointer instead of
    // the kind.
    auto* rev = m_kind == JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* pri = m_kind == JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* whl = m_kind == JOINT_WHEEL ? static_cast<b2WheelJoint*>(j) : nullptr;
    switch (selector) {
    case 0: return j->GetAnchorA().x * inv;
    case 1: return j->GetAnchorA().y * inv;
    case 2: return j->GetAnchorB().x * inv;
    case 3: return j->GetAnchorB().y * inv;
    case 4: return j->GetReactionForce(invStep).x;
    case 5: return j->GetReactionForce(invStep).y;
    case 6: return j->GetReactionTorque(invStep);
    case 7:
        if (rev) return rev->GetMotorSpeed();
        if (pri) return pri->GetMotorSpeed();
        if (whl) return whl->GetMotorSpeed();
        return 0;
    case 8:
        if (rev) return rev->GetJointAngle();
        if (m_kind == JOINT_WELD) return static_cast<b2WeldJoint*>(j)->GetReferenceAngle();
        return 0;
    case 9:
        if (rev) return rev->GetMotorTorque(invStep);
        if (whl) return whl->GetMotorTorque(invStep);
        return 0;
    case 10:
        if (rev) return rev->GetMaxMotorTorque();
        if (whl) return whl->GetMaxMotorTorque();
        return 0;
    case 11:
        if (pri) return pri->GetJointTranslation() * inv;
        if (whl) return whl->GetJointTranslation() * inv;
        return 0;
    case 12:
        if (pri) return pri->GetJointSpeed();
        if (whl) return whl->GetJointLinearSpeed();
        return 0;
    case 13: return pri ? pri->GetMotorForce(invStep) : 0;
    case 14: return pri ? pri->GetMaxMotorForce() : 0;
    case 15:
        if (m_kind == JOINT_DISTANCE) return static_cast<b2DistanceJoint*>(j)->GetLength() * inv;
        if (m_kind == JOINT_PULLEY) return static_cast<b2PulleyJoint*>(j)->GetLengthA() * inv;
        return 0;
    case 16: return m_kind == JOINT_PULLEY ? static_cast<b2PulleyJoint*>(j)->GetLengthB() * inv : 0;
    case 17:
        // Answered from the record, because the library holds only the derived stiffness and
        // damping.
        return (m_kind == JOINT_DISTANCE || m_kind == JOINT_WHEEL || m_kind == JOINT_WELD) ? m_dampingRatio : 0;
    case 18:
        return (m_kind == JOINT_DISTANCE || m_kind == JOINT_WHEEL || m_kind == JOINT_WELD) ? m_frequency : 0;
    // The library keeps limits in radians: about 1.5708 reads as 90 degrees.
    case 19: return rev ? rev->GetLowerLimit() * 180.0f / kPi : 0;
    case 20: return rev ? rev->GetUpperLimit() * 180.0f / kPi : 0;
    case 21: return rev ? (rev->IsLimitEnabled() ? 1 : 0) : 0;
    // A rope is held as a distance joint whose maximum length is the limit.
    case 22: return m_kind == JOINT_ROPE ? static_cast<b2DistanceJoint*>(j)->GetMaxLength() * inv : 0;
    case 23: return m_kind == JOINT_FRICTION ? static_cast<b2FrictionJoint*>(j)->GetMaxTorque() : 0;
    case 24: return m_kind == JOINT_FRICTION ? static_cast<b2FrictionJoint*>(j)->GetMaxForce() : 0;
    default: return 0;
    }
}

namespace {

// A distance joint without a spring holds its length rigidly; with one it
// springs about it.
void DistanceBounds(b2DistanceJoint* d)
{
    // The range is opened first because the library clamps each bound against the other. With old
    // bounds of 2 and 2, setting the minimum to 5 directly would leave it at 2.
    d->SetMaxLength(b2_maxFloat);
    d->SetMinLength(0);
    if (d->GetStiffness() > 0) return;
    d->SetMinLength(d->GetLength());
    d->SetMaxLength(d->GetLength());
}

// Frequency and damping ratio become the library's stiffness and damping.
void ApplySpring(CPhysicsJoint* r)
{
    b2Joint* j = r->m_joint;
    float stiffness = 0, damping = 0;
    // A weld's spring acts on rotation, so it is worked out from the bodies' inertia; the other
    // kinds use mass. Two bodies of mass 1 at frequency 1 give a linear stiffness of about 19.7.
    // The result holds for the masses at this moment, so it must be applied again if they change.
    if (r->m_kind == JOINT_WELD) b2AngularStiffness(stiffness, damping, r->m_frequency, r->m_dampingRatio,
                                                    j->GetBodyA(), j->GetBodyB());
    else b2LinearStiffness(stiffness, damping, r->m_frequency, r->m_dampingRatio, j->GetBodyA(), j->GetBodyB());
    switch (r->m_kind) {
    case JOINT_DISTANCE:
        static_cast<b2DistanceJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2DistanceJoint*>(j)->SetDamping(damping);
        // Needed after the stiffness is set: frequency 0 gives stiffness 0, which makes the joint
        // rigid, and a positive one frees its length.
        DistanceBounds(static_cast<b2DistanceJoint*>(j));
        break;
    case JOINT_WHEEL:
        static_cast<b2WheelJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2WheelJoint*>(j)->SetDamping(damping);
        break;
    case JOINT_WELD:
        static_cast<b2WeldJoint*>(j)->SetStiffness(stiffness);
        static_cast<b2WeldJoint*>(j)->SetDamping(damping);
        break;
    default: break;
    }
}

} // namespace

// Entry point for code outside this file that fills in the record's spring values directly and
// then needs them passed to the joint.
void PhysicsJoint_ApplySpring(CPhysicsJoint* r)
{
    ApplySpring(r);
}

// Uses the same selector numbers as GetValue, but only some can be written; measured values such
// as anchors and reaction forces are ignored.
void CPhysicsJoint::SetValue(int32_t selector, float value)
{
    b2Joint* j = m_joint;
    auto* rev = m_kind == JOINT_REVOLUTE ? static_cast<b2RevoluteJoint*>(j) : nullptr;
    auto* pri = m_kind == JOINT_PRISMATIC ? static_cast<b2PrismaticJoint*>(j) : nullptr;
    auto* whl = m_kind == JOINT_WHEEL ? static_cast<b2WheelJoint*>(j) : nullptr;
    const bool spring = m_kind == JOINT_DISTANCE || m_kind == JOINT_WHEEL || m_kind == JOINT_WELD;
    switch (selector) {
    case 7:
        if (!HasMotor(m_kind)) return;
        WakeBoth(j);
        if (rev) rev->SetMotorSpeed(value);
        if (pri) pri->SetMotorSpeed(value);
        if (whl) whl->SetMotorSpeed(value);
        return;
    case 10:
        if (rev) rev->SetMaxMotorTorque(value);
        if (whl) whl->SetMaxMotorTorque(value);
        return;
    case 14:
        if (pri) pri->SetMaxMotorForce(value);
        return;
    case 15:
        if (m_kind == JOINT_DISTANCE) {
            auto* d = static_cast<b2DistanceJoint*>(j);
            d->SetLength(value);
            // A rigid joint is held by its minimum and maximum, so without this it would keep its
            // old length.
            DistanceBounds(d);
        }
        return;
    case 17:
        if (spring) {
            m_dampingRatio = value;
            // Damping depends on both frequency and ratio, so changing either recomputes the pair.
            ApplySpring(this);
        }
        return;
    case 18:
        if (spring) {
            m_frequency = value;
            ApplySpring(this);
        }
        return;
    case 19:
        // The library sets both limits together, so the other one is read back and passed again.
        // It requires lower <= upper; to move both upwards, set the upper limit first.
        if (rev) rev->SetLimits(value * kPi / 180.0f, rev->GetUpperLimit());
        return;
    case 20:
        if (rev) rev->SetLimits(rev->GetLowerLimit(), value * kPi / 180.0f);
        return;
    case 21:
        // The flag arrives as a float, so anything above 0.5 counts as on.
        if (rev) rev->EnableLimit(value > 0.5f);
        return;
    case 22:
        if (m_kind == JOINT_ROPE) static_cast<b2DistanceJoint*>(j)->SetMaxLength(value);
        return;
    case 23:
        if (m_kind == JOINT_FRICTION) static_cast<b2FrictionJoint*>(j)->SetMaxTorque(value);
        return;
    case 24:
        if (m_kind == JOINT_FRICTION) static_cast<b2FrictionJoint*>(j)->SetMaxForce(value);
        return;
    default: return;
    }
}
