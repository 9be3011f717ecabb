// The steam_ builtins: the overlay, user and app, the stats, achievements,
// leaderboards and cloud files as rows over Steam/Steam_User,
// Steam/Steam_Overlay, Steam/Steam_UserStats, Steam/Steam_Leaderboards and
// Steam/Steam_RemoteStorage; the workshop builtins still have their handlers
// (Function_SteamUGC.cpp).
// Registering the family is Steam's first step: it starts Steam.
#include <string>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Function/Bind.h"
#include "Function/Function_SteamResult.h"
#include "Function/Function_Groups.h"
#include "Function/Function_SteamBuiltins.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Leaderboards.h"
#include "Steam/Steam_Overlay.h"
#include "Steam/Steam_RemoteStorage.h"
#include "Steam/Steam_User.h"
#include "Steam/Steam_UserStats.h"

namespace {

using namespace bind;

// Every builtin of the family answers Answer while Steam is not running,
// before any argument is read.
template <int Answer>
struct SteamOr {
    static bool Runs(RValue* result)
    {
        if (Steam_IsInitialised()) return true;
        RValue_Release(result);
        RValue_SetReal(result, double(Answer));
        return false;
    }
};
// Empty text while Steam is not running.
struct SteamOrEmpty {
    static bool Runs(RValue* result)
    {
        if (Steam_IsInitialised()) return true;
        RValue_Release(result);
        RValue_SetString(result, "");
        return false;
    }
};
// The same, leaving the result as the call gave it.
struct SteamOrKeep {
    static bool Runs(RValue*) { return Steam_IsInitialised(); }
};

// Hand-written: it answers a 64-bit integer, which the rows do not.
FUNCTION_BUILTIN(F_SteamGetUserSteamId)
{
    STEAM_OR_INT64(-1);
    steam_result::Int64(result, int64_t(Steam_UserId()));
}

// Hand-written: the size is read only once the file is found.
FUNCTION_BUILTIN(F_SteamSendScreenshot)
{
    STEAM_OR_REAL(-1);
    const std::string path = SteamUser_FindScreenshot(Arg_GetString(args, 0));
    if (path.empty()) return steam_result::Real(result, -1);
    steam_result::Real(result, SteamUser_AddScreenshot(path, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

} // namespace

void Steam_RegisterBuiltins()
{
    Steam_Init();
    Bind<SteamUser_ActivateOverlay, SteamOr<-1>>("steam_activate_overlay", 1, 0);
    Bind<SteamUser_OverlayEnabled, SteamOr<-1>>("steam_is_overlay_enabled", 0, 0);
    Bind<Steam_OverlayActive, SteamOr<-1>>("steam_is_overlay_activated", 0, 0);
    Bind<SteamUser_PersonaName, SteamOrEmpty>("steam_get_persona_name", 0, 0);
    Bind<Steam_IsInitialised>("steam_initialised", 0, 0);
    Bind<SteamCloud_EnabledForApp, SteamOr<-1>>("steam_is_cloud_enabled_for_app", 0, 0);
    Bind<SteamCloud_EnabledForAccount, SteamOr<-1>>("steam_is_cloud_enabled_for_account", 0, 0);
    Bind<SteamCloud_Persisted, SteamOr<-1>>("steam_file_persisted", 1, 0);
    Bind<SteamCloud_QuotaTotal, SteamOr<-1>>("steam_get_quota_total", 0, 0);
    Bind<SteamCloud_QuotaFree, SteamOr<-1>>("steam_get_quota_free", 0, 0);
    Bind<SteamCloud_WriteText, SteamOr<-1>>("steam_file_write", 3, 0);
    Bind<SteamCloud_WriteFile, SteamOr<-1>>("steam_file_write_file", 2, 0);
    Bind<SteamCloud_Read, SteamOrEmpty>("steam_file_read", 1, 0);
    Bind<SteamCloud_Delete, SteamOr<-1>>("steam_file_delete", 1, 0);
    Bind<SteamCloud_Exists, SteamOr<-1>>("steam_file_exists", 1, 0);
    Bind<SteamCloud_Size, SteamOr<-1>>("steam_file_size", 1, 0);
    Bind<SteamCloud_Share, SteamOr<-1>>("steam_file_share", 1, 0);
    Bind<SteamCloud_PublishWorkshopFile, SteamOr<-1>>("steam_publish_workshop_file", 4, 0);
    Bind<Steam_TakeScreenshotRequest, SteamOr<-1>>("steam_is_screenshot_requested", 0, 0);
    Builtin_Register("steam_send_screenshot", F_SteamSendScreenshot, 3, 0);
    Bind<Steam_LoggedOn, SteamOr<-1>>("steam_is_user_logged_on", 0, 0);
    Builtin_Register("steam_get_user_steam_id", F_SteamGetUserSteamId, 0, 0);
    Bind<SteamUser_GameLanguage, SteamOrEmpty>("steam_current_game_language", 1, 0);
    Bind<SteamUser_AvailableLanguages, SteamOrEmpty>("steam_available_languages", 1, 0);
    Bind<SteamUser_OverlayToWebPage, SteamOr<0>>("steam_activate_overlay_browser", 1, 0);
    Bind<SteamUser_OverlayToUser, SteamOr<0>>("steam_activate_overlay_user", 2, 0);
    Bind<SteamUser_OverlayToStore, SteamOr<0>>("steam_activate_overlay_store", 1, 0);
    Bind<SteamUser_RequestPersonaName, SteamOr<0>>("steam_get_user_persona_name", 1, 0);
    Bind<SteamStats_SetAchievement, SteamOr<-1>>("steam_set_achievement", 1, 0);
    Bind<SteamStats_GetAchievement, SteamOr<-1>>("steam_get_achievement", 1, 0);
    Bind<SteamStats_ClearAchievement, SteamOr<-1>>("steam_clear_achievement", 1, 0);
    Bind<SteamStats_SetInt, SteamOr<-1>>("steam_set_stat_int", 2, 0);
    Bind<SteamStats_SetFloat, SteamOr<-1>>("steam_set_stat_float", 2, 0);
    Bind<SteamStats_SetAvgRate, SteamOr<-1>>("steam_set_stat_avg_rate", 3, 0);
    Bind<SteamStats_GetInt, SteamOr<-1>>("steam_get_stat_int", 1, 0);
    Bind<SteamStats_GetFloat, SteamOr<-1>>("steam_get_stat_float", 1, 0);
    Bind<SteamStats_GetFloat, SteamOr<-1>>("steam_get_stat_avg_rate", 1, 0);
    Bind<SteamStats_ResetAll, SteamOrKeep, Fixed<false>>("steam_reset_all_stats", 0, 0);
    Bind<SteamStats_ResetAll, SteamOrKeep, Fixed<true>>("steam_reset_all_stats_achievements", 0, 0);
    Bind<SteamStats_Ready, SteamOr<-1>>("steam_stats_ready", 0, 0);
    Bind<Leaderboard_Create, SteamOr<-1>>("steam_create_leaderboard", 3, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>, Text, Int, Fixed<-1>, Fixed<false>>("steam_upload_score", 2, 0);
    Bind<Leaderboard_DownloadScores, SteamOr<-1>, Text, Fixed<1>, Int, Int>("steam_download_scores_around_user", 3, 0);
    Bind<Leaderboard_DownloadScores, SteamOr<-1>, Text, Fixed<0>, Int, Int>("steam_download_scores", 3, 0);
    Bind<Leaderboard_DownloadScores, SteamOr<-1>, Text, Fixed<2>, Fixed<0>, Fixed<0>>("steam_download_friends_scores", 1, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>, Text, Int, Int, Fixed<false>>("steam_upload_score_buffer", 3, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>, Text, Int, Fixed<-1>, Bool>("steam_upload_score_ext", 3, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>>("steam_upload_score_buffer_ext", 4, 0);
    Bind<Steam_AppId, SteamOr<-1>>("steam_get_app_id", 0, 0);
    Bind<SteamUser_AccountId, SteamOr<-1>>("steam_get_user_account_id", 0, 0);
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
