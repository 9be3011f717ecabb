/*
 * Converts between Unix seconds and calendar fields, using the reentrant calls that fill the
 * caller's own struct.
 */
#include "Host/Host_Time.h"

#include <time.h>

int64_t Host_Time_Now()
{
    return int64_t(time(nullptr));
}

bool Host_Time_BreakDownUtc(int64_t seconds, std::tm* out)
{
    const time_t t = time_t(seconds);
    return gmtime_r(&t, out) != nullptr;
}

bool Host_Time_BreakDownLocal(int64_t seconds, std::tm* out)
{
    const time_t t = time_t(seconds);
    return localtime_r(&t, out) != nullptr;
}

int64_t Host_Time_ComposeUtc(std::tm* fields)
{
    return int64_t(timegm(fields));
}

int64_t Host_Time_ComposeLocal(std::tm* fields)
{
    // mktime reads tm_isdst; a negative value lets it decide.
    return int64_t(mktime(fields));
}
