// Leaderboards addressed by name: the first use of a name starts a find
// (or find-or-create) request; uploads and downloads made before the answer
// wait in a queue and go out when the leaderboard is found.
#pragma once
#include <cstdint>

#include "Steam/Steam_Api.h"

struct HTTP_REQ_CONTEXT;

void Leaderboard_Init();
void Leaderboard_Shutdown();

bool Leaderboard_Find(const char* name, SteamLeaderboard* handle);
bool Leaderboard_FindOrCreate(const char* name, SteamLeaderboard* handle, int32_t sortMethod, int32_t displayType);
// Sends every waiting operation whose leaderboard is now known.
void Leaderboard_SendQueued();

// 1 when the request was made or the leaderboard is known; 0 when the user
// is not logged on.
int Leaderboard_Create(const char* name, int32_t sortMethod, int32_t displayType);
// The upload id, or -1 when the user is not logged on. A buffer id below 0
// means no details.
int32_t Leaderboard_UploadScore(const char* name, int32_t score, int32_t bufferId, bool force);
// Kind 0 global, 1 around the user, 2 friends. The request id, or -1.
int32_t Leaderboard_DownloadScores(const char* name, int32_t kind, int32_t start, int32_t end);
// The completion of a download's request context: the event map.
int Leaderboard_BuildDownloadEvent(HTTP_REQ_CONTEXT* context, void* userData, int* mapId);
