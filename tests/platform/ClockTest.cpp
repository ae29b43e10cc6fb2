/*
 * Checks platform::GetTickCount against CLOCK_MONOTONIC when no host hooks are present. Also
 * checks platform::GetLocalTime against the UTC clock shifted by a fixed zone offset.
 */
#include <stdlib.h>
#include <time.h>

#include <gtest/gtest.h>

#include "platform/Platform.h"

namespace {

uint32_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // The milliseconds are computed in 64 bits, then cut to 32 bits so the value wraps like the
    // tick count does.
    return static_cast<uint32_t>(uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000);
}

TEST(ClockTest, WithoutHostHooksTheTickCountIsTheMachinesMonotonicMilliseconds)
{
    // When platform hooks are found they supply the tick count, so the comparison would not hold.
    if (host_hooks::Find<host_hooks::PlatformHooksGetter>(host_hooks::kPlatformHooks) != nullptr)
        GTEST_SKIP() << "this program carries the stand-in host, whose hooks answer instead";
    for (int i = 0; i < 1000; ++i) {
        const uint32_t uBefore = MonotonicMs();
        const uint32_t uTick = platform::GetTickCount();
        const uint32_t uAfter = MonotonicMs();
        // Differences, so that a wrap between the readings still compares right.
        ASSERT_LE(uint32_t(uTick - uBefore), uint32_t(uAfter - uBefore));
    }
}

TEST(ClockTest, LocalTimeIsInTheTimeZoneOfTheMachine)
{
    // In POSIX TZ syntax, CST-8 is eight hours ahead of UTC with no daylight saving, so the
    // expected fields can be derived without a zone database.
    ASSERT_EQ(setenv("TZ", "CST-8", 1), 0);
    tzset();
    platform::SystemTime st{};
    timespec before{};
    timespec after{};
    do {  // a reading that straddles a second boundary is taken again
        clock_gettime(CLOCK_REALTIME, &before);
        st = platform::GetLocalTime();
        clock_gettime(CLOCK_REALTIME, &after);
    } while (before.tv_sec != after.tv_sec);

    // The UTC seconds shifted by eight hours and broken down by gmtime_r give the expected local
    // fields.
    const time_t nShifted = before.tv_sec + 8 * 3600;
    tm expected{};
    gmtime_r(&nShifted, &expected);
    EXPECT_EQ(st.nYear, expected.tm_year + 1900);
    EXPECT_EQ(st.nMonth, expected.tm_mon + 1);
    EXPECT_EQ(st.nDay, expected.tm_mday);
    EXPECT_EQ(st.nDayOfWeek, expected.tm_wday);
    EXPECT_EQ(st.nHour, expected.tm_hour);
    EXPECT_EQ(st.nMinute, expected.tm_min);
    EXPECT_EQ(st.nSecond, expected.tm_sec);
    // Both readings fall in one second, so the milliseconds must lie between theirs.
    EXPECT_GE(st.nMilliseconds, before.tv_nsec / 1000000);
    EXPECT_LE(st.nMilliseconds, after.tv_nsec / 1000000);
}

}  // namespace
