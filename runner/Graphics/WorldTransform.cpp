/*
 * Replaces the world matrix or multiplies a new transform onto it, and keeps a stack of saved
 * copies. Points are row vectors, so they go through the added transforms in the order of the
 * calls. The current world matrix is not itself on the stack: a push copies it there, and only a
 * pop or TransformStack_Top brings a copy back.
 */
#include "Graphics/Mat4.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"

namespace {
constexpr int kStackSize = 51;

// The saved world matrices and the top one's index (-1: none).
struct WorldStackState {
    float stack[kStackSize][16] = {};
    int top = -1;
};

WorldStackState s_world;

void SetWorld(const float* m)
{
    Transform_SetMatrix(Transform_World, m);
    Graphics_MarkTransformsDirty();
}

// The new transform applies after the ones already in the world matrix.
void AddWorld(const float* m)
{
    float world[16], product[16];
    Transform_GetMatrix(Transform_World, world);
    // Order matters: a scaling by 2 followed by an added translation of 10 takes x 5 to 20, while
    // the opposite order gives 30.
    Mat4_Multiply(product, world, m);
    SetWorld(product);
}

void Axis(float* m, float x, float y, float z, float angle)
{
    float axis[3] = {x, y, z};
    // The angle is negated here, unlike in the rotations about X, Y and Z, which pass theirs on
    // unchanged.
    Mat4_BuildRotationAxis(m, axis, -angle);
}
} // namespace

void WorldTransform_SetIdentity()
{
    float m[16];
    Mat4_Identity(m);
    SetWorld(m);
}

void WorldTransform_SetTranslation(float x, float y, float z)
{
    float m[16];
    Mat4_BuildTranslation(m, x, y, z);
    SetWorld(m);
}

void WorldTransform_SetScaling(float x, float y, float z)
{
    float m[16];
    Mat4_BuildScaling(m, x, y, z);
    SetWorld(m);
}

void WorldTransform_SetRotationX(float angle)
{
    float m[16];
    Mat4_BuildRotationX(m, angle);
    SetWorld(m);
}

void WorldTransform_SetRotationY(float angle)
{
    float m[16];
    Mat4_BuildRotationY(m, angle);
    SetWorld(m);
}

void WorldTransform_SetRotationZ(float angle)
{
    float m[16];
    Mat4_BuildRotationZ(m, angle);
    SetWorld(m);
}

void WorldTransform_SetRotationAxis(float x, float y, float z, float angle)
{
    float m[16];
    Axis(m, x, y, z, angle);
    SetWorld(m);
}

void WorldTransform_AddTranslation(float x, float y, float z)
{
    float m[16];
    Mat4_BuildTranslation(m, x, y, z);
    AddWorld(m);
}

void WorldTransform_AddScaling(float x, float y, float z)
{
    float m[16];
    Mat4_BuildScaling(m, x, y, z);
    AddWorld(m);
}

void WorldTransform_AddRotationX(float angle)
{
    float m[16];
    Mat4_BuildRotationX(m, angle);
    AddWorld(m);
}

void WorldTransform_AddRotationY(float angle)
{
    float m[16];
    Mat4_BuildRotationY(m, angle);
    AddWorld(m);
}

void WorldTransform_AddRotationZ(float angle)
{
    float m[16];
    Mat4_BuildRotationZ(m, angle);
    AddWorld(m);
}

void WorldTransform_AddRotationAxis(float x, float y, float z, float angle)
{
    float m[16];
    Axis(m, x, y, z, angle);
    AddWorld(m);
}

void WorldTransform_Vertex(float& x, float& y, float& z)
{
    float m[16];
    Transform_GetMatrix(Transform_World, m);
    // Copied first, because x is overwritten before y and z are worked out from it. The matrix's
    // fourth column is not read, so there is no perspective divide.
    const float px = x, py = y, pz = z;
    x = px * m[0] + py * m[4] + pz * m[8] + m[12];
    y = px * m[1] + py * m[5] + pz * m[9] + m[13];
    z = px * m[2] + py * m[6] + pz * m[10] + m[14];
}

void TransformStack_Clear()
{
    // Forgets the saved copies and leaves the current world matrix as it is.
    s_world.top = -1;
}

bool TransformStack_IsEmpty()
{
    return s_world.top < 0;
}

bool TransformStack_Push()
{
    // The top index stops at 50, so a 52nd push fails and changes nothing.
    if (s_world.top >= kStackSize - 1) return false;
    ++s_world.top;
    Transform_GetMatrix(Transform_World, s_world.stack[s_world.top]);
    return true;
}

bool TransformStack_Pop()
{
    if (s_world.top < 0) return false;
    Transform_SetMatrix(Transform_World, s_world.stack[s_world.top]);
    Graphics_MarkTransformsDirty();
    // Lowered only after the slot has been read.
    --s_world.top;
    return true;
}

// Loads the newest copy but keeps it, so it can be loaded again.
bool TransformStack_Top()
{
    if (s_world.top < 0) return false;
    Transform_SetMatrix(Transform_World, s_world.stack[s_world.top]);
    return true;
}

// Drops the newest copy without loading it; false when there is none.
bool TransformStack_Discard()
{
    if (s_world.top < 0) return false;
    --s_world.top;
    return true;
}
