// Builtins of services that exist only on other platforms: advertising,
// clickable overlays, the social network, the mobile game network, device
// sensors and permissions, analytics and phone tiles. Scripts written for
// those platforms run unchanged: each answers a fixed value, a console line
// or nothing. "Hooks" read their arguments as the service would (so a wrong
// kind is reported as usual) and hand them to nothing.
#include <cstdio>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Report.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "Run/Options.h"
#include "Support/OS.h"

namespace {

// An exclusive bound: slot 4 is accepted and slot 5 is reported.
constexpr int kAdSlots = 5;
// Carries its own line break, so it is printed through a bare "%s".
constexpr const char* kNoPhone = "Windows Phone functionality not supported on this platform\n";

// A slot outside 0-4 is reported; a missing argument reads as slot 0.
bool ValidAdSlot(int32_t argc, const RValue* args, int index)
{
    // The count is tested before the read because Zunder_DisableAds is registered with no
    // arguments and reaches this with index 0; it then counts as slot 0.
    const int32_t slot = argc > index ? Arg_GetInt32(args, index) : 0;
    if (slot >= 0 && slot < kAdSlots) return true;
    Error_ReportRuntime("Illegal advertising slot number", false);
    return false;
}

// The values are dropped; reading them is the whole effect. The loop follows argc, so one handler
// serves both ads_enable with 3 arguments and Zunder_EnableAds with 5.
void ReadReals(int32_t argc, const RValue* args)
{
    for (int i = 0; i < argc; ++i) (void)Arg_GetReal(args, i);
}

// Reads at most count texts and never past argc. With count 1, ads_setup has its first argument
// read and its second left alone.
void ReadTexts(int32_t argc, const RValue* args, int count)
{
    for (int i = 0; i < argc && i < count; ++i) (void)Arg_GetString(args, i);
}

// Tests the exact kind and converts nothing, so a number does not pass as text.
bool IsString(const RValue* value)
{
    return RValue_Kind(value) == VALUE_STRING;
}

} // namespace

// Leaves the result untouched, so the script gets whatever the caller had put there before the
// call.
FUNCTION_BUILTIN(F_StubNothing) {}

FUNCTION_BUILTIN(F_StubZero)
{
    RValue_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_StubMinusOne)
{
    RValue_SetReal(result, -1);
}

FUNCTION_BUILTIN(F_StubEmptyText)
{
    RValue_SetString(result, "");
}

// Like the text hook below, it reads its arguments but writes no result.
FUNCTION_BUILTIN(F_StubRealHook)
{
    ReadReals(argc, args);
}

FUNCTION_BUILTIN(F_StubTextHook)
{
    ReadTexts(argc, args, 1);
}

// Answers 0 without reading its arguments, unlike the real and text hooks. The facebook_* calls
// using it take two to seven arguments, and a wrong kind among them goes unreported here.
FUNCTION_BUILTIN(F_StubZeroHook)
{
    RValue_SetReal(result, 0);
}

// The check runs only for the error it may report; whether the slot is valid or not, no result is
// written.
FUNCTION_BUILTIN(F_AdsDisable)
{
    if (ValidAdSlot(argc, args, 0)) return;
}

FUNCTION_BUILTIN(F_AdsMove)
{
    // The slot is the third argument but is checked first, so a bad slot gives its own report and
    // the two numbers before it are not read.
    if (!ValidAdSlot(argc, args, 2)) return;
    (void)Arg_GetReal(args, 0), (void)Arg_GetReal(args, 1);
}

FUNCTION_BUILTIN(F_AdsGetDisplaySize)
{
    // Serves both width and height. A valid slot answers 0; a bad one is reported and the result
    // stays as it came.
    if (ValidAdSlot(argc, args, 0)) RValue_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_ShopLeaveRating)
{
    ReadTexts(argc, args, 4);
}

// The status never changes, so a script that polls for another state will not see one.
FUNCTION_BUILTIN(F_FacebookStatus)
{
    RValue_SetString(result, "IDLE");
}

// The result becomes a real; a real result keeps its value.
FUNCTION_BUILTIN(F_FacebookPermission)
{
    // The permission argument is not read, so the check and both request builtins answer alike for
    // any name.
    if (RValue_Kind(result) != VALUE_REAL) RValue_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_AchievementMapAchievement)
{
    ReadTexts(argc, args, 2);
}

FUNCTION_BUILTIN(F_AchievementMapLeaderboard)
{
    ReadTexts(argc, args, 2);
    // Read only when exactly three arguments came, which is what makes index 2 valid.
    if (argc == 3) (void)Arg_GetReal(args, 2);
}

FUNCTION_BUILTIN(F_OsPowersaveEnable)
{
    (void)Arg_GetBool(args, 0);
}

// 0 or less: the orientations the options file allowed; else the current
// one (always landscape here) as the only one allowed.
FUNCTION_BUILTIN(F_OsLockOrientation)
{
    // Set ahead of the branch, so locking and unlocking both answer 0.
    RValue_SetReal(result, 0);
    if (Arg_GetInt32(args, 0) <= 0) {
        // Starting at 0 means that an orientation the options call does not write counts as not
        // allowed. The order landscape, portrait, flipped landscape, flipped portrait must match
        // in both calls.
        int landscape = 0, portrait = 0, landscapeFlipped = 0, portraitFlipped = 0;
        Options_GetOrientations(landscape, portrait, landscapeFlipped, portraitFlipped);
        OS_SetAllowedOrientations(landscape, portrait, landscapeFlipped, portraitFlipped);
    } else {
        // Flipped landscape is switched off as well, so the display cannot turn half way round
        // while locked.
        OS_SetAllowedOrientations(1, 0, 0, 0);
    }
}

// The event name, then (text, number) pairs; an odd last argument is left
// out, and a pair of other kinds makes the call malformed.
FUNCTION_BUILTIN(F_AnalyticsEventExt)
{
    // The builtin is registered with -1 arguments, so the count has to be checked here before args
    // is indexed.
    if (argc < 1) return;
    (void)Arg_GetString(args, 0);
    // A pair needs the name and two more arguments. With just two arguments the second is ignored
    // without a message.
    if (argc < 3) return;
    // Integer division drops the odd argument: 5 arguments give (5-1)/2 = 2 pairs, and 6 give 2 as
    // well, leaving args[5] unread.
    for (int32_t pair = 0; pair < (argc - 1) / 2; ++pair) {
        // The 1 skips the event name: pair 0 is args[1] and args[2], pair 1 is args[3] and
        // args[4].
        const RValue* key = &args[1 + 2 * pair];
        const RValue* value = &args[2 + 2 * pair];
        // Both kinds are compared exactly, without conversion: the text "5" in the number's place
        // is malformed. The first bad pair ends the call, so at most one message appears however
        // many pairs are wrong.
        if (!IsString(key) || RValue_Kind(value) != VALUE_REAL) {
            Error_Display("malformed analytics parameter must be string, number pair", false);
            return;
        }
    }
}

// The phone tiles taking one text: the usage line for anything else.
template <const char* Usage>
void PhoneTileText(RValue* result, int32_t argc, const RValue* args)
{
    // Written first, so the answer is 0 whether the arguments fit or not.
    RValue_SetReal(result, 0);
    // The count is tested before args[0] is touched. A number is not turned into text:
    // winphone_tile_title(5) prints the usage line. Both outcomes are console lines only, with no
    // error report.
    if (argc == 1 && IsString(&args[0]))
        OutputConsoleOutput("%s", kNoPhone);
    else
        OutputConsoleOutput("incorrect arguments to %s\n", Usage);
}

// A string literal cannot be a template argument, so the macro first gives the usage text a name
// at namespace scope. PHONE_TILE(F_PhoneTileTitle, ...) defines F_PhoneTileTitle_Usage and then
// the handler that passes it on. Each handler name can therefore be used only once.
#define PHONE_TILE(handler, usage)                                \
    constexpr char handler##_Usage[] = usage;                     \
    FUNCTION_BUILTIN(handler)                                     \
    {                                                             \
        PhoneTileText<handler##_Usage>(result, argc, args);       \
    }

// The usage text is what the script's author sees after "incorrect arguments to", so it has to
// spell the builtin's name as it is registered below.
PHONE_TILE(F_PhoneTileTitle, "winphone_tile_title( title )")
PHONE_TILE(F_PhoneTileBackTitle, "winphone_tile_back_title( title )")
PHONE_TILE(F_PhoneTileBackContent, "winphone_tile_back_content( content )")
PHONE_TILE(F_PhoneTileBackContentWide, "winphone_tile_back_content_wide( content )")
PHONE_TILE(F_PhoneTileFrontImage, "winphone_tile_front_image( filename )")
PHONE_TILE(F_PhoneTileFrontImageSmall, "winphone_tile_front_image_small( filename )")
PHONE_TILE(F_PhoneTileFrontImageWide, "winphone_tile_front_image_wide( filename )")
PHONE_TILE(F_PhoneTileBackImage, "winphone_tile_back_image( filename )")
PHONE_TILE(F_PhoneTileBackImageWide, "winphone_tile_back_image_wide( filename )")
PHONE_TILE(F_PhoneTileIconImage, "winphone_tile_icon_image( filename )")
PHONE_TILE(F_PhoneTileSmallIconImage, "winphone_tile_small_icon_image( filename )")
PHONE_TILE(F_PhoneTileSmallBackgroundImage, "winphone_tile_small_background_image( filename )")

FUNCTION_BUILTIN(F_PhoneTileNotice)
{
    // The argument is not looked at and no result is written, unlike the one-text tiles above,
    // which answer 0.
    OutputConsoleOutput("%s", kNoPhone);
}

// Prints the notice whatever its two arguments are, and answers 0.
FUNCTION_BUILTIN(F_PhoneTileWideContent)
{
    OutputConsoleOutput("%s", kNoPhone);
    RValue_SetReal(result, 0);
}

// Takes one to nine file names and checks its own count, being registered with -1 arguments.
FUNCTION_BUILTIN(F_PhoneTileCycleImages)
{
    RValue_SetReal(result, 0);
    // Only the first argument's kind is tested; the second to ninth may be of any kind. The lower
    // bound comes first so that args[0] exists when it is read.
    if (argc >= 1 && argc <= 9 && IsString(&args[0])) {
        OutputConsoleOutput("%s", kNoPhone);
        return;
    }
    OutputConsoleOutput(
        "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    // Reached for no arguments, for ten or more, and also when the first is not a string. Unlike
    // the one-text tiles, this one reports an error besides printing its usage line.
    Error_ReportRuntime("Illegal argument count", false);
}

// The third value is the argument count. It is -1 for analytics_event_ext and
// winphone_tile_cycle_images, which take a varying number and check argc themselves. Several names
// may share a handler, so changing one, above all F_StubZero or F_StubNothing, changes every
// builtin registered with it.
void Function_PlatformStubs_Register()
{
    Builtin_Register("ads_enable", F_StubRealHook, 3, 0);
    Builtin_Register("Zunder_EnableAds", F_StubRealHook, 5, 0);
    Builtin_Register("ads_disable", F_AdsDisable, 1, 0);
    // Takes no arguments, where ads_disable takes a slot; the shared handler falls back to slot 0.
    Builtin_Register("Zunder_DisableAds", F_AdsDisable, 0, 0);
    Builtin_Register("ads_move", F_AdsMove, 3, 0);
    Builtin_Register("ads_get_display_width", F_AdsGetDisplaySize, 1, 0);
    Builtin_Register("ads_get_display_height", F_AdsGetDisplaySize, 1, 0);
    Builtin_Register("ads_event", F_StubTextHook, 1, 0);
    Builtin_Register("ads_event_preload", F_StubTextHook, 1, 0);
    Builtin_Register("ads_setup", F_StubTextHook, 2, 0);
    Builtin_Register("ads_interstitial_available", F_StubZero, 0, 0);
    Builtin_Register("ads_interstitial_display", F_StubZero, 0, 0);
    Builtin_Register("ads_engagement_available", F_StubZero, 1, 0);
    Builtin_Register("ads_engagement_active", F_StubZero, 1, 0);
    Builtin_Register("ads_engagement_launch", F_StubNothing, 1, 0);
    Builtin_Register("ads_set_reward_callback", F_StubNothing, 1, 0);
    Builtin_Register("clickable_add", F_StubNothing, 6, 0);
    Builtin_Register("clickable_add_ext", F_StubNothing, 8, 0);
    Builtin_Register("clickable_change", F_StubNothing, 4, 0);
    Builtin_Register("clickable_change_ext", F_StubNothing, 5, 0);
    Builtin_Register("clickable_delete", F_StubNothing, 1, 0);
    Builtin_Register("clickable_exists", F_StubNothing, 1, 0);
    Builtin_Register("clickable_set_style", F_StubNothing, 2, 0);
    Builtin_Register("shop_leave_rating", F_ShopLeaveRating, 4, 0);
    Builtin_Register("Zunder_LeaveRating", F_ShopLeaveRating, 4, 0);
    Builtin_Register("facebook_init", F_StubZero, 0, 0);
    Builtin_Register("facebook_logout", F_StubZero, 0, 0);
    Builtin_Register("facebook_login", F_StubZeroHook, 2, 0);
    Builtin_Register("facebook_graph_request", F_StubZeroHook, 4, 0);
    Builtin_Register("facebook_dialog", F_StubZeroHook, 3, 0);
    Builtin_Register("facebook_post_message", F_StubZeroHook, 7, 0);
    Builtin_Register("facebook_send_invite", F_StubZeroHook, 5, 0);
    Builtin_Register("facebook_launch_offerwall", F_StubZero, 1, 0);
    Builtin_Register("facebook_status", F_FacebookStatus, 0, 0);
    Builtin_Register("facebook_user_id", F_StubEmptyText, 0, 0);
    Builtin_Register("facebook_accesstoken", F_StubEmptyText, 0, 0);
    Builtin_Register("facebook_check_permission", F_FacebookPermission, 1, 0);
    Builtin_Register("facebook_request_read_permissions", F_FacebookPermission, 1, 0);
    Builtin_Register("facebook_request_publish_permissions", F_FacebookPermission, 1, 0);
    Builtin_Register("openfeint_start", F_StubNothing, 0, 0);
    Builtin_Register("Zunder_OF_StartDashboard", F_StubNothing, 0, 0);
    // These mapping calls are registered here, among the openfeint_* names, and not by the
    // achievement family. Moving them there would shift the ids in between.
    Builtin_Register("achievement_map_achievement", F_AchievementMapAchievement, 2, 0);
    Builtin_Register("Zunder_OF_AddAchievement", F_AchievementMapAchievement, 2, 0);
    Builtin_Register("achievement_map_leaderboard", F_AchievementMapLeaderboard, 3, 0);
    Builtin_Register("Zunder_OF_AddLeaderboard", F_AchievementMapLeaderboard, 3, 0);
    Builtin_Register("openfeint_send_challenge", F_StubNothing, 3, 0);
    Builtin_Register("Zunder_OF_SendChallenge", F_StubNothing, 3, 0);
    Builtin_Register("openfeint_send_invite", F_StubNothing, 1, 0);
    Builtin_Register("Zunder_OF_SendInvite", F_StubNothing, 1, 0);
    Builtin_Register("openfeint_send_social", F_StubNothing, 3, 0);
    Builtin_Register("Zunder_OF_SendSocial", F_StubNothing, 3, 0);
    Builtin_Register("openfeint_set_url", F_StubNothing, 1, 0);
    Builtin_Register("Zunder_OF_SetURL", F_StubNothing, 1, 0);
    Builtin_Register("openfeint_send_result", F_StubNothing, 2, 0);
    Builtin_Register("Zunder_OF_SendChallengeResult", F_StubNothing, 2, 0);
    Builtin_Register("openfeint_accept_challenge", F_StubEmptyText, 0, 0);
    Builtin_Register("Zunder_OF_AcceptChallenge", F_StubEmptyText, 0, 0);
    Builtin_Register("Zunder_GetPlatform", F_StubZero, 0, 0);
    Builtin_Register("Zunder_GetCPUDetails", F_StubZero, 0, 0);
    Builtin_Register("Zunder_GetSessionKey", F_StubZero, 0, 0);
    // The one builtin here that answers -1; its neighbours answer 0.
    Builtin_Register("Zunder_GetDevice", F_StubMinusOne, 0, 0);
    Builtin_Register("device_get_tilt_x", F_StubZero, 0, 0);
    Builtin_Register("Zunder_GetTiltX", F_StubZero, 0, 0);
    Builtin_Register("device_get_tilt_y", F_StubZero, 0, 0);
    Builtin_Register("Zunder_GetTiltY", F_StubZero, 0, 0);
    Builtin_Register("device_get_tilt_z", F_StubZero, 0, 0);
    Builtin_Register("Zunder_GetTiltZ", F_StubZero, 0, 0);
    Builtin_Register("device_is_keypad_open", F_StubZero, 0, 0);
    Builtin_Register("Zunder_IsKeypadOpen", F_StubZero, 0, 0);
    Builtin_Register("os_request_permission", F_StubZero, 1, 0);
    Builtin_Register("os_check_permission", F_StubZero, 1, 0);
    Builtin_Register("os_powersave_enable", F_OsPowersaveEnable, 1, 0);
    Builtin_Register("os_lock_orientation", F_OsLockOrientation, 1, 0);
    Builtin_Register("analytics_event", F_StubTextHook, 1, 0);
    Builtin_Register("analytics_event_ext", F_AnalyticsEventExt, -1, 0);
    Builtin_Register("extension_stubfunc_real", F_StubZero, 0, 0);
    Builtin_Register("extension_stubfunc_string", F_StubEmptyText, 0, 0);
    Builtin_Register("winphone_tile_title", F_PhoneTileTitle, 1, 0);
    Builtin_Register("winphone_tile_back_title", F_PhoneTileBackTitle, 1, 0);
    Builtin_Register("winphone_tile_back_content", F_PhoneTileBackContent, 1, 0);
    Builtin_Register("winphone_tile_back_content_wide", F_PhoneTileBackContentWide, 1, 0);
    Builtin_Register("winphone_tile_front_image", F_PhoneTileFrontImage, 1, 0);
    Builtin_Register("winphone_tile_front_image_small", F_PhoneTileFrontImageSmall, 1, 0);
    Builtin_Register("winphone_tile_front_image_wide", F_PhoneTileFrontImageWide, 1, 0);
    Builtin_Register("winphone_tile_back_image", F_PhoneTileBackImage, 1, 0);
    Builtin_Register("winphone_tile_back_image_wide", F_PhoneTileBackImageWide, 1, 0);
    Builtin_Register("winphone_tile_icon_image", F_PhoneTileIconImage, 1, 0);
    Builtin_Register("winphone_tile_small_icon_image", F_PhoneTileSmallIconImage, 1, 0);
    Builtin_Register("winphone_tile_small_background_image", F_PhoneTileSmallBackgroundImage, 1, 0);
    Builtin_Register("winphone_tile_count", F_PhoneTileNotice, 1, 0);
    // Both spellings are registered, as scripts may use either.
    Builtin_Register("winphone_tile_background_color", F_PhoneTileNotice, 1, 0);
    Builtin_Register("winphone_tile_background_colour", F_PhoneTileNotice, 1, 0);
    Builtin_Register("winphone_tile_wide_content", F_PhoneTileWideContent, 2, 0);
    Builtin_Register("winphone_tile_cycle_images", F_PhoneTileCycleImages, -1, 0);
    // Runs last, so the console family's ids come straight after the phone tiles. A name added
    // anywhere above moves them, and those of the game switch family registered after this
    // function.
    Function_ConsoleStubs_Register();
}
