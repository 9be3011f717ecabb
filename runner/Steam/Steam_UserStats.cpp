/*
 * Gates the user's stats behind two flags shared through s_stats. Init registers the callbacks and
 * requests the current values; the reply sets statsReady, and until then setters and readers
 * answer 0 without calling the library. A successful setter sets statsChanged, which
 * Steam_UserStats_StoreIfChanged later turns into one store request, however many changes came
 * before it.
 */
#include "Steam/Steam_UserStats.h"

#include "Debug/Console.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Callback.h"
#include "Steam/Steam_Leaderboards.h"

namespace {

class UserStatCallbacks;

// Whether the stats arrived and changed since they were stored, and the
// callbacks that hear of them.
struct UserStatsState {
    bool statsReady = false;
    bool statsChanged = false;
    // Owned here: made by Steam_UserStats_Init, deleted by Steam_UserStats_Shutdown or by a
    // repeated Init.
    UserStatCallbacks* callbacks = nullptr;
};

UserStatsState s_stats;

ISteamUserStats* Stats()
{
    return Steam_Interfaces() ? Steam_Interfaces()->userStats : nullptr;
}

class UserStatCallbacks {
public:
    void OnStatsStored(UserStatsStored_t* data)
    {
        // Only reports the outcome; the changed mark is cleared in Steam_UserStats_StoreIfChanged,
        // when the request is accepted.
        if (!Steam_IsOurGame(data->gameId)) return;
        if (data->result == 1)
            Console_Output()->Output("StoreStats - success\n");
        else if (data->result == 8)
            Console_Output()->Output("StoreStats - some failed to validate\n");
        else
            Console_Output()->Output("Error storing stats\n");
    }
    void OnAchievementStored(UserAchievementStored_t* data)
    {
        if (!Steam_IsOurGame(data->gameId)) return;
        Console_Output()->Output("achievement store SUCCESS\n");
    }
    void OnStatsReceived(UserStatsReceived_t* data)
    {
        if (!Steam_IsOurGame(data->gameId)) return;
        if (data->result == 1) {
            Console_Output()->Output("Received stats and achievements from Steam\n");
            // Opens the gate for setters and readers. A failed reply leaves the flag as it was.
            s_stats.statsReady = true;
        } else {
            Console_Output()->Output("RequestStats - failed: %d\n", data->result);
        }
    }

    // The callbacks are bound to this object's address, so it must stay in place while they are in
    // use; that is why it lives on the heap and is not copied.
    CCallback<UserStatCallbacks, UserStatsStored_t> stored{this, &UserStatCallbacks::OnStatsStored};
    CCallback<UserStatCallbacks, UserAchievementStored_t> achievementStored{
        this, &UserStatCallbacks::OnAchievementStored};
    CCallback<UserStatCallbacks, UserStatsReceived_t> received{this, &UserStatCallbacks::OnStatsReceived};
};


// Every setter passes its answer through here, so a refused change never causes a store.
int Changed(uint8_t answer)
{
    if (answer != 1) return 0;
    s_stats.statsChanged = true;
    return 1;
}

} // namespace

void Steam_UserStats_Init()
{
    delete s_stats.callbacks;
    s_stats.callbacks = new UserStatCallbacks;
    Leaderboard_Init();
    s_stats.statsReady = false;
    s_stats.statsChanged = false;
    // Comes last: the callbacks must exist to hear the reply, and clearing the flags after the
    // request could wipe out a reply already noted.
    if (ISteamUserStats* stats = Stats()) stats->RequestCurrentStats();
}

void Steam_UserStats_Shutdown()
{
    delete s_stats.callbacks;
    s_stats.callbacks = nullptr;
    Leaderboard_Shutdown();
    s_stats.statsReady = false;
    s_stats.statsChanged = false;
}

void Steam_UserStats_StoreIfChanged()
{
    ISteamUserStats* stats = Stats();
    if (!s_stats.statsReady || !s_stats.statsChanged || !stats) return;
    Console_Output()->Output("StoreStats called\n");
    // Any answer but 1 keeps the mark, so the next call tries again.
    if (stats->StoreStats() == 1) s_stats.statsChanged = false;
}

bool SteamStats_Ready()
{
    return s_stats.statsReady;
}

int SteamStats_SetAchievement(const char* name)
{
    ISteamUserStats* stats = Stats();
    // The conditions are tested before Changed's argument is evaluated, so a null name or missing
    // interface neither reaches the library nor marks a change.
    return s_stats.statsReady && stats && name ? Changed(stats->SetAchievement(name)) : 0;
}

int SteamStats_ClearAchievement(const char* name)
{
    ISteamUserStats* stats = Stats();
    return s_stats.statsReady && stats && name ? Changed(stats->ClearAchievement(name)) : 0;
}

int SteamStats_SetInt(const char* name, int32_t value)
{
    ISteamUserStats* stats = Stats();
    return s_stats.statsReady && stats && name ? Changed(stats->SetStatInt(name, value)) : 0;
}

int SteamStats_SetFloat(const char* name, float value)
{
    ISteamUserStats* stats = Stats();
    return s_stats.statsReady && stats && name ? Changed(stats->SetStatFloat(name, value)) : 0;
}

int SteamStats_SetAvgRate(const char* name, float count, double length)
{
    ISteamUserStats* stats = Stats();
    return s_stats.statsReady && stats && name ? Changed(stats->UpdateAvgRateStat(name, count, length)) : 0;
}

int SteamStats_GetAchievement(const char* name)
{
    ISteamUserStats* stats = Stats();
    if (!s_stats.statsReady || !stats || !name) return 0;
    bool achieved = false;
    // Needs both a successful read and an unlocked achievement, so 0 can also mean that the read
    // failed.
    return stats->GetAchievement(name, &achieved) == 1 && achieved ? 1 : 0;
}

int32_t SteamStats_GetInt(const char* name)
{
    ISteamUserStats* stats = Stats();
    if (!s_stats.statsReady || !stats || !name) return 0;
    int32_t value = 0;
    return stats->GetStatInt(name, &value) == 1 ? value : 0;
}

float SteamStats_GetFloat(const char* name)
{
    ISteamUserStats* stats = Stats();
    if (!s_stats.statsReady || !stats || !name) return 0;
    float value = 0;
    return stats->GetStatFloat(name, &value) == 1 ? value : 0;
}

void SteamStats_ResetAll(bool achievementsToo)
{
    ISteamUserStats* stats = Stats();
    if (!s_stats.statsReady || !stats) return;
    stats->ResetAllStats(achievementsToo);
    // Marked whatever ResetAllStats answers, unlike the setters, so the next store sends the reset
    // values.
    s_stats.statsChanged = true;
}
