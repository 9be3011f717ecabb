// The platform-neutral achievement and cloud builtins (IO/Achievement_Script):
// no service exists here, so postings are checked and ignored and cloud
// saves hand out request ids whose results never arrive.
#include "Function/Bind.h"
#include "Function/Function_Platform.h"
#include "IO/AchievementCache.h"
#include "IO/Achievement_Script.h"
#include "IO/AsyncRequest.h"

namespace {

using namespace binding;

void SetZero(RValue* result)
{
    RValue_Release(result);
    RValue_SetReal(result, 0);
}

// A posting answers 0; a malformed one is a runtime error. The service
// would hear a well-formed one only while available, which it never is.
struct Posting {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        SetZero(result);
        (void)Achievement_PostingIsWellFormed(argc, args);
        return false;
    }
};
// A cloud save answers 0 unless it goes on; malformed arguments are a
// runtime error.
struct CloudSave {
    static bool Runs(RValue* result, int32_t argc, const RValue* args)
    {
        SetZero(result);
        return Cloud_ArgumentsAreWellFormed(argc, args);
    }
};

} // namespace

void Function_Achievement_Register()
{
    AchievementCache_Clear();
    AchievementCache_Load();
    Achievements_SetAvailable(false);
    Bind<Achievements_Available>("achievement_available", 0, 0);
    Bind<Achievements_Available>("Zunder_AchievementsAvailable", 0, 0);
    Bind<NoEffect, Posting>("achievement_post", -1, 0);
    Bind<NoEffect, Posting>("Zunder_PostAchievement", -1, 0);
    Bind<NoEffect, Posting>("achievement_increment", -1, 0);
    Bind<NoEffect, Posting>("achievement_post_score", -1, 0);
    Bind<NoEffect, Posting>("Zunder_PostScore", -1, 0);
    Bind<Achievement_Event>("achievement_event", 1, 0);
    Bind<Zero>("achievement_login_status", 0, 0);
    Bind<Zero>("Zunder_OF_IsOnline", 0, 0);
    Bind<Zero>("achievement_get_info", 1, 0);
    Bind<Zero>("achievement_load_leaderboard", 4, 0);
    Bind<Zero>("achievement_load_progress", 0, 0);
    Bind<Zero>("achievement_send_challenge", 5, 0);
    Bind<NoEffect>("achievement_login", 0, 0);
    Bind<NoEffect>("Zunder_LoginAchievements", 0, 0);
    Bind<NoEffect>("achievement_logout", 0, 0);
    Bind<NoEffect>("Zunder_LogoutAchievements", 0, 0);
    Bind<NoEffect>("achievement_reset", 0, 0);
    Bind<NoEffect>("achievement_show_achievements", 0, 0);
    Bind<NoEffect>("achievement_show_leaderboards", 0, 0);
    Bind<NoEffect>("achievement_load_friends", 0, 0);
    Bind<NoEffect>("achievement_get_challenges", 0, 0);
    Bind<NoEffect>("achievement_show", 2, 0);
    Bind<NoEffect>("achievement_get_pic", 1, 0);
    Bind<NoEffect>("achievement_show_challenge_notifications", 3, 0);
    Bind<Cloud_FileSave, CloudSave, Text>("cloud_file_save", -1, 1);
    Bind<AsyncRequest_PeekNextId, CloudSave>("cloud_string_save", -1, 1);
    Bind<AsyncRequest_PeekNextId>("cloud_synchronise", 0, 1);
}
