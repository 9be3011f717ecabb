// A headless game reads its window and screen from script, and the display
// and window switches behave as scripts see them.
#include "e2e/BuiltinCalls.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <fstream>
#include <sstream>

namespace Display_e2e_test {

using namespace archive;

namespace {

// The GL driver's libraries a run loaded, as the dynamic loader reports
// them (LD_DEBUG=files, written to files of its own so that the shells and
// the test's own output stay quiet).
bool LoadedGlDriver(const std::string& report)
{
    return report.find("libEGL_mesa") != std::string::npos || report.find("_dri.so") != std::string::npos ||
           report.find("libgallium") != std::string::npos;
}

class CLoaderReport {
public:
    CLoaderReport() : m_dir(std::filesystem::path(::testing::TempDir()) / (std::string("brantle_loader_report") + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        setenv("LD_DEBUG", "files", 1);
        setenv("LD_DEBUG_OUTPUT", (m_dir / "run").c_str(), 1);
    }
    ~CLoaderReport()
    {
        unsetenv("LD_DEBUG");
        unsetenv("LD_DEBUG_OUTPUT");
        std::filesystem::remove_all(m_dir);
    }
    // Everything reported since the last call (one file per process).
    std::string Take()
    {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) {
            std::ifstream f(entry.path());
            std::stringstream ss;
            ss << f.rdbuf();
            all += ss.str();
        }
        for (const auto& entry : std::filesystem::directory_iterator(m_dir)) std::filesystem::remove(entry.path());
        return all;
    }

private:
    std::filesystem::path m_dir;
};

TEST(DisplayGameRun, TheGlDriverIsLoadedOnlyWhenTheGameFirstNeedsTheDevice)
{
    CLoaderReport report;
    CBuiltinCalls quiet;
    quiet.Call("window_get_width", 0).Print();
    quiet.Call("display_get_width", 0).Print();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 64;
    h.windowHeight = 48;
    const CGameRun::Result q = quiet.Run(h);
    const std::string quietReport = report.Take();
    EXPECT_EQ(q.exitCode, 0) << q.output << q.stderrText;
    EXPECT_NE(q.output.find("64\n1920\n"), std::string::npos) << q.output;
    EXPECT_NE(quietReport.find("file="), std::string::npos) << "the loader reported nothing: the check would be blind";
    EXPECT_FALSE(LoadedGlDriver(quietReport)) << "a game that never draws loaded the GL driver";

    // A surface needs the device: the driver comes, and the surface works.
    CBuiltinCalls drawing;
    drawing.Nums({8, 8}).Call("surface_create", 2).Call("surface_exists", 1).Print();
    const CGameRun::Result d = drawing.Run(h);
    EXPECT_EQ(d.exitCode, 0) << d.output;
    EXPECT_NE(d.output.find("1\n"), std::string::npos) << d.output;
    EXPECT_TRUE(LoadedGlDriver(report.Take())) << "the device was never made for the surface";
}

TEST(DisplayGameRun, AHeadlessGameSeesItsWindowAndTheVirtualScreen)
{
    CBuiltinCalls s;
    s.Call("window_get_width", 0).Print();
    s.Call("window_get_height", 0).Print();
    s.Call("window_get_caption", 0).Print();
    s.Call("display_get_width", 0).Print();
    s.Call("display_get_height", 0).Print();
    s.Call("display_get_colordepth", 0).Print();
    // One row of 8 for the virtual screen: the rectangle, then the screen.
    s.Nums({0, 0, 10, 10}).Call("window_get_visible_rects", 4).Call("array_length_1d", 1).Print();
    s.Nums({6}).Nums({0, 0, 10, 10}).Call("window_get_visible_rects", 4).Call("array_get", 2).Print();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 320;
    h.windowHeight = 200;
    h.displayName = "Varnholt Test";
    const CGameRun::Result r = s.Run(h);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("320\n200\nVarnholt Test\n1920\n1080\n32\n8\n1920\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Selected Resolution: 320x200\n"), std::string::npos) << r.output;
}

// A window asked larger than the (virtual 1920 x 1080) screen is cut to it
// and centred; with the keep-aspect option the other side follows.
TEST(DisplayGameRun, AWindowLargerThanTheScreenIsCutAndCentred)
{
    struct Case {
        uint32_t width, height, flags;
        const char* printed;
    };
    const Case cases[] = {
        {2560, 1440, 0, "1920\n1080\n0\n0\n"},
        {3000, 1000, 16, "1920\n640\n0\n220\n"},
        {800, 1500, 16, "576\n1080\n672\n0\n"},
    };
    for (const Case& c : cases) {
        CBuiltinCalls s;
        s.Call("window_get_width", 0).Print();
        s.Call("window_get_height", 0).Print();
        s.Call("window_get_x", 0).Print();
        s.Call("window_get_y", 0).Print();
        HeaderDesc h;
        h.majorVersion = 2;
        h.windowWidth = c.width;
        h.windowHeight = c.height;
        h.infoFlags = c.flags;
        const CGameRun::Result r = s.Run(h);
        EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        EXPECT_NE(r.output.find(c.printed), std::string::npos) << c.width << "x" << c.height << ": " << r.output;
    }
}

TEST(DisplayGameRun, SwitchesKeepWhatScriptsMayStoreAndRefuseTheRest)
{
    CBuiltinCalls s;
    // An unknown vertex-buffer method leaves the one in use.
    s.Nums({2}).Call("display_set_windows_vertex_buffer_method", 1).Drop();
    s.Nums({3}).Call("display_set_windows_vertex_buffer_method", 1).Drop();
    s.Call("display_get_windows_vertex_buffer_method", 0).Print();
    // The vector-shape level is kept within 0..1.
    s.Nums({2}).Call("draw_set_swf_aa_level", 1).Drop().Call("draw_get_swf_aa_level", 0).Print();
    s.Nums({-1}).Call("draw_set_swf_aa_level", 1).Drop().Call("draw_get_swf_aa_level", 0).Print();
    // Timing method 0 reports 1, and 1 reports 0.
    s.Nums({0}).Call("display_set_timing_method", 1).Drop().Call("display_get_timing_method", 0).Print();
    s.Nums({1}).Call("display_set_timing_method", 1).Drop().Call("display_get_timing_method", 0).Print();
    // Without a window no display mode can be taken, not even tested.
    s.Nums({640, 480, 60, 32}).Call("display_test_all", 4).Print();
    s.Nums({640, 480, 60, 32}).Call("display_set_all", 4).Print();
    s.Call("display_get_width", 0).Print();
    // A size with a zero side is ignored; a real one is applied by the
    // tenth frame's reset, after this code has run. The window already has
    // the 640 × 480 room's size: the room start asked for it and
    // display_set_all's reset applied it.
    s.Nums({0, 100}).Call("window_set_size", 2).Drop().Call("window_get_width", 0).Print();
    // Styles the system decides are accepted and answer their fixed values.
    s.Nums({1}).Call("window_set_stayontop", 1).Drop().Call("window_get_stayontop", 0).Print();
    s.Call("window_get_visible", 0).Print();
    s.Nums({0x123456}).Call("window_set_colour", 1).Drop().Call("window_get_color", 0).Print();
    s.Nums({1}).Call("window_set_fullscreen", 1).Drop().Call("window_get_fullscreen", 0).Print();
    s.Nums({0}).Call("window_set_fullscreen", 1).Drop().Call("window_get_fullscreen", 0).Print();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 320;
    h.windowHeight = 200;
    const CGameRun::Result r = s.Run(h);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.debugOutput << r.stderrText;
    EXPECT_NE(r.output.find("2\n1\n0\n1\n0\n0\n0\n1920\n640\n0\n1\n1193046\n1\n0\n"), std::string::npos)
        << r.output;
}

} // namespace

// In a window on a virtual screen of one mode, 640 x 480: that mode is
// taken (the window goes full screen in it) and any other is refused,
// leaving the window as it was.
TEST(DisplayGameRun, AModeOfTheScreensListIsTakenAndAnyOtherRefused)
{
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "no Xvfb";
    CBuiltinCalls s;
    s.Nums({640, 480, 0, 0}).Call("display_test_all", 4).Print();   // 1
    s.Nums({800, 600, 0, 0}).Call("display_test_all", 4).Print();   // 0
    s.Nums({640, 480, 0, 16}).Call("display_test_all", 4).Print();  // 0: no 16-bit mode
    s.Call("window_get_fullscreen", 0).Print();                     // 0: a test changes nothing
    s.Nums({800, 600}).Call("display_set_size", 2).Print();         // 0
    s.Nums({24}).Call("display_set_colordepth", 1).Print();         // 0
    s.Call("window_get_fullscreen", 0).Print();                     // 0
    s.Call("window_get_width", 0).Print();                          // 640, the room's
    s.Nums({640, 480, 0, 32}).Call("display_set_all", 4).Print();   // 1
    s.Call("window_get_fullscreen", 0).Print();                     // 1
    s.Call("display_get_width", 0).Print();                         // 640
    s.Call("window_get_width", 0).Print();                          // 640
    s.Call("game_end", 0).Drop();
    HeaderDesc h;
    h.majorVersion = 2;
    h.windowWidth = 320;
    h.windowHeight = 200;
    CGameRun run;
    const CGameRun::Result r = run.RunWindowed(s.Game(h), 60);
    EXPECT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 640, 1, 1, 640, 640})) << r.output;
}

}  // namespace Display_e2e_test
