/*
 * Translates script-level particle calls into operations on the scene's particle system. Room
 * units are multiplied by the scene's ratio on the way in and by its inverse on the way out, and
 * degrees are converted to and from radians. Groups are built in steps: begin fills the scene's
 * shared definition, a shape call and any points complete it, and end hands over to the scene to
 * create the group. Scripts name groups by slot, which the scene maps to the particle system's own
 * group index on each call.
 */
#include "Physics/PhysicsParticles_Script.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Code/ValueConvert.h"
#include "DataStructures/DS_List.h"
#include "Debug/Error_Report.h"
#include "Physics/ParticleSystem.h"
#include "Physics/PhysicsParticles.h"
#include "Physics/PhysicsScene.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Splits a 0x00BBGGRR colour into red, green, blue and alpha bytes: 0x336699 with alpha 0.5 gives
// 0x99, 0x66, 0x33 and 127. Alpha should lie in 0 to 1, as larger values wrap in the byte.
void ColourBytes(int32_t colour, float alpha, uint8_t out[4])
{
    out[0] = uint8_t(colour & 255);
    out[1] = uint8_t((colour >> 8) & 255);
    out[2] = uint8_t((colour >> 16) & 255);
    out[3] = uint8_t(int32_t(alpha * 255));
}

} // namespace

int32_t PhysicsParticles_Create(CPhysicsScene* scene, uint32_t flags, float x, float y, float vx, float vy,
                                int32_t colour, float alpha, int32_t category)
{
    // Metres per room unit, applied to velocities as well as positions: at 0.1, x = 50 becomes 5
    // metres.
    const float r = scene->m_ratio;
    uint8_t c[4];
    ColourBytes(colour, alpha, c);
    return scene->Particles().CreateParticle(flags, x * r, y * r, vx * r, vy * r, c, category);
}

void PhysicsParticles_Delete(CPhysicsScene* scene, int32_t index)
{
    scene->Particles().DestroyParticle(index);
}

void PhysicsParticles_DeleteInCircle(CPhysicsScene* scene, float x, float y, float radius)
{
    const float r = scene->m_ratio;
    const float cx = x * r, cy = y * r, rr = radius * r;
    // Comparing squares avoids a square root, includes the rim and makes a negative radius act
    // like a positive one. The lambda captures locals by reference, so it must not be kept after
    // this call.
    scene->Particles().DestroyWhere(
        [&](float px, float py) { return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= rr * rr; });
}

void PhysicsParticles_DeleteInBox(CPhysicsScene* scene, float x, float y, float halfWidth, float halfHeight)
{
    const float r = scene->m_ratio;
    // Absolute values let negative half sizes work. With ratio 0.1, x = 100 and half width 20
    // cover 8 to 12 metres, edges included.
    const float cx = x * r, cy = y * r, hw = std::fabs(halfWidth * r), hh = std::fabs(halfHeight * r);
    scene->Particles().DestroyWhere(
        [&](float px, float py) { return std::fabs(px - cx) <= hw && std::fabs(py - cy) <= hh; });
}

void PhysicsParticles_DeleteInPolygon(CPhysicsScene* scene, CDS_List* list)
{
    if (!list) return;
    const float r = scene->m_ratio;
    // The list holds x, y pairs. An odd last value is dropped and at most 8 points are used: 7
    // values give 3 points, 20 values give 8.
    const int32_t points = std::min(list->Size() / 2, 8);
    // Fewer than three points enclose nothing.
    if (points < 3) return;
    std::vector<float> v;
    for (int32_t i = 0; i < 2 * points; ++i) {
        RValue* value = list->ValueAt(i);
        // An entry with no value counts as 0.
        v.push_back(float(value ? RValue_ToReal(value) : 0) * r);
    }
    // A particle is inside when it lies on the same side of every edge, so either winding works
    // but the outline must be convex. For the square (0,0), (2,0), (2,2), (0,2), the point (1,1)
    // gives 2 for each edge and is inside, while (3,1) gives 2 and then -2 and is rejected.
    scene->Particles().DestroyWhere([&](float x, float y) {
        int sign = 0;
        for (int32_t i = 0; i < points; ++i) {
            const int32_t j = (i + 1) % points;
            const float c = (v[2 * j] - v[2 * i]) * (y - v[2 * i + 1]) - (v[2 * j + 1] - v[2 * i + 1]) * (x - v[2 * i]);
            const int sg = c > 0 ? 1 : (c < 0 ? -1 : 0);
            // A point exactly on an edge's line takes no side, so points on the outline count as
            // inside.
            if (sg == 0) continue;
            if (sign == 0) sign = sg;
            else if (sg != sign) return false;
        }
        return true;
    });
}

void PhysicsParticles_SetFlags(CPhysicsScene* scene, int32_t index, uint32_t flags)
{
    CParticleSystem& ps = scene->Particles();
    // An index out of range is ignored.
    if (index >= 0 && index < ps.Count()) ps.SetFlags(index, flags);
}

void PhysicsParticles_SetCategoryFlags(CPhysicsScene* scene, int32_t category, uint32_t flags)
{
    CParticleSystem& ps = scene->Particles();
    // Category 0 selects every particle, so particles whose own category is 0 cannot be picked out
    // alone.
    for (int32_t i = 0; i < ps.Count(); ++i)
        if (category == 0 || ps.UserData(i) == category) ps.SetFlags(i, flags);
}

void PhysicsParticles_SetGroupFlags(CPhysicsScene* scene, int32_t slot, uint32_t flags)
{
    scene->Particles().SetGroupFlags(scene->GroupInSlot(slot), flags);
}

uint32_t PhysicsParticles_GroupFlags(CPhysicsScene* scene, int32_t slot)
{
    const ParticleGroup* g = scene->Particles().Group(scene->GroupInSlot(slot));
    // An empty slot reads as 0, the same as a group with no flags set.
    return g ? g->flags : 0;
}

int32_t PhysicsParticles_Count(CPhysicsScene* scene)
{
    return scene->Particles().Count();
}

void PhysicsParticles_BeginGroup(CPhysicsScene* scene, uint32_t flags, uint32_t groupFlags, float x, float y,
                                 float angle, float vx, float vy, float angularVelocity, int32_t colour, float alpha,
                                 float strength, int32_t category)
{
    const float r = scene->m_ratio;
    // Shape, radius and vertices are not reset here, so without a new shape call the group ends
    // with those of the previous definition.
    PhysicsParticleGroupDef& d = scene->GroupDef();
    d.flags = flags;
    d.groupFlags = groupFlags;
    d.x = x * r;
    d.y = y * r;
    d.angle = -angle * kPi / 180.0f;
    d.vx = vx * r;
    d.vy = vy * r;
    d.angularVelocity = angularVelocity * kPi / 180.0f;
    ColourBytes(colour, alpha, d.colour);
    d.strength = strength;
    d.destroyAutomatically = true;
    d.userData = category;
}

void PhysicsParticles_GroupCircle(CPhysicsScene* scene, float radius)
{
    PhysicsParticleGroupDef& d = scene->GroupDef();
    d.shape = GROUP_SHAPE_CIRCLE;
    d.radius = std::fabs(radius * scene->m_ratio);
    // Drops the points of an earlier polygon so that they do not linger in the definition.
    d.vertices.clear();
}

void PhysicsParticles_GroupBox(CPhysicsScene* scene, float halfWidth, float halfHeight)
{
    const float r = scene->m_ratio;
    PhysicsParticleGroupDef& d = scene->GroupDef();
    float hw = halfWidth, hh = halfHeight;
    // A zero half size becomes 1 room unit, replaced before scaling, so the box keeps some area.
    if (hw == 0) hw = 1;
    if (hh == 0) hh = 1;
    hw *= r;
    hh *= r;
    d.shape = GROUP_SHAPE_POLYGON;
    // Corners go round the box in order, relative to the group's position: half sizes 10 and 5 at
    // ratio 0.1 give (-1,-0.5), (1,-0.5), (1,0.5), (-1,0.5).
    d.vertices = {-hw, -hh, hw, -hh, hw, hh, -hw, hh};
}

// Starts an empty polygon; its corners follow through PhysicsParticles_GroupAddPoint.
void PhysicsParticles_GroupPolygon(CPhysicsScene* scene)
{
    PhysicsParticleGroupDef& d = scene->GroupDef();
    d.shape = GROUP_SHAPE_POLYGON;
    d.vertices.clear();
}

void PhysicsParticles_GroupAddPoint(CPhysicsScene* scene, float x, float y)
{
    PhysicsParticleGroupDef& d = scene->GroupDef();
    // 16 floats are 8 points, and further ones are dropped. A box is also stored as a polygon, so
    // points added after PhysicsParticles_GroupBox extend its four corners.
    if (d.shape != GROUP_SHAPE_POLYGON || d.vertices.size() >= 16) return;
    d.vertices.push_back(x * scene->m_ratio);
    d.vertices.push_back(y * scene->m_ratio);
}

int32_t PhysicsParticles_EndGroup(CPhysicsScene* scene)
{
    return scene->EndParticleGroup();
}

void PhysicsParticles_JoinGroups(CPhysicsScene* scene, int32_t a, int32_t b)
{
    scene->JoinParticleGroups(a, b);
}

void PhysicsParticles_DeleteGroup(CPhysicsScene* scene, int32_t slot)
{
    scene->DeleteParticleGroup(slot);
}

bool PhysicsParticles_GroupExists(CPhysicsScene* scene, int32_t slot)
{
    return scene->Particles().Group(scene->GroupInSlot(slot)) != nullptr;
}

int32_t PhysicsParticles_GroupCount(CPhysicsScene* scene, int32_t slot)
{
    const ParticleGroup* g = scene->Particles().Group(scene->GroupInSlot(slot));
    return g ? g->count : 0;
}

double PhysicsParticles_GroupValue(CPhysicsScene* scene, int32_t query, int32_t slot)
{
    CParticleSystem& ps = scene->Particles();
    const int32_t g = scene->GroupInSlot(slot);
    const ParticleGroup* group = ps.Group(g);
    // Checked before any query, so a missing group gives 0 for all of them.
    if (!group) return 0;
    const float inv = scene->InverseRatio();
    float x = 0, y = 0;
    switch (query) {
    case PHYSICS_GROUP_MASS: return ps.GroupMass(g);
    case PHYSICS_GROUP_INERTIA: return ps.GroupInertia(g);
    // The particle system returns both coordinates at once, and each query keeps one. Positions
    // and linear velocities go back to room units; mass and inertia are returned as they are.
    case PHYSICS_GROUP_CENTRE_X: ps.GroupCentre(g, &x, &y); return x * inv;
    case PHYSICS_GROUP_CENTRE_Y: ps.GroupCentre(g, &x, &y); return y * inv;
    case PHYSICS_GROUP_VEL_X: ps.GroupVelocity(g, &x, &y); return x * inv;
    case PHYSICS_GROUP_VEL_Y: ps.GroupVelocity(g, &x, &y); return y * inv;
    case PHYSICS_GROUP_ANGULAR_VELOCITY: return ps.GroupAngularVelocity(g) * 180.0f / kPi;
    case PHYSICS_GROUP_X: return group->x * inv;
    case PHYSICS_GROUP_Y: return group->y * inv;
    case PHYSICS_GROUP_ANGLE: return group->angle * 180.0f / kPi;
    default: return 0;
    }
}

void PhysicsParticles_WriteGroupData(CPhysicsScene* scene, int32_t slot, IBuffer* buffer, uint32_t dataFlags)
{
    const ParticleGroup* g = scene->Particles().Group(scene->GroupInSlot(slot));
    if (!buffer || !g) return;
    // A group's particles sit next to each other in the particle system, so first and count
    // describe them fully.
    PhysicsParticles_WriteData(scene, buffer, dataFlags, g->first, g->first + g->count);
}

void PhysicsParticles_WriteAllData(CPhysicsScene* scene, IBuffer* buffer, uint32_t dataFlags)
{
    // With no particles the range is 0 to 0 and nothing is written.
    if (buffer) PhysicsParticles_WriteData(scene, buffer, dataFlags, 0, scene->Particles().Count());
}

void PhysicsParticles_WriteParticleData(CPhysicsScene* scene, uint32_t dataFlags, int32_t index, IBuffer* buffer)
{
    // Unlike the group and whole-system writers, which return silently, this one reports a missing
    // buffer.
    if (!buffer) {
        Error_ReportRuntime("Illegal Buffer Index", false);
        return;
    }
    // A range of one particle; PhysicsParticles_WriteData rejects an index outside the current
    // count.
    PhysicsParticles_WriteData(scene, buffer, dataFlags, index, index + 1);
}

void PhysicsParticles_DrawExtDegrees(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite,
                                     int32_t frame, float xScale, float yScale, float angle, uint32_t colour,
                                     float alpha)
{
    // The drawing routine takes radians, so 180 degrees is passed as about 3.1416.
    PhysicsParticles_DrawExt(scene, typeMask, category, sprite, frame, xScale, yScale, angle * kPi / 180.0f, colour,
                             alpha);
}

int32_t PhysicsParticles_MaxCount(CPhysicsScene* scene)
{
    return scene->Particles().m_maxCount;
}

float PhysicsParticles_Radius(CPhysicsScene* scene)
{
    // Stored in metres and returned in room units, undoing the scaling in
    // PhysicsParticles_SetRadius.
    return scene->Particles().m_radius * scene->InverseRatio();
}

float PhysicsParticles_Density(CPhysicsScene* scene)
{
    return scene->Particles().m_density;
}

float PhysicsParticles_Damping(CPhysicsScene* scene)
{
    return scene->Particles().m_damping;
}

float PhysicsParticles_GravityScale(CPhysicsScene* scene)
{
    return scene->Particles().m_gravityScale;
}

void PhysicsParticles_SetMaxCount(CPhysicsScene* scene, int32_t count)
{
    // A negative limit is stored as 0.
    scene->Particles().m_maxCount = std::max(0, count);
}

void PhysicsParticles_SetRadius(CPhysicsScene* scene, float radius)
{
    // The sign is dropped, so the stored radius is never negative.
    scene->Particles().m_radius = std::fabs(radius * scene->m_ratio);
}

void PhysicsParticles_SetDensity(CPhysicsScene* scene, float density)
{
    // Stored as given, with no conversion from room units; the getter returns the same number.
    scene->Particles().m_density = density;
}

void PhysicsParticles_SetDamping(CPhysicsScene* scene, float damping)
{
    scene->Particles().m_damping = damping;
}

void PhysicsParticles_SetGravityScale(CPhysicsScene* scene, float scale)
{
    scene->Particles().m_gravityScale = scale;
}
