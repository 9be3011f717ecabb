// The physics builtins: world and debug, fixture templates, bodies of the
// calling instance. Joints and particles have files of their own.
#include "Code/Builtin_Table.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_Physics_Common.h"
#include "Object/Object_Table.h"
#include "Physics/FixtureTemplate.h"
#include "Physics/PhysicsBody.h"
#include "Physics/PhysicsScene.h"
#include "Room/GameRoom.h"
#include "Run/Run_Frame.h"
#include "Archive/GameHeader.h"

namespace {

// Used here to turn the degrees a script passes into radians: F_PhysicsTestOverlap multiplies by
// kPi / 180, so 180 degrees becomes kPi.
constexpr float kPi = 3.14159265358979323846f;
// Reported when Run_Room itself is null. A room that exists but holds no scene gets
// kNoPhysicsWorld, or kNoBindWorld from the two builtins that bind or remove fixtures.
const char* const kNoRoom = "No room is available to create a physics world for";
const char* const kNoFixture = "The physics fixture does not exist";
const char* const kNoBody = "The instance does not have an associated physics representation";
const char* const kNoBindWorld = "Cannot bind a fixture if no physics world exists for the current room";

using F_ = float;
// Reads argument i as a float and applies no scaling; a caller that needs world units multiplies
// by the scene's m_ratio itself.
F_ F(RValue* a, int i) { return PhysicsFn_F(a, i); }

// The step rate handed to a scene when physics_world_create runs. With g_NewerFormat set it is the
// game timer's frame rate cut to a whole number, so 59.9 would give 59; otherwise it is the speed
// of the current room. The null check yields 0, though F_PhysicsWorldCreate has already returned
// when there is no room.
int32_t StepRate()
{
    if (g_NewerFormat) return int32_t(g_GameTimer.GetFps());
    return Run_Room ? Run_Room->speed : 0;
}

// For builtins that cannot work without a scene: the message is reported here, so a caller just
// stops on null. PhysicsFn_Scene gives null both for no room and for a room without a scene, and
// both end in the same message.
CPhysicsScene* SceneOrReport()
{
    CPhysicsScene* s = PhysicsFn_Scene();
    if (!s) Error_ReportRuntime(kNoPhysicsWorld, false);
    return s;
}

// World and debug.
FUNCTION_BUILTIN(F_PhysicsWorldCreate)
{
    // The scene is stored in the room, so without a room there is nowhere to put it and nothing is
    // created.
    CGameRoom* room = Run_Room;
    if (!room) {
        Error_ReportRuntime(kNoRoom, false);
        return;
    }
    const float ratio = F(args, 0);
    // A second call for the same room keeps the scene, and with it pointers such as a body's
    // m_scene. It changes the ratio and the step rate; nothing here rescales values that were
    // converted with the earlier ratio.
    if (room->physicsScene) {
        room->physicsScene->m_ratio = ratio;
        room->physicsScene->m_updateSpeed = StepRate();
    } else {
        // From here on PhysicsFn_Scene finds the scene through the room, which is what the other
        // builtins test for.
        room->physicsScene = new CPhysicsScene(ratio, StepRate());
    }
}

FUNCTION_BUILTIN(F_PhysicsWorldGravity)
{
    // Checked apart from the scene so that a missing room gets its own message; SceneOrReport
    // alone would report a missing world.
    if (!Run_Room) {
        Error_ReportRuntime(kNoRoom, false);
        return;
    }
    // Gravity is passed as given. Unlike positions and shape sizes it is not multiplied by
    // m_ratio.
    if (CPhysicsScene* s = SceneOrReport()) s->SetGravity(F(args, 0), F(args, 1));
}

FUNCTION_BUILTIN(F_PhysicsWorldUpdateSpeed)
{
    if (!Run_Room) {
        Error_ReportRuntime(kNoRoom, false);
        return;
    }
    // Replaces the rate that StepRate supplied. It lasts until the next physics_world_create in
    // this room, which writes m_updateSpeed again even if the scene already exists.
    if (CPhysicsScene* s = SceneOrReport()) s->m_updateSpeed = PhysicsFn_I(args, 0);
}

FUNCTION_BUILTIN(F_PhysicsWorldUpdateIterations)
{
    if (!Run_Room) {
        Error_ReportRuntime(kNoRoom, false);
        return;
    }
    // The count is stored without a range check and applies to the current room's scene alone.
    if (CPhysicsScene* s = SceneOrReport()) s->m_iterations = PhysicsFn_I(args, 0);
}

FUNCTION_BUILTIN(F_PhysicsWorldDrawDebug)
{
    // There is no separate room check here, so a missing room is reported as a missing physics
    // world.
    if (CPhysicsScene* s = SceneOrReport()) s->DrawDebug(Arg_GetUInt32(args, 0));
}

FUNCTION_BUILTIN(F_PhysicsPauseEnable)
{
    // Looks up the scene without SceneOrReport because the message carries the builtin's name in
    // front of kNoPhysicsWorld.
    CPhysicsScene* s = PhysicsFn_Scene();
    if (!s) {
        PhysicsFn_ReportNoScene("physics_pause_enable()");
        return;
    }
    s->m_paused = Arg_GetBool(args, 0);
}

FUNCTION_BUILTIN(F_PhysicsDrawDebug)
{
    CPhysicsBody* b = PhysicsFn_Body(self);
    CPhysicsScene* s = PhysicsFn_Scene();
    // A missing body or scene draws nothing and reports nothing. The inverse ratio takes world
    // units back to room units: with a ratio of 0.1, a length of 3.2 is drawn as 32.
    if (b && s) b->DrawDebug(s->InverseRatio());
}

// Fixture templates.
CFixtureTemplate* Template(RValue* args)
{
    // Argument 0 is the template id for the builtins that edit or bind a fixture. An unknown id is
    // reported once here, and callers do nothing on null.
    CFixtureTemplate* t = FixtureTemplate_Get(PhysicsFn_I(args, 0));
    if (!t) Error_ReportRuntime(kNoFixture, false);
    return t;
}

FUNCTION_BUILTIN(F_PhysicsFixtureCreate)
{
    // The script receives the id, not the template. Later calls hand it back and Template()
    // resolves it again each time.
    RValue_SetReal(result, FixtureTemplate_Create()->m_id);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetKinematic)
{
    // Takes no flag: the call can turn the setting on, and no builtin here turns it off again.
    if (CFixtureTemplate* t = Template(args)) t->m_kinematic = true;
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetAwake)
{
    if (CFixtureTemplate* t = Template(args)) t->m_awake = Arg_GetBool(args, 1);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetCircleShape)
{
    CFixtureTemplate* t = Template(args);
    if (!t) return;
    // The ratio lives in the scene, so the world must exist before a size can be set. With a ratio
    // of 0.1, a radius of 32 is stored as 3.2. The template is looked up first, so a bad id is
    // reported ahead of a missing world.
    if (CPhysicsScene* s = SceneOrReport()) t->SetCircleShape(F(args, 1) * s->m_ratio);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetBoxShape)
{
    CFixtureTemplate* t = Template(args);
    if (!t) return;
    // Both sizes are scaled by the same ratio, which keeps the proportions of the box.
    if (CPhysicsScene* s = SceneOrReport()) t->SetBoxShape(F(args, 1) * s->m_ratio, F(args, 2) * s->m_ratio);
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetEdgeShape)
{
    CFixtureTemplate* t = Template(args);
    if (!t) return;
    if (CPhysicsScene* s = SceneOrReport()) {
        // Arguments 1 to 4 are the two end points as x, y pairs, and all four need the conversion
        // to world units.
        const float r = s->m_ratio;
        t->SetEdgeShape(F(args, 1) * r, F(args, 2) * r, F(args, 3) * r, F(args, 4) * r);
    }
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetPolygonShape)
{
    // No coordinates are passed here, so no scene is needed. The points follow through
    // physics_fixture_add_point, which does need one.
    if (CFixtureTemplate* t = Template(args)) t->SetPolygonShape();
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetChainShape)
{
    // Argument 1 goes to the template as a flag. As with the polygon, this call carries no points
    // and therefore needs no scene.
    if (CFixtureTemplate* t = Template(args)) t->SetChainShape(Arg_GetBool(args, 1));
}

FUNCTION_BUILTIN(F_PhysicsFixtureAddPoint)
{
    CFixtureTemplate* t = Template(args);
    if (!t) return;
    CPhysicsScene* s = SceneOrReport();
    if (!s) return;
    // The point is scaled before the template sees it, so the template's own checks work on world
    // units. A false return means the point was refused, and the script learns of it through the
    // message alone, as no result is written.
    if (!t->AddPoint(F(args, 1) * s->m_ratio, F(args, 2) * s->m_ratio))
        Error_ReportRuntime("The fixture must be a polygon shape, convex, ordered clockwise and have no more than 8 points",
                            false);
}

// Shared by both bind builtins. It attaches the template in argument 0 to each live instance that
// argument 1 names and returns the value from the last binding.
void Bind(RValue* result, CInstance* self, CInstance* other, RValue* args, float xo, float yo)
{
    // Written before any check, so an unknown fixture or a missing world leaves -1 as the result.
    RValue_SetReal(result, -1);
    CFixtureTemplate* t = Template(args);
    if (!t) return;
    // Uses PhysicsFn_Scene directly because binding has its own message for a missing world.
    CPhysicsScene* s = PhysicsFn_Scene();
    if (!s) {
        Error_ReportRuntime(kNoBindWorld, false);
        return;
    }
    // Overwritten for each target: if three instances bind with results 4, 5 and 6, the script
    // gets 6. With no live target it stays -1.
    int32_t last = -1;
    PhysicsFn_ForTargets(PhysicsFn_I(args, 1), self, other, [&](CInstance* inst) {
        // A body of another room's world is dropped before this one binds.
        if (inst->m_physicsBody && inst->m_physicsBody->m_scene != s) inst->DropPhysicsBody();
        // Carries the instance's identity, position and angle as they are now. The address of
        // m_physicsBody is passed rather than its value, which lets the scene fill in the
        // instance's pointer, including one just cleared for a body of another world.
        PhysicsInstanceRef ref{inst, inst->m_objectIndex, Object_GetName(inst->m_objectIndex), inst->m_x, inst->m_y,
                               inst->m_imageAngle, &inst->m_physicsBody};
        // The offsets go to the scene as the script gave them; no ratio is applied on this side.
        last = s->BindFixture(t, ref, xo, yo);
        // Continues the walk, so that one call can bind a whole object's instances.
        return true;
    });
    RValue_SetReal(result, last);
}

FUNCTION_BUILTIN(F_PhysicsFixtureBind)
{
    Bind(result, self, other, args, 0, 0);
}

FUNCTION_BUILTIN(F_PhysicsFixtureBindExt)
{
    // Same path as the plain bind, with the offsets taken from arguments 2 and 3 instead of zero.
    Bind(result, self, other, args, F(args, 2), F(args, 3));
}

FUNCTION_BUILTIN(F_PhysicsFixtureSetDensity)
{
    // Density, restitution, friction, group and sensor go through FixtureTemplate_ functions,
    // while the two damping setters below write their fields directly.
    if (CFixtureTemplate* t = Template(args)) FixtureTemplate_SetDensity(t, F(args, 1));
}
FUNCTION_BUILTIN(F_PhysicsFixtureSetRestitution)
{
    if (CFixtureTemplate* t = Template(args)) FixtureTemplate_SetRestitution(t, F(args, 1));
}
FUNCTION_BUILTIN(F_PhysicsFixtureSetFriction)
{
    if (CFixtureTemplate* t = Template(args)) FixtureTemplate_SetFriction(t, F(args, 1));
}
FUNCTION_BUILTIN(F_PhysicsFixtureSetCollisionGroup)
{
    // The group is read as an integer, so it does not pass through the float reader that the
    // neighbouring setters use.
    if (CFixtureTemplate* t = Template(args)) FixtureTemplate_SetGroup(t, PhysicsFn_I(args, 1));
}
FUNCTION_BUILTIN(F_PhysicsFixtureSetSensor)
{
    if (CFixtureTemplate* t = Template(args)) FixtureTemplate_SetSensor(t, Arg_GetBool(args, 1));
}
FUNCTION_BUILTIN(F_PhysicsFixtureSetLinearDamping)
{
    // Damping is stored as given, with no ratio applied, and needs no scene.
    if (CFixtureTemplate* t = Template(args)) t->m_linearDamping = F(args, 1);
}
FUNCTION_BUILTIN(F_PhysicsFixtureSetAngularDamping)
{
    if (CFixtureTemplate* t = Template(args)) t->m_angularDamping = F(args, 1);
}
FUNCTION_BUILTIN(F_PhysicsFixtureDelete)
{
    // Skips Template(), so an unknown id is not reported from here.
    FixtureTemplate_Delete(PhysicsFn_I(args, 0));
}

// Bodies of the calling instance: the body first, then the scene.
CPhysicsBody* Body(CInstance* self)
{
    // Both levels must exist: the CPhysicsBody wrapper and the m_body inside it. A null self is
    // covered too, because PhysicsFn_Body returns null for it. Callers may use the returned
    // pointer without checking m_body again.
    CPhysicsBody* b = PhysicsFn_Body(self);
    if (!b || !b->m_body) {
        Error_ReportRuntime(kNoBody, false);
        return nullptr;
    }
    return b;
}

FUNCTION_BUILTIN(F_PhysicsMassProperties)
{
    CPhysicsBody* b = Body(self);
    if (!b) return;
    CPhysicsScene* s = SceneOrReport();
    if (!s) return;
    // Arguments 1 and 2 are a position and are scaled to world units; arguments 0 and 3 pass
    // unchanged.
    b->SetMassData(F(args, 0), F(args, 1) * s->m_ratio, F(args, 2) * s->m_ratio, F(args, 3));
}

FUNCTION_BUILTIN(F_PhysicsApplyTorque)
{
    // A torque has no position to convert, so no scene is looked up.
    if (CPhysicsBody* b = Body(self)) b->ApplyTorque(F(args, 0));
}

// One body for four builtins, which differ only in the CPhysicsBody method given as the template
// argument. The point in arguments 0 and 1 is scaled by the ratio, while the force or impulse in
// arguments 2 and 3 is not. With a ratio of 0.1, a point at (320, 160) is applied at (32, 16). A
// missing body is reported before a missing scene.
template <void (CPhysicsBody::*Apply)(float, float, float, float)> void ApplyAt(CInstance* self, RValue* args)
{
    CPhysicsBody* b = Body(self);
    if (!b) return;
    CPhysicsScene* s = SceneOrReport();
    if (!s) return;
    (b->*Apply)(F(args, 0) * s->m_ratio, F(args, 1) * s->m_ratio, F(args, 2), F(args, 3));
}

FUNCTION_BUILTIN(F_PhysicsApplyForce)
{
    ApplyAt<&CPhysicsBody::ApplyForce>(self, args);
}
FUNCTION_BUILTIN(F_PhysicsApplyImpulse)
{
    ApplyAt<&CPhysicsBody::ApplyImpulse>(self, args);
}
FUNCTION_BUILTIN(F_PhysicsApplyLocalForce)
{
    ApplyAt<&CPhysicsBody::ApplyLocalForce>(self, args);
}
FUNCTION_BUILTIN(F_PhysicsApplyLocalImpulse)
{
    ApplyAt<&CPhysicsBody::ApplyLocalImpulse>(self, args);
}
FUNCTION_BUILTIN(F_PhysicsApplyAngularImpulse)
{
    CPhysicsBody* b = Body(self);
    // The value is not scaled, but the current room must still have a scene: without one the call
    // reports it and applies nothing.
    if (!b || !SceneOrReport()) return;
    b->ApplyAngularImpulse(F(args, 0));
}

FUNCTION_BUILTIN(F_PhysicsTestOverlap)
{
    // Stands for no overlap and is also the result when the body or scene is missing.
    RValue_SetReal(result, 0);
    CPhysicsBody* b = Body(self);
    if (!b) return;
    int32_t target = PhysicsFn_I(args, 3);
    // Replaces -1 by the caller's own instance id, so a caller with id 100012 is searched as
    // 100012. Body(self) has already returned null for a null self, so self is set here.
    if (target == -1 && self) target = self->m_id;
    CPhysicsScene* s = SceneOrReport();
    if (!s) return;
    // Brings the test position to world units and the angle to radians: 90 degrees becomes about
    // 1.5708.
    const float x = F(args, 0) * s->m_ratio, y = F(args, 1) * s->m_ratio, angle = F(args, 2) * kPi / 180.0f;
    PhysicsFn_ForTargets(target, self, other, [&](CInstance* inst) {
        // Tests the caller's body, placed at the given position and angle, against each target in
        // turn.
        if (s->TestOverlap(b, inst->m_physicsBody, x, y, angle)) {
            RValue_SetReal(result, 1);
            // One hit settles the answer, so returning false ends the walk in
            // PhysicsFn_ForTargets.
            return false;
        }
        return true;
    });
}

FUNCTION_BUILTIN(F_PhysicsRemoveFixture)
{
    // Remains the result when there is no world or when none of the targets has a body.
    RValue_SetReal(result, -1);
    if (!PhysicsFn_Scene()) {
        Error_ReportRuntime(kNoBindWorld, false);
        return;
    }
    const int32_t number = PhysicsFn_I(args, 1);
    PhysicsFn_ForTargets(PhysicsFn_I(args, 0), self, other, [&](CInstance* inst) {
        // Targets without a body are passed over and leave the result alone. Otherwise each target
        // overwrites it, so two bodies giving true and then false return 0.
        if (CPhysicsBody* b = inst->m_physicsBody) RValue_SetReal(result, b->RemoveFixture(number) ? 1 : 0);
        return true;
    });
}

// Reads one value of the caller's fixture numbered by argument 0, through the getter given as the
// template argument. The -1 written first is what the script gets, next to the message, when there
// is no body.
template <float (CPhysicsBody::*Get)(int32_t) const> void GetFixtureValue(RValue* result, CInstance* self, RValue* args)
{
    RValue_SetReal(result, -1);
    if (CPhysicsBody* b = Body(self)) RValue_SetReal(result, (b->*Get)(PhysicsFn_I(args, 0)));
}
// The setter counterpart: argument 0 picks the fixture and argument 1 is the value. The result is
// 0 whether or not the caller has a body, so it does not tell success from failure.
template <void (CPhysicsBody::*Set)(int32_t, float)> void SetFixtureValue(RValue* result, CInstance* self, RValue* args)
{
    RValue_SetReal(result, 0);
    if (CPhysicsBody* b = Body(self)) (b->*Set)(PhysicsFn_I(args, 0), F(args, 1));
}

FUNCTION_BUILTIN(F_PhysicsGetFriction)
{
    GetFixtureValue<&CPhysicsBody::GetFriction>(result, self, args);
}
FUNCTION_BUILTIN(F_PhysicsGetDensity)
{
    GetFixtureValue<&CPhysicsBody::GetDensity>(result, self, args);
}
FUNCTION_BUILTIN(F_PhysicsGetRestitution)
{
    GetFixtureValue<&CPhysicsBody::GetRestitution>(result, self, args);
}
FUNCTION_BUILTIN(F_PhysicsSetFriction)
{
    SetFixtureValue<&CPhysicsBody::SetFriction>(result, self, args);
}
FUNCTION_BUILTIN(F_PhysicsSetDensity)
{
    SetFixtureValue<&CPhysicsBody::SetDensity>(result, self, args);
}
FUNCTION_BUILTIN(F_PhysicsSetRestitution)
{
    SetFixtureValue<&CPhysicsBody::SetRestitution>(result, self, args);
}

} // namespace

// Ties script names to handlers. The number after the handler is the argument count, and it must
// cover the highest index that handler reads: F_PhysicsTestOverlap reads args 0 to 3 and is
// entered with 4.
void Function_Physics_Register()
{
    Builtin_Register("physics_world_create", F_PhysicsWorldCreate, 1, 1);
    Builtin_Register("physics_world_gravity", F_PhysicsWorldGravity, 2, 1);
    Builtin_Register("physics_world_update_speed", F_PhysicsWorldUpdateSpeed, 1, 1);
    Builtin_Register("physics_world_update_iterations", F_PhysicsWorldUpdateIterations, 1, 1);
    Builtin_Register("physics_world_draw_debug", F_PhysicsWorldDrawDebug, 1, 1);
    Builtin_Register("physics_pause_enable", F_PhysicsPauseEnable, 1, 1);
    Builtin_Register("physics_draw_debug", F_PhysicsDrawDebug, 0, 1);

    Builtin_Register("physics_fixture_create", F_PhysicsFixtureCreate, 0, 1);
    Builtin_Register("physics_fixture_set_kinematic", F_PhysicsFixtureSetKinematic, 1, 1);
    Builtin_Register("physics_fixture_set_awake", F_PhysicsFixtureSetAwake, 2, 1);
    Builtin_Register("physics_fixture_set_circle_shape", F_PhysicsFixtureSetCircleShape, 2, 1);
    Builtin_Register("physics_fixture_set_box_shape", F_PhysicsFixtureSetBoxShape, 3, 1);
    Builtin_Register("physics_fixture_set_edge_shape", F_PhysicsFixtureSetEdgeShape, 5, 1);
    Builtin_Register("physics_fixture_set_polygon_shape", F_PhysicsFixtureSetPolygonShape, 1, 1);
    Builtin_Register("physics_fixture_set_chain_shape", F_PhysicsFixtureSetChainShape, 2, 1);
    Builtin_Register("physics_fixture_add_point", F_PhysicsFixtureAddPoint, 3, 1);
    // The plain form takes fixture and target; the _ext form adds the two offsets, hence 2 and 4.
    Builtin_Register("physics_fixture_bind", F_PhysicsFixtureBind, 2, 1);
    Builtin_Register("physics_fixture_bind_ext", F_PhysicsFixtureBindExt, 4, 1);
    Builtin_Register("physics_fixture_set_density", F_PhysicsFixtureSetDensity, 2, 1);
    Builtin_Register("physics_fixture_set_restitution", F_PhysicsFixtureSetRestitution, 2, 1);
    Builtin_Register("physics_fixture_set_friction", F_PhysicsFixtureSetFriction, 2, 1);
    Builtin_Register("physics_fixture_set_collision_group", F_PhysicsFixtureSetCollisionGroup, 2, 1);
    Builtin_Register("physics_fixture_set_sensor", F_PhysicsFixtureSetSensor, 2, 1);
    Builtin_Register("physics_fixture_set_linear_damping", F_PhysicsFixtureSetLinearDamping, 2, 1);
    Builtin_Register("physics_fixture_set_angular_damping", F_PhysicsFixtureSetAngularDamping, 2, 1);
    Builtin_Register("physics_fixture_delete", F_PhysicsFixtureDelete, 1, 1);

    Builtin_Register("physics_mass_properties", F_PhysicsMassProperties, 4, 1);
    Builtin_Register("physics_apply_torque", F_PhysicsApplyTorque, 1, 1);
    Builtin_Register("physics_apply_force", F_PhysicsApplyForce, 4, 1);
    Builtin_Register("physics_apply_impulse", F_PhysicsApplyImpulse, 4, 1);
    Builtin_Register("physics_apply_angular_impulse", F_PhysicsApplyAngularImpulse, 1, 1);
    Builtin_Register("physics_apply_local_force", F_PhysicsApplyLocalForce, 4, 1);
    Builtin_Register("physics_apply_local_impulse", F_PhysicsApplyLocalImpulse, 4, 1);
    Builtin_Register("physics_test_overlap", F_PhysicsTestOverlap, 4, 1);
    Builtin_Register("physics_remove_fixture", F_PhysicsRemoveFixture, 2, 1);
    Builtin_Register("physics_get_friction", F_PhysicsGetFriction, 1, 1);
    Builtin_Register("physics_get_density", F_PhysicsGetDensity, 1, 1);
    Builtin_Register("physics_get_restitution", F_PhysicsGetRestitution, 1, 1);
    Builtin_Register("physics_set_friction", F_PhysicsSetFriction, 2, 1);
    Builtin_Register("physics_set_density", F_PhysicsSetDensity, 2, 1);
    Builtin_Register("physics_set_restitution", F_PhysicsSetRestitution, 2, 1);

    // The joint and particle builtins are registered from here, so a single call sets up the whole
    // physics group.
    Function_Physics_Joint_Register();
    Function_Physics_Particle_Register();
}
