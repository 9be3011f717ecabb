/*
 * Implements the script Date object on time values: milliseconds since the start of 1970 held in a
 * double, with NaN for an invalid date. Constructor arguments or text are split into calendar
 * fields, which Date_MakeDay, Date_MakeTime and Date_MakeDate join into one time value. NewDate
 * stores that value as the "[[PrimitiveValue]]" of a wrapper object. Going back, the year is found
 * first, and month and day of month follow from the day's place within that year. JS_InitDate must
 * run before dates are made, since NewDate takes the prototype it registers.
 */
#include "Javascript/JS_Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "Code/JS_Number.h"
#include "Javascript/JS_Call.h"
#include "Javascript/JS_Convert.h"
#include "Javascript/JS_Environment.h"
#include "Javascript/JS_Exception.h"
#include "Javascript/JS_Property.h"

namespace {

constexpr double kMsPerDay = 86400000.0;
// Days before each month in a common year; Date_MakeDay adds the leap day itself.
const double kMonthStart[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

// Floor, not truncation, keeps times before 1970 on the right day: -1 ms is day -1, not day 0.
double Day(double t)
{
    return std::floor(t / kMsPerDay);
}

// A number rather than a bool, because the month and date arithmetic adds it to day counts.
double InLeapYear(double t)
{
    return Date_DaysInYear(Date_YearFromTime(t)) == 366 ? 1 : 0;
}

double DayWithinYear(double t)
{
    return Day(t) - Date_DayFromYear(Date_YearFromTime(t));
}

// The clock is read in whole seconds, so the result is a multiple of 1000.
double Now()
{
    return double(int64_t(std::time(nullptr))) * 1000.0;
}

// A numeric argument: numbers and bools as they are, others through
// ToNumber; a non-finite value reads as 0.
double ArgReal(RValue* args, int32_t argc, int32_t i, double fallback)
{
    // The fallback applies only to an absent argument; one passed as undefined goes through
    // ToNumber like other values.
    if (i >= argc) return fallback;
    double d;
    const uint32_t k = RValue_Kind(&args[i]);
    if (k == VALUE_REAL || k == VALUE_BOOL) {
        d = args[i].val;
    } else {
        RValue n;
        JS_SetUnset(&n);
        d = JS_ToNumber(&n, &args[i]) == 0 && RValue_Kind(&n) == VALUE_REAL ? n.val : 0;
    }
    return std::isfinite(d) ? d : 0;
}

// Year, month, date, hours, minutes, seconds, milliseconds from the
// arguments (a year 0 to 99 is 1900 + year).
double TimeFromFields(RValue* args, int32_t argc, double defaultYear)
{
    double year = ArgReal(args, argc, 0, defaultYear);
    // 99 becomes 1999, while 100 stays the year 100.
    if (year >= 0 && year <= 99) year += 1900;
    // Months count from 0 and dates from 1, hence the different fallbacks.
    const double month = ArgReal(args, argc, 1, 0), date = ArgReal(args, argc, 2, 1);
    const double h = ArgReal(args, argc, 3, 0), m = ArgReal(args, argc, 4, 0), s = ArgReal(args, argc, 5, 0),
                 ms = ArgReal(args, argc, 6, 0);
    return Date_TimeClip(Date_MakeDate(Date_MakeDay(year, month, date), Date_MakeTime(h, m, s, ms)));
}

void NewDate(RValue* out, double t)
{
    RValue v;
    RValue_SetReal(&v, std::isnan(t) ? JS_NaN() : t);
    JS_NewWrapper(out, "Date", JS_Proto().date, &v);
}

// Construct hook of Date: no arguments give the current time, a single string is parsed, another
// single value is taken as milliseconds, and two or more are calendar fields.
JS_NATIVE(Date_MakeTimeFromArgs)
{
    double t;
    if (argc == 0) {
        t = Now();
    } else if (argc == 1) {
        if (RValue_Kind(&args[0]) == VALUE_STRING) t = Date_ParseText(RValue_GetText(&args[0]));
        else t = ArgReal(args, argc, 0, 0);
    } else {
        t = TimeFromFields(args, argc, 0);
        // Converting an argument can run script that throws. The fields are then meaningless, so a
        // fixed time is used and the exception stays in flight.
        if (JS_ExceptionPending()) t = 0;
    }
    NewDate(result, t);
}

// Date called without new makes the same object as the construct hook, but hands back its text and
// drops the object.
JS_NATIVE(Date_Call)
{
    RValue date;
    RValue_SetUndefined(&date);
    Date_MakeTimeFromArgs(&date, self, other, argc, args);
    JS_ToString(result, &date);
    RValue_Release(&date);
}

JS_NATIVE(Date_Now)
{
    RValue_Release(result);
    RValue_SetReal(result, Now());
}

JS_NATIVE(Date_UTC)
{
    const double t = TimeFromFields(args, argc, 0);
    RValue_Release(result);
    RValue_SetReal(result, std::isnan(t) ? JS_NaN() : t);
}

JS_NATIVE(Date_Parse)
{
    RValue text;
    RValue_SetUndefined(&text);
    if (argc > 0) JS_ToString(&text, &args[0]);
    const double t = Date_ParseText(RValue_GetText(&text));
    RValue_Release(&text);
    RValue_Release(result);
    RValue_SetReal(result, std::isnan(t) ? JS_NaN() : t);
}

JS_NATIVE(Date_ToISOString)
{
    ZuObjectBase* o = JS_This(self);
    RValue v;
    JS_GetProperty(o, &v, "[[PrimitiveValue]]");
    // An object without the slot is not a date, so this throws before result is touched.
    if (RValue_Kind(&v) == VALUE_UNSET) {
        JS_ThrowRangeError("NoMessage");
        return;
    }
    RValue n;
    JS_SetUnset(&n);
    JS_ToNumber(&n, &v);
    RValue_Release(&v);
    const double t = RValue_Kind(&n) == VALUE_REAL ? n.val : 0;
    // Casting a non-finite double to int is undefined in C++, so such a part prints as 0.
    auto part = [](double d) { return std::isfinite(d) ? int(d) : 0; };
    char text[96];
    // Each clock field is the count of whole units since 1970, reduced by the size of the next
    // larger unit. For t = 5025678 that is 1 hour, 83 % 60 = 23 minutes, 5025 % 60 = 45 seconds
    // and 678 ms, printed as 01:23:45.678.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", part(Date_YearFromTime(t)),
                  part(Date_MonthFromTime(t) + 1), part(Date_DateFromTime(t)),
                  part(std::fmod(std::floor(t / 3600000), 24)), part(std::fmod(std::floor(t / 60000), 60)),
                  part(std::fmod(std::floor(t / 1000), 60)), part(std::fmod(t, 1000)));
    RValue_Release(result);
    RValue_SetUndefined(result);
    RValue_InitString(result, text);
}

} // namespace

double Date_DaysInYear(double y)
{
    if (std::fmod(y, 4) != 0 || (std::fmod(y, 100) == 0 && std::fmod(y, 400) != 0)) return 365;
    return 366;
}

// Day number of 1 January of y, with 1970 as day 0. The three floor terms count leap days: add
// every fourth year, take off centuries, put back every 400th. For 2000 this gives 10950 + 7 - 0 +
// 0 = 10957.
double Date_DayFromYear(double y)
{
    return 365 * (y - 1970) + std::floor((y - 1969) / 4) - std::floor((y - 1901) / 100) + std::floor((y - 1601) / 400);
}

double Date_TimeFromYear(double y)
{
    return kMsPerDay * Date_DayFromYear(y);
}

// The estimate divides by the mean year length and can miss near a year boundary. At the start of
// 2000, 10957 / 365.2425 is just under 30, which gives 1999, and the second loop moves it on to
// 2000.
double Date_YearFromTime(double t)
{
    // The correcting loops need a finite time, so other input gets a fixed year.
    if (!std::isfinite(t)) return 1970;
    // An estimate, then corrected: the largest year whose start is not after t.
    double y = std::floor(t / (kMsPerDay * 365.2425)) + 1970;
    while (Date_TimeFromYear(y) > t) --y;
    while (Date_TimeFromYear(y + 1) <= t) ++y;
    return y;
}

double Date_MonthFromTime(double t)
{
    const double d = DayWithinYear(t), L = InLeapYear(t);
    if (d >= 0 && d < 31) return 0;
    // First day after each month from February to December, counted from 0 in a common year. Day
    // 59 is 1 March in a common year, but 59 < 59 + 1 keeps it in February in a leap year.
    const double bounds[11] = {59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (int m = 0; m < 11; ++m)
        if (d < bounds[m] + L) return m + 1;
    // Reached when the day is NaN, since each comparison above is then false.
    return -1;
}

double Date_DateFromTime(double t)
{
    const double d = DayWithinYear(t), L = InLeapYear(t);
    const double m = Date_MonthFromTime(t);
    if (m == 0) return d + 1;
    if (m == 1) return d - 30;
    // One less than the day on which each month from March to November starts, so the first of a
    // month gives 1. For 1 March, 59 - 58 = 1 in a common year and 60 - 58 - 1 = 1 in a leap year.
    // December is handled by the last line.
    const double c[9] = {58, 89, 119, 150, 180, 211, 242, 272, 303};
    if (m >= 2 && m <= 10) return d - c[int(m) - 2] - L;
    return d - 333 - L;
}

// Fields are not limited to their usual ranges: 90 minutes simply adds an hour and a half, and 24
// hours carries into the next day once Date_MakeDate adds it.
double Date_MakeTime(double h, double m, double s, double ms)
{
    if (!std::isfinite(h) || !std::isfinite(m) || !std::isfinite(s) || !std::isfinite(ms)) return JS_NaN();
    return std::floor(h) * 3600000 + std::floor(m) * 60000 + std::floor(s) * 1000 + std::floor(ms);
}

double Date_MakeDay(double year, double month, double date)
{
    if (!std::isfinite(year) || !std::isfinite(month) || !std::isfinite(date)) return JS_NaN();
    const double y = std::floor(year), m = std::floor(month), dt = std::floor(date);
    // Months outside 0 to 11 carry into the year. Month 14 of 2023 becomes month 2, March, of
    // 2024, and month -1 becomes December of the year before.
    const double ym = y + std::floor(m / 12);
    double mn = std::fmod(m, 12);
    // fmod keeps the sign of its first operand, so without this a negative month would index
    // before the table.
    if (mn < 0) mn += 12;
    double day = Date_DayFromYear(ym) + kMonthStart[int(mn)];
    if (mn >= 2 && Date_DaysInYear(ym) == 366) day += 1;
    // The date is only added on, so date 0 is the last day of the previous month.
    return day + dt - 1;
}

double Date_MakeDate(double day, double time)
{
    if (!std::isfinite(day) || !std::isfinite(time)) return JS_NaN();
    return day * kMsPerDay + time;
}

double Date_TimeClip(double t)
{
    // 8.64e15 ms is 100 million days, the range the language allows on either side of 1970.
    if (!std::isfinite(t) || std::fabs(t) > 8.64e15) return JS_NaN();
    return std::floor(t);
}

// Reads fields from left to right and stops at the first one that does not fit, leaving the rest
// at their defaults: "2024-03" is midnight on 1 March 2024. A closing Z matches no separator, so
// it ends the loop with the offset still zero.
double Date_ParseText(const char* text)
{
    int field[9] = {1970, 1, 1, 0, 0, 0, 0, 0, 0};  // year .. ms, offset hours, minutes
    int offsetSign = 1;
    const char* p = text ? text : "";
    // Moves p and writes out only when all the digits are there. The terminating zero fails the
    // range test, so a short text is not read past its end.
    auto digits = [&](int count, int* out) {
        int v = 0;
        for (int i = 0; i < count; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            v = v * 10 + (p[i] - '0');
        }
        p += count;
        *out = v;
        return true;
    };
    int value = 0;
    if (digits(4, &value)) {
        field[0] = value;
        const char separators[8] = {'-', '-', 'T', ':', ':', '.', '+', ':'};
        const int widths[8] = {2, 2, 2, 2, 2, 3, 2, 2};
        for (int f = 0; f < 8; ++f) {
            // The offset is the one field with two possible separators, and its sign is needed
            // later.
            const bool match = f == 6 ? (*p == '+' || *p == '-') : *p == separators[f];
            if (!*p || !match) break;
            const char sign = *p;
            ++p;
            if (!digits(widths[f], &value)) break;
            if (f == 6) offsetSign = sign == '-' ? -1 : 1;
            field[f + 1] = value;
        }
    } else {
        return 0;
    }
    // The text counts months from 1, Date_MakeDay from 0.
    const double day = Date_MakeDay(field[0], field[1] - 1, field[2]);
    const double time = Date_MakeTime(field[3], field[4], field[5], field[6]);
    if (!std::isfinite(day) || !std::isfinite(time)) return JS_NaN();
    const double t = Date_MakeDate(day, time);
    // The offset says how far the written clock is ahead of UTC, so it is taken off: 12:00 with
    // +02:00 is 10:00 UTC.
    return t - offsetSign * Date_MakeTime(field[7], field[8], 0, 0);
}

void JS_InitDate(ZuObjectBase* global)
{
    RValue v;
    ZuObjectBase* prototype = JS_NewPlainObject(&v);
    prototype->m_className = "Date";
    JS_Proto().date = prototype;
    const char* const unimplemented[] = {
        "toString",           "toDateString",     "toTimeString",       "toLocaleString",   "toLocaleDateString",
        "toLocaleTimeString", "valueOf",          "getTime",            "getFullYear",      "getUTCFullYear",
        "getMonth",           "getUTCMonth",      "getDate",            "getUTCDate",       "getDay",
        "getUTCDay",          "getHours",         "getUTCHours",        "getMinutes",       "getUTCMinutes",
        "getSeconds",         "getUTCSeconds",    "getMilliseconds",    "getUTCMilliseconds", "getTimezoneOffset",
        "setTime",            "setMilliseconds",  "setUTCMilliseconds", "setSeconds",       "setUTCSeconds",
        "setMinutes",         "setUTCMinutes",    "setHours",           "setUTCHours",      "setDate",
        "setUTCDate",         "setMonth",         "setUTCMonth",        "setFullYear",      "setUTCFullYear",
        "toUTCString"};
    for (const char* name : unimplemented)
        prototype->SetNamedObject(name, JS_CreateNativeFunction(&JS_UnimplementedFunction, 0, false), 6);
    prototype->SetNamedObject("toISOString", JS_CreateNativeFunction(&Date_ToISOString, 0, false), 6);
    prototype->SetNamedObject("toJSON", JS_CreateNativeFunction(&JS_UnimplementedFunction, 0, false), 6);
    // A plain call runs Date_Call and gives text, while new runs Date_MakeTimeFromArgs and gives
    // an object.
    CScriptRef* constructor = JS_CreateConstructor(&Date_Call, 7, &Date_MakeTimeFromArgs);
    prototype->SetNamedObject("constructor", constructor, 0);
    JS_SetInternalSlot(constructor, 0, prototype, 6);
    constructor->SetNamedObject("now", JS_CreateNativeFunction(&Date_Now, 0, false), 0);
    constructor->SetNamedObject("UTC", JS_CreateNativeFunction(&Date_UTC, 7, false), 0);
    constructor->SetNamedObject("parse", JS_CreateNativeFunction(&Date_Parse, 0, false), 0);
    global->SetNamedObject("Date", constructor, 0);
}
