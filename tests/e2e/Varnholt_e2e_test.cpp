// The packed game runs: by the runner alone from the archive file, and by
// varnholt from the archive inside its executable with nothing beside it.
// Nothing ends the game yet, so each run is stopped once it has started its
// first room.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "TestPaths.h"

namespace Varnholt_e2e_test {

namespace fs = std::filesystem;

namespace {

class VarnholtRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::path(::testing::TempDir()) / (std::string("brantle_varnholt_") + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "xdg");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs the program until it has started its first room (or 60 s have
    // passed), then stops it; the exit code is the program's own when it
    // ended by itself, 143 when it was stopped. The peak of its resident
    // memory until then is kept in peak.txt.
    int Run(const std::string& exe, const std::string& args)
    {
        const std::string cmd = "cd '" + dir.string() + "' || exit 1; XDG_DATA_HOME='" + (dir / "xdg").string() + "' '" +
                                exe + "' -headless -output out.txt -debugoutput dbg.txt " + args +
                                " >stdout.txt 2>stderr.txt & pid=$!; "
                                "for i in $(seq 600); do grep -q Run_Start out.txt 2>/dev/null && break; "
                                "kill -0 $pid 2>/dev/null || break; sleep 0.1; done; "
                                "grep VmHWM /proc/$pid/status >peak.txt 2>/dev/null; "
                                "kill $pid 2>/dev/null; wait $pid 2>/dev/null";
        const int status = std::system(cmd.c_str());
        return status == -1 ? -1 : (status >> 8) & 0xFF;
    }

    std::string Read(const std::string& name)
    {
        std::ifstream f(dir / name);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }

    void ExpectStartedWithEveryChunkKnown()
    {
        const std::string out = Read("out.txt"), dbg = Read("dbg.txt");
        EXPECT_NE(out.find("Process Chunk: TXTR"), std::string::npos) << out;
        EXPECT_NE(out.find("Run_Start"), std::string::npos) << out << Read("stderr.txt");
        EXPECT_EQ(dbg.find("unknown Chunk"), std::string::npos) << dbg;
        EXPECT_EQ(Read("stderr.txt").find("Unable to find game"), std::string::npos);
    }

    fs::path dir;
};

// The archive's scripts are the game's compiled code: the runner alone,
// which has none of it, refuses the game at its script preparation.
TEST_F(VarnholtRun, RunnerAloneRefusesTheCompiledGamesScripts)
{
    fs::copy_file(VARNHOLT_ARCHIVE, dir / "varnholt.win");
    // Texture pages made at load would cost the start some 13 CPU-seconds
    // before the scripts are reached.
    std::ofstream(dir / "options.ini") << "[Windows]\nCreateTexturesOnDemand=1\n";
    EXPECT_NE(Run(BRANTLE_EXE, "-game varnholt.win"), 143) << "it never reached its run";
}

TEST_F(VarnholtRun, GameStartsFromItsEmbeddedArchiveWithNothingBesideIt)
{
    fs::copy_file(VARNHOLT_EXE, dir / "varnholt");
    fs::permissions(dir / "varnholt", fs::perms::owner_exec, fs::perm_options::add);
    EXPECT_EQ(Run((dir / "varnholt").string(), ""), 143) << Read("stderr.txt");
    ExpectStartedWithEveryChunkKnown();
    // The texture pages are made when first drawn from: decoded at the
    // start, their pixels alone would be about 900 MB.
    const std::string peak = Read("peak.txt");
    ASSERT_EQ(peak.rfind("VmHWM:", 0), 0u) << peak;
    EXPECT_LT(std::stol(peak.substr(6)), 400L * 1024) << peak;
}

} // namespace

}  // namespace Varnholt_e2e_test
