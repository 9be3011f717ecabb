/*
 * Turns camera descriptions into view and projection matrices and installs them as the current
 * transforms. The rectangle-based setters place an eye over the centre of the area through
 * LookAtCentre, while the others take eye, target and up as given. All of them end in
 * SetViewAndProjection. Those that replace the projection first record its kind and depth range
 * and switch sprite culling.
 */
#include "Graphics/Projection.h"

#include <cmath>

#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/Transform.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// A null projection leaves the current one in place, which is how Projection_SetView moves the
// camera alone.
void SetViewAndProjection(const float* view, const float* projection)
{
    Transform_SetMatrix(Transform_View, view);
    if (projection) Transform_SetMatrix(Transform_Projection, projection);
    Graphics_MarkTransformsDirty();
}

void LookAtCentre(float* view, float x, float y, float w, float h, float eyeZ, float angle)
{
    const float cx = x + w / 2, cy = y + h / 2;
    // Degrees, negated: angle 0 gives up = (0, 1, 0), and angle 90 gives a = -pi/2 and up = (-1,
    // 0, 0).
    const double a = -double(angle) * kPi / 180.0;
    const float eye[3] = {cx, cy, eyeZ}, target[3] = {cx, cy, 0};
    const float up[3] = {float(std::sin(a)), float(std::cos(a)), 0};
    Mat4_BuildLookAt(view, eye, target, up);
}
} // namespace

void Projection_SetView(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz)
{
    const float eye[3] = {ex, ey, ez}, target[3] = {tx, ty, tz}, up[3] = {ux, uy, uz};
    float view[16];
    Mat4_BuildLookAt(view, eye, target, up);
    SetViewAndProjection(view, nullptr);
}

void Projection_SetExt(float ex, float ey, float ez, float tx, float ty, float tz, float ux, float uy, float uz,
                       float angle, float aspect, float znear, float zfar)
{
    const float eye[3] = {ex, ey, ez}, target[3] = {tx, ty, tz}, up[3] = {ux, uy, uz};
    float view[16], projection[16];
    Mat4_BuildLookAt(view, eye, target, up);
    Mat4_BuildPerspectiveFov(projection, float(double(angle) * kPi / 180.0), aspect, znear, zfar);
    Projection_SetLegacy({false, znear, zfar});
    Sprite_SetNoCulling(false);
    SetViewAndProjection(view, projection);
}

void Projection_SetOrtho(float x, float y, float w, float h, float angle)
{
    float view[16], projection[16];
    // With the eye at z = -16000, the depth range 1 to 32000 shows world z from -15999 to 16000.
    LookAtCentre(view, x, y, w, h, -16000.0f, angle);
    // The negative height turns y downwards, as rooms have it.
    Mat4_BuildOrtho(projection, w, -h, 1.0f, 32000.0f);
    Projection_SetLegacy({true, 1.0f, 32000.0f});
    Sprite_SetNoCulling(true);
    SetViewAndProjection(view, projection);
}

void Projection_SetPerspective(float x, float y, float w, float h, float angle)
{
    float view[16], projection[16];
    LookAtCentre(view, x, y, w, h, -w, angle);
    // One unit wide at z = 1 from an eye w away: the plane z = 0 shows w x h.
    Mat4_BuildPerspective(projection, w / w, h / w, 1.0f, 32000.0f);
    Projection_SetLegacy({false, 1.0f, 32000.0f});
    Sprite_SetNoCulling(false);
    SetViewAndProjection(view, projection);
}
