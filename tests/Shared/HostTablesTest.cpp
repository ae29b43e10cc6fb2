/*
 * Checks that the host table helpers give a table or record only when its records are at least as
 * long as the size the caller will read, whether it comes from the resource manager or the record
 * loader. Null managers and unknown ids give nothing, and a text read from a record stops at the
 * record's end.
 */
#include <gtest/gtest.h>

#include <string>
#include "GameLogic/Shared/HostTables.h"
#include "hostsim/SimRecordLoader.h"
#include "hostsim/SimResourceMgr.h"

TEST(HostTablesTest, ATableWhoseRecordsAreShorterThanTheReadIsAbsent)
{
    SimResourceMgr resources;
    SimRecordLoader loader;
    // Each case gives the record size, the size to be read, and whether the table is given; 306
    // bytes for a 307-byte read is refused.
    const struct { size_t nRecordSize, nReadSize; bool bGiven; } kCases[] = {
        {56, 307, false}, {306, 307, false}, {307, 307, true}, {400, 307, true}, {0, 1, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nRecordSize << " for " << c.nReadSize);
        resources.AddTable(5, c.nRecordSize).AddRecord({1});
        const std::string strPath = "Res\\t" + std::to_string(c.nRecordSize) + ".bin";
        loader.AddRecord(strPath, c.nRecordSize, {1});
        EXPECT_EQ(GetCheckedTable(&resources, 5, c.nReadSize) != nullptr, c.bGiven);
        EXPECT_EQ(LoadCheckedTable(&loader, strPath.c_str(), c.nReadSize) != nullptr, c.bGiven);
        EXPECT_EQ(GetCheckedRecord(&resources, 5, 1, 1, c.nReadSize).Empty(), !c.bGiven);
    }
    EXPECT_EQ(GetCheckedTable(&resources, 6, 1), nullptr);
    EXPECT_EQ(GetCheckedTable(nullptr, 5, 1), nullptr);
    EXPECT_EQ(LoadCheckedTable(nullptr, "Res\\t56.bin", 1), nullptr);
}

// A record whose text has no terminator before the record's end.
TEST(HostTablesTest, ATextRunningToTheRecordsEndStopsThere)
{
    SimResourceMgr resources;
    SimDataTable& table = resources.AddTable(41, 8);
    table.AddRecord({7, 0, 'a', 'b', 'c', 'd', 'e', 'f'});
    const BodyReader record = GetCheckedRecord(&resources, 41, 7, 2, 3);
    EXPECT_EQ(record.Size(), 8u);
    // The text has no terminator, so it ends at the end of the 8-byte record rather than after the
    // 512 bytes asked for.
    EXPECT_EQ(record.Text(2, 512), "abcdef");
    EXPECT_EQ(ReadRecord(&table, table.GetByIndex(0)).Text(2, 512), "abcdef");
    EXPECT_TRUE(GetCheckedRecord(&resources, 41, 8, 2, 3).Empty());
}
