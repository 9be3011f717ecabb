#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Host/Host_Events.h"
#include "Host/Host_Process.h"
#include "Host/Host_Video.h"
#include "e2e/VirtualDisplay.h"

namespace Host_VideoSdl_test {

// Runs only where a display exists: directly on a desktop, or inside the
// virtual X server the next test starts.
TEST(HostVideoSdl, WindowClearsAndReadsBack)
{
    if (!Host_HasDisplay()) SKIP_TWIN_RUNS_IT("no display here; the next test runs it on Xvfb");
    auto video = Host_CreateSdlVideo();
    ASSERT_TRUE(video) << "no SDL window with a GL 3.3 core context";
    HostVideoConfig config;
    config.width = 96;
    config.height = 64;
    config.caption = "host smoke";
    ASSERT_TRUE(video->Open(config));
    EXPECT_TRUE(video->HasWindow());
    // At the window's size, one sample a pixel, the frame is the window's own
    // back buffer: nothing is copied at present.
    EXPECT_EQ(video->DefaultFramebuffer(), 0u);
    Host_PumpEvents(nullptr);

    video->Clear(0xFF3366CCu);
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(video->ReadPixels(0, 0, 96, 64, pixels));
    for (uint32_t p : {pixels.front(), pixels.back()}) {
        EXPECT_NEAR(int((p >> 16) & 0xFF), 0x33, 1);
        EXPECT_NEAR(int((p >> 8) & 0xFF), 0x66, 1);
        EXPECT_NEAR(int(p & 0xFF), 0xCC, 1);
    }
    EXPECT_FALSE(video->ReadPixels(0, 0, 97, 64, pixels));
    video->Present();

    // A multisampled frame cannot be the window's: it is drawn off-screen
    // and reads back the same; one sample brings it back to the window.
    if (video->SetSamples(4)) {
        EXPECT_NE(video->DefaultFramebuffer(), 0u);
        video->Clear(0xFF3366CCu);
        ASSERT_TRUE(video->ReadPixels(0, 0, 96, 64, pixels));
        EXPECT_NEAR(int(pixels.back() & 0xFF), 0xCC, 1);
        video->Present();
        EXPECT_TRUE(video->SetSamples(0));
        EXPECT_EQ(video->DefaultFramebuffer(), 0u);
    }

    // With SDL video up, a posted quit travels through SDL's queue.
    Host_PostQuit();
    EXPECT_TRUE(Host_PumpEvents(nullptr));
    EXPECT_FALSE(Host_PumpEvents(nullptr));
}

TEST(HostVideoSdl, SmokeUnderVirtualDisplay)
{
    if (Host_HasDisplay()) SKIP_TWIN_RUNS_IT("a display exists; the window test ran directly");
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "no Xvfb";
    const std::string exe = Host_ExecutablePath();
    ASSERT_FALSE(exe.empty());
    ASSERT_EQ(exe.find('\''), std::string::npos);
    const std::string log = ::testing::TempDir() + "host_video_sdl_smoke.txt";
    ASSERT_EQ(log.find('\''), std::string::npos);
    // libdbus, which SDL's video brings up, keeps a buffer that leak checkers
    // of sanitised builds report; it is not ours to free.
    const std::string suppressions = ::testing::TempDir() + "host_video_sdl_lsan.txt";
    ASSERT_EQ(suppressions.find('\''), std::string::npos);
    std::ofstream(suppressions) << "leak:libdbus-1.so\n";
    const std::string command = "LSAN_OPTIONS='suppressions=" + suppressions + "' " +
                                OnVirtualDisplay("640x480x24", "'" + exe + "' --gtest_filter=HostVideoSdl.WindowClearsAndReadsBack") + " >'" + log +
                                "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(status, 0) << text.str();
    // A skip inside would also exit with 0: the window test must have run.
    EXPECT_NE(text.str().find("[       OK ] HostVideoSdl.WindowClearsAndReadsBack"),
              std::string::npos)
        << text.str();
}

}  // namespace Host_VideoSdl_test
