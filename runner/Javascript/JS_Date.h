// The calendar arithmetic of Date: times are milliseconds since
// 1970-01-01T00:00:00Z, all in UTC; NaN is an invalid time.
#pragma once

double Date_DaysInYear(double year);
double Date_DayFromYear(double year);
double Date_TimeFromYear(double year);
double Date_YearFromTime(double t);
double Date_MonthFromTime(double t);
double Date_DateFromTime(double t);
double Date_MakeTime(double hours, double minutes, double seconds, double ms);
double Date_MakeDay(double year, double month, double date);
double Date_MakeDate(double day, double time);
double Date_TimeClip(double t);
// The time of an ISO-like text (never fails: a text that does not begin with
// a four-digit year gives 0).
double Date_ParseText(const char* text);
