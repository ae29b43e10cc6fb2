/*
 * Tests the prayer tree and its lottery wheel in the Orvanet core. Lua calls send prayer requests
 * and set the wheel's parameters and state, and message 15 replies carry item info, prizes and
 * failures. Frames move the highlighted cell through speeding up, full speed and slowing down
 * until it stops on the prize's cell. SetUp calls the virtual PrepareHost before loading the core,
 * so a subclass can change the candidates in table 78. Wheel cells are read back through the tip
 * callback, and sent messages are checked as hex of their first bytes plus a check that the rest
 * is zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"
#include "tests/Orvanet/WheelEffects.h"
#include "WideText.h"

namespace {

using Lines = std::vector<std::string>;

// The prize item type sent in replies; tests find its cell by the tip text.
constexpr int kPrize = 9000;
constexpr int kWheel = CNewYearPray::kWidgetWheel;
constexpr int kRanking = CNewYearPray::kWidgetRanking;

// The core with its prayer tree; the candidates of table 78 come from the test.
class NewYearPrayTest : public HostTest
{
protected:
    void SetUp() override
    {
        PrepareHost();
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
        host.infoSystem.printedF.clear();
    }
    // By default there are 16 distinct candidates, 100 to 115.
    virtual void PrepareHost() { SetCandidates(Range(100, 16)); }

    static std::vector<int> Range(int nFirst, int nCount)
    {
        std::vector<int> ids;
        for (int i = 0; i < nCount; ++i)
            ids.push_back(nFirst + i);
        return ids;
    }
    // Record 705004 of table 78: a 5-byte head, then 32 entries of 5 bytes.
    void SetCandidates(const std::vector<int>& ids)
    {
        BodyBuilder record;
        // The zero written at byte 164 sizes the record to 165 bytes (a 5-byte head plus 32
        // entries of 5); each entry holds an id followed by a flag byte set to 1.
        record.I32(0, 705004).U8(5 + 32 * 5 - 1, 0);
        for (size_t i = 0; i < ids.size(); ++i)
            record.I32(5 + 5 * i, ids[i]).U8(9 + 5 * i, 1);
        host.resourceMgr.AddTable(78, record.Bytes().size()).AddRecord(record.Bytes());
    }

    static BodyBuilder Reply(int nType, int nResult = 0)
    {
        BodyBuilder body;
        // Byte 0 is 48, the result is a 16-bit value at bytes 1-2 and the reply type is at byte 3;
        // payloads start at byte 4.
        body.U8(0, 48).I16(1, static_cast<int16_t>(nResult)).U8(3, static_cast<uint8_t>(nType));
        return body;
    }
    // The full reply passed through WithMiscResult is 10,253 bytes, with channel code 0, as a
    // later test shows.
    int Send(const BodyBuilder& body) { return host.Message(15, WithMiscResult(body.Bytes())); }
    void SendPrize(int nPrize = kPrize) { Send(Reply(3).I32(4, nPrize)); }

    LuaValue Lua(const char* szName, std::initializer_list<LuaArg> args = {}) { return host.CallLua(szName, args); }
    void SetParams(std::initializer_list<LuaArg> params) { Lua("lua_SetNewYearPrayLuckdrawParam", params); }
    void SetState(int nState) { Lua("lua_SetNewYearPrayLuckdrawState", {nState}); }

    // The wheel's cells have no has-tip answer; the text callback alone gives their tips.
    std::string TipText(int nCell)
    {
        // Callback 31 fills szTip for the given wheel cell.
        auto pTip = std::make_unique<stSlotTipCtx>();
        pTip->nWidgetId = kWheel;
        pTip->nCellIndex = nCell;
        host.gameUI.InvokeCallback(31, kWheel, pTip.get(), &host.WidgetWindow(kWheel));
        return pTip->szTip;
    }
    // The item type a wheel cell shows, from its tip ("item <id>"); 0 for none.
    int CellId(int nCell)
    {
        const std::string strTip = TipText(nCell);
        // "item 9000" yields 9000; any tip not starting with "item " yields 0.
        return strTip.rfind("item ", 0) == 0 ? std::stoi(strTip.substr(5)) : 0;
    }
    int TargetCell()
    {
        // Only cells 0 to 15 hold the laid-out items; cell 16 shows the prize apart once the wheel
        // stops.
        for (int i = 0; i < 16; ++i)
            if (CellId(i) == kPrize)
                return i;
        return -1;
    }

    // Each message 15 sent: its send kind and the first bytes of the buffer.
    Lines SentBodies(size_t nBytes) const
    {
        Lines lines;
        for (const SentMessage& msg : host.recorder.sent)
            lines.push_back(std::to_string(msg.nKind) + " " + std::to_string(msg.nMsgId) + " " +
                            HexBytes(msg.body.data(), nBytes));
        return lines;
    }
    // The rest of the buffer was cleared before the body was written.
    bool RestCleared(size_t nBytes) const
    {
        for (const SentMessage& msg : host.recorder.sent)
            if (std::any_of(msg.body.begin() + static_cast<long>(nBytes), msg.body.end(), [](uint8_t b) { return b != 0; }))
                return false;
        return true;
    }
    // Filling with 0xAA makes any byte the request fails to clear show up in RestCleared.
    void DirtySendBuffer() { std::fill_n(host.loginMgr.GetSendBuffer(), kSendBufferSize, 0xAA); }
};

TEST_F(NewYearPrayTest, PrayerRequestsGoOnAClearedBufferAndOnlyPaidOnesThroughTheSecondSender)
{
    // The body is 0x30, sub-type 2, the count as a 32-bit value and a stop flag; -2 is sent as fe
    // ff ff ff through the paid sender, while zero goes through the other sender.
    const struct { const char* szFunction; int nArg; const char* szSent; } kCases[] = {
        {"lua_BuyPrayTimes", 3, "10 15 30 02 03 00 00 00 00"},
        {"lua_BuyPrayTimes", 0, "-1 15 30 02 00 00 00 00 00"},
        {"lua_BuyPrayTimes", -2, "10 15 30 02 fe ff ff ff 00"},
        {"lua_StopPrayTree", 1, "-1 15 30 02 00 00 00 00 01"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.szFunction << "(" << c.nArg << ")");
        host.recorder.Clear();
        DirtySendBuffer();
        Lua(c.szFunction, {c.nArg});
        EXPECT_EQ(SentBodies(7), (Lines{c.szSent}));
        EXPECT_TRUE(RestCleared(7));
    }
}

TEST_F(NewYearPrayTest, StopWithoutAPaidPrayerUsesTheFirstPrayerItemInTheBag)
{
    // With no prayer item in the bag, nothing is used.
    Lua("lua_StopPrayTree", {0});
    EXPECT_TRUE(host.itemLogic.usedAt.empty());
    host.itemLogic.bagItems[{58, 235}] = {{12, 1}, {30, 4}};
    Lua("lua_StopPrayTree", {0});
    ASSERT_EQ(host.itemLogic.usedAt.size(), 1u);
    // The first of the two bag entries, with 12, is the one used.
    EXPECT_EQ(host.itemLogic.usedAt[0], (std::array<int, 3>{1, 12, 0}));
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(NewYearPrayTest, StateSevenReportsTheEndAndUnknownStatesChangeNothing)
{
    DirtySendBuffer();
    // State 7 sends 0x30 then 04 through the unpaid sender.
    SetState(7);
    EXPECT_EQ(SentBodies(2), (Lines{"-1 15 30 04"}));
    EXPECT_TRUE(RestCleared(2));

    // An unknown state leaves a running wheel running.
    SetParams({300, 50, 60, 10, 0, 0, 0, 0, 0, 0});
    SetState(2);
    for (int nState : {0, 8, -1}) {
        SetState(nState);
        host.Frames(1, 300);
    }
    // Three 300 ms steps still advance cells 1 to 3 in phase 2 after each unknown state; the one
    // message sent is the state-7 report.
    EXPECT_EQ(Fired(541), (Lines{"1,2", "2,2", "3,2"}));
    EXPECT_EQ(host.recorder.sent.size(), 1u);
}

// The interval shrinks by the speed-up formula until it would pass P2;
// the wheel then runs at full speed.
TEST_F(NewYearPrayTest, SpeedingUpShortensTheStepsUntilFullSpeed)
{
    SetParams({300, 50, 60, 10, 0, 0, 0, 0, 0, 0});
    SetState(2);
    int nCell = 0;
    // Each interval is about four fifths of the last, truncated: 192 becomes 153 and 153 becomes
    // 122.
    for (int nInterval : {300, 240, 192, 153, 122, 97, 77}) {
        SCOPED_TRACE(nInterval);
        host.recorder.Clear();
        host.Frames(1, nInterval - 1);
        EXPECT_TRUE(Fired(541).empty());
        host.Frames(1, 1);
        EXPECT_EQ(Fired(541), (Lines{std::to_string(++nCell) + ",2"}));
    }
    // The interval is now 61; the next update finds it would pass P2.
    host.recorder.Clear();
    // At full speed the interval is P2, 50 ms, and the phase is 3.
    host.Frames(1, 49);
    EXPECT_TRUE(Fired(541).empty());
    host.Frames(1, 1);
    host.Frames(1, 50);
    EXPECT_EQ(Fired(541), (Lines{"8,3", "9,3"}));
}

TEST_F(NewYearPrayTest, ParametersThatWouldDivideByZeroSkipTheStep)
{
    // All-zero parameters in every state only skip steps; nothing fires at all, as the check below
    // confirms.
    SetParams({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    for (int nState : {2, 3, 4, 5}) {
        SetState(nState);
        host.Frames(3, 100);
    }
    // P7 = P2 leaves the slowing formula without a divisor.
    SetParams({300, 50, 60, 10, 5, 1, 50, 0, 0, 0});
    SetState(3);
    SetState(5);
    host.Frames(3, 100);
    EXPECT_TRUE(Fired(541).empty());
}

// Slowing down adds B to each interval; the wheel stops on the step that
// lands on the prize's cell.
TEST_F(NewYearPrayTest, SlowingDownStopsOnlyOnTheStepThatLandsOnThePrize)
{
    SendPrize();
    const int nTarget = TargetCell();
    ASSERT_GE(nTarget, 0);
    // Slowing starts from the 50 ms interval and adds 10 per step; phase 5 marks a slowing step
    // and phase 6 the stop.
    SetParams({300, 50, 60, 10, 10, 10, 1000, 0, 0, 0});
    SetState(3);
    SetState(5);
    host.recorder.Clear();
    Lines expected;
    int nInterval = 50;
    // Cells count on from 1 and wrap at 16, until the step whose cell equals the target.
    for (int nCell = 1;; ++nCell, nInterval += 10) {
        host.Frames(1, nInterval);
        if (nCell % 16 == nTarget) {
            expected.push_back(std::to_string(nTarget) + ",6");
            break;
        }
        expected.push_back(std::to_string(nCell % 16) + ",5");
    }
    // Five more seconds fire nothing once the wheel has stopped.
    host.Frames(1, 5000);
    EXPECT_EQ(Fired(541), expected);
    EXPECT_EQ(CellId(16), kPrize);  // the prize shown apart once stopped
}

TEST_F(NewYearPrayTest, APrizeIsLaidOutAmongDistinctCandidatesAndOpensTheDialog)
{
    host.SetWallTime(1700000123);
    SendPrize();
    std::set<int> ids;
    int nPrizes = 0;
    for (int i = 0; i < 16; ++i) {
        const int nId = CellId(i);
        ids.insert(nId);
        nPrizes += nId == kPrize ? 1 : 0;
        EXPECT_TRUE(nId == kPrize || (nId >= 100 && nId < 116)) << nId;
    }
    // Sixteen distinct ids: the prize plus 15 of the 16 candidates.
    EXPECT_EQ(ids.size(), 16u);
    EXPECT_EQ(nPrizes, 1);
    EXPECT_EQ(CellId(16), 0);  // not stopped yet
    EXPECT_EQ(Fired(540), (Lines{"1"}));

    // A new prize gives the old cells back.
    SendPrize();
    // Each of the first 16 item objects is released once when the second prize is laid out.
    for (size_t i = 0; i < 16; ++i)
        EXPECT_EQ(host.itemLogic.objects[i].nReleases, 1);
}

TEST_F(NewYearPrayTest, TheHostShowsTheTipOfAWheelCellAndNoneOfAnEmptyOne)
{
    SendPrize();
    const int nCell = TargetCell();
    ASSERT_NE(nCell, -1);
    EXPECT_EQ(host.Tip(kWheel, nCell), "item 9000");
    EXPECT_EQ(host.recorder.lines.back(), "slottip 1680 " + std::to_string(nCell) + " item 9000");
    // Cell 16 stays empty until the wheel stops.
    EXPECT_EQ(host.Tip(kWheel, 16), "");
}

class NewYearPrayFewCandidatesTest : public NewYearPrayTest
{
protected:
    // Seventeen copies of the same id leave only one distinct candidate.
    void PrepareHost() override { SetCandidates(std::vector<int>(17, 555)); }
};

TEST_F(NewYearPrayFewCandidatesTest, RepeatedCandidatesLeaveCellsEmptyAndOnlyANoticeShows)
{
    SendPrize();
    // Only two objects are made, for the repeated candidate and the prize; the dialog stays closed
    // and one notice is printed.
    EXPECT_EQ(host.itemLogic.objects.size(), 2u);
    EXPECT_TRUE(Fired(540).empty());
    EXPECT_EQ(host.infoSystem.printedF.size(), 1u);
}

TEST_F(NewYearPrayTest, RepliesOfTheItemInfoAndFailuresAsTips)
{
    // Type 1 reports its three values and byte 16 as a flag (5 gives 1); type 2 reports three
    // values and 0. Both return 1.
    EXPECT_EQ(Send(Reply(1).I32(4, 7).I32(8, -2).I32(12, 9).U8(16, 5)), 1);
    EXPECT_EQ(Send(Reply(2).I32(4, 1).I32(8, 2).I32(12, 3)), 1);
    EXPECT_EQ(FiredLines(), (Lines{"544 1", "545 7,-2,9,1", "545 1,2,3,0"}));

    host.recorder.Clear();
    Send(Reply(1, 4410));
    // A failed prize takes its tip id from the 16-bit value at byte 10251, not from the result
    // field.
    Send(Reply(3, 4411).I32(4, kPrize).I16(10251, 4412));
    // Type 9 is ignored.
    Send(Reply(9));
    ASSERT_EQ(host.recorder.tips.size(), 2u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 4410);
    EXPECT_EQ(host.recorder.tips[1].nStringId, 4412);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.itemLogic.objects.empty());
}

// The zeros read past a body's end are no channel code: even a failed
// prayer result goes unseen when the body ends before byte 10253.
TEST_F(NewYearPrayTest, AReplyEndingBeforeTheChannelCodeDoesNothing)
{
    const struct { const char* szWhat; BodyBuilder reply; Lines applied; std::vector<int> tips; } kReplies[] = {
        {"item info", Reply(1).I32(4, 7).I32(8, -2).I32(12, 9).U8(16, 5), {"544 1", "545 7,-2,9,1"}, {}},
        {"failed", Reply(1, 4410), {}, {4410}},
        {"prize", Reply(3).I32(4, kPrize), {"540 1"}, {}},
    };
    for (const auto& c : kReplies) {
        // Bodies of 1, 10251 and 10252 bytes all end before the channel code, so no reply applies.
        for (size_t nLen : {1, 10251, 10252}) {
            SCOPED_TRACE(testing::Message() << c.szWhat << " cut to " << nLen);
            std::vector<uint8_t> cut = c.reply.Bytes();
            cut.resize(nLen);
            EXPECT_EQ(host.Message(15, cut), 1);
            EXPECT_TRUE(host.recorder.ui.empty());
            EXPECT_TRUE(host.recorder.tips.empty());
            EXPECT_TRUE(host.itemLogic.objects.empty());
        }
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(Send(c.reply), 1);  // 10,253 bytes: the channel code 0
        EXPECT_EQ(FiredLines(), c.applied);
        EXPECT_EQ(TipIds(), c.tips);
        host.recorder.Clear();
    }
}

// The server may count up to 255 rows; the block holds 50.
TEST_F(NewYearPrayTest, RankingRowsAreDrawnOnlyBelowTheRowsTheBlockHolds)
{
    host.loginMgr.kindNames[3] = "Mage";
    host.WidgetWindow(kRanking).rect = {10, 20, 400, 22};
    BodyBuilder body;
    // Byte 0 is 12 and byte 3 is the row count, 200; rows of 46 bytes start at byte 4.
    body.U8(0, 12).U8(3, 200);
    // Within a row: name at +8, a 32-bit value at +40, a byte at +44 and the kind at +45, named
    // through kindNames.
    body.Text(4 + 8, "Alice").I32(4 + 40, 1234).U8(4 + 44, 77).U8(4 + 45, 3);
    // Row 49 is the last of the 50 rows the block holds, at byte 4 + 46 × 49 = 2258.
    const size_t nLast = 4 + 46 * 49;
    // 32 letters fill the name field up to +40, and bytes follow right after it; the drawn name
    // stops at those 32.
    body.Text(nLast + 8, std::string(32, 'Z')).U8(nLast + 40, 0x41).U8(nLast + 41, 0x42);
    host.Message(112, body.Bytes());
    EXPECT_EQ(Fired(546), (Lines{"1,200"}));

    host.Draw(kRanking, 0);
    ASSERT_EQ(host.display.texts.size(), 5u);
    const struct { int nX, nWidth; const char* szText; } kColumns[] = {
        {10, 50, "1"}, {57, 90, "Alice"}, {144, 90, "1234"}, {220, 60, "77"}, {282, 60, "Mage"},
    };
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(host.display.texts[i].nX, kColumns[i].nX);
        EXPECT_EQ(host.display.texts[i].nWidth, kColumns[i].nWidth);
        EXPECT_EQ(host.display.texts[i].strText, kColumns[i].szText);
        EXPECT_EQ(host.display.texts[i].nY, 20);
        EXPECT_EQ(host.display.texts[i].nHeight, 22);
    }
    host.display.texts.clear();
    host.Draw(kRanking, 49);
    ASSERT_EQ(host.display.texts.size(), 5u);
    EXPECT_EQ(host.display.texts[1].strText, std::string(32, 'Z'));
    host.display.texts.clear();
    // Rows 50 and 199 lie within the server's count but past the block; -1 is negative.
    for (int nRow : {50, 199, -1})
        host.Draw(kRanking, nRow);
    EXPECT_TRUE(host.display.texts.empty());
}

TEST_F(NewYearPrayTest, ARankingKindCutTo99BytesKeepsOnlyWholeCharacters)
{
    // Fifty two-byte characters make 100 bytes; a 99-byte cut keeps 98 so no half character is
    // drawn.
    const std::string strWide = WideText(50);  // 100 bytes
    host.loginMgr.kindNames[3] = strWide;
    BodyBuilder body;
    body.U8(0, 12).U8(3, 1);
    body.Text(4 + 8, "Alice").U8(4 + 45, 3);
    host.Message(112, body.Bytes());
    host.Draw(kRanking, 0);
    ASSERT_EQ(host.display.texts.size(), 5u);
    EXPECT_EQ(host.display.texts[4].strText, strWide.substr(0, 98));
}

TEST_F(NewYearPrayTest, NumberedPrayerItemsShowTheirNumberInDigits)
{
    host.itemLogic.SetTemplate(kPrize, 233, 37);
    // Only the prize has field 572 set to 58, so only its cell draws digits.
    host.itemLogic.templates[kPrize][572] = 58;
    for (int nId = 100; nId < 116; ++nId)
        host.itemLogic.SetTemplate(nId, 233, 37);  // not of the prayer item kind
    SendPrize();
    host.WidgetWindow(kWheel).rect = {100, 200, 40, 40};
    for (int i = 0; i < 16; ++i)
        host.Draw(kWheel, i);
    ASSERT_EQ(host.images.draws.size(), 4u);
    // Four digit draws, offset from the rect at 100,200.
    const struct { int nX, nY, nFrame; } kDigits[] = {{101, 201, 0}, {100, 208, 3}, {107, 201, 7}, {110, 210, 0}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(host.images.draws[i].nX, kDigits[i].nX);
        EXPECT_EQ(host.images.draws[i].nY, kDigits[i].nY);
        EXPECT_EQ(host.images.draws[i].nFrame, kDigits[i].nFrame);
    }
    // Every cell draws its item icon exactly once.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(host.itemLogic.objects[static_cast<size_t>(i)].nIconDraws, 1);
}

TEST_F(NewYearPrayTest, TheHighlightFollowsTheHighlightedCell)
{
    SendPrize();
    SetParams({300, 50, 60, 10, 0, 0, 0, 0, 0, 0});
    SetState(2);
    // One 300 ms step moves the highlight to cell 1.
    host.Frames(1, 300);  // cell 1
    host.WidgetWindow(kWheel).rect = {100, 200, 40, 30};
    host.Draw(kWheel, 0);
    host.Draw(kWheel, 1);
    const auto onScreen = EffectsBesidesTheWheel(host.effectMgr);
    ASSERT_EQ(onScreen.size(), 1u);
    // The effect is centred on the rect: 100 + 40/2 = 120 and 200 + 30/2 = 215.
    EXPECT_EQ(onScreen[0].nX, 120);
    EXPECT_EQ(onScreen[0].nY, 215);

    // Releasing the core removes the highlight effect and releases each item object once.
    host.Release(COrvanet::GetSingletonPtr());
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    for (const SimItemObject& object : host.itemLogic.objects)
        EXPECT_EQ(object.nReleases, 1);
}

}  // namespace
