/*
 * Tests how the ranking logic reads zone replies (message 49), family replies (message 50) and
 * activity replies (message 112) into its numbered lists, and which UI events, tips and outgoing
 * messages each reply causes. The static helpers build reply bodies byte by byte with BodyBuilder.
 * Each test sends a body through host.Message and then inspects the list for a type number, the
 * recorder's fired events and the sent lines.
 */
#include <gtest/gtest.h>

#include "Velmark/BodyBuilder.h"
#include "Velmark/RankingFixture.h"

namespace {

class FurtherRankListsTest : public RankingHostTest
{
protected:
    // Collects the strText of each entry of the list of that type, in list order.
    std::vector<std::string> Texts(int nType)
    {
        std::vector<std::string> texts;
        for (const stRankEntry& entry : Ranking().GetList(nType).entries)
            texts.push_back(entry.strText);
        return texts;
    }

    // A zone reply: result, selector 13, then kind, own rank and rows.
    static BodyBuilder ZoneReply(int16_t nResult, uint8_t byKind, uint8_t byOwnRank, int nRows)
    {
        BodyBuilder body(6);
        body.I16(0, nResult).U8(2, 13).U8(3, byKind).U8(4, byOwnRank).U8(5, static_cast<uint8_t>(nRows));
        for (int i = 0; i < nRows; ++i) {
            // Rows start at offset 22 and are 51 bytes apart, so row 1 starts at 73, with its name
            // at 81, its value at 113 and its byte at 117.
            const size_t nRow = 3 + 19 + 51 * static_cast<size_t>(i);
            // Row i gets GID 500 + i, name "zone" + i and value 90 - i, so row 1 reads 501, zone1,
            // 89.
            body.I64(nRow, 500 + i).Text(nRow + 8, "zone" + std::to_string(i)).I32(nRow + 40, 90 - i);
            body.U8(nRow + 44, static_cast<uint8_t>(i));
        }
        return body;
    }

    // A family time reply with one sub-list of that kind and values.
    static BodyBuilder FamilyTimeReply(uint8_t byKind, const std::vector<int>& values)
    {
        BodyBuilder body(5);
        // The U16 at 2 writes bytes 2 and 3, and the U8 at 3 then overwrites the high byte. This
        // leaves 26 at byte 2, 7 at byte 3 and a count of 1 at byte 4.
        body.U16(2, 26).U8(3, 7).U8(4, 1);
        body.U8(5, byKind).U8(6, static_cast<uint8_t>(values.size()));
        for (size_t j = 0; j < values.size(); ++j)
            body.I64(7 + 52 * j, 900 + static_cast<int64_t>(j)).I32(7 + 52 * j + 40, values[j]);
        return body;
    }
};

TEST_F(FurtherRankListsTest, AZoneReplyFillsItsListAnnouncesTheLeaderAndAsksForItsAppearance)
{
    // Only server name 0 is known, so row 0 (zone byte 0) shows it. Rows 1 and 2, with zone bytes
    // 1 and 2, get the fallback text with their number.
    host.loginMgr.serverNames[0] = "North";
    host.Message(49, ZoneReply(0, 2, 0, 3).Bytes());

    const stRankList& list = Ranking().GetList(71);
    // An own-rank byte of 0 leaves the list with no own rank, reported as -1.
    EXPECT_EQ(list.nOwnRank, -1);
    EXPECT_EQ(Ranks(71), (std::vector<int>{1, 2, 3}));
    EXPECT_STREQ(list.entries[1].szName, "zone1");
    EXPECT_EQ(list.entries[1].nValue1, 89);
    EXPECT_EQ(Texts(71), (std::vector<std::string>{"North", "UnKownZone：1", "UnKownZone：2"}));
    EXPECT_EQ(Fired(614), std::vector<std::string>{"71"});
    // Only the leader is announced: type 71, index 0, value 90, GID 500 and name zone0.
    EXPECT_EQ(Fired(415), std::vector<std::string>{"71,0,90,'500','zone0',''"});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    // Message 163 is the request for the leader's appearance.
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 163);
}

TEST_F(FurtherRankListsTest, ZoneRepliesThatAreNotTheRankingsChangeNothing)
{
    // An appearance request for GID 44 is queued first, to show that even an ignored reply sends
    // out the pending batch.
    Module().RequestAppearance(44, 0, false);
    host.Message(49, ZoneReply(0, 3, 0, 3).Bytes());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(Ranking().GetList(71).entries.empty());
    // the pending batch still goes out
    EXPECT_EQ(SentLines(), std::vector<std::string>{"163 01 00 00 00 01 2c"});

    host.recorder.Clear();
    BodyBuilder other = ZoneReply(0, 2, 0, 3);
    // Selector byte 12 instead of 13, so this reply is not a ranking reply either.
    other.U8(2, 12);
    host.Message(49, other.Bytes());
    // A non-zero result with the right selector and kind is dropped as well.
    host.Message(49, ZoneReply(5, 2, 0, 3).Bytes());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
}

// The same fixture, with the RemindSystem host module hidden.
class ZoneRanksWithoutTipsTest : public FurtherRankListsTest
{
protected:
    void SetUp() override
    {
        // Hiding must come before the base SetUp so that the module loads without that service.
        host.manager.HideHostModule("RemindSystem");
        FurtherRankListsTest::SetUp();
    }
};

TEST_F(ZoneRanksWithoutTipsTest, AFailedZoneReplyIsDroppedEvenWithoutATipService)
{
    host.Message(49, ZoneReply(5, 2, 0, 3).Bytes());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(Ranking().GetList(71).entries.empty());
}

TEST_F(FurtherRankListsTest, FamilyTimesReadAsHoursMinutesSecondsOrCounts)
{
    // Kind 1 fills list 33: 3725 s reads as 1 h 2 min 5 s, 125 s as 2 min 5 s, and 59 s as seconds
    // only.
    host.Message(50, FamilyTimeReply(1, {3725, 125, 59}).Bytes());
    EXPECT_EQ(Texts(33), (std::vector<std::string>{"1小时2分5秒", "2分5秒", "59秒"}));
    // Kind 3 fills list 34 and shows the value as a count.
    host.Message(50, FamilyTimeReply(3, {5}).Bytes());
    EXPECT_EQ(Texts(34), std::vector<std::string>{"5次"});
    // An unknown kind 9 still fires the refresh event, with 255 as the list number.
    host.Message(50, FamilyTimeReply(9, {5}).Bytes());
    EXPECT_EQ(Fired(614), (std::vector<std::string>{"33", "34", "255"}));
}

TEST_F(FurtherRankListsTest, FamilyRepliesWithAResultOrAnotherSelectorAreLeftAlone)
{
    BodyBuilder failed = FamilyTimeReply(1, {1});
    // Result 3 in the first two bytes marks a failed reply.
    failed.I16(0, 3);
    host.Message(50, failed.Bytes());
    BodyBuilder other = FamilyTimeReply(1, {1});
    // Selector bytes 27 and 8 instead of 26 and 7.
    other.U8(3, 8).U16(2, 27);
    host.Message(50, other.Bytes());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

TEST_F(FurtherRankListsTest, FamilyBattleRanksReadFiveHundredRowsAndNegativeCountsAsNone)
{
    BodyBuilder body(6);
    // Selector bytes 28 and 8, then a signed row count of 600 at byte 4; rows are 48 bytes apart
    // from byte 6.
    body.U16(2, 28).U8(3, 8).I16(4, 600);
    for (int i = 0; i < 600; ++i)
        body.I64(6 + 48 * i, 1 + i).I32(6 + 48 * i + 40, 10 * i).I32(6 + 48 * i + 44, -2);
    // 6 + 48 × 600 = 28806 bytes, so the body really holds more than 500 rows' worth (24006).
    ASSERT_GT(body.Size(), 24000u);
    host.Message(50, body.Bytes());
    const stRankList& list = Ranking().GetList(31);
    ASSERT_EQ(list.entries.size(), 500u);
    // Only the first 500 rows are kept; the last kept row, index 499, has value 4990.
    EXPECT_EQ(list.entries[499].nValue1, 4990);
    EXPECT_EQ(list.entries[0].nExtra, -2);

    BodyBuilder negative(6);
    // A count of -1 empties the list instead of reading any rows.
    negative.U16(2, 28).U8(3, 8).I16(4, -1);
    host.Message(50, negative.Bytes());
    EXPECT_TRUE(Ranking().GetList(31).entries.empty());
}

TEST_F(FurtherRankListsTest, FamilyListRowsKeepTheirFields)
{
    host.kept.family.nFamilyId = 999;  // the empty second row is not the player's family
    BodyBuilder body(5);
    // Selector bytes 33 and 29 with a count of 2, but only the first row is written.
    body.U16(2, 33).U8(3, 29).U8(4, 2);
    // The name fills its whole 32-byte field with no terminator, followed by a byte, a value and
    // an extra.
    body.I64(5, 71).Text(13, std::string(32, 'n')).U8(45, 9).I32(46, 1234).I32(50, -7);
    host.Message(50, body.Bytes());
    const stRankList& list = Ranking().GetList(32);
    ASSERT_EQ(list.entries.size(), 2u);
    EXPECT_EQ(list.entries[0].nGid, 71);
    EXPECT_EQ(std::string(list.entries[0].szName), std::string(32, 'n'));
    EXPECT_EQ(list.entries[0].nValue1, 9);
    EXPECT_EQ(list.entries[0].nValue2, 1234);
    EXPECT_EQ(list.entries[0].nExtra, -7);
}

TEST_F(FurtherRankListsTest, ActivityTimeRowsShowTheirSecondsAsAClock)
{
    BodyBuilder body(4);
    // Byte 0 is selector 8, the row count is the I16 at byte 5, and the single row starts at byte
    // 7.
    body.U8(0, 8).U8(3, 1).U8(4, 2).I16(5, 1);
    // The 3725 seconds at +44 becomes the clock text 1:2:5, and the signed 16-bit -3 at +42 is
    // kept as nValue2.
    body.I64(7, 31).U16(7 + 40, 6).I16(7 + 42, -3).I32(7 + 44, 3725);
    EXPECT_EQ(host.Message(112, body.Bytes()), 0);
    const stRankList& list = Ranking().GetList(53);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].strText, "1:2:5");
    EXPECT_EQ(list.entries[0].nValue2, -3);
}

TEST_F(FurtherRankListsTest, ActivityScoresAnnounceTheLeaderOnlyForTheirSelector)
{
    BodyBuilder body(6);
    // Selector 11 with byte 3 set to 5 and one row.
    body.U8(0, 11).U8(3, 5).I16(4, 1);
    // The row starts at 6: GID, the leader's name at +8, the title at +40, then fields at +72, +75
    // and +77. The 12 at +75 becomes nValue1 and the 345 at +77 is the announced value.
    body.I64(6, 77).Text(14, "lead").Text(46, "title").U16(78, 4).U16(81, 12).U16(83, 345);
    host.Message(112, body.Bytes());
    const stRankList& list = Ranking().GetList(73);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].strText, "title");
    EXPECT_EQ(list.entries[0].nExtra2, 4u);
    EXPECT_EQ(list.entries[0].nValue1, 12);
    EXPECT_EQ(Fired(415), std::vector<std::string>{"73,0,345,'77','lead',''"});
    // The leader's appearance request is the last line sent.
    EXPECT_EQ(SentLines().back(), "163 01 00 00 00 01 4d");

    host.recorder.Clear();
    // With byte 3 set to 4, the same body fires nothing and sends nothing.
    body.U8(3, 4);
    host.Message(112, body.Bytes());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(FurtherRankListsTest, TheDragonHallListNeedsItsSelectorAndMayBeEmptied)
{
    BodyBuilder body(6);
    body.U8(0, 27).U8(3, 0).I16(4, 1);
    // The row starts at 6 with GID 5. The byte 0xfe at +76 comes back as nExtra2 0xfffffffe,
    // sign-extended, and the 4 at +79 becomes nExtra.
    body.I64(6, 5).U16(6 + 72, 8).U8(6 + 74, 2).U8(6 + 76, 0xfe).U16(6 + 77, 3).U16(6 + 79, 4);
    host.Message(112, body.Bytes());
    // With byte 3 set to 0 this is not the dragon hall reply, so nothing fires.
    EXPECT_TRUE(host.recorder.ui.empty());

    body.U8(3, 1);
    host.Message(112, body.Bytes());
    const stRankList& list = Ranking().GetList(55);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].nExtra2, 0xfffffffeu);
    EXPECT_EQ(list.entries[0].nExtra, 4);
    // A row count of 0 empties the list and still fires its refresh event, which is why 55 appears
    // twice.
    body.I16(4, 0);
    host.Message(112, body.Bytes());
    EXPECT_TRUE(Ranking().GetList(55).entries.empty());
    EXPECT_EQ(Fired(614), (std::vector<std::string>{"55", "55"}));
}

}  // namespace
