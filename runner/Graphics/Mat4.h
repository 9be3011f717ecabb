// 4x4 matrices of 16 floats in row order for row vectors (p' = p x M; the
// translation sits in elements 12-14). Projections are left-handed with
// depth 0..1. Angles are degrees unless a builder says otherwise.
#pragma once

// destination = a x b; destination must be a third matrix.
void Mat4_Multiply(float* destination, const float* a, const float* b);
void Mat4_Identity(float* m);
void Mat4_BuildTranslation(float* m, float x, float y, float z);
void Mat4_BuildScaling(float* m, float x, float y, float z);
void Mat4_BuildRotationX(float* m, float degrees);
void Mat4_BuildRotationY(float* m, float degrees);
void Mat4_BuildRotationZ(float* m, float degrees);
// The axis is normalised in place.
void Mat4_BuildRotationAxis(float* m, float* axis, float degrees);
void Mat4_BuildLookAt(float* m, const float* eye, const float* target, const float* up);
void Mat4_BuildPerspectiveFov(float* m, float radians, float aspect, float zn, float zf);
void Mat4_BuildPerspective(float* m, float w, float h, float zn, float zf);
void Mat4_BuildOrtho(float* m, float w, float h, float zn, float zf);
// Translation, rotation about y, then x, then z (each negated), per-axis
// scale of the rotated result.
void Mat4_BuildTransform(float* m, float x, float y, float z, float ax, float ay, float az, float sx, float sy,
                         float sz);
// In place; false (matrix unchanged) when the determinant is 0.
bool Mat4_Invert(float* m);
void Vec3_Normalized(const float* source, float* destination);
