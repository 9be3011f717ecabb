// The builtins of services other platforms have (advertising, clickables,
// the social network, the mobile game network, device sensors, analytics,
// phone tiles, consoles, push notifications, the Windows 8 family) as a game
// meets them here: each is called with ordinary arguments, arguments of the
// wrong kind, slots out of range and the wrong number of arguments, and
// every answer and console line is printed.
#include <string>
#include <vector>

#include "e2e/BuiltinCalls.h"

namespace PlatformStubBuiltins_e2e_test {

namespace {

// A number or a text argument.
struct Arg {
    // The constructors are implicit so that a braced list such as {"a", 1, 2} turns into a
    // vector<Arg> element by element, mixing text and numbers in one call.
    Arg(double d) : number(d) {}
    // Takes integer literals by exact match. Without it a literal 0, used below as a slot number,
    // could equally convert to double or to a null const char*, and the call would not compile.
    Arg(int i) : number(i) {}
    Arg(const char* s) : text(s), isText(true) {}
    double number = 0;
    std::string text;
    // Tells Show whether to push text or number; the field not chosen holds its default.
    bool isText = false;
};

// Adds a single step to the call builder that pushes, calls and prints. As Show returns
// CStubCalls, long runs of calls chain, and their order is the order of the lines in the expected
// text.
struct CStubCalls : CBuiltinCalls {
    // With args left out the builtin is called with no arguments at all, which several lines below
    // use as a case of its own.
    CStubCalls& Show(const std::string& name, const std::vector<Arg>& args = {})
    {
        // Pushes from the last argument to the first: for {"e", "k", 1} the 1 goes first and "e"
        // ends on top, where the call expects its first argument.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            if (it->isText)
                Text(it->text);
            else
                Num(it->number);
        }
        // The count is taken from the list itself, so a deliberately wrong number of arguments is
        // still pushed and declared consistently, and the builtin alone has to deal with it.
        Call(name, uint16_t(args.size()));
        // Uses up the result and writes it as a line of its own. A builtin's console messages come
        // before this line, because they are written during the call.
        Print();
        return *this;
    }
};

} // namespace

// Runs all the calls in one game and compares the complete output, so adding, removing or moving a
// call means changing the expected text at the same place.
TEST(PlatformStubBuiltinsRun, AdvertisingAndSocialAnswerAsBefore)
{
    CStubCalls k;
    // The compared text starts after this mark; the mark itself is not part of the expected
    // string.
    k.Text("@mark").Print();
    // Wrong kinds and extra arguments are tolerated: the text "x" and the five-argument call under
    // the other name answer 0 like the ordinary call.
    k.Show("ads_enable", {1, 2, 3}).Show("ads_enable", {"x", 2, 3}).Show("Zunder_EnableAds", {1, 2, 3, 4, 5});
    // Slots 0 and 4 answer 0 quietly, while 5 and -1 are out of range and print "Illegal
    // advertising slot number". That report begins with "ERROR in", not "FATAL ERROR in": the call
    // still answers 0 and the next one runs.
    k.Show("ads_disable", {0}).Show("ads_disable", {4}).Show("ads_disable", {5}).Show("ads_disable", {-1});
    // Neither a missing slot under the other name nor a text slot is reported; both answer 0.
    k.Show("Zunder_DisableAds").Show("ads_disable", {"x"});
    // The slot is the third argument here. 0 passes, 5 gives the slot report, and text in the
    // first place with the good slot 1 passes without one.
    k.Show("ads_move", {1, 2, 0}).Show("ads_move", {1, 2, 5}).Show("ads_move", {"a", 2, 1});
    // Slot 9 gives the report, as does -2 for the height below. With 5 and -1 for ads_disable and
    // 5 for ads_move, that makes the five slot reports in the expected text.
    k.Show("ads_get_display_width", {0}).Show("ads_get_display_width", {9});
    k.Show("ads_get_display_height", {3}).Show("ads_get_display_height", {-2});
    // From here to facebook_launch_offerwall the calls answer 0 without console output: 24 calls,
    // matching the 24 zeros before "IDLE".
    k.Show("ads_event", {"e"}).Show("ads_event", {7}).Show("ads_event_preload", {"e"}).Show("ads_setup", {"a", "b"});
    for (const char* name : {"ads_interstitial_available", "ads_interstitial_display"}) k.Show(name);
    for (const char* name : {"ads_engagement_available", "ads_engagement_active", "ads_engagement_launch",
                             "ads_set_reward_callback", "clickable_delete", "clickable_exists"})
        k.Show(name, {1});
    k.Show("clickable_add", {1, 2, 3, 4, 5, 6}).Show("clickable_set_style", {1, 2});
    k.Show("shop_leave_rating", {"a", "b", "c", "d"}).Show("Zunder_LeaveRating", {1, "b", 2, "d"});
    k.Show("facebook_init").Show("facebook_logout").Show("facebook_login", {"a", 1});
    k.Show("facebook_graph_request", {"a", "b", 1, 2}).Show("facebook_dialog", {"a", 1, 2});
    k.Show("facebook_post_message", {1, 2, 3, 4, 5, 6, 7}).Show("facebook_send_invite", {1, 2, 3, 4, 5});
    // The status is the text "IDLE". The user id and the access token on the next line are empty
    // texts, so they show up as two blank lines.
    k.Show("facebook_launch_offerwall", {1}).Show("facebook_status").Show("facebook_user_id");
    k.Show("facebook_accesstoken");
    k.Show("facebook_check_permission", {"p"}).Show("facebook_request_read_permissions", {"p"});
    k.Show("facebook_request_publish_permissions", {1});
    k.Show("openfeint_start").Show("Zunder_OF_StartDashboard");
    k.Show("achievement_map_achievement", {"a", "b"}).Show("Zunder_OF_AddAchievement", {1, 2});
    // The third argument may be a number or text; both forms answer 0.
    k.Show("achievement_map_leaderboard", {"a", "b", 3}).Show("achievement_map_leaderboard", {"a", "b", "c"});
    k.Show("Zunder_OF_AddLeaderboard", {"a", "b"});
    k.Show("openfeint_send_challenge", {1, 2, 3}).Show("openfeint_set_url", {"u"});
    // Both names answer with an empty text rather than 0, which gives two blank lines after the
    // twelve zeros that follow the facebook answers.
    k.Show("openfeint_accept_challenge").Show("Zunder_OF_AcceptChallenge");
    // The answers are not uniform: the first three are 0, Zunder_GetDevice is -1, the tilts, the
    // keypad and extension_stubfunc_real are 0, and extension_stubfunc_string is an empty text
    // that prints a blank line.
    for (const char* name : {"Zunder_GetPlatform", "Zunder_GetCPUDetails", "Zunder_GetSessionKey", "Zunder_GetDevice",
                             "device_get_tilt_x", "device_get_tilt_y", "Zunder_GetTiltZ", "device_is_keypad_open",
                             "extension_stubfunc_real", "extension_stubfunc_string"})
        k.Show(name);
    k.Show("os_request_permission", {"p"}).Show("os_check_permission", {"p"});
    k.Show("os_powersave_enable", {1});
    // The value is not range-checked: -3 answers 0 just like 0 and 1.
    k.Show("os_lock_orientation", {0}).Show("os_lock_orientation", {1}).Show("os_lock_orientation", {-3});
    k.Show("analytics_event", {"e"});
    // No arguments, an event name alone, and a name with a key but no value are all accepted
    // without a message.
    k.Show("analytics_event_ext").Show("analytics_event_ext", {"e"}).Show("analytics_event_ext", {"e", "k"});
    // After the event name the arguments are read as pairs of text and number. The first call
    // holds the full pairs ("k", 1) and ("j", 2); in the second, "odd" has no partner and is
    // passed over without a message.
    k.Show("analytics_event_ext", {"e", "k", 1, "j", 2}).Show("analytics_event_ext", {"e", "k", 1, "odd"});
    // A complete pair of the wrong kinds is reported: (1, "k") is the wrong way round and ("k",
    // "v") has text for its value. Each prints the malformed parameter message and then 0.
    k.Show("analytics_event_ext", {"e", 1, "k"}).Show("analytics_event_ext", {"e", "k", "v"});
    // Has to stay the last call, since nothing after it would run. The number 1 was accepted
    // above, but text gives a "FATAL ERROR in" report, and no answer line follows it.
    k.Show("os_powersave_enable", {"x"});  // a flag only: the run ends here
    // Reports that let the run go on are followed by "0", the answer of the call that caused them.
    // The last report has no such line, as the run stops inside the call.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal advertising slot number\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal advertising slot number\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal advertising slot number\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal advertising slot number\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Illegal advertising slot number\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\nIDLE\n\n\n0\n0\n0\n0\n0\n0\n"
              "0\n0\n0\n0\n0\n0\n\n\n0\n0\n0\n-1\n0\n0\n0\n0\n0\n\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: malformed analytics parameter must be string, number pair\n0\n"
              "ERROR!!! :: malformed analytics parameter must be string, number pair\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "os_powersave_enable argument 1 incorrect type (string) expecting a Number (ZuGB)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

// Covers builtins that refuse in different ways: some print that they are unsupported and answer
// 0, some print their usage, and others just answer -1. The text compared shows which way each
// takes.
TEST(PlatformStubBuiltinsRun, PhoneTilesConsolesAndNotificationsAnswerAsBefore)
{
    CStubCalls k;
    k.Text("@mark").Print();
    // Two calls for each of the twelve names. Text is the right kind and yields the unsupported
    // message; the number 1 yields the usage line, which names the builtin and its parameter. Each
    // answers 0, so the loop prints 24 pairs of lines.
    for (const char* name :
         {"winphone_tile_title", "winphone_tile_back_title", "winphone_tile_back_content",
          "winphone_tile_back_content_wide", "winphone_tile_front_image", "winphone_tile_front_image_small",
          "winphone_tile_front_image_wide", "winphone_tile_back_image", "winphone_tile_back_image_wide",
          "winphone_tile_icon_image", "winphone_tile_small_icon_image", "winphone_tile_small_background_image"})
        k.Show(name, {"t"}).Show(name, {1});
    // A wrong count gives the same usage line as a wrong kind, both for too few and for too many
    // arguments.
    k.Show("winphone_tile_title").Show("winphone_tile_title", {"a", "b"});
    // These take a number, so 1 is in order and the answer is the unsupported message, not the
    // usage line.
    k.Show("winphone_tile_count", {1}).Show("winphone_tile_background_color", {1});
    k.Show("winphone_tile_background_colour", {1}).Show("winphone_tile_wide_content", {"a", 1});
    // One to nine arguments are accepted, and just the first needs to be text: the numbers 2 to 9
    // pass here without a usage line.
    k.Show("winphone_tile_cycle_images", {"a"}).Show("winphone_tile_cycle_images", {"a", 2, 3, 4, 5, 6, 7, 8, 9});
    // A number in first place and an empty list both print the usage line and then an "Illegal
    // argument count" report, though in the first case it is the kind that is wrong. The report is
    // not fatal, so the answer 0 follows.
    k.Show("winphone_tile_cycle_images", {1}).Show("winphone_tile_cycle_images");
    // Ten arguments are one more than the limit of nine and get the same usage line and report.
    k.Show("winphone_tile_cycle_images", {"a", 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // These four and the two on the next line print no message and answer -1, which gives the six
    // lines of -1 in a row.
    k.Show("matchmaking_start").Show("psn_tick", {1, 2}).Show("xboxlive_get_user", {"a"}).Show("xboxone_was_terminated");
    k.Show("video_open", {"v"}).Show("uwp_suspend");
    // Posting a notification prints the unsupported message and answers 0, while the two queries
    // and the cancel answer -1 silently.
    k.Show("push_local_notification", {1, 2, "t", "m"}).Show("push_get_first_local_notification", {1});
    k.Show("push_get_next_local_notification", {1}).Show("push_cancel_local_notification", {1});
    // Each prints its own unsupported message and answers 0, whatever the number of arguments,
    // from none to three.
    k.Show("win8_appbar_enable", {1}).Show("win8_search_disable").Show("win8_share_text", {"a", "b", 1});
    // Messages and answers are compared in one string, so the order matters too: a message stands
    // directly before the answer of the call that printed it.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_title( title )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_back_title( title )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_back_content( content )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_back_content_wide( content )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_front_image( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_front_image_small( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_front_image_wide( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_back_image( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_back_image_wide( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_icon_image( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_small_icon_image( filename )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_small_background_image( filename )\n0\n"
              "incorrect arguments to winphone_tile_title( title )\n0\n"
              "incorrect arguments to winphone_tile_title( title )\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "Windows Phone functionality not supported on this platform\n0\n"
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal argument count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal argument count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nIllegal argument count\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "-1\n-1\n-1\n-1\n-1\n-1\nPush notification functionality not supported on this platform\n0\n-1\n-1\n"
              "-1\nWindows8 functionality not supported\n0\nWindows8 functionality not supported\n0\n"
              "Windows8 functionality not supported\n0\n");
}

} // namespace PlatformStubBuiltins_e2e_test
