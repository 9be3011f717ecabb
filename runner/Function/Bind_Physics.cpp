// The physics builtins, one declaration each, in the order of their ids: the
// world and its debug drawing, fixture templates, the calling instance's
// body, then the joints (Bind_Physics_Particle.cpp has the particles).
#include <cstdio>

#include "Archive/GameHeader.h"
#include "Function/Bind.h"
#include "Function/Bind_Physics.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Object/Instance.h"
#include "Object/InstanceIterator.h"
#include "Object/Instance_Table.h"
#include "Object/Object_Table.h"
#include "Physics/FixtureTemplate.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsJoint.h"
#include "Physics/PhysicsScene.h"
#include "Physics/Physics_Script.h"
#include "Room/GameRoom.h"
#include "Room/Room_PhysicsWorld.h"
#include "Run/Run_Frame.h"

using namespace binding;

// The family's own kinds and guards stay in its namespace: a unity build
// puts several families' rows in one unit.
namespace physics_bind {
namespace {

// Used to turn the script's degrees into radians, as in physics_test_overlap: 90 * kPi / 180 is
// about 1.5708.
constexpr float kPi = 3.14159265358979323846f;
const char* const kNoRoom = "No room is available to create a physics world for";
const char* const kNoFixture = "The physics fixture does not exist";
const char* const kNoBody = "The instance does not have an associated physics representation";
// Reported when a fixture is bound without a scene, and also by physics_remove_fixture when there
// is none, so a change of wording shows in both.
const char* const kNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";
const char* const kNoJoint = "A joint does not exist";
// An array and not a pointer, because InWorldFor takes it as a template argument, and C++ does not
// accept a string literal there. The report reads "physics_pause_enable() The current room does
// not have ...".
constexpr char kPause[] = "physics_pause_enable()";

// The steps a second of a world made now: the game's speed in the newer
// format, else the room's.
struct StepRate {
    // With no argument taken, physics_world_create lists Float and StepRate but is registered with
    // one argument.
    static constexpr bool kTakesArgument = false;
    static int32_t Read(const RValue*, int, int32_t)
    {
        // The cast drops any fraction of the speed, so 59.94 would become 59.
        if (Archive_NewerFormat()) return int32_t(Frame_GameTimer().GetFps());
        // The fallback of 0 covers a missing room; the row that uses this kind also has the InRoom
        // guard, which refuses the call in that case.
        return Room_Current() ? Room_Current()->speed : 0;
    }
};

// Asks for a room but not for a scene, since physics_world_create is the call that makes the
// scene. Rows that need both put InWorld after it.
struct InRoom {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance*)
    {
        if (Room_Current()) return true;
        Error_ReportRuntime(kNoRoom, false);
        return false;
    }
};

// The fixture template an argument names.
struct Fixture {
    static constexpr bool kTakesArgument = true;
    static CFixtureTemplate* Read(const RValue* args, int index, int32_t)
    {
        // Looks the id up again after OnFixture has done so: a guard only answers yes or no and
        // hands nothing on to the kinds.
        return FixtureTemplate_Get(Arg_GetInt32(args, index));
    }
};
// A template named by the first argument, or the message reported.
struct OnFixture {
    static bool Runs(RValue*, int32_t, const RValue* args, CInstance*)
    {
        // Only argument 0 is tested, so a row using this guard has to list Fixture as its first
        // argument-taking kind; a template named elsewhere would go unchecked.
        if (FixtureTemplate_Get(Arg_GetInt32(args, 0))) return true;
        Error_ReportRuntime(kNoFixture, false);
        return false;
    }
};

// The calling instance's body (null without one).
CPhysicsBody* SelfBody(CInstance* self)
{
    return self ? self->m_physicsBody : nullptr;
}
struct Body {
    static constexpr bool kTakesArgument = false;
    // Takes the calling instance as a fourth parameter, unlike the other kinds here, because the
    // body comes from the caller and not from a script argument.
    static CPhysicsBody* Read(const RValue*, int, int32_t, CInstance* self) { return SelfBody(self); }
};
// The calling instance has a body in a world, or the message is reported.
struct OnBody {
    static bool Runs(RValue*, int32_t, const RValue*, CInstance* self)
    {
        const CPhysicsBody* b = SelfBody(self);
        // Both levels are tested: the instance may have no CPhysicsBody, or one whose m_body is
        // null. Either case gives the same message and stops the call.
        if (b && b->m_body) return true;
        Error_ReportRuntime(kNoBody, false);
        return false;
    }
};

// The joint an argument names.
struct Joint {
    static constexpr bool kTakesArgument = true;
    static CPhysicsJoint* Read(const RValue* args, int index, int32_t)
    {
        // The id is converted the same way as in OnJoint, so guard and kind look up the same joint
        // when Joint stands first in the row.
        return PhysicsJoint_Get(Arg_GetInt32(args, index));
    }
};
// A joint named by the first argument, or the message reported.
struct OnJoint {
    static bool Runs(RValue*, int32_t, const RValue* args, CInstance*)
    {
        if (PhysicsJoint_Get(Arg_GetInt32(args, 0))) return true;
        Error_ReportRuntime(kNoJoint, false);
        return false;
    }
};

// For hand-written builtins, which have no InWorld guard in front of them. The caller must still
// test for null, because the report does not end the calling function.
CPhysicsScene* SceneOrReport()
{
    CPhysicsScene* s = CurrentScene();
    if (!s) Error_ReportRuntime(kNoPhysicsWorld, false);
    return s;
}

// Runs fn on every live target instance, in iteration order, until it
// answers false.
template <class F>
void ForTargets(int32_t target, CInstance* self, CInstance* other, F fn)
{
    // The instance is fetched afresh at the start of each pass, and a null one ends the walk. Next
    // runs after fn has returned, and also after a skipped instance.
    for (CInstanceIterator it(target, self, other, false); CInstance* inst = it.Current(); it.Next()) {
        // Skipped instances neither reach fn nor end the walk, so a destroyed first match does not
        // hide a live second one.
        if (inst->m_destroyed || inst->m_deactivated) continue;
        // Returning false is how a search stops at its first hit (overlap test, FindInstance); the
        // binding and removing callers return true to reach every live target.
        if (!fn(inst)) return;
    }
}

// Binds the template to every target instance; the answer is the last
// fixture number, -1 when nothing was bound.
void BindFixture(RValue* result, CInstance* self, CInstance* other, RValue* args, float xo, float yo)
{
    // Set before the checks, so that both early returns below leave -1 as the answer.
    RValue_SetReal(result, -1);
    // The template is checked before the scene: when both are missing, only the missing fixture is
    // reported.
    CFixtureTemplate* t = FixtureTemplate_Get(Arg_GetInt32(args, 0));
    if (!t) {
        Error_ReportRuntime(kNoFixture, false);
        return;
    }
    CPhysicsScene* s = CurrentScene();
    if (!s) {
        Error_ReportRuntime(kNoBindWorld, false);
        return;
    }
    // Overwritten for each target. If three targets bind and get 4, 5 and 6, the script receives
    // 6; with no live target it stays -1.
    int32_t last = -1;
    ForTargets(Arg_GetInt32(args, 1), self, other, [&](CInstance* inst) {
        // A body of another room's world is dropped before this one binds.
        if (inst->m_physicsBody && inst->m_physicsBody->m_scene != s) inst->DropPhysicsBody();
        // Built after the drop above, so it describes the instance as it stands now. The last
        // member is the address of the instance's body pointer, not its value, which lets the
        // scene store a body there. The struct lives for this pass only.
        PhysicsInstanceRef ref{inst, inst->m_objectIndex, Object_GetName(inst->m_objectIndex), inst->m_x, inst->m_y,
                               inst->m_imageAngle, &inst->m_physicsBody};
        last = s->BindFixture(t, ref, xo, yo);
        return true;
    });
    RValue_SetReal(result, last);
}

// Stays hand-written: its targets are found through the calling and the other instance.
FUNCTION_BUILTIN(F_PhysicsFixtureBind)
{
    // The plain form is the extended one with both offsets 0, so the two share their checks and
    // their answer.
    BindFixture(result, self, other, args, 0, 0);
}

// Stays hand-written: its targets are found through the calling and the other instance.
FUNCTION_BUILTIN(F_PhysicsFixtureBindExt)
{
    // The offsets go on as the script gave them; unlike the position in physics_test_overlap, they
    // are not multiplied by m_ratio here.
    BindFixture(result, self, other, args, Arg_GetFloat(args, 2), Arg_GetFloat(args, 3));
}

// Stays hand-written: its targets are found through the calling and the other instance.
FUNCTION_BUILTIN(F_PhysicsTestOverlap)
{
    // No overlap is the answer until a target proves otherwise; a missing body or world also
    // leaves 0.
    RValue_SetReal(result, 0);
    // Called by hand because this builtin is registered through Builtin_Register, with no guard in
    // its row. Once it passes, self and its body are both present.
    if (!OnBody::Runs(result, argc, args, self)) return;
    CPhysicsBody* b = SelfBody(self);
    int32_t target = Arg_GetInt32(args, 3);
    // A target of -1 is replaced by the caller's own id before the walk, so the iterator is given
    // a plain instance id for it.
    if (target == -1 && self) target = self->m_id;
    CPhysicsScene* s = SceneOrReport();
    if (!s) return;
    // The position is scaled by the scene's m_ratio and the angle turned into radians. With a
    // ratio of 0.1, x = 200 becomes 20, and an angle of 180 becomes about 3.1416.
    const float x = Arg_GetFloat(args, 0) * s->m_ratio, y = Arg_GetFloat(args, 1) * s->m_ratio,
                angle = Arg_GetFloat(args, 2) * kPi / 180.0f;
    ForTargets(target, self, other, [&](CInstance* inst) {
        if (s->TestOverlap(b, inst->m_physicsBody, x, y, angle)) {
            // One hit is enough: the answer becomes 1 and the false below ends the walk, leaving
            // later targets untested.
            RValue_SetReal(result, 1);
            return false;
        }
        return true;
    });
}

// Stays hand-written: its targets are found through the calling and the other instance.
FUNCTION_BUILTIN(F_PhysicsRemoveFixture)
{
    // Stays -1 when no live target has a body, which a script can tell apart from the 0 of a
    // fixture that was not removed.
    RValue_SetReal(result, -1);
    if (!CurrentScene()) {
        Error_ReportRuntime(kNoBindWorld, false);
        return;
    }
    // Read once, before the walk: the same fixture number is asked of every target.
    const int32_t number = Arg_GetInt32(args, 1);
    ForTargets(Arg_GetInt32(args, 0), self, other, [&](CInstance* inst) {
        // Each target with a body overwrites the answer, so the last one decides: if the first
        // removes its fixture and the second does not, the script gets 0. Targets without a body
        // leave it as it was.
        if (CPhysicsBody* b = inst->m_physicsBody) RValue_SetReal(result, b->RemoveFixture(number) ? 1 : 0);
        return true;
    });
}

// The instance an argument names: -1 the caller (also for the second
// argument), -2 the other instance, below 100000 an object's first
// instance, else an instance id.
CInstance* FindInstance(int32_t value, CInstance* self, CInstance* other)
{
    CInstance* found = nullptr;
    if (value == -1) found = self;
    else if (value == -2) found = other;
    else if (value < 100000) {
        // Takes every value below 100000 other than -1 and -2, so other negative values go to the
        // iterator too. Returning false after the first live instance keeps that one.
        ForTargets(value, self, other, [&](CInstance* inst) {
            found = inst;
            return false;
        });
    } else found = Instance_Find(value);
    // Also catches -1 or -2 when the caller or the other instance is null.
    if (!found) {
        // Room to spare: the fixed text has 25 characters and a 32-bit number at most 11 with its
        // sign.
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
    // The first instance is found, or reported, before the second is looked for, so a call with
    // two bad ids gives a single message.
    CInstance* i1 = FindInstance(Arg_GetInt32(args, 0), self, other);
    if (!i1) return nullptr;
    CInstance* i2 = FindInstance(Arg_GetInt32(args, 1), self, other);
    if (!i2) return nullptr;
    // Fetched before the bodies are tested, because the choice of message below depends on it.
    CPhysicsScene* s = CurrentScene();
    *a = i1->m_physicsBody;
    *b = i2->m_physicsBody;
    if (!*a || !*b || !(*a)->m_body || !(*b)->m_body) {
        // Without a scene the missing world is named rather than the missing body, since it is the
        // more basic problem. A scene with a bodiless instance gives the joint's own message.
        Error_ReportRuntime(s ? missing : kNoPhysicsWorld, false);
        return nullptr;
    }
    // Reached when both bodies exist but the current room has no scene; the null returned below
    // then stops the caller.
    if (!s) Error_ReportRuntime(kNoPhysicsWorld, false);
    return s;
}

// Short names for the argument reads keep the long joint calls below legible. Arguments 0 and 1
// name the instances, so the joint values start at index 2.
float F(RValue* args, int i)
{
    return Arg_GetFloat(args, i);
}
// C++ leaves open the order in which a call's arguments are evaluated, so these reads must not
// depend on one another.
bool B(RValue* args, int i)
{
    return Arg_GetBool(args, i);
}

// Stays hand-written, each joint builtin: its two instances are found
// through the calling and the other instance, each reported when missing
// before the joint's values are read.
#define JOINT_CREATE(name, message, call)                                                                             \
    FUNCTION_BUILTIN(name)                                                                                            \
    {                                                                                                                 \
        RValue_SetReal(result, -1);                                                                                   \
        CPhysicsBody *a = nullptr, *b = nullptr;                                                                      \
        CPhysicsScene* s = Prepare(args, self, other, message, &a, &b);                                               \
        if (!s) return;                                                                                               \
        RValue_SetReal(result, s->call);                                                                              \
    }

// Four joints pass this text (pulley, wheel, weld and friction), so an edit here changes what all
// of them report.
const char* const kPulleyMessage =
    "physics_joint_pulley_create: An instance does not have an associated physics representation";

// The last macro argument is pasted after "s->", so it must be a scene method call and may use the
// a, b and args of the macro body. Its commas sit inside parentheses and do not split it. The
// highest index read plus one is the registered count: 6 here, registered as 7.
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
#undef JOINT_CREATE

// Stays hand-written: its two instances are found through the calling and the
// other instance, and both joints before its ratio is read.
FUNCTION_BUILTIN(F_JointGear)
{
    // Written out in full instead of through JOINT_CREATE because two joints have to be checked
    // between Prepare and the creating call.
    RValue_SetReal(result, -1);
    CPhysicsBody *a = nullptr, *b = nullptr;
    CPhysicsScene* s = Prepare(args, self, other,
                               "physics_joint_gear_create: An instance does not have an associated physics representation",
                               &a, &b);
    if (!s) return;
    const int32_t j1 = Arg_GetInt32(args, 2), j2 = Arg_GetInt32(args, 3);
    // Both ids are tested before the scene sees them, with one message whichever is missing. The
    // ids themselves are passed on, not the joints found here.
    if (!PhysicsJoint_Get(j1) || !PhysicsJoint_Get(j2)) {
        Error_ReportRuntime(kNoJoint, false);
        return;
    }
    RValue_SetReal(result, s->CreateGearJoint(a, b, j1, j2, F(args, 4)));
}

using InRoomWorld = All<InRoom, InWorld>;
using OnFixtureInWorld = All<OnFixture, InWorld>;
using OnBodyInWorld = All<OnBody, InWorld>;
// Answering stands first so that the answer is already set when OnBody refuses:
// physics_get_friction then gives -1 and physics_set_friction gives 0. In the other order the
// refusal would end the chain before any answer was written.
template <int Answer>
using OnBodyAnswering = All<Answering<Answer>, OnBody>;

} // namespace
} // namespace physics_bind

// Each row names the function to call, its guard, then a kind for every value passed. The first
// number is the script's argument count, which leaves out kinds that take none:
// physics_world_gravity lists World, Float, Float and has 2. Rows follow the ids, so a new one
// must not be slipped in between.
void Function_Physics_Register()
{
    using namespace physics_bind;
    Bind<Room_CreatePhysicsWorld, InRoom, Float, StepRate>("physics_world_create", 1, 1);
    // InRoom comes before InWorld so that a call without any room reports the missing room;
    // InWorld alone would report a missing world in that case.
    Bind<PhysicsWorld_SetGravity, InRoomWorld, World, Float, Float>("physics_world_gravity", 2, 1);
    Bind<PhysicsWorld_SetUpdateSpeed, InRoomWorld, World, Int>("physics_world_update_speed", 1, 1);
    Bind<PhysicsWorld_SetIterations, InRoomWorld, World, Int>("physics_world_update_iterations", 1, 1);
    Bind<PhysicsWorld_DrawDebug, InWorld, World, UInt>("physics_world_draw_debug", 1, 1);
    Bind<PhysicsWorld_SetPaused, InWorldFor<kPause>, World, Bool>("physics_pause_enable", 1, 1);
    // No body or world guard of this family stands before this row, so either value can reach the
    // function as null.
    Bind<PhysicsWorld_DrawBodyDebug, Always, Body, World>("physics_draw_debug", 0, 1);

    Bind<FixtureTemplate_CreateId>("physics_fixture_create", 0, 1);
    Bind<FixtureTemplate_SetKinematic, OnFixture, Fixture>("physics_fixture_set_kinematic", 1, 1);
    Bind<FixtureTemplate_SetAwake, OnFixture, Fixture, Bool>("physics_fixture_set_awake", 2, 1);
    // The shape rows that take World need a scene as well as a template, and an unknown template
    // is reported first. Density, friction and the like need the template alone.
    Bind<FixtureTemplate_SetCircleIn, OnFixtureInWorld, Fixture, World, Float>(
        "physics_fixture_set_circle_shape", 2, 1);
    Bind<FixtureTemplate_SetBoxIn, OnFixtureInWorld, Fixture, World, Float, Float>(
        "physics_fixture_set_box_shape", 3, 1);
    Bind<FixtureTemplate_SetEdgeIn, OnFixtureInWorld, Fixture, World, Float, Float, Float, Float>(
        "physics_fixture_set_edge_shape", 5, 1);
    Bind<FixtureTemplate_SetPolygon, OnFixture, Fixture>("physics_fixture_set_polygon_shape", 1, 1);
    Bind<FixtureTemplate_SetChain, OnFixture, Fixture, Bool>("physics_fixture_set_chain_shape", 2, 1);
    Bind<FixtureTemplate_AddPointIn, OnFixtureInWorld, Fixture, World, Float, Float>("physics_fixture_add_point", 3, 1);
    // Hand-written builtins carry no kinds, so the count must be kept in step with the indexes
    // they read: 0 and 1 here, 0 to 3 for the extended form.
    Builtin_Register("physics_fixture_bind", F_PhysicsFixtureBind, 2, 1);
    Builtin_Register("physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4, 1);
    Bind<FixtureTemplate_SetDensity, OnFixture, Fixture, Float>("physics_fixture_set_density", 2, 1);
    Bind<FixtureTemplate_SetRestitution, OnFixture, Fixture, Float>("physics_fixture_set_restitution", 2, 1);
    Bind<FixtureTemplate_SetFriction, OnFixture, Fixture, Float>("physics_fixture_set_friction", 2, 1);
    Bind<FixtureTemplate_SetGroup, OnFixture, Fixture, Int>("physics_fixture_set_collision_group", 2, 1);
    Bind<FixtureTemplate_SetSensor, OnFixture, Fixture, Bool>("physics_fixture_set_sensor", 2, 1);
    Bind<FixtureTemplate_SetLinearDamping, OnFixture, Fixture, Float>("physics_fixture_set_linear_damping", 2, 1);
    Bind<FixtureTemplate_SetAngularDamping, OnFixture, Fixture, Float>("physics_fixture_set_angular_damping", 2, 1);
    // Has no OnFixture guard: an unknown id goes straight to FixtureTemplate_DeleteId.
    Bind<FixtureTemplate_DeleteId>("physics_fixture_delete", 1, 1);

    Bind<PhysicsBody_SetMassIn, OnBodyInWorld, Body, World, Float, Float, Float, Float>(
        "physics_mass_properties", 4, 1);
    Bind<PhysicsBody_Torque, OnBody, Body, Float>("physics_apply_torque", 1, 1);
    Bind<PhysicsBody_ForceAt, OnBodyInWorld, Body, World, Float, Float, Float, Float>("physics_apply_force", 4, 1);
    Bind<PhysicsBody_ImpulseAt, OnBodyInWorld, Body, World, Float, Float, Float, Float>("physics_apply_impulse", 4, 1);
    // Requires a world although none is passed to the function; physics_apply_torque, by contrast,
    // asks only for the body.
    Bind<PhysicsBody_AngularImpulse, OnBodyInWorld, Body, Float>("physics_apply_angular_impulse", 1, 1);
    Bind<PhysicsBody_LocalForceAt, OnBodyInWorld, Body, World, Float, Float, Float, Float>(
        "physics_apply_local_force", 4, 1);
    Bind<PhysicsBody_LocalImpulseAt, OnBodyInWorld, Body, World, Float, Float, Float, Float>(
        "physics_apply_local_impulse", 4, 1);
    Builtin_Register("physics_test_overlap", F_PhysicsTestOverlap, 4, 1);
    Builtin_Register("physics_remove_fixture", F_PhysicsRemoveFixture, 2, 1);
    Bind<PhysicsBody_FixtureFriction, OnBodyAnswering<-1>, Body, Int>("physics_get_friction", 1, 1);
    Bind<PhysicsBody_FixtureDensity, OnBodyAnswering<-1>, Body, Int>("physics_get_density", 1, 1);
    Bind<PhysicsBody_FixtureRestitution, OnBodyAnswering<-1>, Body, Int>("physics_get_restitution", 1, 1);
    Bind<PhysicsBody_SetFixtureFriction, OnBodyAnswering<0>, Body, Int, Float>("physics_set_friction", 2, 1);
    Bind<PhysicsBody_SetFixtureDensity, OnBodyAnswering<0>, Body, Int, Float>("physics_set_density", 2, 1);
    Bind<PhysicsBody_SetFixtureRestitution, OnBodyAnswering<0>, Body, Int, Float>("physics_set_restitution", 2, 1);

    // Joints and particles are registered from here, after the rows above, so moving these calls
    // changes the order of registration.
    Function_Physics_Joint_Register();
    Function_Physics_Particle_Register();
}

// Run from Function_Physics_Register. The creating builtins check their instances inside Prepare,
// while the rows that work on an existing joint leave the check to OnJoint.
void Function_Physics_Joint_Register()
{
    using namespace physics_bind;
    Builtin_Register("physics_joint_distance_create", F_JointDistance, 7, 1);
    Builtin_Register("physics_joint_rope_create", F_JointRope, 8, 1);
    Builtin_Register("physics_joint_revolute_create", F_JointRevolute, 11, 1);
    Builtin_Register("physics_joint_prismatic_create", F_JointPrismatic, 13, 1);
    Builtin_Register("physics_joint_pulley_create", F_JointPulley, 12, 1);
    Builtin_Register("physics_joint_wheel_create", F_JointWheel, 12, 1);
    Builtin_Register("physics_joint_gear_create", F_JointGear, 5, 1);
    Builtin_Register("physics_joint_weld_create", F_JointWeld, 8, 1);
    Builtin_Register("physics_joint_friction_create", F_JointFriction, 7, 0);
    Bind<PhysicsJoint_SetMotor, OnJoint, Joint, Bool>("physics_joint_enable_motor", 2, 1);
    Bind<PhysicsJoint_Value, OnJoint, Joint, Int>("physics_joint_get_value", 2, 1);
    Bind<PhysicsJoint_ChangeValue, OnJoint, Joint, Int, Float>("physics_joint_set_value", 3, 1);
    // Passes the plain id and asks only for a world, so an unknown joint is not reported by a
    // guard but left to PhysicsJoint_DeleteId.
    Bind<PhysicsJoint_DeleteId, InWorld, Int>("physics_joint_delete", 1, 1);
}
