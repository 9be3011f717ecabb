// The platform-neutral achievement and cloud builtins. No achievement or
// cloud service exists on this platform: postings are checked and ignored,
// and cloud saves hand out request ids whose results never arrive.
#include <cstdio>
#include <string>
#include <vector>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Console.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_Platform.h"
#include "IO/AchievementCache.h"
#include "IO/AsyncRequest.h"
#include "IO/File_Folders.h"
#include "IO/LoadSave.h"

namespace {

// Gives scripts the achievement and cloud names with handlers that check arguments and answer
// fixed numbers or a request id, but send nothing. Handlers that answer do so through Real, which
// releases the old value before writing the number, so a result can be set twice: first 0 as the
// failure answer, then the id on success. Registration first resets the achievement cache and
// marks the service unavailable, then maps many names onto these few handlers.
void Real(RValue* result, double value)
{
    RValue_Release(result);
    RValue_SetReal(result, value);
}

// Postings take a name and a number; the service hears them only while it
// is available, which it never is here.
FUNCTION_BUILTIN(F_AchievementPost)
{
    // Set before the checks, so that a refused call answers 0 as well.
    Real(result, 0);
    // The count comes first because the next check reads args[1].
    if (argc != 2) return Error_Runtime("Illegal argument count");
    // Only VALUE_REAL passes as the number; an integer or boolean kind is refused too.
    if (RValue_Kind(&args[0]) != VALUE_STRING || RValue_Kind(&args[1]) != VALUE_REAL)
        return Error_Runtime("Illegal argument type");
}

// Answers 0 after registration, which switches the availability flag off.
FUNCTION_BUILTIN(F_AchievementAvailable)
{
    Real(result, Achievements_Available() ? 1 : 0);
}

FUNCTION_BUILTIN(F_AchievementEvent)
{
    g_OutputConsole->Output("Calling F_Zunder_AchievementEvent\n");
    Real(result, 0);
}

// Shared by the queries and requests that must answer a number; the arguments are not looked at.
FUNCTION_BUILTIN(F_AchievementZero)
{
    Real(result, 0);
}

// Leaves the result exactly as the call started with it, unlike F_AchievementZero, which
// overwrites it with 0.
FUNCTION_BUILTIN(F_AchievementNothing) {}

// Cloud saves check that a text is among their two arguments.
bool CloudArgumentsOk(int32_t argc, RValue* args)
{
    // The cloud saves are registered with -1 as their count, and the exact number is checked here,
    // before args[1] is read.
    if (argc != 2) {
        Error_Runtime("Illegal argument count");
        return false;
    }
    // One text is enough, in either place: ("save.dat", 5) and (5, "note") pass, (5, 6) is
    // refused.
    if (RValue_Kind(&args[0]) != VALUE_STRING && RValue_Kind(&args[1]) != VALUE_STRING) {
        Error_Runtime("Illegal argument type");
        return false;
    }
    return true;
}

FUNCTION_BUILTIN(F_CloudFileSave)
{
    Real(result, 0);
    if (!CloudArgumentsOk(argc, args)) return;
    const char* name = Arg_GetString(args, 0);
    // Stays empty when there is no name or neither place has the file. A file in the save folder
    // wins over a bundled one of the same name.
    std::string path;
    if (name && LoadSave_SaveFileExists(name))
        path = LoadSave_MapWritePath(name);
    else if (name && LoadSave_BundleFileExists(name))
        path = LoadSave_MapReadPath(name);
    if (path.empty()) {
        g_OutputConsole->Output("ERROR!!! :: Failed to open file: %s\n", name ? name : "");
        return;
    }
    // Opening only proves that the file can be read; its contents are not used.
    FILE* f = File_OpenUtf8(path, "rb");
    if (!f) {
        g_OutputConsole->Output("ERROR!!! :: Failed to open file: %s\n", path.c_str());
        return;
    }
    // The platform's cloud hook would take the data here; there is none.
    std::fclose(f);
    // Reached only once the file was found and opened; the earlier returns keep the 0 set at the
    // start.
    Real(result, AsyncRequest_PeekNextId());
}

// Only the count and kinds of the arguments are checked; the text itself is not read.
FUNCTION_BUILTIN(F_CloudStringSave)
{
    Real(result, 0);
    if (!CloudArgumentsOk(argc, args)) return;
    Real(result, AsyncRequest_PeekNextId());
}

FUNCTION_BUILTIN(F_CloudSynchronise)
{
    Real(result, AsyncRequest_PeekNextId());
}

} // namespace

void Function_Achievement_Register()
{
    // Clearing must come before loading, or the entries just loaded would be thrown away.
    AchievementCache_Clear();
    AchievementCache_Load();
    Achievements_SetAvailable(false);
    // Several names share a handler, so changing one handler changes all its names:
    // F_AchievementPost alone serves five.
    Builtin_Register("achievement_available", F_AchievementAvailable, 0, 0);
    Builtin_Register("Zunder_AchievementsAvailable", F_AchievementAvailable, 0, 0);
    Builtin_Register("achievement_post", F_AchievementPost, -1, 0);
    Builtin_Register("Zunder_PostAchievement", F_AchievementPost, -1, 0);
    Builtin_Register("achievement_increment", F_AchievementPost, -1, 0);
    Builtin_Register("achievement_post_score", F_AchievementPost, -1, 0);
    Builtin_Register("Zunder_PostScore", F_AchievementPost, -1, 0);
    Builtin_Register("achievement_event", F_AchievementEvent, 1, 0);
    Builtin_Register("achievement_login_status", F_AchievementZero, 0, 0);
    Builtin_Register("Zunder_OF_IsOnline", F_AchievementZero, 0, 0);
    Builtin_Register("achievement_get_info", F_AchievementZero, 1, 0);
    Builtin_Register("achievement_load_leaderboard", F_AchievementZero, 4, 0);
    Builtin_Register("achievement_load_progress", F_AchievementZero, 0, 0);
    Builtin_Register("achievement_send_challenge", F_AchievementZero, 5, 0);
    // The names from here to the cloud group leave their result untouched, so moving one to
    // F_AchievementZero would change what scripts get back.
    Builtin_Register("achievement_login", F_AchievementNothing, 0, 0);
    Builtin_Register("Zunder_LoginAchievements", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_logout", F_AchievementNothing, 0, 0);
    Builtin_Register("Zunder_LogoutAchievements", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_reset", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_show_achievements", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_show_leaderboards", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_load_friends", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_get_challenges", F_AchievementNothing, 0, 0);
    Builtin_Register("achievement_show", F_AchievementNothing, 2, 0);
    Builtin_Register("achievement_get_pic", F_AchievementNothing, 1, 0);
    Builtin_Register("achievement_show_challenge_notifications", F_AchievementNothing, 3, 0);
    Builtin_Register("cloud_file_save", F_CloudFileSave, -1, 1);
    Builtin_Register("cloud_string_save", F_CloudStringSave, -1, 1);
    Builtin_Register("cloud_synchronise", F_CloudSynchronise, 0, 1);
}
