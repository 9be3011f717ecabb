// The machine queries and the achievement and cloud builtins as a headless
// game meets them: each is called with ordinary arguments, the wrong number
// or kind of arguments and a missing file, and every answer is printed
// (those that depend on the machine or the clock are called and dropped).
#include <string>
#include <vector>

#include "e2e/BuiltinCalls.h"

namespace PlatformQueryBuiltins_e2e_test {

namespace {

// A number or a text argument.
struct Arg {
    Arg(double d) : number(d) {}
    // Needed for a literal 0: it matches int exactly, while with just the other two constructors
    // it would be ambiguous between a double and a null pointer.
    Arg(int i) : number(i) {}
    Arg(const char* s) : text(s), isText(true) {}
    double number = 0;
    std::string text;
    // Decides which of the two fields counts; the other one keeps its default.
    bool isText = false;
};

// Extends the call builder with whole steps that push, call and use up the result. The steps
// return CQueryCalls, so they chain; a chain that moves on to an inherited method continues as the
// base type.
struct CQueryCalls : CBuiltinCalls {
    CQueryCalls& Push(const std::vector<Arg>& args)
    {
        // Walks backwards because the first argument has to be pushed last: {"a", 1} pushes 1 and
        // then "a".
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (it->isText)
                Text(it->text);
            else
                Num(it->number);
        }
        return *this;
    }
    CQueryCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        // The count comes from the same list that was pushed, so the call's argument count and the
        // stack agree even when a test passes the wrong number on purpose.
        Push(args).Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    CQueryCalls& Quiet(const std::string& name, const std::vector<Arg>& args = {})
    {
        // Drops the answer, so nothing is left on the stack and no line appears in the compared
        // output.
        Push(args).Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
};

} // namespace

TEST(PlatformQueryBuiltinsRun, MachineQueriesAnswerAsBefore)
{
    CQueryCalls k;
    k.Text("@mark").Print();
    // Their answers are not compared, but the calls still have to succeed: an error that ended the
    // run here would lose the lines expected below.
    for (const char* name : {"get_timer", "Zunder_GetTimer", "os_get_language", "os_get_region",
                             "os_is_network_connected", "display_get_dpi_x", "display_get_dpi_y"})
        k.Quiet(name);
    // The answers are 1, 0, 0, 1, then "Default" twice as no configuration name is set here, then
    // 0 for the information map.
    for (const char* name : {"window_has_focus", "os_is_paused", "Zunder_OSPauseEvent", "code_is_compiled",
                             "os_get_config", "Zunder_GetConfig", "os_get_info"})
        k.Show(name);
    k.Show("brl_release_mode", {1}).Show("brl_release_mode", {0});
    // Four devices times three names gives twelve zeros: the out-of-range looking 10 and -1 answer
    // like 0 and 9, without a report.
    for (double device : {0.0, 9.0, 10.0, -1.0})
        k.Show("device_mouse_raw_x", {device}).Show("device_mouse_raw_y", {device}).Show("Zunder_MouseXRaw", {device});
    // A text device answers 0 as well; it does not end the run.
    k.Show("Zunder_MouseYRaw", {0}).Show("device_mouse_raw_x", {"x"});
    EXPECT_EQ(PrintedBetweenMarks(k),
              "1\n0\n0\n1\nDefault\nDefault\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n");
}

TEST(PlatformQueryBuiltinsRun, AchievementsAndCloudAnswerAsBefore)
{
    CQueryCalls k;
    k.Text("@mark").Print();
    k.Show("achievement_available").Show("Zunder_AchievementsAvailable");
    for (const char* name : {"achievement_post", "Zunder_PostAchievement", "achievement_increment",
                             "achievement_post_score", "Zunder_PostScore"})
        k.Show(name, {"a", 1});
    // Prints the line "Calling F_Zunder_AchievementEvent" before its own answer 0.
    k.Show("achievement_event", {"e"});
    k.Show("achievement_login_status").Show("Zunder_OF_IsOnline").Show("achievement_get_info", {1});
    k.Show("achievement_load_leaderboard", {1, 2, 3, 4}).Show("achievement_load_progress");
    k.Show("achievement_send_challenge", {1, 2, 3, 4, 5});
    for (const char* name : {"achievement_login", "Zunder_LoginAchievements", "achievement_logout",
                             "Zunder_LogoutAchievements", "achievement_reset", "achievement_show_achievements",
                             "achievement_show_leaderboards", "achievement_load_friends", "achievement_get_challenges"})
        k.Show(name);
    k.Show("achievement_show", {1, 2}).Show("achievement_get_pic", {1});
    k.Show("achievement_show_challenge_notifications", {1, 2, 3});
    // A number is taken as a file name here: 1 becomes "1", and the console names that file as the
    // one it failed to open. Both calls still answer 0 and the run goes on.
    k.Show("cloud_file_save", {"no_such_file.txt", "d"}).Show("cloud_file_save", {1, "d"});
    k.Show("cloud_string_save", {"text", "d"}).Show("cloud_string_save", {1, "d"});
    k.Show("cloud_synchronise").Show("cloud_synchronise");
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0\n0\n0\n0\n0\n0\n0\nCalling F_Zunder_AchievementEvent\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\nERROR!!! :: Failed to open file: no_such_file.txt\n0\n"
              "ERROR!!! :: Failed to open file: 1\n0\n0\n0\n0\n0\n");
}

// A wrong argument count or kind ends the run with its report.
TEST(PlatformQueryBuiltinsRun, BadPostingsAndSavesEndTheRun)
{
    struct Case {
        const char* name;
        std::vector<Arg> args;
        const char* report;
    };
    // Each row breaks one rule. {1, 1} fails on the first argument of achievement_post, which must
    // be text, and {"a", "b"} on the second of achievement_increment, which must be a number. For
    // the two cloud saves {1, 2} fails because of the 2: the test above shows {1, "d"} being
    // accepted.
    const Case cases[] = {
        {"achievement_post", {"a"}, "Illegal argument count"},
        {"Zunder_PostScore", {"a", 1, 2}, "Illegal argument count"},
        {"achievement_post", {1, 1}, "Illegal argument type"},
        {"achievement_increment", {"a", "b"}, "Illegal argument type"},
        {"cloud_file_save", {"a"}, "Illegal argument count"},
        {"cloud_file_save", {1, 2}, "Illegal argument type"},
        {"cloud_string_save", {"a", "b", "c"}, "Illegal argument count"},
        {"cloud_string_save", {1, 2}, "Illegal argument type"},
    };
    for (const Case& c : cases) {
        // A new game for each row, since the error ends the run and no later row could be reached
        // in the same one.
        CQueryCalls k;
        k.Text("@mark").Print();
        // This text would be printed if the failing call returned, so its absence shows that the
        // run stopped there.
        k.Show(c.name, c.args).Text("not reached").Print();
        const std::string printed = PrintedBetweenMarks(k);
        EXPECT_NE(printed.find(std::string("FATAL ERROR in")), std::string::npos) << c.name << printed;
        // The line ends on both sides make the report match as a complete line, not as part of a
        // longer message.
        EXPECT_NE(printed.find(std::string("\n") + c.report + "\n"), std::string::npos) << c.name << printed;
        EXPECT_EQ(printed.find("not reached"), std::string::npos) << c.name << printed;
    }
}

} // namespace PlatformQueryBuiltins_e2e_test
