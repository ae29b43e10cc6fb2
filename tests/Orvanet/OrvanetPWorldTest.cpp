/*
 * Tests the instance messages. Countdowns come from message 118 and are shown through fired UI
 * event 424. Instance results come from message 43 and become tips or are handed to other
 * services. The evaluation joins a message with a record of data table 16. TimerBody and
 * Evaluation build the byte layouts the module reads, and AddEvalRecord adds a table record for
 * map group 4005 and level 3.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "GameLogic/Orvanet/Orvanet.h"
#include "CoreTest.h"

namespace {

// A countdown record as message 118 carries it.
std::vector<uint8_t> TimerBody(bool bRestart, int nStart, int nEnd, const std::string& strTitle,
                               const std::string& strLabel = "", int nExtra = 0)
{
    // The 81 bytes hold the show flag at byte 2 and the restart flag at byte 3, then start and end
    // at 4 and 8, a 32-byte title at 12, a label flag at 44, the extra number at 45 and a 32-byte
    // label at 49.
    std::vector<uint8_t> body(81, 0);
    body[2] = 1;
    body[3] = bRestart ? 1 : 0;
    std::memcpy(&body[4], &nStart, 4);
    std::memcpy(&body[8], &nEnd, 4);
    // Longer texts are cut at 32 bytes, and shorter ones leave zeros after them.
    std::memcpy(&body[12], strTitle.data(), std::min<size_t>(strTitle.size(), 32));
    body[44] = strLabel.empty() ? 0 : 1;
    std::memcpy(&body[45], &nExtra, 4);
    std::memcpy(&body[49], strLabel.data(), std::min<size_t>(strLabel.size(), 32));
    return body;
}

class OrvanetPWorldTest : public CoreTest
{
protected:
};

// A countdown is started with restart 1; a later message without restart
// keeps its start, end and title and fires the texts of the moment.
TEST_F(OrvanetPWorldTest, CountdownTextsShowMinutesOrHoursWithTheKeptTitle)
{
    // Traced: with end 0 it counts down from start, so 30 - 45 stops at 00:00 and 600 - 61 = 539
    // shows as 08:59. Otherwise it counts up from start toward end: 3725 s passes 3600 and shows
    // as 01:02:05, while 1000 s stops at the end 100, shown as 01:40. A title is followed by its
    // separator.
    const struct { int nStart, nEnd; const char* szTitle; int nSecondsLater; const char* szText; } kCases[] = {
        {30, 0, "", 45, "1, '00:00', ''"},
        {0, 7200, "T", 3725, "1, 'T\xa3\xba" "01:02:05', ''"},
        {600, 0, "T", 61, "1, 'T\xa3\xba" "08:59', ''"},
        {0, 100, "", 1000, "1, '01:40', ''"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        host.recorder.Clear();
        host.Message(118, TimerBody(true, c.nStart, c.nEnd, c.szTitle));
        // The tick counts milliseconds.
        host.SetTick(host.Tick() + c.nSecondsLater * 1000);
        // The new start, end and title are ignored because restart is 0.
        host.Message(118, TimerBody(false, 5, 9, "other"));
        EXPECT_EQ(Fired(424).back(), c.szText);
        EXPECT_EQ(host.recorder.ui.back().strName, "OnShowPWorldTimer");
    }
}

// Titles and labels may fill their 32 bytes without a terminator.
TEST_F(OrvanetPWorldTest, FullWidthTitleAndLabelEndAtTheirFields)
{
    const std::string strTitle(32, 'A');
    const std::string strLabel(32, 'B');
    // 65 seconds shows as 01:05, and the label is followed by the separator and the extra number
    // 7.
    host.Message(118, TimerBody(true, 65, 0, strTitle, strLabel, 7));
    EXPECT_EQ(Fired(424), std::vector<std::string>{"1, '" + strTitle + "\xa3\xba" "01:05', '" + strLabel + "\xa3\xba" "7'"});
}

TEST_F(OrvanetPWorldTest, AHiddenCountdownIsClearedAndNoLongerRefreshed)
{
    host.Message(118, TimerBody(true, 100, 0, "T"));
    // 100 frames of 16 ms make 1600 ms: the message fires once and at most three 500 ms refreshes
    // follow, which gives 4.
    host.Frames(100, 16);
    EXPECT_EQ(Fired(424).size(), 4u);  // the message, then at most one refresh per 500 ms

    std::vector<uint8_t> hide(81, 0);
    // An all-zero body hides the countdown and fires the empty texts once.
    host.Message(118, hide);
    EXPECT_EQ(Fired(424).back(), "0, '', ''");
    host.Frames(100, 16);
    // After hiding, further frames add nothing, so the count is 4 plus 1 for the hide.
    EXPECT_EQ(Fired(424).size(), 5u);
}

TEST_F(OrvanetPWorldTest, InstanceResultsShowTheirTipsExceptTheQuietOnes)
{
    // Body: a 16-bit result, low byte first (0x52fa = 21242, 0x534c = 21324, 0x7a4d = 31309,
    // 0x535f = 21343, 0x5384 = 21380), then a type byte. For 21380 a name starts at byte 11, and
    // only type 9 shows it.
    const struct { const char* szWhat; std::vector<uint8_t> body; std::vector<std::string> lines; } kCases[] = {
        {"plain result", {0x39, 0x7a, 3}, {"tip 31289"}},
        {"quiet 21242", {0xfa, 0x52, 3}, {}},
        {"quiet 21324", {0x4c, 0x53, 3}, {}},
        {"activity object's type, shown there", {0x4d, 0x7a, 16}, {"tip 31309"}},
        {"21343", {0x5f, 0x53, 3}, {"tiptext 12 21343 \xb8\xb1\xb1\xbe\xc0\xe4\xc8\xb4\xd6\xd0\xa3\xac\xc7\xeb" "5\xb7\xd6\xd6\xd3\xba\xf3\xd4\xd9\xc0\xb4"}},
        {"21380 for type 9", {0x84, 0x53, 9, 0, 0, 0, 0, 0, 0, 0, 0, 'B', 'o', 'b', 0}, {"tiptext 12 21380 Bob\xd4\xdd\xca\xb1\xce\xde\xb7\xa8\xbd\xf8\xc8\xeb\xb8\xb1\xb1\xbe"}},
        {"21380 for type 5", {0x84, 0x53, 5, 0, 0, 0, 0, 0, 0, 0, 0, 'B', 'o', 'b', 0}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        // Every result is handed on with 0.
        EXPECT_EQ(host.Message(43, c.body), 0);
        EXPECT_EQ(host.recorder.lines, c.lines);
    }
}

TEST_F(OrvanetPWorldTest, SuccessfulRepliesReachTheServicesTheyBelongTo)
{
    // Result 0 with type 0 prints two lines.
    host.Message(43, {0, 0, 0});
    EXPECT_EQ(host.infoSystem.printed.size(), 2u);  // the core's text, then the evaluation screen's line
    // Type 12 shows tip 21392, whose text contains the number 4.
    host.Message(43, {0, 0, 12, 4, 0});
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 21392);
    EXPECT_NE(host.recorder.tips[0].strText.find('4'), std::string::npos);
    // Type 20 reads 42 from bytes 7 to 10 and the flag from byte 11.
    host.Message(43, {0, 0, 20, 0, 0, 0, 0, 0x2a, 0, 0, 0, 1});
    EXPECT_EQ(host.kept.pworldNotice.nNoticeValue, 42);
    EXPECT_TRUE(host.kept.pworldNotice.bNoticeFlag);
}

class OrvanetEvaluationTest : public OrvanetPWorldTest
{
protected:
    // Table 16: one record for map group 4005 and level 3.
    void AddEvalRecord(int nArg4, int nArg7, int nCap)
    {
        // The 68-byte record holds the group at 0, the level at 2, the fourth and seventh values
        // at 44 and 52, and the cap at 64.
        std::vector<uint8_t> record(68, 0);
        const uint16_t uGroup = 4005, uLevel = 3;
        std::memcpy(&record[0], &uGroup, 2);
        std::memcpy(&record[2], &uLevel, 2);
        std::memcpy(&record[44], &nArg4, 4);
        std::memcpy(&record[52], &nArg7, 4);
        std::memcpy(&record[64], &nCap, 4);
        table.AddRecord(record);
    }
    // An evaluation of level 3 with the count factors a and b.
    std::vector<uint8_t> Evaluation(int16_t nA, int16_t nB)
    {
        // The level, 3, sits at byte 12; the factors a and b sit at 18 and 20, and the other
        // offsets hold the seven values the message supplies itself.
        std::vector<uint8_t> body(36, 0);
        body[2] = 1;
        auto put32 = [&](size_t n, int32_t v) { std::memcpy(&body[n], &v, 4); };
        auto put16 = [&](size_t n, int16_t v) { std::memcpy(&body[n], &v, 2); };
        put32(8, 11);
        body[12] = 3;
        put32(14, 88);
        put16(18, nA);
        put16(20, nB);
        put16(22, 22);
        put16(24, 33);
        put32(26, 55);
        put16(30, 66);
        put32(32, 99);
        return body;
    }

    // Table 16, with 68-byte records, is registered when the fixture is built, before any test
    // adds a record.
    SimDataTable& table = host.resourceMgr.AddTable(16, 68);
};

TEST_F(OrvanetEvaluationTest, TheEvaluationReachesThePostBoardWithTheTableValues)
{
    // Map 40050001 is in group 4005, which matches the record.
    host.actorMgr.nCurMapId = 40050001;
    AddEvalRecord(44, 77, 100);
    host.Message(43, Evaluation(30, 4));
    // The table's 44 and 77 are placed fourth and seventh among the message's values.
    EXPECT_EQ(Fired(240), std::vector<std::string>{"11,22,33,44,55,66,77,88,99"});
    EXPECT_EQ(COrvanet::GetSingletonPtr()->GetLastEvaluationValue(), 99);
    // 30 x 4 is above the cap of 100
    EXPECT_EQ(host.Tip(1207, 0), "\xb1\xbe\xb4\xce\xc6\xc0\xbc\xdb\xb4\xce\xca\xfd\xd2\xd1\xb4\xef\xc9\xcf\xcf\xde\xa3\xba" "100");

    // 5 x 4 = 20 is under the cap, so it is shown as it is, with a different text.
    host.Message(43, Evaluation(5, 4));
    EXPECT_EQ(host.Tip(1207, 0), "\xb1\xbe\xb4\xce\xc6\xc0\xbc\xdb\xb4\xce\xca\xfd\xa3\xba" "20");
}

TEST_F(OrvanetEvaluationTest, OutsideThePostBoardStateTheEventWaitsForIt)
{
    // Outside the gameui state the event is kept, and it fires only once that state is entered.
    host.gameUI.SetState("loading");
    host.Message(43, Evaluation(1, 1));
    host.Frames(3, 16);
    EXPECT_TRUE(Fired(240).empty());
    host.gameUI.SetState("gameui");
    host.Frames(3, 16);
    // No map or record matches here, so the table values read 0.
    EXPECT_EQ(Fired(240), std::vector<std::string>{"11,22,33,0,55,66,0,88,99"});
}

}  // namespace
