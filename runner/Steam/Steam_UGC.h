// Workshop items through the UGC interface: requests answered by events,
// notices of subscribed and installed items, and the folders of installed
// items let through for file writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Steam/Steam_Api.h"

void Steam_UGC_Init();
void Steam_UGC_Shutdown();

void UGC_AllowItemFolder(SteamPublishedFileId file);
void UGC_AddAllowedFolder(const char* folder, uint32_t state);
void UGC_AddDetailsToMap(const SteamUGCDetails_t& details, int32_t mapId);

// Requests: each returns the request id its event will carry.
int32_t UGC_CreateItem(SteamAppId consumerApp, int32_t fileType);
int32_t UGC_SubmitItemUpdate(SteamUgcUpdateHandle update, const char* changeNote);
int32_t UGC_SubscribeItem(SteamPublishedFileId file, bool subscribe);
int32_t UGC_RequestItemDetails(SteamPublishedFileId file, uint32_t maxAge);
int32_t UGC_SendQuery(SteamUgcQueryHandle query);
int32_t UGC_Download(SteamUgcHandle content, const char* destination);

int UGC_SetItemContent(SteamUgcUpdateHandle update, const char* folder);
int UGC_SetItemPreview(SteamUgcUpdateHandle update, const char* file);
int UGC_SetItemTags(SteamUgcUpdateHandle update, const std::vector<std::string>& tags);
int UGC_GetItemUpdateProgress(SteamUgcUpdateHandle update, int32_t mapId);
int UGC_GetSubscribedItems(int32_t listId);
int UGC_GetItemInstallInfo(SteamPublishedFileId file, int32_t mapId);
int UGC_GetItemUpdateInfo(SteamPublishedFileId file, int32_t mapId);

// A setter of an update or a query: true for a non-zero answer, false
// without the workshop interface.
bool UGC_SetItemTitle(SteamUgcUpdateHandle handle, const char* title);
bool UGC_SetItemDescription(SteamUgcUpdateHandle handle, const char* description);
bool UGC_SetItemVisibility(SteamUgcUpdateHandle handle, int32_t visibility);
bool UGC_SetCloudFileNameFilter(SteamUgcQueryHandle handle, const char* name);
bool UGC_SetMatchAnyTag(SteamUgcQueryHandle handle, bool any);
bool UGC_SetSearchText(SteamUgcQueryHandle handle, const char* text);
bool UGC_SetRankedByTrendDays(SteamUgcQueryHandle handle, uint32_t days);
bool UGC_AddRequiredTag(SteamUgcQueryHandle handle, const char* tag);
bool UGC_AddExcludedTag(SteamUgcQueryHandle handle, const char* tag);
bool UGC_SetReturnLongDescription(SteamUgcQueryHandle handle, bool on);
bool UGC_SetReturnTotalOnly(SteamUgcQueryHandle handle, bool on);
bool UGC_SetAllowCachedResponse(SteamUgcQueryHandle handle, uint32_t maxAge);
// The number of subscribed items, 0 without the workshop interface.
uint32_t UGC_NumSubscribedItems();
