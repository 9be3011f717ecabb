// The Steam workshop builtins: items, updates, subscriptions and queries.
#include <string>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/ValueArray.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_SteamBuiltins.h"
#include "Function/Function_SteamResult.h"
#include "Steam/Steam.h"
#include "Steam/Steam_UGC.h"

using steam_result::Int64;
using steam_result::Real;

namespace {

// Null when the interface table or its workshop entry is missing.
ISteamUGC* Ugc()
{
    return Steam_Interfaces() ? Steam_Interfaces()->ugc : nullptr;
}

// Reads item ids and the update and query handles. The cast keeps the bits, so a handle that a
// script holds as a negative integer returns to the same unsigned value; -1 becomes
// 0xFFFFFFFFFFFFFFFF.
uint64_t U64(RValue* args, int index)
{
    return uint64_t(Arg_GetInt64(args, index));
}

// Gives an empty text for a null string, for the calls that hand the pointer on directly.
const char* TextOf(RValue* args, int index)
{
    const char* t = Arg_GetString(args, index);
    return t ? t : "";
}

// A setter of an update or a query: 1 for any non-zero answer.
template <class F>
void Setter(RValue* result, F&& call)
{
    // The initialised check sits here, so the builtins built on this helper need none of their
    // own.
    STEAM_OR_REAL(-1);
    ISteamUGC* ugc = Ugc();
    // Without a workshop interface the call is not run and the answer is 0, the same as when Steam
    // refuses the setting.
    Real(result, ugc && call(ugc) ? 1 : 0);
}

} // namespace

FUNCTION_BUILTIN(F_SteamUgcCreateItem)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_CreateItem(Arg_GetUInt32(args, 0), Arg_GetInt32(args, 1)));
}

// Starts an update of item argument 1 in app argument 0 and returns the handle that the item
// setters and the submit take as their first argument.
FUNCTION_BUILTIN(F_SteamUgcStartItemUpdate)
{
    // Unlike most builtins here, this leaves the result slot as it was while Steam is not
    // initialised.
    STEAM_OR_KEEP();
    ISteamUGC* ugc = Ugc();
    // The handle uses all 64 bits, so it is stored as an integer and not as a real. The -1 for a
    // missing interface has the same bits as Steam's invalid update handle.
    Int64(result, ugc ? int64_t(ugc->StartItemUpdate(Arg_GetUInt32(args, 0), U64(args, 1))) : -1);
}

FUNCTION_BUILTIN(F_SteamUgcSetItemTitle)
{
    // The lambda captures args by reference, which holds because Setter runs it before returning.
    Setter(result, [&](ISteamUGC* u) { return u->SetItemTitle(U64(args, 0), TextOf(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcSetItemDescription)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetItemDescription(U64(args, 0), TextOf(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcSetItemVisibility)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetItemVisibility(U64(args, 0), Arg_GetInt32(args, 1)); });
}

// Gathers the tags into a vector of copies first, then hands the whole list to UGC_SetItemTags in
// one call.
FUNCTION_BUILTIN(F_SteamUgcSetItemTags)
{
    STEAM_OR_REAL(-1);
    std::vector<std::string> tags;
    // The first row of an array; any other value holds no texts.
    if (RValue_Kind(&args[1]) == VALUE_ARRAY && args[1].pArr && args[1].pArr->rowCount > 0) {
        const ValueArrayRow& row = args[1].pArr->rows[0];
        // A row without storage ends the loop at once, whatever its length says.
        for (int32_t i = 0; i < row.length && row.items; ++i) {
            // Values that are not strings are skipped and not converted: an array of "a", 5, "b"
            // gives the tags "a" and "b".
            if (RValue_Kind(&row.items[i]) != VALUE_STRING) continue;
            const char* t = RValue_GetText(&row.items[i]);
            // A string with null text still counts, as an empty tag.
            tags.emplace_back(t ? t : "");
        }
    }
    // Reached even with no tags gathered, so a non-array argument passes on an empty list.
    Real(result, UGC_SetItemTags(U64(args, 0), tags));
}

FUNCTION_BUILTIN(F_SteamUgcSetItemContent)
{
    STEAM_OR_REAL(-1);
    // The path is passed on without replacing a null, unlike the change note in
    // F_SteamUgcSubmitItemUpdate, which goes through TextOf.
    Real(result, UGC_SetItemContent(U64(args, 0), Arg_GetString(args, 1)));
}

FUNCTION_BUILTIN(F_SteamUgcSetItemPreview)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_SetItemPreview(U64(args, 0), Arg_GetString(args, 1)));
}

FUNCTION_BUILTIN(F_SteamUgcSubmitItemUpdate)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_SubmitItemUpdate(U64(args, 0), TextOf(args, 1)));
}

FUNCTION_BUILTIN(F_SteamUgcGetItemUpdateProgress)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_GetItemUpdateProgress(U64(args, 0), Arg_GetInt32(args, 1)));
}

// Subscribing and unsubscribing share UGC_SubscribeItem; the flag picks the direction.
FUNCTION_BUILTIN(F_SteamUgcSubscribeItem)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_SubscribeItem(U64(args, 0), true));
}

FUNCTION_BUILTIN(F_SteamUgcUnsubscribeItem)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_SubscribeItem(U64(args, 0), false));
}

FUNCTION_BUILTIN(F_SteamUgcNumSubscribedItems)
{
    STEAM_OR_REAL(-1);
    ISteamUGC* ugc = Ugc();
    // A missing interface counts as 0 subscriptions, while -1 is kept for Steam not being
    // initialised.
    Real(result, ugc ? ugc->GetNumSubscribedItems() : 0);
}

FUNCTION_BUILTIN(F_SteamUgcGetSubscribedItems)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_GetSubscribedItems(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_SteamUgcGetItemInstallInfo)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_GetItemInstallInfo(U64(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(F_SteamUgcGetItemUpdateInfo)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_GetItemUpdateInfo(U64(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(F_SteamUgcRequestItemDetails)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_RequestItemDetails(U64(args, 0), Arg_GetUInt32(args, 1)));
}

FUNCTION_BUILTIN(F_SteamUgcDownload)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_Download(U64(args, 0), TextOf(args, 1)));
}

// Lists items of the current user: the cast takes the account number from the low 32 bits of the
// Steam id. Arguments 0 to 2 are the list type, the matching type and the sort order, and argument
// 3 is the page. The creator app is passed as 0 and the consumer app is the running one.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryUser)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    Int64(result, ugc ? int64_t(ugc->CreateQueryUserUGCRequest(uint32_t(Steam_UserId()), Arg_GetInt32(args, 0),
                                                               Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), 0,
                                                               Steam_AppId(), Arg_GetUInt32(args, 3)))
                      : -1);
}

// The script names the account and both apps itself. They follow the page in the argument list, so
// Steam's order is rebuilt here: account from 4, creator app from 5, consumer app from 6 and page
// from 3.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryUserEx)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    Int64(result, ugc ? int64_t(ugc->CreateQueryUserUGCRequest(
                            Arg_GetUInt32(args, 4), Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                            Arg_GetInt32(args, 2), Arg_GetUInt32(args, 5), Arg_GetUInt32(args, 6),
                            Arg_GetUInt32(args, 3)))
                      : -1);
}

// Not tied to a user, so there is no account or sort order; the page moves to argument 2. The apps
// are filled in as in F_SteamUgcCreateQueryUser.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryAll)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    Int64(result, ugc ? int64_t(ugc->CreateQueryAllUGCRequest(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 0,
                                                              Steam_AppId(), Arg_GetUInt32(args, 2)))
                      : -1);
}

// As F_SteamUgcCreateQueryAll, with the creator app from argument 3 and the consumer app from
// argument 4; the page stays argument 2 though Steam takes it last.
FUNCTION_BUILTIN(F_SteamUgcCreateQueryAllEx)
{
    STEAM_OR_INT64(-1);
    ISteamUGC* ugc = Ugc();
    Int64(result, ugc ? int64_t(ugc->CreateQueryAllUGCRequest(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1),
                                                              Arg_GetUInt32(args, 3), Arg_GetUInt32(args, 4),
                                                              Arg_GetUInt32(args, 2)))
                      : -1);
}

// Like the other query setters below, takes a handle from one of the create-query builtins as
// argument 0. Steam accepts these settings only before the query is sent.
FUNCTION_BUILTIN(F_SteamUgcQuerySetCloudFilenameFilter)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetCloudFileNameFilter(U64(args, 0), TextOf(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQuerySetMatchAnyTag)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetMatchAnyTag(U64(args, 0), Arg_GetBool(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQuerySetSearchText)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetSearchText(U64(args, 0), TextOf(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQuerySetRankedByTrendDays)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetRankedByTrendDays(U64(args, 0), Arg_GetUInt32(args, 1)); });
}

// Adds one tag per call, so a script calls it again for each further tag; F_SteamUgcSetItemTags
// takes a whole array instead.
FUNCTION_BUILTIN(F_SteamUgcQueryAddRequiredTag)
{
    Setter(result, [&](ISteamUGC* u) { return u->AddRequiredTag(U64(args, 0), TextOf(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQueryAddExcludedTag)
{
    Setter(result, [&](ISteamUGC* u) { return u->AddExcludedTag(U64(args, 0), TextOf(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQuerySetReturnLongDescription)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetReturnLongDescription(U64(args, 0), Arg_GetBool(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQuerySetReturnTotalOnly)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetReturnTotalOnly(U64(args, 0), Arg_GetBool(args, 1)); });
}

FUNCTION_BUILTIN(F_SteamUgcQuerySetAllowCachedResponse)
{
    Setter(result, [&](ISteamUGC* u) { return u->SetAllowCachedResponse(U64(args, 0), Arg_GetUInt32(args, 1)); });
}

// Comes last in the query sequence: create the query, apply the setters, then send the same
// handle.
FUNCTION_BUILTIN(F_SteamUgcSendQuery)
{
    STEAM_OR_REAL(-1);
    Real(result, UGC_SendQuery(U64(args, 0)));
}
