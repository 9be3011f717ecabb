/*
 * Runs the date builtins by name, then some Date_ functions directly, against numbers worked out
 * by hand. A date is a count of days in which 1 Jan 1970 is 25569; the time of day is the
 * fraction, with half a second added when the value is made from seconds. The fixture turns the
 * global UTC setting on before a test and off after it. Its Make helper goes through a builtin
 * too, so both sides of an exact comparison carry the same half second.
 */
#include <cmath>

#include "BuiltinFixture.h"
#include "Support/Date.h"

namespace Function_Date_test {

using namespace vt;

namespace {
// UTC keeps the expected day numbers independent of the zone of the machine that runs the tests.
class DateBuiltins : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Date_SetUseUtc(true);
    }
    void TearDown() override
    {
        // The setting is global and outlives the fixture, and DateState expects local time
        // whichever tests ran before it.
        Date_SetUseUtc(false);
        CBuiltinTest::TearDown();
    }
    double Make(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
    {
        return Num("date_create_datetime", {R(y), R(m), R(d), R(h), R(mi), R(s)});
    }
};
// Second -1 in the date scale: 25569 + (-1 + 0.5) / 86400 = 25568.9999942.
constexpr double kFailed = 25568.99999421296;
} // namespace

TEST(DateState, TimezoneStartsLocal)
{
    EXPECT_FALSE(Date_UseUtc());
}

TEST_F(DateBuiltins, ComposesInTheDateScale)
{
    const double leap = Make(2020, 2, 29, 12, 0, 0);
    // 29 Feb 2020 is 18321 days after 1 Jan 1970, and 25569 + 18321 = 43890; noon adds 0.5.
    EXPECT_DOUBLE_EQ(leap, 43890.5 + 0.5 / 86400);
    EXPECT_EQ(Num("date_get_day", {R(leap)}), 29);
    EXPECT_EQ(Num("date_get_hour", {R(leap)}), 12);
    EXPECT_EQ(Num("date_get_year", {R(leap)}), 2020);
    EXPECT_EQ(Num("date_get_weekday", {R(leap)}), 6);  // a Saturday
    EXPECT_EQ(Num("date_date_of", {R(leap)}), 43890);
    EXPECT_NEAR(Num("date_time_of", {R(leap)}), 0.5 + 0.5 / 86400, 1e-9);
    EXPECT_EQ(Num("date_create_date", {R(2021), R(13), R(1)}), Make(2022, 1, 1));  // fields normalise
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
}

TEST_F(DateBuiltins, RefusedYearsReportTheConversionMessage)
{
    EXPECT_EQ(Num("date_create_date", {R(1960), R(1), R(1)}), kFailed);
    EXPECT_STREQ(Error_LastRuntimeMessage(),
                 "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect");
    Error_ResetState();
    Error_ClearLastRuntimeMessage();
    EXPECT_EQ(Num("date_create_date", {R(3001), R(1), R(1)}), kFailed);
    EXPECT_EQ(Error_RuntimeMessageCount(), 1);
    Error_ResetState();
    EXPECT_EQ(Num("date_create_time", {R(10), R(0), R(0)}), kFailed);
    // The calendar breaks down nothing before its range.
    EXPECT_EQ(Num("date_get_year", {R(20000)}), -1);
    // Day 20000 lies before 25569, so there are no fields to read, and the fallback differs by
    // builtin: -1 for the year, 0 for the day of the year, 365 for the length of the year.
    EXPECT_EQ(Num("date_get_day_of_year", {R(20000)}), 0);
    EXPECT_EQ(Text("date_datetime_string", {R(20000)}), "invalid time");
    EXPECT_EQ(Num("date_days_in_year", {R(20000)}), 365);
    EXPECT_EQ(Num("date_inc_day", {R(20000), R(1)}), -1);
}

TEST_F(DateBuiltins, Validity)
{
    // The last column is the expected answer. 1 Jan 1969 is a real calendar day but still invalid,
    // because it lies before 1970.
    const std::tuple<int, int, int, double> dates[] = {
        {2019, 2, 29, 0}, {2020, 2, 29, 1}, {1969, 1, 1, 0}, {2021, 4, 31, 0}, {2021, 0, 1, 0}, {-4, 1, 1, 0},
    };
    for (auto [y, m, d, expected] : dates) EXPECT_EQ(Num("date_valid_date", {R(y), R(m), R(d)}), expected) << y << m << d;
    EXPECT_EQ(Num("date_valid_time", {R(24), R(0), R(0)}), 0);
    EXPECT_EQ(Num("date_valid_time", {R(-1), R(0), R(0)}), 0);
    EXPECT_EQ(Num("date_valid_time", {R(23), R(59), R(60)}), 0);
    EXPECT_EQ(Num("date_valid_datetime", {R(2020), R(2), R(29), R(23), R(59), R(59)}), 1);
}

TEST_F(DateBuiltins, FieldArithmeticNormalises)
{
    // 31 January plus one month is first 31 February. With 28 days in February 2021 that runs on
    // to 3 March; in 2020, with 29 days, to 2 March.
    const double moved = Num("date_inc_month", {R(Make(2021, 1, 31)), R(1)});
    EXPECT_EQ(Num("date_get_month", {R(moved)}), 3);
    EXPECT_EQ(Num("date_get_day", {R(moved)}), 3);
    const double leap = Num("date_inc_month", {R(Make(2020, 1, 31)), R(1)});
    EXPECT_EQ(Num("date_get_day", {R(leap)}), 2);
    EXPECT_EQ(Num("date_inc_day", {R(Make(2020, 3, 1)), R(-1)}), Make(2020, 2, 29));
    EXPECT_EQ(Num("date_inc_week", {R(Make(2020, 3, 1)), R(2)}), Make(2020, 3, 15));
    EXPECT_EQ(Num("date_inc_second", {R(Make(2020, 3, 1)), R(3600)}), Make(2020, 3, 1, 1));
    EXPECT_EQ(Num("date_inc_year", {R(Make(2020, 3, 1)), R(INT32_MAX)}), kFailed);  // no overflow
}

TEST_F(DateBuiltins, CountsWithinTheYear)
{
    // Weeks are the one-based day of the year divided by 7 and cut: 6 / 7 gives 0, 7 / 7 gives 1.
    // They do not follow weekdays.
    EXPECT_EQ(Num("date_get_week", {R(Make(2021, 1, 6))}), 0);
    EXPECT_EQ(Num("date_get_week", {R(Make(2021, 1, 7))}), 1);
    EXPECT_EQ(Num("date_get_day_of_year", {R(Make(2021, 1, 1))}), 1);
    EXPECT_EQ(Num("date_get_day_of_year", {R(Make(2020, 12, 31))}), 366);
    EXPECT_EQ(Num("date_get_hour_of_year", {R(Make(2021, 1, 1, 5, 30))}), 5);
    EXPECT_EQ(Num("date_get_minute_of_year", {R(Make(2021, 1, 2, 0, 1))}), 1441);
    EXPECT_EQ(Num("date_get_second_of_year", {R(Make(2021, 1, 1, 0, 0, 7))}), 7);
    // 2100 divides by 100 but not by 400, so it is no leap year; 2000 divides by 400 and is one.
    EXPECT_EQ(Num("date_days_in_month", {R(Make(2100, 2, 10))}), 28);
    EXPECT_EQ(Num("date_days_in_month", {R(Make(2000, 2, 10))}), 29);
    EXPECT_EQ(Num("date_leap_year", {R(Make(2000, 6, 1))}), 1);
    EXPECT_EQ(Num("date_days_in_year", {R(Make(2100, 6, 1))}), 365);
}

TEST_F(DateBuiltins, SpansAndComparisons)
{
    // A year counts as 365.25 days here, so this span is exactly 1.
    EXPECT_DOUBLE_EQ(Num("date_year_span", {R(1000), R(1365.25)}), 1);
    EXPECT_EQ(Num("date_day_span", {R(10), R(3)}), Num("date_day_span", {R(3), R(10)}));
    EXPECT_EQ(Num("date_hour_span", {R(1), R(2)}), 24);
    EXPECT_EQ(Num("date_second_span", {R(1), R(2)}), 86400);
    // Only the fractions count here, .25 on both sides; date_compare_date looks at the whole days
    // alone.
    EXPECT_EQ(Num("date_compare_time", {R(1.25), R(2.25)}), 0);
    EXPECT_EQ(Num("date_compare_date", {R(1.9), R(1.1)}), 0);
    EXPECT_EQ(Num("date_compare_datetime", {R(1.9), R(1.1)}), 1);
    EXPECT_EQ(Num("date_compare_datetime", {R(1), S("nan")}), -1);
}

TEST_F(DateBuiltins, NowTodayAndTimezone)
{
    const double now = Num("date_current_datetime", {});
    // The current date and the current time are both the full date and time, not one half of it.
    // Five seconds of slack cover the separate clock readings.
    EXPECT_NEAR(Num("date_current_date", {}), now, 1.0 / 86400 * 5);
    EXPECT_NEAR(Num("date_current_time", {}), now, 1.0 / 86400 * 5);
    EXPECT_EQ(Num("date_is_today", {R(now)}), 1);
    EXPECT_EQ(Num("date_is_today", {R(now - 3)}), 0);
    EXPECT_EQ(Num("date_get_timezone", {}), 1);
    EXPECT_EQ(Num("date_set_timezone", {R(0)}), 0);
    EXPECT_EQ(Num("date_get_timezone", {}), 0);
    EXPECT_FALSE(Text("date_datetime_string", {R(now)}).empty());
}

TEST(DateCalendar, SecondsAndLimits)
{
    // The added half second keeps rounding errors from cutting a whole second down to the one
    // before.
    EXPECT_EQ(Date_ToSeconds(Date_FromSeconds(1234567)), 1234567);
    EXPECT_EQ(Date_ToSeconds(Date_FromSeconds(-1)), 0);  // truncation toward zero
    // Near the epoch the plain formula holds too.
    EXPECT_EQ(Date_ToSeconds(25569.00001), 0);
    EXPECT_EQ(Date_ToSeconds(1e300), INT64_MIN);
    std::tm fields{};
    EXPECT_TRUE(Date_BreakDown(DATE_FIRST_SECOND, true, &fields));
    EXPECT_FALSE(Date_BreakDown(DATE_FIRST_SECOND - 1, true, &fields));
    EXPECT_TRUE(Date_BreakDown(DATE_LAST_SECOND, true, &fields));
    EXPECT_FALSE(Date_BreakDown(DATE_LAST_SECOND + 1, false, &fields));
    EXPECT_EQ(Date_SecondsIntoYear(-1, 3, 1, 0, 0, 0), 0);
}

}  // namespace Function_Date_test
