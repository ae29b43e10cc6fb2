/*
 * Checks FormatTimeSpan, which writes a count of seconds as GBK text in days, hours, minutes and
 * seconds down to the unit the precision selects, and returns a buffer it reuses.
 */
#include <gtest/gtest.h>

#include <string>
#include "KernelUtil.h"

namespace {

// GBK units, spelled as bytes so the comparison does not depend on the source charset.
#define DAY "\xcc\xec"
#define HOUR "\xd0\xa1\xca\xb1"
#define MINUTE "\xb7\xd6"
#define SECOND "\xc3\xeb"
#define LESS_THAN_1 "\xd0\xa1\xd3\xda" "1"

TEST(TimeSpanTest, WritesUnitsFromDaysDownToThePrecision)
{
    // Precision 1 to 4 stops at days, hours, minutes or seconds, 0 acts like 1 and 9 like 4, and a
    // span under one unit gives LESS_THAN_1 and the unit. For example, 90061 = 86400 + 3600 + 60 +
    // 1 gives 1 DAY 01 HOUR 01 MINUTE 01 SECOND. Units after the first are padded to two digits,
    // but a zero is written as one digit. Zero units at the end are dropped unless bTrailing is
    // set.
    const struct { int nSeconds; int nPrecision; bool bTrailing; const char* szExpected; } kCases[] = {
        {0, 4, false, LESS_THAN_1 SECOND},
        {0, 1, false, LESS_THAN_1 DAY},
        {0, 2, false, LESS_THAN_1 HOUR},
        {59, 3, false, LESS_THAN_1 MINUTE},
        {90061, 4, false, "1" DAY "01" HOUR "01" MINUTE "01" SECOND},
        {86400, 4, false, "1" DAY},
        {86400, 4, true, "1" DAY "0" HOUR "0" MINUTE "0" SECOND},
        {90005, 4, false, "1" DAY "01" HOUR "0" MINUTE "05" SECOND},
        {108000, 2, false, "1" DAY "06" HOUR},
        {108000, 9, false, "1" DAY "06" HOUR},
        {108000, 9, true, "1" DAY "06" HOUR "0" MINUTE "0" SECOND},
        {200, 4, false, "3" MINUTE "20" SECOND},
        {200, 0, false, LESS_THAN_1 DAY},
        {45 * 86400 + 12 * 3600, 4, false, "45" DAY "12" HOUR},
        {3600 + 5, 4, true, "1" HOUR "0" MINUTE "05" SECOND},
        {2147483647, 4, false, "24855" DAY "03" HOUR "14" MINUTE "07" SECOND},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nSeconds << " p" << c.nPrecision << (c.bTrailing ? " trailing" : ""));
        EXPECT_EQ(std::string(FormatTimeSpan(c.nSeconds, c.nPrecision, c.bTrailing)), c.szExpected);
    }
}

TEST(TimeSpanTest, NegativeSecondsAreZeroSeconds)
{
    // Unlike zero, a negative count gives 0 SECOND whatever the precision and flag.
    EXPECT_STREQ(FormatTimeSpan(-1, 4, true), "0" SECOND);
    EXPECT_STREQ(FormatTimeSpan(-100000, 1, false), "0" SECOND);
}

TEST(TimeSpanTest, EachCallReusesTheSameText)
{
    const char* szFirst = FormatTimeSpan(61, 4, false);
    const char* szSecond = FormatTimeSpan(3, 4, false);
    // The second call has overwritten the text the first pointer shows.
    EXPECT_EQ(szFirst, szSecond);
    EXPECT_STREQ(szSecond, "3" SECOND);
}

}  // namespace
