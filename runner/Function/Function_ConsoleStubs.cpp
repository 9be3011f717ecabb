// The console, matchmaking and video builtins of other platforms, the
// Windows 8 and push-notification families: each answers a fixed value.
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"

namespace {

// Gives scripts a fixed answer when they call builtins that belong to another platform. Two
// constant tables hold the names of the console and Windows 8 families, and the registration
// functions at the end loop over them and bind each name to a shared stub; the push family is
// registered row by row. The stubs read no arguments and keep no state, so a call leaves nothing
// behind but its result and, in two of them, a console message. The three registration functions
// do not depend on one another and may run in any order as far as this code is concerned.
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

// Pairs a builtin with its own argument count. The console names above are plain strings because
// they are registered with one common count.
struct Win8Row {
    const char* name;
    // Passed on unchanged as the third argument of Builtin_Register. It has to agree with what
    // scripts pass, even though F_Win8Stub reads none of the arguments.
    int32_t argumentCount;
};

// Adding a row here is enough to register another stub, since the loop in
// Function_Win8Stubs_Register takes its bounds from the array. The row for win8_secondarytile_pin,
// for example, becomes a registration with 8 arguments, and win8_livetile_tile_clear one with 0.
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

} // namespace

// One handler serves the whole of kConsoleFamily, so it cannot tell which name was called. It
// prints nothing, which keeps functions that a script calls on each step, such as the tick
// functions, from filling the console.
FUNCTION_BUILTIN(F_ConsoleStub)
{
    // The answer is the number -1 even for names that suggest text, such as psn_get_avatar_url or
    // xboxlive_gamertag_for_user. A script that treats the result as a string gets a real here.
    RValue_SetReal(result, -1);
}

// Differs from F_ConsoleStub in two ways: it reports the call, and it answers 0 instead of -1. A
// script that tests the result as a flag, as with win8_device_touchscreen_available, therefore
// reads it as false.
FUNCTION_BUILTIN(F_Win8Stub)
{
    // There is no once-only guard, so the message comes out again on each call. It does not name
    // the function, because the handler is shared by the 33 rows of the table.
    OutputConsoleOutput("Windows8 functionality not supported\n");
    RValue_SetReal(result, 0);
}

// Bound to push_local_notification alone. The request is dropped: its four arguments are not
// looked at, and nothing is stored that the lookup functions could find later.
FUNCTION_BUILTIN(F_PushLocalNotification)
{
    OutputConsoleOutput("Push notification functionality not supported on this platform\n");
    // 0 is this handler's answer to a refused request; the lookups below use -1 instead, so the
    // two should not be merged into one stub.
    RValue_SetReal(result, 0);
}

// Shared by the first, next and cancel functions. It stays silent because looking for a
// notification where none can exist is an ordinary outcome for a script.
FUNCTION_BUILTIN(F_PushNoNotification)
{
    // The first lookup already gives -1, so a script loop that runs while the result is 0 or more
    // ends before its first pass and does not reach the next lookup.
    RValue_SetReal(result, -1);
}

void Function_ConsoleStubs_Register()
{
    // The -1 stands where the other families pass an argument count, so one value covers functions
    // with different parameter lists. That works because F_ConsoleStub does not touch args. The
    // names are string literals and stay valid for the whole run, whatever the table keeps of
    // them.
    for (const char* name : kConsoleFamily) Builtin_Register(name, F_ConsoleStub, -1, 1);
}

void Function_PushStubs_Register()
{
    // Goes through QuietConsoleOutput, not the OutputConsoleOutput used by the stubs: this line
    // marks a start-up step and does not answer a script.
    QuietConsoleOutput("InitPushFunctions...\n");
    Builtin_Register("push_local_notification", F_PushLocalNotification, 4, 0);
    // The three lookup and cancel rows take one argument each and share a handler. Giving one of
    // them real behaviour means giving it a handler of its own first.
    Builtin_Register("push_get_first_local_notification", F_PushNoNotification, 1, 0);
    Builtin_Register("push_get_next_local_notification", F_PushNoNotification, 1, 0);
    Builtin_Register("push_cancel_local_notification", F_PushNoNotification, 1, 0);
}

void Function_Win8Stubs_Register()
{
    // Binding by reference avoids copying the row; name and count come from the same row, so they
    // cannot drift apart.
    for (const Win8Row& row : kWin8Family) Builtin_Register(row.name, F_Win8Stub, row.argumentCount, 0);
}
