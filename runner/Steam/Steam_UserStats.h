// The user's stats and achievements: read and changed once the library has
// delivered the current values; every change marks them for the pump's store.
#pragma once
#include <cstdint>

void Steam_UserStats_Init();
void Steam_UserStats_Shutdown();
// The pump's deferred store: while ready and changed, one store request.
void Steam_UserStats_StoreIfChanged();

bool SteamStats_Ready();
// Setters: 1 when the library answered exactly 1 (the stats are then marked
// changed), else 0; 0 while the stats are not ready.
int SteamStats_SetAchievement(const char* name);
int SteamStats_ClearAchievement(const char* name);
int SteamStats_SetInt(const char* name, int32_t value);
int SteamStats_SetFloat(const char* name, float value);
int SteamStats_SetAvgRate(const char* name, float count, double length);
// Readers: the value, 0 when not ready or the read fails.
int SteamStats_GetAchievement(const char* name);
int32_t SteamStats_GetInt(const char* name);
float SteamStats_GetFloat(const char* name);
// Resets the stats (and the achievements too) and marks them changed.
void SteamStats_ResetAll(bool achievementsToo);
