/*
 * Checks stDateTime conversions between calendar fields, epoch seconds and time keys, its day
 * arithmetic and comparisons, and a few shared record helpers. Conversions use local standard time
 * in the test zone CST-8, and dates that cannot be converted yield kInvalidTime. DateTimeClockTest
 * points stDateTime at the simulated host's server clock with SetClock before it calls SetNow,
 * SetToday or SetFirstWeekdayOfMonth.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "HostTest.h"

namespace {

stDateTime Make(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    stDateTime dt;
    dt.nYear = y;
    dt.nMon = mo;
    dt.nDay = d;
    dt.nHour = h;
    dt.nMin = mi;
    dt.nSec = s;
    return dt;
}

void ExpectDate(const stDateTime& dt, int y, int mo, int d, int h, int mi, int s)
{
    EXPECT_EQ(dt.nYear, y);
    EXPECT_EQ(dt.nMon, mo);
    EXPECT_EQ(dt.nDay, d);
    EXPECT_EQ(dt.nHour, h);
    EXPECT_EQ(dt.nMin, mi);
    EXPECT_EQ(dt.nSec, s);
}

TEST(DateTimeTest, TimeKeysPackDateAndMinute)
{
    stDateTime dt;
    // Time keys pack yymmddhhmm in decimal: 1207191030 is 2012-07-19 10:30, and seconds are
    // dropped.
    dt.FromTimeKey(1207191030);
    ExpectDate(dt, 2012, 7, 19, 10, 30, 0);
    EXPECT_EQ(Make(2021, 12, 31, 23, 59, 45).MakeTimeKey(), 2112312359);
    // Later years wrap as 32-bit values instead of overflowing.
    const int64_t nWide = int64_t(25) * 100000000 + 6 * 1000000 + 1 * 10000 + 8 * 100 + 5;
    EXPECT_EQ(Make(2025, 6, 1, 8, 5).MakeTimeKey(), static_cast<int>(static_cast<uint32_t>(nWide)));
}

TEST(DateTimeTest, ConvertsAsLocalStandardTime)
{
    // TZ=CST-8 for every test
    EXPECT_EQ(Make(1970, 1, 1, 8, 0, 0).ToTime(), 0u);
    // With the zone eight hours ahead, 18:30:15 local is 1342693815, and 1342665015 is 28800 s
    // earlier.
    EXPECT_EQ(Make(2012, 7, 19, 18, 30, 15).ToTime(), 1342693815u);
    stDateTime dt;
    dt.FromTime(1342665015);
    ExpectDate(dt, 2012, 7, 19, 10, 30, 15);
}

TEST(DateTimeTest, SixtyFourBitTimesPassTheThirtyTwoBitEnd)
{
    stDateTime dt;
    // 24856 days is more than 2^31 seconds, so the result lies past the 32-bit end.
    ASSERT_TRUE(dt.FromTime64(int64_t{1342665015} + int64_t{24856} * 86400));
    ExpectDate(dt, 2080, 8, 7, 10, 30, 15);
    stDateTime kept = Make(2012, 7, 19);
    // A failed conversion leaves the date unchanged.
    EXPECT_FALSE(kept.FromTime64(INT64_MAX));
    ExpectDate(kept, 2012, 7, 19, 0, 0, 0);
}

TEST(DateTimeTest, DatesItCannotConvertGiveTheLargestTime)
{
    // A default date and any date before the epoch give kInvalidTime, which compares later than a
    // real date.
    EXPECT_EQ(stDateTime().ToTime(), kInvalidTime);
    EXPECT_EQ(Make(1969, 12, 31, 23, 0, 0).ToTime(), kInvalidTime);
    EXPECT_EQ(Make(1960, 5, 1).ToTime(), kInvalidTime);
    EXPECT_FALSE(stDateTime().IsEarlierThan(Make(2012, 1, 1)));
    EXPECT_TRUE(stDateTime().IsLaterThan(Make(2012, 1, 1)));
}

TEST(DateTimeTest, DayArithmeticWorksOnLocalMidnights)
{
    // Adding days returns the local midnight of the target day; 2012 is a leap year.
    ExpectDate(Make(2012, 2, 28, 23, 10, 5).AddDaysCopy(1), 2012, 2, 29, 0, 0, 0);
    ExpectDate(Make(2013, 3, 1, 12).SubDays(1), 2013, 2, 28, 0, 0, 0);
    ExpectDate(Make(2012, 2, 29, 6, 7, 8).AddDaysCopy(0), 2012, 2, 29, 0, 0, 0);
    // Day 0 of January becomes the last day of the previous December.
    ExpectDate(Make(2012, 1, 0).AddDaysCopy(0), 2011, 12, 31, 0, 0, 0);  // day 0 normalises
    stDateTime dt = Make(2012, 12, 31, 5);
    dt.AddDaysAssign(1);
    ExpectDate(dt, 2013, 1, 1, 0, 0, 0);
}

TEST(DateTimeTest, DifferencesAreSymmetric)
{
    const stDateTime a = Make(2012, 7, 19, 10, 0, 0);
    const stDateTime b = Make(2012, 7, 20, 10, 0, 30);
    // The gap is one day and 30 s, 86430 s, whichever date comes first.
    EXPECT_EQ(a.DiffSeconds(b), 86430u);
    EXPECT_EQ(b.DiffSeconds(a), 86430u);
    EXPECT_TRUE(a.IsEarlierThan(b));
    EXPECT_FALSE(b.IsEarlierThan(a));
}

class DateTimeClockTest : public HostTest
{
};

TEST_F(DateTimeClockTest, ReadsTheServerClockOnceOneIsSet)
{
    // With no clock, SetNow and SetFirstWeekdayOfMonth fail and leave the fields at zero.
    stDateTime::SetClock(nullptr);
    stDateTime dt;
    EXPECT_FALSE(dt.SetNow());
    EXPECT_FALSE(dt.SetFirstWeekdayOfMonth(3));
    ExpectDate(dt, 0, 0, 0, 0, 0, 0);

    stDateTime::SetClock(&host.sync);
    host.SetServerTime(1342665015);  // 2012-07-19 10:30:15 local
    ASSERT_TRUE(dt.SetNow());
    ExpectDate(dt, 2012, 7, 19, 10, 30, 15);
    ASSERT_TRUE(dt.SetToday());
    ExpectDate(dt, 2012, 7, 19, 0, 0, 0);
}

TEST_F(DateTimeClockTest, FindsTheFirstWeekdayOfTheCurrentMonth)
{
    stDateTime::SetClock(&host.sync);
    host.SetServerTime(Make(2012, 8, 20, 9).ToTime());  // 2012-08-01 is a Wednesday
    stDateTime dt;
    for (int w : {-1, 7})
        EXPECT_FALSE(dt.SetFirstWeekdayOfMonth(w));
    // Weekdays count from 0 for Sunday, so 3 is Wednesday, which falls on the 1st, and Tuesday is
    // the 7th; -1 and 7 are rejected.
    ASSERT_TRUE(dt.SetFirstWeekdayOfMonth(3));
    ExpectDate(dt, 2012, 8, 1, 0, 0, 0);
    ASSERT_TRUE(dt.SetFirstWeekdayOfMonth(2));
    ExpectDate(dt, 2012, 8, 7, 0, 0, 0);
}

TEST(SharedRecordsTest, SmallRecordsKeepTheirLayoutAndDefaults)
{
    EXPECT_EQ(stColor(255, 0, 0, 255).GetValue(), 0xFFFF0000u);
    // The value packs alpha in the top byte, then red, green and blue.
    EXPECT_EQ(stColor(1, 2, 3, 4).GetValue(), 0x04010203u);
    const stUIVar var;
    EXPECT_EQ(var.nVarId, 10);
    EXPECT_EQ(var.nValue, 0);
    EXPECT_EQ(var.dValue, -1.0);
    EXPECT_TRUE(var.strValue.empty());
    // The group is the map id divided by 10000: 40120001 gives 4012.
    const struct { int nMap, nGroup; } kGroups[] = {{10000, 0}, {10001, 1}, {40120001, 4012}, {5, 0}};
    for (const auto& c : kGroups)
        EXPECT_EQ(MapGroupOf(c.nMap), c.nGroup) << c.nMap;
}

TEST(SharedRecordsTest, GidsTravelAsDecimalText)
{
    EXPECT_EQ(Int64ToString(-1), "-1");
    EXPECT_EQ(Int64ToString(INT64_MAX), "9223372036854775807");
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    // Parsing stops at the first non-digit, and text that starts with none gives 0.
    EXPECT_EQ(StrToInt64("-42x"), -42);
    EXPECT_EQ(StrToInt64("x42"), 0);
    EXPECT_EQ(StrToInt64(""), 0);
}

TEST(DateTimeTest, SetStoresTheFieldsAsGiven)
{
    stDateTime dt;
    // Fields out of range are stored without being normalised.
    ExpectDate(dt.Set(2013, 2, 30, 25, 61, 70), 2013, 2, 30, 25, 61, 70);
}

TEST(DateTimeTest, DaysBetweenCountsLocalMidnightsEitherWay)
{
    // Days count the local midnights crossed, in either order: 23:59 to 00:01 is 1, and 2012-02-28
    // to 03-01 is 2 in the leap year.
    const struct { stDateTime a, b; int nDays; } kCases[] = {
        {Make(2013, 7, 4, 23, 59), Make(2013, 7, 5, 0, 1), 1},
        {Make(2013, 7, 5, 0, 1), Make(2013, 7, 4, 23, 59), 1},
        {Make(2013, 7, 4, 8), Make(2013, 7, 4, 20), 0},
        {Make(2013, 7, 4), Make(2013, 8, 6), 33},
        {Make(2012, 2, 28), Make(2012, 3, 1), 2},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.a.DaysBetween(c.b), c.nDays) << c.a.nDay << " " << c.b.nDay;
}

TEST(DateTimeTest, NotLaterAndNotEarlierIncludeTheSameMoment)
{
    const stDateTime a = Make(2013, 7, 4, 10);
    const stDateTime b = Make(2013, 7, 4, 10, 0, 1);
    EXPECT_TRUE(a.IsNotLaterThan(a));
    EXPECT_TRUE(a.IsNotEarlierThan(a));
    EXPECT_TRUE(a.IsNotLaterThan(b));
    EXPECT_FALSE(b.IsNotLaterThan(a));
    EXPECT_TRUE(b.IsNotEarlierThan(a));
    EXPECT_FALSE(a.IsNotEarlierThan(b));
}

TEST(DateTimeWeekdayTest, TheWeekdayOfAnyDateMatchesTheCalendar)
{
    const struct { int nYear, nMon, nDay, nWeekday; } kCases[] = {
        {1970, 1, 1, 4}, {1969, 12, 31, 3}, {2000, 2, 29, 2}, {2000, 3, 1, 3}, {1900, 3, 1, 4},
        {2024, 5, 15, 3}, {2024, 5, 19, 0}, {2024, 5, 20, 1}, {2038, 1, 19, 2}, {2100, 1, 1, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nYear << "-" << c.nMon << "-" << c.nDay);
        stDateTime date;
        date.nYear = c.nYear;
        date.nMon = c.nMon;
        date.nDay = c.nDay;
        EXPECT_EQ(date.Weekday(), c.nWeekday);
        // ToTm is compared only for years inside the 32-bit time range, while Weekday covers any
        // date.
        if (c.nYear > 1970 && c.nYear < 2038) {
            EXPECT_EQ(date.ToTm().tm_wday, c.nWeekday);
        }
    }
}

}  // namespace
