// The Steam overlay, user and screenshot builtins, and the registration of
// the whole steam_ family, whose first step starts Steam.
#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "DataStructures/DsEntryPoints.h"
#include "Debug/Console.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Groups.h"
#include "Function/Function_SteamBuiltins.h"
#include "Function/Function_SteamResult.h"
#include "IO/AsyncRequest.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Events.h"
#include "Steam/Steam_LocalFile.h"
#include "Steam/Steam_Overlay.h"

using steam_result::Int64;
using steam_result::Real;
using steam_result::Text;

namespace {

ISteamFriends* Friends()
{
    return Steam_Interfaces() ? Steam_Interfaces()->friends : nullptr;
}

const char* TextOf(RValue* args, int index)
{
    const char* t = Arg_GetString(args, index);
    return t ? t : "";
}

} // namespace

FUNCTION_BUILTIN(F_SteamInitialised)
{
    Real(result, Steam_IsInitialised() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamActivateOverlay)
{
    STEAM_OR_REAL(-1);
    static const char* const kDialogs[] = {"Friends",  "Community",         "Players",
                                           "Settings", "OfficialGameGroup", "Achievements"};
    const int32_t index = Arg_GetInt32(args, 0);
    ISteamFriends* friends = Friends();
    if (index < 0 || index > 5 || !friends) return Real(result, 0);
    friends->ActivateGameOverlay(kDialogs[index]);
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamIsOverlayEnabled)
{
    STEAM_OR_REAL(-1);
    ISteamUtils* utils = Steam_Interfaces() ? Steam_Interfaces()->utils : nullptr;
    Real(result, utils && utils->IsOverlayEnabled() == 1 ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamIsOverlayActivated)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_OverlayActive() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamActivateOverlayBrowser)
{
    STEAM_OR_REAL(0);
    ISteamFriends* friends = Friends();
    if (!friends) return Real(result, 0);
    friends->ActivateGameOverlayToWebPage(TextOf(args, 0));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamActivateOverlayUser)
{
    STEAM_OR_REAL(0);
    ISteamFriends* friends = Friends();
    if (!friends) return Real(result, 0);
    friends->ActivateGameOverlayToUser(TextOf(args, 0), uint64_t(Arg_GetInt64(args, 1)));
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamActivateOverlayStore)
{
    STEAM_OR_REAL(0);
    ISteamFriends* friends = Friends();
    if (!friends) return Real(result, 0);
    friends->ActivateGameOverlayToStore(Arg_GetUInt32(args, 0), 0);
    Real(result, 1);
}

FUNCTION_BUILTIN(F_SteamGetPersonaName)
{
    STEAM_OR_EMPTY();
    ISteamFriends* friends = Friends();
    if (!friends) return Text(result, "Unknown");
    const char* name = friends->GetPersonaName();
    Text(result, name ? name : "");
}

FUNCTION_BUILTIN(F_SteamGetUserPersonaName)
{
    STEAM_OR_REAL(0);
    const SteamId user = uint64_t(Arg_GetInt64(args, 0));
    ISteamFriends* friends = Friends();
    const int32_t id = AsyncRequest_TakeNextId();
    if (friends && !friends->RequestUserInformation(user, true)) {
        const char* name = friends->GetFriendPersonaName(user);
        const int32_t map = DsMap_CreateFromPairs({{"id", double(id), nullptr},
                                                   {"event_type", 0, "user_persona_name"},
                                                   {"persona_name", 0, name ? name : ""}});
        Steam_MapAddUInt64(map, "steamid", user);
        Steam_PostEvent(map);
    }
    Real(result, id);
}

FUNCTION_BUILTIN(F_SteamIsUserLoggedOn)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_LoggedOn() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamGetUserSteamId)
{
    STEAM_OR_INT64(-1);
    Int64(result, int64_t(Steam_UserId()));
}

FUNCTION_BUILTIN(F_SteamGetUserAccountId)
{
    STEAM_OR_REAL(-1);
    Real(result, uint32_t(Steam_UserId()));
}

FUNCTION_BUILTIN(F_SteamGetAppId)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_AppId());
}

FUNCTION_BUILTIN(F_SteamCurrentGameLanguage)
{
    STEAM_OR_EMPTY();
    ISteamApps* apps = Steam_Interfaces() ? Steam_Interfaces()->apps : nullptr;
    const char* text = apps ? apps->GetCurrentGameLanguage() : nullptr;
    Text(result, text ? text : "");
}

FUNCTION_BUILTIN(F_SteamAvailableLanguages)
{
    STEAM_OR_EMPTY();
    ISteamApps* apps = Steam_Interfaces() ? Steam_Interfaces()->apps : nullptr;
    const char* text = apps ? apps->GetAvailableGameLanguages() : nullptr;
    Text(result, text ? text : "");
}

FUNCTION_BUILTIN(F_SteamIsScreenshotRequested)
{
    STEAM_OR_REAL(-1);
    Real(result, Steam_TakeScreenshotRequest() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamSendScreenshot)
{
    STEAM_OR_REAL(-1);
    const char* name = TextOf(args, 0);
    const std::string path = Steam_FindLocalFile(name);
    if (path.empty()) {
        g_OutputConsole->Output("steam_send_screenshot: failed to find file %s\n", name);
        return Real(result, -1);
    }
    ISteamScreenshots* shots = Steam_Interfaces() ? Steam_Interfaces()->screenshots : nullptr;
    if (!shots) return Real(result, -1);
    Real(result, shots->AddScreenshotToLibrary(path.c_str(), nullptr, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

void Steam_RegisterBuiltins()
{
    Steam_Init();
    Builtin_Register("steam_activate_overlay", F_SteamActivateOverlay, 1, 0);
    Builtin_Register("steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0, 0);
    Builtin_Register("steam_is_overlay_activated", F_SteamIsOverlayActivated, 0, 0);
    Builtin_Register("steam_get_persona_name", F_SteamGetPersonaName, 0, 0);
    Builtin_Register("steam_initialised", F_SteamInitialised, 0, 0);
    Builtin_Register("steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0, 0);
    Builtin_Register("steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0, 0);
    Builtin_Register("steam_file_persisted", F_SteamFilePersisted, 1, 0);
    Builtin_Register("steam_get_quota_total", F_SteamGetQuotaTotal, 0, 0);
    Builtin_Register("steam_get_quota_free", F_SteamGetQuotaFree, 0, 0);
    Builtin_Register("steam_file_write", F_SteamFileWrite, 3, 0);
    Builtin_Register("steam_file_write_file", F_SteamFileWriteFile, 2, 0);
    Builtin_Register("steam_file_read", F_SteamFileRead, 1, 0);
    Builtin_Register("steam_file_delete", F_SteamFileDelete, 1, 0);
    Builtin_Register("steam_file_exists", F_SteamFileExists, 1, 0);
    Builtin_Register("steam_file_size", F_SteamFileSize, 1, 0);
    Builtin_Register("steam_file_share", F_SteamFileShare, 1, 0);
    Builtin_Register("steam_publish_workshop_file", F_SteamPublishWorkshopFile, 4, 0);
    Builtin_Register("steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0, 0);
    Builtin_Register("steam_send_screenshot", F_SteamSendScreenshot, 3, 0);
    Builtin_Register("steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0, 0);
    Builtin_Register("steam_get_user_steam_id", F_SteamGetUserSteamId, 0, 0);
    Builtin_Register("steam_current_game_language", F_SteamCurrentGameLanguage, 1, 0);
    Builtin_Register("steam_available_languages", F_SteamAvailableLanguages, 1, 0);
    Builtin_Register("steam_activate_overlay_browser", F_SteamActivateOverlayBrowser, 1, 0);
    Builtin_Register("steam_activate_overlay_user", F_SteamActivateOverlayUser, 2, 0);
    Builtin_Register("steam_activate_overlay_store", F_SteamActivateOverlayStore, 1, 0);
    Builtin_Register("steam_get_user_persona_name", F_SteamGetUserPersonaName, 1, 0);
    Builtin_Register("steam_set_achievement", F_SteamSetAchievement, 1, 0);
    Builtin_Register("steam_get_achievement", F_SteamGetAchievement, 1, 0);
    Builtin_Register("steam_clear_achievement", F_SteamClearAchievement, 1, 0);
    Builtin_Register("steam_set_stat_int", F_SteamSetStatInt, 2, 0);
    Builtin_Register("steam_set_stat_float", F_SteamSetStatFloat, 2, 0);
    Builtin_Register("steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3, 0);
    Builtin_Register("steam_get_stat_int", F_SteamGetStatInt, 1, 0);
    Builtin_Register("steam_get_stat_float", F_SteamGetStatFloat, 1, 0);
    Builtin_Register("steam_get_stat_avg_rate", F_SteamGetStatFloat, 1, 0);
    Builtin_Register("steam_reset_all_stats", F_SteamResetAllStats, 0, 0);
    Builtin_Register("steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0, 0);
    Builtin_Register("steam_stats_ready", F_SteamStatsReady, 0, 0);
    Builtin_Register("steam_create_leaderboard", F_SteamCreateLeaderboard, 3, 0);
    Builtin_Register("steam_upload_score", F_SteamUploadScore, 2, 0);
    Builtin_Register("steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3, 0);
    Builtin_Register("steam_download_scores", F_SteamDownloadScores, 3, 0);
    Builtin_Register("steam_download_friends_scores", F_SteamDownloadFriendsScores, 1, 0);
    Builtin_Register("steam_upload_score_buffer", F_SteamUploadScoreBuffer, 3, 0);
    Builtin_Register("steam_upload_score_ext", F_SteamUploadScoreExt, 3, 0);
    Builtin_Register("steam_upload_score_buffer_ext", F_SteamUploadScoreBufferExt, 4, 0);
    Builtin_Register("steam_get_app_id", F_SteamGetAppId, 0, 0);
    Builtin_Register("steam_get_user_account_id", F_SteamGetUserAccountId, 0, 0);
    Builtin_Register("steam_ugc_download", F_SteamUgcDownload, 2, 0);
    Builtin_Register("steam_ugc_create_item", F_SteamUgcCreateItem, 2, 0);
    Builtin_Register("steam_ugc_start_item_update", F_SteamUgcStartItemUpdate, 2, 0);
    Builtin_Register("steam_ugc_set_item_title", F_SteamUgcSetItemTitle, 2, 0);
    Builtin_Register("steam_ugc_set_item_description", F_SteamUgcSetItemDescription, 2, 0);
    Builtin_Register("steam_ugc_set_item_visibility", F_SteamUgcSetItemVisibility, 2, 0);
    Builtin_Register("steam_ugc_set_item_tags", F_SteamUgcSetItemTags, 2, 0);
    Builtin_Register("steam_ugc_set_item_content", F_SteamUgcSetItemContent, 2, 0);
    Builtin_Register("steam_ugc_set_item_preview", F_SteamUgcSetItemPreview, 2, 0);
    Builtin_Register("steam_ugc_submit_item_update", F_SteamUgcSubmitItemUpdate, 2, 0);
    Builtin_Register("steam_ugc_get_item_update_progress", F_SteamUgcGetItemUpdateProgress, 2, 0);
    Builtin_Register("steam_ugc_subscribe_item", F_SteamUgcSubscribeItem, 1, 0);
    Builtin_Register("steam_ugc_unsubscribe_item", F_SteamUgcUnsubscribeItem, 1, 0);
    Builtin_Register("steam_ugc_num_subscribed_items", F_SteamUgcNumSubscribedItems, 0, 0);
    Builtin_Register("steam_ugc_get_subscribed_items", F_SteamUgcGetSubscribedItems, 1, 0);
    Builtin_Register("steam_ugc_get_item_install_info", F_SteamUgcGetItemInstallInfo, 2, 0);
    Builtin_Register("steam_ugc_get_item_update_info", F_SteamUgcGetItemUpdateInfo, 2, 0);
    Builtin_Register("steam_ugc_request_item_details", F_SteamUgcRequestItemDetails, 2, 0);
    Builtin_Register("steam_ugc_create_query_user", F_SteamUgcCreateQueryUser, 4, 0);
    Builtin_Register("steam_ugc_create_query_user_ex", F_SteamUgcCreateQueryUserEx, 7, 0);
    Builtin_Register("steam_ugc_create_query_all", F_SteamUgcCreateQueryAll, 3, 0);
    Builtin_Register("steam_ugc_create_query_all_ex", F_SteamUgcCreateQueryAllEx, 5, 0);
    Builtin_Register("steam_ugc_query_set_cloud_filename_filter", F_SteamUgcQuerySetCloudFilenameFilter, 2, 0);
    Builtin_Register("steam_ugc_query_set_match_any_tag", F_SteamUgcQuerySetMatchAnyTag, 2, 0);
    Builtin_Register("steam_ugc_query_set_search_text", F_SteamUgcQuerySetSearchText, 2, 0);
    Builtin_Register("steam_ugc_query_set_ranked_by_trend_days", F_SteamUgcQuerySetRankedByTrendDays, 2, 0);
    Builtin_Register("steam_ugc_query_add_required_tag", F_SteamUgcQueryAddRequiredTag, 2, 0);
    Builtin_Register("steam_ugc_query_add_excluded_tag", F_SteamUgcQueryAddExcludedTag, 2, 0);
    Builtin_Register("steam_ugc_query_set_return_long_description", F_SteamUgcQuerySetReturnLongDescription, 2, 0);
    Builtin_Register("steam_ugc_query_set_return_total_only", F_SteamUgcQuerySetReturnTotalOnly, 2, 0);
    Builtin_Register("steam_ugc_query_set_allow_cached_response", F_SteamUgcQuerySetAllowCachedResponse, 2, 0);
    Builtin_Register("steam_ugc_send_query", F_SteamUgcSendQuery, 1, 0);
}
