/*
 * Implements the script-facing date operations on top of the conversions in Date. Most of them
 * turn the date value into seconds, break these into calendar fields, and then read a field or
 * change one and compose again. Creating and reading follow the shared time-zone setting, while
 * the increments work in UTC. Spans and comparisons are plain arithmetic on the values and never
 * reach the calendar.
 */
#include "Support/Date_Values.h"

#include <climits>
#include <cmath>
#include <ctime>

#include "Debug/Error_Runtime.h"
#include "Host/Host_Locale.h"
#include "Host/Host_Time.h"
#include "Support/Date.h"

namespace {

// The value of a refused composition: the instant one second before 1970.
double FailedDate()
{
    return Date_FromSeconds(-1);
}

// Composes under the time-zone setting; a refusal is reported and gives the
// value of t = -1.
double ComposeReported(std::tm* fields)
{
    // A negative flag leaves it to the composition to find out whether daylight saving applies at
    // that time.
    fields->tm_isdst = -1;
    const int64_t t = Date_Compose(fields, Date_UseUtc());
    // The test is unambiguous because Date_Compose refuses every negative instant.
    if (t == -1) {
        Error_Runtime("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return FailedDate();
    }
    return Date_FromSeconds(t);
}

// A value too large for 64-bit seconds, or NaN, arrives here as INT64_MIN and fails the range
// check like any other date outside the calendar.
bool BreakDown(double date, std::tm* out)
{
    return Date_BreakDownSetting(Date_ToSeconds(date), out);
}

// Weeks have no entry; they are passed as days with a scale of 7.
enum class DateField { Year, Month, Day, Hour, Minute, Second };

// Field arithmetic always works in UTC; the composition normalises
// overflowing fields (31 January + 1 month is 3 March).
double Increment(double date, int32_t by, DateField field, int64_t scale)
{
    std::tm fields{};
    // Breaking down in UTC keeps a step of one day at exactly 24 hours, even across a
    // daylight-saving change.
    if (!Date_BreakDown(Date_ToSeconds(date), true, &fields)) return -1.0;
    // Widened before multiplying, since a large week count times 7 does not fit 32 bits.
    const int64_t amount = int64_t(by) * scale;
    int* target = nullptr;
    switch (field) {
    case DateField::Year: target = &fields.tm_year; break;
    case DateField::Month: target = &fields.tm_mon; break;
    case DateField::Day: target = &fields.tm_mday; break;
    case DateField::Hour: target = &fields.tm_hour; break;
    case DateField::Minute: target = &fields.tm_min; break;
    case DateField::Second: target = &fields.tm_sec; break;
    }
    const int64_t moved = int64_t(*target) + amount;
    // Checked before narrowing, as the fields are plain ints. Unlike ComposeReported, a refusal
    // here raises no runtime error.
    if (moved < INT_MIN || moved > INT_MAX) return FailedDate();
    *target = int(moved);
    fields.tm_isdst = 0;
    // 29 February 2024 plus one year is composed as 29 February 2025 and comes back as 1 March
    // 2025.
    const int64_t t = Date_Compose(&fields, true);
    return t == -1 ? FailedDate() : Date_FromSeconds(t);
}

// A field of a date; `failed` answers a date the calendar refuses.
template <class Pick>
double GetField(double date, double failed, Pick pick)
{
    std::tm fields{};
    if (!BreakDown(date, &fields)) return failed;
    return pick(fields);
}

// With dayOffset 0 this is the time elapsed since the year began. With 1 it is a day more, so
// dividing by 86400 counts days from 1: 1 January 08:00 gives 115200 / 86400 = 1.
int32_t SecondsIntoYear(const std::tm& f, int dayOffset)
{
    return Date_SecondsIntoYear(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday + dayOffset, f.tm_hour, f.tm_min,
                                f.tm_sec);
}

// The comparison is exact, without a tolerance. NaN on either side is neither equal nor greater
// and gives -1.
int32_t Sign3(double a, double b)
{
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

// Truncation goes toward zero, so the fraction keeps the sign of the value: -1.25 gives -0.25.
double FractionOf(double x)
{
    return x - std::trunc(x);
}

std::string DateText(double date, const char* format)
{
    std::tm fields{};
    if (!BreakDown(date, &fields)) return "invalid time";
    char text[1024];
    Host_Locale_FormatTime(text, sizeof text, format, &fields);
    return std::string(text);
}

// The factor is the number of units in one day; the absolute value makes the order of the two
// dates irrelevant.
double Span(double a, double b, double factor)
{
    return std::fabs(a - b) * factor;
}

} // namespace

double Date_Now()
{
    return Date_FromSeconds(Host_Time_Now());
}

// Fields are not checked but carried over by the composition: month 14 of 2023 gives February
// 2024. The record counts years from 1900 and months from 0.
double Date_CreateDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return ComposeReported(&fields);
}

// The time fields stay zero, which means midnight under the time-zone setting.
double Date_CreateDate(int32_t year, int32_t month, int32_t day)
{
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    return ComposeReported(&fields);
}

double Date_CreateTime(int32_t hour, int32_t minute, int32_t second)
{
    // Day 0 of January 1900: refused by the calendar, as a time alone has no date.
    std::tm fields{};
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return ComposeReported(&fields);
}

// Strict where creation is lenient: 31 April is invalid here, but Date_CreateDateTime turns it
// into 1 May.
bool Date_ValidDateTime(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    return Date_ValidDate(year, month, day) && Date_ValidTime(hour, minute, second);
}

bool Date_ValidDate(int32_t year, int32_t month, int32_t day)
{
    return Date_IsValidDate(day, month, year);
}

bool Date_ValidTime(int32_t hour, int32_t minute, int32_t second)
{
    // As unsigned numbers negative values become huge, so one comparison rejects both ends. A leap
    // second of 60 is rejected as well.
    return uint32_t(hour) <= 23 && uint32_t(minute) <= 59 && uint32_t(second) <= 59;
}

double Date_IncYear(double date, int32_t amount) { return Increment(date, amount, DateField::Year, 1); }
double Date_IncMonth(double date, int32_t amount) { return Increment(date, amount, DateField::Month, 1); }
double Date_IncWeek(double date, int32_t amount) { return Increment(date, amount, DateField::Day, 7); }
double Date_IncDay(double date, int32_t amount) { return Increment(date, amount, DateField::Day, 1); }
double Date_IncHour(double date, int32_t amount) { return Increment(date, amount, DateField::Hour, 1); }
double Date_IncMinute(double date, int32_t amount) { return Increment(date, amount, DateField::Minute, 1); }
double Date_IncSecond(double date, int32_t amount) { return Increment(date, amount, DateField::Second, 1); }

double Date_GetYear(double date)
{
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_year) + 1900; });
}

double Date_GetMonth(double date)
{
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_mon + 1); });
}

double Date_GetWeek(double date)
{
    // The integer division first gives the day of the year counted from 1, so days 1 to 6 are week
    // 0, day 7 starts week 1 and 31 December is in week 52.
    return GetField(date, -1, [](const std::tm& f) { return std::floor(double(SecondsIntoYear(f, 1) / 86400) / 7.0); });
}

double Date_GetDay(double date)
{
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_mday); });
}

double Date_GetHour(double date)
{
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_hour); });
}

double Date_GetMinute(double date)
{
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_min); });
}

double Date_GetSecond(double date)
{
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_sec); });
}

double Date_GetWeekday(double date)
{
    // 0 is Sunday and 6 is Saturday, as in the C time record.
    return GetField(date, -1, [](const std::tm& f) { return double(f.tm_wday); });
}

double Date_GetDayOfYear(double date)
{
    return GetField(date, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 1) / 86400); });
}

double Date_GetHourOfYear(double date)
{
    // Whole hours completed since the year began: 2 January 03:30 gives 27.
    return GetField(date, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 0) / 3600); });
}

double Date_GetMinuteOfYear(double date)
{
    return GetField(date, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 0) / 60); });
}

double Date_GetSecondOfYear(double date)
{
    return GetField(date, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 0)); });
}

double Date_DaysInMonthOf(double date)
{
    return GetField(date, 0, [](const std::tm& f) { return double(Date_DaysInMonth(f.tm_year + 1900, f.tm_mon + 1)); });
}

double Date_DaysInYearOf(double date)
{
    return GetField(date, 365, [](const std::tm& f) { return Date_IsLeapYear(f.tm_year + 1900) ? 366.0 : 365.0; });
}

bool Date_LeapYearOf(double date)
{
    // GetField deals in doubles, so the answer travels as 1 or 0 and is turned back into a bool.
    return GetField(date, 0, [](const std::tm& f) { return Date_IsLeapYear(f.tm_year + 1900) ? 1.0 : 0.0; }) != 0.0;
}

bool Date_IsToday(double date)
{
    std::tm day{}, now{};
    // Both instants are broken down under the same setting, so which day counts as today depends
    // on the time zone. A refused date is never today.
    const bool both = BreakDown(date, &day) && Date_BreakDownSetting(Host_Time_Now(), &now);
    return both && day.tm_year == now.tm_year && day.tm_mon == now.tm_mon && day.tm_yday == now.tm_yday;
}

// A fixed factor rather than a calendar count: 365 days give about 0.9993, not 1.
double Date_YearSpan(double a, double b) { return Span(a, b, 0.0027378507871321013); }
double Date_MonthSpan(double a, double b) { return Span(a, b, 0.03285420944558522); }
double Date_WeekSpan(double a, double b) { return Span(a, b, 1.0 / 7.0); }
double Date_DaySpan(double a, double b) { return Span(a, b, 1.0); }
double Date_HourSpan(double a, double b) { return Span(a, b, 24.0); }
double Date_MinuteSpan(double a, double b) { return Span(a, b, 1440.0); }
double Date_SecondSpan(double a, double b) { return Span(a, b, 86400.0); }

int32_t Date_CompareDateTime(double a, double b)
{
    return Sign3(a, b);
}

int32_t Date_CompareDate(int32_t a, int32_t b)
{
    // Both numbers convert to double exactly, so no two different days compare as equal.
    return Sign3(a, b);
}

// The days are ignored: 10.25 and 400.25 compare as equal.
int32_t Date_CompareTime(double a, double b)
{
    return Sign3(FractionOf(a), FractionOf(b));
}

double Date_DateOf(int32_t date)
{
    // The fraction is already gone, as the parameter is an integer.
    return double(date);
}

double Date_TimeOf(double date)
{
    return FractionOf(date);
}

std::string Date_DateTimeString(double date)
{
    return DateText(date, "%c");
}

std::string Date_DateString(double date)
{
    return DateText(date, "%x");
}

std::string Date_TimeString(double date)
{
    return DateText(date, "%X");
}

void Date_SetTimezone(int32_t flag)
{
    // Changes how later calls read and compose dates; date values already made stay the same
    // instants.
    Date_SetUseUtc(flag != 0);
}
