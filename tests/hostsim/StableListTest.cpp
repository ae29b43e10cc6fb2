/*
 * Checks StableList, a growable list whose elements never move. Addresses returned by emplace_back
 * must still match after growing to 1000 elements, and indexing and iteration must keep insertion
 * order. Clear must destroy each element exactly once and leave the list usable.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "hostsim/StableList.h"

namespace {

// Counts the live elements, so clearing is seen to destroy each once.
struct Counted
{
    // Each live Counted adds one to the shared counter and its destructor takes one away, so zero
    // means every element was destroyed.
    explicit Counted(int nValue, int& nLive) : nValue(nValue), pLive(&nLive) { ++*pLive; }
    ~Counted() { --*pLive; }
    int nValue;
    int* pLive;
};

// Growing past several chunks moves nothing and keeps the order.
TEST(StableListTest, ElementsStayInPlaceAndInOrderAcrossChunks)
{
    StableList<std::string> list;
    std::vector<const std::string*> addresses;
    for (int i = 0; i < 1000; ++i)
        addresses.push_back(&list.emplace_back(std::to_string(i)));
    ASSERT_EQ(list.size(), 1000u);
    for (size_t i = 0; i < addresses.size(); ++i) {
        EXPECT_EQ(&list[i], addresses[i]) << i;
        EXPECT_EQ(list[i], std::to_string(i));
    }
    int nExpected = 0;
    for (const std::string& str : list)
        EXPECT_EQ(str, std::to_string(nExpected++));
    EXPECT_EQ(nExpected, 1000);
    EXPECT_EQ(list.front(), "0");
    EXPECT_EQ(list.back(), "999");
    // Index 1000 is one past the end, so at must throw.
    EXPECT_THROW(list.at(1000), std::out_of_range);
}

TEST(StableListTest, ClearingDestroysEveryElementAndStartsAgain)
{
    int nLive = 0;
    {
        StableList<Counted> list;
        for (int i = 0; i < 100; ++i)
            list.emplace_back(i, nLive);
        EXPECT_EQ(nLive, 100);
        list.clear();
        EXPECT_EQ(nLive, 0);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.emplace_back(7, nLive).nValue, 7);
        EXPECT_EQ(list[0].nValue, 7);
    }
    // The element added after clear is destroyed with the list when its scope ends.
    EXPECT_EQ(nLive, 0);
}

}  // namespace
