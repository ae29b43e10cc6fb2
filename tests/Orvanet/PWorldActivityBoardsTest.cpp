/*
 * Tests the festival-message queue, the rose-text table and the row drawing of several activity
 * boards, driving the core through host message 160, category replies of message 112, Lua calls
 * and widget draws. Each test starts from the fixture's freshly loaded core. It builds message
 * bodies with RecordBytes at fixed offsets and checks the script events collected by Fired, the
 * tips, the log counts or the texts the display captured. The festival tests depend on order: one
 * message shows while later ones wait, and each lua_EndReceiveMessage call takes the next waiting
 * one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include "LuaResults.h"
#include "PWorldActivityFixture.h"
#include "WideText.h"

namespace {

// As the tests below check, kQixi's messages fire event 508, kMoon's fire 509, and kRose's fire
// 268 with a text from table 41.
constexpr int kQixi = 20747142;
constexpr int kRose = 20747045;
constexpr int kMoon = 21902654;

class BoardsTest : public PWorldActivityTest
{
protected:
    // Message 160 of type 2: another player's festival message; the server sends the value less one.
    void FestivalSent(int nId, int nSentValue, const std::string& strSender)
    {
        // Body of 53 bytes: type byte 2 at offset 2, sender text from 11, a 4-byte value at 45 and
        // a 4-byte id at 49, so the sender field has 34 bytes before the value.
        host.Message(160, RecordBytes(53).Int(2, 2, 1).Text(11, strSender).Int(45, nSentValue, 4).Int(49, nId, 4).Bytes());
    }
    // Takes the value as it should show and sends it less one, so Festival(kQixi, 1, ...) puts 0
    // on the wire.
    void Festival(int nId, int nValue, const std::string& strSender) { FestivalSent(nId, nValue - 1, strSender); }
    void AddRoseTexts(std::initializer_list<const char*> texts)
    {
        // Records are 64 bytes, keyed 1, 2, ... by a 2-byte key at offset 0 with the text from
        // offset 2; lua_GetMessageNum reports the number of rows.
        SimDataTable& table = host.resourceMgr.AddTable(41, 64);
        int nKey = 1;
        for (const char* szText : texts)
            table.AddRecord(RecordBytes(64).Int(0, nKey++, 2).Text(2, szText).Bytes());
    }
    // The texts drawn for a cell, joined by '|'.
    std::string DrawnTexts(int nWidget, int nCell)
    {
        // Clearing first keeps texts from an earlier draw out of the result.
        host.display.texts.clear();
        host.Draw(nWidget, nCell);
        std::string strTexts;
        for (const SimDisplay::Text& text : host.display.texts)
            strTexts += (strTexts.empty() ? "" : "|") + text.strText;
        return strTexts;
    }
};

// The newest waiting message comes first; an empty queue ends the showing.
TEST_F(BoardsTest, FestivalMessagesWaitWhileOneShowsAndComeBackNewestFirst)
{
    AddRoseTexts({"rose one", "rose two"});
    Festival(kQixi, 1, "A");
    Festival(kRose, 2, "B");
    Festival(kMoon, 3, "C");
    Festival(kQixi, 2, "D");
    // Only A fires at once; B, C and D wait because A is still showing.
    EXPECT_EQ(Fired(508), std::vector<std::string>{"'A', '王母又发飙了= = ！，走，帮牛郎去！'"});

    // The first end takes D, the newest waiting message, ahead of the older B and C.
    host.CallLua("lua_EndReceiveMessage");
    EXPECT_EQ(Fired(508).back(), "'D', '这是七夕的约定，为幸福搭鹊桥。'");
    host.CallLua("lua_EndReceiveMessage");
    EXPECT_EQ(Fired(509), std::vector<std::string>{"'C', '但愿人长久，千里共婵娟……'"});
    host.CallLua("lua_EndReceiveMessage");
    // B's kRose value 2 picks the second rose record.
    EXPECT_EQ(Fired(268), std::vector<std::string>{"'B', 'rose two'"});
    host.CallLua("lua_EndReceiveMessage");  // nothing left: the showing ends
    // The recorder was never cleared, so the four shown messages account for all UI records and
    // the final end added none.
    EXPECT_EQ(host.recorder.ui.size(), 4u);

    // The showing has ended, so E shows at once instead of waiting.
    Festival(kMoon, 1, "E");
    EXPECT_EQ(Fired(509).back(), "'E', '快快上缴月饼到我家，违者不准晒月亮！'");
}

// A sender's name without a zero runs on into the value and the id.
TEST_F(BoardsTest, SenderNamesCutToTheirBuffersKeepOnlyWholeCharacters)
{
    // Fills the whole 34-byte sender field with no zero byte, so reading runs on into the value
    // and id fields.
    const std::string strName = WideText(17);  // 34 bytes, up to the value
    const std::string strTail = WideText(32);
    RecordBytes body(120);
    // The value field holds text rather than a number, and strTail after the id at 53 gives the
    // read more bytes to run into.
    body.Int(2, 2, 1).Text(11, strName).Text(45, "AAAA").Int(49, kQixi, 4).Text(53, strTail);
    host.Message(160, body.Bytes());  // shown: 99 bytes, the last of which would begin a character
    host.Message(160, body.Bytes());  // waiting: 39 bytes, the last of which would begin the id's character
    host.CallLua("lua_EndReceiveMessage");
    const std::string strLine = "', '快快，通知更多的喜鹊。'";
    // The shown copy keeps the name, AAAA, the four id bytes and 56 tail bytes, 34 + 4 + 4 + 56 =
    // 98 whole bytes; the waiting copy stops after AAAA at 38.
    EXPECT_EQ(Fired(508), (std::vector<std::string>{"'" + strName + "AAAA\x86\x93<\x01" + strTail.substr(0, 56) + strLine,
                                                    "'" + strName + "AAAA" + strLine}));
}

// While one shows, a flood of festival messages keeps the newest 256.
TEST_F(BoardsTest, AFloodOfFestivalMessagesKeepsTheNewestInABoundedQueue)
{
    constexpr int kFlood = 100000;
    // The shown message is not queued; the 100000 that follow all compete for the queue.
    Festival(kQixi, 1, "shown");
    for (int i = 0; i < kFlood; ++i)
        Festival(kQixi, 1, std::to_string(i));
    // The drop is logged once for the whole flood, not once per dropped message.
    EXPECT_EQ(LogCount("GameLogic/Orvanet/PWorldActivityBoards Line:151"), 1);

    std::vector<std::string> senders;
    // 300 ends exceed the queue's 256, so the later ends find it empty and fire nothing.
    for (int k = 0; k < 300; ++k) {
        host.recorder.Clear();
        host.CallLua("lua_EndReceiveMessage");
        for (const std::string& strFired : Fired(508))
            senders.push_back(strFired.substr(1, strFired.find('\'', 1) - 1));
    }
    ASSERT_EQ(senders.size(), 256u);
    EXPECT_EQ(senders.front(), std::to_string(kFlood - 1));  // the newest first
    // Kept senders run newest first from 99999 down to 100000 - 256 = 99744.
    EXPECT_EQ(senders.back(), std::to_string(kFlood - 256));
}

TEST_F(BoardsTest, FestivalLinesFollowTheValueAndUnknownTextsAreDropped)
{
    // Values 0 and 1 both give the first line, 2 the second, and 3 and above the last, so larger
    // values stay on the last line.
    const struct { int nValue; int nLine; } kCases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {9, 2}};
    const char* const kLines[] = {"王母又发飙了= = ！，走，帮牛郎去！", "这是七夕的约定，为幸福搭鹊桥。", "快快，通知更多的喜鹊。"};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nValue);
        host.recorder.Clear();
        Festival(kQixi, c.nValue, "A");
        EXPECT_EQ(Fired(508), std::vector<std::string>{std::string("'A', '") + kLines[c.nLine] + "'"});
        // Ends each showing so the next case shows at once instead of waiting.
        host.CallLua("lua_EndReceiveMessage");
    }

    host.recorder.Clear();
    // Neither the kRose message without table 41 nor the unknown id 12345 shows or waits, so D is
    // the first to show.
    Festival(kRose, 5, "B");  // no table 41
    Festival(12345, 1, "C");
    Festival(kQixi, 1, "D");  // nothing showed, so this one does
    EXPECT_EQ(Fired(508).size(), 1u);
    EXPECT_EQ(host.recorder.ui.size(), 1u);
}

// The value one past the largest int holds there, shown at once or from the queue.
TEST_F(BoardsTest, AFestivalValueAtTheEndOfTheIntRangeShowsTheLastLine)
{
    // INT32_MAX sent gives one past the largest int once one is added back; the line is the same
    // as for any value of 3 or more.
    FestivalSent(kQixi, INT32_MAX, "A");
    // B waits behind A, so its value takes the queue path.
    FestivalSent(kMoon, INT32_MAX, "B");
    host.CallLua("lua_EndReceiveMessage");
    EXPECT_EQ(Fired(508), std::vector<std::string>{"'A', '快快，通知更多的喜鹊。'"});
    EXPECT_EQ(Fired(509), std::vector<std::string>{"'B', '但愿人长久，千里共婵娟……'"});
}

TEST_F(BoardsTest, TheRoseTextCountIsTheTablesRows)
{
    // Without table 41 the count is 0.
    EXPECT_EQ(LuaResults(host, "lua_GetMessageNum()"), "0");
    AddRoseTexts({"a", "b", "c"});
    EXPECT_EQ(LuaResults(host, "lua_GetMessageNum()"), "3");
}

// A list more than five days old is not shown.
TEST_F(BoardsTest, TheVegaGardenShowsListsUpToFiveDaysOld)
{
    // Ages are seconds before server time; 432000 is 5 * 86400, so 432001 is one second too old.
    const int nNow = static_cast<int>(host.ServerTime());
    const struct { int nAge; int nCount; bool bShown; } kCases[] = {
        {432000, 3, true}, {432001, 3, false}, {0, 0, false}, {-10, 1, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nAge);
        host.recorder.Clear();
        // Category 10 reply: list time at byte 4, one-byte count at byte 8.
        host.Message(112, Reply(10, 3 + 456).Int(4, nNow - c.nAge, 4).Int(8, c.nCount, 1).Bytes());
        EXPECT_EQ(Fired(497), c.bShown ? std::vector<std::string>{"1, " + std::to_string(c.nCount)} : std::vector<std::string>{});
        EXPECT_EQ(TipIds(), c.bShown ? std::vector<int>{} : std::vector<int>{55147});
    }
}

TEST_F(BoardsTest, TheDragonsSecondsLeftAreUnsignedForTheScript)
{
    // Start 1810 seconds ago; with the 1800 seen below, seconds left are 1800 - 1810 = -10.
    const int nStart = static_cast<int>(host.ServerTime()) - 1810;
    // Byte 3 set to 1 fires nothing; only 2 fires event 338.
    host.Message(112, Reply(27, 16).Int(3, 1, 1).Int(4, 5, 4).Int(8, 6, 4).Int(12, nStart, 4).Bytes());
    EXPECT_TRUE(Fired(338).empty());
    host.Message(112, Reply(27, 16).Int(3, 2, 1).Int(4, 5, 4).Int(8, 6, 4).Int(12, nStart, 4).Bytes());
    EXPECT_EQ(Fired(338), std::vector<std::string>{"5, 6, -10"});
    // The same -10 read as unsigned 32-bit is 4294967296 - 10 = 4294967286.
    EXPECT_EQ(LuaResults(host, "lua_GetMultiDargonInfo()"), "5,6,4294967286");

    // Zero fields and a start of now give 0, 0 and the full 1800.
    host.Message(112, Reply(27, 16).Int(3, 2, 1).Int(12, static_cast<int>(host.ServerTime()), 4).Bytes());
    EXPECT_EQ(Fired(338).back(), "0, 0, 1800");
}

TEST_F(BoardsTest, OldFriendsRowsAreDrawnForItems0To10)
{
    RecordBytes body = Reply(7, 3 + 1724);
    // Three one-byte list counts, 573 bytes apart, for lists of 4, 11 and 0 rows.
    body.Int(3 + 5, 4, 1).Int(3 + 578, 11, 1).Int(3 + 1151, 0, 1);
    const size_t nRow = 3 + 578 + 1 + 52;  // list 1, row 1
    // A 32-byte name filling its field with no zero, an unsigned 16-bit 65535 and a signed 4-byte
    // -9.
    body.Text(nRow + 8, std::string(32, 'F')).Int(nRow + 40, 65535, 2).Int(nRow + 48, -9, 4);
    host.Message(112, body.Bytes());
    EXPECT_EQ(Fired(269), std::vector<std::string>{"4, 11, 0"});

    // Cell 1 draws 2 first, its index plus one, then the name and both numbers.
    EXPECT_EQ(DrawnTexts(1538, 1), "2|" + std::string(32, 'F') + "|65535|-9");
    EXPECT_EQ(host.display.texts[1].nX, 52);
    EXPECT_EQ(host.display.texts[3].nWidth, 75);
    EXPECT_EQ(host.display.texts[3].nAlign, 5);
    // With 11 rows only cells 0 to 10 draw; 11 and -1 draw nothing.
    EXPECT_EQ(DrawnTexts(1538, 11), "");
    EXPECT_EQ(DrawnTexts(1538, -1), "");
}

TEST_F(BoardsTest, ShenlongRowsAreDrawnUpToTheListsCount)
{
    RecordBytes body = Reply(8, 3 + 2890);
    const size_t nList = 3 + 964;
    body.Int(nList + 1, 1, 2);
    // List count 1 at nList + 1, row from nList + 3; 3725 seconds draw as 1:2:5, since 3725 = 3600
    // + 2 * 60 + 5, unpadded.
    body.Text(nList + 3 + 8, "Long").Int(nList + 3 + 40, 7, 2).Int(nList + 3 + 42, -4, 2).Int(nList + 3 + 44, 3725, 4);
    host.Message(112, body.Bytes());
    EXPECT_EQ(Fired(496), std::vector<std::string>{"1"});
    EXPECT_EQ(DrawnTexts(1654, 0), "1|Long|7|-4|1:2:5");
    // Only cell 0 is within the count of 1; 1, 25 and -1 draw nothing.
    EXPECT_EQ(DrawnTexts(1654, 1), "");
    EXPECT_EQ(DrawnTexts(1654, 25), "");
    EXPECT_EQ(DrawnTexts(1654, -1), "");
}

TEST_F(BoardsTest, VegaRowsShowTheKindNameOfTheirCode)
{
    // Kind names are looked up by the signed kind byte, here -3.
    host.loginMgr.kindNames[-3] = "Archer";
    RecordBytes body = Reply(10, 3 + 456);
    body.Int(4, static_cast<int>(host.ServerTime()), 4).Int(8, 2, 1);
    const size_t nRow = 3 + 6 + 45;
    // Cell 1's row starts 45 bytes after cell 0's row at 3 + 6.
    body.Int(nRow, 300, 2).Text(nRow + 10, "Vega").Int(nRow + 42, -3, 1).Int(nRow + 43, 12, 2);
    host.Message(112, body.Bytes());
    EXPECT_EQ(DrawnTexts(1672, 1), "2|Vega|300|12|Archer");
    // A 50-character kind name does not fit: the drawn text keeps only 49 of its characters.
    host.loginMgr.kindNames[-3] = WideText(50);
    EXPECT_EQ(DrawnTexts(1672, 1), WideText("2|Vega|300|12|", 49));  // 99 bytes
    EXPECT_EQ(DrawnTexts(1672, 2), "");
    EXPECT_EQ(DrawnTexts(1672, -1), "");
}

TEST_F(BoardsTest, FestivalListsDrawTheirLines)
{
    AddRoseTexts({"first rose"});
    // Cell 0 draws the first record's text, 230 wide with align 4.
    EXPECT_EQ(DrawnTexts(1536, 0), "first rose");
    EXPECT_EQ(host.display.texts[0].nWidth, 230);
    EXPECT_EQ(host.display.texts[0].nAlign, 4);
    EXPECT_EQ(DrawnTexts(1536, 1), "");
    EXPECT_EQ(host.display.texts.size(), 1u);  // an empty text for a missing record
    // Widgets 1665 and 1666 draw one fixed line whatever the cell, even 7 or -2.
    EXPECT_EQ(DrawnTexts(1665, 7), "快快，通知更多的喜鹊。");
    EXPECT_EQ(DrawnTexts(1666, -2), "快快上缴月饼到我家，违者不准晒月亮！");
}

// A rose text has no width of its own: it ends with its record.
TEST_F(BoardsTest, ARoseTextWithoutATerminatorStopsAtTheRecordsEnd)
{
    // An 8-byte record leaves 6 bytes after the key, which "roseXY" fills with no zero.
    host.resourceMgr.AddTable(41, 8).AddRecord(RecordBytes(8).Int(0, 1, 2).Text(2, "roseXY").Bytes());
    EXPECT_EQ(DrawnTexts(1536, 0), "roseXY");
    Festival(kRose, 1, "B");
    EXPECT_EQ(Fired(268), std::vector<std::string>{"'B', 'roseXY'"});
}

}  // namespace
