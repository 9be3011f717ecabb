// A game that asks for Steam where it cannot be had: with no app id nothing
// is written or loaded; with an app id and no library beside the runner the
// app id file is written, the load failure is reported, and every steam_
// builtin answers as without Steam. A library lacking an entry point names it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestPaths.h"
#include "e2e/BuiltinCalls.h"

namespace SteamAbsent_e2e_test {

namespace fs = std::filesystem;

namespace {

struct SteamRun {
    std::string output;
    fs::path dir;
};

// Copies the runner (and a library, when given) into a folder of its own and
// runs the game headless there.
SteamRun RunBeside(const CBuiltinCalls& code, uint32_t appId, const char* library)
{
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    SteamRun r;
    r.dir = fs::path(::testing::TempDir()) / (std::string("steam_absent_") + info->name());
    fs::remove_all(r.dir);
    fs::create_directories(r.dir / "xdg");
    fs::copy_file(BrantleExe(), r.dir / "brantle");
    if (library) fs::copy_file(library, r.dir / "libsteam_api.so");
    archive::HeaderDesc h;
    h.steamAppId = appId;
    EXPECT_TRUE(code.Game(h).WriteFile((r.dir / "game.win").string()));
    const std::string cmd = "cd '" + r.dir.string() + "' && XDG_DATA_HOME='" + (r.dir / "xdg").string() +
                            "' timeout -k 5 " + std::to_string(BrantleSeconds(30)) +
                            " ./brantle -game game.win -output out.txt -headless >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(r.dir / "out.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    r.output = ss.str();
    return r;
}

std::string ReadFile(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// A sample of the family, one of each not-available answer; the full table
// is checked in-process.
CBuiltinCalls SampleCalls()
{
    CBuiltinCalls c;
    c.Call("steam_initialised", 0).Print();
    c.Text("ACH_WIN").Call("steam_set_achievement", 1).Print();
    c.Text("ACH_WIN").Call("steam_get_achievement", 1).Print();
    c.Call("steam_stats_ready", 0).Print();
    c.Text("shot.png").Nums({64, 64}).Call("steam_send_screenshot", 3).Print();
    c.Call("steam_is_screenshot_requested", 0).Print();
    c.Call("steam_get_persona_name", 0).Call("string_length", 1).Print();
    c.Call("steam_get_user_steam_id", 0).Print();
    return c;
}

} // namespace

TEST(SteamAbsent, NoAppIdWritesAndLoadsNothing)
{
    const SteamRun r = RunBeside(SampleCalls(), 0, BRANTLE_STEAM_STANDIN);
    EXPECT_FALSE(fs::exists(r.dir / "steam_appid.txt"));
    EXPECT_EQ(r.output.find("Steam"), std::string::npos) << r.output;
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{0, -1, -1, -1, -1, -1, 0, -1}));
    fs::remove_all(r.dir);
}

TEST(SteamAbsent, AppIdWithoutTheLibraryWritesTheIdFileAndReportsTheLoadFailure)
{
    const SteamRun r = RunBeside(SampleCalls(), 12345, nullptr);
    EXPECT_EQ(ReadFile(r.dir / "steam_appid.txt"), "12345");
    EXPECT_NE(r.output.find("steamfile:" + r.dir.string() + "/steam_appid.txt\n"), std::string::npos) << r.output;
    const std::string reason = "Error loading libsteam_api.so";
    const size_t load = r.output.find("Steam_Init\nERROR: Failed to load libsteam_api.so error ");
    const size_t failed = r.output.find("Failed LoadSteamLib() call: " + reason + "\n");
    const size_t init = r.output.find("SteamInit failed: " + reason + "\n");
    ASSERT_NE(load, std::string::npos) << r.output;
    EXPECT_LT(load, failed);
    EXPECT_LT(failed, init);
    EXPECT_NE(init, std::string::npos) << r.output;
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{0, -1, -1, -1, -1, -1, 0, -1}));
    fs::remove_all(r.dir);
}

TEST(SteamAbsent, NegativeAppIdWritesNoFileAndNamesTheAbsoluteValue)
{
    const SteamRun r = RunBeside(SampleCalls(), uint32_t(-480), nullptr);
    EXPECT_FALSE(fs::exists(r.dir / "steam_appid.txt"));
    EXPECT_NE(r.output.find("Steam being initialised with appId 480\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("SteamInit failed: Error loading libsteam_api.so\n"), std::string::npos);
    fs::remove_all(r.dir);
}

TEST(SteamAbsent, ALibraryLackingAnEntryPointNamesItAndStaysOff)
{
    const SteamRun r = RunBeside(SampleCalls(), 480, BRANTLE_STEAM_STANDIN_PARTIAL);
    EXPECT_NE(r.output.find("ERROR: Failed to find function SteamAPI_RunCallbacks error "), std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("ERROR: Failed to find function SteamAPI_Shutdown"), std::string::npos);
    EXPECT_NE(r.output.find("Failed LoadSteamLib() call: Failed to find steam api functions\n"), std::string::npos);
    EXPECT_NE(r.output.find("SteamInit failed: Failed to find steam api functions\n"), std::string::npos);
    EXPECT_EQ(PrintedNumbers(r.output), (std::vector<double>{0, -1, -1, -1, -1, -1, 0, -1}));
    fs::remove_all(r.dir);
}

}  // namespace SteamAbsent_e2e_test
