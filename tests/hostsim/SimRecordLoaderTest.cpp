#include <gtest/gtest.h>

#include <cstring>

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

// A shortened file is as a data file of shorter records loaded anew: the
// table handed out from then on has records of the new size, each its own
// allocation; a table a module kept is left as it was; nothing is lengthened.
TEST_F(SimRecordLoaderTest, AShortenedFileHandsOutShorterRecordsAndLeavesKeptTablesAlone)
{
    host.recordLoader.AddRecord("s.bin", 6, std::vector<uint8_t>{1, 2, 3, 4, 5, 6});
    IDataTable* pKept = Loader()->LoadTable("s.bin");
    host.recordLoader.Shorten("s.bin", 9);
    host.recordLoader.Shorten("missing.bin", 1);
    EXPECT_EQ(Loader()->LoadTable("s.bin"), pKept);
    host.recordLoader.Shorten("s.bin", 3);
    EXPECT_EQ(host.recordLoader.Files(), (std::vector<std::pair<std::string, size_t>>{{"s.bin", 3}}));
    IDataTable* pCut = Loader()->LoadTable("s.bin");
    ASSERT_NE(pCut, pKept);
    EXPECT_EQ(pCut->GetRecordSize(), 3);
    const auto* pRecord = static_cast<const uint8_t*>(pCut->GetByIndex(0));
    EXPECT_EQ(std::vector<uint8_t>(pRecord, pRecord + 3), (std::vector<uint8_t>{1, 2, 3}));
    uint8_t key[4] = {1, 2, 3, 4};
    EXPECT_EQ(pCut->Find(key, 4), nullptr);  // a key longer than the record
    EXPECT_EQ(pCut->Find(key, 3), pRecord);
    EXPECT_EQ(pKept->GetRecordSize(), 6);
    const auto* pKeptRecord = static_cast<const uint8_t*>(pKept->GetByIndex(0));
    EXPECT_EQ(std::vector<uint8_t>(pKeptRecord, pKeptRecord + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
    Loader()->UnloadTable("s.bin");
    EXPECT_EQ(Loader()->LoadTable("s.bin")->GetRecordSize(), 3);
}

// The numbered tables alike: a new look-up finds the cut table, with its
// records' text pointers still good; a table a module kept is left alone.
TEST_F(SimRecordLoaderTest, AShortenedNumberedTableIsFoundCutAndAKeptOneStaysWhole)
{
    SimDataTable& table = host.resourceMgr.AddTable(72, 24);
    std::vector<uint8_t> record = {7, 0, 0, 0, 0, 0, 0, 0};
    const char* szText = table.KeepText("question");
    record.resize(16);
    std::memcpy(record.data() + 8, &szText, sizeof(szText));
    table.AddRecord(record);
    IDataTable* pKept = host.resourceMgr.GetTable(72);
    host.resourceMgr.Shorten(72, 16);
    host.resourceMgr.Shorten(73, 1);
    EXPECT_EQ(host.resourceMgr.TableIds(), std::vector<int>{72});
    IDataTable* pCut = host.resourceMgr.GetTable(72);
    ASSERT_NE(pCut, pKept);
    EXPECT_EQ(pCut->GetRecordSize(), 16);
    EXPECT_EQ(pKept->GetRecordSize(), 24);
    const char* szCutText = nullptr;
    std::memcpy(&szCutText, static_cast<const uint8_t*>(pCut->GetByIndex(0)) + 8, sizeof(szCutText));
    EXPECT_STREQ(szCutText, "question");
    int nKey = 7;
    EXPECT_EQ(host.resourceMgr.GetTableEx(72, nKey, 1), pCut->GetByIndex(0));
}

}  // namespace
