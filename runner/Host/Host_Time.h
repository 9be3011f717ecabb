// The calendar of the host: wall-clock time and the conversions between
// Unix seconds and broken-down time, in UTC and in the local time zone. The
// runner's own limits on the range are applied by its callers.
#pragma once
#include <cstdint>
#include <ctime>

// Seconds since 1 January 1970 00:00:00 UTC.
int64_t Host_Time_Now();
// false when the platform cannot represent the instant.
bool Host_Time_BreakDownUtc(int64_t seconds, std::tm* out);
bool Host_Time_BreakDownLocal(int64_t seconds, std::tm* out);
// Normalises the fields in place and gives the seconds; -1 on failure (the
// instant one second before the epoch is reported as failure too).
int64_t Host_Time_ComposeUtc(std::tm* fields);
int64_t Host_Time_ComposeLocal(std::tm* fields);
