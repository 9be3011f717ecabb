/*
 * Places the default camera over a view rectangle and makes it the active one. An orthographic
 * camera takes the rectangle itself, while another gets a look-at and a perspective matrix built
 * from it. Only that second path keeps the rectangle in g_Room.draw.lastApplied, which
 * View_GetLastApplied copies out and View_ResetState clears.
 */
#include <cmath>

#include "Graphics/Mat4.h"
#include "Graphics/View_Projection.h"
#include "Room/Camera.h"
#include "Room/View.h"

void View_GetLastApplied(float out[5])
{
    for (int i = 0; i < 5; ++i) out[i] = g_Room.draw.lastApplied[i];
}

void View_ApplyCamera(float x, float y, float w, float h, float angle)
{
    CViewCamera* camera = CCameraManager::GetById(Camera_GetDefaultId());
    if (!camera) return;
    const float cx = x + w / 2, cy = y + h / 2;
    if (camera->IsOrthographic()) {
        camera->SetViewX(x);
        camera->SetViewY(y);
        camera->SetViewWidth(w);
        camera->SetViewHeight(h);
        camera->SetViewAngle(angle);
        camera->BuildOrthoView(cx, cy);
        camera->Apply();
    } else if (w != 0) {
        // A view without width has no perspective to build.
        const double a = double(angle) * 0.017453292;
        // The eye stands one view width from the z = 0 plane, over the centre: 640 by 480 at 0, 0
        // gives 320, 240, -640.
        const float eye[3] = {cx, cy, -w};
        const float target[3] = {cx, cy, 0.0f};
        const float up[3] = {float(std::sin(-a)), float(std::cos(-a)), 0.0f};
        float view[16], projection[16];
        Mat4_BuildLookAt(view, eye, target, up);
        Mat4_BuildPerspective(projection, 1.0f, -(h / w), 1.0f, 32000.0f);
        camera->SetViewMat(view);
        camera->SetProjMat(projection);
        camera->Apply();
        const float last[5] = {x, y, w, h, angle};
        for (int i = 0; i < 5; ++i) g_Room.draw.lastApplied[i] = last[i];
        Draw_SetViewBounds(x, y, w, h, angle);
    }
    // Also reached by a perspective camera of zero width, which leaves lastApplied untouched.
    CCameraManager::SetActive(camera->GetId());
    if (CViewCamera* active = CCameraManager::GetActive()) active->Apply();
}

void View_ResetState()
{
    View_SetCurrent(0);
    View_SetPortScale(1, 1);
    for (float& v : g_Room.draw.lastApplied) v = 0;
}
