/*
 * Turns a region of the room into view and projection matrices and into integer rectangles for
 * culling. Setting a new render size projects the whole surface; setting a projection stores the
 * region, derives its bounds and marks the transforms dirty. Draw_UpdateCullRect acts on that
 * mark, so bounds changed through Draw_SetViewBounds alone wait for the next marking.
 */
#include "Graphics/View_Projection.h"

#include <algorithm>
#include <cmath>

#include "Graphics/Display_State.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Graphics3D.h"
#include "Graphics/Mat4.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void Screen_SetRenderSize(int width, int height)
{
    // Clamping comes before the comparison, so asking again for a size beyond the screen counts as
    // unchanged.
    width = std::min(width, Display_GetScreenWidth());
    height = std::min(height, Display_GetScreenHeight());
    DisplayState& d = Display_MutableState();
    if (width == d.renderWidth && height == d.renderHeight) return;
    d.renderWidth = width;
    d.renderHeight = height;
    if (GpuDevice_IsInstalled()) {
        // Vertices already queued belong to the old viewport, so they are drawn before it changes.
        VertexBatch_Flush();
        Screen_SetViewport(0, 0, width, height);
    }
    View_SetProjection(0, 0, float(width), float(height), 0);
}

void Screen_GetRenderSize(int& width, int& height)
{
    width = Display_GetState().renderWidth;
    height = Display_GetState().renderHeight;
}

void View_SetProjection(float x, float y, float w, float h, float angle)
{
    DisplayState& d = Display_MutableState();
    d.regionX = x, d.regionY = y, d.regionWidth = w, d.regionHeight = h, d.regionAngle = angle;
    Draw_SetViewBounds(x, y, w, h, angle);

    const double a = double(angle) * kPi / 180.0;
    const bool perspective = Graphics_Get3DMode() && Render_GetPerspectiveFlag();
    // The orthographic eye sits 16000 before the z = 0 plane, about the middle of the 1 to 32000
    // depth range, leaving room on both sides. In perspective the distance equals the region's
    // width.
    const float eye[3] = {x + w / 2, y + h / 2, perspective ? -w : -16000.0f};
    const float target[3] = {x + w / 2, y + h / 2, 0.0f};
    // Turns the up vector by the negated angle: 0 degrees gives (0, 1), 90 gives about (-1, 0).
    const float up[3] = {float(std::sin(-a)), float(std::cos(-a)), 0.0f};
    float view[16], projection[16];
    Mat4_BuildLookAt(view, eye, target, up);
    if (perspective) {
        Projection_SetLegacy({false, 1.0f, 32000.0f});
        Mat4_BuildPerspective(projection, 1.0f, h / w, 1.0f, 32000.0f);
    } else {
        Projection_SetLegacy({true, 1.0f, 32000.0f});
        // Without 3D mode y runs down the screen, as rooms have it.
        Mat4_BuildOrtho(projection, w, Graphics_Get3DMode() ? h : -h, 1.0f, 32000.0f);
    }
    Transform_SetMatrix(Transform_View, view);
    Transform_SetMatrix(Transform_Projection, projection);
    Graphics_MarkTransformsDirty();
}

void Draw_SetViewBounds(float x, float y, float w, float h, float angle)
{
    DisplayState& d = Display_MutableState();
    // An unturned region is widened by almost a pixel before truncation: x = 10 and w = 90 give 9
    // to 100.
    if (std::fabs(angle) < 0.001f) {
        d.boundsLeft = int(std::trunc(x - 0.999f));
        d.boundsTop = int(std::trunc(y - 0.999f));
        d.boundsRight = int(std::trunc(x + w + 0.999f));
        d.boundsBottom = int(std::trunc(y + h + 0.999f));
        return;
    }
    const double a = double(angle) * kPi / 180.0;
    const double s = std::fabs(std::sin(a)), c = std::fabs(std::cos(a));
    // The box around the turned region, sharing its centre: 200 by 100 at 90 degrees becomes about
    // 100 by 200. The absolute values make this hold for any quadrant.
    const double W = c * w + s * h, H = s * w + c * h;
    d.boundsLeft = int(std::trunc(x + (w - W) / 2));
    d.boundsTop = int(std::trunc(y + (h - H) / 2));
    d.boundsRight = int(std::trunc(x + (w + W) / 2));
    d.boundsBottom = int(std::trunc(y + (h + H) / 2));
}

void Draw_UpdateCullRect()
{
    if (!Graphics_TransformsDirty()) return;
    float m[16];
    Transform_GetMatrix(Transform_World, m);
    Mat4_Invert(m);
    DisplayState& d = Display_MutableState();
    const int xs[4] = {d.boundsLeft, d.boundsRight, d.boundsRight, d.boundsLeft};
    const int ys[4] = {d.boundsTop, d.boundsTop, d.boundsBottom, d.boundsBottom};
    for (int i = 0; i < 4; ++i) {
        const int px = int(float(xs[i]) * m[0] + float(ys[i]) * m[4] + m[12]);
        const int py = int(float(xs[i]) * m[1] + float(ys[i]) * m[5] + m[13]);
        // The first corner replaces the old rectangle and the others widen it. All four are needed
        // since a turned world matrix can make any of them the extreme.
        if (i == 0 || px < d.cullMinX) d.cullMinX = px;
        if (i == 0 || px > d.cullMaxX) d.cullMaxX = px;
        if (i == 0 || py < d.cullMinY) d.cullMinY = py;
        if (i == 0 || py > d.cullMaxY) d.cullMaxY = py;
    }
    // Sprite culling and tiling read the rectangle through the draw state.
    Draw_SetCullRect({d.cullMinX, d.cullMinY, d.cullMaxX, d.cullMaxY});
    Graphics_ClearTransformsDirty();
}
