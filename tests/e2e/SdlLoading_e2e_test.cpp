// The windowing library is loaded by the first call that needs it: a
// headless run never maps it (nor the sound server's libraries it brings
// along), a windowed run loads it and runs as before. So are the zip library
// and the MP3 decoder, which this game never needs, and the GL loader, which
// a windowed run loads with its context.
// Which files the runner maps is taken from the loader's own trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/BrantleExe.h"
#include "e2e/InputEvents.h"
#include "e2e/VirtualDisplay.h"

namespace SdlLoading_e2e_test {

namespace {

class SdlLoadingE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::path(::testing::TempDir()) / (std::string("brantle_sdl_loading_") + info->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir / "trace");
        std::filesystem::create_directories(m_dir / "xdg");
        // A game that prints a line and ends itself on its first step.
        CEventGame g;
        CBuiltinCalls& create = g.On(0, 0);
        create.Text("ran").Print();
        create.Call("game_end", 0).Drop();
        ASSERT_TRUE(g.Game({}).WriteFile((m_dir / "game.win").string()));
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Runs the game and hands back the exit status; the loader's trace of the
    // run (every process of it) is then in Trace().
    int Run(bool windowed)
    {
        std::ofstream(m_dir / "lsan.txt") << "leak:libdbus-1.so\n";
        const std::string run = "env LD_DEBUG=files LD_DEBUG_OUTPUT='" + (m_dir / "trace" / "ld").string() +
                                "' LSAN_OPTIONS='suppressions=" + (m_dir / "lsan.txt").string() + "' " +
                                (windowed ? BrantleWindowedPrefix() : "") + "'" + BrantleExe() +
                                "' -game game.win -output out.txt " + (windowed ? "" : "-headless") +
                                " >stdout.txt 2>stderr.txt";
        const std::string cmd = "cd '" + m_dir.string() + "' && XDG_DATA_HOME='" + (m_dir / "xdg").string() +
                                "' timeout -k 5 " + std::to_string(BrantleSeconds(60)) + " " +
                                (windowed ? OnVirtualDisplay("640x480x24", run) : run);
        const int status = std::system(cmd.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }

    std::string Read(const std::filesystem::path& path) const
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string Trace() const
    {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir / "trace")) all += Read(entry.path());
        return all;
    }
    std::string Output() const { return Read(m_dir / "out.txt") + Read(m_dir / "stderr.txt"); }

    std::filesystem::path m_dir;
};

constexpr const char* kSdl = "file=libSDL2-2.0.so.0 ";
constexpr const char* kGlLoader = "file=libepoxy.so.0 ";

TEST_F(SdlLoadingE2E, AHeadlessRunNeverLoadsIt)
{
    ASSERT_EQ(Run(false), 0) << Output();
    EXPECT_NE(Output().find("ran\n"), std::string::npos) << Output();
    const std::string trace = Trace();
    // The trace names the libraries the runner starts with, so an empty one
    // would prove nothing.
    ASSERT_NE(trace.find("file=libc.so.6 "), std::string::npos) << trace.substr(0, 2000);
    EXPECT_EQ(trace.find(kSdl), std::string::npos);
    // Nor the sound server's client, which only SDL's audio needs (the GL
    // driver brings in the display-server libraries of its own accord).
    EXPECT_EQ(trace.find("file=libpulse.so.0 "), std::string::npos);
    for (const char* library : {"file=libzip.so.4 ", "file=libmpg123.so.0 "})
        EXPECT_EQ(trace.find(library), std::string::npos) << library;
}

TEST_F(SdlLoadingE2E, AWindowedRunLoadsItAndRuns)
{
    if (!VirtualDisplay_Available()) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_EQ(Run(true), 0) << Output();
    EXPECT_NE(Output().find("ran\n"), std::string::npos) << Output();
    const std::string trace = Trace();
    EXPECT_NE(trace.find(kSdl), std::string::npos);
    EXPECT_NE(trace.find(kGlLoader), std::string::npos);
}

} // namespace

}  // namespace SdlLoading_e2e_test
