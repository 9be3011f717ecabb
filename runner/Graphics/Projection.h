// The legacy projections, the world transforms with their stack, and the
// scripts' own matrix stack and view frustum.
#pragma once

void Projection_SetView(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz);
void Projection_SetExt(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz,
                       float angle, float aspect, float znear, float zfar);
void Projection_SetOrtho(float x, float y, float w, float h, float angle);
void Projection_SetPerspective(float x, float y, float w, float h, float angle);

void WorldTransform_SetIdentity();
void WorldTransform_SetTranslation(float x, float y, float z);
void WorldTransform_SetScaling(float x, float y, float z);
void WorldTransform_SetRotationX(float angle);
void WorldTransform_SetRotationY(float angle);
void WorldTransform_SetRotationZ(float angle);
void WorldTransform_SetRotationAxis(float x, float y, float z, float angle);
void WorldTransform_AddTranslation(float x, float y, float z);
void WorldTransform_AddScaling(float x, float y, float z);
void WorldTransform_AddRotationX(float angle);
void WorldTransform_AddRotationY(float angle);
void WorldTransform_AddRotationZ(float angle);
void WorldTransform_AddRotationAxis(float x, float y, float z, float angle);
// The point through the world matrix (no projection, no division by w).
void WorldTransform_Vertex(float& x, float& y, float& z);

// The world-matrix stack: 51 entries.
void TransformStack_Clear();
bool TransformStack_IsEmpty();
bool TransformStack_Push();
bool TransformStack_Pop();
bool TransformStack_Top();
bool TransformStack_Discard();

// The scripts' matrix stack: 51 entries, top 0..50, never below 0.
constexpr int kMatrixStackSize = 51;
int MatrixStack_Top();
// Copy of the previous top (multiplier null) or multiplier x previous top;
// false when full.
bool MatrixStack_Push(const float* multiplier);
void MatrixStack_Pop();
void MatrixStack_Set(const float* m);
void MatrixStack_Clear();
void MatrixStack_Get(float* m);
// True while only the bottom entry is in use.
bool MatrixStack_IsEmpty();

// Six planes (left, right, top, bottom, near, far) from view x projection.
void Frustum_FromMatrix(const float* m);
// The planes of the current view and projection.
void Frustum_FromView();
bool Frustum_TestSphere(float x, float y, float z, float radius);
// Planes back to their state at load; the script stack to one identity.
void Projection_ResetScriptState();
