/*
 * Tests TextToInt and TextToInt64. They read a number as atoi does: skip leading spaces, take one
 * sign, and stop at the first non-digit. Values out of range are held to the type's limits instead
 * of wrapping. TextToInt also reports through pEnd where it stopped reading, and a null text gives
 * 0.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include "GameLogic/Shared/TextNumbers.h"

TEST(TextNumbersTest, NumbersReadAsAtoiDoesButAreHeldToTheirRange)
{
    const struct { const char* szText; int nInt; int64_t nInt64; size_t nRead; } kCases[] = {
        {"42", 42, 42, 2},
        {"  -7 rest", -7, -7, 4},
        {"+12abc", 12, 12, 3},
        {"abc", 0, 0, 0},
        {"", 0, 0, 0},
        {"2147483648", INT_MAX, 2147483648LL, 10},
        {"-2147483649", INT_MIN, -2147483649LL, 11},
        {"99999999999999999999999", INT_MAX, INT64_MAX, 23},
        {"-99999999999999999999999", INT_MIN, INT64_MIN, 24},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        const char* pEnd = nullptr;
        EXPECT_EQ(TextToInt(c.szText, &pEnd), c.nInt);
        // The count includes leading spaces and the sign, and every digit of an overflowing number
        // is still consumed (23 for the long case). Text with no digits leaves pEnd at the start.
        EXPECT_EQ(static_cast<size_t>(pEnd - c.szText), c.nRead);
        EXPECT_EQ(TextToInt64(c.szText), c.nInt64);
    }
    EXPECT_EQ(TextToInt(nullptr), 0);
}
