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

// The hooks of an achievement service, which this platform lacks; a service
// answers each hand-over later with AchievementCache_Report.
struct AchievementService {
    void (*post)(const char* name, int32_t value);       // kind 1
    void (*request)(int32_t kind, const char* name);    // kinds 2 and 3
};
// Null: no service (this platform).
void Achievements_SetService(const AchievementService* service);
// The per-step flush: while the service is available, hands the first entry
// over, waits for its answer, removes it on success or moves it to the end
// on failure and then rests 600 steps. An entry of an unknown kind is
// dropped and also starts the rest. Nothing while no service is available.
void AchievementCache_Update();
// The service's answer to the entry handed over (any thread).
void AchievementCache_Report(bool success);
// The flush state (0 idle, 1 waiting, 2 success, 3 failure, 4 resting) and
// the steps of rest left, for tests.
int32_t AchievementCache_FlushState();
int32_t AchievementCache_BackOff();
