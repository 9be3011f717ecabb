// The date builtins, one declaration each, in the order of their ids: the
// current date, dates from fields, validity, arithmetic by calendar field,
// fields, spans, comparisons, texts and the time zone.
#include "Function/Bind.h"
#include "Function/Function_Date.h"
#include "Support/Date.h"
#include "Support/Date_Values.h"

using namespace binding;

// Ties the date names a script can call to the C++ functions that answer them, with the number of
// arguments each takes. Nothing is computed here: a row hands Bind a function, a name and a count,
// and leaves the choice of argument readers to Bind. The names do not pair one to one with
// functions, since the three "current" names share one. The time zone setter is the only row that
// also names a policy.
void Function_Date_Register()
{
    // Three names, one function: date_current_date and date_current_time answer just what
    // date_current_datetime does. A script that wants one part alone goes through date_date_of or
    // date_time_of.
    Bind<Date_Now>("date_current_datetime", 0, 0);
    Bind<Date_Now>("date_current_date", 0, 0);
    Bind<Date_Now>("date_current_time", 0, 0);
    Bind<Date_CreateDateTime>("date_create_datetime", 6, 0);
    Bind<Date_CreateDate>("date_create_date", 3, 0);
    Bind<Date_CreateTime>("date_create_time", 3, 0);
    // The validity rows take the same counts as the create rows above, 6, 3 and 3, so a script can
    // test a set of fields before building a date from it.
    Bind<Date_ValidDateTime>("date_valid_datetime", 6, 0);
    Bind<Date_ValidDate>("date_valid_date", 3, 0);
    Bind<Date_ValidTime>("date_valid_time", 3, 0);
    Bind<Date_IncYear>("date_inc_year", 2, 0);
    Bind<Date_IncMonth>("date_inc_month", 2, 0);
    Bind<Date_IncWeek>("date_inc_week", 2, 0);
    Bind<Date_IncDay>("date_inc_day", 2, 0);
    Bind<Date_IncHour>("date_inc_hour", 2, 0);
    Bind<Date_IncMinute>("date_inc_minute", 2, 0);
    Bind<Date_IncSecond>("date_inc_second", 2, 0);
    Bind<Date_GetYear>("date_get_year", 1, 0);
    Bind<Date_GetMonth>("date_get_month", 1, 0);
    Bind<Date_GetWeek>("date_get_week", 1, 0);
    Bind<Date_GetDay>("date_get_day", 1, 0);
    Bind<Date_GetHour>("date_get_hour", 1, 0);
    Bind<Date_GetMinute>("date_get_minute", 1, 0);
    Bind<Date_GetSecond>("date_get_second", 1, 0);
    Bind<Date_GetWeekday>("date_get_weekday", 1, 0);
    Bind<Date_GetDayOfYear>("date_get_day_of_year", 1, 0);
    Bind<Date_GetHourOfYear>("date_get_hour_of_year", 1, 0);
    Bind<Date_GetMinuteOfYear>("date_get_minute_of_year", 1, 0);
    Bind<Date_GetSecondOfYear>("date_get_second_of_year", 1, 0);
    Bind<Date_YearSpan>("date_year_span", 2, 0);
    Bind<Date_MonthSpan>("date_month_span", 2, 0);
    Bind<Date_WeekSpan>("date_week_span", 2, 0);
    Bind<Date_DaySpan>("date_day_span", 2, 0);
    Bind<Date_HourSpan>("date_hour_span", 2, 0);
    Bind<Date_MinuteSpan>("date_minute_span", 2, 0);
    Bind<Date_SecondSpan>("date_second_span", 2, 0);
    Bind<Date_CompareDateTime>("date_compare_datetime", 2, 0);
    Bind<Date_CompareDate>("date_compare_date", 2, 0);
    Bind<Date_CompareTime>("date_compare_time", 2, 0);
    Bind<Date_DateOf>("date_date_of", 1, 0);
    Bind<Date_TimeOf>("date_time_of", 1, 0);
    Bind<Date_DateTimeString>("date_datetime_string", 1, 0);
    Bind<Date_DateString>("date_date_string", 1, 0);
    Bind<Date_TimeString>("date_time_string", 1, 0);
    // One argument, not a year and a month: both have to come out of the same date value.
    Bind<Date_DaysInMonthOf>("date_days_in_month", 1, 0);
    Bind<Date_DaysInYearOf>("date_days_in_year", 1, 0);
    Bind<Date_LeapYearOf>("date_leap_year", 1, 0);
    Bind<Date_IsToday>("date_is_today", 1, 0);
    Bind<Date_SetTimezone, AnswersZero>("date_set_timezone", 1, 0);
    Bind<Date_UseUtc>("date_get_timezone", 0, 0);
}
