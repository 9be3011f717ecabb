// The steam_ builtins as a game meets them where Steam does not start (an app
// id, the stand-in library beside the runner, its safe start refused): each
// is called with ordinary arguments, arguments of the wrong kind and unknown
// ids, and every answer and console line between the marks is printed. The
// answers with Steam running are checked in-process (tests/Steam).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "e2e/BuiltinCalls.h"

namespace SteamBuiltins_e2e_test {

namespace fs = std::filesystem;

namespace {

// A number or a text argument.
struct Arg {
    // The constructors are implicit so that one brace list can mix numbers and text, as in
    // {"a.txt", "hello", 5}.
    Arg(double d) : number(d) {}
    // A literal 0 converts equally well to double and, as a null pointer constant, to const char*.
    // Without this exact match an argument list such as {0} would be ambiguous and not compile.
    Arg(int i) : number(i) {}
    Arg(const char* s) : text(s), isText(true) {}
    double number = 0;
    std::string text;
    bool isText = false;
};

struct CSteamCalls : CBuiltinCalls {
    // Adds one call and prints its result, so each Show stands for one answer in the expected
    // text; an empty text answer shows up there as a blank line. Returning the derived type lets
    // further Show calls be chained.
    CSteamCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        // Arguments are pushed last to first, which leaves the first one on top of the stack for
        // the call.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (it->isText)
                Text(it->text);
            else
                Num(it->number);
        }
        // The count must equal the number of values pushed above, since it tells the call how many
        // to take.
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
};

// Runs the calls headless in a folder holding the runner and the stand-in,
// and answers what they printed between the marks.
std::string RunBeside(CSteamCalls& calls, uint32_t appId)
{
    // The test's own name goes into the folder name, so the tests of this suite do not share or
    // delete each other's files.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const fs::path dir = fs::path(::testing::TempDir()) / (std::string("steam_builtins_") + info->name());
    // A run that was cut short may have left its folder behind; old output must not be read as
    // this run's.
    fs::remove_all(dir);
    // Creating the inner folder also creates dir, which the copies below need.
    fs::create_directories(dir / "xdg");
    fs::copy_file(BrantleExe(), dir / "brantle");
    fs::copy_file(BRANTLE_STEAM_STANDIN, dir / "libsteam_api.so");
    // Adds the closing mark; the group functions have already added the opening one. The calls
    // object is changed here, so it serves for one run only.
    calls.Text("@mark").Print();
    archive::HeaderDesc h;
    h.steamAppId = appId;
    EXPECT_TRUE(calls.Game(h).WriteFile((dir / "game.win").string()));
    // The data home is pointed into the folder so that whatever the run saves there goes away with
    // it. timeout stops a hanging run at the limit and kills it 5 seconds later if it is still
    // alive.
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                            "' timeout -k 5 " + std::to_string(BrantleSeconds(30)) +
                            " ./brantle -game game.win -output out.txt -headless >/dev/null 2>&1";
    // Zero needs a normal exit of the whole command: a failed cd, a crash and the time limit each
    // give another value. The check does not stop the function, so the output is still compared
    // afterwards.
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream f(dir / "out.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    fs::remove_all(dir);
    return BetweenMarks(ss.str(), "@mark");
}

// The whole family, in groups: overlay and user, cloud files, stats and
// leaderboards, the workshop.
CSteamCalls OverlayAndUser()
{
    // Expected answers in call order: 0 for steam_initialised, seven -1, a blank line for the
    // persona name, seven 0 from the two user name calls to the store, four -1, two blank lines
    // for the languages, and three -1.
    CSteamCalls k;
    k.Text("@mark").Print();
    k.Show("steam_initialised");
    k.Show("steam_activate_overlay", {0}).Show("steam_activate_overlay", {5}).Show("steam_activate_overlay", {6});
    k.Show("steam_activate_overlay", {-1}).Show("steam_activate_overlay", {"x"});
    k.Show("steam_is_overlay_enabled").Show("steam_is_overlay_activated");
    k.Show("steam_get_persona_name").Show("steam_get_user_persona_name", {7});
    k.Show("steam_get_user_persona_name", {"x"});
    k.Show("steam_activate_overlay_browser", {"http://a"}).Show("steam_activate_overlay_browser", {3});
    k.Show("steam_activate_overlay_user", {"steamid", 76561197960287930.0});
    k.Show("steam_activate_overlay_store", {480}).Show("steam_activate_overlay_store", {"x"});
    k.Show("steam_is_user_logged_on").Show("steam_get_user_steam_id").Show("steam_get_user_account_id");
    // The app id reads -1 here although the header carries 480, and both language calls answer an
    // empty text.
    k.Show("steam_get_app_id").Show("steam_current_game_language", {0}).Show("steam_available_languages", {0});
    k.Show("steam_is_screenshot_requested").Show("steam_send_screenshot", {"missing.png", 64, 64});
    k.Show("steam_send_screenshot", {1, 64, 64});
    return k;
}

CSteamCalls CloudFiles()
{
    // The eleven calls before the reads answer -1, the three reads answer an empty text, and the
    // twelve calls after them answer -1 again, 26 answers in all.
    CSteamCalls k;
    k.Text("@mark").Print();
    k.Show("steam_is_cloud_enabled_for_app").Show("steam_is_cloud_enabled_for_account");
    k.Show("steam_get_quota_total").Show("steam_get_quota_free");
    // The lengths given for the five letters of "hello" are exact, too long and negative; the
    // fourth write passes a number where the text belongs. The answer is -1 for each.
    k.Show("steam_file_write", {"a.txt", "hello", 5}).Show("steam_file_write", {"b.txt", "hello", 99});
    k.Show("steam_file_write", {"c.txt", "hello", -3}).Show("steam_file_write", {"d.txt", 4, 2});
    k.Show("steam_file_exists", {"a.txt"}).Show("steam_file_size", {"a.txt"}).Show("steam_file_size", {"b.txt"});
    k.Show("steam_file_read", {"a.txt"}).Show("steam_file_read", {"none.txt"}).Show("steam_file_read", {2});
    k.Show("steam_file_persisted", {"a.txt"}).Show("steam_file_persisted", {1});
    k.Show("steam_file_share", {"a.txt"}).Show("steam_file_share", {"none.txt"});
    k.Show("steam_file_write_file", {"e.txt", "nofile.txt"});
    k.Show("steam_publish_workshop_file", {"a.txt", "p.png", "Title", "Words"});
    // Exists is asked after the delete and the delete is repeated, so a file that was really
    // written would change the answers here.
    k.Show("steam_file_delete", {"a.txt"}).Show("steam_file_exists", {"a.txt"}).Show("steam_file_delete", {"a.txt"});
    k.Show("steam_file_delete", {5}).Show("steam_file_exists", {5}).Show("steam_file_size", {5});
    return k;
}

CSteamCalls StatsAndLeaderboards()
{
    // Of the 25 answers only the two resets give 0; the fourteen before them and the nine after
    // them are -1.
    CSteamCalls k;
    k.Text("@mark").Print();
    k.Show("steam_stats_ready");
    k.Show("steam_set_achievement", {"ACH_WIN"}).Show("steam_get_achievement", {"ACH_WIN"});
    k.Show("steam_clear_achievement", {"ACH_WIN"}).Show("steam_set_achievement", {3});
    // Each stat setter is called once with a number and once with a text as the value, and the
    // getters below ask for the same names.
    k.Show("steam_set_stat_int", {"kills", 4}).Show("steam_set_stat_int", {"kills", "x"});
    k.Show("steam_set_stat_float", {"dist", 2.5}).Show("steam_set_stat_float", {"dist", "x"});
    k.Show("steam_set_stat_avg_rate", {"rate", 3, 1.5}).Show("steam_get_stat_int", {"kills"});
    k.Show("steam_get_stat_float", {"dist"}).Show("steam_get_stat_avg_rate", {"rate"});
    k.Show("steam_get_stat_int", {7});
    k.Show("steam_reset_all_stats").Show("steam_reset_all_stats_achievements");
    k.Show("steam_create_leaderboard", {"Board", 1, 1}).Show("steam_upload_score", {"Board", 10});
    k.Show("steam_upload_score_ext", {"Board", 11, 1}).Show("steam_upload_score_buffer", {"Board", 12, 999});
    k.Show("steam_upload_score_buffer_ext", {"Board", 13, 999, 0});
    k.Show("steam_download_scores", {"Board", 1, 10}).Show("steam_download_scores_around_user", {"Board", -2, 2});
    k.Show("steam_download_friends_scores", {"Board"}).Show("steam_upload_score", {4, 10});
    return k;
}

CSteamCalls Workshop()
{
    // Of the 36 answers only the two steam_ugc_start_item_update calls give 0, with a number and
    // with a text as app id alike; the others are -1.
    CSteamCalls k;
    k.Text("@mark").Print();
    k.Show("steam_ugc_create_item", {480, 0}).Show("steam_ugc_create_item", {"x", 0});
    k.Show("steam_ugc_start_item_update", {480, 77}).Show("steam_ugc_start_item_update", {"x", 77});
    // The update and query handles in this group are the plain number 1, not the result of an
    // earlier call, so each call is tested by itself and does not depend on the one before.
    k.Show("steam_ugc_set_item_title", {1, "T"}).Show("steam_ugc_set_item_title", {1, 3});
    k.Show("steam_ugc_set_item_description", {1, "D"}).Show("steam_ugc_set_item_visibility", {1, 2});
    k.Show("steam_ugc_set_item_tags", {1, "notarray"}).Show("steam_ugc_set_item_content", {1, "dir"});
    k.Show("steam_ugc_set_item_preview", {1, "p.png"}).Show("steam_ugc_submit_item_update", {1, "note"});
    k.Show("steam_ugc_get_item_update_progress", {1, 5}).Show("steam_ugc_subscribe_item", {77});
    k.Show("steam_ugc_unsubscribe_item", {77}).Show("steam_ugc_num_subscribed_items");
    k.Show("steam_ugc_get_subscribed_items", {5}).Show("steam_ugc_get_item_install_info", {77, 5});
    k.Show("steam_ugc_get_item_update_info", {77, 5}).Show("steam_ugc_request_item_details", {77, 1});
    k.Show("steam_ugc_download", {77, "f"});
    k.Show("steam_ugc_create_query_user", {0, 0, 0, 1}).Show("steam_ugc_create_query_user_ex", {0, 0, 0, 1, 2, 3, 4});
    k.Show("steam_ugc_create_query_all", {0, 0, 1}).Show("steam_ugc_create_query_all_ex", {0, 0, 1, 2, 3});
    k.Show("steam_ugc_query_set_cloud_filename_filter", {1, "f"}).Show("steam_ugc_query_set_match_any_tag", {1, 1});
    k.Show("steam_ugc_query_set_search_text", {1, "s"}).Show("steam_ugc_query_set_ranked_by_trend_days", {1, 7});
    k.Show("steam_ugc_query_add_required_tag", {1, "r"}).Show("steam_ugc_query_add_excluded_tag", {1, "e"});
    k.Show("steam_ugc_query_set_return_long_description", {1, 1});
    k.Show("steam_ugc_query_set_return_total_only", {1, 0});
    k.Show("steam_ugc_query_set_allow_cached_response", {1, 30}).Show("steam_ugc_send_query", {1});
    k.Show("steam_ugc_send_query", {"x"});
    return k;
}

} // namespace

TEST(SteamBuiltinsRun, OverlayAndUser)
{
    // RunBeside takes a reference it can change, so the group needs a named variable and cannot be
    // passed straight from the function.
    CSteamCalls on = OverlayAndUser();
    EXPECT_EQ(RunBeside(on, 480), "0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n\n0\n0\n0\n0\n0\n0\n0\n-1\n-1\n-1\n-1\n\n\n-1\n-1\n-1\n");
}

TEST(SteamBuiltinsRun, CloudFiles)
{
    CSteamCalls on = CloudFiles();
    EXPECT_EQ(RunBeside(on, 480), "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n\n\n\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n");
}

TEST(SteamBuiltinsRun, StatsAndLeaderboards)
{
    CSteamCalls on = StatsAndLeaderboards();
    EXPECT_EQ(RunBeside(on, 480), "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n");
}

TEST(SteamBuiltinsRun, Workshop)
{
    CSteamCalls on = Workshop();
    EXPECT_EQ(RunBeside(on, 480), "-1\n-1\n0\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n");
}

} // namespace SteamBuiltins_e2e_test
