/*
 * Answers questions about the system by forwarding to the host layer and the locale functions,
 * with fixed answers for the rest.
 */
#include "Support/OS.h"

#include "Host/Host_Network.h"
#include "Host/Host_OsVersion.h"
#include "Support/OS_Locale.h"

void OS_SetAllowedOrientations(int, int, int, int) {}

double OS_GetVersion()
{
    int major = 0, minor = 0;
    if (!Host_GetOsVersion(major, minor)) return -1;
    // Version 10.1 becomes 10 * 65536 + 1 = 655361.
    return double(major) * 65536.0 + double(minor);
}

double OS_GetDeviceType()
{
    return -1;
}

const char* OS_GetLanguage()
{
    return OS_LanguageOfLocale(OS_GetLocaleName());
}

std::string OS_GetRegion()
{
    return OS_RegionOfLocale(OS_GetLocaleName());
}

bool OS_IsNetworkConnected()
{
    return Host_IsNetworkConnected();
}
