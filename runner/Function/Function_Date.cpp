/*
 * Gives scripts their date functions, with a date held as one real number of days whose fraction
 * is the time of day. Most handlers turn that number into seconds, break it down into a std::tm
 * and pick a field or format a text; the create handlers fill a std::tm and compose it back. Both
 * directions follow the shared time-zone setting, which date_set_timezone changes, except the
 * increment functions, which work in UTC. Spans and comparisons work on the numbers directly. A
 * refused conversion is answered with a fixed value that depends on the function.
 */
#include "Function/Function_Date.h"

#include <climits>
#include <cmath>

#include "Code/ArgReaders.h"
#include "Code/Builtin_Table.h"
#include "Debug/Error_Runtime.h"
#include "Function/Function_Builtin.h"
#include "Host/Host_Locale.h"
#include "Host/Host_Time.h"
#include "Support/Date.h"

namespace {

// The value of a refused composition: the instant one second before 1970.
const double kFailedDate = Date_FromSeconds(-1);

void SetNumber(RValue* result, double v)
{
    RValue_SetReal(result, v);
}

// Composes under the time-zone setting; a refusal is reported and gives the
// value of t = -1.
double ComposeReported(std::tm* fields)
{
    // In a std::tm a negative tm_isdst means it is not known whether daylight saving applies,
    // leaving that to the conversion. Leaving the 0 from initialisation would claim standard time.
    fields->tm_isdst = -1;
    const int64_t t = Date_Compose(fields, Date_UseUtc());
    // -1 doubles as the failure mark, so fields that really name the second before 1970 are
    // reported as well; the number returned is the same either way.
    if (t == -1) {
        Error_Runtime("invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
        return kFailedDate;
    }
    return Date_FromSeconds(t);
}

// Takes a date argument through seconds into calendar fields under the time-zone setting. On false
// the fields must not be used.
bool BreakDownArg(const RValue* args, int index, std::tm* out)
{
    return Date_BreakDownSetting(Date_ToSeconds(Arg_GetReal(args, index)), out);
}

bool ValidTime(int32_t hour, int32_t minute, int32_t second)
{
    // The casts turn a negative number into a huge one, so one comparison checks both ends: -1
    // becomes 4294967295 and fails. A second of 60 is refused too.
    return uint32_t(hour) <= 23 && uint32_t(minute) <= 59 && uint32_t(second) <= 59;
}

// Names the std::tm field that Increment moves. There is no entry for weeks, which are days with a
// scale of 7.
enum class DateField { Year, Month, Day, Hour, Minute, Second };

// Field arithmetic always works in UTC; the composition normalises
// overflowing fields (31 January + 1 month is 3 March).
double Increment(const RValue* args, DateField field, int64_t scale)
{
    std::tm fields{};
    // The true asks for UTC whatever the setting is. A date that cannot be broken down answers
    // -1.0, while the later failures answer kFailedDate.
    if (!Date_BreakDown(Date_ToSeconds(Arg_GetReal(args, 0)), true, &fields)) return -1.0;
    // Widened before multiplying: 2147483647 weeks are 15032385529 days, which do not fit in 32
    // bits.
    const int64_t amount = int64_t(Arg_GetInt32(args, 1)) * scale;
    int* target = nullptr;
    // The six cases cover the whole enum, so target is set before it is read below. A new
    // DateField needs a case here.
    switch (field) {
    case DateField::Year: target = &fields.tm_year; break;
    case DateField::Month: target = &fields.tm_mon; break;
    case DateField::Day: target = &fields.tm_mday; break;
    case DateField::Hour: target = &fields.tm_hour; break;
    case DateField::Minute: target = &fields.tm_min; break;
    case DateField::Second: target = &fields.tm_sec; break;
    }
    const int64_t moved = int64_t(*target) + amount;
    // Checked in 64 bits before narrowing to int. Adding 2147483647 years to 2024, where tm_year
    // is 124, gives 2147483771, which is above INT_MAX and so fails.
    if (moved < INT_MIN || moved > INT_MAX) return kFailedDate;
    *target = int(moved);
    // UTC has no daylight saving, so the flag is plainly off, not left open as in ComposeReported.
    fields.tm_isdst = 0;
    const int64_t t = Date_Compose(&fields, true);
    // A refused composition gives the same value as in ComposeReported, but no error is raised
    // here.
    return t == -1 ? kFailedDate : Date_FromSeconds(t);
}

// Fields of a date; `failed` answers a conversion the calendar refuses.
double GetField(const RValue* args, double failed, double (*pick)(const std::tm&))
{
    std::tm fields{};
    if (!BreakDownArg(args, 0, &fields)) return failed;
    // pick is a plain function pointer, so the lambdas given by the getters cannot capture
    // anything; all they need must be in the fields.
    return pick(fields);
}

// Converts from std::tm counting, with years from 1900 and months from 0, to calendar numbers.
// dayOffset is added to the day as it is, so 31 January with an offset of 1 is passed on as day
// 32.
int32_t SecondsIntoYear(const std::tm& f, int dayOffset)
{
    return Date_SecondsIntoYear(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday + dayOffset, f.tm_hour, f.tm_min,
                                f.tm_sec);
}

// Gives -1, 0 or 1 for less, equal or greater. Equality is exact, with no tolerance, and a NaN on
// either side falls through to -1.
int Sign3(double a, double b)
{
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

double FractionOf(double x)
{
    // Truncates towards zero, so the fraction keeps the sign of the number: 2.75 gives 0.75 and
    // -1.25 gives -0.25.
    return x - std::trunc(x);
}

void DateText(RValue* result, const RValue* args, const char* format)
{
    std::tm fields{};
    if (!BreakDownArg(args, 0, &fields)) {
        // A date that cannot be broken down gives this text as the result, so scripts get a string
        // in either case.
        RValue_SetString(result, "invalid time");
        return;
    }
    char text[1024];
    Host_Locale_FormatTime(text, sizeof text, format, &fields);
    RValue_SetString(result, text);
}

double Span(const RValue* args, double factor)
{
    // The order of the two dates does not matter. The difference is in days and factor turns it
    // into the wanted unit: 10.25 and 9.0 are 1.25 days apart, and a factor of 24 makes that 30
    // hours.
    return std::fabs(Arg_GetReal(args, 0) - Arg_GetReal(args, 1)) * factor;
}

FUNCTION_BUILTIN(F_DateCurrentDateTime)
{
    SetNumber(result, Date_FromSeconds(Host_Time_Now()));
}

FUNCTION_BUILTIN(F_DateCreateDateTime)
{
    std::tm fields{};
    // std::tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. The
    // ranges are not checked here; date_valid_datetime does that.
    fields.tm_year = Arg_GetInt32(args, 0) - 1900;
    fields.tm_mon = Arg_GetInt32(args, 1) - 1;
    fields.tm_mday = Arg_GetInt32(args, 2);
    fields.tm_hour = Arg_GetInt32(args, 3);
    fields.tm_min = Arg_GetInt32(args, 4);
    fields.tm_sec = Arg_GetInt32(args, 5);
    SetNumber(result, ComposeReported(&fields));
}

FUNCTION_BUILTIN(F_DateCreateDate)
{
    // The hour, minute and second stay 0, so the result is midnight at the start of the day in the
    // current time-zone setting.
    std::tm fields{};
    fields.tm_year = Arg_GetInt32(args, 0) - 1900;
    fields.tm_mon = Arg_GetInt32(args, 1) - 1;
    fields.tm_mday = Arg_GetInt32(args, 2);
    SetNumber(result, ComposeReported(&fields));
}

FUNCTION_BUILTIN(F_DateCreateTime)
{
    // Day 0 of January 1900: refused by the calendar, as a time alone has no date.
    std::tm fields{};
    fields.tm_hour = Arg_GetInt32(args, 0);
    fields.tm_min = Arg_GetInt32(args, 1);
    fields.tm_sec = Arg_GetInt32(args, 2);
    SetNumber(result, ComposeReported(&fields));
}

FUNCTION_BUILTIN(F_DateValidDateTime)
{
    // The script gives year, month, day, but Date_IsValidDate takes day, month, year, hence the
    // indexes 2, 1, 0.
    const bool date = Date_IsValidDate(Arg_GetInt32(args, 2), Arg_GetInt32(args, 1), Arg_GetInt32(args, 0));
    const bool time = ValidTime(Arg_GetInt32(args, 3), Arg_GetInt32(args, 4), Arg_GetInt32(args, 5));
    SetNumber(result, date && time ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DateValidDate)
{
    SetNumber(result, Date_IsValidDate(Arg_GetInt32(args, 2), Arg_GetInt32(args, 1), Arg_GetInt32(args, 0)) ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DateValidTime)
{
    SetNumber(result, ValidTime(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2)) ? 1.0 : 0.0);
}

// A day missing in the target year rolls over: 29 February 2024 plus one year is composed as 29
// February 2025 and becomes 1 March.
FUNCTION_BUILTIN(F_DateIncYear) { SetNumber(result, Increment(args, DateField::Year, 1)); }
FUNCTION_BUILTIN(F_DateIncMonth) { SetNumber(result, Increment(args, DateField::Month, 1)); }
// Moves the day field by seven for each week, so an amount of -2 takes 14 from tm_mday and the
// composition sorts out the month.
FUNCTION_BUILTIN(F_DateIncWeek) { SetNumber(result, Increment(args, DateField::Day, 7)); }
FUNCTION_BUILTIN(F_DateIncDay) { SetNumber(result, Increment(args, DateField::Day, 1)); }
FUNCTION_BUILTIN(F_DateIncHour) { SetNumber(result, Increment(args, DateField::Hour, 1)); }
FUNCTION_BUILTIN(F_DateIncMinute) { SetNumber(result, Increment(args, DateField::Minute, 1)); }
FUNCTION_BUILTIN(F_DateIncSecond) { SetNumber(result, Increment(args, DateField::Second, 1)); }

FUNCTION_BUILTIN(F_DateGetYear)
{
    // The year is made a double before 1900 is added, so the sum cannot overflow an int.
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_year) + 1900; }));
}

FUNCTION_BUILTIN(F_DateGetMonth)
{
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_mon + 1); }));
}

FUNCTION_BUILTIN(F_DateGetWeek)
{
    SetNumber(result, GetField(args, -1, [](const std::tm& f) {
        // The inner division is by integers and gives a whole day count, which is then cut to
        // whole weeks. Counts 1 to 6 give week 0, 7 to 13 give week 1, so the first week has one
        // day less.
        return std::floor(double(SecondsIntoYear(f, 1) / 86400) / 7.0);
    }));
}

FUNCTION_BUILTIN(F_DateGetDay)
{
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_mday); }));
}

FUNCTION_BUILTIN(F_DateGetHour)
{
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_hour); }));
}

FUNCTION_BUILTIN(F_DateGetMinute)
{
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_min); }));
}

FUNCTION_BUILTIN(F_DateGetSecond)
{
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_sec); }));
}

FUNCTION_BUILTIN(F_DateGetWeekday)
{
    // tm_wday runs from 0 for Sunday to 6 for Saturday and is passed on unchanged.
    SetNumber(result, GetField(args, -1, [](const std::tm& f) { return double(f.tm_wday); }));
}

FUNCTION_BUILTIN(F_DateGetDayOfYear)
{
    // The offset of 1 moves the count on by a day before the division. A refused date answers 0
    // here and in the other of-year getters, not -1 as in the plain field getters.
    SetNumber(result, GetField(args, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 1) / 86400); }));
}

FUNCTION_BUILTIN(F_DateGetHourOfYear)
{
    // Uses no day offset, and the integer division drops the unfinished hour: 7199 seconds give 1.
    SetNumber(result, GetField(args, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 0) / 3600); }));
}

FUNCTION_BUILTIN(F_DateGetMinuteOfYear)
{
    SetNumber(result, GetField(args, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 0) / 60); }));
}

FUNCTION_BUILTIN(F_DateGetSecondOfYear)
{
    SetNumber(result, GetField(args, 0, [](const std::tm& f) { return double(SecondsIntoYear(f, 0)); }));
}

// The factor is 1 / 365.25, an average year, so 365 days give about 0.9993 and not a full year.
FUNCTION_BUILTIN(F_DateYearSpan) { SetNumber(result, Span(args, 0.0027378507871321013)); }
// The factor is 12 / 365.25, which makes a month 30.4375 days whatever months lie between the two
// dates.
FUNCTION_BUILTIN(F_DateMonthSpan) { SetNumber(result, Span(args, 0.03285420944558522)); }
FUNCTION_BUILTIN(F_DateWeekSpan) { SetNumber(result, Span(args, 1.0 / 7.0)); }
FUNCTION_BUILTIN(F_DateDaySpan) { SetNumber(result, Span(args, 1.0)); }
FUNCTION_BUILTIN(F_DateHourSpan) { SetNumber(result, Span(args, 24.0)); }
FUNCTION_BUILTIN(F_DateMinuteSpan) { SetNumber(result, Span(args, 1440.0)); }
FUNCTION_BUILTIN(F_DateSecondSpan) { SetNumber(result, Span(args, 86400.0)); }

FUNCTION_BUILTIN(F_DateCompareDateTime)
{
    SetNumber(result, Sign3(Arg_GetReal(args, 0), Arg_GetReal(args, 1)));
}

FUNCTION_BUILTIN(F_DateCompareDate)
{
    // Both dates are reduced to whole numbers first, so times on the same day number compare as
    // equal. The time-zone setting plays no part in where a day begins.
    SetNumber(result, Sign3(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)));
}

FUNCTION_BUILTIN(F_DateCompareTime)
{
    // Compares the time of day alone: 10.25 and 9.5 give -1, since 0.25 is less than 0.5 although
    // the first date is later.
    SetNumber(result, Sign3(FractionOf(Arg_GetReal(args, 0)), FractionOf(Arg_GetReal(args, 1))));
}

FUNCTION_BUILTIN(F_DateDateOf)
{
    SetNumber(result, double(Arg_GetInt32(args, 0)));
}

FUNCTION_BUILTIN(F_DateTimeOf)
{
    SetNumber(result, FractionOf(Arg_GetReal(args, 0)));
}

// The three text builtins differ in the format alone: %c is the locale's date and time, %x its
// date and %X its time.
FUNCTION_BUILTIN(F_DateDateTimeString) { DateText(result, args, "%c"); }
FUNCTION_BUILTIN(F_DateDateString) { DateText(result, args, "%x"); }
FUNCTION_BUILTIN(F_DateTimeString) { DateText(result, args, "%X"); }

FUNCTION_BUILTIN(F_DateDaysInMonth)
{
    SetNumber(result, GetField(args, 0, [](const std::tm& f) {
        return double(Date_DaysInMonth(f.tm_year + 1900, f.tm_mon + 1));
    }));
}

FUNCTION_BUILTIN(F_DateDaysInYear)
{
    // A refused date is answered with 365, the length of a common year, where the neighbouring
    // getters answer 0.
    SetNumber(result, GetField(args, 365, [](const std::tm& f) {
        return Date_IsLeapYear(f.tm_year + 1900) ? 366.0 : 365.0;
    }));
}

FUNCTION_BUILTIN(F_DateLeapYear)
{
    SetNumber(result, GetField(args, 0, [](const std::tm& f) { return Date_IsLeapYear(f.tm_year + 1900) ? 1.0 : 0.0; }));
}

FUNCTION_BUILTIN(F_DateIsToday)
{
    std::tm date{}, now{};
    // Both instants are broken down under the same setting, so today means the current day in that
    // zone. If either conversion fails, same is false and the fields are not compared.
    bool same = BreakDownArg(args, 0, &date) && Date_BreakDownSetting(Host_Time_Now(), &now);
    same = same && date.tm_year == now.tm_year && date.tm_mon == now.tm_mon && date.tm_yday == now.tm_yday;
    SetNumber(result, same ? 1.0 : 0.0);
}

FUNCTION_BUILTIN(F_DateSetTimezone)
{
    // Any number other than 0 selects UTC. The setting outlives this call and changes how later
    // calls create, read and print dates.
    Date_SetUseUtc(Arg_GetInt32(args, 0) != 0);
    SetNumber(result, 0.0);
}

FUNCTION_BUILTIN(F_DateGetTimezone)
{
    SetNumber(result, Date_UseUtc() ? 1.0 : 0.0);
}

} // namespace

// Connects the script names with their handlers; the third argument is the number of arguments the
// handler reads.
void Function_Date_Register()
{
    Builtin_Register("date_current_datetime", &F_DateCurrentDateTime, 0, 0);
    // The three current-time names share one handler, so date_current_date keeps the time of day
    // and date_current_time keeps the day. Scripts that want one part use date_date_of or
    // date_time_of.
    Builtin_Register("date_current_date", &F_DateCurrentDateTime, 0, 0);
    Builtin_Register("date_current_time", &F_DateCurrentDateTime, 0, 0);
    Builtin_Register("date_create_datetime", &F_DateCreateDateTime, 6, 0);
    Builtin_Register("date_create_date", &F_DateCreateDate, 3, 0);
    Builtin_Register("date_create_time", &F_DateCreateTime, 3, 0);
    Builtin_Register("date_valid_datetime", &F_DateValidDateTime, 6, 0);
    Builtin_Register("date_valid_date", &F_DateValidDate, 3, 0);
    Builtin_Register("date_valid_time", &F_DateValidTime, 3, 0);
    Builtin_Register("date_inc_year", &F_DateIncYear, 2, 0);
    Builtin_Register("date_inc_month", &F_DateIncMonth, 2, 0);
    Builtin_Register("date_inc_week", &F_DateIncWeek, 2, 0);
    Builtin_Register("date_inc_day", &F_DateIncDay, 2, 0);
    Builtin_Register("date_inc_hour", &F_DateIncHour, 2, 0);
    Builtin_Register("date_inc_minute", &F_DateIncMinute, 2, 0);
    Builtin_Register("date_inc_second", &F_DateIncSecond, 2, 0);
    Builtin_Register("date_get_year", &F_DateGetYear, 1, 0);
    Builtin_Register("date_get_month", &F_DateGetMonth, 1, 0);
    Builtin_Register("date_get_week", &F_DateGetWeek, 1, 0);
    Builtin_Register("date_get_day", &F_DateGetDay, 1, 0);
    Builtin_Register("date_get_hour", &F_DateGetHour, 1, 0);
    Builtin_Register("date_get_minute", &F_DateGetMinute, 1, 0);
    Builtin_Register("date_get_second", &F_DateGetSecond, 1, 0);
    Builtin_Register("date_get_weekday", &F_DateGetWeekday, 1, 0);
    Builtin_Register("date_get_day_of_year", &F_DateGetDayOfYear, 1, 0);
    Builtin_Register("date_get_hour_of_year", &F_DateGetHourOfYear, 1, 0);
    Builtin_Register("date_get_minute_of_year", &F_DateGetMinuteOfYear, 1, 0);
    Builtin_Register("date_get_second_of_year", &F_DateGetSecondOfYear, 1, 0);
    Builtin_Register("date_year_span", &F_DateYearSpan, 2, 0);
    Builtin_Register("date_month_span", &F_DateMonthSpan, 2, 0);
    Builtin_Register("date_week_span", &F_DateWeekSpan, 2, 0);
    Builtin_Register("date_day_span", &F_DateDaySpan, 2, 0);
    Builtin_Register("date_hour_span", &F_DateHourSpan, 2, 0);
    Builtin_Register("date_minute_span", &F_DateMinuteSpan, 2, 0);
    Builtin_Register("date_second_span", &F_DateSecondSpan, 2, 0);
    Builtin_Register("date_compare_datetime", &F_DateCompareDateTime, 2, 0);
    Builtin_Register("date_compare_date", &F_DateCompareDate, 2, 0);
    Builtin_Register("date_compare_time", &F_DateCompareTime, 2, 0);
    Builtin_Register("date_date_of", &F_DateDateOf, 1, 0);
    Builtin_Register("date_time_of", &F_DateTimeOf, 1, 0);
    Builtin_Register("date_datetime_string", &F_DateDateTimeString, 1, 0);
    Builtin_Register("date_date_string", &F_DateDateString, 1, 0);
    Builtin_Register("date_time_string", &F_DateTimeString, 1, 0);
    Builtin_Register("date_days_in_month", &F_DateDaysInMonth, 1, 0);
    Builtin_Register("date_days_in_year", &F_DateDaysInYear, 1, 0);
    Builtin_Register("date_leap_year", &F_DateLeapYear, 1, 0);
    Builtin_Register("date_is_today", &F_DateIsToday, 1, 0);
    Builtin_Register("date_set_timezone", &F_DateSetTimezone, 1, 0);
    Builtin_Register("date_get_timezone", &F_DateGetTimezone, 0, 0);
}
