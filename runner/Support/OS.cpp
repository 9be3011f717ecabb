#include "Support/OS.h"

#include "Host/Host_OsVersion.h"

void OS_SetAllowedOrientations(int, int, int, int) {}

double OS_GetVersion()
{
    int major = 0, minor = 0;
    if (!Host_GetOsVersion(major, minor)) return -1;
    return double(major) * 65536.0 + double(minor);
}

double OS_GetDeviceType()
{
    return -1;
}
