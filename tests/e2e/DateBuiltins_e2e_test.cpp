// The date builtins as a game meets them, in UTC so that the answers do not
// depend on the machine's zone: a written game calls each with ordinary and
// edge arguments (dates the calendar refuses, overflowing fields, fractions)
// and prints every answer, as it is and with 10 decimals.
#include "e2e/BuiltinCalls.h"

namespace DateBuiltins_e2e_test {

using namespace archive;

namespace {

// Both methods return the CDateCalls itself, so Show and ShowText chain freely; the order of the
// chain is the order of the answers in the expected text.
struct CDateCalls : CBuiltinCalls {

    // Prints name(args) as it is and with 10 decimals.
    CDateCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // Ten decimals bring out what the plain print hides: date_create_date(2000, 1, 1) prints
        // 36526.00 and then 36526.0000057870, where the tail is half a second (0.5 / 86400 of a
        // day).
        ShowWithDecimals(name, args, 10);
        return *this;
    }
    // A text answer, printed as it is.
    CDateCalls& ShowText(const std::string& name, const std::vector<double>& args)
    {
        // The count given to Call must equal the numbers pushed here. A text answer takes one line
        // in the expected text, against two for Show.
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
};

// 29 February 2024 13:45:30 UTC, 1 January 1970, the last second the
// calendar covers, before 1970, a fraction of a day.
const std::vector<double> kDates = {45351.573263888889, 25569.0, 401768.874988, 20000.0, 0.25, 73050.999999};

} // namespace

TEST(DateBuiltinsRun, FieldsSpansAndComparisonsAnswerAsBefore)
{
    CDateCalls k;
    k.Text("@mark").Print();
    // Has to come before the date calls: the expected numbers hold for zone setting 1, and under 0
    // they could shift with the machine's zone.
    k.Show("date_set_timezone", {1}).Show("date_get_timezone", {});
    // Created dates come back half a second late: 13:45:30 is 45351.5732638889, but
    // 45351.5732696759 is expected. 29 February 2023 does not exist and rolls on to 1 March,
    // 44986.
    k.Show("date_create_datetime", {2024, 2, 29, 13, 45, 30}).Show("date_create_datetime", {2023, 2, 29, 0, 0, 0});
    // Overflowing fields carry upwards: month 13 of 2024 is January 2025 (45658), and 25:61:61 is
    // one day and 02:02:01, which gives 45659.0847 with the half second.
    k.Show("date_create_datetime", {2024, 13, 1, 25, 61, 61}).Show("date_create_datetime", {3000, 12, 31, 23, 59, 59});
    // The day's fraction is dropped, not rounded: 31.9 gives 45322, which is 31 January 2024.
    k.Show("date_create_date", {2000, 1, 1}).Show("date_create_date", {2024, 1, 31.9});
    // The validity checks refuse what date_create_datetime rolls over: 29 February 2023 answers 0
    // here.
    k.Show("date_valid_datetime", {2024, 2, 29, 23, 59, 59}).Show("date_valid_datetime", {2023, 2, 29, 0, 0, 0});
    // Hour 24 is refused, as 23 is the last one. 1900 divides by 100 but not by 400, so it has no
    // 29 February; 2000 on the next line has one.
    k.Show("date_valid_datetime", {2024, 1, 1, 24, 0, 0}).Show("date_valid_date", {1900, 2, 29});
    k.Show("date_valid_date", {2000, 2, 29}).Show("date_valid_date", {2024, 0, 1}).Show("date_valid_time", {23, 59, 59});
    k.Show("date_valid_time", {-1, 0, 0}).Show("date_valid_time", {0, 60, 0});
    // Seven units with four calls each, so a name added here needs eight more lines at the
    // matching place in the expected text.
    for (const char* name : {"date_inc_year", "date_inc_month", "date_inc_week", "date_inc_day", "date_inc_hour",
                             "date_inc_minute", "date_inc_second"}) {
        // From 29 February 2024, one year on lands on 1 March 2025 (45717) and 25 years back on 1
        // March 1999 (36220), as neither year is a leap year. Date 20000 lies before 1970 and
        // answers -1 for every unit.
        k.Show(name, {kDates[0], 1}).Show(name, {kDates[0], -25}).Show(name, {kDates[3], 1});
        // The largest 32-bit int as the amount gives the same answer for all seven units:
        // 25568.9999942130, half a second before 1 January 1970.
        k.Show(name, {kDates[0], 2147483647});
    }
    // There is no 31 February, so the two days past the 29th carry over: the answer is 2 March
    // 2024, 45353.5, plus the half second.
    k.Show("date_inc_month", {45322.5, 1});  // 31 January + 1 month
    // The answers run name by name, with the six dates inside each name. For 20000 and 0.25, both
    // before 1970, the plain fields give -1, the of_year counts and days_in_month give 0, and
    // days_in_year still gives 365. For 29 February 2024 the counts build on each other: 59 * 24 +
    // 13 = 1429 hours, 1429 * 60 + 45 = 85785 minutes. date_is_today depends on the clock; 0 is
    // expected for all six dates.
    for (const char* name : {"date_get_year", "date_get_month", "date_get_week", "date_get_day", "date_get_hour",
                             "date_get_minute", "date_get_second", "date_get_weekday", "date_get_day_of_year",
                             "date_get_hour_of_year", "date_get_minute_of_year", "date_get_second_of_year",
                             "date_days_in_month", "date_days_in_year", "date_leap_year", "date_is_today"})
        for (double d : kDates) k.Show(name, {d});
    for (const char* name : {"date_year_span", "date_month_span", "date_week_span", "date_day_span", "date_hour_span",
                             "date_minute_span", "date_second_span", "date_compare_datetime", "date_compare_date",
                             "date_compare_time"}) {
        // Swapping the dates shows that spans have no sign (54.16 years both ways) while the
        // comparisons turn from 1 to -1.
        k.Show(name, {kDates[0], kDates[1]}).Show(name, {kDates[1], kDates[0]});
        // Half a day within one date tells the comparisons apart: date_compare_date answers 0, the
        // other two -1. It also shows the units: 0.5 / 365.25 = 0.0013689 years and 0.5 / 30.4375
        // = 0.0164271 months. Equal dates give 0 throughout.
        k.Show(name, {45351.25, 45351.75}).Show(name, {3.5, 3.5});
    }
    // The split cuts towards zero, so -2.75 becomes -2 and -0.75. 3e9 does not fit a 32-bit int;
    // its whole part is expected as -2147483648 and its time as 0.
    for (double d : {45351.573263888889, -2.75, 0.999, 3e9}) k.Show("date_date_of", {d}).Show("date_time_of", {d});
    // Both dates are out of range, one before 1970 and one far too late, so all six answers are
    // "invalid time".
    for (const char* name : {"date_datetime_string", "date_date_string", "date_time_string"})
        k.ShowText(name, {20000}).ShowText(name, {1e12});
    k.Show("date_set_timezone", {0}).Show("date_get_timezone", {});
    // A setting of 0.5 does not count as 1: the zone still reads 0 afterwards.
    k.Show("date_set_timezone", {0.5}).Show("date_get_timezone", {});
    k.Show("date_set_timezone", {1});
    // Keep this call last, as the expected text ends with its error block.
    k.Show("date_create_time", {12, 30, 0});  // a time alone has no date: a fatal error
    // Whole answers print without decimals and others with two, so 45351 and 45351.57 also tell
    // whether a fraction is left. The error block names the script the calls were written into,
    // brl_RoomCC_first_Create.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0\n0.0000000000\n1\n1.0000000000\n45351.57\n45351.5732696759\n44986.00\n44986.0000057870\n"
              "45659.08\n45659.0847395833\n402134.00\n402133.9999942129\n36526.00\n36526.0000057870\n45322.00\n"
              "45322.0000057870\n1\n1.0000000000\n0\n0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n1\n"
              "1.0000000000\n0\n0.0000000000\n1\n1.0000000000\n0\n0.0000000000\n0\n0.0000000000\n45717.57\n"
              "45717.5732696759\n36220.57\n36220.5732696759\n-1\n-1.0000000000\n25569.00\n25568.9999942130\n"
              "45380.57\n45380.5732696759\n44590.57\n44590.5732696759\n-1\n-1.0000000000\n25569.00\n"
              "25568.9999942130\n45358.57\n45358.5732696759\n45176.57\n45176.5732696759\n-1\n-1.0000000000\n"
              "25569.00\n25568.9999942130\n45352.57\n45352.5732696759\n45326.57\n45326.5732696759\n-1\n"
              "-1.0000000000\n25569.00\n25568.9999942130\n45351.61\n45351.6149363426\n45350.53\n"
              "45350.5316030093\n-1\n-1.0000000000\n25569.00\n25568.9999942130\n45351.57\n45351.5739641204\n"
              "45351.56\n45351.5559085648\n-1\n-1.0000000000\n25569.00\n25568.9999942130\n45351.57\n"
              "45351.5732812500\n45351.57\n45351.5729803241\n-1\n-1.0000000000\n25569.00\n25568.9999942130\n"
              "45353.50\n45353.5000057870\n2024\n2024.0000000000\n1970\n1970.0000000000\n2999\n"
              "2999.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n2099\n2099.0000000000\n2\n2.0000000000\n"
              "1\n1.0000000000\n12\n12.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n12\n12.0000000000\n8\n"
              "8.0000000000\n0\n0.0000000000\n52\n52.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n52\n"
              "52.0000000000\n29\n29.0000000000\n1\n1.0000000000\n31\n31.0000000000\n-1\n-1.0000000000\n-1\n"
              "-1.0000000000\n31\n31.0000000000\n13\n13.0000000000\n0\n0.0000000000\n20\n20.0000000000\n-1\n"
              "-1.0000000000\n-1\n-1.0000000000\n23\n23.0000000000\n45\n45.0000000000\n0\n0.0000000000\n59\n"
              "59.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n59\n59.0000000000\n30\n30.0000000000\n0\n"
              "0.0000000000\n58\n58.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n59\n59.0000000000\n4\n"
              "4.0000000000\n4\n4.0000000000\n2\n2.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n4\n"
              "4.0000000000\n60\n60.0000000000\n1\n1.0000000000\n365\n365.0000000000\n0\n0.0000000000\n0\n"
              "0.0000000000\n365\n365.0000000000\n1429\n1429.0000000000\n0\n0.0000000000\n8756\n"
              "8756.0000000000\n0\n0.0000000000\n0\n0.0000000000\n8759\n8759.0000000000\n85785\n"
              "85785.0000000000\n0\n0.0000000000\n525419\n525419.0000000000\n0\n0.0000000000\n0\n0.0000000000\n"
              "525599\n525599.0000000000\n5147130\n5147130.0000000000\n0\n0.0000000000\n31525198\n"
              "31525198.0000000000\n0\n0.0000000000\n0\n0.0000000000\n31535999\n31535999.0000000000\n29\n"
              "29.0000000000\n31\n31.0000000000\n31\n31.0000000000\n0\n0.0000000000\n0\n0.0000000000\n31\n"
              "31.0000000000\n366\n366.0000000000\n365\n365.0000000000\n365\n365.0000000000\n365\n"
              "365.0000000000\n365\n365.0000000000\n365\n365.0000000000\n1\n1.0000000000\n0\n0.0000000000\n0\n"
              "0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n0\n"
              "0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n54.16\n"
              "54.1617337820\n54.16\n54.1617337820\n0.00\n0.0013689254\n0\n0.0000000000\n649.94\n"
              "649.9408053844\n649.94\n649.9408053844\n0.02\n0.0164271047\n0\n0.0000000000\n2826.08\n"
              "2826.0818948413\n2826.08\n2826.0818948413\n0.07\n0.0714285714\n0\n0.0000000000\n19782.57\n"
              "19782.5732638889\n19782.57\n19782.5732638889\n0.50\n0.5000000000\n0\n0.0000000000\n474781.76\n"
              "474781.7583333333\n474781.76\n474781.7583333333\n12\n12.0000000000\n0\n0.0000000000\n"
              "28486905.50\n28486905.5000000000\n28486905.50\n28486905.5000000000\n720\n720.0000000000\n0\n"
              "0.0000000000\n1709214330\n1709214330.0000000000\n1709214330\n1709214330.0000000000\n43200\n"
              "43200.0000000000\n0\n0.0000000000\n1\n1.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n0\n"
              "0.0000000000\n1\n1.0000000000\n-1\n-1.0000000000\n0\n0.0000000000\n0\n0.0000000000\n1\n"
              "1.0000000000\n-1\n-1.0000000000\n-1\n-1.0000000000\n0\n0.0000000000\n45351\n45351.0000000000\n"
              "0.57\n0.5732638889\n-2\n-2.0000000000\n-0.75\n-0.7500000000\n0\n0.0000000000\n1.00\n"
              "0.9990000000\n-2147483648\n-2147483648.0000000000\n0\n0.0000000000\ninvalid time\ninvalid time\n"
              "invalid time\ninvalid time\ninvalid time\ninvalid time\n0\n0.0000000000\n0\n0.0000000000\n0\n"
              "0.0000000000\n0\n0.0000000000\n0\n0.0000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "invalid date conversion - dates earlier than 1 Jan 1970 will be incorrect\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace DateBuiltins_e2e_test
