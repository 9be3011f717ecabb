// The particle builtins of the physics scene: particles, groups, data
// copied into buffers, drawing and the system's settings. Positions,
// velocities and the radius cross in pixels.
#include <cmath>

#include "Buffer/Buffer_Table.h"
#include "Code/Builtin_Table.h"
#include "DataStructures/DS_List.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Data_Structures.h"
#include "Function/Function_Groups.h"
#include "Code/ValueConvert.h"
#include "Function/Function_Physics_Common.h"
#include "Physics/ParticleSystem.h"
#include "Physics/PhysicsParticles.h"
#include "Physics/PhysicsScene.h"

namespace {

// Serves both directions: degrees * kPi / 180 on the way in, radians * 180 / kPi on the way out.
constexpr float kPi = 3.14159265358979323846f;

// No scaling happens here, so a builtin taking a length must multiply by r itself.
float F(RValue* a, int i)
{
    return PhysicsFn_F(a, i);
}
int32_t I(RValue* a, int i)
{
    return PhysicsFn_I(a, i);
}

// Splits a colour into bytes starting with the lowest and appends alpha. Colour 0x0080FF with
// alpha 0.5 gives 255, 128, 0, 127, since 127.5 is cut to 127. Alpha is not clamped, so it should
// lie between 0 and 1 to fit the byte.
void ColourBytes(int32_t colour, float alpha, uint8_t out[4])
{
    out[0] = uint8_t(colour & 255);
    out[1] = uint8_t((colour >> 8) & 255);
    out[2] = uint8_t((colour >> 16) & 255);
    out[3] = uint8_t(int32_t(alpha * 255));
}

// The scene, or null after "<prefix> The current room ..." (and -1 as the
// result for builtins with one).
CPhysicsScene* Scene(const char* prefix, RValue* result, bool hasResult)
{
    // Called through SCENE_OR_RETURN, which leaves the builtin on null after the message has gone
    // out.
    CPhysicsScene* s = PhysicsFn_Scene();
    if (!s) {
        PhysicsFn_ReportNoScene(prefix);
        // Builtins registered without a meaningful result pass false, and their result is left
        // untouched.
        if (hasResult) RValue_SetReal(result, -1);
    }
    return s;
}

// Opens a builtin with three names: s for the scene, ps for its particle system and r for the
// ratio to world units. It needs a variable called result in scope and may return from the
// function, so it comes first. The (void) lines keep builtins that use neither ps nor r free of
// unused-variable warnings.
#define SCENE_OR_RETURN(prefix, hasResult)                                                                             \
    CPhysicsScene* s = Scene(prefix, result, hasResult);                                                              \
    if (!s) return;                                                                                                   \
    CParticleSystem& ps = s->Particles();                                                                             \
    (void)ps;                                                                                                         \
    const float r = s->m_ratio;                                                                                       \
    (void)r;

FUNCTION_BUILTIN(F_ParticleCreate)
{
    SCENE_OR_RETURN("physics_particle_create()", true);
    // Holds the four colour bytes for the length of the call.
    uint8_t c[4];
    ColourBytes(I(args, 5), F(args, 6), c);
    // Arguments 1 to 4, position and velocity, are scaled: with a ratio of 0.1, x = 200 is created
    // at 20. Flags, colour and argument 7 are not lengths and pass unscaled.
    RValue_SetReal(result, ps.CreateParticle(Arg_GetUInt32(args, 0), F(args, 1) * r, F(args, 2) * r, F(args, 3) * r,
                                             F(args, 4) * r, c, I(args, 7)));
}

FUNCTION_BUILTIN(F_ParticleDelete)
{
    SCENE_OR_RETURN("physics_particle_delete()", false);
    ps.DestroyParticle(I(args, 0));
}

FUNCTION_BUILTIN(F_ParticleDeleteCircle)
{
    SCENE_OR_RETURN("physics_particle_delete_region_circle()", false);
    // Centre and radius are converted once, outside the test, because the lambda is handed
    // particle positions in world units.
    const float cx = F(args, 0) * r, cy = F(args, 1) * r, radius = F(args, 2) * r;
    // Compares squares, which avoids a square root, and includes the rim: with radius 5, a
    // particle offset by (3, 4) gives 25 <= 25 and is removed.
    ps.DestroyWhere([&](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius; });
}

FUNCTION_BUILTIN(F_ParticleDeleteBox)
{
    SCENE_OR_RETURN("physics_particle_delete_region_box()", false);
    // The sizes are half extents measured from the centre, so 10 covers 20 across. Taking the
    // absolute value makes a negative size act like a positive one; otherwise the comparison below
    // could never hold.
    const float cx = F(args, 0) * r, cy = F(args, 1) * r, hw = std::fabs(F(args, 2) * r), hh = std::fabs(F(args, 3) * r);
    ps.DestroyWhere([&](float x, float y) { return std::fabs(x - cx) <= hw && std::fabs(y - cy) <= hh; });
}

FUNCTION_BUILTIN(F_ParticleDeletePoly)
{
    SCENE_OR_RETURN("physics_particle_delete_region_poly()", false);
    // Argument 0 is a list of corner coordinates laid out as x, y, x, y.
    CDS_List* list = DsArg_Get(g_DsListTable, args, 0);
    if (!list) return;
    // An odd trailing value is ignored and the count is capped at 8: 7 entries give 3 points, 20
    // entries also stop at 8.
    const int32_t points = std::min(list->Size() / 2, 8);
    // Fewer than three points enclose nothing.
    if (points < 3) return;
    std::vector<float> v;
    for (int32_t i = 0; i < 2 * points; ++i) {
        // An entry without a value counts as 0, so v still receives its 2 * points floats and the
        // indexing in the test stays in range.
        RValue* value = list->ValueAt(i);
        v.push_back(float(value ? RValue_ToReal(value) : 0) * r);
    }
    // Keeps a particle unless it lies on the same side of each edge, judged by the sign of a cross
    // product. For the triangle (0,0), (4,0), (0,4), the point (1,1) gives 4, 8, 4 and is removed;
    // (5,1) gives 4, then -8, and stays. Either winding works because the first non-zero sign sets
    // the side, but the outline has to be convex.
    ps.DestroyWhere([&](float x, float y) {
        int sign = 0;
        for (int32_t i = 0; i < points; ++i) {
            // Wraps round, so the last corner is joined to the first without being repeated in the
            // list.
            const int32_t j = (i + 1) % points;
            const float c = (v[2 * j] - v[2 * i]) * (y - v[2 * i + 1]) - (v[2 * j + 1] - v[2 * i + 1]) * (x - v[2 * i]);
            const int sg = c > 0 ? 1 : (c < 0 ? -1 : 0);
            // Zero means the particle is on the line of this edge. It agrees with either side, so
            // particles on the border are removed as well.
            if (sg == 0) continue;
            if (sign == 0) sign = sg;
            else if (sg != sign) return false;
        }
        return true;
    });
}

FUNCTION_BUILTIN(F_ParticleSetFlags)
{
    SCENE_OR_RETURN("physics_particle_group_delete()", false);
    const int32_t i = I(args, 0);
    // An index outside the system is ignored without a message.
    if (i >= 0 && i < ps.Count()) ps.SetFlags(i, Arg_GetUInt32(args, 1));
}

FUNCTION_BUILTIN(F_ParticleSetCategoryFlags)
{
    SCENE_OR_RETURN("physics_particle_group_delete()", false);
    // Category 0 selects each particle; another value selects those whose user data equals it.
    const int32_t category = I(args, 0);
    const uint32_t flags = Arg_GetUInt32(args, 1);
    for (int32_t i = 0; i < ps.Count(); ++i)
        if (category == 0 || ps.UserData(i) == category) ps.SetFlags(i, flags);
}

FUNCTION_BUILTIN(F_ParticleSetGroupFlags)
{
    SCENE_OR_RETURN("physics_particle_group_delete()", false);
    // Scripts hold slot numbers, which GroupInSlot turns into the particle system's own group
    // index. The group builtins that use ps directly need this step first.
    ps.SetGroupFlags(s->GroupInSlot(I(args, 0)), Arg_GetUInt32(args, 1));
}

FUNCTION_BUILTIN(F_ParticleGetGroupFlags)
{
    SCENE_OR_RETURN("physics_particle_create()", true);
    const ParticleGroup* g = ps.Group(s->GroupInSlot(I(args, 0)));
    // A slot without a group reads as 0, the same as a group with no flags set.
    RValue_SetReal(result, g ? g->flags : 0);
}

FUNCTION_BUILTIN(F_ParticleCount)
{
    SCENE_OR_RETURN("physics_particle_count()", true);
    RValue_SetReal(result, ps.Count());
}

FUNCTION_BUILTIN(F_GroupBegin)
{
    SCENE_OR_RETURN("physics_particle_group_begin()", false);
    // The definition belongs to the scene and persists between builtin calls. A script fills it in
    // steps: begin, then a shape with any points, then physics_particle_group_end, which makes the
    // group from it. Begin does not touch the shape or the vertices; the shape calls replace
    // those.
    PhysicsParticleGroupDef& d = s->GroupDef();
    d.flags = Arg_GetUInt32(args, 0);
    d.groupFlags = Arg_GetUInt32(args, 1);
    d.x = F(args, 2) * r;
    d.y = F(args, 3) * r;
    // The angle changes sign as well as unit, so 90 degrees is stored as about -1.5708. The
    // angular velocity below is converted with its sign kept.
    d.angle = -F(args, 4) * kPi / 180.0f;
    d.vx = F(args, 5) * r;
    d.vy = F(args, 6) * r;
    d.angularVelocity = F(args, 7) * kPi / 180.0f;
    ColourBytes(I(args, 8), F(args, 9), d.colour);
    d.strength = F(args, 10);
    // Fixed for groups begun by a script; there is no argument to change it.
    d.destroyAutomatically = true;
    d.userData = I(args, 11);
}

FUNCTION_BUILTIN(F_GroupCircle)
{
    SCENE_OR_RETURN("physics_particle_group_circle()", false);
    PhysicsParticleGroupDef& d = s->GroupDef();
    d.shape = GROUP_SHAPE_CIRCLE;
    // A negative radius is taken as its absolute value, after scaling to world units.
    d.radius = std::fabs(F(args, 0) * r);
    // Drops corners left from an earlier polygon or box, since the definition is reused.
    d.vertices.clear();
}

FUNCTION_BUILTIN(F_GroupBox)
{
    SCENE_OR_RETURN("physics_particle_group_box()", false);
    PhysicsParticleGroupDef& d = s->GroupDef();
    float hw = F(args, 0), hh = F(args, 1);
    // A zero size becomes 1 before scaling, so it means one room unit: with a ratio of 0.1 the
    // stored half size is 0.1. This keeps the box from collapsing to a line.
    if (hw == 0) hw = 1;
    if (hh == 0) hh = 1;
    hw *= r;
    hh *= r;
    d.shape = GROUP_SHAPE_POLYGON;
    // Four corners as x, y pairs around the origin, as the position is kept apart in d.x and d.y.
    // Assigning the list also discards earlier corners.
    d.vertices = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
}

FUNCTION_BUILTIN(F_GroupPolygon)
{
    SCENE_OR_RETURN("physics_particle_group_polygon()", false);
    PhysicsParticleGroupDef& d = s->GroupDef();
    d.shape = GROUP_SHAPE_POLYGON;
    // Has to come before the add_point calls: it starts an empty outline and would discard points
    // added earlier.
    d.vertices.clear();
}

FUNCTION_BUILTIN(F_GroupAddPoint)
{
    SCENE_OR_RETURN("physics_particle_group_add_point()", false);
    PhysicsParticleGroupDef& d = s->GroupDef();
    // Points apply to a polygon alone, and 16 floats are 8 corners. A ninth point, or a point for
    // a circle, is dropped without a message.
    if (d.shape != GROUP_SHAPE_POLYGON || d.vertices.size() >= 16) return;
    d.vertices.push_back(F(args, 0) * r);
    d.vertices.push_back(F(args, 1) * r);
}

FUNCTION_BUILTIN(F_GroupEnd)
{
    SCENE_OR_RETURN("physics_particle_group_end()", true);
    // Passes on what the scene returns for the definition as it stands now.
    RValue_SetReal(result, s->EndParticleGroup());
}

FUNCTION_BUILTIN(F_GroupJoin)
{
    SCENE_OR_RETURN("physics_particle_group_join()", false);
    // Both arguments go to the scene as the script gave them, with no GroupInSlot step on this
    // side.
    s->JoinParticleGroups(I(args, 0), I(args, 1));
}

FUNCTION_BUILTIN(F_GroupDelete)
{
    SCENE_OR_RETURN("physics_particle_group_delete()", false);
    s->DeleteParticleGroup(I(args, 0));
}

FUNCTION_BUILTIN(F_GroupCount)
{
    SCENE_OR_RETURN("physics_particle_group_count()", true);
    const ParticleGroup* g = ps.Group(s->GroupInSlot(I(args, 0)));
    // An empty slot counts as 0 particles rather than as an error.
    RValue_SetReal(result, g ? g->count : 0);
}

// Resolves a buffer index and reports an unknown one, so callers just stop on null.
IBuffer* BufferArg(RValue* args, int i)
{
    IBuffer* b = Buffer_Get(I(args, i));
    if (!b) Error_ReportRuntime("Illegal Buffer Index", false);
    return b;
}

FUNCTION_BUILTIN(F_GroupGetData)
{
    SCENE_OR_RETURN("physics_particle_group_get_data()", true);
    // Nothing later in this builtin writes the result, so the script gets -1 even after the data
    // has been written.
    RValue_SetReal(result, -1);
    const ParticleGroup* g = ps.Group(s->GroupInSlot(I(args, 0)));
    IBuffer* b = BufferArg(args, 1);
    // The buffer was looked up before the group is tested, so a bad buffer is reported in either
    // case, while a missing group is silent.
    if (!b || !g) return;
    // The group's particles lie side by side, and the end is exclusive: first = 10 with count = 5
    // covers 10 to 14.
    PhysicsParticles_WriteData(s, b, Arg_GetUInt32(args, 2), g->first, g->first + g->count);
}

// Group queries: 0 for a slot out of range or empty.
enum GroupQuery { Q_MASS, Q_INERTIA, Q_CX, Q_CY, Q_VX, Q_VY, Q_AV, Q_X, Q_Y, Q_ANGLE };

// Shared body of the group getters. Q is fixed at compile time, so each builtin below has its own
// copy that follows one case. The parameter must be called result because SCENE_OR_RETURN uses
// that name.
template <GroupQuery Q> void Query(RValue* result, RValue* args, const char* prefix)
{
    SCENE_OR_RETURN(prefix, true);
    const int32_t g = s->GroupInSlot(I(args, 0));
    const ParticleGroup* group = ps.Group(g);
    if (!group) {
        RValue_SetReal(result, 0);
        return;
    }
    // Takes positions and velocities back from world units, undoing the ratio applied when the
    // group was defined.
    const float inv = s->InverseRatio();
    float x = 0, y = 0;
    double v = 0;
    switch (Q) {
    // Mass and inertia are returned as the system keeps them, with no conversion.
    case Q_MASS: v = ps.GroupMass(g); break;
    case Q_INERTIA: v = ps.GroupInertia(g); break;
    // The system delivers x and y together; each case uses one and ignores the other.
    case Q_CX: ps.GroupCentre(g, &x, &y); v = x * inv; break;
    case Q_CY: ps.GroupCentre(g, &x, &y); v = y * inv; break;
    case Q_VX: ps.GroupVelocity(g, &x, &y); v = x * inv; break;
    case Q_VY: ps.GroupVelocity(g, &x, &y); v = y * inv; break;
    // Radians to degrees: a value equal to kPi returns 180.
    case Q_AV: v = ps.GroupAngularVelocity(g) * 180.0f / kPi; break;
    // The position stored in the group, as opposed to the centre that GroupCentre supplies for
    // Q_CX and Q_CY.
    case Q_X: v = group->x * inv; break;
    case Q_Y: v = group->y * inv; break;
    case Q_ANGLE: v = group->angle * 180.0f / kPi; break;
    }
    RValue_SetReal(result, v);
}

// These wrappers pick the query and supply the text that goes in front of a missing-world message.
FUNCTION_BUILTIN(F_GroupMass) { Query<Q_MASS>(result, args, "physics_particle_group_get_mass()"); }
FUNCTION_BUILTIN(F_GroupInertia) { Query<Q_INERTIA>(result, args, "physics_particle_group_get_inertia()"); }
FUNCTION_BUILTIN(F_GroupCentreX) { Query<Q_CX>(result, args, "physics_particle_group_get_centre_x()"); }
FUNCTION_BUILTIN(F_GroupCentreY) { Query<Q_CY>(result, args, "physics_particle_group_get_centre_y()"); }
FUNCTION_BUILTIN(F_GroupVelX) { Query<Q_VX>(result, args, "physics_particle_group_get_vel_x()"); }
FUNCTION_BUILTIN(F_GroupVelY) { Query<Q_VY>(result, args, "physics_particle_group_get_vel_y()"); }
FUNCTION_BUILTIN(F_GroupAngVel) { Query<Q_AV>(result, args, "physics_particle_group_get_x()"); }
FUNCTION_BUILTIN(F_GroupX) { Query<Q_X>(result, args, "physics_particle_group_get_x()"); }
FUNCTION_BUILTIN(F_GroupY) { Query<Q_Y>(result, args, "physics_particle_group_get_y()"); }
FUNCTION_BUILTIN(F_GroupAngle) { Query<Q_ANGLE>(result, args, "physics_particle_group_get_angle()"); }

FUNCTION_BUILTIN(F_ParticleGetData)
{
    SCENE_OR_RETURN("physics_particle_data()", true);
    RValue_SetReal(result, -1);
    // Writes the range from 0 up to Count(), the whole system. As with the group version, the
    // result stays -1.
    if (IBuffer* b = BufferArg(args, 0)) PhysicsParticles_WriteData(s, b, Arg_GetUInt32(args, 1), 0, ps.Count());
}

FUNCTION_BUILTIN(F_ParticleGetDataParticle)
{
    SCENE_OR_RETURN("physics_particle_get_data_particle()", true);
    RValue_SetReal(result, -1);
    // Registered with two arguments; the third is read only when given.
    const uint32_t flags = argc > 2 ? Arg_GetUInt32(args, 2) : 0;
    const int32_t index = I(args, 0);
    // The one-particle range index to index + 1 lets the same writer serve a single particle.
    if (IBuffer* b = BufferArg(args, 1)) PhysicsParticles_WriteData(s, b, flags, index, index + 1);
}

FUNCTION_BUILTIN(F_ParticleDraw)
{
    SCENE_OR_RETURN("physics_particles_draw()", false);
    // Coordinates are not passed here, so nothing has to be scaled on the way.
    PhysicsParticles_Draw(s, Arg_GetUInt32(args, 0), I(args, 1), I(args, 2), I(args, 3));
}

FUNCTION_BUILTIN(F_ParticleDrawExt)
{
    SCENE_OR_RETURN("physics_particles_draw()", false);
    // Argument 6 is an angle in degrees and goes on in radians. Argument 7 is read as a signed
    // integer and then reinterpreted as unsigned.
    PhysicsParticles_DrawExt(s, Arg_GetUInt32(args, 0), I(args, 1), I(args, 2), I(args, 3), F(args, 4), F(args, 5),
                             F(args, 6) * kPi / 180.0f, uint32_t(I(args, 7)), F(args, 8));
}

FUNCTION_BUILTIN(F_GetMaxCount) { SCENE_OR_RETURN("physics_particle_max_count()", true); RValue_SetReal(result, ps.m_maxCount); }
// Stored in world units, so it is converted back: a radius set to 8 at a ratio of 0.1 is kept as
// 0.8 and reads as about 8.
FUNCTION_BUILTIN(F_GetRadius) { SCENE_OR_RETURN("physics_particle_radius()", true); RValue_SetReal(result, ps.m_radius * s->InverseRatio()); }
// Density, damping and gravity scale are not lengths; they are read and written below without the
// ratio.
FUNCTION_BUILTIN(F_GetDensity) { SCENE_OR_RETURN("physics_particle_density()", true); RValue_SetReal(result, ps.m_density); }
FUNCTION_BUILTIN(F_GetDamping) { SCENE_OR_RETURN("physics_particle_damping()", true); RValue_SetReal(result, ps.m_damping); }
FUNCTION_BUILTIN(F_GetGravityScale) { SCENE_OR_RETURN("physics_particle_gravity_scale()", true); RValue_SetReal(result, ps.m_gravityScale); }
// A negative limit becomes 0, so -5 is stored as 0.
FUNCTION_BUILTIN(F_SetMaxCount) { SCENE_OR_RETURN("physics_particle_set_max_count()", false); ps.m_maxCount = std::max(0, I(args, 0)); }
// Scaled to world units and made positive, the inverse of the radius getter apart from the sign.
FUNCTION_BUILTIN(F_SetRadius) { SCENE_OR_RETURN("physics_particle_set_radius()", false); ps.m_radius = std::fabs(F(args, 0) * r); }
FUNCTION_BUILTIN(F_SetDensity) { SCENE_OR_RETURN("physics_particle_set_radius()", false); ps.m_density = F(args, 0); }
FUNCTION_BUILTIN(F_SetDamping) { SCENE_OR_RETURN("physics_particle_set_damping()", false); ps.m_damping = F(args, 0); }
FUNCTION_BUILTIN(F_SetGravityScale) { SCENE_OR_RETURN("physics_particle_set_gravity_scale()", false); ps.m_gravityScale = F(args, 0); }

} // namespace

// Called from Function_Physics_Register. The count after each handler has to cover the arguments
// it reads without looking at argc.
void Function_Physics_Particle_Register()
{
    Builtin_Register("physics_particle_create", F_ParticleCreate, 8, 1);
    Builtin_Register("physics_particle_delete", F_ParticleDelete, 1, 1);
    Builtin_Register("physics_particle_delete_region_circle", F_ParticleDeleteCircle, 3, 0);
    Builtin_Register("physics_particle_delete_region_box", F_ParticleDeleteBox, 4, 0);
    Builtin_Register("physics_particle_delete_region_poly", F_ParticleDeletePoly, 1, 0);
    Builtin_Register("physics_particle_set_flags", F_ParticleSetFlags, 2, 0);
    Builtin_Register("physics_particle_set_category_flags", F_ParticleSetCategoryFlags, 2, 0);
    Builtin_Register("physics_particle_set_group_flags", F_ParticleSetGroupFlags, 2, 0);
    Builtin_Register("physics_particle_get_group_flags", F_ParticleGetGroupFlags, 1, 0);
    Builtin_Register("physics_particle_count", F_ParticleCount, 0, 1);

    // The largest count in this table: begin reads args 0 to 11, which hold everything about a
    // group except its shape.
    Builtin_Register("physics_particle_group_begin", F_GroupBegin, 12, 1);
    Builtin_Register("physics_particle_group_circle", F_GroupCircle, 2, 1);
    Builtin_Register("physics_particle_group_box", F_GroupBox, 3, 1);
    Builtin_Register("physics_particle_group_polygon", F_GroupPolygon, 1, 1);
    Builtin_Register("physics_particle_group_add_point", F_GroupAddPoint, 3, 1);
    Builtin_Register("physics_particle_group_end", F_GroupEnd, 0, 1);
    Builtin_Register("physics_particle_group_join", F_GroupJoin, 2, 1);
    Builtin_Register("physics_particle_group_delete", F_GroupDelete, 1, 1);
    Builtin_Register("physics_particle_group_count", F_GroupCount, 1, 1);
    Builtin_Register("physics_particle_group_get_data", F_GroupGetData, 3, 1);
    Builtin_Register("physics_particle_group_get_mass", F_GroupMass, 1, 0);
    Builtin_Register("physics_particle_group_get_inertia", F_GroupInertia, 1, 0);
    Builtin_Register("physics_particle_group_get_centre_x", F_GroupCentreX, 1, 0);
    Builtin_Register("physics_particle_group_get_centre_y", F_GroupCentreY, 1, 0);
    Builtin_Register("physics_particle_group_get_vel_x", F_GroupVelX, 1, 0);
    Builtin_Register("physics_particle_group_get_vel_y", F_GroupVelY, 1, 0);
    Builtin_Register("physics_particle_group_get_ang_vel", F_GroupAngVel, 1, 0);
    Builtin_Register("physics_particle_group_get_x", F_GroupX, 1, 0);
    Builtin_Register("physics_particle_group_get_y", F_GroupY, 1, 0);
    Builtin_Register("physics_particle_group_get_angle", F_GroupAngle, 1, 0);

    Builtin_Register("physics_particle_get_data", F_ParticleGetData, 2, 1);
    // The handler tests argc before it reads a third argument, so the count of 2 does not put it
    // out of range.
    Builtin_Register("physics_particle_get_data_particle", F_ParticleGetDataParticle, 2, 1);
    Builtin_Register("physics_particle_draw", F_ParticleDraw, 4, 1);
    Builtin_Register("physics_particle_draw_ext", F_ParticleDrawExt, 9, 1);

    // The getters take no arguments and the setters take one. Both act on the particle system of
    // the current room's scene, so a setting does not carry over to another room's world.
    Builtin_Register("physics_particle_get_max_count", F_GetMaxCount, 0, 0);
    Builtin_Register("physics_particle_get_radius", F_GetRadius, 0, 0);
    Builtin_Register("physics_particle_get_density", F_GetDensity, 0, 0);
    Builtin_Register("physics_particle_get_damping", F_GetDamping, 0, 0);
    Builtin_Register("physics_particle_get_gravity_scale", F_GetGravityScale, 0, 0);
    Builtin_Register("physics_particle_set_max_count", F_SetMaxCount, 1, 0);
    Builtin_Register("physics_particle_set_radius", F_SetRadius, 1, 0);
    Builtin_Register("physics_particle_set_density", F_SetDensity, 1, 0);
    Builtin_Register("physics_particle_set_damping", F_SetDamping, 1, 0);
    Builtin_Register("physics_particle_set_gravity_scale", F_SetGravityScale, 1, 0);
}
