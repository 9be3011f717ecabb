// The joint builtins: creation between two instances' bodies, values,
// motors and deletion by joint id.
#include <cstdio>

#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Physics_Common.h"
#include "Object/Instance_Table.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsScene.h"

namespace {

// Passes the value on without scaling. Joint anchors and lengths therefore reach the scene's
// Create functions in the units the script used, unlike the points in the force builtins.
float F(RValue* a, int i)
{
    return PhysicsFn_F(a, i);
}
bool B(RValue* a, int i)
{
    return Arg_GetBool(a, i);
}

// Shared by Joint() and F_JointGear, the two places that report an unknown joint id.
const char* const kNoJoint = "A joint does not exist";

// The instance an argument names: -1 the caller (also for the second
// argument), -2 the other instance, below 100000 an object's first
// instance, else an instance id.
CInstance* FindInstance(int32_t value, CInstance* self, CInstance* other)
{
    // Stays null when a branch finds nothing, including when self or other is itself null, so the
    // single check below covers all the cases.
    CInstance* found = nullptr;
    if (value == -1) found = self;
    else if (value == -2) found = other;
    else if (value < 100000) {
        // A value of 5 walks the instances of object 5, while 100007 goes to Instance_Find. The
        // walk skips destroyed and deactivated instances; the lookup by id has no such filter
        // here.
        PhysicsFn_ForTargets(value, self, other, [&](CInstance* inst) {
            found = inst;
            // Stops at the first live instance; returning true would leave the last one in found.
            return false;
        });
    } else found = Instance_Find(value);
    if (!found) {
        char message[256];
        std::snprintf(message, sizeof message, "Unable to find instance: %d", value);
        Error_ReportRuntime(message, false);
    }
    return found;
}

// The scene and both bodies, or null after the message for a missing one.
CPhysicsScene* Prepare(RValue* args, CInstance* self, CInstance* other, const char* missing, CPhysicsBody** a,
                       CPhysicsBody** b)
{
    // Common start of the creation builtins. Arguments 0 and 1 name the two instances, and
    // FindInstance has already reported the one it could not find, so returning null is enough.
    CInstance* i1 = FindInstance(PhysicsFn_I(args, 0), self, other);
    if (!i1) return nullptr;
    // Looked up only once the first is found, so a call with two bad values gives one message.
    CInstance* i2 = FindInstance(PhysicsFn_I(args, 1), self, other);
    if (!i2) return nullptr;
    // Fetched but not tested yet, because the check on the bodies needs it to choose its message.
    CPhysicsScene* s = PhysicsFn_Scene();
    *a = i1->m_physicsBody;
    *b = i2->m_physicsBody;
    // Each side needs the wrapper and the m_body inside it before a joint can connect them.
    if (!*a || !*b || !(*a)->m_body || !(*b)->m_body) {
        // Without a world the missing bodies are just a consequence, so the world message wins
        // over the builtin's own.
        Error_ReportRuntime(s ? missing : kNoPhysicsWorld, false);
        return nullptr;
    }
    // Reached when both bodies exist but the current room has no scene. The null return stops the
    // caller even though a and b are already filled in.
    if (!s) Error_ReportRuntime(kNoPhysicsWorld, false);
    return s;
}

// Defines a whole builtin. The call text is pasted after s->, so it can name a, b and args, and
// its arguments are evaluated only after Prepare has succeeded. The result is -1 until the joint
// is made, then whatever the Create function returns. Arguments 0 and 1 are used up by Prepare,
// which is why the calls below start at 2.
#define JOINT_CREATE(name, message, call)                                                                             \
    FUNCTION_BUILTIN(name)                                                                                            \
    {                                                                                                                 \
        RValue_SetReal(result, -1);                                                                                   \
        CPhysicsBody *a = nullptr, *b = nullptr;                                                                      \
        CPhysicsScene* s = Prepare(args, self, other, message, &a, &b);                                               \
        if (!s) return;                                                                                               \
        RValue_SetReal(result, s->call);                                                                              \
    }

const char* const kPulleyMessage =
    "physics_joint_pulley_create: An instance does not have an associated physics representation";

// The highest index read in each of these must stay one below the count in the registration table:
// distance reads up to args 6 and is entered with 7, prismatic up to 12 and is entered with 13.
JOINT_CREATE(F_JointDistance, "physics_joint_distance_create: An instance does not have an associated physics representation",
             CreateDistanceJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6)))
JOINT_CREATE(F_JointRope, "physics_rope_distance_create: An instance does not have an associated physics representation",
             CreateRopeJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), B(args, 7)))
JOINT_CREATE(F_JointRevolute, "physics_joint_revolute_create: An instance does not have an associated physics representation",
             CreateRevoluteJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6), F(args, 7),
                                 F(args, 8), B(args, 9), B(args, 10)))
JOINT_CREATE(F_JointPrismatic, "physics_joint_prismatic_create: An instance does not have an associated physics representation",
             CreatePrismaticJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                                  B(args, 8), F(args, 9), F(args, 10), B(args, 11), B(args, 12)))
JOINT_CREATE(F_JointPulley, kPulleyMessage,
             CreatePulleyJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                               F(args, 8), F(args, 9), F(args, 10), B(args, 11)))
JOINT_CREATE(F_JointWheel, kPulleyMessage,
             CreateWheelJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6), F(args, 7),
                              F(args, 8), F(args, 9), F(args, 10), B(args, 11)))
JOINT_CREATE(F_JointWeld, kPulleyMessage,
             CreateWeldJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), B(args, 7)))
JOINT_CREATE(F_JointFriction, kPulleyMessage,
             CreateFrictionJoint(a, b, F(args, 2), F(args, 3), F(args, 4), F(args, 5), B(args, 6)))

FUNCTION_BUILTIN(F_JointGear)
{
    // Written out instead of using JOINT_CREATE because two more ids have to be checked between
    // Prepare and the Create call.
    RValue_SetReal(result, -1);
    CPhysicsBody *a = nullptr, *b = nullptr;
    CPhysicsScene* s = Prepare(args, self, other,
                               "physics_joint_gear_create: An instance does not have an associated physics representation",
                               &a, &b);
    if (!s) return;
    const int32_t j1 = PhysicsFn_I(args, 2), j2 = PhysicsFn_I(args, 3);
    // Both existing joints must resolve before the gear is made. The pointers are used for this
    // test only; the scene is given the ids.
    if (!PhysicsJoint_Get(j1) || !PhysicsJoint_Get(j2)) {
        Error_ReportRuntime(kNoJoint, false);
        return;
    }
    RValue_SetReal(result, s->CreateGearJoint(a, b, j1, j2, F(args, 4)));
}

// Resolves the joint id in argument 0 for the motor and value builtins. No scene is needed, since
// the lookup goes by id alone, so a joint outside the current room's world can be reached too.
CPhysicsJoint* Joint(RValue* args)
{
    CPhysicsJoint* j = PhysicsJoint_Get(PhysicsFn_I(args, 0));
    if (!j) Error_ReportRuntime(kNoJoint, false);
    return j;
}

FUNCTION_BUILTIN(F_JointEnableMotor)
{
    // Argument 1 switches the motor on or off; an unknown joint has been reported by then and
    // nothing changes.
    if (CPhysicsJoint* j = Joint(args)) j->EnableMotor(B(args, 1));
}

FUNCTION_BUILTIN(F_JointGetValue)
{
    // Argument 1 selects which value to read. The result is written only when the joint exists.
    if (CPhysicsJoint* j = Joint(args)) RValue_SetReal(result, j->GetValue(PhysicsFn_I(args, 1)));
}

FUNCTION_BUILTIN(F_JointSetValue)
{
    // Uses the same kind of selector as the getter, with the new value in argument 2 passed on
    // unscaled.
    if (CPhysicsJoint* j = Joint(args)) j->SetValue(PhysicsFn_I(args, 1), F(args, 2));
}

FUNCTION_BUILTIN(F_JointDelete)
{
    // The current room must have a world even though the deletion below works on the joint's own
    // scene. An id that matches no joint is ignored without a message, unlike in Joint().
    CPhysicsScene* s = PhysicsFn_Scene();
    if (!s) {
        Error_ReportRuntime(kNoPhysicsWorld, false);
        return;
    }
    // A joint of another scene (a kept room's) is deleted in its own world.
    if (CPhysicsJoint* j = PhysicsJoint_Get(PhysicsFn_I(args, 0))) PhysicsJoint_Delete(j->m_scene, j->m_id);
}

} // namespace

// Called from Function_Physics_Register. Each count includes the two instances, or the joint id,
// that come first in the argument list.
void Function_Physics_Joint_Register()
{
    Builtin_Register("physics_joint_distance_create", F_JointDistance, 7, 1);
    Builtin_Register("physics_joint_rope_create", F_JointRope, 8, 1);
    Builtin_Register("physics_joint_revolute_create", F_JointRevolute, 11, 1);
    Builtin_Register("physics_joint_prismatic_create", F_JointPrismatic, 13, 1);
    Builtin_Register("physics_joint_pulley_create", F_JointPulley, 12, 1);
    Builtin_Register("physics_joint_wheel_create", F_JointWheel, 12, 1);
    Builtin_Register("physics_joint_gear_create", F_JointGear, 5, 1);
    Builtin_Register("physics_joint_weld_create", F_JointWeld, 8, 1);
    Builtin_Register("physics_joint_friction_create", F_JointFriction, 7, 0);
    Builtin_Register("physics_joint_enable_motor", F_JointEnableMotor, 2, 1);
    Builtin_Register("physics_joint_get_value", F_JointGetValue, 2, 1);
    Builtin_Register("physics_joint_set_value", F_JointSetValue, 3, 1);
    Builtin_Register("physics_joint_delete", F_JointDelete, 1, 1);
}
