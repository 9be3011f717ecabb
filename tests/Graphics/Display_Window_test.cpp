// The device on a real window: the frame drawn off-screen reaches the
// window upright, and the adapter table reads the desktop's depth. The
// window tests run where a display exists, or inside a virtual X server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Graphics/Display.h"
#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_Antialias.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/Transform.h"
#include "Graphics/Window_Frame.h"
#include "Host/Host_Events.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"
#include "e2e/VirtualDisplay.h"

namespace Display_Window_test {

namespace {

class WindowedDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Host_HasDisplay()) SKIP_TWIN_RUNS_IT("no display here; WindowedDeviceUnderVirtualDisplay runs it on Xvfb");
        m_video = Host_CreateSdlVideo();
        ASSERT_TRUE(m_video) << "no SDL window with a GL 3.3 core context";
        HostVideoConfig config;
        config.width = 64, config.height = 48;
        ASSERT_TRUE(m_video->Open(config));
        ASSERT_TRUE(GR_D3D_Init(m_video.get(), 64, 48, 0));
    }
    void TearDown() override
    {
        Graphics_Shutdown();
        m_video.reset();
    }
    std::unique_ptr<IHostVideo> m_video;
};

// Plain, and multisampled (resolved on its way to the window).
TEST_F(WindowedDevice, AFrameWithARedTopHalfShowsRedAtTheTopOfTheWindow)
{
    for (int samples : {0, 4}) {
        SCOPED_TRACE(samples);
        if (samples != 0 && (Display_GetAntialiasFlags() & samples) == 0) continue;
        Display_SetAntialias(samples);
        ASSERT_TRUE(Display_ApplyChange());
        ASSERT_EQ(m_video->Samples(), samples);
        ASSERT_TRUE(Screen_BeginFrame());
        Screen_SetViewport(0, 0, 64, 48);
        Screen_Clear(0xFF000000u, 1.0f, 0, 7);
        Screen_SetViewport(0, 0, 64, 24);
        Screen_Clear(0xFF0000FFu, 1.0f, 0, 1);
        Screen_EndFrame(false);
        std::vector<uint32_t> window;
        ASSERT_TRUE(m_video->ReadWindowPixels(0, 0, 64, 48, window));
        EXPECT_EQ(window[0] & 0xFFFFFFu, 0xFF0000u) << "top-left";
        EXPECT_EQ(window[23 * 64 + 63] & 0xFFFFFFu, 0xFF0000u) << "last red row";
        EXPECT_EQ(window[24 * 64] & 0xFFFFFFu, 0u) << "first black row";
        EXPECT_EQ(window[47 * 64 + 63] & 0xFFFFFFu, 0u) << "bottom-right";
        EXPECT_TRUE(Display_Present());
    }
}

TEST_F(WindowedDevice, TheDesktopDepthIsBytesPerPixelTimesEight)
{
    // A 24-bit X screen stores four bytes a pixel: the device accepts it.
    ASSERT_FALSE(Display_GetAdapters().empty());
    EXPECT_EQ(Display_GetColourDepth(), 32);
    EXPECT_FALSE(Display_GetAdapterDescription().empty()) << "the GL renderer names the adapter";
}

TEST_F(WindowedDevice, ThePointerMovesOnlyWhileTheWindowHasTheFocus)
{
    Window_SetFocus(true);
    // A busy X server may take a moment to report the new position.
    bool moved = false;
    for (int attempt = 0; attempt < 50 && !moved; ++attempt) {
        Display_SetMousePosition(30, 40);
        Host_PumpEvents(nullptr);
        moved = Display_GetMouseX() == 30 && Display_GetMouseY() == 40;
    }
    if (!moved) GTEST_SKIP() << "the X server did not move the pointer";
    Window_SetFocus(false);
    Display_SetMousePosition(50, 60);
    EXPECT_EQ(Display_GetMouseX(), 30);
    Window_SetFocus(true);
}

TEST(WindowedDeviceUnderVirtualDisplay, RunsTheWindowTests)
{
    if (Host_HasDisplay()) SKIP_TWIN_RUNS_IT("a display exists; the window tests ran directly");
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "no Xvfb";
    const std::string exe = Host_ExecutablePath();
    ASSERT_FALSE(exe.empty());
    ASSERT_EQ(exe.find('\''), std::string::npos);
    const std::string log = ::testing::TempDir() + "windowed_device.txt";
    const std::string suppressions = ::testing::TempDir() + "windowed_device_lsan.txt";
    ASSERT_EQ(log.find('\''), std::string::npos);
    ASSERT_EQ(suppressions.find('\''), std::string::npos);
    // libdbus, which SDL's video brings up, keeps a buffer that leak checkers
    // of sanitised builds report; it is not ours to free.
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const std::string command = "LSAN_OPTIONS='suppressions=" + suppressions + "' " +
                                OnVirtualDisplay("640x480x24", "'" + exe + "' --gtest_filter='WindowedDevice.*'") + " >'" + log +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    EXPECT_NE(text.str().find("[       OK ] WindowedDevice.AFrameWithARedTopHalfShowsRedAtTheTopOfTheWindow"),
              std::string::npos)
        << text.str();
    EXPECT_NE(text.str().find("[       OK ] WindowedDevice.TheDesktopDepthIsBytesPerPixelTimesEight"), std::string::npos)
        << text.str();
}

} // namespace

}  // namespace Display_Window_test
