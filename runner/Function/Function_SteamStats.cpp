// The Steam stats, achievement and leaderboard builtins.
#include "Code/ArgReaders.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_SteamBuiltins.h"
#include "Function/Function_SteamResult.h"
#include "Steam/Steam.h"
#include "Steam/Steam_Leaderboards.h"
#include "Steam/Steam_UserStats.h"

using steam_result::Real;

// -1 means Steam is not initialised, while 0 means it is but the stats are not ready yet.
FUNCTION_BUILTIN(F_SteamStatsReady)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_Ready() ? 1 : 0);
}

// The name is passed on as read, possibly null; the answer comes straight from
// SteamStats_SetAchievement, except for the -1 given while Steam is not initialised.
FUNCTION_BUILTIN(F_SteamSetAchievement)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_SetAchievement(Arg_GetString(args, 0)));
}

FUNCTION_BUILTIN(F_SteamGetAchievement)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_GetAchievement(Arg_GetString(args, 0)));
}

FUNCTION_BUILTIN(F_SteamClearAchievement)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_ClearAchievement(Arg_GetString(args, 0)));
}

FUNCTION_BUILTIN(F_SteamSetStatInt)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_SetInt(Arg_GetString(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(F_SteamSetStatFloat)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_SetFloat(Arg_GetString(args, 0), Arg_GetFloat(args, 1)));
}

// Argument 1 is read as a float but argument 2 as a double, so the two keep different precision on
// their way to SteamStats_SetAvgRate.
FUNCTION_BUILTIN(F_SteamSetStatAvgRate)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_SetAvgRate(Arg_GetString(args, 0), Arg_GetFloat(args, 1), Arg_GetReal(args, 2)));
}

// Once Steam is initialised, a stat whose value is -1 looks the same to the script as the
// not-initialised answer.
FUNCTION_BUILTIN(F_SteamGetStatInt)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_GetInt(Arg_GetString(args, 0)));
}

FUNCTION_BUILTIN(F_SteamGetStatFloat)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamStats_GetFloat(Arg_GetString(args, 0)));
}

// Writes no answer on either path: the result slot keeps what it held on entry. The false leaves
// achievements out of the reset.
FUNCTION_BUILTIN(F_SteamResetAllStats)
{
    STEAM_OR_KEEP();
    SteamStats_ResetAll(false);
}

// Same path as F_SteamResetAllStats, with the flag set so that achievements are reset as well.
FUNCTION_BUILTIN(F_SteamResetAllStatsAchievements)
{
    STEAM_OR_KEEP();
    SteamStats_ResetAll(true);
}

FUNCTION_BUILTIN(F_SteamCreateLeaderboard)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_Create(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

// The four upload builtins share Leaderboard_UploadScore. This one passes -1 in the place where
// the buffer forms pass a script argument, and false for the last flag.
FUNCTION_BUILTIN(F_SteamUploadScore)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_UploadScore(Arg_GetString(args, 0), Arg_GetInt32(args, 1), -1, false));
}

// Lets the script choose the last flag through argument 2, still with -1 in the buffer's place.
FUNCTION_BUILTIN(F_SteamUploadScoreExt)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_UploadScore(Arg_GetString(args, 0), Arg_GetInt32(args, 1), -1, Arg_GetBool(args, 2)));
}

FUNCTION_BUILTIN(F_SteamUploadScoreBuffer)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_UploadScore(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), false));
}

// The buffer takes argument 2 here, which moves the flag to argument 3; in F_SteamUploadScoreExt
// the flag is argument 2.
FUNCTION_BUILTIN(F_SteamUploadScoreBufferExt)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_UploadScore(Arg_GetString(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2),
                                         Arg_GetBool(args, 3)));
}

// The three download builtins differ in the second value passed: 0 here, 1 around the user and 2
// for friends. Arguments 1 and 2 give the range.
FUNCTION_BUILTIN(F_SteamDownloadScores)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_DownloadScores(Arg_GetString(args, 0), 0, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

FUNCTION_BUILTIN(F_SteamDownloadScoresAroundUser)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_DownloadScores(Arg_GetString(args, 0), 1, Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)));
}

// Takes only the board name; the range is passed as 0, 0 because a friends request has no range in
// Steam.
FUNCTION_BUILTIN(F_SteamDownloadFriendsScores)
{
    STEAM_OR_REAL(-1);
    Real(result, Leaderboard_DownloadScores(Arg_GetString(args, 0), 2, 0, 0));
}
