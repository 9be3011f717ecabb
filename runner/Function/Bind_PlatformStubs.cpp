// The builtins of services that exist only on other platforms: advertising,
// clickable overlays, the social network, the mobile game network, device
// sensors and permissions, analytics, phone tiles, the console, matchmaking
// and video families, push notifications and the Windows 8 family. Scripts
// written for those platforms run unchanged: each answers a fixed value, a
// console line or nothing. "Hooks" read their arguments as the service would
// (so a wrong kind is reported as usual) and hand them to nothing.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Bind.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Platform/ServiceStubs.h"
#include "Run/Options.h"

namespace {

using namespace binding;

// Looks at the kind only: nothing is converted and nothing is reported, so callers can turn a
// wrong kind into their own outcome. OneText and ImageNames answer false, and F_AnalyticsEventExt
// reports a malformed pair. Callers check argc first, so the value pointed at is one the call
// really gave.
bool IsString(const RValue* value)
{
    return RValue_Kind(value) == VALUE_STRING;
}

// Guards of the hooks: they read the arguments and let the call through.
struct ReadsReals {
    // Leaves the result alone and lets the call go on whatever the arguments were. Its whole
    // effect is the reading, which is where a wrong kind gets reported.
    static bool Runs(RValue*, int32_t argc, const RValue* args)
    {
        // The loop runs to argc rather than to a fixed number, so one guard serves both ads_enable
        // with three numbers and Zunder_EnableAds with five. The values are dropped on purpose;
        // removing the reads would also remove the report of a wrong kind.
        for (int i = 0; i < argc; ++i) (void)Arg_GetReal(args, i);
        return true;
    }
};
// Count is how many leading arguments are texts, which may be fewer than the builtin takes:
// ads_setup is registered with two arguments but uses ReadsTexts<1>, so its second one is not read
// here.
template <int Count>
struct ReadsTexts {
    static bool Runs(RValue*, int32_t argc, const RValue* args)
    {
        // Both limits are needed: argc keeps the loop within the arguments given, and Count keeps
        // it off later arguments that need not be texts. With Count 4 and two arguments it reads
        // indexes 0 and 1.
        for (int i = 0; i < argc && i < Count; ++i) (void)Arg_GetString(args, i);
        return true;
    }
};
// Two texts, and a number when the call gives three arguments.
struct ReadsLeaderboard {
    // Builds on ReadsTexts for the two leading texts and adds the number itself, since neither
    // ReadsTexts nor ReadsReals fits a mixed argument list.
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        // The answer of the inner guard can be dropped because it is true in every case; only its
        // reading matters here.
        ReadsTexts<2>::Runs(result, argc, args);
        // Index 2 exists only from three arguments on, so the count is tested before the read.
        if (argc == 3) (void)Arg_GetReal(args, 2);
        return true;
    }
};
// The advertising slot at argument Index (slot 0 when the call leaves it
// out): a slot outside 0-4 is reported and stops the call.
template <int Index>
struct AdSlot {
    // Unlike the reading guards this one can refuse: its answer is that of ServiceStubs_IsAdSlot,
    // and false keeps the bound function from running. It does not touch the result, so a refused
    // call leaves it as it was.
    static bool Runs(RValue*, int32_t argc, const RValue* args)
    {
        // Index is where the builtin carries its slot: ads_move has it third, so AdSlot<2> with
        // three arguments reads args[2]. Zunder_DisableAds is registered with no arguments, so 0 >
        // 0 fails, nothing is read, and slot 0 is checked, which is in range.
        return ServiceStubs_IsAdSlot(argc > Index ? Arg_GetInt32(args, Index) : 0);
    }
};
// The result becomes a real; a real result keeps its value.
struct KeepsReal {
    // Needs neither the count nor the arguments, so it takes the result alone. The permission
    // builtins of the social network use it, and their argument is not read here.
    static bool Runs(RValue* result)
    {
        // Only a result of another kind is overwritten. A result that is already the real 5 stays
        // 5, while a text or an undefined value becomes 0.
        if (RValue_Kind(result) != VALUE_REAL) RValue_SetReal(result, 0);
        // False holds back the bound function, so the result settled on the line above is the
        // final answer.
        return false;
    }
};

// A single text argument, as the phone tiles take it.
struct OneText {
    // This reader judges the argument list as a whole instead of taking one argument at its
    // position, hence false here and the unnamed index in Read.
    static constexpr bool kTakesArgument = false;
    // Yields the flag that PhoneTileText receives. The count is tested first, so args[0] is not
    // touched when the call has no argument. A number instead of a text gives false rather than a
    // kind error.
    static bool Read(const RValue* args, int, int32_t argc) { return argc == 1 && IsString(&args[0]); }
};
// One to nine image names, the first a text.
struct ImageNames {
    // As in OneText, the answer describes the whole list and uses up no argument of its own.
    static constexpr bool kTakesArgument = false;
    // Only the first argument has its kind checked; the second to ninth count towards the limit
    // but may be of any kind. No arguments, or ten, give false.
    static bool Read(const RValue* args, int, int32_t argc) { return argc >= 1 && argc <= 9 && IsString(&args[0]); }
};

// Stands in for a builtin whose arguments must still be read as certain types. The template
// arguments spell out those types, as in Ignored<double, double> for the two numbers of ads_move,
// and the values are then dropped.
template <class... T>
void Ignored(T...)
{
}

// Shared by Zunder_GetDevice, three of the push builtins and the whole console family, so another
// value here would change the answer of all of them at once.
int32_t MinusOne()
{
    return -1;
}

// For builtins whose scripts expect a text, where Zero would hand them a number. The literal has
// static storage, so the pointer stays valid after the return.
const char* EmptyText()
{
    return "";
}

// A constant answer: no state is kept, so it is the same before and after facebook_init,
// facebook_login or facebook_logout.
const char* FacebookStatus()
{
    return "IDLE";
}

// Usage is a template argument so that each tile builtin becomes a separate function with its own
// text, while the function itself still takes just the one flag that OneText produces.
template <const char* Usage>
int32_t PhoneTileText(bool oneText)
{
    // Both outcomes go through the same call: the flag tells the service whether the arguments
    // fitted, and the usage text goes along either way.
    return ServiceStubs_PhoneTileText(oneText, Usage);
}

// A string literal cannot be a template argument, but a named array with static storage can, so
// each usage text gets its own constant here.
#define PHONE_TILE_USAGE(name, usage) constexpr char name[] = usage;
// The text repeats the script name and argument of the builtin it is bound to below. The compiler
// does not compare the two, so a renamed builtin needs its text changed by hand.
PHONE_TILE_USAGE(kTitle, "winphone_tile_title( title )")
PHONE_TILE_USAGE(kBackTitle, "winphone_tile_back_title( title )")
PHONE_TILE_USAGE(kBackContent, "winphone_tile_back_content( content )")
PHONE_TILE_USAGE(kBackContentWide, "winphone_tile_back_content_wide( content )")
PHONE_TILE_USAGE(kFrontImage, "winphone_tile_front_image( filename )")
PHONE_TILE_USAGE(kFrontImageSmall, "winphone_tile_front_image_small( filename )")
PHONE_TILE_USAGE(kFrontImageWide, "winphone_tile_front_image_wide( filename )")
PHONE_TILE_USAGE(kBackImage, "winphone_tile_back_image( filename )")
PHONE_TILE_USAGE(kBackImageWide, "winphone_tile_back_image_wide( filename )")
PHONE_TILE_USAGE(kIconImage, "winphone_tile_icon_image( filename )")
PHONE_TILE_USAGE(kSmallIconImage, "winphone_tile_small_icon_image( filename )")
PHONE_TILE_USAGE(kSmallBackgroundImage, "winphone_tile_small_background_image( filename )")
#undef PHONE_TILE_USAGE

constexpr const char* kConsoleFamily[] = {
    "matchmaking_add_create_param",
    "matchmaking_add_find_param",
    "matchmaking_join_invite",
    "matchmaking_reset_create_params",
    "matchmaking_reset_find_params",
    "matchmaking_send_invites",
    "matchmaking_send_invites_no_ui",
    "matchmaking_session_create",
    "matchmaking_session_find",
    "matchmaking_session_get_owner",
    "matchmaking_session_get_users",
    "matchmaking_session_invite_start",
    "matchmaking_session_join",
    "matchmaking_session_leave",
    "matchmaking_session_set_closed",
    "matchmaking_session_set_hidden",
    "matchmaking_session_set_open",
    "matchmaking_session_update",
    "matchmaking_start",
    "matchmaking_stop",
    "matchmaking_tick_invites",
    "ps4_share_screenshot_enable",
    "ps4_share_video_enable",
    "psn_check_free_space",
    "psn_check_np_availability",
    "psn_content_restriction_add",
    "psn_default_user",
    "psn_default_user_name",
    "psn_delete_tus_data",
    "psn_exit_np_libs",
    "psn_get_avatar_url",
    "psn_get_friends_scores",
    "psn_get_leaderboard_score",
    "psn_get_leaderboard_score_range",
    "psn_get_trophy_unlock_state",
    "psn_get_tus_data",
    "psn_get_tus_variable",
    "psn_init_np_libs",
    "psn_init_trophy",
    "psn_load_modules",
    "psn_name_for_pad",
    "psn_name_for_user",
    "psn_net_check",
    "psn_np_commerce_dialog_open",
    "psn_np_commerce_dialog_tick",
    "psn_np_status",
    "psn_post_leaderboard_score",
    "psn_post_leaderboard_score_comment",
    "psn_set_content_restriction",
    "psn_set_tus_data",
    "psn_set_tus_variable",
    "psn_setup_trophies",
    "psn_show_error_dialog",
    "psn_tick",
    "psn_tick_error_dialog",
    "psn_unlock_trophy",
    "psn_user_for_pad",
    "uwp_check_privilege",
    "uwp_is_constrained",
    "uwp_is_suspending",
    "uwp_show_help",
    "uwp_suspend",
    "uwp_was_terminated",
    "video_close",
    "video_draw",
    "video_open",
    "video_set_volume",
    "xboxlive_achievements_set_progress",
    "xboxlive_agegroup_for_user",
    "xboxlive_appdisplayname_for_user",
    "xboxlive_chat_add_user_to_channel",
    "xboxlive_chat_remove_user_from_channel",
    "xboxlive_chat_set_muted",
    "xboxlive_fire_event",
    "xboxlive_gamedisplayname_for_user",
    "xboxlive_gamerscore_for_user",
    "xboxlive_gamertag_for_user",
    "xboxlive_generate_player_session_id",
    "xboxlive_get_activating_user",
    "xboxlive_get_file_error",
    "xboxlive_get_savedata_user",
    "xboxlive_get_stats_for_user",
    "xboxlive_get_user",
    "xboxlive_get_user_count",
    "xboxlive_matchmaking_create",
    "xboxlive_matchmaking_find",
    "xboxlive_matchmaking_join_invite",
    "xboxlive_matchmaking_join_session",
    "xboxlive_matchmaking_send_invites",
    "xboxlive_matchmaking_session_get_users",
    "xboxlive_matchmaking_session_leave",
    "xboxlive_matchmaking_set_joinable_session",
    "xboxlive_matchmaking_start",
    "xboxlive_matchmaking_stop",
    "xboxlive_pad_count_for_user",
    "xboxlive_pad_for_user",
    "xboxlive_read_player_leaderboard",
    "xboxlive_reputation_for_user",
    "xboxlive_set_rich_presence",
    "xboxlive_set_savedata_user",
    "xboxlive_set_service_configuration_id",
    "xboxlive_show_account_picker",
    "xboxlive_show_profile_card_for_user",
    "xboxlive_sponsor_for_user",
    "xboxlive_sprite_add_from_gamerpicture",
    "xboxlive_stats_add_user",
    "xboxlive_stats_delete_stat",
    "xboxlive_stats_flush_user",
    "xboxlive_stats_get_leaderboard",
    "xboxlive_stats_get_social_leaderboard",
    "xboxlive_stats_get_stat",
    "xboxlive_stats_get_stat_names",
    "xboxlive_stats_remove_user",
    "xboxlive_stats_set_stat_int",
    "xboxlive_stats_set_stat_real",
    "xboxlive_stats_set_stat_string",
    "xboxlive_stats_setup",
    "xboxlive_user_for_pad",
    "xboxlive_user_id_for_user",
    "xboxlive_user_is_active",
    "xboxlive_user_is_guest",
    "xboxlive_user_is_remote",
    "xboxlive_user_is_signed_in",
    "xboxlive_user_is_signing_in",
    "xboxone_achievements_set_progress",
    "xboxone_agegroup_for_user",
    "xboxone_appdisplayname_for_user",
    "xboxone_chat_add_user_to_channel",
    "xboxone_chat_remove_user_from_channel",
    "xboxone_chat_set_muted",
    "xboxone_check_privilege",
    "xboxone_fire_event",
    "xboxone_gamedisplayname_for_user",
    "xboxone_gamerscore_for_user",
    "xboxone_generate_player_session_id",
    "xboxone_get_activating_user",
    "xboxone_get_file_error",
    "xboxone_get_savedata_user",
    "xboxone_get_stats_for_user",
    "xboxone_get_user",
    "xboxone_get_user_count",
    "xboxone_is_constrained",
    "xboxone_is_suspending",
    "xboxone_matchmaking_create",
    "xboxone_matchmaking_find",
    "xboxone_matchmaking_join_invite",
    "xboxone_matchmaking_join_session",
    "xboxone_matchmaking_send_invites",
    "xboxone_matchmaking_session_get_users",
    "xboxone_matchmaking_session_leave",
    "xboxone_matchmaking_set_joinable_session",
    "xboxone_matchmaking_start",
    "xboxone_matchmaking_stop",
    "xboxone_pad_count_for_user",
    "xboxone_pad_for_user",
    "xboxone_read_player_leaderboard",
    "xboxone_reputation_for_user",
    "xboxone_set_rich_presence",
    "xboxone_set_savedata_user",
    "xboxone_set_service_configuration_id",
    "xboxone_show_account_picker",
    "xboxone_show_help",
    "xboxone_show_profile_card_for_user",
    "xboxone_sponsor_for_user",
    "xboxone_sprite_add_from_gamerpicture",
    "xboxone_stats_add_user",
    "xboxone_stats_delete_stat",
    "xboxone_stats_flush_user",
    "xboxone_stats_get_leaderboard",
    "xboxone_stats_get_social_leaderboard",
    "xboxone_stats_get_stat",
    "xboxone_stats_get_stat_names",
    "xboxone_stats_remove_user",
    "xboxone_stats_set_stat_int",
    "xboxone_stats_set_stat_real",
    "xboxone_stats_set_stat_string",
    "xboxone_stats_setup",
    "xboxone_suspend",
    "xboxone_user_for_pad",
    "xboxone_user_id_for_user",
    "xboxone_user_is_active",
    "xboxone_user_is_guest",
    "xboxone_user_is_remote",
    "xboxone_user_is_signed_in",
    "xboxone_was_terminated",
};

// One builtin of the family: the name scripts call and the argument count it is registered with.
// The rows need no function of their own because they all share one.
struct Win8Row {
    const char* name;
    int32_t argumentCount;
};

// Adding a row is enough to add a builtin, as Function_Win8Stubs_Register walks the whole table.
// The count matters even though the call has no service behind it, because it is passed on at
// registration.
constexpr Win8Row kWin8Family[] = {
    {"win8_appbar_add_element", 6},
    {"win8_appbar_enable", 1},
    {"win8_appbar_remove_element", 1},
    {"win8_device_touchscreen_available", 0},
    {"win8_livetile_badge_clear", 0},
    {"win8_livetile_badge_notification", 1},
    {"win8_livetile_notification_begin", 1},
    {"win8_livetile_notification_end", 0},
    {"win8_livetile_notification_expiry", 1},
    {"win8_livetile_notification_image_add", 1},
    {"win8_livetile_notification_secondary_begin", 2},
    {"win8_livetile_notification_tag", 1},
    {"win8_livetile_notification_text_add", 1},
    {"win8_livetile_queue_enable", 1},
    {"win8_livetile_tile_clear", 0},
    {"win8_livetile_tile_notification", 4},
    {"win8_search_add_suggestions", 1},
    {"win8_search_disable", 0},
    {"win8_search_enable", 1},
    {"win8_secondarytile_badge_notification", 2},
    {"win8_secondarytile_delete", 1},
    {"win8_secondarytile_pin", 8},
    {"win8_settingscharm_add_entry", 2},
    {"win8_settingscharm_add_html_entry", 3},
    {"win8_settingscharm_add_xaml_entry", 4},
    {"win8_settingscharm_get_xaml_property", 3},
    {"win8_settingscharm_remove_entry", 1},
    {"win8_settingscharm_set_xaml_property", 4},
    {"win8_share_file", 3},
    {"win8_share_image", 3},
    {"win8_share_screenshot", 2},
    {"win8_share_text", 3},
    {"win8_share_url", 3},
};

// Stays hand-written: any number of arguments: the event name, then (text,
// number) pairs; an odd last argument is left out, and a pair of other kinds
// makes the call malformed.
FUNCTION_BUILTIN(F_AnalyticsEventExt)
{
    // Without arguments there is no event name to read, and args[0] must not be touched.
    if (argc < 1) return;
    (void)Arg_GetString(args, 0);
    // One or two arguments hold the name and at most a lone key, so there is no complete pair to
    // check.
    if (argc < 3) return;
    // The division drops an unpaired last argument. Five arguments give (5 - 1) / 2 = 2 pairs;
    // four give 3 / 2 = 1, so args[3] is passed over.
    for (int32_t pair = 0; pair < (argc - 1) / 2; ++pair) {
        // Pairs start after the event name: pair 0 is args[1] and args[2], pair 1 is args[3] and
        // args[4].
        const RValue* key = &args[1 + 2 * pair];
        const RValue* value = &args[2 + 2 * pair];
        // The kinds must match exactly and nothing is converted, so a text such as "12" in the
        // place of the number makes the pair malformed.
        if (!IsString(key) || RValue_Kind(value) != VALUE_REAL) {
            Error_Display("malformed analytics parameter must be string, number pair", false);
            // Stops at the first bad pair, so one call reports at most once however many pairs are
            // wrong.
            return;
        }
    }
}

} // namespace

// Each line ties a script name and its argument count to a shared answer, with a guard where
// arguments are to be read or checked first. Many services appear under two names, the second
// starting with Zunder_; both lines of such a pair need the same change. The push and Windows 8
// families are not registered from here but by their own functions below.
void Function_PlatformStubs_Register()
{
    Bind<NoEffect, ReadsReals>("ads_enable", 3, 0);
    Bind<NoEffect, ReadsReals>("Zunder_EnableAds", 5, 0);
    Bind<NoEffect, AdSlot<0>>("ads_disable", 1, 0);
    // Registered without arguments although ads_disable takes a slot, so the guard always falls
    // back to slot 0 here.
    Bind<NoEffect, AdSlot<0>>("Zunder_DisableAds", 0, 0);
    // The slot comes last in this call, after two numbers, hence index 2 in the guard where the
    // other slot builtins use 0.
    Bind<Ignored<double, double>, AdSlot<2>>("ads_move", 3, 0);
    Bind<Zero, AdSlot<0>>("ads_get_display_width", 1, 0);
    Bind<Zero, AdSlot<0>>("ads_get_display_height", 1, 0);
    Bind<NoEffect, ReadsTexts<1>>("ads_event", 1, 0);
    Bind<NoEffect, ReadsTexts<1>>("ads_event_preload", 1, 0);
    Bind<NoEffect, ReadsTexts<1>>("ads_setup", 2, 0);
    Bind<Zero>("ads_interstitial_available", 0, 0);
    Bind<Zero>("ads_interstitial_display", 0, 0);
    Bind<Zero>("ads_engagement_available", 1, 0);
    Bind<Zero>("ads_engagement_active", 1, 0);
    Bind<NoEffect>("ads_engagement_launch", 1, 0);
    Bind<NoEffect>("ads_set_reward_callback", 1, 0);
    // From here on many builtins have no guard: the bound function is the same for every argument
    // count, so their arguments are accepted without having their kinds looked at.
    Bind<NoEffect>("clickable_add", 6, 0);
    Bind<NoEffect>("clickable_add_ext", 8, 0);
    Bind<NoEffect>("clickable_change", 4, 0);
    Bind<NoEffect>("clickable_change_ext", 5, 0);
    Bind<NoEffect>("clickable_delete", 1, 0);
    Bind<NoEffect>("clickable_exists", 1, 0);
    Bind<NoEffect>("clickable_set_style", 2, 0);
    Bind<NoEffect, ReadsTexts<4>>("shop_leave_rating", 4, 0);
    Bind<NoEffect, ReadsTexts<4>>("Zunder_LeaveRating", 4, 0);
    Bind<Zero>("facebook_init", 0, 0);
    Bind<Zero>("facebook_logout", 0, 0);
    Bind<Zero>("facebook_login", 2, 0);
    Bind<Zero>("facebook_graph_request", 4, 0);
    Bind<Zero>("facebook_dialog", 3, 0);
    Bind<Zero>("facebook_post_message", 7, 0);
    Bind<Zero>("facebook_send_invite", 5, 0);
    Bind<Zero>("facebook_launch_offerwall", 1, 0);
    Bind<FacebookStatus>("facebook_status", 0, 0);
    Bind<EmptyText>("facebook_user_id", 0, 0);
    Bind<EmptyText>("facebook_accesstoken", 0, 0);
    Bind<NoEffect, KeepsReal>("facebook_check_permission", 1, 0);
    Bind<NoEffect, KeepsReal>("facebook_request_read_permissions", 1, 0);
    Bind<NoEffect, KeepsReal>("facebook_request_publish_permissions", 1, 0);
    Bind<NoEffect>("openfeint_start", 0, 0);
    Bind<NoEffect>("Zunder_OF_StartDashboard", 0, 0);
    Bind<NoEffect, ReadsTexts<2>>("achievement_map_achievement", 2, 0);
    Bind<NoEffect, ReadsTexts<2>>("Zunder_OF_AddAchievement", 2, 0);
    Bind<NoEffect, ReadsLeaderboard>("achievement_map_leaderboard", 3, 0);
    Bind<NoEffect, ReadsLeaderboard>("Zunder_OF_AddLeaderboard", 3, 0);
    Bind<NoEffect>("openfeint_send_challenge", 3, 0);
    Bind<NoEffect>("Zunder_OF_SendChallenge", 3, 0);
    Bind<NoEffect>("openfeint_send_invite", 1, 0);
    Bind<NoEffect>("Zunder_OF_SendInvite", 1, 0);
    Bind<NoEffect>("openfeint_send_social", 3, 0);
    Bind<NoEffect>("Zunder_OF_SendSocial", 3, 0);
    Bind<NoEffect>("openfeint_set_url", 1, 0);
    Bind<NoEffect>("Zunder_OF_SetURL", 1, 0);
    Bind<NoEffect>("openfeint_send_result", 2, 0);
    Bind<NoEffect>("Zunder_OF_SendChallengeResult", 2, 0);
    Bind<EmptyText>("openfeint_accept_challenge", 0, 0);
    Bind<EmptyText>("Zunder_OF_AcceptChallenge", 0, 0);
    Bind<Zero>("Zunder_GetPlatform", 0, 0);
    Bind<Zero>("Zunder_GetCPUDetails", 0, 0);
    Bind<Zero>("Zunder_GetSessionKey", 0, 0);
    Bind<MinusOne>("Zunder_GetDevice", 0, 0);
    Bind<Zero>("device_get_tilt_x", 0, 0);
    Bind<Zero>("Zunder_GetTiltX", 0, 0);
    Bind<Zero>("device_get_tilt_y", 0, 0);
    Bind<Zero>("Zunder_GetTiltY", 0, 0);
    Bind<Zero>("device_get_tilt_z", 0, 0);
    Bind<Zero>("Zunder_GetTiltZ", 0, 0);
    Bind<Zero>("device_is_keypad_open", 0, 0);
    Bind<Zero>("Zunder_IsKeypadOpen", 0, 0);
    Bind<Zero>("os_request_permission", 1, 0);
    Bind<Zero>("os_check_permission", 1, 0);
    Bind<Ignored<bool>>("os_powersave_enable", 1, 0);
    // Not a fixed answer like its neighbours: the call is handed on to Options_LockOrientation.
    Bind<Options_LockOrientation, AnswersZero>("os_lock_orientation", 1, 0);
    Bind<NoEffect, ReadsTexts<1>>("analytics_event", 1, 0);
    // Registered directly because the function is written in the builtin form itself. The count -1
    // admits any number of arguments, which the function then sorts out on its own.
    Builtin_Register("analytics_event_ext", F_AnalyticsEventExt, -1, 0);
    Bind<Zero>("extension_stubfunc_real", 0, 0);
    Bind<EmptyText>("extension_stubfunc_string", 0, 0);
    // The reader is the third template argument, so Always has to fill the place of the guard even
    // though nothing is to be checked before the call.
    Bind<PhoneTileText<kTitle>, Always, OneText>("winphone_tile_title", 1, 0);
    Bind<PhoneTileText<kBackTitle>, Always, OneText>("winphone_tile_back_title", 1, 0);
    Bind<PhoneTileText<kBackContent>, Always, OneText>("winphone_tile_back_content", 1, 0);
    Bind<PhoneTileText<kBackContentWide>, Always, OneText>("winphone_tile_back_content_wide", 1, 0);
    Bind<PhoneTileText<kFrontImage>, Always, OneText>("winphone_tile_front_image", 1, 0);
    Bind<PhoneTileText<kFrontImageSmall>, Always, OneText>("winphone_tile_front_image_small", 1, 0);
    Bind<PhoneTileText<kFrontImageWide>, Always, OneText>("winphone_tile_front_image_wide", 1, 0);
    Bind<PhoneTileText<kBackImage>, Always, OneText>("winphone_tile_back_image", 1, 0);
    Bind<PhoneTileText<kBackImageWide>, Always, OneText>("winphone_tile_back_image_wide", 1, 0);
    Bind<PhoneTileText<kIconImage>, Always, OneText>("winphone_tile_icon_image", 1, 0);
    Bind<PhoneTileText<kSmallIconImage>, Always, OneText>("winphone_tile_small_icon_image", 1, 0);
    Bind<PhoneTileText<kSmallBackgroundImage>, Always, OneText>("winphone_tile_small_background_image", 1, 0);
    Bind<ServiceStubs_PhoneNotice>("winphone_tile_count", 1, 0);
    Bind<ServiceStubs_PhoneNotice>("winphone_tile_background_color", 1, 0);
    Bind<ServiceStubs_PhoneNotice>("winphone_tile_background_colour", 1, 0);
    Bind<ServiceStubs_PhoneNoticeZero>("winphone_tile_wide_content", 2, 0);
    // The count is left open with -1 because ImageNames judges it: a call with ten names still
    // arrives and is passed on with a false flag.
    Bind<ServiceStubs_PhoneCycleImages, Always, ImageNames>("winphone_tile_cycle_images", -1, 0);
    // The console family comes along with this registration, so a caller of this function does not
    // have to add it separately.
    Function_ConsoleStubs_Register();
}

void Function_ConsoleStubs_Register()
{
    // One function and an open argument count serve every name, so a script gets -1 whatever it
    // passes. The names are string literals and outlive the loop.
    for (const char* name : kConsoleFamily) Bind<MinusOne>(name, -1, 1);
}

// Only the sending builtin gives a notice; the two lookups and the cancel answer -1, as no
// notification is ever stored here to be found.
void Function_PushStubs_Register()
{
    QuietConsoleOutput("InitPushFunctions...\n");
    Bind<ServiceStubs_PushNotice>("push_local_notification", 4, 0);
    Bind<MinusOne>("push_get_first_local_notification", 1, 0);
    Bind<MinusOne>("push_get_next_local_notification", 1, 0);
    Bind<MinusOne>("push_cancel_local_notification", 1, 0);
}

void Function_Win8Stubs_Register()
{
    // Every row shares the same notice function and differs only in name and count;
    // win8_secondarytile_pin, for example, is registered with 8 arguments and win8_search_disable
    // with 0.
    for (const Win8Row& row : kWin8Family) Bind<ServiceStubs_Win8Notice>(row.name, row.argumentCount, 0);
}
