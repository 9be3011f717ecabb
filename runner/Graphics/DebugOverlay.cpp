/*
 * Measures each frame and draws diagnostics over it. The frame end closes the timing entries,
 * turns the first entry and the stored present time into frame rates, handles the mouse, and then
 * draws the enabled parts between one begin and end pair. That pair swaps the device to a
 * pixel-based view and puts the game's settings back. One static state object holds the
 * statistics, the font texture and the saved device settings, so drawing pairs must not nest.
 */
#include "Graphics/DebugOverlay.h"

#include <cstdio>

#include "Archive/GameHeader.h"
#include "Debug/Console.h"
#include "Graphics/Display_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Mat4.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/Texture.h"
#include "Graphics/TimingBar.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/OverlayFontImage.h"
#include "Option/Run_State.h"
#include "Option/Switches.h"
#include "Platform/Timer.h"

namespace {
constexpr int kTriangleStrip = 5, kLineList = 2;

struct OverlayState {
    int64_t presentTime = 0;
    int framesCounted = 0;
    // Opposite extremes let the first counted frame replace both; until then these start values
    // are what the getter and the report give.
    int minFps = 2147483647, maxFps = -2147483647 - 1, avgFps = 30;
    int lastFps = 0;
    float lastRealFps = 0;
    PlatformTexture* texture = nullptr;
    bool textureTried = false;
    float savedView[16], savedProjection[16], savedWorld[16];
    DisplayRect savedViewport;
    uint32_t savedStates[4];
};
OverlayState s;
// savedStates uses the same order, so saving and restoring match by index; both arrays must grow
// together, with the two loops over 4.
constexpr uint32_t kSavedStates[4] = {GpuRS_Cull, GpuRS_DepthTest, GpuRS_Lighting, GpuRS_Fog};

// 0xAABBGGRR to 0xAARRGGBB: red and blue swap, the top byte stays.
uint32_t SwapRedBlue(uint32_t c)
{
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

QuadVertex Vertex(float x, float y, float z, uint32_t colour)
{
    return QuadVertex{x, y, z, colour, 0.0f, 0.0f};
}


void MakeTexture()
{
    // Remembers a failed attempt too, so a missing texture is not requested again each frame until
    // the texture is forgotten or the state reset.
    if (s.textureTried) return;
    s.textureTried = true;
    s.texture = BuiltinImage_CreateTexture(15);
}
} // namespace

void DebugOverlay_Init()
{
    // The overlay's font texture is made when the overlay first draws: a run
    // that never shows it never needs the device for it.
    TimingBar_Reset();
}

void DebugOverlay_SetPresentTime(int64_t microseconds)
{
    s.presentTime = microseconds;
}

void DebugOverlay_EndFrame()
{
    if (!DebugOverlay_FrameStarted()) DebugOverlay_BeginFrame();
    TimingBar_CloseFrame();

    const TimingBarEntry& total = TimingBar_Get(0);
    // A frame can measure zero microseconds on a coarse clock: never divide by it.
    int64_t t = total.end - total.start;
    if (t < 1) t = 1;
    // With 10000 µs measured and 6666 µs presenting, fps is 1000000 / 16666 = 60, while
    // lastRealFps leaves presenting out and gives 100.
    int64_t tp = t + s.presentTime;
    if (tp < 1) tp = 1;
    const int fps = int(1000000 / tp);
    s.lastFps = fps;
    s.lastRealFps = float(1000000.0 / double(t));
    if (s.framesCounted > 100) {
        if (fps < s.minFps) s.minFps = fps;
        if (fps > s.maxFps) s.maxFps = fps;
        // A running mean weighing the newest frame by half: from 30, a frame at 60 gives 45.
        s.avgFps = (fps + s.avgFps) / 2;
    }
    ++s.framesCounted;

    DebugOverlay_HandleMouse();
    // Read after the mouse handling, so a switch changed there counts for this frame.
    const int flags = Switches_Get().debugOverlay;
    // Nothing to draw: leave the device state alone.
    if (flags & (DebugOverlay_Banner | DebugOverlay_Fps | DebugOverlay_Audio | DebugOverlay_Audio2)) {
        DebugOverlay_BeginDraw();
        if (flags & DebugOverlay_Fps) {
            DebugOverlay_DrawTimingBars();
            DebugOverlay_PrintOutlined(0, 0, 0xFF000000u, 0xFFFFFFFFu, "%dfps\t\t(%d)(%d)", fps,
                                       D3DTexture_ChangeCount(), int(VertexBatch_DrawCalls()));
        }
        if (flags & DebugOverlay_Banner) DebugOverlay_DrawBanner();
        if (flags & DebugOverlay_Audio) DebugOverlay_DrawAudioSources();
        if (flags & DebugOverlay_Audio2) DebugOverlay_DrawSyncGroup();
        DebugOverlay_EndDraw();
    }
    DebugOverlay_SetFrameStarted(false);
}

void DebugOverlay_BeginDraw()
{
    MakeTexture();
    CGpuState::Push();
    for (int i = 0; i < 4; ++i) s.savedStates[i] = CGpuState::GetRenderState(kSavedStates[i]);
    Transform_GetMatrix(Transform_View, s.savedView);
    Transform_GetMatrix(Transform_Projection, s.savedProjection);
    Transform_GetMatrix(Transform_World, s.savedWorld);
    const DisplayState& d = Display_GetState();
    const int w = d.clientWidth, h = d.clientHeight;
    // The overlay lies over the window's client area, whatever view port
    // the frame's last pass left.
    s.savedViewport = d.viewport;
    Screen_SetViewport(0, 0, w, h);
    float m[16];
    // Shifts the origin from the window's centre to its top left, and the negative height below
    // makes y grow downwards. For 800 by 600 the shift is -400 - 1/800 and -300 + 1/600; the zero
    // checks keep an empty client area from dividing. The depth of 16000 puts z = 0 midway between
    // the planes at 1 and 32000.
    Mat4_BuildTranslation(m, float(-(w / 2) - (w ? 1.0f / float(w) : 0.0f)),
                          float(-(h / 2) + (h ? 1.0f / float(h) : 0.0f)), 16000.0f);
    Transform_SetMatrix(Transform_View, m);
    Mat4_BuildOrtho(m, float(w), float(-h), 1.0f, 32000.0f);
    Transform_SetMatrix(Transform_Projection, m);
    // With depth testing off, whatever is drawn later lies on top.
    for (uint32_t state : kSavedStates) CGpuState::SetRenderState(state, 0);
    CGpuState::SetRenderState(GpuRS_Blend, 1);
    Mat4_Identity(m);
    Transform_SetMatrix(Transform_World, m);
    D3DTexture_SetStage(VertexBatch_BaseTextureStage(), s.texture);
}

void DebugOverlay_EndDraw()
{
    // Batched vertices must be drawn while the overlay's matrices and states still hold; restoring
    // first would draw them with the game's.
    VertexBatch_Flush();
    D3DTexture_SetStage(VertexBatch_BaseTextureStage(), nullptr);
    for (int i = 0; i < 4; ++i) CGpuState::SetRenderState(kSavedStates[i], s.savedStates[i]);
    CGpuState::SetRenderState(GpuRS_Blend, 1);
    Transform_SetMatrix(Transform_Projection, s.savedProjection);
    Transform_SetMatrix(Transform_View, s.savedView);
    // The game's world matrix survives the overlay too.
    Transform_SetMatrix(Transform_World, s.savedWorld);
    Screen_SetViewport(s.savedViewport.x, s.savedViewport.y, s.savedViewport.width, s.savedViewport.height);
    CGpuState::Pop();
}

void DebugOverlay_FillRect(float x, float y, float width, float height, uint32_t deviceColour)
{
    auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(kTriangleStrip, nullptr, 24, 4));
    // Bottom and top corners alternate, left pair then right, which a strip needs to cover the
    // rectangle with two triangles.
    v[0] = Vertex(x, y + height, 0, deviceColour);
    v[1] = Vertex(x, y, 0, deviceColour);
    v[2] = Vertex(x + width, y + height, 0, deviceColour);
    v[3] = Vertex(x + width, y, 0, deviceColour);
}

void DebugOverlay_DrawTimingBars()
{
    // A frame held by the debugger has no timing worth showing.
    if (RunState_Get().waitingForDebugger) return;
    const int n = TimingBar_Count();
    const float r = float(Display_GetState().windowedWidth);
    const double start = double(DebugOverlay_FrameStartTime());
    // Maps microseconds since the frame start to pixels: at width 800, 16667 µs lands near x =
    // 200, and times beyond the span fall off the right edge.
    auto x = [&](int64_t t) { return float((double(t) - start) / double(kDebugOverlaySpan) * r); };
    if (n > 0) {
        auto* v = static_cast<QuadVertex*>(VertexBatch_ReserveQuads(nullptr, uint32_t(n)));
        for (int i = 0; i < n; ++i) {
            const TimingBarEntry& m = TimingBar_Get(i);
            const float x0 = x(m.start), x1 = x(m.end);
            const uint32_t c = SwapRedBlue(m.colour);
            *v++ = Vertex(x0, 10, 0.5f, c);
            *v++ = Vertex(x1, 10, 0.5f, c);
            *v++ = Vertex(x1, 20, 0.5f, c);
            *v++ = Vertex(x0, 20, 0.5f, c);
        }
    }
    // Ticks every sixtieth of a second.
    auto* t = static_cast<QuadVertex*>(VertexBatch_Reserve(kLineList, nullptr, 24, 10));
    // A quarter of the width equals one sixtieth of a second because the span is four of them; the
    // fifth tick stands at the right end.
    const int q = Display_GetState().windowedWidth / 4;
    for (int i = 0; i < 5; ++i) {
        t[2 * i] = Vertex(float(i * q), 8, 0.4f, 0xFFFFFFFFu);
        t[2 * i + 1] = Vertex(float(i * q), 20, 0.4f, 0xFFFFFFFFu);
    }
}

void DebugOverlay_DrawBanner()
{
    const int r = Display_GetState().windowedWidth;
    DebugOverlay_FillRect(0, 0, float(r), 100, 0xC0000000u);
    DebugOverlay_PrintCentred(40, r, 0xFFFFFFFFu, "Zunder Games Runner v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908", ' ');
    // The game line needs a header that has been read; an empty display name falls back to the
    // project name.
    if (GameHeader_Get().read) {
        const std::string& name =
            GameHeader_Get().displayName.empty() ? GameHeader_Get().projectName : GameHeader_Get().displayName;
        DebugOverlay_PrintCentred(54, r, 0xFFFFFFFFu, "Game : %s v%d.%d", name.c_str(), GameHeader_Get().majorVersion, 0);
    }
    DebugOverlay_Print(float(r - 80), 80, 0xFFFFFFFFu, "CLOSE");
    const int flags = Switches_Get().debugOverlay;
    if (flags & DebugOverlay_Switches) {
        DebugOverlay_Print(10, 10, 0xFFFFFFFFu, (flags & DebugOverlay_Fps) ? "FPS : ON" : "FPS : OFF");
        DebugOverlay_Print(10, 30, 0xFFFFFFFFu, (flags & DebugOverlay_Audio) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

int DebugOverlay_LineHeight()
{
    // Glyph boxes start at the space, code 32, so '@' is entry 32.
    return g_OverlayFontBoxes['@' - 32][3] + 2;
}

int DebugOverlay_LastFps()
{
    return s.lastFps;
}

float DebugOverlay_LastRealFps()
{
    return s.lastRealFps;
}

int DebugOverlay_FramesCounted()
{
    return s.framesCounted;
}

void DebugOverlay_GetStats(int& minFps, int& maxFps, int& avgFps)
{
    minFps = s.minFps;
    maxFps = s.maxFps;
    avgFps = s.avgFps;
}

void Graphics_ReportFps()
{
    const char* line = "---------------------------------------------------------------\n";
    Console_Output()->Output(line);
    Console_Output()->Output("minFPS, maxFPS, avgFPS\n");
    Console_Output()->Output("%d, %d, %d\n", s.minFps, s.maxFps, s.avgFps);
    Console_Output()->Output(line);
}

const PlatformTexture* DebugOverlay_Texture()
{
    // Asking can itself create the texture, if no attempt was made yet.
    MakeTexture();
    return s.texture;
}

void DebugOverlay_ForgetTexture()
{
    // Only drops the pointer; clearing the flag lets the next draw create a new texture.
    s.texture = nullptr;
    s.textureTried = false;
}

void DebugOverlay_Reset()
{
    s = OverlayState{};
    TimingBar_Reset();
}
