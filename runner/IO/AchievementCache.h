// The achievement cache: requests for a platform's achievement service kept
// in order in the save area, read when the builtins are registered and
// written at the end of the run. No service exists on this platform, so
// nothing adds entries and the file is carried from run to run unchanged.
#pragma once
#include <cstdint>

struct AchievementCacheEntry {
    int32_t kind;  // 1 posting; 2 and 3 other requests
    char* name;
    int32_t value;
};

// Empties the list (registration and tests).
void AchievementCache_Clear();
// Reads "playerachievementcache.dat" from the save area into an empty list.
void AchievementCache_Load();
// Appends an entry unless the list holds more than 2,048, then saves.
void AchievementCache_Add(int32_t kind, const char* name, int32_t value);
// Writes the list whole; an empty list writes nothing.
void AchievementCache_Save();
int32_t AchievementCache_Count();
const AchievementCacheEntry* AchievementCache_At(int32_t index);
// The shutdown step: saves, then the platform's shutdown hook (none here).
void Platform_SaveAchievementCache();

// The service's state on this platform: never available.
bool Achievements_Available();
void Achievements_SetAvailable(bool available);
