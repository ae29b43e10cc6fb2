#include <gtest/gtest.h>

#include "HostFace.h"
#include "HostTest.h"
#include "IRecordLoader.h"

namespace {

class SimRecordLoaderTest : public HostTest
{
protected:
    IRecordLoader* Loader() { return HostFace<IRecordLoader>(host.manager.GetModule("RecordLoader")); }
};

TEST_F(SimRecordLoaderTest, LoadsFilledFilesWithRecordsCutOrPaddedToTheirSize)
{
    host.recordLoader.AddRecord("a\\b.bin", 4, std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    host.recordLoader.AddRecord("a\\b.bin", 4, std::vector<uint8_t>{7});
    ASSERT_NE(Loader(), nullptr);
    IDataTable* pTable = Loader()->LoadTable("a\\b.bin");
    ASSERT_NE(pTable, nullptr);
    ASSERT_EQ(pTable->GetCount(), 2);
    const uint8_t* pFirst = static_cast<const uint8_t*>(pTable->GetByIndex(0));
    const uint8_t* pSecond = static_cast<const uint8_t*>(pTable->GetByIndex(1));
    EXPECT_EQ(std::vector<uint8_t>(pFirst, pFirst + 4), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(std::vector<uint8_t>(pSecond, pSecond + 4), (std::vector<uint8_t>{7, 0, 0, 0}));
    EXPECT_EQ(pTable->GetByIndex(2), nullptr);
    EXPECT_EQ(pTable->GetByIndex(-1), nullptr);
    EXPECT_EQ(Loader()->LoadTable("a\\b.bin"), pTable);  // loaded once
    EXPECT_EQ(Loader()->LoadTable("missing.bin"), nullptr);
}

TEST_F(SimRecordLoaderTest, UnloadingATableTwiceIsHarmless)
{
    host.recordLoader.AddRecord("t.bin", 2, std::vector<uint8_t>{1, 2});
    Loader()->LoadTable("t.bin");
    Loader()->UnloadTable("t.bin");
    EXPECT_FALSE(host.recordLoader.IsLoaded("t.bin"));
    Loader()->UnloadTable("t.bin");
    Loader()->UnloadTable("never.bin");
    EXPECT_EQ(host.recordLoader.calls,
              (std::vector<std::string>{"load t.bin", "unload t.bin", "unload t.bin", "unload never.bin"}));
    IDataTable* pAgain = Loader()->LoadTable("t.bin");  // a fresh table after an unload
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->GetCount(), 1);
}

// A shortened file hands out records of the new size, to a module that loads
// it afterwards and to one that had loaded it; records handed out before stay
// readable, and nothing is lengthened.
TEST_F(SimRecordLoaderTest, AShortenedFileHandsOutShorterRecordsAndKeepsTheOldOnesAlive)
{
    host.recordLoader.AddRecord("s.bin", 6, std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    IDataTable* pLoaded = Loader()->LoadTable("s.bin");
    const auto* pBefore = static_cast<const uint8_t*>(pLoaded->GetByIndex(0));
    host.recordLoader.Shorten("s.bin", 9);
    EXPECT_EQ(pLoaded->GetRecordSize(), 6);
    host.recordLoader.Shorten("s.bin", 3);
    host.recordLoader.Shorten("missing.bin", 1);
    EXPECT_EQ(host.recordLoader.Files(), (std::vector<std::pair<std::string, size_t>>{{"s.bin", 3}}));
    EXPECT_EQ(pLoaded->GetRecordSize(), 3);
    const auto* pCut = static_cast<const uint8_t*>(pLoaded->GetByIndex(0));
    EXPECT_EQ(std::vector<uint8_t>(pCut, pCut + 3), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(std::vector<uint8_t>(pBefore, pBefore + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    uint8_t key[4] = {1, 2, 3, 4};
    EXPECT_EQ(pLoaded->Find(key, 4), nullptr);  // a key longer than the record
    EXPECT_EQ(pLoaded->Find(key, 3), pCut);
    Loader()->UnloadTable("s.bin");
    EXPECT_EQ(Loader()->LoadTable("s.bin")->GetRecordSize(), 3);
}

}  // namespace
