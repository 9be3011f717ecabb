// The scripts' matrix stack and the frustum planes of frustum_build.
#include <cmath>
#include <cstring>

#include "Graphics/Mat4.h"
#include "Graphics/Projection.h"
#include "Graphics/Transform.h"

namespace {

// Keep these values equal to the initial planes below, so that a reset matches a fresh start.
constexpr float kUnbuiltPlane[4] = {-99999.0f, -99999.0f, -99999.0f, 0.0f};

// The matrix stack with its top, and the frustum planes (unbuilt until the
// first frustum_build).
struct MatrixStackState {
    // Entries start as zeros; MatrixStack_Clear is what makes the bottom one identity.
    float stack[kMatrixStackSize][16] = {};
    int top = 0;
    float planes[6][4] = {{-99999.0f, -99999.0f, -99999.0f, 0.0f}, {-99999.0f, -99999.0f, -99999.0f, 0.0f},
                          {-99999.0f, -99999.0f, -99999.0f, 0.0f}, {-99999.0f, -99999.0f, -99999.0f, 0.0f},
                          {-99999.0f, -99999.0f, -99999.0f, 0.0f}, {-99999.0f, -99999.0f, -99999.0f, 0.0f}};
};

MatrixStackState s_matrixStack;

} // namespace

int MatrixStack_Top()
{
    return s_matrixStack.top;
}

// The new top is multiplier x old top, so the multiplier acts on points before what was there. A
// null multiplier duplicates the top. On a full stack nothing changes and the result is false.
bool MatrixStack_Push(const float* multiplier)
{
    if (s_matrixStack.top >= kMatrixStackSize - 1) return false;
    ++s_matrixStack.top;
    if (multiplier)
        Mat4_Multiply(s_matrixStack.stack[s_matrixStack.top], multiplier, s_matrixStack.stack[s_matrixStack.top - 1]);
    else
        std::memcpy(s_matrixStack.stack[s_matrixStack.top], s_matrixStack.stack[s_matrixStack.top - 1], sizeof s_matrixStack.stack[s_matrixStack.top]);
    return true;
}

void MatrixStack_Pop()
{
    // Popping the bottom entry does not fail: it leaves one identity entry with top at 0.
    if (--s_matrixStack.top < 0) {
        s_matrixStack.top = 0;
        Mat4_Identity(s_matrixStack.stack[0]);
    }
}

void MatrixStack_Set(const float* m)
{
    std::memcpy(s_matrixStack.stack[s_matrixStack.top], m, sizeof s_matrixStack.stack[s_matrixStack.top]);
}

void MatrixStack_Clear()
{
    Mat4_Identity(s_matrixStack.stack[0]);
    s_matrixStack.top = 0;
}

void MatrixStack_Get(float* m)
{
    std::memcpy(m, s_matrixStack.stack[s_matrixStack.top], sizeof s_matrixStack.stack[s_matrixStack.top]);
}

bool MatrixStack_IsEmpty()
{
    // Looks at the depth only, so a bottom entry replaced by MatrixStack_Set still counts as
    // empty.
    return s_matrixStack.top == 0;
}

void Frustum_FromView()
{
    float view[16], projection[16], m[16];
    Transform_GetMatrix(Transform_View, view);
    Transform_GetMatrix(Transform_Projection, projection);
    // View first, then projection, so the planes come out in world space.
    Mat4_Multiply(m, view, projection);
    Frustum_FromMatrix(m);
}

// A point p has clip x = p . c0 and w = p . c3, so the bound x >= -w becomes the plane c3 + c0.
// Depth runs from 0 rather than -w, which is why plane 4 is c2 alone.
void Frustum_FromMatrix(const float* m)
{
    auto column = [m](int c, float* out) {
        for (int r = 0; r < 4; ++r) out[r] = m[r * 4 + c];
    };
    float c0[4], c1[4], c2[4], c3[4];
    column(0, c0), column(1, c1), column(2, c2), column(3, c3);
    for (int i = 0; i < 4; ++i) {
        s_matrixStack.planes[0][i] = c3[i] + c0[i];
        s_matrixStack.planes[1][i] = c3[i] - c0[i];
        s_matrixStack.planes[2][i] = c3[i] - c1[i];
        s_matrixStack.planes[3][i] = c3[i] + c1[i];
        s_matrixStack.planes[4][i] = c2[i];
        s_matrixStack.planes[5][i] = c3[i] - c2[i];
    }
    for (auto& p : s_matrixStack.planes) {
        const float length = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        // The fourth value is divided too, so a plane's result is a true distance that a radius
        // can be added to.
        for (float& v : p) v /= length;
    }
}

// Rejects a sphere only when it is wholly behind one plane. For the plane (1, 0, 0, 5), x = -7
// with radius 1 gives -1 and fails, while radius 2 gives 0 and passes. A sphere just outside a
// corner may still pass.
bool Frustum_TestSphere(float x, float y, float z, float radius)
{
    for (const auto& p : s_matrixStack.planes)
        if (p[0] * x + p[1] * y + p[2] * z + p[3] + radius < 0) return false;
    return true;
}

void Projection_ResetScriptState()
{
    for (auto& p : s_matrixStack.planes) std::memcpy(p, kUnbuiltPlane, sizeof p);
    MatrixStack_Clear();
}
