/*
 * Builds, multiplies and inverts 4x4 float matrices in storage that the caller owns. Most builders
 * zero the matrix and then fill in the entries that differ, so old contents never matter. Points
 * are row vectors, which means that in a product the left matrix acts first. The look-at builder
 * rests on the small vector helpers, and the projection builders fall back to identity for sizes
 * or depths they cannot divide by.
 */
#include "Graphics/Mat4.h"

#include <cmath>
#include <cstring>

namespace {
constexpr float kDegToRad = 0.017453292f;

void Zero(float* m)
{
    std::memset(m, 0, 16 * sizeof(float));
}

// The result is written element by element while the inputs are still read, so out must not be a
// or b.
void Cross(const float* a, const float* b, float* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

float Dot(const float* a, const float* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
} // namespace

// Row r of a meets column c of b, so d applies a and then b. Translation by 5 in x times scaling
// by 2 gives d[12] = 5 * 2 = 10; the other way round it stays 5. Writing into a or b would spoil
// elements still to be read.
void Mat4_Multiply(float* d, const float* a, const float* b)
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            d[r * 4 + c] = a[r * 4] * b[c] + a[r * 4 + 1] * b[4 + c] + a[r * 4 + 2] * b[8 + c] + a[r * 4 + 3] * b[12 + c];
}

void Mat4_Identity(float* m)
{
    Zero(m);
    m[0] = m[5] = m[10] = m[15] = 1.0f;
}

void Mat4_BuildTranslation(float* m, float x, float y, float z)
{
    Mat4_Identity(m);
    m[12] = x, m[13] = y, m[14] = z;
}

void Mat4_BuildScaling(float* m, float x, float y, float z)
{
    Zero(m);
    m[0] = x, m[5] = y, m[10] = z, m[15] = 1.0f;
}

// A positive angle turns +y towards -z: at 90 degrees the second row is (0, 0, -1).
void Mat4_BuildRotationX(float* m, float degrees)
{
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    Zero(m);
    m[0] = 1, m[5] = c, m[6] = -s, m[9] = s, m[10] = c, m[15] = 1;
}

// A positive angle turns +x towards +z: at 90 degrees the first row is (0, 0, 1).
void Mat4_BuildRotationY(float* m, float degrees)
{
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    Zero(m);
    m[0] = c, m[2] = s, m[5] = 1, m[8] = -s, m[10] = c, m[15] = 1;
}

// A positive angle turns +x towards -y: at 90 degrees the first row is (0, -1, 0).
void Mat4_BuildRotationZ(float* m, float degrees)
{
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a);
    Zero(m);
    m[0] = c, m[1] = -s, m[4] = s, m[5] = c, m[10] = 1, m[15] = 1;
}

// For the same angle this turns the opposite way to the three single-axis builders: about (0, 0,
// 1) by 90 degrees, +x goes to +y, while Mat4_BuildRotationZ sends it to -y. Swapping one for the
// other needs the angle negated.
void Mat4_BuildRotationAxis(float* m, float* axis, float degrees)
{
    const float length = std::sqrt(Dot(axis, axis));
    // The caller's array is changed, and it must not have zero length. The formula below holds for
    // a unit axis only.
    for (int i = 0; i < 3; ++i) axis[i] /= length;
    const float a = degrees * kDegToRad, c = std::cos(a), s = std::sin(a), t = 1 - c;
    const float x = axis[0], y = axis[1], z = axis[2];
    Zero(m);
    m[0] = c + t * x * x, m[1] = t * x * y + s * z, m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z, m[5] = c + t * y * y, m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y, m[9] = t * y * z - s * x, m[10] = c + t * z * z;
    m[15] = 1;
}

// The length is taken before anything is written, so source and destination may be the same array.
// The source must not be a zero vector.
void Vec3_Normalized(const float* source, float* destination)
{
    const float inverse = 1.0f / std::sqrt(Dot(source, source));
    for (int i = 0; i < 3; ++i) destination[i] = source[i] * inverse;
}

// Forms the view axes with z towards the target, x = up x z and y = z x x. Eye and target must
// differ, and up must not be parallel to the line between them, or a vector of length 0 would be
// normalised.
void Mat4_BuildLookAt(float* m, const float* eye, const float* target, const float* up)
{
    const float forward[3] = {target[0] - eye[0], target[1] - eye[1], target[2] - eye[2]};
    float z[3], u[3], x[3], y[3], t[3];
    Vec3_Normalized(forward, z);
    Vec3_Normalized(up, u);
    Cross(u, z, t);
    Vec3_Normalized(t, x);
    // Crossing again makes y square to both other axes even when the given up is tilted towards
    // the target.
    Cross(z, x, t);
    Vec3_Normalized(t, y);
    Zero(m);
    for (int r = 0; r < 3; ++r) m[r * 4] = x[r], m[r * 4 + 1] = y[r], m[r * 4 + 2] = z[r];
    // The last row moves the eye to the origin. With the eye at (0, 0, -10) looking at the origin
    // with up +y, m[14] is 10, so the origin lands at depth 10.
    m[12] = -Dot(x, eye), m[13] = -Dot(y, eye), m[14] = -Dot(z, eye), m[15] = 1;
}

void Mat4_BuildPerspectiveFov(float* m, float radians, float aspect, float zn, float zf)
{
    // These values would divide by zero below.
    if (radians == 0 || aspect == 0 || zn == zf) return Mat4_Identity(m);
    const float ys = 1.0f / std::tan(radians / 2);
    Zero(m);
    // m[11] = 1 copies the view depth into w for the perspective divide. With zn = 1 and zf = 101,
    // m[10] is 1.01 and m[14] is -1.01: depth 1 gives 0, and depth 101 gives 101 / 101 = 1.
    m[0] = ys / aspect, m[5] = ys, m[10] = zf / (zf - zn), m[11] = 1, m[14] = -zn * zf / (zf - zn);
}

// Here w and h are the view's size at the near plane: x = w / 2 at depth zn gives zn, which
// divided by w = zn is 1.
void Mat4_BuildPerspective(float* m, float w, float h, float zn, float zf)
{
    if (w == 0 || h == 0 || zn == zf) return Mat4_Identity(m);
    Zero(m);
    m[0] = 2 * zn / w, m[5] = 2 * zn / h, m[10] = zf / (zf - zn), m[11] = 1, m[14] = -zn * zf / (zf - zn);
}

void Mat4_BuildOrtho(float* m, float w, float h, float zn, float zf)
{
    if (w == 0 || h == 0 || zn == zf) return Mat4_Identity(m);
    Zero(m);
    // w stays 1, so size does not change with depth; x = w / 2 maps to 1, zn to 0 and zf to 1.
    m[0] = 2 / w, m[5] = 2 / h, m[10] = 1 / (zf - zn), m[14] = zn / (zn - zf), m[15] = 1;
}

void Mat4_BuildTransform(float* m, float x, float y, float z, float ax, float ay, float az, float sx, float sy,
                         float sz)
{
    const float rx = -ax * kDegToRad, ry = -ay * kDegToRad, rz = -az * kDegToRad;
    const float sX = std::sin(rx), cX = std::cos(rx), sY = std::sin(ry), cY = std::cos(ry);
    const float sZ = std::sin(rz), cZ = std::cos(rz);
    const float r[3][3] = {{cY * cZ - sX * sY * sZ, cY * sZ + sX * sY * cZ, -sY * cX},
                           {-cX * sZ, cX * cZ, sX},
                           {sY * cZ + sX * cY * sZ, sY * sZ - sX * cY * cZ, cX * cY}};
    const float scale[3] = {sx, sy, sz};
    Zero(m);
    // Scaling by column stretches along the fixed axes after the turn. With az = 90 and sy = 2,
    // the point (1, 0, 0) turns to (0, -1, 0) and ends at (0, -2, 0).
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c) m[row * 4 + c] = r[row][c] * scale[c];
    m[12] = x, m[13] = y, m[14] = z, m[15] = 1;
}

// Computes the transposed cofactors and divides them by the determinant. They are gathered in a
// separate array because each one reads elements of the original matrix, and so that a failure
// leaves m as it was.
bool Mat4_Invert(float* m)
{
    float inv[16];
    inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
             m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
    inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
             m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
    inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
             m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
    inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
              m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
    inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
             m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
    inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
             m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
    inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
             m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
    inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
              m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
    inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] +
             m[13] * m[2] * m[7] - m[13] * m[3] * m[6];
    inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
             m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
    inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
              m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
    inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
              m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
    inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] -
             m[9] * m[2] * m[7] + m[9] * m[3] * m[6];
    inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] +
             m[8] * m[2] * m[7] - m[8] * m[3] * m[6];
    inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] -
              m[8] * m[1] * m[7] + m[8] * m[3] * m[5];
    inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] +
              m[8] * m[1] * m[6] - m[8] * m[2] * m[5];
    // Expands along the first row, reusing the cofactors already found for it.
    const float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
    // Only an exact 0 is refused; a nearly singular matrix is still inverted and gives very large
    // values.
    if (det == 0) return false;
    for (int i = 0; i < 16; ++i) m[i] = inv[i] / det;
    return true;
}
