// A camera: its matrices, following its target, and applying it for drawing.
#include "Room/Camera.h"

#include <cmath>
#include <cstring>

#include "Code/GlobalScriptObject.h"
#include "Code/ScriptObjectMode.h"
#include "Code/VM_Instances.h"
#include "Graphics/Mat4.h"
#include "Graphics/Transform.h"
#include "Graphics/View_Projection.h"
#include "Object/Event_Current.h"
#include "Object/Instance.h"
#include "Object/Instance_Table.h"
#include "Object/ObjectType.h"
#include "Object/Object_Table.h"
#include "Room/GameRoom.h"
#include "Script/Script_Table.h"

namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kNear = 1, kFar = 32000;
// Targets from this number up are instance ids and lower ones are object indices: 100000 names an
// instance, 99999 an object.
constexpr int32_t kFirstInstanceId = 100000;

// The first three components of (x, y, 0, 1) x m.
void TransformPoint(const float* m, float x, float y, float out[3])
{
    // The third matrix row drops out because z is 0. There is no division by w, so this holds only
    // without a perspective term; GetViewBounds returns early for perspective cameras.
    for (int c = 0; c < 3; ++c) out[c] = x * m[c] + y * m[4 + c] + m[12 + c];
}

// The instance a camera follows: a live instance of that id, or the first
// live instance of that object; null when there is none.
CInstance* FollowedInstance(int32_t target)
{
    if (target > kFirstInstanceId - 1) {
        CInstance* inst = Instance_Find(target);
        return inst && inst->IsLive() ? inst : nullptr;
    }
    CObjectType* object = ObjectType_Find(target);
    if (!object) return nullptr;
    for (auto* n = object->m_instances.first; n; n = n->next)
        if (n->value && n->value->IsLive()) return n->value;
    return nullptr;
}

// Keeps the target position at least `border` inside a view of that extent,
// or centres it when the borders overlap.
float FollowAxis(float current, float extent, float border, float target)
{
    // With extent 640, border 100 and current 0, a target at 600 needs 700, so the view moves to
    // 60. With a border of 320 the two borders meet and the view centres at 280.
    if (2 * border >= extent) return target - extent / 2;
    float x = current;
    if (x > target - border)
        x = target - border;
    else if (target + border > x + extent)
        x = target + border - extent;
    return x;
}

float ClampAxis(float x, float extent, float roomExtent)
{
    // The far edge is checked last and wins: a view 800 wide in a room 640 wide ends at -160,
    // flush with the far edge.
    if (x < 0) x = 0;
    if (x + extent > roomExtent) x = roomExtent - extent;
    return x;
}

float LimitSpeed(float x, float old, float speed)
{
    // A negative speed, the default, means no limit, and 0 holds the view still. From 100 towards
    // 160 at speed 8 the result is 108.
    if (speed < 0 || std::fabs(x - old) <= speed) return x;
    return x > old ? old + speed : old - speed;
}

} // namespace

CViewCamera::CViewCamera()
{
    // Identity matrices match the initial is2D of true. The two combined matrices stay zero until
    // SetViewMat or SetProjMat first derives them.
    for (float* m : {proj, view, invProj, invView}) Mat4_Identity(m);
    std::memset(viewProj, 0, sizeof viewProj);
    std::memset(invViewProj, 0, sizeof invViewProj);
}

int32_t CViewCamera::GetId() const { return id; }
bool CViewCamera::IsOrthographic() const { return is2D; }
bool CViewCamera::IsDirty() const { return dirty; }
void CViewCamera::GetViewProjMatrix(float out[16]) const { std::memcpy(out, viewProj, sizeof viewProj); }
void CViewCamera::GetInvViewProjMatrix(float out[16]) const { std::memcpy(out, invViewProj, sizeof invViewProj); }
float CViewCamera::GetViewX() const { return viewX; }
float CViewCamera::GetViewY() const { return viewY; }
float CViewCamera::GetViewWidth() const { return viewW; }
float CViewCamera::GetViewHeight() const { return viewH; }
// The view setters store numbers only; the matrices keep showing the old view until they are
// rebuilt.
void CViewCamera::SetViewX(float x) { viewX = x; }
void CViewCamera::SetViewY(float y) { viewY = y; }
void CViewCamera::SetViewWidth(float w) { viewW = w; }
void CViewCamera::SetViewHeight(float h) { viewH = h; }
void CViewCamera::SetViewAngle(float degrees) { angle = degrees; }

void CViewCamera::RecomputeIs2D()
{
    // Only a projection and view that keep z out of x and y (a turn about z
    // at most) are flat; anything else is a 3D camera.
    auto at = [](const float* m, int r, int c) { return m[r * 4 + c]; };
    // Row 2, column 3 of the projection is proj[11], the term IsPerspective tests, so a
    // perspective projection is not counted as flat.
    is2D = at(proj, 0, 1) == 0 && at(proj, 0, 2) == 0 && at(proj, 1, 0) == 0 && at(proj, 1, 2) == 0 &&
           at(proj, 2, 0) == 0 && at(proj, 2, 1) == 0 && at(proj, 2, 3) == 0 && at(view, 0, 2) == 0 &&
           at(view, 1, 2) == 0;
}

void CViewCamera::SetViewMat(const float m[16])
{
    // memmove allows m to be this camera's own view matrix. The inverse and both combined matrices
    // are derived here, so a direct write to view would leave them out of step.
    std::memmove(view, m, sizeof view);
    std::memcpy(invView, view, sizeof view);
    Mat4_Invert(invView);
    // Vectors are rows, so the view stands on the left and is applied before the projection.
    Mat4_Multiply(viewProj, view, proj);
    std::memcpy(invViewProj, viewProj, sizeof viewProj);
    Mat4_Invert(invViewProj);
    RecomputeIs2D();
}

void CViewCamera::SetProjMat(const float m[16])
{
    std::memmove(proj, m, sizeof proj);
    std::memcpy(invProj, proj, sizeof proj);
    Mat4_Invert(invProj);
    Mat4_Multiply(viewProj, view, proj);
    std::memcpy(invViewProj, viewProj, sizeof viewProj);
    Mat4_Invert(invViewProj);
    RecomputeIs2D();
}

void CViewCamera::BuildOrthoView(float cx, float cy)
{
    // The angle is negated: 0 degrees gives the up vector (0, 1, 0), and 90 degrees gives (-1, 0,
    // 0) apart from rounding.
    const float r = -angle * kDegToRad;
    // The eye stands 16000 in front of the z = 0 plane, about half of the far distance, which
    // leaves depth on both sides of the room plane.
    const float eye[3] = {cx, cy, -16000}, at[3] = {cx, cy, 0}, up[3] = {std::sin(r), std::cos(r), 0};
    float v[16], p[16];
    Mat4_BuildLookAt(v, eye, at, up);
    Mat4_BuildOrtho(p, viewW, viewH, kNear, kFar);
    // This call still combines the new view with the old projection; SetProjMat then brings
    // viewProj, its inverse and is2D up to date for the pair.
    SetViewMat(v);
    SetProjMat(p);
}

void CViewCamera::BuildPerspectiveView(float cx, float cy)
{
    // The height is a ratio of the width: without a width there is no
    // perspective to build.
    if (viewW == 0) return;
    const float r = -angle * kDegToRad;
    // The eye's distance from the room plane equals the view width, so a wider view is seen from
    // further back.
    const float eye[3] = {cx, cy, -viewW}, at[3] = {cx, cy, 0}, up[3] = {std::sin(r), std::cos(r), 0};
    float v[16], p[16];
    Mat4_BuildLookAt(v, eye, at, up);
    // Only the proportion goes in here: a view of 640 by 480 gives -0.75.
    Mat4_BuildPerspective(p, 1, -(viewH / viewW), kNear, kFar);
    SetViewMat(v);
    SetProjMat(p);
}

void CViewCamera::Rebuild(float cx, float cy)
{
    if (IsPerspective())
        BuildPerspectiveView(cx, cy);
    else
        BuildOrthoView(cx, cy);
}

void CViewCamera::Update()
{
    // An update script takes over completely: neither the target nor the dirty flag is looked at
    // after it.
    if (updateScript != -1) {
        RunScript(updateScript);
        return;
    }
    if (target >= 0) {
        CInstance* inst = FollowedInstance(target);
        // With no live instance to follow, the camera keeps its position and matrices.
        if (!inst) return;
        inst->EnsureBoundingBox();
        const float ix = std::floor(inst->m_x), iy = std::floor(inst->m_y);
        float x = FollowAxis(viewX, viewW, hborder, ix);
        float y = FollowAxis(viewY, viewH, vborder, iy);
        // The borders work on the floored target position; the result is then held inside the
        // room, or left unclamped when there is no current room.
        if (Room_Current()) {
            x = ClampAxis(x, viewW, float(Room_Current()->width));
            y = ClampAxis(y, viewH, float(Room_Current()->height));
        }
        // Limited last and measured from the old position, so a correction by the clamp also
        // happens at the camera's speed and may take several frames.
        x = LimitSpeed(x, viewX, hspeed);
        y = LimitSpeed(y, viewY, vspeed);
        viewX = x;
        viewY = y;
        // viewX and viewY are the top left corner, while Rebuild wants the centre.
        Rebuild(x + viewW / 2, y + viewH / 2);
        return;
    }
    if (dirty) Rebuild(viewX + viewW / 2, viewY + viewH / 2);
}

void CViewCamera::GetViewBounds(float b[5]) const
{
    if (IsPerspective()) {
        // A perspective view has no fixed rectangle on the room plane, so the whole room is
        // reported, unturned.
        b[0] = b[1] = 0;
        b[2] = Room_Current() ? float(Room_Current()->width) : 1;
        b[3] = Room_Current() ? float(Room_Current()->height) : 1;
        b[4] = 0;
        return;
    }
    float l[3], r[3], t[3], d[3];
    // Takes the midpoints of the four clip-space edges back into the room. The distances between
    // opposite ones are the width and height, whatever the turn of the view.
    TransformPoint(invViewProj, -1, 0, l);
    TransformPoint(invViewProj, 1, 0, r);
    TransformPoint(invViewProj, 0, -1, t);
    TransformPoint(invViewProj, 0, 1, d);
    const float wv[3] = {r[0] - l[0], r[1] - l[1], r[2] - l[2]};
    const float hv[3] = {d[0] - t[0], d[1] - t[1], d[2] - t[2]};
    const float width = std::sqrt(wv[0] * wv[0] + wv[1] * wv[1] + wv[2] * wv[2]);
    const float height = std::sqrt(hv[0] * hv[0] + hv[1] * hv[1] + hv[2] * hv[2]);
    // The translation of the inverse view is the camera's own position, which is the centre of the
    // rectangle; b[0] and b[1] are the corner before turning.
    b[0] = invView[12] - width / 2;
    b[1] = invView[13] - height / 2;
    b[2] = width;
    b[3] = height;
    // A collapsed view has no direction: it counts as unturned, and a
    // rounding step past 1 never reaches acos.
    double a = 0;
    if (height > 0) {
        const double hx = hv[0] / height, hy = std::fmax(-1.0, std::fmin(1.0, double(hv[1]) / height));
        a = std::acos(hy);
        // acos covers only 0 to 180 degrees, so the sign of hx picks the other half: a height
        // vector of (-480, 0) gives 90 first and then 270.
        if (hx < 0) a = 2 * M_PI - a;
    }
    b[4] = float(a * 360.0 / (2 * M_PI));
}

void CViewCamera::Apply()
{
    float b[5];
    GetViewBounds(b);
    Draw_SetViewBounds(b[0], b[1], b[2], b[3], b[4]);
    // Clip space has y up; the device draws with y down.
    float flipped[16];
    std::memcpy(flipped, proj, sizeof proj);
    // Negating column 1 negates the resulting y. It is done on a copy so that proj and the
    // matrices derived from it keep y up.
    for (int r = 0; r < 4; ++r) flipped[r * 4 + 1] = -flipped[r * 4 + 1];
    Transform_SetMatrix(Transform_View, view);
    Transform_SetMatrix(Transform_Projection, flipped);
}

void CViewCamera::RunScript(int32_t script) const
{
    if (script == -1) return;
    // With the object model the scripts run on the global object.
    CInstance* self = ScriptObjectMode() && GlobalScriptObject() ? VM_InstanceOf(GlobalScriptObject())
                                                             : Camera_ScriptInstance();
    if (!self) return;
    // While the script runs, the camera's id stands in as the current event object; the former
    // value is put back afterwards so that a surrounding event is not disturbed.
    const int32_t eventObject = Event_GetState().current.object;
    Event_SetCurrentObject(id);
    RValue result;
    RValue_SetUndefined(&result);
    Script_RunByIndex(script, self, self, 0, &result, nullptr);
    RValue_Release(&result);
    Event_SetCurrentObject(eventObject);
}

void CViewCamera::RunBeginScript() { RunScript(beginScript); }
void CViewCamera::RunEndScript() { RunScript(endScript); }
void CViewCamera::RunUpdateScript() { RunScript(updateScript); }
