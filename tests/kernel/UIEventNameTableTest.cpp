/*
 * Checks the contents of UIEventNameTable, an array of id and name rows. The tests cover its size
 * and end rows, the runs where ids leave ascending order, the id that appears twice, a missing id,
 * and how many names lack the On prefix. CountRows and IndexOf scan the whole array.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>
#include "UIEventNameTable.h"

namespace {

int CountRows(int nId)
{
    int nCount = 0;
    for (const auto& row : UIEventNameTable)
        nCount += row.nId == nId ? 1 : 0;
    return nCount;
}

int IndexOf(int nId)
{
    // Returns the first match, which is the earlier of the two rows for 502, or -1 when the id is
    // absent.
    for (size_t i = 0; i < std::size(UIEventNameTable); ++i)
        if (UIEventNameTable[i].nId == nId)
            return static_cast<int>(i);
    return -1;
}

TEST(UIEventNameTableTest, HoldsEveryRowFromTheFirstToTheLast)
{
    ASSERT_EQ(std::size(UIEventNameTable), 579u);
    EXPECT_EQ(UIEventNameTable[0].nId, 47);
    EXPECT_STREQ(UIEventNameTable[0].strName, "OnUpdateValue");
    EXPECT_EQ(UIEventNameTable[578].nId, 625);
    EXPECT_STREQ(UIEventNameTable[578].strName, "OnKoiRece");
}

TEST(UIEventNameTableTest, KeepsTheScriptsOrderWhereIdsStepOutOfLine)
{
    // Each run lists an id and the ids that must sit directly after it, in order; for example, 148
    // and 149 must follow 520.
    const std::vector<int> kRuns[] = {
        {520, 148, 149},
        {161, 162, 521},
        {225, 226, 221, 227},
        {424, 426},
        {430, 425, 431},
        {440, 443, 442, 441, 444},
        {470, 475, 471, 474, 472, 473, 476},
        {481, 493, 494, 482},
        {485, 487, 488, 486, 489},
        {511, 513},
    };
    for (const auto& run : kRuns) {
        SCOPED_TRACE(run.front());
        const int nFirst = IndexOf(run.front());
        // Asserting here keeps an absent id from indexing before the array.
        ASSERT_GE(nFirst, 0);
        for (size_t i = 1; i < run.size(); ++i)
            EXPECT_EQ(UIEventNameTable[nFirst + i].nId, run[i]);
    }
    EXPECT_STREQ(UIEventNameTable[IndexOf(148)].strName, "OnOpenHeroPWorldSetting");
    EXPECT_STREQ(UIEventNameTable[IndexOf(621)].strName, "OnBrickDig");
}

TEST(UIEventNameTableTest, RepeatsTheMarriagePlaceEventAfterTheParade)
{
    const int nFirst = IndexOf(502);
    // The rows after the first 502 are 503, 504, 505, 502 and 506, so nFirst + 4 is the second 502
    // and must carry the same name.
    const int kFollowing[] = {503, 504, 505, 502, 506};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(UIEventNameTable[nFirst + 1 + i].nId, kFollowing[i]);
    EXPECT_STREQ(UIEventNameTable[nFirst + 4].strName, UIEventNameTable[nFirst].strName);
}

TEST(UIEventNameTableTest, Has502TwiceAndNo512)
{
    EXPECT_EQ(CountRows(502), 2);
    EXPECT_EQ(CountRows(512), 0);
    // Every id other than 502 must appear exactly once.
    for (const auto& row : UIEventNameTable) {
        if (row.nId != 502) {
            EXPECT_EQ(CountRows(row.nId), 1) << row.nId;
        }
    }
}

TEST(UIEventNameTableTest, SeventyEightNamesDoNotStartWithOn)
{
    int nCount = 0;
    for (const auto& row : UIEventNameTable)
        nCount += std::string(row.strName).rfind("On", 0) == 0 ? 0 : 1;
    EXPECT_EQ(nCount, 78);
}

}  // namespace
