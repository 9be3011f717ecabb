// The particle builtins of the physics scene, one declaration each, in the
// order of their ids: particles, groups, data copied into buffers, drawing
// and the system's settings. Without a world each reports
// "<name>() The current room ..." (naming, for some, a neighbour) and
// those with an answer answer -1.
#include "Buffer/Buffer_Table.h"
#include "DataStructures/DS_List.h"
#include "Function/Bind.h"
#include "Function/Bind_Physics.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Groups.h"
#include "Physics/PhysicsParticles.h"
#include "Physics/PhysicsParticles_Script.h"

using namespace binding;

// The family's own kinds and guards stay in its namespace: a unity build
// puts several families' rows in one unit.
namespace physics_bind {
namespace {

// The name a missing world is reported with.
constexpr char kCreate[] = "physics_particle_create()";
// These names are arrays at namespace scope because they serve as template arguments; a pointer to
// a string literal would not compile there. Each ends in "()" and InWorldFor adds a space and the
// common message.
constexpr char kDelete[] = "physics_particle_delete()";
constexpr char kDeleteCircle[] = "physics_particle_delete_region_circle()";
constexpr char kDeleteBox[] = "physics_particle_delete_region_box()";
constexpr char kDeletePoly[] = "physics_particle_delete_region_poly()";
// Used by four rows: the three that set flags and the one that deletes a group.
constexpr char kGroupDelete[] = "physics_particle_group_delete()";
constexpr char kCount[] = "physics_particle_count()";
constexpr char kGroupBegin[] = "physics_particle_group_begin()";
constexpr char kGroupCircle[] = "physics_particle_group_circle()";
constexpr char kGroupBox[] = "physics_particle_group_box()";
constexpr char kGroupPolygon[] = "physics_particle_group_polygon()";
constexpr char kGroupAddPoint[] = "physics_particle_group_add_point()";
constexpr char kGroupEnd[] = "physics_particle_group_end()";
constexpr char kGroupJoin[] = "physics_particle_group_join()";
constexpr char kGroupCount[] = "physics_particle_group_count()";
constexpr char kGroupGetData[] = "physics_particle_group_get_data()";
constexpr char kGroupMass[] = "physics_particle_group_get_mass()";
constexpr char kGroupInertia[] = "physics_particle_group_get_inertia()";
constexpr char kGroupCentreX[] = "physics_particle_group_get_centre_x()";
constexpr char kGroupCentreY[] = "physics_particle_group_get_centre_y()";
constexpr char kGroupVelX[] = "physics_particle_group_get_vel_x()";
constexpr char kGroupVelY[] = "physics_particle_group_get_vel_y()";
// Two rows report with this name, the group's x and its angular velocity.
constexpr char kGroupX[] = "physics_particle_group_get_x()";
constexpr char kGroupY[] = "physics_particle_group_get_y()";
constexpr char kGroupAngle[] = "physics_particle_group_get_angle()";
constexpr char kData[] = "physics_particle_data()";
constexpr char kDataParticle[] = "physics_particle_get_data_particle()";
// Shared by the plain and the extended drawing row.
constexpr char kDraw[] = "physics_particles_draw()";
constexpr char kMaxCount[] = "physics_particle_max_count()";
constexpr char kRadius[] = "physics_particle_radius()";
constexpr char kDensity[] = "physics_particle_density()";
constexpr char kDamping[] = "physics_particle_damping()";
constexpr char kGravityScale[] = "physics_particle_gravity_scale()";
constexpr char kSetMaxCount[] = "physics_particle_set_max_count()";
// Shared by the radius and the density setter.
constexpr char kSetRadius[] = "physics_particle_set_radius()";
constexpr char kSetDamping[] = "physics_particle_set_damping()";
constexpr char kSetGravityScale[] = "physics_particle_set_gravity_scale()";

// A world, or the report; a builtin with an answer answers -1 without one.
template <const char* Name>
using Acts = InWorldFor<Name>;
// Unlike Answering, it writes the result only when it refuses; when it lets the call through, the
// result is left untouched for the function or a later guard.
template <const char* Name>
struct Answers {
    static bool Runs(RValue* result, int32_t argc, const RValue* args, CInstance* self)
    {
        // The check and the message are those of InWorldFor, so rows with and without an answer
        // word a missing world alike.
        if (InWorldFor<Name>::Runs(result, argc, args, self)) return true;
        RValue_SetReal(result, -1);
        return false;
    }
};

// The list an argument names, or null.
struct List {
    static constexpr bool kTakesArgument = true;
    // No guard here checks the list, so a row that uses this kind can pass null on to its
    // function.
    static CDS_List* Read(const RValue* args, int index, int32_t) { return DsArg_Get(Ds_ListTable(), args, index); }
};

// The buffer an argument names, or null.
struct Buffer {
    static constexpr bool kTakesArgument = true;
    // Looks the buffer up a second time, after a guard has tested it in the rows that have one;
    // physics_particle_get_data_particle has none.
    static IBuffer* Read(const RValue* args, int index, int32_t) { return Buffer_Get(Arg_GetInt32(args, index)); }
};
// A buffer named by argument Index, or "Illegal Buffer Index" reported.
template <int Index>
struct OnBuffer {
    // Index must be the place of the Buffer kind among the script's arguments: 0 in
    // physics_particle_get_data, where the buffer comes first.
    static bool Runs(RValue*, int32_t, const RValue* args, CInstance*)
    {
        if (Buffer_Get(Arg_GetInt32(args, Index))) return true;
        Error_ReportRuntime("Illegal Buffer Index", false);
        return false;
    }
};
// A group's data goes into a buffer only when both exist; the group is
// read first, a missing buffer reported.
struct OnGroupAndBuffer {
    static bool Runs(RValue*, int32_t, const RValue* args, CInstance*)
    {
        // Uses the current scene without testing it, so this guard must stand after one that makes
        // sure of a world, as Answers does in its row.
        const bool group = PhysicsParticles_GroupExists(CurrentScene(), Arg_GetInt32(args, 0));
        // Tested even when the group is missing, so a bad buffer is reported whatever the state of
        // the group.
        if (!Buffer_Get(Arg_GetInt32(args, 1))) {
            Error_ReportRuntime("Illegal Buffer Index", false);
            return false;
        }
        // A missing group stops the call without a message; the script sees only the -1 that
        // Answering wrote earlier in the chain.
        return group;
    }
};

// The data flags of get_data_particle, its third argument: read before the
// others, and only when given (0 when absent).
struct ThirdFlags {
    // Declared as taking no argument so that it does not shift the kinds after it: the particle is
    // still argument 0 and the buffer argument 1, although this kind stands before them in the
    // row.
    static constexpr bool kTakesArgument = false;
    // The count is tested before the read because the builtin is registered with two arguments,
    // and args[2] need not exist.
    static uint32_t Read(const RValue* args, int, int32_t argc) { return argc > 2 ? Arg_GetUInt32(args, 2) : 0; }
};

} // namespace
} // namespace physics_bind

// World comes first in every row and is not part of the argument count. Rows that give the script
// a value use Answers, so that a missing world yields -1; rows that only act use Acts and leave
// the result alone.
void Function_Physics_Particle_Register()
{
    using namespace physics_bind;
    // Of the nine kinds World takes no argument; the other eight make up the registered count.
    Bind<PhysicsParticles_Create, Answers<kCreate>, World, UInt, Float, Float, Float, Float, Int, Float, Int>(
        "physics_particle_create", 8, 1);
    Bind<PhysicsParticles_Delete, Acts<kDelete>, World, Int>("physics_particle_delete", 1, 1);
    Bind<PhysicsParticles_DeleteInCircle, Acts<kDeleteCircle>, World, Float, Float, Float>(
        "physics_particle_delete_region_circle", 3, 0);
    Bind<PhysicsParticles_DeleteInBox, Acts<kDeleteBox>, World, Float, Float, Float, Float>(
        "physics_particle_delete_region_box", 4, 0);
    // The polygon comes as a list id; the function gets the list itself, or null for an id that
    // names none.
    Bind<PhysicsParticles_DeleteInPolygon, Acts<kDeletePoly>, World, List>("physics_particle_delete_region_poly", 1, 0);
    Bind<PhysicsParticles_SetFlags, Acts<kGroupDelete>, World, Int, UInt>("physics_particle_set_flags", 2, 0);
    Bind<PhysicsParticles_SetCategoryFlags, Acts<kGroupDelete>, World, Int, UInt>(
        "physics_particle_set_category_flags", 2, 0);
    Bind<PhysicsParticles_SetGroupFlags, Acts<kGroupDelete>, World, Int, UInt>(
        "physics_particle_set_group_flags", 2, 0);
    Bind<PhysicsParticles_GroupFlags, Answers<kCreate>, World, Int>("physics_particle_get_group_flags", 1, 0);
    Bind<PhysicsParticles_Count, Answers<kCount>, World>("physics_particle_count", 0, 1);

    // Twelve script values after World: two flags-sized unsigned numbers, six floats, an integer,
    // two floats and an integer. Their order is the script's argument order and must match the
    // function's parameters.
    Bind<PhysicsParticles_BeginGroup, Acts<kGroupBegin>, World, UInt, UInt, Float, Float, Float, Float, Float, Float,
         Int, Float, Float, Int>("physics_particle_group_begin", 12, 1);
    Bind<PhysicsParticles_GroupCircle, Acts<kGroupCircle>, World, Float>("physics_particle_group_circle", 2, 1);
    Bind<PhysicsParticles_GroupBox, Acts<kGroupBox>, World, Float, Float>("physics_particle_group_box", 3, 1);
    Bind<PhysicsParticles_GroupPolygon, Acts<kGroupPolygon>, World>("physics_particle_group_polygon", 1, 1);
    Bind<PhysicsParticles_GroupAddPoint, Acts<kGroupAddPoint>, World, Float, Float>(
        "physics_particle_group_add_point", 3, 1);
    // The only row of those that build a group to use Answers: the begin, shape and point rows
    // hand back no value of their own when the world is missing.
    Bind<PhysicsParticles_EndGroup, Answers<kGroupEnd>, World>("physics_particle_group_end", 0, 1);
    Bind<PhysicsParticles_JoinGroups, Acts<kGroupJoin>, World, Int, Int>("physics_particle_group_join", 2, 1);
    Bind<PhysicsParticles_DeleteGroup, Acts<kGroupDelete>, World, Int>("physics_particle_group_delete", 1, 1);
    Bind<PhysicsParticles_GroupCount, Answers<kGroupCount>, World, Int>("physics_particle_group_count", 1, 1);
    // The order of the three guards matters: -1 is written first, then the world is checked, and
    // only then the group, which is looked up in that world. A refusal at any step leaves -1 as
    // the answer.
    Bind<PhysicsParticles_WriteGroupData, All<Answering<-1>, Answers<kGroupGetData>, OnGroupAndBuffer>, World, Int,
         Buffer, UInt>("physics_particle_group_get_data", 3, 1);
    // One function serves ten rows. Fixed supplies the constant that selects the value and takes
    // no script argument, so the group id is the single argument counted.
    Bind<PhysicsParticles_GroupValue, Answers<kGroupMass>, World, Fixed<PHYSICS_GROUP_MASS>, Int>(
        "physics_particle_group_get_mass", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupInertia>, World, Fixed<PHYSICS_GROUP_INERTIA>, Int>(
        "physics_particle_group_get_inertia", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupCentreX>, World, Fixed<PHYSICS_GROUP_CENTRE_X>, Int>(
        "physics_particle_group_get_centre_x", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupCentreY>, World, Fixed<PHYSICS_GROUP_CENTRE_Y>, Int>(
        "physics_particle_group_get_centre_y", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupVelX>, World, Fixed<PHYSICS_GROUP_VEL_X>, Int>(
        "physics_particle_group_get_vel_x", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupVelY>, World, Fixed<PHYSICS_GROUP_VEL_Y>, Int>(
        "physics_particle_group_get_vel_y", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupX>, World, Fixed<PHYSICS_GROUP_ANGULAR_VELOCITY>, Int>(
        "physics_particle_group_get_ang_vel", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupX>, World, Fixed<PHYSICS_GROUP_X>, Int>(
        "physics_particle_group_get_x", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupY>, World, Fixed<PHYSICS_GROUP_Y>, Int>(
        "physics_particle_group_get_y", 1, 0);
    Bind<PhysicsParticles_GroupValue, Answers<kGroupAngle>, World, Fixed<PHYSICS_GROUP_ANGLE>, Int>(
        "physics_particle_group_get_angle", 1, 0);

    // The answer is set to -1 at the start because OnBuffer reports a bad buffer without writing a
    // result.
    Bind<PhysicsParticles_WriteAllData, All<Answering<-1>, Answers<kData>, OnBuffer<0>>, World, Buffer, UInt>(
        "physics_particle_get_data", 2, 1);
    // Registered with two arguments; the flags are read only when given.
    Bind<PhysicsParticles_WriteParticleData, All<Answering<-1>, Answers<kDataParticle>>, World, ThirdFlags, Int,
         Buffer>("physics_particle_get_data_particle", 2, 1);
    Bind<PhysicsParticles_Draw, Acts<kDraw>, World, UInt, Int, Int, Int>("physics_particle_draw", 4, 1);
    // Nine arguments: the four of the plain drawing row, then three floats, a colour and a float.
    Bind<PhysicsParticles_DrawExtDegrees, Acts<kDraw>, World, UInt, Int, Int, Int, Float, Float, Float, Colour, Float>(
        "physics_particle_draw_ext", 9, 1);

    // The five readers of system settings take no script argument. Each answers -1 without a
    // world, so a script should not take -1 for a real setting.
    Bind<PhysicsParticles_MaxCount, Answers<kMaxCount>, World>("physics_particle_get_max_count", 0, 0);
    Bind<PhysicsParticles_Radius, Answers<kRadius>, World>("physics_particle_get_radius", 0, 0);
    Bind<PhysicsParticles_Density, Answers<kDensity>, World>("physics_particle_get_density", 0, 0);
    Bind<PhysicsParticles_Damping, Answers<kDamping>, World>("physics_particle_get_damping", 0, 0);
    Bind<PhysicsParticles_GravityScale, Answers<kGravityScale>, World>("physics_particle_get_gravity_scale", 0, 0);
    // The setters use Acts: without a world they report and change nothing, and no answer is
    // written.
    Bind<PhysicsParticles_SetMaxCount, Acts<kSetMaxCount>, World, Int>("physics_particle_set_max_count", 1, 0);
    Bind<PhysicsParticles_SetRadius, Acts<kSetRadius>, World, Float>("physics_particle_set_radius", 1, 0);
    Bind<PhysicsParticles_SetDensity, Acts<kSetRadius>, World, Float>("physics_particle_set_density", 1, 0);
    Bind<PhysicsParticles_SetDamping, Acts<kSetDamping>, World, Float>("physics_particle_set_damping", 1, 0);
    Bind<PhysicsParticles_SetGravityScale, Acts<kSetGravityScale>, World, Float>(
        "physics_particle_set_gravity_scale", 1, 0);
}
