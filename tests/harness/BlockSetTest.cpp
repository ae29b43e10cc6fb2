#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <vector>
#include "harness/BlockSet.h"

namespace {

const void* Address(uintptr_t n)
{
    return reinterpret_cast<const void*>(n);
}

std::vector<const void*> Sorted(const BlockSet& blocks)
{
    std::vector<const void*> held(blocks.begin(), blocks.end());
    std::sort(held.begin(), held.end());
    return held;
}

// Adds and removes at random against a std::set, through several growths:
// a removal that breaks a run of slots loses a block held after it.
TEST(BlockSetTest, HoldsExactlyTheBlocksAddedAndNotRemoved)
{
    std::mt19937 random(7);
    BlockSet blocks;
    std::set<const void*> expected;
    for (int nRound = 0; nRound < 3; ++nRound) {
        SCOPED_TRACE(nRound);
        for (int i = 0; i < 60000; ++i) {
            // 16-byte blocks of 640 KB: addresses come back after removal
            const void* p = Address(0x7f0000000000 + 16 * (random() % 40000));
            if (random() % 3 == 0) {
                EXPECT_EQ(blocks.Remove(p), expected.erase(p) == 1);
            } else {
                blocks.Add(p);
                expected.insert(p);
            }
        }
        EXPECT_EQ(Sorted(blocks), std::vector<const void*>(expected.begin(), expected.end()));
        // a block added again is held once
        for (const void* p : expected)
            blocks.Add(p);
        EXPECT_EQ(blocks.Size(), expected.size());
        blocks.Clear();
        expected.clear();
        EXPECT_EQ(blocks.Size(), 0u);
        EXPECT_FALSE(blocks.Remove(Address(0x7f0000000000)));
    }
}

// A few blocks are forgotten one by one, many by wiping the table: either
// way none is held after, and the set takes them again.
TEST(BlockSetTest, ClearForgetsEveryBlockHoweverManyItHeld)
{
    for (uintptr_t nCount : {3u, 50000u}) {
        SCOPED_TRACE(nCount);
        BlockSet blocks;
        for (int nRound = 0; nRound < 2; ++nRound) {
            for (uintptr_t i = 0; i < nCount; ++i)
                blocks.Add(Address(0x500000000000 + 32 * i));
            EXPECT_EQ(blocks.Size(), nCount);
            blocks.Clear();
            EXPECT_EQ(blocks.Size(), 0u);
            for (uintptr_t i = 0; i < nCount; ++i)
                ASSERT_FALSE(blocks.Remove(Address(0x500000000000 + 32 * i))) << i;
        }
    }
}

TEST(BlockSetTest, ARemovedBlockIsForgottenAndANullOneNeverHeld)
{
    BlockSet blocks;
    const int aKept[] = {1, 2, 3};
    const int nFreed = 4;
    for (const int& n : aKept)
        blocks.Add(&n);
    blocks.Add(&nFreed);
    blocks.Add(nullptr);
    EXPECT_TRUE(blocks.Remove(&nFreed));
    EXPECT_FALSE(blocks.Remove(&nFreed));
    EXPECT_FALSE(blocks.Remove(nullptr));
    EXPECT_EQ(Sorted(blocks), (std::vector<const void*>{&aKept[0], &aKept[1], &aKept[2]}));
}

// One large input grows the table; the small ones after it get a small
// table back, which a large one grows again.
TEST(BlockSetTest, TheTableShrinksBackOnceTheInputsAfterALargeOneAreSmall)
{
    BlockSet blocks;
    const size_t nFirstSlots = blocks.Slots();
    auto runInput = [&blocks](size_t nCount) {
        for (uintptr_t i = 0; i < nCount; ++i)
            blocks.Add(Address(0x500000000000 + 32 * i));
        blocks.Clear();
    };
    runInput(100000);
    EXPECT_GE(blocks.Slots(), 200000u);
    for (int i = 0; i < 600; ++i)
        runInput(100);
    EXPECT_EQ(blocks.Slots(), nFirstSlots);
    runInput(100000);
    EXPECT_GE(blocks.Slots(), 200000u);
    // a table the inputs still fill stays
    for (int i = 0; i < 600; ++i)
        runInput(i % 50 == 0 ? 100000 : 100);
    EXPECT_GE(blocks.Slots(), 200000u);
}

// An input that makes thousands of blocks and frees them in the order made
// looks at a few slots for each, whatever the spacing of the addresses.
TEST(BlockSetTest, EachAddAndRemoveLooksAtAFewSlotsHoweverManyAreHeld)
{
    constexpr size_t kBlocks = 100000;
    const struct { const char* szSpacing; uintptr_t nStride; } kCases[] = {
        {"small blocks", 16},
        {"pages", 4096},
        {"large blocks", 1 << 20},
        {"one per 64 KB", 1 << 16},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szSpacing);
        BlockSet blocks;
        // checked as it goes: a set that searches long gets slower and slower
        for (size_t i = 1; i <= kBlocks; ++i) {
            blocks.Add(Address(0x600000000000 + c.nStride * i));
            ASSERT_LT(blocks.Probes(), 8 * i + 64) << i;
        }
        for (size_t i = 1; i <= kBlocks; ++i) {
            ASSERT_TRUE(blocks.Remove(Address(0x600000000000 + c.nStride * i)));
            ASSERT_LT(blocks.Probes(), 8 * (kBlocks + i)) << i;
        }
    }
}

}  // namespace
