// The built-in constants of the script language. Every one is a real; the
// order of the adds is kept as the table records it.
#include <initializer_list>

#include "Archive/GameHeader.h"
#include "Code/Constants.h"
#include "Option/Switches.h"

namespace {

// Suits names whose values do not run on from one another. Each call appends, so a repeated name
// gets a second entry instead of replacing the first.
void One(const char* name, double value)
{
    Constant_AddReal(name, value);
}

// Consecutive values from first, in the order listed.
void Numbered(double first, std::initializer_list<const char*> names)
{
    // The first name gets the starting value itself and each later one gets 1 more: starting at 3,
    // "os_ios" is 3 and "os_android" is 4. A name inserted in the middle of a list therefore
    // shifts the value of every name after it.
    double value = first;
    for (const char* name : names) Constant_AddReal(name, value++);
}

// Adds 12 entries per call, with the falloff names running from 0 to 6. AddMainList calls it
// twice, so these names are in the table twice with equal values.
void AddAudio()
{
    Numbered(0, {"audio_falloff_none", "audio_falloff_inverse_distance",
                 "audio_falloff_inverse_distance_clamped", "audio_falloff_linear_distance",
                 "audio_falloff_linear_distance_clamped", "audio_falloff_exponent_distance",
                 "audio_falloff_exponent_distance_clamped"});
    One("audio_old_system", 0);
    One("audio_new_system", 1);
    One("audio_mono", 0);
    One("audio_stereo", 1);
    One("audio_3d", 2);
}

// The operating-system names shared by both lists (no llvm_ names).
void AddOsTypes(bool newer)
{
    One("os_unknown", -1);
    // Two names for one value: a script comparing against either gets the same answer.
    One("os_win32", 0);
    One("os_windows", 0);
    One("os_macosx", 1);
    // The value 2 has a name only in the older format. The numbering below starts at 3 in both
    // cases, so the other systems keep their values whether or not this entry is added.
    if (!newer) One("os_psp", 2);
    // Runs from "os_ios" 3 to "os_amazon" 19.
    Numbered(3, {"os_ios", "os_android", "os_symbian", "os_linux", "os_winphone", "os_tizen",
                 "os_win8native", "os_wiiu", "os_3ds", "os_psvita", "os_bb10", "os_ps4",
                 "os_xboxone", "os_ps3", "os_xbox360", "os_uwp", "os_amazon"});
}

// Adds the bulk of the constants in a fixed order, which is also the order Constant_GetName and
// Constant_GetValue index them by. With newer set, the texture filter, mip and gesture names and a
// few event names come in and "os_psp" drops out, so the index of a later entry depends on the
// format.
void AddMainList(bool newer)
{
    One("self", -1);
    One("other", -2);
    One("all", -3);
    One("noone", -4);
    One("global", -5);
    // The value -6 is skipped, so these names cannot be turned into one descending run.
    One("local", -7);
    One("true", 1);
    One("false", 0);
    // Rounded to float precision first, so scripts see about 3.14159274 instead of 3.14159265.
    // Dropping the inner cast would change the results of script arithmetic slightly.
    One("pi", static_cast<double>(static_cast<float>(3.14159265358979323846)));

    Numbered(1, {"pr_pointlist", "pr_linelist", "pr_linestrip", "pr_trianglelist",
                 "pr_trianglestrip", "pr_trianglefan"});

    // Colours hold red in the lowest byte, then green, then blue, the reverse of the usual web
    // notation: "c_red" is 0x0000FF and "c_blue" is 0xFF0000. "c_orange", 0x40A0FF, is red 255,
    // green 160 and blue 64.
    One("c_aqua", 0xFFFF00);
    One("c_black", 0x000000);
    One("c_blue", 0xFF0000);
    One("c_dkgray", 0x404040);
    One("c_fuchsia", 0xFF00FF);
    One("c_gray", 0x808080);
    One("c_green", 0x008000);
    One("c_lime", 0x00FF00);
    One("c_ltgray", 0xC0C0C0);
    One("c_maroon", 0x000080);
    One("c_navy", 0x800000);
    One("c_olive", 0x008080);
    One("c_purple", 0x800080);
    One("c_red", 0x0000FF);
    One("c_silver", 0xC0C0C0);
    One("c_teal", 0x808000);
    One("c_white", 0xFFFFFF);
    One("c_yellow", 0x00FFFF);
    One("c_orange", 0x40A0FF);

    Numbered(0, {"bm_normal", "bm_add", "bm_max", "bm_subtract"});
    // A second bm_ group that overlaps the one above: "bm_zero" and "bm_add" are both 1. The
    // number alone does not tell which group it came from.
    One("bm_zero", 1);
    One("bm_one", 2);
    One("bm_src_color", 3);
    One("bm_src_colour", 3);
    One("bm_inv_src_color", 4);
    // Starts at 4 again because its first name is the other spelling of the entry just added. From
    // there "bm_src_alpha" is 5 and "bm_dest_color" is 9, which the next line repeats for
    // "bm_dest_colour".
    Numbered(4, {"bm_inv_src_colour", "bm_src_alpha", "bm_inv_src_alpha", "bm_dest_alpha",
                 "bm_inv_dest_alpha", "bm_dest_color"});
    One("bm_dest_colour", 9);
    One("bm_inv_dest_colour", 10);
    One("bm_src_alpha_sat", 11);

    // In the older format these names are not added at all, so a lookup finds them only if
    // something else registers them.
    if (newer) {
        Numbered(0, {"tf_point", "tf_linear", "tf_anisotropic"});
        Numbered(0, {"mip_off", "mip_on", "mip_markedonly"});
    }

    AddAudio();
    // The second call changes no lookup result, since both sets hold the same values. It does add
    // 12 entries, so taking it out would move the index of everything registered after it.
    AddAudio();

    // Horizontal and vertical alignment each count from 0, so "fa_left" and "fa_top" are equal.
    One("fa_left", 0);
    One("fa_center", 1);
    One("fa_right", 2);
    One("fa_top", 0);
    One("fa_middle", 1);
    One("fa_bottom", 2);
    // File attributes are single bits and can be combined: "fa_readonly" with "fa_hidden" gives 3.
    // They share the prefix, and some values, with the alignments above.
    One("fa_readonly", 1);
    One("fa_hidden", 2);
    One("fa_sysfile", 4);
    One("fa_volumeid", 8);
    One("fa_directory", 16);
    One("fa_archive", 32);

    // Begins at -1 so that "mb_none" falls on 0 and "mb_left" on 1.
    Numbered(-1, {"mb_any", "mb_none", "mb_left", "mb_right", "mb_middle"});

    One("vk_nokey", 0);
    One("vk_anykey", 1);
    // From here on the vk_ values are the Windows virtual-key codes; "vk_nokey" and "vk_anykey"
    // above are the script language's own.
    One("vk_enter", 13);
    One("vk_return", 13);
    One("vk_shift", 16);
    One("vk_control", 17);
    One("vk_alt", 18);
    One("vk_escape", 27);
    One("vk_space", 32);
    One("vk_backspace", 8);
    One("vk_tab", 9);
    One("vk_pause", 19);
    One("vk_printscreen", 44);
    One("vk_left", 37);
    One("vk_right", 39);
    One("vk_up", 38);
    One("vk_down", 40);
    One("vk_home", 36);
    One("vk_end", 35);
    One("vk_delete", 46);
    One("vk_insert", 45);
    One("vk_pageup", 33);
    One("vk_pagedown", 34);
    // "vk_f1" is 112 and "vk_f12" is 123.
    Numbered(112, {"vk_f1", "vk_f2", "vk_f3", "vk_f4", "vk_f5", "vk_f6", "vk_f7", "vk_f8", "vk_f9",
                   "vk_f10", "vk_f11", "vk_f12"});
    Numbered(96, {"vk_numpad0", "vk_numpad1", "vk_numpad2", "vk_numpad3", "vk_numpad4",
                  "vk_numpad5", "vk_numpad6", "vk_numpad7", "vk_numpad8", "vk_numpad9"});
    One("vk_divide", 111);
    One("vk_multiply", 106);
    One("vk_subtract", 109);
    One("vk_add", 107);
    One("vk_decimal", 110);
    // The sided keys have codes of their own, with right one above left (160 and 161 for shift),
    // and differ from the general "vk_shift", 16.
    One("vk_lshift", 160);
    One("vk_lcontrol", 162);
    One("vk_lalt", 164);
    One("vk_rshift", 161);
    One("vk_rcontrol", 163);
    One("vk_ralt", 165);

    // Twenty consecutive values, 32769 to 32788. The axes come last, from "gp_axislh" at 32785, so
    // a name added before them would renumber them.
    Numbered(32769, {"gp_face1", "gp_face2", "gp_face3", "gp_face4", "gp_shoulderl",
                     "gp_shoulderr", "gp_shoulderlb", "gp_shoulderrb", "gp_select", "gp_start",
                     "gp_stickl", "gp_stickr", "gp_padu", "gp_padd", "gp_padl", "gp_padr",
                     "gp_axislh", "gp_axislv", "gp_axisrh", "gp_axisrv"});

    // Listed one by one because the order of the adds does not follow the values, for example 12
    // between 1 and 3.
    One("ev_create", 0);
    One("ev_destroy", 1);
    One("ev_clean_up", 12);
    One("ev_step", 3);
    One("ev_alarm", 2);
    One("ev_keyboard", 5);
    One("ev_mouse", 6);
    One("ev_collision", 4);
    Numbered(7, {"ev_other", "ev_draw", "ev_keypress", "ev_keyrelease", "ev_trigger"});
    // "ev_cleanup" is 12, the same as "ev_clean_up", which is present in both formats.
    // "ev_gesture" becomes 13 and "ev_pre_create" 14.
    if (newer) Numbered(12, {"ev_cleanup", "ev_gesture", "ev_pre_create"});
    // Numbering restarts at 0 here and again in groups further down, so these values overlap the
    // event types above: "ev_left_button" and "ev_create" are both 0.
    Numbered(0, {"ev_left_button", "ev_right_button", "ev_middle_button", "ev_no_button",
                 "ev_left_press", "ev_right_press", "ev_middle_press", "ev_left_release",
                 "ev_right_release", "ev_middle_release", "ev_mouse_enter", "ev_mouse_leave",
                 "ev_global_press", "ev_global_release"});
    // The joystick names leave gaps, so directions and buttons need separate runs: 16 to 19, then
    // 21 to 28. Joined into one list, the first button would become 20. The second joystick
    // repeats the pattern 15 higher, at 31 and 36.
    Numbered(16, {"ev_joystick1_left", "ev_joystick1_right", "ev_joystick1_up",
                  "ev_joystick1_down"});
    Numbered(21, {"ev_joystick1_button1", "ev_joystick1_button2", "ev_joystick1_button3",
                  "ev_joystick1_button4", "ev_joystick1_button5", "ev_joystick1_button6",
                  "ev_joystick1_button7", "ev_joystick1_button8"});
    Numbered(31, {"ev_joystick2_left", "ev_joystick2_right", "ev_joystick2_up",
                  "ev_joystick2_down"});
    Numbered(36, {"ev_joystick2_button1", "ev_joystick2_button2", "ev_joystick2_button3",
                  "ev_joystick2_button4", "ev_joystick2_button5", "ev_joystick2_button6",
                  "ev_joystick2_button7", "ev_joystick2_button8"});
    // Ends at 58; 59 is unused before the wheel values 60 and 61.
    Numbered(50, {"ev_global_left_button", "ev_global_right_button", "ev_global_middle_button",
                  "ev_global_left_press", "ev_global_right_press", "ev_global_middle_press",
                  "ev_global_left_release", "ev_global_right_release",
                  "ev_global_middle_release"});
    One("ev_mouse_wheel_up", 60);
    One("ev_mouse_wheel_down", 61);
    // Ten named events take 0 to 9, so user event n has the value 10 + n: "ev_user0" is 10 and
    // "ev_user15" is 25.
    Numbered(0, {"ev_outside", "ev_boundary", "ev_game_start", "ev_game_end", "ev_room_start",
                 "ev_room_end", "ev_no_more_lives", "ev_animation_end", "ev_end_of_path",
                 "ev_no_more_health", "ev_user0", "ev_user1", "ev_user2", "ev_user3", "ev_user4",
                 "ev_user5", "ev_user6", "ev_user7", "ev_user8", "ev_user9", "ev_user10",
                 "ev_user11", "ev_user12", "ev_user13", "ev_user14", "ev_user15"});
    One("ev_close_button", 30);
    One("ev_step_normal", 0);
    One("ev_step_begin", 1);
    One("ev_step_end", 2);
    if (newer) {
        Numbered(0, {"ev_gesture_tap", "ev_gesture_double_tap", "ev_gesture_drag_start",
                     "ev_gesture_dragging", "ev_gesture_drag_end", "ev_gesture_flick",
                     "ev_gesture_pinch_start", "ev_gesture_pinch_in", "ev_gesture_pinch_out",
                     "ev_gesture_pinch_end", "ev_gesture_rotate_start", "ev_gesture_rotating",
                     "ev_gesture_rotate_end"});
        // The same thirteen gestures in the same order as above, each 64 higher:
        // "ev_gesture_flick" is 5 and "ev_global_gesture_flick" is 69. Both lists must stay in
        // step for that offset to hold.
        Numbered(64, {"ev_global_gesture_tap", "ev_global_gesture_double_tap",
                      "ev_global_gesture_drag_start", "ev_global_gesture_dragging",
                      "ev_global_gesture_drag_end", "ev_global_gesture_flick",
                      "ev_global_gesture_pinch_start", "ev_global_gesture_pinch_in",
                      "ev_global_gesture_pinch_out", "ev_global_gesture_pinch_end",
                      "ev_global_gesture_rotate_start", "ev_global_gesture_rotating",
                      "ev_global_gesture_rotate_end"});
    }
    One("ev_async", 62);
    One("ev_dialog", 63);
    One("ev_gui", 64);
    // Skips 65 after "ev_gui", then runs from 66 to "ev_system_event" at 75.
    Numbered(66, {"ev_iap", "ev_cloud", "ev_networking", "ev_steam", "ev_social",
                  "ev_push_notification", "ev_save_load", "ev_audio_recording",
                  "ev_audio_playback", "ev_system_event"});

    One("ty_real", 0);
    One("ty_string", 1);
    // Only while library calls are allowed (not in a Steam run).
    if (!Switches_Get().steam && !Archive_SteamEnabled()) {
        // Both conditions are read at the moment of registration, so a later change to either
        // neither adds nor removes these names.
        One("dll_cdecl", 0);
        One("dll_stdcall", 1);
    }

    // Cursor values run downwards from 0, which Numbered cannot do, and -5 is left out.
    One("cr_default", 0);
    One("cr_none", -1);
    One("cr_arrow", -2);
    One("cr_cross", -3);
    One("cr_beam", -4);
    One("cr_size_nesw", -6);
    One("cr_size_ns", -7);
    One("cr_size_nwse", -8);
    One("cr_size_we", -9);
    One("cr_uparrow", -10);
    One("cr_hourglass", -11);
    One("cr_drag", -12);
    One("cr_nodrop", -13);
    One("cr_hsplit", -14);
    One("cr_vsplit", -15);
    One("cr_multidrag", -16);
    One("cr_sqlwait", -17);
    One("cr_no", -18);
    One("cr_appstart", -19);
    One("cr_help", -20);
    One("cr_handpoint", -21);
    One("cr_size_all", -22);

    // Fourteen shapes, 0 to 13. The ps_ and ef_ groups below each start from 0 as well.
    Numbered(0, {"pt_shape_pixel", "pt_shape_disk", "pt_shape_square", "pt_shape_line",
                 "pt_shape_star", "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere",
                 "pt_shape_flare", "pt_shape_spark", "pt_shape_explosion", "pt_shape_cloud",
                 "pt_shape_smoke", "pt_shape_snow"});

    One("ps_distr_linear", 0);
    One("ps_distr_gaussian", 1);
    One("ps_distr_invgaussian", 2);
    Numbered(0, {"ps_shape_rectangle", "ps_shape_ellipse", "ps_shape_diamond", "ps_shape_line"});
    One("ps_force_constant", 0);
    One("ps_force_linear", 1);
    One("ps_force_quadratic", 2);
    One("ps_deflect_vertical", 0);
    One("ps_deflect_horizontal", 1);
    One("ps_change_all", 0);
    One("ps_change_shape", 1);
    One("ps_change_motion", 2);

    Numbered(0, {"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup",
                 "ef_star", "ef_spark", "ef_flare", "ef_cloud", "ef_rain", "ef_snow"});

    Numbered(0, {"display_landscape", "display_portrait", "display_landscape_flipped",
                 "display_portrait_flipped"});

    AddOsTypes(newer);
    // Each value is the plain system value plus 65536: "os_linux" is 6 and "os_llvm_linux" is
    // 65542. "os_llvm_psp" keeps its place in both formats, as leaving it out would shift the
    // names after it.
    Numbered(65536, {"os_llvm_win32", "os_llvm_macosx", "os_llvm_psp", "os_llvm_ios",
                     "os_llvm_android", "os_llvm_symbian", "os_llvm_linux", "os_llvm_winphone"});

    Numbered(0, {"phy_joint_anchor_1_x", "phy_joint_anchor_1_y", "phy_joint_anchor_2_x",
                 "phy_joint_anchor_2_y", "phy_joint_reaction_force_x",
                 "phy_joint_reaction_force_y", "phy_joint_reaction_torque"});
    // Added with 8 before 7, so the pair stays outside the numbered runs on either side, which
    // cover 0 to 6 and 9 to 18.
    One("phy_joint_angle", 8);
    One("phy_joint_motor_speed", 7);
    Numbered(9, {"phy_joint_motor_torque", "phy_joint_max_motor_torque", "phy_joint_translation",
                 "phy_joint_speed", "phy_joint_motor_force", "phy_joint_max_motor_force",
                 "phy_joint_length_1", "phy_joint_length_2", "phy_joint_damping_ratio",
                 "phy_joint_frequency"});
    // One bit each, so the views can be combined: shapes with joints is 3, and all seven together
    // are 127.
    One("phy_debug_render_shapes", 1);
    One("phy_debug_render_joints", 2);
    One("phy_debug_render_coms", 4);
    One("phy_debug_render_aabb", 8);
    One("phy_debug_render_obb", 16);
    One("phy_debug_render_core_shapes", 32);
    One("phy_debug_render_collision_pairs", 64);

    One("matrix_view", 0);
    One("matrix_projection", 1);
    One("matrix_world", 2);

    Numbered(0, {"ov_friends", "ov_community", "ov_players", "ov_settings", "ov_gamegroup",
                 "ov_achievements"});

    One("lb_sort_none", 0);
    One("lb_sort_ascending", 1);
    One("lb_sort_descending", 2);
    Numbered(0, {"lb_disp_none", "lb_disp_numeric", "lb_disp_time_sec", "lb_disp_time_ms"});

    One("ugc_result_success", 1);
    One("ugc_filetype_community", 0);
    One("ugc_filetype_microtrans", 1);
    One("ugc_visibility_public", 0);
    One("ugc_visibility_friends_only", 1);
    One("ugc_visibility_private", 2);
    // These names have capitals in them. Constant_Find ignores case, but Constant_FindExact needs
    // the spelling given here.
    Numbered(0, {"ugc_query_RankedByVote", "ugc_query_RankedByPublicationDate",
                 "ugc_query_AcceptedForGameRankedByAcceptanceDate", "ugc_query_RankedByTrend",
                 "ugc_query_FavoritedByFriendsRankedByPublicationDate",
                 "ugc_query_CreatedByFriendsRankedByPublicationDate",
                 "ugc_query_RankedByNumTimesReported",
                 "ugc_query_CreatedByFollowedUsersRankedByPublicationDate",
                 "ugc_query_NotYetRated", "ugc_query_RankedByTotalVotesAsc",
                 "ugc_query_RankedByVotesUp", "ugc_query_RankedByTextSearch"});
    Numbered(0, {"ugc_sortorder_CreationOrderDesc", "ugc_sortorder_CreationOrderAsc",
                 "ugc_sortorder_TitleAsc", "ugc_sortorder_LastUpdatedDesc",
                 "ugc_sortorder_SubscriptionDateDesc", "ugc_sortorder_VoteScoreDesc",
                 "ugc_sortorder_ForModeration"});
    Numbered(0, {"ugc_list_Published", "ugc_list_VotedOn", "ugc_list_VotedUp",
                 "ugc_list_VotedDown", "ugc_list_WillVoteLater", "ugc_list_Favorited",
                 "ugc_list_Subscribed", "ugc_list_UsedOrPlayed", "ugc_list_Followed"});
    Numbered(0, {"ugc_match_Items", "ugc_match_Items_Mtx", "ugc_match_Items_ReadyToUse",
                 "ugc_match_Collections", "ugc_match_Artwork", "ugc_match_Videos",
                 "ugc_match_Screenshots", "ugc_match_AllGuides", "ugc_match_WebGuides",
                 "ugc_match_IntegratedGuides", "ugc_match_UsableInGame",
                 "ugc_match_ControllerBindings"});

    One("timezone_local", 0);
    One("timezone_utc", 1);

    Numbered(0, {"buffer_fixed", "buffer_grow", "buffer_wrap", "buffer_fast", "buffer_vbuffer",
                 "buffer_network"});
    // Data types count from 1, unlike the buffer kinds above, so "buffer_u8" equals "buffer_grow".
    // "buffer_u64" sits after "buffer_string" at 12; moving it up to the other integers would
    // renumber the types between.
    Numbered(1, {"buffer_u8", "buffer_s8", "buffer_u16", "buffer_s16", "buffer_u32", "buffer_s32",
                 "buffer_f16", "buffer_f32", "buffer_f64", "buffer_bool", "buffer_string",
                 "buffer_u64", "buffer_text"});
    One("buffer_seek_start", 0);
    One("buffer_seek_relative", 1);
    One("buffer_seek_end", 2);

    // Starting at -1 leaves 0 for "device_ios_iphone" and puts "device_ios_ipad" at 2, the same
    // value as "device_tablet".
    Numbered(-1, {"device_ios_unknown", "device_ios_iphone", "device_ios_iphone_retina",
                  "device_ios_ipad", "device_ios_ipad_retina", "device_ios_iphone5"});
    One("device_emulator", 256);
    One("device_tablet", 2);

    // "browser_unknown" is 0, apart from "browser_not_a_browser" at -1; the last name,
    // "browser_ie_mobile", is 10.
    Numbered(-1, {"browser_not_a_browser", "browser_unknown", "browser_ie", "browser_firefox",
                  "browser_chrome", "browser_safari", "browser_safari_mobile", "browser_opera",
                  "browser_android_default", "browser_windows_store", "browser_tizen",
                  "browser_ie_mobile"});

    One("of_challenge_win", 0);
    One("of_challenge_lose", 1);
    One("of_challenge_tie", 2);

    One("leaderboard_type_number", 0);
    One("leaderboard_type_time_mins_secs", 1);

    // Ten values, 1002 to 1011.
    Numbered(1002, {"achievement_our_info", "achievement_friends_info",
                    "achievement_leaderboard_info", "achievement_achievement_info",
                    "achievement_pic_loaded", "achievement_challenge_completed",
                    "achievement_challenge_completed_by_remote", "achievement_challenge_received",
                    "achievement_challenge_list_received", "achievement_challenge_launched"});
    Numbered(0, {"achievement_filter_all_players", "achievement_filter_friends_only",
                 "achievement_filter_favorites_only", "achievement_filter_friends_alt"});
    One("achievement_type_achievement_challenge", 0);
    One("achievement_type_achievement_score", 1);

    // The unknown type takes -1, so the real asset types run from "asset_object" at 0 to
    // "asset_timeline" at 8.
    Numbered(-1, {"asset_unknown", "asset_object", "asset_sprite", "asset_sound", "asset_room",
                  "asset_background", "asset_path", "asset_script", "asset_font",
                  "asset_timeline"});

    // Counts from 1, so 0 matches none of these types.
    Numbered(1, {"ds_type_map", "ds_type_list", "ds_type_stack", "ds_type_queue", "ds_type_grid",
                 "ds_type_priority"});

    Numbered(0, {"fb_login_default", "fb_login_fallback_to_webview",
                 "fb_login_no_fallback_to_webview", "fb_login_forcing_webview",
                 "fb_login_use_system_account", "fb_login_forcing_safari"});
}

} // namespace

// Appends without clearing, so a second call would double the whole list unless Constant_FreeAll
// ran first. Constants added afterwards under the same names win over these in lookups. The system
// names go in twice, once inside the main list and once at the end.
void Constant_RegisterBuiltins()
{
    // Read once, so both passes over the system names agree on whether "os_psp" exists.
    const bool newer = Archive_NewerFormat();
    AddMainList(newer);
    // The platform list.
    AddOsTypes(newer);
}
