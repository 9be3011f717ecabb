/*
 * Converts between whole seconds since 1970, date values in days and calendar fields, and answers
 * calendar questions such as month lengths. The host does the time-zone work; this code adds the
 * range limits. The one piece of shared state is the UTC setting.
 */
#include "Support/Date.h"

#include <cmath>

#include "Host/Host_Time.h"

namespace {

bool s_useUtc = false;

const int kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

} // namespace

void Date_SetUseUtc(bool utc)
{
    s_useUtc = utc;
}

bool Date_UseUtc()
{
    return s_useUtc;
}

double Date_FromSeconds(int64_t seconds)
{
    return (double(seconds) + 0.5) / 86400.0 + 25569.0;
}

int64_t Date_ToSeconds(double date)
{
    const double s = std::trunc((date - 25569.0) * 86400.0);
    // Written as a negated range test so that NaN fails it too; casting such values to an integer
    // would be undefined.
    if (!(s >= -9223372036854775808.0 && s < 9223372036854775808.0)) return INT64_MIN;
    return int64_t(s);
}

bool Date_BreakDown(int64_t seconds, bool utc, std::tm* out)
{
    if (seconds < DATE_FIRST_SECOND || seconds > DATE_LAST_SECOND) return false;
    return utc ? Host_Time_BreakDownUtc(seconds, out) : Host_Time_BreakDownLocal(seconds, out);
}

bool Date_BreakDownSetting(int64_t seconds, std::tm* out)
{
    return Date_BreakDown(seconds, s_useUtc, out);
}

int64_t Date_Compose(std::tm* fields, bool utc)
{
    // The host's composition accepts any year; the calendar keeps its own range.
    const int64_t t = utc ? Host_Time_ComposeUtc(fields) : Host_Time_ComposeLocal(fields);
    // Read after composing, when month 13 of 2999 has become January 3000.
    const int64_t year = int64_t(fields->tm_year) + 1900;
    // Local midnight of 1 January 1970 in a zone ahead of UTC is negative and refused too.
    if (t < 0 || year < DATE_FIRST_YEAR || year > DATE_LAST_YEAR) return -1;
    return t;
}

std::tm Date_CurrentTm()
{
    // Zeroed, so a refused instant gives zero fields.
    std::tm now{};
    Date_BreakDownSetting(Host_Time_Now(), &now);
    return now;
}

bool Date_IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 400 == 0 || year % 100 != 0);
}

int Date_DaysInMonth(int year, int month)
{
    if (month < 1 || month > 12) return 0;
    if (month == 2 && Date_IsLeapYear(year)) return 29;
    return kMonthLengths[month - 1];
}

bool Date_IsValidDate(int day, int month, int year)
{
    if (year < 0 || month < 1 || month > 12 || day < 1) return false;
    if (day > Date_DaysInMonth(year, month)) return false;
    return year >= DATE_FIRST_YEAR;
}

int32_t Date_SecondsIntoYear(int year, int month, int day, int hour, int minute, int second)
{
    if (year < 0) return 0;
    uint32_t days = uint32_t(day - 1);
    // 1 March 2024 adds 31 and 29 to day offset 0: 60 days, or 5184000 seconds.
    for (int m = 1; m < month && m <= 12; ++m) days += uint32_t(Date_DaysInMonth(year, m));
    // Wrapping 32-bit arithmetic, as the fields of a real date never overflow.
    return int32_t(((days * 24u + uint32_t(hour)) * 60u + uint32_t(minute)) * 60u + uint32_t(second));
}
