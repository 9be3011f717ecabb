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
