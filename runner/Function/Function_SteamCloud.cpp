// The Steam cloud-file and workshop-publishing builtins.
#include <algorithm>
#include <cstring>

#include "Code/ArgReaders.h"
#include "Function/Function_Builtin.h"
#include "Function/Function_SteamBuiltins.h"
#include "Function/Function_SteamResult.h"
#include "Steam/Steam.h"
#include "Steam/Steam_RemoteStorage.h"

using steam_result::Real;

namespace {

// Null when either the interface table or its storage entry is missing; the builtins that use it
// test for that before calling.
ISteamRemoteStorage* Storage()
{
    return Steam_Interfaces() ? Steam_Interfaces()->remoteStorage : nullptr;
}

} // namespace

// A missing storage interface reads as 0, the same as a disabled cloud; only an uninitialised
// Steam gives -1.
FUNCTION_BUILTIN(F_SteamIsCloudEnabledForApp)
{
    STEAM_OR_REAL(-1);
    ISteamRemoteStorage* s = Storage();
    Real(result, s && s->IsCloudEnabledForApp() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamIsCloudEnabledForAccount)
{
    STEAM_OR_REAL(-1);
    ISteamRemoteStorage* s = Storage();
    Real(result, s && s->IsCloudEnabledForAccount() ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamGetQuotaTotal)
{
    STEAM_OR_REAL(-1);
    // Both start at zero because GetQuota fills them through pointers and is skipped without a
    // storage interface; the answer is then 0.
    int32_t total = 0, available = 0;
    if (ISteamRemoteStorage* s = Storage()) s->GetQuota(&total, &available);
    Real(result, total);
}

FUNCTION_BUILTIN(F_SteamGetQuotaFree)
{
    STEAM_OR_REAL(-1);
    // Steam reports both figures in one call, so the total is fetched here too and dropped.
    int32_t total = 0, available = 0;
    if (ISteamRemoteStorage* s = Storage()) s->GetQuota(&total, &available);
    Real(result, available);
}

FUNCTION_BUILTIN(F_SteamFileWrite)
{
    STEAM_OR_REAL(-1);
    const char* data = Arg_GetString(args, 1);
    const int32_t size = Arg_GetInt32(args, 2);
    // Never more bytes than the text holds.
    const int32_t length = data ? int32_t(std::strlen(data)) : 0;
    // The script's size is limited to the text's length in bytes: for "hello", 10 becomes 5, 3
    // stays 3 and -3 becomes 0. A null text counts as length 0, which keeps the clamp's bounds in
    // order. The file name is passed on as read, without a null check.
    Real(result, SteamCloud_WriteData(Arg_GetString(args, 0), data ? data : "", std::clamp(size, 0, length)));
}

FUNCTION_BUILTIN(F_SteamFileWriteFile)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamCloud_WriteFile(Arg_GetString(args, 0), Arg_GetString(args, 1)));
}

// Gives empty text while Steam is not initialised, so a script cannot tell that case from a read
// that yields no text.
FUNCTION_BUILTIN(F_SteamFileRead)
{
    STEAM_OR_EMPTY();
    steam_result::Text(result, SteamCloud_Read(Arg_GetString(args, 0)));
}

FUNCTION_BUILTIN(F_SteamFileDelete)
{
    STEAM_OR_REAL(-1);
    ISteamRemoteStorage* s = Storage();
    const char* name = Arg_GetString(args, 0);
    // The tests run left to right, so a missing interface or a null name gives 0 before Steam is
    // called.
    Real(result, s && name && s->FileDelete(name) == 1 ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamFileExists)
{
    STEAM_OR_REAL(-1);
    ISteamRemoteStorage* s = Storage();
    const char* name = Arg_GetString(args, 0);
    Real(result, s && name && s->FileExists(name) == 1 ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamFileSize)
{
    STEAM_OR_REAL(-1);
    ISteamRemoteStorage* s = Storage();
    const char* name = Arg_GetString(args, 0);
    // 0 stands for a missing interface or a null name as well as for an empty file, so
    // F_SteamFileExists is needed to tell them apart.
    Real(result, s && name ? s->GetFileSize(name) : 0);
}

FUNCTION_BUILTIN(F_SteamFilePersisted)
{
    STEAM_OR_REAL(-1);
    ISteamRemoteStorage* s = Storage();
    const char* name = Arg_GetString(args, 0);
    Real(result, s && name && s->FilePersisted(name) ? 1 : 0);
}

FUNCTION_BUILTIN(F_SteamFileShare)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamCloud_Share(Arg_GetString(args, 0)));
}

// The four texts go on in script order and unchecked, so a null one reaches
// SteamCloud_PublishWorkshopFile as null.
FUNCTION_BUILTIN(F_SteamPublishWorkshopFile)
{
    STEAM_OR_REAL(-1);
    Real(result, SteamCloud_PublishWorkshopFile(Arg_GetString(args, 0), Arg_GetString(args, 1),
                                                Arg_GetString(args, 2), Arg_GetString(args, 3)));
}
