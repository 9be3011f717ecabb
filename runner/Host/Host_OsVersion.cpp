/*
 * Parses the release text from uname: "6.8.0-generic" gives major 6 and minor 8.
 */
#include "Host/Host_OsVersion.h"

#include <sys/utsname.h>

#include <cstdio>

bool Host_GetOsVersion(int& major, int& minor)
{
    struct utsname names;
    if (uname(&names) != 0) return false;
    major = 0;
    minor = 0;
    return std::sscanf(names.release, "%d.%d", &major, &minor) == 2;
}
