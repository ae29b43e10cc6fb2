/*
 * Checks CActCounter's fields by type as these tests use them. Type 0 is a single value that reads
 * -1 once cleared, and type 1 is a single value. Types 2 and 3 are rows of 16 and 128 entries, and
 * types 4 and 5 are read-only running sums over types 2 and 3. Type 12 is a row of kSlotCount
 * entries. Get returns the value and also writes it through the optional pointer. Clear(12) resets
 * every field, while types 0 to 3 clear only their own.
 */
#include <gtest/gtest.h>

#include "GameLogic/Orvanet/ActCounter.h"

namespace {

TEST(ActCounterTest, ClearedBlockHasNoIdAndZeroSums)
{
    CActCounter counter;
    counter.Set(0, 0, 5);
    counter.Set(3, 127, 9);
    counter.Clear(12);
    int nOut = 99;
    EXPECT_EQ(counter.Get(0, 0, &nOut), -1);
    EXPECT_EQ(nOut, -1);
    EXPECT_EQ(counter.Get(5, 127, &nOut), 0);
    EXPECT_EQ(nOut, 0);
}

TEST(ActCounterTest, SumsRunFromTheFirstElementToTheIndex)
{
    CActCounter counter;
    counter.Set(2, 0, 1);
    counter.Set(2, 1, 2);
    counter.Set(2, 3, 4);
    int nOut = 0;
    // The sum of type 2's entries 0 to 3 is 1 + 2 + 0 + 4 = 7; up to index 1 it is 1 + 2 = 3.
    EXPECT_EQ(counter.Get(4, 3, &nOut), 7);
    EXPECT_EQ(nOut, 7);
    EXPECT_EQ(counter.Get(4, 1), 3);
    counter.Set(3, 126, 10);
    counter.Set(3, 127, 20);
    EXPECT_EQ(counter.Get(5, 127), 30);
}

TEST(ActCounterTest, ReadsOutsideAFieldGiveZeroAlsoThroughTheOutPointer)
{
    CActCounter counter;
    counter.Set(2, 15, 3);
    counter.Set(3, 0, 4);
    counter.Set(12, 11, 5);
    const struct { int nType, nIndex; } kCases[] = {
        {2, 16}, {2, -1}, {3, -1}, {3, 128}, {4, 16}, {4, -1}, {5, -1}, {5, 128}, {12, 12}, {12, -1}, {7, 0}, {6, 0}, {-1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nType << "," << c.nIndex);
        // Starting at 99 shows that the pointer is written with 0 rather than left alone.
        int nOut = 99;
        EXPECT_EQ(counter.Get(c.nType, c.nIndex, &nOut), 0);
        EXPECT_EQ(nOut, 0);
    }
}

TEST(ActCounterTest, WritesOutsideAFieldChangeNothing)
{
    CActCounter counter;
    counter.Set(3, 128, 7);
    counter.Set(2, -1, 7);
    counter.Set(12, 12, 7);
    counter.Set(7, 0, 7);
    EXPECT_EQ(counter.Get(0, 0), -1);
    // Type 0 still reads its cleared -1, so none of the stray writes landed in it.
    EXPECT_EQ(counter.Get(1, 0), 0);
    EXPECT_EQ(counter.Get(4, 15), 0);
    EXPECT_EQ(counter.Get(5, 127), 0);
    for (int i = 0; i < CActCounter::kSlotCount; ++i)
        EXPECT_EQ(counter.Get(12, i), 0) << i;
}

TEST(ActCounterTest, ClearingOneFieldKeepsAllOthers)
{
    CActCounter counter;
    counter.Set(0, 9, 41);  // the index is ignored for the two single values
    counter.Set(1, 9, 42);
    counter.Set(2, 2, 43);
    counter.Set(3, 5, 44);
    counter.Set(12, 8, 45);

    counter.Clear(3);
    EXPECT_EQ(counter.Get(3, 5), 0);
    EXPECT_EQ(counter.Get(0, 0), 41);
    EXPECT_EQ(counter.Get(1, 0), 42);
    EXPECT_EQ(counter.Get(2, 2), 43);
    EXPECT_EQ(counter.Get(12, 8), 45);

    counter.Clear(2);
    EXPECT_EQ(counter.Get(2, 2), 0);
    counter.Clear(1);
    EXPECT_EQ(counter.Get(1, 0), 0);
    counter.Clear(0);
    EXPECT_EQ(counter.Get(0, 0), -1);
    counter.Clear(4);  // read-only types clear nothing
    counter.Clear(12 + 1);
    EXPECT_EQ(counter.Get(12, 8), 45);
    counter.Clear(12);
    EXPECT_EQ(counter.Get(12, 8), 0);
}

}  // namespace
