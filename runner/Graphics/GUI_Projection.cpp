#include "Graphics/GUI_Projection.h"

#include <cmath>

#include "Graphics/Display_State.h"
#include "Graphics/Mat4.h"
#include "Graphics/Transform.h"
#include "Graphics/View_Projection.h"
#include "Graphics/Window_ViewPorts.h"
#include "IO/Input_VirtualButtons.h"

namespace {

constexpr float kNoOffset = 2147483648.0f;

struct GuiState {
    int width = -1, height = -1;
    bool maximise = false;
    float offsetX = kNoOffset, offsetY = kNoOffset;
    float scaleX = 1, scaleY = 1;
    float inverse[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    GuiRect visible;
    bool inPass = false;
};
GuiState s_gui;

void ApplyIfInPass()
{
    if (s_gui.inPass) GUI_ApplyProjection();
}

// The GUI lies over the frame that the GUI pass draws into, the back
// buffer, as the application surface does. The render size may differ from
// it: a fullscreen game keeps a back buffer of the screen's size while a
// room whose ports are smaller asks for a render size of its ports. A GUI
// laid over the render size would then be clipped to the frame's top left
// corner and, centred on the back buffer's application-surface rectangle,
// moved out of it altogether.
void FrameSize(int& width, int& height)
{
    const DisplayState& d = Display_GetState();
    width = d.backBufferWidth;
    height = d.backBufferHeight;
}

} // namespace

void GUI_SetSize(int width, int height)
{
    s_gui.width = width > 0 ? width : -1;
    s_gui.height = height > 0 ? height : -1;
    s_gui.offsetX = s_gui.offsetY = kNoOffset;
    s_gui.maximise = false;
    s_gui.scaleX = s_gui.scaleY = 1;
    ApplyIfInPass();
}

void GUI_SetMaximise(int count, const float* args)
{
    s_gui.offsetX = s_gui.offsetY = kNoOffset;
    s_gui.maximise = true;
    s_gui.scaleX = s_gui.scaleY = 1;
    s_gui.width = s_gui.height = -1;
    float* fields[4] = {&s_gui.scaleX, &s_gui.scaleY, &s_gui.offsetX, &s_gui.offsetY};
    for (int i = 0; i < count && i < 4; ++i) *fields[i] = args[i];
    // A scale of 0 would collapse the GUI and leave no inverse.
    if (s_gui.scaleX == 0 || !std::isfinite(s_gui.scaleX)) s_gui.scaleX = 1;
    if (s_gui.scaleY == 0 || !std::isfinite(s_gui.scaleY)) s_gui.scaleY = 1;
    ApplyIfInPass();
}

int GUI_GetWidth()
{
    return s_gui.width;
}

int GUI_GetHeight()
{
    return s_gui.height;
}

GuiMatrices GUI_BuildMatrices()
{
    int W = 0, H = 0;
    FrameSize(W, H);
    int left = 0, top = 0, right = 0, bottom = 0;
    Window_GetAppSurfaceRect(left, top, right, bottom);
    GuiMatrices g;
    if (s_gui.maximise) {
        g.sx = s_gui.scaleX;
        g.sy = s_gui.scaleY;
        g.ox = (s_gui.offsetX != kNoOffset ? s_gui.offsetX : 0.0f) - std::floor(float(W) / 2);
        g.oy = (s_gui.offsetY != kNoOffset ? s_gui.offsetY : 0.0f) - std::floor(float(H) / 2);
    } else {
        g.sx = s_gui.width > 0 ? float(right - left) / float(s_gui.width) : 1.0f;
        g.sy = s_gui.height > 0 ? float(bottom - top) / float(s_gui.height) : 1.0f;
        // An empty window rectangle gives no scale to divide by.
        if (g.sx == 0) g.sx = 1;
        if (g.sy == 0) g.sy = 1;
        g.ox = -std::floor(float(right - left) / 2);
        g.oy = -std::floor(float(bottom - top) / 2);
    }
    Mat4_Identity(g.matrix);
    g.matrix[0] = g.sx;
    g.matrix[5] = g.sy;
    g.matrix[12] = g.ox;
    g.matrix[13] = g.oy;
    g.matrix[14] = 1;
    Mat4_Identity(g.inverse);
    g.inverse[0] = 1 / g.sx;
    g.inverse[5] = 1 / g.sy;
    g.inverse[12] = -(float(W) / 2 + g.ox) / g.sx;
    g.inverse[13] = -(float(H) / 2 + g.oy) / g.sy;
    g.inverse[14] = -1;
    return g;
}

void GUI_ApplyProjection()
{
    const GuiMatrices g = GUI_BuildMatrices();
    int W = 0, H = 0;
    FrameSize(W, H);
    Transform_SetMatrix(Transform_View, g.matrix);
    for (int i = 0; i < 16; ++i) s_gui.inverse[i] = g.inverse[i];
    // Gestures report their GUI positions through the same mapping.
    const double toGui[6] = {g.inverse[0], g.inverse[1], g.inverse[4], g.inverse[5], g.inverse[12], g.inverse[13]};
    IO_SetWindowToGui(toGui);
    const float w = float(W) / 2, h = float(H) / 2;
    s_gui.visible.left = int(std::floor((-w - g.ox) / g.sx));
    s_gui.visible.right = int(std::ceil((w - g.ox) / g.sx));
    s_gui.visible.top = int(std::floor((-h - g.oy) / g.sy));
    s_gui.visible.bottom = int(std::ceil((h - g.oy) / g.sy));
    Graphics_MarkTransformsDirty();
}

void GUI_ResetProjection()
{
    int W = 0, H = 0;
    FrameSize(W, H);
    Screen_SetViewport(0, 0, W, H);
    float projection[16];
    Mat4_BuildOrtho(projection, float(W), -float(H), 1.0f, 32000.0f);
    Transform_SetMatrix(Transform_Projection, projection);
    GUI_ApplyProjection();
}

const float* GUI_GetInverse()
{
    return s_gui.inverse;
}

GuiRect GUI_GetVisibleRect()
{
    return s_gui.visible;
}

void GUI_SetInPass(bool on)
{
    s_gui.inPass = on;
}

bool GUI_InPass()
{
    return s_gui.inPass;
}

void GUI_ResetState()
{
    s_gui = GuiState{};
}
