// The steam_ builtins: the overlay, user and app, the stats, achievements,
// leaderboards, cloud files and the workshop, as rows over Steam/Steam_User,
// Steam/Steam_Overlay, Steam/Steam_UserStats, Steam/Steam_Leaderboards,
// Steam/Steam_RemoteStorage and Steam/Steam_UGC.
// Registering the family is Steam's first step: it starts Steam.
#include <string>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Code/ValueArray.h"
#include "Function/Bind.h"
#include "Function/Function_SteamResult.h"
#include "Function/Function_Groups.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Leaderboards.h"
#include "Steam/Steam_Overlay.h"
#include "Steam/Steam_RemoteStorage.h"
#include "Steam/Steam_UGC.h"
#include "Steam/Steam_User.h"
#include "Steam/Steam_UserStats.h"

namespace {

using namespace binding;

// Every builtin of the family answers Answer while Steam is not running,
// before any argument is read.
template <int Answer>
struct SteamOr {
    // A row calls its function only when Runs returns true. On false the result set here is final,
    // so the Steam call behind the row never sees a missing client.
    static bool Runs(RValue* result)
    {
        if (Steam_IsInitialised()) return true;
        // The result is released before it is overwritten, so a value it still holds is given up
        // and not merely lost under the new number.
        RValue_Release(result);
        RValue_SetReal(result, double(Answer));
        return false;
    }
};
// Empty text while Steam is not running.
struct SteamOrEmpty {
    // Used by the rows that answer text, so a script gets a string whether Steam runs or not and
    // can join or compare it without checking the type first.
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
    // Used by the two reset rows. With Steam down they do nothing, and a caller cannot tell that
    // from the result, since nothing is written to it.
    static bool Runs(RValue*) { return Steam_IsInitialised(); }
};
// A workshop item, update or query handle: a 64-bit number.
struct Handle {
    // Marks a reader that uses up one script argument. Fixed readers supply a constant instead, so
    // the readers after them still line up with the script's own arguments.
    static constexpr bool kTakesArgument = true;
    // The argument is read as signed and then reinterpreted, which keeps all 64 bits. A script's
    // -1 becomes 0xFFFFFFFFFFFFFFFF, the value Steam itself uses for an invalid update or query
    // handle.
    static uint64_t Read(const RValue* args, int index, int32_t) { return uint64_t(Arg_GetInt64(args, index)); }
};

// The workshop's interface, for the builtins answering its 64-bit handles.
ISteamUGC* Ugc()
{
    // Null covers two cases: no interfaces at all, or interfaces without a workshop part. Callers
    // test the pointer before use and answer -1 for null.
    return Steam_Interfaces() ? Steam_Interfaces()->ugc : nullptr;
}

// The same signed-to-unsigned reading as Handle::Read, for the hand-written builtins, which take
// their arguments directly and not through a row.
uint64_t U64(RValue* args, int index)
{
    return uint64_t(Arg_GetInt64(args, index));
}

// Stays hand-written: it answers a 64-bit handle, which the rows do not.
FUNCTION_BUILTIN(F_SteamUgcStartItemUpdate)
{
    // This guard leaves the result alone while Steam is down, unlike the query builtins below,
    // whose guard answers a 64-bit -1.
    STEAM_OR_KEEP();
    ISteamUGC* ugc = Ugc();
    // Argument 0 is the 32-bit app id and argument 1 the 64-bit item id. The handle goes back as
    // signed 64 bits, so Steam's all-ones invalid handle reads as -1, the same answer as when
    // there is no workshop interface.
    steam_result::Int64(result, ugc ? int64_t(ugc->StartItemUpdate(Arg_GetUInt32(args, 0), U64(args, 1))) : -1);
}

// Stays hand-written: the tags are the texts of an array's first row.
FUNCTION_BUILTIN(F_SteamUgcSetItemTags)
{
    STEAM_OR_REAL(-1);
    std::vector<std::string> tags;
    // The first row of an array; any other value holds no texts.
    if (RValue_Kind(&args[1]) == VALUE_ARRAY && args[1].pArr && args[1].pArr->rowCount > 0) {
        // Only row 0 is looked at. In an array with more rows, the texts in the others are
        // ignored.
        const ValueArrayRow& row = args[1].pArr->rows[0];
        // A row without storage gives no tags, whatever its length says, because items is tested
        // along with the index.
        for (int32_t i = 0; i < row.length && row.items; ++i) {
            // Entries that are not strings are skipped, not converted: ["a", 3, "b"] gives the two
            // tags "a" and "b".
            if (RValue_Kind(&row.items[i]) != VALUE_STRING) continue;
            const char* t = RValue_GetText(&row.items[i]);
            // A string entry with no text behind it becomes an empty tag. Building a std::string
            // from a null pointer would be undefined behaviour.
            tags.emplace_back(t ? t : "");
        }
    }
    // The call is made even when no text was found, so a second argument that is not an array
    // passes on an empty tag list.
    steam_result::Real(result, UGC_SetItemTags(U64(args, 0), tags));
}

// Stays hand-written: it answers a 64-bit query handle, which the rows do not.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryUser)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    // The interface wants the 32-bit account id, which is the low half of the Steam id:
    // 0x0110000100001234 is cut to 0x00001234. The script gives list type, matching type, sort
    // order and page. The creator app is passed as 0 and the consumer app is the running one.
    steam_result::Int64(result, ugc ? int64_t(ugc->CreateQueryUserUGCRequest(uint32_t(Steam_UserId()), Arg_GetInt32(args, 0),
                                                               Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), 0,
                                                               Steam_AppId(), Arg_GetUInt32(args, 3)))
                      : -1);
}

// Stays hand-written: it answers a 64-bit query handle, which the rows do not.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryUserEx)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    // The script's order differs from the interface's. Arguments 0 to 2 are list type, matching
    // type and sort order, 3 is the page, 4 the account, and 5 and 6 the creator and consumer
    // apps. The interface takes the account first and the page last.
    steam_result::Int64(result, ugc ? int64_t(ugc->CreateQueryUserUGCRequest(
                            Arg_GetUInt32(args, 4), Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                            Arg_GetInt32(args, 2), Arg_GetUInt32(args, 5), Arg_GetUInt32(args, 6),
                            Arg_GetUInt32(args, 3)))
                      : -1);
}

// Stays hand-written: it answers a 64-bit query handle, which the rows do not.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryAll)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    // No account is involved here: query type, matching type and page come from the script, with
    // creator app 0 and the running app as consumer.
    steam_result::Int64(result, ugc ? int64_t(ugc->CreateQueryAllUGCRequest(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 0,
                                                              Steam_AppId(), Arg_GetUInt32(args, 2)))
                      : -1);
}

// Stays hand-written: it answers a 64-bit query handle, which the rows do not.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryAllEx)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    // Argument 2 is the page but goes last in the call, after the creator app (3) and consumer app
    // (4). Passing the arguments straight through would mix up pages and apps.
    steam_result::Int64(result, ugc ? int64_t(ugc->CreateQueryAllUGCRequest(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                              Arg_GetUInt32(args, 3), Arg_GetUInt32(args, 4),
                                                              Arg_GetUInt32(args, 2)))
                      : -1);
}

// Stays hand-written: it answers a 64-bit integer, which the rows do not.
FUNCTION_BUILTIN(F_SteamGetUserSteamId)
{
    STEAM_OR_INT64(-1);
    // A real would not do: a double holds whole numbers exactly only up to 2^53, while an
    // individual account's id lies above 2^56, so its low bits would be rounded away.
    steam_result::Int64(result, int64_t(Steam_UserId()));
}

// Stays hand-written: the size is read only once the file is found.
FUNCTION_BUILTIN(F_SteamSendScreenshot)
{
    STEAM_OR_REAL(-1);
    const std::string path = SteamUser_FindScreenshot(Arg_GetString(args, 0));
    // An empty path means the file was not found. The builtin answers -1 here, and the width and
    // height arguments are never read.
    if (path.empty()) return steam_result::Real(result, -1);
    steam_result::Real(result, SteamUser_AddScreenshot(path, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

} // namespace

void Steam_RegisterBuiltins()
{
    // The outcome is not looked at here. The rows are registered either way, and each guard asks
    // Steam_IsInitialised again at the time of the call.
    Steam_Init();
    // A row names the function, its guard, any readers, the script name and the number of script
    // arguments. Where no readers are listed, as here, Bind is left to choose them.
    Bind<SteamUser_ActivateOverlay, SteamOr<-1>>("steam_activate_overlay", 1, 0);
    Bind<SteamUser_OverlayEnabled, SteamOr<-1>>("steam_is_overlay_enabled", 0, 0);
    Bind<Steam_OverlayActive, SteamOr<-1>>("steam_is_overlay_activated", 0, 0);
    Bind<SteamUser_PersonaName, SteamOrEmpty>("steam_get_persona_name", 0, 0);
    // The one row without a guard: it reports the very state the guards test, and SteamOr<-1>
    // would replace its plain false with -1.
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
    // This row and the next three answer 0 when Steam is down, not -1 like most of the family.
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
    // An average-rate stat is set with its own call but read back as an ordinary float, so this
    // shares its function with steam_get_stat_float.
    Bind<SteamStats_GetFloat, SteamOr<-1>>("steam_get_stat_avg_rate", 1, 0);
    // Both resets are one function. The fixed flag decides whether achievements are cleared along
    // with the stats.
    Bind<SteamStats_ResetAll, SteamOrKeep, Fixed<false>>("steam_reset_all_stats", 0, 0);
    Bind<SteamStats_ResetAll, SteamOrKeep, Fixed<true>>("steam_reset_all_stats_achievements", 0, 0);
    Bind<SteamStats_Ready, SteamOr<-1>>("steam_stats_ready", 0, 0);
    Bind<Leaderboard_Create, SteamOr<-1>>("steam_create_leaderboard", 3, 0);
    // The upload rows share one function taking name, score, buffer and flag. Here -1 fills the
    // buffer's place and false the flag's. The third script argument is therefore the buffer in
    // steam_upload_score_buffer but the flag in steam_upload_score_ext.
    Bind<Leaderboard_UploadScore, SteamOr<-1>, Text, Int, Fixed<-1>, Fixed<false>>("steam_upload_score", 2, 0);
    // The fixed number is Steam's leaderboard request type: 0 global, 1 around the user, 2
    // friends. It takes no script argument, so steam_download_scores("best", 1, 10) calls the
    // function with "best", 0, 1, 10.
    Bind<Leaderboard_DownloadScores, SteamOr<-1>, Text, Fixed<1>, Int, Int>("steam_download_scores_around_user", 3, 0);
    Bind<Leaderboard_DownloadScores, SteamOr<-1>, Text, Fixed<0>, Int, Int>("steam_download_scores", 3, 0);
    // Steam ignores the range for a friends request, so the script gives none and zeros fill both
    // places.
    Bind<Leaderboard_DownloadScores, SteamOr<-1>, Text, Fixed<2>, Fixed<0>, Fixed<0>>("steam_download_friends_scores", 1, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>, Text, Int, Int, Fixed<false>>("steam_upload_score_buffer", 3, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>, Text, Int, Fixed<-1>, Bool>("steam_upload_score_ext", 3, 0);
    Bind<Leaderboard_UploadScore, SteamOr<-1>>("steam_upload_score_buffer_ext", 4, 0);
    Bind<Steam_AppId, SteamOr<-1>>("steam_get_app_id", 0, 0);
    Bind<SteamUser_AccountId, SteamOr<-1>>("steam_get_user_account_id", 0, 0);
    Bind<UGC_Download, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_download", 2, 0);
    Bind<UGC_CreateItem, SteamOr<-1>>("steam_ugc_create_item", 2, 0);
    // The handle answered here is what the item setters below take. They have to run before
    // steam_ugc_submit_item_update, which sends the collected changes.
    Builtin_Register("steam_ugc_start_item_update", F_SteamUgcStartItemUpdate, 2, 0);
    Bind<UGC_SetItemTitle, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_set_item_title", 2, 0);
    Bind<UGC_SetItemDescription, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_set_item_description", 2, 0);
    Bind<UGC_SetItemVisibility, SteamOr<-1>, Handle, Int>("steam_ugc_set_item_visibility", 2, 0);
    Builtin_Register("steam_ugc_set_item_tags", F_SteamUgcSetItemTags, 2, 0);
    Bind<UGC_SetItemContent, SteamOr<-1>, Handle, Text>("steam_ugc_set_item_content", 2, 0);
    Bind<UGC_SetItemPreview, SteamOr<-1>, Handle, Text>("steam_ugc_set_item_preview", 2, 0);
    Bind<UGC_SubmitItemUpdate, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_submit_item_update", 2, 0);
    Bind<UGC_GetItemUpdateProgress, SteamOr<-1>, Handle, Int>("steam_ugc_get_item_update_progress", 2, 0);
    // Subscribing and unsubscribing are one function, told apart by the fixed flag.
    Bind<UGC_SubscribeItem, SteamOr<-1>, Handle, Fixed<true>>("steam_ugc_subscribe_item", 1, 0);
    Bind<UGC_SubscribeItem, SteamOr<-1>, Handle, Fixed<false>>("steam_ugc_unsubscribe_item", 1, 0);
    Bind<UGC_NumSubscribedItems, SteamOr<-1>>("steam_ugc_num_subscribed_items", 0, 0);
    Bind<UGC_GetSubscribedItems, SteamOr<-1>>("steam_ugc_get_subscribed_items", 1, 0);
    Bind<UGC_GetItemInstallInfo, SteamOr<-1>, Handle, Int>("steam_ugc_get_item_install_info", 2, 0);
    Bind<UGC_GetItemUpdateInfo, SteamOr<-1>, Handle, Int>("steam_ugc_get_item_update_info", 2, 0);
    Bind<UGC_RequestItemDetails, SteamOr<-1>, Handle, UInt>("steam_ugc_request_item_details", 2, 0);
    // The counts on the hand-written rows must cover the highest index their handler reads: this
    // one reads up to args[3], the _ex form up to args[6], hence 4 and 7.
    Builtin_Register("steam_ugc_create_query_user", F_SteamUgcCreateQueryUser, 4, 0);
    Builtin_Register("steam_ugc_create_query_user_ex", F_SteamUgcCreateQueryUserEx, 7, 0);
    Builtin_Register("steam_ugc_create_query_all", F_SteamUgcCreateQueryAll, 3, 0);
    Builtin_Register("steam_ugc_create_query_all_ex", F_SteamUgcCreateQueryAllEx, 5, 0);
    // The rows from here on take a handle from one of the create_query builtins. Filters and
    // options must be set before steam_ugc_send_query, as Steam applies them when the request is
    // sent.
    Bind<UGC_SetCloudFileNameFilter, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_query_set_cloud_filename_filter", 2, 0);
    Bind<UGC_SetMatchAnyTag, SteamOr<-1>, Handle, Bool>("steam_ugc_query_set_match_any_tag", 2, 0);
    Bind<UGC_SetSearchText, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_query_set_search_text", 2, 0);
    Bind<UGC_SetRankedByTrendDays, SteamOr<-1>, Handle, UInt>("steam_ugc_query_set_ranked_by_trend_days", 2, 0);
    Bind<UGC_AddRequiredTag, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_query_add_required_tag", 2, 0);
    Bind<UGC_AddExcludedTag, SteamOr<-1>, Handle, TextOrEmpty>("steam_ugc_query_add_excluded_tag", 2, 0);
    Bind<UGC_SetReturnLongDescription, SteamOr<-1>, Handle, Bool>("steam_ugc_query_set_return_long_description", 2, 0);
    Bind<UGC_SetReturnTotalOnly, SteamOr<-1>, Handle, Bool>("steam_ugc_query_set_return_total_only", 2, 0);
    Bind<UGC_SetAllowCachedResponse, SteamOr<-1>, Handle, UInt>("steam_ugc_query_set_allow_cached_response", 2, 0);
    Bind<UGC_SendQuery, SteamOr<-1>, Handle>("steam_ugc_send_query", 1, 0);
}
