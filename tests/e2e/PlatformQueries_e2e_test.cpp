// What a game learns about the machine it runs on, asked from bytecode.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "e2e/BuiltinCalls.h"

namespace PlatformQueries_e2e_test {

namespace {

// Sets an environment variable for one scope (unset when value is null) and
// puts back what was there.
class CScopedEnv {
public:
    // Reads the old value before changing anything, so the destructor can return to the state
    // found here. A null value removes the variable, which differs from setting it to an empty
    // string.
    CScopedEnv(const char* name, const char* value) : m_name(name)
    {
        // Copied into a std::string because the pointer from getenv may stop being valid once
        // setenv or unsetenv changes the environment.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~CScopedEnv()
    {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than left behind as an empty string.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // The pointer is kept without copying the text, so the name must outlive the object; the tests
    // pass string literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// Builds and runs a fresh game for each call, so the environment in force at that moment decides
// the answers. Callers keep their CScopedEnv objects alive until it returns.
CGameRun::Result RunLanguageGame()
{
    CBuiltinCalls c;
    c.Call("os_get_language", 0).Print();
    c.Call("os_get_region", 0).Print();
    archive::HeaderDesc h;
    h.majorVersion = 2;
    CGameRun run;
    return run.Run(c.Game(h), 30);
}

} // namespace

TEST(PlatformQueriesGameRun, LanguageAndRegionFollowTheLocale)
{
    // Cleared for the whole test: a value set on the host would otherwise win over the LANG values
    // tried below.
    CScopedEnv all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr);
    {
        CScopedEnv lang("LANG", "de_DE.UTF-8");
        const CGameRun::Result r = RunLanguageGame();
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        // "de_DE.UTF-8" is split at the underscore into language "de" and region "DE", and the
        // encoding suffix is dropped.
        EXPECT_NE(r.output.find("de\nDE\n"), std::string::npos) << r.output;
    }
    {
        CScopedEnv lang("LANG", nullptr);
        const CGameRun::Result r = RunLanguageGame();
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        // With none of the three variables set, the language prints as "--" and the region as an
        // empty line, hence the two line ends in a row.
        EXPECT_NE(r.output.find("--\n\n"), std::string::npos) << r.output;
    }
    {
        // LC_ALL outranks LANG.
        CScopedEnv lang("LANG", "de_DE.UTF-8"), overall("LC_ALL", "da_DK.UTF-8");
        const CGameRun::Result r = RunLanguageGame();
        ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
        EXPECT_NE(r.output.find("da\nDK\n"), std::string::npos) << r.output;
    }
}

TEST(PlatformQueriesGameRun, ClockConfigurationInfoAndPointerQueries)
{
    CBuiltinCalls c;
    c.Call("get_timer", 0).Print();
    c.Call("Zunder_GetTimer", 0).Print();
    c.Call("code_is_compiled", 0).Print();
    c.Call("os_get_config", 0).Print();
    c.Call("Zunder_GetConfig", 0).Print();
    c.Call("os_is_paused", 0).Print();
    c.Call("window_has_focus", 0).Print();
    c.Call("display_get_dpi_x", 0).Print();
    c.Call("display_get_dpi_y", 0).Print();
    c.Num(0).Call("device_mouse_raw_x", 1).Print();
    c.Num(12).Call("device_mouse_raw_y", 1).Print();
    c.Num(-1).Call("Zunder_MouseXRaw", 1).Print();
    // The information map: the machine's identity and the first adapter.
    c.Call("os_get_info", 0).Print();
    // Arguments are pushed last first, so the 0 pushed after the key is the first argument, the
    // map. It is the id that os_get_info prints in the expected text below.
    c.Text("udid").Num(0).Call("ds_map_exists", 2).Print();
    c.Text("video_adapter_0_name").Num(0).Call("ds_map_exists", 2).Print();
    c.Text("video_adapter_0_device_identifier").Num(0).Call("ds_map_find_value", 2).Print();
    c.Text("video_adapter_0_driver_version_low").Num(0).Call("ds_map_find_value", 2).Print();
    c.Text("video_adapter_1_name").Num(0).Call("ds_map_exists", 2).Print();
    c.Num(1).Call("brl_release_mode", 1).Drop();
    // Whether a network is connected depends on the machine, so the answer is fed to is_real and
    // just its kind is checked.
    c.Call("os_is_network_connected", 0).Call("is_real", 1).Print();
    archive::HeaderDesc h;
    h.majorVersion = 2;
    h.configName = "Steam";
    CGameRun run;
    const CGameRun::Result r = run.Run(c.Game(h), 30);
    ASSERT_EQ(r.exitCode, 0) << r.output << r.stderrText;
    const std::vector<double> n = PrintedNumbers(r.output);
    ASSERT_GE(n.size(), 2u) << r.output;
    // Microseconds of the runner's clock: later calls read later times, and a
    // run of under a minute is under 60 million of them.
    EXPECT_GT(n[0], 0);
    EXPECT_GE(n[1], n[0]);
    EXPECT_LT(n[1], 60e6);
    // Cuts off the two timer lines, whose values change from run to run. The "1" found here is the
    // answer of code_is_compiled; if it were absent, substr would throw on npos.
    const std::string rest = r.output.substr(r.output.find("\n1\n"));
    EXPECT_EQ(rest, "\n1\nSteam\nSteam\n0\n1\n96\n96\n0\n0\n0\n0\n1\n1\n{00000000-0000-0000-0000-000000000000}\n0\n0\n1\n")
        << r.output;
}

}  // namespace PlatformQueries_e2e_test
