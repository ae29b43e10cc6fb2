/*
 * Tests how the ranking logic parses block replies to message 157. A reply holds up to eleven list
 * records of up to twenty rows each with an own-rank row, plus zone rows and the near list; under
 * another selector it holds the rank-text table. The tests also cover first-place rank codes per
 * GID, the refresh request with its one-second limit across tick wrap-around, and text commands
 * delivered as event 2700 that announce new first places. Offsets are built from kBlock through
 * Record, so each test writes the bytes at the places the parser reads them.
 */
#include <gtest/gtest.h>

#include "Velmark/BodyBuilder.h"
#include "Velmark/RankingFixture.h"
#include "WideText.h"

namespace {

// A GID wider than 32 bits, so its low and high halves differ when split for GetRankText.
constexpr int64_t kPlayerGid = 0x1122334455LL;

// Offsets of a message-157 block reply: the block starts at byte 6.
constexpr size_t kBlock = 6;
// Each record holds a type byte, a row count, 20 rows of 58 bytes, the own rank at +1163 and the
// own row at +1165: 3 + 1160 = 1163, and 1165 + 58 = 1223.
constexpr size_t kRecordSize = 1223;
constexpr size_t kRowSize = 58;

// Records follow one count byte: record 0 starts at 7 and record 1 at 1230.
size_t Record(int i) { return kBlock + 1 + kRecordSize * static_cast<size_t>(i); }

class RankingLogicTest : public RankingHostTest
{
protected:
    void SetUp() override
    {
        host.actorMgr.mainActor.nGid = kPlayerGid;
        RankingHostTest::SetUp();
    }

    static BodyBuilder BlockReply()
    {
        BodyBuilder body(kBlock + CRankingLogic::kRankBlockSize);
        body.I32(2, 1);
        return body;
    }

    // Row r of list record i: GID 1000 * type + r + 1, a name and value.
    static void AddList(BodyBuilder& body, int i, int nType, int nRows, int nOwnRank)
    {
        // The record count byte only rises, so adding records in any order leaves it at the
        // highest index plus one.
        body.U8(kBlock, static_cast<uint8_t>(std::max<int>(body.Bytes()[kBlock], i + 1)));
        body.U8(Record(i), static_cast<uint8_t>(nType)).U16(Record(i) + 1, static_cast<uint16_t>(nRows));
        // At most 20 rows are written, even when the count claims more.
        for (int r = 0; r < nRows && r < 20; ++r)
            WriteRow(body, Record(i) + 3 + kRowSize * r, 1000 * nType + r + 1, "row" + std::to_string(r + 1), 100 - r);
        // The own rank is a signed 16-bit value, where -1 means none.
        body.I16(Record(i) + 1163, static_cast<int16_t>(nOwnRank));
    }

    static void WriteRow(BodyBuilder& body, size_t nAt, int64_t nGid, const std::string& strName, int nValue)
    {
        // Row layout: GID, the name from +8, and the value at +42.
        body.I64(nAt, nGid).Text(nAt + 8, strName).I32(nAt + 42, nValue);
    }
};

std::vector<int> Sequence(std::initializer_list<int> head, int nFrom, int nTo)
{
    // Sequence({57}, 1, 20) yields 57 followed by 1 to 20.
    std::vector<int> values(head);
    for (int n = nFrom; n <= nTo; ++n)
        values.push_back(n);
    return values;
}

TEST_F(RankingLogicTest, AnOwnRankBelowTheTopTwentyAddsTheOwnRowFirst)
{
    BodyBuilder body = BlockReply();
    // Own rank 57 is below the 20 listed rows, so the own row at +1165 goes first with rank 57,
    // giving 21 entries.
    AddList(body, 0, 3, 20, 57);
    WriteRow(body, Record(0) + 1165, kPlayerGid, "me", 7);
    EXPECT_EQ(host.Message(157, body.Bytes()), 0);

    const stRankList& list = Ranking().GetList(3);
    ASSERT_EQ(list.entries.size(), 21u);
    EXPECT_EQ(list.nOwnRank, 57);
    EXPECT_EQ(Ranks(3), Sequence({57}, 1, 20));
    EXPECT_STREQ(list.entries[0].szName, "me");
    // Server row 1 of list 3 has GID 1000 × 3 + 1 = 3001.
    EXPECT_EQ(list.entries[1].nGid, 3001);
    EXPECT_EQ(Fired(614), std::vector<std::string>{"3"});
    ASSERT_FALSE(host.recorder.ui.empty());
    EXPECT_EQ(host.recorder.ui.back().nId, 414);
    EXPECT_EQ(host.recorder.ui.back().strText, "1");
    // A handled block reply leaves no refresh pending.
    EXPECT_FALSE(Ranking().NeedsRefresh());
}

TEST_F(RankingLogicTest, TheOwnRowMovesToTheFrontByRankOrByThePlayersGid)
{
    BodyBuilder body = BlockReply();
    // List 4 has own rank 5: its fifth row moves to the front and the others keep their order.
    AddList(body, 0, 4, 20, 5);
    AddList(body, 1, 5, 20, -1);
    // List 5 has no own rank, but row 8 carries the player's GID, so the row is found by GID and
    // the own rank becomes 8.
    WriteRow(body, Record(1) + 3 + kRowSize * 7, kPlayerGid, "me", 1);
    AddList(body, 2, 7, 3, -1);  // the player is not listed
    host.Message(157, body.Bytes());

    EXPECT_EQ(Ranks(4), (std::vector<int>{5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(Ranking().GetList(5).nOwnRank, 8);
    EXPECT_EQ(Ranks(5), (std::vector<int>{8, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_EQ(Ranks(7), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Ranking().GetList(7).nOwnRank, -1);
    EXPECT_EQ(Fired(614), (std::vector<std::string>{"4", "5", "7"}));
}

TEST_F(RankingLogicTest, AnOwnRankWithoutItsRowIsReportedAndTheListKeepsServerOrder)
{
    BodyBuilder body = BlockReply();
    AddList(body, 0, 3, 2, 21);  // ranked beyond the top rows: the own row carries the rank
    AddList(body, 1, 8, 2, 9);   // rank 9 of a two-row list has no row
    host.Message(157, body.Bytes());
    // List 8's rank 9 has no row, so the list stays in server order and a line ending in its type
    // 8 is printed.
    EXPECT_EQ(Ranks(3), (std::vector<int>{21, 1, 2}));
    EXPECT_EQ(Ranks(8), (std::vector<int>{1, 2}));
    EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{
        "\xcb\xe4\xc8\xbb\xd4\xda\xd3\xd0\xd0\xa7\xc5\xc5\xc3\xfb\xd6\xd0\xa3\xac\xb5\xab\xca\xc7\xc1\xd0\xb1\xed"
        "\xd6\xd0\xc3\xbb\xd3\xd0\xd7\xd4\xbc\xba\xb5\xc4\xcf\xee\xa3\xac\xc1\xd0\xb1\xed\xc0\xe0\xd0\xcd\xa3\xba" "8"});
}

TEST_F(RankingLogicTest, FamilyListsMatchTheOwnRowByTheFamilyId)
{
    // Family lists match on the family id: list 6's row with GID 6002 is r = 1, rank 2. List 1's
    // row with that GID does not count.
    host.kept.family.nFamilyId = 6002;
    BodyBuilder body = BlockReply();
    AddList(body, 0, 6, 4, -1);
    AddList(body, 1, 1, 4, -1);
    WriteRow(body, Record(1) + 3 + kRowSize * 2, 6002, "not me", 1);
    host.Message(157, body.Bytes());
    EXPECT_EQ(Ranking().GetList(6).nOwnRank, 2);
    EXPECT_EQ(Ranking().GetList(1).nOwnRank, -1);
}

TEST_F(RankingLogicTest, FirstPlacesMakeTheRankTextInListOrderButTypeSixSetsNone)
{
    // Before any reply, every list's leader reads as GID 0, so GID 0 gets all eleven codes, #43 to
    // #53.
    EXPECT_EQ(Module().GetRankText(0, 0), "#43#44#45#46#47#48#49#50#51#52#53");

    BodyBuilder body = BlockReply();
    AddList(body, 0, 1, 1, -1);
    AddList(body, 1, 5, 1, -1);
    AddList(body, 2, 6, 1, -1);
    AddList(body, 3, 11, 1, -1);
    // Codes are # plus 42 + type, so GID 1001 leads lists 1 and 5 and gets #43 and #47. List 6
    // sets none, so its #48 stays with GID 0.
    WriteRow(body, Record(1) + 3, 1001, "again", 1);  // list 5 is led by list 1's leader
    host.Message(157, body.Bytes());

    EXPECT_EQ(Module().GetRankText(1001, 0), "#43#47");
    EXPECT_EQ(Module().GetRankText(6001, 0), "");
    EXPECT_EQ(Module().GetRankText(11001, 0), "#53");
    EXPECT_EQ(Module().GetRankText(0, 0), "#44#45#46#48#49#50#51#52");
    // The player's GID is split into its low and high 32 bits; the player leads no list.
    EXPECT_EQ(Module().GetRankText(kPlayerGid & 0xFFFFFFFF, kPlayerGid >> 32), "");
}

TEST_F(RankingLogicTest, ZoneRowsAreAnnouncedTenTimesAndListTwosFirstThreeRows)
{
    host.loginMgr.serverNames[253] = "North";  // the zone byte is unsigned
    host.loginMgr.serverNames[-3] = "Wrong";
    BodyBuilder body = BlockReply();
    // Zone count 3 at 13456, then 59-byte zone rows from 13458 with the zone byte at +58. A fourth
    // row is written beyond the count.
    body.U16(kBlock + 13456, 3);
    for (int k = 0; k < 4; ++k) {
        const size_t nRow = kBlock + 13458 + 59 * k;
        WriteRow(body, nRow, 500 + k, "z" + std::to_string(k), 10 * k);
        body.U8(nRow + 58, 253);
    }
    AddList(body, 0, 2, 5, -1);
    host.Message(157, body.Bytes());

    const std::vector<std::string> announced = Fired(415);
    // Ten zone slots are announced whatever the count, plus the first three rows of list 2.
    ASSERT_EQ(announced.size(), 13u);
    EXPECT_EQ(announced[0], "91,0,0,'500','z0','North'");
    EXPECT_EQ(announced[2], "91,2,20,'502','z2','North'");
    EXPECT_EQ(announced[3], "91,3,30,'0','z3','North'");  // past the count: no character
    // Slots past the written rows announce zeros and empty texts.
    EXPECT_EQ(announced[9], "91,9,0,'0','',''");
    EXPECT_EQ(announced[10], "2,0,100,'2001','row1',''");
    EXPECT_EQ(announced[12], "2,2,98,'2003','row3',''");
}

TEST_F(RankingLogicTest, NearRowsAreNumberedFromTheFirstRankTheServerGives)
{
    BodyBuilder body = BlockReply();
    // The near list's first rank is 40 and its count 3, with 58-byte rows from 14051.
    body.I16(kBlock + 14048, 40).U8(kBlock + 14050, 3);
    for (int i = 0; i < 3; ++i)
        WriteRow(body, kBlock + 14051 + kRowSize * i, 70 + i, "n", i);
    host.Message(157, body.Bytes());
    ASSERT_EQ(Ranking().GetNearList().size(), 3u);
    EXPECT_EQ(Ranking().GetNearList()[0].nRank, 40);
    // Ranks count up from the first: 40, 41, 42.
    EXPECT_EQ(Ranking().GetNearList()[2].nRank, 42);
    EXPECT_EQ(Ranking().GetNearList()[2].nGid, 72);
}

TEST_F(RankingLogicTest, CountsBeyondWhatIsKeptAreCutToTheStoredCapacity)
{
    BodyBuilder body = BlockReply();
    body.U8(kBlock, 255);                                       // 11 lists kept
    for (int i = 0; i < 11; ++i)
        AddList(body, i, i + 1, 20, -1);
    body.U16(Record(0) + 1, 60000);                             // 20 rows kept
    body.U16(kBlock + 13456, 65535);                            // 10 zone rows
    body.I16(kBlock + 14048, 1).U8(kBlock + 14050, 127);        // 15 near rows
    body.Text(Record(0) + 3 + 8, std::string(32, 'x'));         // a name without terminator
    host.Message(157, body.Bytes());

    EXPECT_EQ(Ranking().GetList(1).entries.size(), 20u);
    EXPECT_EQ(Ranking().GetList(11).entries.size(), 20u);
    EXPECT_EQ(std::string(Ranking().GetList(1).entries[0].szName), std::string(32, 'x'));
    EXPECT_EQ(Ranking().GetNearList().size(), 15u);
    // Ten zone slots plus the first three rows of list 2.
    EXPECT_EQ(Fired(415).size(), 13u);
    // One refresh event per kept list.
    EXPECT_EQ(Fired(614).size(), 11u);
}

TEST_F(RankingLogicTest, AShortBlockReadsAsZerosAndNegativeNearCountsAsNone)
{
    // Only 40 bytes follow the block start. List 2's 20 rows lie past the body and read as zeros,
    // and so does the near count.
    BodyBuilder body(kBlock + 40);
    body.I32(2, 1).U8(kBlock, 1).U8(Record(0), 2).U16(Record(0) + 1, 20);
    host.Message(157, body.Bytes());
    EXPECT_EQ(Ranking().GetList(2).entries.size(), 20u);
    EXPECT_EQ(Ranking().GetList(2).entries[19].nGid, 0);
    EXPECT_TRUE(Ranking().GetNearList().empty());
}

TEST_F(RankingLogicTest, AnErrorReplyIsATipAndChangesNothing)
{
    BodyBuilder body = BlockReply();
    // A non-zero result becomes a tip with that string id, and the handler returns 1.
    body.I16(0, 1234);
    AddList(body, 0, 3, 2, -1);
    EXPECT_EQ(host.Message(157, body.Bytes()), 1);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 1234);
    EXPECT_TRUE(Ranking().GetList(3).entries.empty());
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(RankingLogicTest, RankTextsReplaceTheWholeTable)
{
    // Rank texts come in 11 blocks of 801 bytes, each a count byte and then 40-byte entries of GID
    // and text: 1 + 20 × 40 = 801.
    BodyBuilder first(6 + 11 * 801);
    first.I32(2, 2).U8(6, 1).I64(7, 77).Text(15, "old");
    host.Message(157, first.Bytes());
    EXPECT_EQ(Ranking().GetRankTexts(), (std::map<int64_t, std::string>{{77, "old"}}));

    BodyBuilder second(6 + 11 * 801);
    second.I32(2, 2).U8(6 + 801 * 10, 25);  // the last block claims 25 entries: 20 are read
    for (int e = 0; e < 25; ++e)
        second.I64(6 + 801 * 10 + 1 + 40 * e, e).Text(6 + 801 * 10 + 9 + 40 * e, Numbered("t", e));
    // The second reply replaces the table, so 77 is gone.
    host.Message(157, second.Bytes());
    EXPECT_EQ(Ranking().GetRankTexts().size(), 20u);
    EXPECT_EQ(Ranking().GetRankTexts().count(77), 0u);
    EXPECT_EQ(Ranking().GetRankTexts().at(19), "t19");
}

TEST_F(RankingLogicTest, ARefreshGoesOutAtMostOncePerSecondWithItsElevenRequests)
{
    // The first refresh at tick 50000 sends all eleven requests and prints a line.
    host.SetTick(50000);
    Ranking().RequestRefresh();
    const std::vector<std::string> kRequests = {
        "157 02", "157 01", "49 0d 01", "49 0d 02", "112 0b 05", "112 08", "112 19 01", "112 1b 01",
        "50 21 00 1d", "50 1a 00 07", "50 1c 00 08"};
    EXPECT_EQ(SentLines(), kRequests);
    EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{
        "/C16\xc0\xad\xc8\xa1\xc7\xa7\xd6\xd8\xc9\xf1\xc1\xfa\xb5\xee\xc5\xc5\xd0\xd0\xca\xfd\xbe\xdd"});

    host.recorder.Clear();
    host.infoSystem.printed.clear();
    // 1000 ms later is too soon: nothing is sent, and a different line is printed.
    host.SetTick(51000);
    Ranking().RequestRefresh();
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{"\xb8\xfc\xd0\xc2\xcc\xab\xc6\xb5\xb7\xb1\xa3\xac\xc6\xc1\xb1\xce\xb5\xf4"});

    // 1001 ms after the last refresh, the requests go out again.
    host.SetTick(51001);
    Ranking().RequestRefresh();
    EXPECT_EQ(SentLines(), kRequests);

    // the tick count wraps; the difference is taken in 32 bits
    host.SetTick(0x7FFFFFFFu);
    Ranking().RequestRefresh();
    // 0xFFFFFF00 - 0x7FFFFFFF is far over a second, so this refresh goes out and becomes the new
    // base.
    host.SetTick(0xFFFFFF00u);
    Ranking().RequestRefresh();
    host.recorder.Clear();
    // 0xFFFFFF00 + 1000 wraps to 744, but the 32-bit difference is still 1000, so the refresh is
    // held back.
    host.SetTick(0xFFFFFF00u + 1000u);
    Ranking().RequestRefresh();
    EXPECT_TRUE(host.recorder.sent.empty());
    host.SetTick(0xFFFFFF00u + 1001u);
    Ranking().RequestRefresh();
    EXPECT_EQ(SentLines(), kRequests);
}

class TextCommandTest : public RankingLogicTest
{
protected:
    // Builds a body with 27 at byte 0, the command code at 47 and the text from 53 with no
    // terminator. It is wrapped in an event carrying the body's address and size.
    int TextCommand(int nCode, const std::string& strText, intptr_t nParam1 = 1)
    {
        BodyBuilder body(53);
        body.U16(0, 27).I32(47, nCode).Text(53, strText);
        // The local copy must outlive Deliver, because the event holds a pointer into it.
        std::vector<uint8_t> bytes = body.Bytes();
        const stEvent event = [&] {
            stEvent e = MakeEvent(2700, 32, nParam1, reinterpret_cast<intptr_t>(bytes.data()));
            e.nBodyLen = bytes.size();
            return e;
        }();
        return host.manager.Deliver(event);
    }
};

TEST_F(TextCommandTest, ANewFirstPlaceIsShownAndTakesTheSlot)
{
    // Name Hero, list index 3, value 9 and GID 4242: the tip shows the name and value, and GID
    // 4242 gets code #45.
    EXPECT_EQ(TextCommand(24301, "Hero 3 9 4242"), 0);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nType, 10);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 24301);
    EXPECT_EQ(host.recorder.tips[0].strText,
              "/C16Hero/C27\xc8\xd9\xb5\xc7\xd5\xbd\xc1\xa6\xc5\xc5\xd0\xd0\xb0\xf1\xca\xd7\xa3\xa8" "9\xa3\xa9");
    EXPECT_EQ(Module().GetRankText(4242, 0), "#45");
    // A new first place marks the lists as needing a refresh.
    EXPECT_TRUE(Ranking().NeedsRefresh());

    // Code 24302 takes a list index and then the new leader's name.
    EXPECT_EQ(TextCommand(24302, "3 Other"), 0);
    ASSERT_EQ(host.recorder.tips.size(), 2u);
    EXPECT_EQ(host.recorder.tips[1].strText, "\xd5\xbd\xc1\xa6\xc5\xc5\xd0\xd0\xb0\xf1\xca\xd7\xd2\xd7\xd6\xf7\xa3\xba/C16Other");
}

// 2^32 + 3 is no list number 3, and a value past the int range is held at its end.
TEST_F(TextCommandTest, NumbersBeyondTheIntRangeAreHeldAtItsEnd)
{
    TextCommand(24301, "Hero 4294967299 9 4242");
    TextCommand(24302, "4294967299 Other");
    EXPECT_TRUE(host.recorder.tips.empty());
    // The rejected list index gives GID 4242 no code.
    EXPECT_EQ(Module().GetRankText(4242, 0), "");

    TextCommand(24301, "Hero 3 4294967305 4242");
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].strText,
              "/C16Hero/C27\xc8\xd9\xb5\xc7\xd5\xbd\xc1\xa6\xc5\xc5\xd0\xd0\xb0\xf1\xca\xd7\xa3\xa8" "2147483647\xa3\xa9");
}

TEST_F(TextCommandTest, ALongNameStaysInsideItsBufferAndAnUnterminatedTextEndsWithTheMessage)
{
    const std::string strLong(200, 'N');
    EXPECT_EQ(TextCommand(24302, "1 " + strLong), 0);  // no terminator: the text ends with the body
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    // The name keeps at most 31 characters.
    EXPECT_NE(host.recorder.tips[0].strText.find(std::string(31, 'N')), std::string::npos);
    EXPECT_EQ(host.recorder.tips[0].strText.find(std::string(32, 'N')), std::string::npos);

    EXPECT_EQ(TextCommand(24301, strLong + " 2 5 99"), 0);
    EXPECT_EQ(host.recorder.tips.size(), 1u);  // the rest of the name is no list index
    // Even without a tip, the command marks the lists for refresh.
    EXPECT_TRUE(Ranking().NeedsRefresh());
}

TEST_F(TextCommandTest, ANameLongerThanItsBufferIsShownWithWholeCharactersOnly)
{
    EXPECT_EQ(TextCommand(24302, WideText("3 ", 16)), 0);  // 32 bytes
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    // Only 15 of the 16 double-byte characters fit the 31-byte name buffer.
    EXPECT_EQ(host.recorder.tips[0].strText, WideText("战力排行榜首易主：/C16", 15));
}

TEST_F(TextCommandTest, OnlyKnownCommandsWithAValidListIndexAndAFirstParameterAct)
{
    // Indexes 0, 11 and -1 are rejected, and so are a zero first parameter and the code 24300.
    const struct { int nCode; const char* szText; intptr_t nParam1; } kCases[] = {
        {24301, "Hero 0 1 5", 1},
        {24301, "Hero 11 1 5", 1},
        {24302, "-1 Hero", 1},
        {24301, "Hero 3 1 5", 0},   // no first parameter
        {24300, "Hero 3 1 5", 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        EXPECT_EQ(TextCommand(c.nCode, c.szText, c.nParam1), 0);
    }
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(Module().GetRankText(5, 0), "");
}

}  // namespace
