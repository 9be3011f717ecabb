// Dates as plain numbers: days since midnight of 30 December 1899 UTC with
// the time of day as the fraction. The time-zone setting (local at start)
// decides how an instant is broken into calendar fields and how fields are
// put together; a date value itself is always an absolute instant.
#pragma once
#include <cstdint>
#include <ctime>

// The broken-down forms refuse instants outside what the runner's calendar
// covers: from 31 December 1969 12:00:00 UTC to 1 January 3001 20:59:59 UTC.
constexpr int64_t DATE_FIRST_SECOND = -43200;
constexpr int64_t DATE_LAST_SECOND = 32535291599;
// Compositions accept the years 1970 to 3000 (after normalising the fields).
constexpr int DATE_FIRST_YEAR = 1970;
constexpr int DATE_LAST_YEAR = 3000;

void Date_SetUseUtc(bool utc);
bool Date_UseUtc();

// (t + 0.5) / 86400 + 25569: half a second so that truncating back gives t.
double Date_FromSeconds(int64_t seconds);
// (date - 25569) * 86400 truncated toward zero; a value beyond the 64-bit
// range gives INT64_MIN, which no conversion accepts.
int64_t Date_ToSeconds(double date);

// false when the instant is outside the calendar's range.
bool Date_BreakDown(int64_t seconds, bool utc, std::tm* out);
// Under the time-zone setting.
bool Date_BreakDownSetting(int64_t seconds, std::tm* out);
// Normalises the fields in place and gives the seconds; -1 when refused.
int64_t Date_Compose(std::tm* fields, bool utc);

// The broken-down record of now under the time-zone setting.
std::tm Date_CurrentTm();

bool Date_IsLeapYear(int year);
// Month 1 to 12.
int Date_DaysInMonth(int year, int month);
bool Date_IsValidDate(int day, int month, int year);
// Seconds from the start of the year to day d (1-based) of the month and
// the time, in 32-bit arithmetic; 0 for a negative year.
int32_t Date_SecondsIntoYear(int year, int month, int day, int hour, int minute, int second);
