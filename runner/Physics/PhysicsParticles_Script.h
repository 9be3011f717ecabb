// The scene's particles as scripts make, change and read them: positions,
// velocities and the radius cross in pixels, angles in degrees.
#pragma once
#include <cstdint>

class CPhysicsScene;
class CDS_List;
class IBuffer;

// A new particle's index; the colour is 0xBBGGRR, the alpha 0 to 1.
int32_t PhysicsParticles_Create(CPhysicsScene* scene, uint32_t flags, float x, float y, float vx, float vy,
                                int32_t colour, float alpha, int32_t category);
void PhysicsParticles_Delete(CPhysicsScene* scene, int32_t index);
void PhysicsParticles_DeleteInCircle(CPhysicsScene* scene, float x, float y, float radius);
void PhysicsParticles_DeleteInBox(CPhysicsScene* scene, float x, float y, float halfWidth, float halfHeight);
// The polygon's points are the list's x, y pairs (at most 8 points); with
// fewer than three, or no list, nothing goes.
void PhysicsParticles_DeleteInPolygon(CPhysicsScene* scene, CDS_List* points);
// One particle's flags; an index out of range changes nothing.
void PhysicsParticles_SetFlags(CPhysicsScene* scene, int32_t index, uint32_t flags);
// The flags of every particle of a category (0: every particle).
void PhysicsParticles_SetCategoryFlags(CPhysicsScene* scene, int32_t category, uint32_t flags);
void PhysicsParticles_SetGroupFlags(CPhysicsScene* scene, int32_t slot, uint32_t flags);
// The group's flags; 0 for a slot holding no group.
uint32_t PhysicsParticles_GroupFlags(CPhysicsScene* scene, int32_t slot);
int32_t PhysicsParticles_Count(CPhysicsScene* scene);

// The group being defined: begun, given a shape, then made.
void PhysicsParticles_BeginGroup(CPhysicsScene* scene, uint32_t flags, uint32_t groupFlags, float x, float y,
                                 float angle, float vx, float vy, float angularVelocity, int32_t colour, float alpha,
                                 float strength, int32_t category);
void PhysicsParticles_GroupCircle(CPhysicsScene* scene, float radius);
// A box of half sizes; a size of 0 counts as 1.
void PhysicsParticles_GroupBox(CPhysicsScene* scene, float halfWidth, float halfHeight);
void PhysicsParticles_GroupPolygon(CPhysicsScene* scene);
// Adds a point to a polygon being defined, up to 8 points.
void PhysicsParticles_GroupAddPoint(CPhysicsScene* scene, float x, float y);
int32_t PhysicsParticles_EndGroup(CPhysicsScene* scene);
void PhysicsParticles_JoinGroups(CPhysicsScene* scene, int32_t a, int32_t b);
void PhysicsParticles_DeleteGroup(CPhysicsScene* scene, int32_t slot);
// Whether the slot holds a group.
bool PhysicsParticles_GroupExists(CPhysicsScene* scene, int32_t slot);
// The group's particle count; 0 for a slot holding no group.
int32_t PhysicsParticles_GroupCount(CPhysicsScene* scene, int32_t slot);

// What a group query answers; 0 for a slot holding no group.
enum PhysicsGroupQuery : int32_t {
    PHYSICS_GROUP_MASS,
    PHYSICS_GROUP_INERTIA,
    PHYSICS_GROUP_CENTRE_X,
    PHYSICS_GROUP_CENTRE_Y,
    PHYSICS_GROUP_VEL_X,
    PHYSICS_GROUP_VEL_Y,
    PHYSICS_GROUP_ANGULAR_VELOCITY,
    PHYSICS_GROUP_X,
    PHYSICS_GROUP_Y,
    PHYSICS_GROUP_ANGLE,
};
double PhysicsParticles_GroupValue(CPhysicsScene* scene, int32_t query, int32_t slot);

// Writes the data of one group, every particle or one particle into the
// buffer (see PhysicsParticles_WriteData); the last reports a missing buffer.
void PhysicsParticles_WriteGroupData(CPhysicsScene* scene, int32_t slot, IBuffer* buffer, uint32_t dataFlags);
void PhysicsParticles_WriteAllData(CPhysicsScene* scene, IBuffer* buffer, uint32_t dataFlags);
void PhysicsParticles_WriteParticleData(CPhysicsScene* scene, uint32_t dataFlags, int32_t index, IBuffer* buffer);
// Draws with an angle in degrees.
void PhysicsParticles_DrawExtDegrees(CPhysicsScene* scene, uint32_t typeMask, int32_t category, int32_t sprite,
                                     int32_t frame, float xScale, float yScale, float angle, uint32_t colour,
                                     float alpha);

// The system's settings.
int32_t PhysicsParticles_MaxCount(CPhysicsScene* scene);
float PhysicsParticles_Radius(CPhysicsScene* scene);
float PhysicsParticles_Density(CPhysicsScene* scene);
float PhysicsParticles_Damping(CPhysicsScene* scene);
float PhysicsParticles_GravityScale(CPhysicsScene* scene);
// A negative count is 0 (no limit).
void PhysicsParticles_SetMaxCount(CPhysicsScene* scene, int32_t count);
// The radius in pixels, its size kept.
void PhysicsParticles_SetRadius(CPhysicsScene* scene, float radius);
void PhysicsParticles_SetDensity(CPhysicsScene* scene, float density);
void PhysicsParticles_SetDamping(CPhysicsScene* scene, float damping);
void PhysicsParticles_SetGravityScale(CPhysicsScene* scene, float scale);
