// The graphics device on an off-screen window: start-up and its log, view
// port clears read back from the frame, the render size, the view bounds
// and the reset countdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Graphics/Display.h"
#include "Graphics/Display_State.h"
#include "Graphics/Display_Antialias.h"
#include "Graphics/GpuState.h"
#include "Graphics/Draw_Shapes.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Light.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/View_Projection.h"
#include "Graphics/Window_Frame.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_Video.h"
#include "Option/Switches.h"

namespace Display_Device_test {

namespace {

class CLogConsole final : public tagIConsole {
public:
    void Output(const char* format, ...) override
    {
        char buffer[1024];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        text += buffer;
    }
    std::string text;
};

class DisplayDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_switches = Switches_Get();
        m_savedQuiet = Console_Quiet();
        Console_SetQuiet(&m_log);
    }
    void TearDown() override
    {
        Graphics_Shutdown();
        m_video.reset();
        Console_SetQuiet(m_savedQuiet);
        Switches_Set(m_switches);
        VertexBatch_SetIntelWorkaround(false);
        VertexBatch_SetMethod(VertexBufferMethod_Ring);
    }

    // An off-screen window of the given size with the device started on it.
    // A deferred video makes its GL context only when the device needs it.
    bool Start(int width, int height, uint32_t flags = 0, bool deferred = false)
    {
        m_video = Host_CreateVideo(true, deferred);
        if (!m_video) return false;
        HostVideoConfig config;
        config.width = width, config.height = height, config.headless = true;
        return m_video->Open(config) && GR_D3D_Init(m_video.get(), width, height, flags);
    }

    uint32_t Pixel(int x, int y)
    {
        std::vector<uint32_t> p;
        EXPECT_TRUE(m_video->ReadPixels(x, y, 1, 1, p));
        return p.empty() ? 0 : p[0];
    }

    std::unique_ptr<IHostVideo> m_video;
    CLogConsole m_log;
    tagIConsole* m_savedQuiet = nullptr;
    CommandLineSwitches m_switches;
};

TEST_F(DisplayDeviceTest, StartUpLogsTheResolutionAndInstallsTheDevice)
{
    ASSERT_TRUE(Start(320, 240)) << "no off-screen GL context (EGL on Mesa)";
    EXPECT_NE(m_log.text.find("Selected Resolution: 320x240\n"), std::string::npos) << m_log.text;
    EXPECT_NE(m_log.text.find("Graphics initialisation end...\n"), std::string::npos) << m_log.text;
    EXPECT_TRUE(GpuDevice_IsInstalled());
    const DisplayState& d = Display_GetState();
    EXPECT_EQ(d.backBufferWidth, 320);
    EXPECT_EQ(d.viewport.width, 320);
    EXPECT_EQ(d.viewport.height, 240);
    int w = 0, h = 0;
    Screen_GetRenderSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    EXPECT_EQ(d.boundsRight, 320) << "the projection covers the back buffer";

    Graphics_Shutdown();
    EXPECT_FALSE(GpuDevice_IsInstalled());
    EXPECT_FALSE(Screen_BeginFrame());
}

TEST_F(DisplayDeviceTest, AFullscreenStartTakesTheFirstAdaptersDesktopSize)
{
    Display_SetVirtualScreen(400, 300);
    ASSERT_TRUE(Start(320, 240, GraphicsInit_Fullscreen)) << "no off-screen GL context (EGL on Mesa)";
    EXPECT_NE(m_log.text.find("Selected Resolution: 400x300\n"), std::string::npos) << m_log.text;
    EXPECT_TRUE(Display_GetState().fullscreen);
    int w = 0, h = 0;
    m_video->GetSize(w, h);
    EXPECT_EQ(w, 400);
    EXPECT_EQ(h, 300);
}

// Red inside the view port (8, 8, 16, 16) and black outside it, whether the
// device clears or the clear is drawn as a quad.
TEST_F(DisplayDeviceTest, AClearColoursOnlyTheViewPortWhicheverWayItIsDone)
{
    for (bool manual : {false, true}) {
        SCOPED_TRACE(manual ? "manual clear" : "device clear");
        CommandLineSwitches s = m_switches;
        s.intel = manual;
        Switches_Set(s);
        ASSERT_TRUE(Start(32, 32)) << "no off-screen GL context (EGL on Mesa)";
        EXPECT_EQ(Display_GetState().manualClear, manual);
        ASSERT_TRUE(Screen_BeginFrame());
        Screen_Clear(0xFF000000u, 1.0f, 0, 7);
        Screen_SetViewport(8, 8, 16, 16);
        Screen_Clear(0xFF0000FFu, 1.0f, 0, 1);
        Screen_EndFrame(false);
        EXPECT_EQ(Pixel(8, 8), 0xFFFF0000u);
        EXPECT_EQ(Pixel(23, 23), 0xFFFF0000u);
        EXPECT_EQ(Pixel(7, 8), 0xFF000000u);
        EXPECT_EQ(Pixel(24, 23), 0xFF000000u);
        EXPECT_EQ(Pixel(16, 24), 0xFF000000u);
        Graphics_Shutdown();
        m_video.reset();
    }
}

TEST_F(DisplayDeviceTest, ClearsOutsideASceneWithNoFlagsOrWithoutADeviceDoNothing)
{
    Screen_Clear(0xFF0000FFu, 1.0f, 0, 7);  // no device: nothing to touch
    ASSERT_TRUE(Start(16, 16)) << "no off-screen GL context (EGL on Mesa)";
    ASSERT_TRUE(Screen_BeginFrame());
    Screen_Clear(0xFF00FF00u, 1.0f, 0, 7);
    Screen_Clear(0xFF0000FFu, 1.0f, 0, 0);
    Screen_EndFrame(true);
    Screen_Clear(0xFF0000FFu, 1.0f, 0, 7);
    EXPECT_EQ(Pixel(4, 4), 0xFF00FF00u);
}

TEST_F(DisplayDeviceTest, TheResetComesOnTheTenthFrameOfTheCountdown)
{
    ASSERT_TRUE(Start(64, 48)) << "no off-screen GL context (EGL on Mesa)";
    DisplayState& d = Display_MutableState();
    d.pendingWidth = 100, d.pendingHeight = 80;
    d.resizedByUser = true;
    Display_SetResetCountdown(10);
    for (int frame = 1; frame < 10; ++frame) {
        Display_CountdownStep();
        EXPECT_EQ(d.backBufferWidth, 64) << "frame " << frame;
    }
    Display_CountdownStep();
    EXPECT_EQ(Display_GetResetCountdown(), 0);
    EXPECT_EQ(d.backBufferWidth, 100);
    EXPECT_EQ(d.backBufferHeight, 80);
    EXPECT_EQ(d.pendingWidth, -1);
    int w = 0, h = 0;
    Screen_GetRenderSize(w, h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 80);
    // The new back buffer is drawn into.
    ASSERT_TRUE(Screen_BeginFrame());
    Screen_Clear(0xFF0000FFu, 1.0f, 0, 1);
    Screen_EndFrame(false);
    EXPECT_EQ(Pixel(99, 79), 0xFFFF0000u);
}

TEST_F(DisplayDeviceTest, UserResizesGoThroughTheCountdownAndNeverShrinkTheFrameToNothing)
{
    ASSERT_TRUE(Start(64, 48)) << "no off-screen GL context (EGL on Mesa)";
    const DisplayState& d = Display_GetState();
    const int64_t settle = kWindowSizeMoveSettleMicros;
    Window_OnUserResize(80, 60, 0);
    Window_SettleSizeMove(settle);
    EXPECT_EQ(d.pendingWidth, -1) << "the first size after start-up is the window settling";
    EXPECT_EQ(Display_GetResetCountdown(), 0);

    Window_OnUserResize(80, 60, settle);
    Window_SettleSizeMove(2 * settle - 1);
    EXPECT_EQ(d.pendingWidth, -1) << "the resize may still go on";
    Window_SettleSizeMove(2 * settle);
    EXPECT_EQ(d.pendingWidth, 80);
    EXPECT_EQ(Display_GetResetCountdown(), 10);
    for (int frame = 0; frame < 10; ++frame) Display_CountdownStep();
    EXPECT_EQ(d.backBufferWidth, 80);
    EXPECT_EQ(d.backBufferHeight, 60);

    // A minimised window reports nothing usable: the frame keeps its size.
    Window_OnUserResize(0, 0, 3 * settle);
    Window_SettleSizeMove(4 * settle);
    EXPECT_EQ(d.pendingWidth, -1);
    for (int frame = 0; frame < 10; ++frame) Display_CountdownStep();
    EXPECT_EQ(d.backBufferWidth, 80);
    EXPECT_EQ(d.backBufferHeight, 60);
    int w = 0, h = 0;
    m_video->GetSize(w, h);
    EXPECT_EQ(w, 80);
}

// Dragging the frame reports a size every few milliseconds: none of them
// starts the countdown, and once the sizes stop the last one is asked for
// once. Sizes the countdown gives the window itself start no resize.
TEST_F(DisplayDeviceTest, ADragOfTheFrameAsksForItsLastSizeOnce)
{
    ASSERT_TRUE(Start(64, 48)) << "no off-screen GL context (EGL on Mesa)";
    const DisplayState& d = Display_GetState();
    Window_OnUserResize(64, 48, 0);  // the window settling after start-up
    int64_t now = 1000000;
    for (int i = 1; i <= 30; ++i, now += 10000) {
        Window_OnUserResize(64 + i, 48 + i, now);
        Window_SettleSizeMove(now + 5000);
        ASSERT_EQ(d.pendingWidth, -1) << "mid-drag at step " << i;
        ASSERT_EQ(Display_GetResetCountdown(), 0) << "mid-drag at step " << i;
    }
    EXPECT_TRUE(Window_InSizeMove());
    Window_SettleSizeMove(now + kWindowSizeMoveSettleMicros);
    EXPECT_FALSE(Window_InSizeMove());
    EXPECT_EQ(d.pendingWidth, 94);
    EXPECT_EQ(d.pendingHeight, 78);
    EXPECT_EQ(Display_GetResetCountdown(), 10);
    EXPECT_TRUE(d.resizedByUser);

    // The countdown resizes the window to the pending size; the window
    // reporting that size back asks for nothing more.
    Display_CountdownStep();
    Window_OnUserResize(94, 78, now + 2 * kWindowSizeMoveSettleMicros);
    EXPECT_FALSE(Window_InSizeMove());
    for (int frame = 0; frame < 9; ++frame) Display_CountdownStep();
    EXPECT_EQ(d.backBufferWidth, 94);
    EXPECT_EQ(Display_GetResetCountdown(), 0);

    // Dragged back to where it was: nothing new is asked for.
    Window_OnUserResize(100, 100, now + 3 * kWindowSizeMoveSettleMicros);
    Window_OnUserResize(94, 78, now + 3 * kWindowSizeMoveSettleMicros + 1000);
    Window_SettleSizeMove(now + 5 * kWindowSizeMoveSettleMicros);
    EXPECT_EQ(d.pendingWidth, -1);
    EXPECT_EQ(Display_GetResetCountdown(), 0);
}

TEST_F(DisplayDeviceTest, FullscreenAndDisplayResetsComeAtTheNextFrame)
{
    Display_SetVirtualScreen(200, 150);
    ASSERT_TRUE(Start(64, 48)) << "no off-screen GL context (EGL on Mesa)";
    const DisplayState& d = Display_GetState();
    Window_SetFullscreen(true);
    EXPECT_EQ(Display_GetResetCountdown(), 1);
    EXPECT_EQ(d.backBufferWidth, 64) << "nothing changes before the frame";
    Display_CountdownStep();
    EXPECT_EQ(d.backBufferWidth, 200);
    EXPECT_EQ(d.backBufferHeight, 150);

    Window_SetFullscreen(false);
    Display_CountdownStep();
    EXPECT_EQ(d.backBufferWidth, 64);
    EXPECT_EQ(d.backBufferHeight, 48);

    // Script resizes with a zero side ask for nothing.
    Window_SetSize(0, 100);
    EXPECT_EQ(Display_GetResetCountdown(), 0);
    EXPECT_EQ(d.pendingWidth, -1);
}

// A white triangle whose long edge crosses the frame at a slant. With 4
// samples a pixel the pixels it crosses get shades between black and white
// (whether the frame is read by the video or through the device); without,
// every pixel is one or the other.
TEST_F(DisplayDeviceTest, AntialiasingBlendsEdgePixelsAndNoAntialiasingDoesNot)
{
    for (int level : {0, 4}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(Start(32, 32, 0, /*deferred=*/true)) << "no off-screen GL context (EGL on Mesa)";
        EXPECT_FALSE(m_video->HasContext()) << "start-up made the GL context before anything needed it";
        if (level != 0 && (Display_GetAntialiasFlags() & level) == 0) GTEST_SKIP() << "the driver offers no 4 samples";
        Display_SetAntialias(level);
        ASSERT_TRUE(Display_ApplyChange());
        EXPECT_EQ(m_video->Samples(), level);
        EXPECT_EQ(Display_GetState().antialias, level);
        ASSERT_TRUE(Screen_BeginFrame());
        Screen_Clear(0xFF000000u, 1.0f, 0, 7);
        Draw_TriangleColour(0, 0, 32, 0, 0, 23, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, false);
        Screen_EndFrame(true);
        EXPECT_TRUE(m_video->HasContext());

        std::vector<uint32_t> frame, viaDevice;
        ASSERT_TRUE(m_video->ReadPixels(0, 0, 32, 32, frame));
        ASSERT_TRUE(GpuDevice_Get()->ReadTexture(0, 0, 0, 32, 32, viaDevice));
        EXPECT_EQ(viaDevice, frame);
        int white = 0, between = 0;
        for (uint32_t p : frame) {
            const uint32_t green = (p >> 8) & 0xFF;
            if (green == 255)
                ++white;
            else if (green != 0)
                ++between;
        }
        EXPECT_GT(white, 200) << "the triangle was not drawn";
        if (level == 0)
            EXPECT_EQ(between, 0);
        else
            EXPECT_GE(between, 20) << "about one blended pixel a column along the edge";
        Graphics_Shutdown();
        m_video.reset();
    }
}

TEST_F(DisplayDeviceTest, AskedSamplesComeAtTheNextFrameAndOnesTheDeviceLacksFallBackToNone)
{
    ASSERT_TRUE(Start(16, 16)) << "no off-screen GL context (EGL on Mesa)";
    const int32_t offered = Display_GetAntialiasFlags();
    EXPECT_EQ(offered & ~(2 | 4 | 8 | 16), 0);
    int before = 0;
    for (int level : {2, 4, 8, 16, 3}) {
        SCOPED_TRACE(level);
        // As display_reset asks: the level, then a reset at the next frame.
        Display_SetAntialias(level);
        Display_SetResetCountdown(1);
        EXPECT_EQ(m_video->Samples(), before) << "nothing changes before the frame";
        Display_CountdownStep();
        const int expected = (offered & level) && level != 3 ? level : 0;
        EXPECT_EQ(Display_GetState().antialias, expected);
        EXPECT_EQ(m_video->Samples(), expected);
        before = expected;
    }
}

class ViewProjectionTest : public ::testing::Test {
protected:
    void SetUp() override { GpuDevice_Set(&m_device); }
    void TearDown() override { GpuDevice_Set(nullptr); }
    CRecordingGpuDevice m_device;
};

TEST_F(ViewProjectionTest, TheRenderSizeIsClampedToTheScreenAndAnUnchangedOneRebuildsNothing)
{
    Display_SetVirtualScreen(800, 600);
    Screen_SetRenderSize(1000, 500);
    int w = 0, h = 0;
    Screen_GetRenderSize(w, h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 500);
    EXPECT_EQ(m_device.CallsNamed("SetTransform").size(), 2u) << "view and projection";
    EXPECT_EQ(Display_GetState().viewport.width, 800);

    m_device.ClearCalls();
    Screen_SetRenderSize(800, 500);
    Screen_SetRenderSize(900, 500);  // clamps to the same size
    EXPECT_TRUE(m_device.CallsNamed("SetTransform").empty());
    EXPECT_TRUE(m_device.CallsNamed("SetViewport").empty());
}

TEST_F(ViewProjectionTest, ViewBoundsGrowWithTheAngleButNotBelowItsThreshold)
{
    struct Case {
        float angle;
        int left, top, right, bottom;
    };
    const Case cases[] = {
        {0.0f, 9, 19, 111, 70},        // whole pixels around the region
        {0.0005f, 9, 19, 111, 70},     // too small to turn
        {90.0f, 35, -5, 85, 95},       // width and height swap about the centre
        {-90.0f, 35, -5, 85, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        Draw_SetViewBounds(10.5f, 20.0f, 100.0f, 50.0f, c.angle);
        const DisplayState& d = Display_GetState();
        EXPECT_EQ(d.boundsLeft, c.left);
        EXPECT_EQ(d.boundsTop, c.top);
        EXPECT_EQ(d.boundsRight, c.right);
        EXPECT_EQ(d.boundsBottom, c.bottom);
    }
}

TEST_F(ViewProjectionTest, TheCullRectangleFollowsTheWorldMatrixOnlyAfterAChange)
{
    View_SetProjection(0, 0, 100, 50, 0);
    const float shift[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 20, 0, 1};
    Transform_SetMatrix(Transform_World, shift);
    Graphics_MarkTransformsDirty();
    Draw_UpdateCullRect();
    const DisplayState& d = Display_GetState();
    // Bounds (-0, -0, 100, 50) moved back by the world translation.
    EXPECT_EQ(d.cullMinX, -10);
    EXPECT_EQ(d.cullMinY, -20);
    EXPECT_EQ(d.cullMaxX, 90);
    EXPECT_EQ(d.cullMaxY, 30);
    EXPECT_FALSE(Graphics_TransformsDirty());
    // Without the flag the rectangle stays as it was.
    Draw_SetViewBounds(0, 0, 400, 400, 0);
    Draw_UpdateCullRect();
    EXPECT_EQ(d.cullMaxX, 90);
}

} // namespace

// A device reset may leave the device without its lights: the light table
// goes to it again whole, as the scripts defined it.
TEST_F(DisplayDeviceTest, LightsAreSentAgainAfterAReset)
{
    CRecordingGpuDevice* recording = nullptr;
    Graphics_SetDeviceMaker([&recording] {
        auto device = std::make_unique<CRecordingGpuDevice>();
        device->SetFrameSize(64, 64);
        recording = device.get();
        return std::unique_ptr<IGpuDevice>(std::move(device));
    });
    const bool started = Start(64, 64);
    Graphics_SetDeviceMaker(nullptr);
    ASSERT_TRUE(started);
    ASSERT_NE(recording, nullptr);
    Light_Reset();
    Light_DefineAmbient(0x00102030u);
    Light_DefineDirection(1, 0, 0, -2, 0x0000FFu);
    Light_DefinePoint(3, 10, 20, 30, 50, 0x00FF00u);
    Light_Enable(3, true);
    const std::vector<GpuCall> defined = recording->CallsNamed("SetLight");
    ASSERT_EQ(defined.size(), 2u);

    recording->ClearCalls();
    Display_MutableState().pendingWidth = 48;
    Display_MutableState().pendingHeight = 48;
    ASSERT_TRUE(Display_ApplyChange());
    // The same two lights as first sent, each switch, and the ambient colour.
    const std::vector<GpuCall> again = recording->CallsNamed("SetLight");
    ASSERT_EQ(again.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(again[i].args, defined[i].args) << i;
    std::vector<double> switches(8, -1);
    for (const GpuCall& c : recording->CallsNamed("EnableLight")) switches[size_t(c.args[0])] = c.args[1];
    EXPECT_EQ(switches, (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0}));
    double ambient = -1;
    for (const GpuCall& c : recording->CallsNamed("SetRenderState"))
        if (c.args[0] == double(GpuDRS_Ambient)) ambient = c.args[1];
    EXPECT_EQ(ambient, double(0x00302010u));
    Light_Reset();
}

}  // namespace Display_Device_test
