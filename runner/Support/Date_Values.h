// The date builtins' operations on date values (see Date.h): dates from
// fields, validity, arithmetic by calendar field, fields, spans,
// comparisons, texts and the time-zone setting. A date the calendar refuses
// answers each operation's own fallback.
#pragma once
#include <cstdint>
#include <string>

double Date_Now();
// Under the time-zone setting; a refused composition is a runtime error and
// answers the value of one second before 1970.
double Date_CreateDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
double Date_CreateDate(int32_t year, int32_t month, int32_t day);
// Always refused: a time alone has no date.
double Date_CreateTime(int32_t hour, int32_t minute, int32_t second);

bool Date_ValidDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second);
bool Date_ValidDate(int32_t year, int32_t month, int32_t day);
bool Date_ValidTime(int32_t hour, int32_t minute, int32_t second);

// Field arithmetic in UTC; overflowing fields carry (31 January + 1 month is
// 3 March). -1 for a date the calendar refuses, the value of one second
// before 1970 for a result it refuses.
double Date_IncYear(double date, int32_t amount);
double Date_IncMonth(double date, int32_t amount);
double Date_IncWeek(double date, int32_t amount);
double Date_IncDay(double date, int32_t amount);
double Date_IncHour(double date, int32_t amount);
double Date_IncMinute(double date, int32_t amount);
double Date_IncSecond(double date, int32_t amount);

// Fields under the time-zone setting: -1 for a refused date.
double Date_GetYear(double date);
double Date_GetMonth(double date);
double Date_GetWeek(double date);
double Date_GetDay(double date);
double Date_GetHour(double date);
double Date_GetMinute(double date);
double Date_GetSecond(double date);
double Date_GetWeekday(double date);
// Counts into the year: 0 for a refused date.
double Date_GetDayOfYear(double date);
double Date_GetHourOfYear(double date);
double Date_GetMinuteOfYear(double date);
double Date_GetSecondOfYear(double date);
// 0 (days in month, leap year) or 365 (days in year) for a refused date.
double Date_DaysInMonthOf(double date);
double Date_DaysInYearOf(double date);
bool Date_LeapYearOf(double date);
bool Date_IsToday(double date);

// The distance between two dates in each unit, never negative.
double Date_YearSpan(double a, double b);
double Date_MonthSpan(double a, double b);
double Date_WeekSpan(double a, double b);
double Date_DaySpan(double a, double b);
double Date_HourSpan(double a, double b);
double Date_MinuteSpan(double a, double b);
double Date_SecondSpan(double a, double b);

// 1, 0 or -1.
int32_t Date_CompareDateTime(double a, double b);
// The whole days, as 32-bit integers.
int32_t Date_CompareDate(int32_t a, int32_t b);
// The times of day (the fractions).
int32_t Date_CompareTime(double a, double b);
double Date_DateOf(int32_t date);
double Date_TimeOf(double date);

// The date as the user's locale writes it; "invalid time" for a refused date.
std::string Date_DateTimeString(double date);
std::string Date_DateString(double date);
std::string Date_TimeString(double date);

// UTC when flag is not 0, else local time.
void Date_SetTimezone(int32_t flag);
