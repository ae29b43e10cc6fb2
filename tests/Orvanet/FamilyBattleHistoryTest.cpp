/*
 * Drives the family battle's history replies through the fixture and checks what the core shows
 * for each. Reply 12 is a stored list of 93-byte records, reply 11 the current battle, reply 14
 * another family's record, and reply 8 the rank list. Dates in records are looked up in data table
 * 69 by the record's two 16-bit keys, so the subclass fills that table before the base SetUp loads
 * the core. Lua calls replay the stored list or send requests, and the tests check those request
 * bodies byte by byte.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "FamilyBattleFixture.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A battle record (93 bytes) written at an offset of a body.
struct Record
{
    int nFirst = 0;
    int nSecond = 0;
    int nKeyA = 0;
    int nKeyB = 0;
    std::string strFirst;
    std::string strSecond;
    int nFlag = 0;
    int nSmall[4] = {};  // bytes 89 to 92

    // Bytes 0 to 3 of a record stay zero; the first text fills 40 bytes up to offset 56 and the
    // second 32 bytes up to 88.
    void WriteTo(BodyBuilder& body, size_t nAt) const
    {
        body.I32(nAt + 4, nFirst).I32(nAt + 8, nSecond).I16(nAt + 12, static_cast<int16_t>(nKeyA));
        body.I16(nAt + 14, static_cast<int16_t>(nKeyB)).Text(nAt + 16, strFirst).Text(nAt + 56, strSecond);
        body.U8(nAt + 88, static_cast<uint8_t>(nFlag));
        for (size_t i = 0; i < 4; ++i)
            body.U8(nAt + 89 + i, static_cast<uint8_t>(nSmall[i]));
    }
};

Bytes HistoryList(int nVersion, int nCount, const std::vector<Record>& records)
{
    // 4652 bytes is the two header bytes plus room for exactly 50 records of 93 bytes.
    BodyBuilder body(4652);
    body.U8(0, static_cast<uint8_t>(nVersion)).U8(1, static_cast<uint8_t>(nCount));
    for (size_t i = 0; i < records.size(); ++i)
        records[i].WriteTo(body, 2 + 93 * i);
    return body.Bytes();
}

class FamilyBattleHistoryTest : public FamilyBattleTest
{
protected:
    void SetUp() override
    {
        // Each six-byte row holds two 16-bit keys and the two date bytes shown for them; a zero
        // date byte shows as '-', and keys with no row show both dates as '-'.
        SimDataTable& dates = host.resourceMgr.AddTable(69, 6);
        dates.AddRecord(BodyBuilder(6).I16(0, 3).I16(2, 4).U8(4, 5).U8(5, 6).Bytes());
        dates.AddRecord(BodyBuilder(6).I16(0, 7).I16(2, 8).U8(4, 1).U8(5, 0).Bytes());
        // Its keys 3 and 4 repeat the first row's, and records with those keys show '11' and '12'.
        dates.AddRecord(BodyBuilder(6).I16(0, 3).I16(2, 4).U8(4, 11).U8(5, 12).Bytes());  // the later one holds
        FamilyBattleTest::SetUp();
    }
};
}  // namespace

TEST_F(FamilyBattleHistoryTest, TheHistoryListShowsItsCountedRecordsWithTheirDates)
{
    Record a{100, 200, 3, 4, "First text", "Second", 1, {1, 2, 3, 4}};
    Record b{-1, 0, 0, 9, "x", "y", 2, {-1, 0, 0, 0}};
    Record c{5, 6, 7, 8, "", "", 0, {}};
    Record d{9, 9, 3, 4, "never", "shown", 1, {}};
    // Only the three counted records are shown, so d never appears. Trace of a: index 0, key B 4,
    // then 1, the dates for keys 3 and 4, the second text, both ints, and the small bytes in the
    // order 0, 2, 1, 3; b's small byte 255 reads back as -1.
    Reply(12, HistoryList(1, 3, {a, b, c, d}));
    EXPECT_EQ(Fired(280), std::vector<std::string>{"3"});
    EXPECT_EQ(Fired(281), (std::vector<std::string>{
                              "0, 4, 1, '11', '12', 'Second', 100, 200, 1, 3, 2, 4, 'First text'",
                              "1, 9, 0, '-', '-', 'y', -1, 0, -1, 0, 0, 0, 'x'",
                              "2, 8, 0, '1', '-', '', 5, 6, 0, 0, 0, 0, ''",
                          }));
}

TEST_F(FamilyBattleHistoryTest, AListOfVersionZeroIsKeptButShowsNothing)
{
    Reply(12, HistoryList(0, 3, {}));
    Lua("lua_ShowHistoryList");
    EXPECT_TRUE(host.recorder.ui.empty());
    Lua("lua_AskForHistoryList");
    EXPECT_EQ(host.recorder.sent.at(0).body[3], 0);
}

TEST_F(FamilyBattleHistoryTest, AShowAgainRepeatsTheStoredListUpToFiftyRecords)
{
    // The count says 60 but the body has room for only 50 records, which caps the replay.
    Reply(12, HistoryList(2, 60, {}));
    host.recorder.Clear();
    Lua("lua_ShowHistoryList");
    EXPECT_EQ(Fired(280), std::vector<std::string>{"60"});
    EXPECT_EQ(Fired(281).size(), 50u);
    host.recorder.Clear();
    // After this event the stored list is gone, so a later show fires nothing.
    host.Event(4900, 5);
    Lua("lua_ShowHistoryList");
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(FamilyBattleHistoryTest, AskingForTheCurrentBattleClearsItsPanelsBeforeTheRequest)
{
    Lua("lua_AskForHistoryInfo");
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{
                                "277 0, 0, 0, 0, 0",
                                "278 0, '', '', ''",
                                "279 0, '', '', '', 0, 0, 0, 0, 0, 0, ''",
                            }));
    // The request goes out only after the three panels are cleared, and it carries type 11 alone.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"50 1c 00 0b"});
}

TEST_F(FamilyBattleHistoryTest, TheCurrentAndLastBattleShowTheFamilysValuesAndTheRecord)
{
    host.kept.family.SetFamilyValue(-5);
    host.kept.family.SetSelfValue(42);
    BodyBuilder info(137);
    // Byte 11 holds 0xFE, which the second panel shows as -2; keys 7 and 8 give the dates '1' and
    // '-'.
    info.I16(0, 7).I16(2, 8).I16(4, 11).I16(6, -12).I16(8, 13).U8(11, 0xFE).Text(12, std::string(32, 'T'));
    // The record starts at 44 and ends exactly at byte 137, and its 40-byte first text is shown in
    // full.
    Record{1, 2, 3, 4, std::string(40, 'F'), "S", 5, {6, 7, 8, 9}}.WriteTo(info, 44);
    Reply(11, info.Bytes());
    // The family value -5 shows as 0. It is followed by the value at offset 4, the own value 42,
    // and the values at 6 and 8; small bytes again come in the order 0, 2, 1, 3.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{
                                "277 0, 11, 42, -12, 13",
                                "278 -2, '1', '-', '" + std::string(32, 'T') + "'",
                                "279 5, '11', '12', 'S', 1, 2, 6, 8, 7, 9, '" + std::string(40, 'F') + "'",
                            }));
    host.recorder.Clear();
    host.kept.family.SetFamilyValue(77);
    // Without the own entry its value shows as 0, while a positive family value passes through
    // unchanged.
    host.kept.family.bHasSelf = false;
    Reply(11, info.Bytes());
    EXPECT_EQ(Fired(277), std::vector<std::string>{"77, 11, 0, -12, 13"});
}

TEST_F(FamilyBattleHistoryTest, AnotherFamilysRecordFollowsItsEightLeadingBytes)
{
    BodyBuilder other(101);
    // The record is read 8 bytes in and ends exactly at the body's 101 bytes.
    Record{4, 5, 7, 8, "won", "lost", 1, {}}.WriteTo(other, 8);
    Reply(14, other.Bytes());
    EXPECT_EQ(Fired(284), std::vector<std::string>{"1, '1', '-', 'lost', 4, 5, 0, 0, 0, 0, 'won'"});
}

TEST_F(FamilyBattleHistoryTest, TheRankListSortsByScoreAndPlacesTheOwnFamily)
{
    const std::vector<RankRow> rows = {{11, "Five", 5}, {12, "Nine", 9}, {13, "Seven", 7}};
    // Own id 13 is Seven, second by score, while 99 matches no row; each case pins the count and
    // the two placement values for one own id, and the empty lists show the same values for ids 0
    // and 13.
    const struct { int64_t nOwn; std::vector<RankRow> rows; const char* szShown; } kCases[] = {
        {13, rows, "3, 2, 0"},
        {99, rows, "3, 3, 2"},
        {0, rows, "3, 1, 1"},
        {0, {}, "0, 0, 2"},
        {13, {}, "0, 0, 2"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szShown);
        host.recorder.Clear();
        host.kept.family.nFamilyId = c.nOwn;
        Reply(8, RankList(c.rows));
        EXPECT_EQ(Fired(274), std::vector<std::string>{c.szShown});
    }
    Reply(8, RankList(rows));
    // Rows come out by score, highest first, in three columns starting at the window's left edge;
    // row 3 and row -1 lie outside the three rows and draw nothing.
    host.WidgetWindow(CFamilyBattle::kWidgetRanks).rect = {10, 20, 300, 22};
    host.display.texts.clear();
    for (int nRow : {0, 1, 2, 3, -1})
        host.Draw(CFamilyBattle::kWidgetRanks, nRow);
    std::vector<std::string> drawn;
    for (const SimDisplay::Text& text : host.display.texts)
        drawn.push_back(std::to_string(text.nX) + " " + std::to_string(text.nWidth) + " " + text.strText);
    EXPECT_EQ(drawn, (std::vector<std::string>{"10 80 1", "95 135 Nine", "230 120 9", "10 80 2", "95 135 Seven",
                                               "230 120 7", "10 80 3", "95 135 Five", "230 120 5"}));
}

TEST_F(FamilyBattleHistoryTest, OnlyRankRowsWhollyReceivedAreListed)
{
    Bytes body = RankList({{11, "A", 5}, {12, "B", 9}});
    body[0] = 0xe8;  // a count of 1,000
    body[1] = 0x03;
    // With the last byte cut, the second row is incomplete, so only one of the thousand counted
    // rows is kept.
    body.pop_back();
    Reply(8, body);
    EXPECT_EQ(Fired(274), std::vector<std::string>{"1, 1, 1"});
    host.recorder.Clear();
    // Index 1 is past the single kept row and -1 is before it, so only index 0 sends type 14 with
    // that row's family id, 11, as 0x0b.
    Lua("lua_AskForOtherHistory", {1});
    Lua("lua_AskForOtherHistory", {-1});
    Lua("lua_AskForOtherHistory", {0});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"50 1c 00 0e 0b"});
}
