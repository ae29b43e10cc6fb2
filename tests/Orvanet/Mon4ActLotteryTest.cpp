/*
 * Exercises the Mon4Act lottery. Draw results and history arrive as message-112 bodies with byte 0
 * = 14 and are matched against periods of table 97, whose twenty NPC ids come from SetUp. They are
 * read back through Lua tables and the module's accessors. Ticket purchases, award claims and
 * prize texts are checked through the recorded sends, tips and UI windows. SetUp adds periods 1
 * and 2 with the same times and sets the clock to 6 September 2013 12:00, which the time-window
 * tests then move. OrderRows is also tested on its own, without a started module.
 */
#include "tests/Orvanet/Mon4ActFixture.h"
#include "WideText.h"

namespace {

uint32_t Bits(std::initializer_list<int> bits)
{
    // Sets one bit per listed number. Bit 0 is left to the caller, and the draw test uses it as a
    // row flag.
    uint32_t uMask = 0;
    for (int nBit : bits)
        uMask |= 1u << nBit;
    return uMask;
}

class Mon4ActLotteryTest : public Mon4ActFixture
{
protected:
    // Periods 1 to 4 all share these six times, so only the period id tells them apart.
    const std::vector<int> kTimes = {1309011000, 1309051000, 1309061000, 1309071000, 1309081000, 1309101000};

    void SetUp() override
    {
        Mon4ActFixture::SetUp();
        // Period 1 also registers NPCs 1001 to 1020 (npc1 to npc20), and period 2 reuses them.
        AddPeriodWithNpcs(1, kTimes);
        AddPeriod(2, kTimes, 1001);
        SetNow(2013, 9, 6, 12);
    }
    static BodyBuilder DrawResult(int nResult, int nPeriod, int nWinCount, uint32_t uWinMask, std::vector<uint32_t> rows)
    {
        // A 63-byte draw result: the result at byte 1, byte 3 = 3, the period at 4, the win count
        // at 5 and the row count at 6. Up to five 32-bit row masks follow from byte 7, then the
        // winning mask at 27, four level prizes of 800, 600, 400 and 200 at 31, and four extras of
        // 1 to 4 at 47.
        BodyBuilder body(63);
        body.U8(0, 14).I16(1, static_cast<int16_t>(nResult)).U8(3, 3).U8(4, static_cast<uint8_t>(nPeriod));
        body.U8(5, static_cast<uint8_t>(nWinCount)).U8(6, static_cast<uint8_t>(rows.size()));
        for (size_t r = 0; r < rows.size() && r < 5; ++r)
            body.I32(7 + 4 * r, static_cast<int32_t>(rows[r]));
        body.I32(27, static_cast<int32_t>(uWinMask));
        for (size_t l = 0; l < 4; ++l)
            body.I32(31 + 4 * l, static_cast<int32_t>(800 - 200 * l)).I32(47 + 4 * l, static_cast<int32_t>(l + 1));
        return body;
    }
    double Number(const std::string& strExpression) { return host.EvalLua(strExpression).dNumber; }
    // The number of fields of the global table t.
    int FieldCount()
    {
        host.RunLua("n = 0 for _ in pairs(t) do n = n + 1 end");
        return static_cast<int>(Number("n"));
    }
};

TEST(Mon4ActLotteryRowsTest, RowsWithAPrizeComeFirstBestLevelFirst)
{
    // nOrder holds 1-based row numbers. Rows with a nonzero level come first, lowest level first,
    // then level-0 rows in row order, and slots past nRowCount stay 0.
    const struct { std::vector<int> levels; std::vector<int> order; } kCases[] = {
        {{4, 3, 2, 1, 0}, {4, 3, 2, 1, 5}},
        {{2, 2, 1}, {3, 2, 1, 0, 0}},
        {{0, 2, 2}, {2, 3, 1, 0, 0}},
        {{0, 0}, {1, 2, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        stLotteryInfo info;
        info.nRowCount = static_cast<int>(c.levels.size());
        for (size_t r = 0; r < c.levels.size(); ++r)
            info.nRowLevel[r] = c.levels[r];
        OrderRows(info);
        EXPECT_EQ(std::vector<int>(info.nOrder, info.nOrder + 5), c.order) << c.levels.size();
    }
}

TEST_F(Mon4ActLotteryTest, ADrawResultMatchesEveryRowAndOrdersThemByPrize)
{
    Start();
    const std::vector<uint32_t> rows = {
        Bits({1, 2, 10, 11, 12}),  // two hits
        Bits({1, 2, 3, 10, 11}),   // three
        Bits({1, 2, 3, 4, 10}),    // four
        Bits({1, 2, 3, 4, 5}) | 1, // five, row flag set
        Bits({1, 10, 11, 12, 13}), // one
    };
    // The winning mask holds NPCs 1 to 5. Five hits give level 1, down to level 4 for two hits,
    // and a single hit gives level 0 with no prize.
    Reply(DrawResult(0, 1, 5, Bits({1, 2, 3, 4, 5}), rows));
    // A draw result fires UI event 576 once.
    EXPECT_EQ(UIEvents(576), 1);
    host.RunLua("t = lua_Mon4Act_GetLotteryResult()");
    EXPECT_EQ(Number("t.nPeriod"), 1);
    EXPECT_EQ(Number("t.nWinCount"), 5);
    EXPECT_EQ(host.EvalLua("t.szWinner_3").strText, "npc3");
    EXPECT_EQ(host.EvalLua("t.szHead_3").strText, "ui/head/npc_3.tga");
    // Rows in OrderRows order. The prize is the level prize of the row's level (800 for level 1),
    // and the flag comes from bit 0 of the row mask.
    const struct { int nRow, nLevel, nPrize, nFlag; } kExpected[] = {
        {4, 1, 800, 1}, {3, 2, 600, 0}, {2, 3, 400, 0}, {1, 4, 200, 0}, {5, 0, 0, 0},
    };
    for (int j = 1; j <= 5; ++j) {
        const std::string n = std::to_string(j);
        EXPECT_EQ(Number("t.nRow_" + n), kExpected[j - 1].nRow) << j;
        EXPECT_EQ(Number("t.nLevel_" + n), kExpected[j - 1].nLevel) << j;
        EXPECT_EQ(Number("t.nPrize_" + n), kExpected[j - 1].nPrize) << j;
        EXPECT_EQ(Number("t.nFlag_" + n), kExpected[j - 1].nFlag) << j;
    }
    // Row 5 is {1, 10, 11, 12, 13}: its first NPC, 1, won, while its second, npc10, did not.
    EXPECT_EQ(Number("t.nMatch_5_1"), 1);  // row 5's NPC 1 won
    EXPECT_EQ(Number("t.nMatch_5_2"), 0);
    EXPECT_EQ(host.EvalLua("t.szRowNpc_5_2").strText, "npc10");
    // Level values pass straight through, so level 4 has extra 4 and level prize 200.
    EXPECT_EQ(Number("t.nExtra_4"), 4);
    EXPECT_EQ(Number("t.nLevelPrize_4"), 200);
}

TEST_F(Mon4ActLotteryTest, TheResultKeepsTheRowPrizesApartFromTheLevelPrizes)
{
    Start();
    // Two rows of two hits each: both at level 4, shown at positions 1 and 2.
    Reply(DrawResult(0, 1, 5, Bits({1, 2, 3, 4, 5}), {Bits({1, 2, 10, 11, 12}), Bits({3, 4, 10, 11, 12})}));
    host.RunLua("t = lua_Mon4Act_GetLotteryResult()");
    EXPECT_EQ(Number("t.nPrize_1"), 200);
    EXPECT_EQ(Number("t.nPrize_2"), 200);
    const int kLevelPrizes[] = {800, 600, 400, 200};
    for (int l = 1; l <= 4; ++l) {
        SCOPED_TRACE(l);
        EXPECT_EQ(Number("t.nLevelPrize_" + std::to_string(l)), kLevelPrizes[l - 1]);
        EXPECT_EQ(Number("t.nExtra_" + std::to_string(l)), l);
    }
    // Period, 12 times, win count, 5 x 2 winner texts, row count, 2 rows x 14, 4 x 2 level values.
    EXPECT_EQ(FieldCount(), 1 + 12 + 1 + 10 + 1 + 2 * 14 + 8);
}

TEST_F(Mon4ActLotteryTest, AClosedLotteryOrUnknownPeriodLeavesTheResultEmpty)
{
    CMon4Act* pModule = Start();
    // Period 7 is not in table 97, so no period is kept, yet event 576 still fires.
    Reply(DrawResult(0, 7, 3, Bits({1, 2, 3}), {Bits({1, 2})}));
    EXPECT_EQ(pModule->LotteryResult().pPeriod, nullptr);
    EXPECT_EQ(UIEvents(576), 1);

    BodyBuilder closed;
    // Result 24635 with byte 3 = 1 is a closed-lottery reply. After it, even test code 9527 leaves
    // the Lua result with period 0 and no rows.
    closed.U8(0, 14).I16(1, 24635).U8(3, 1);
    Reply(closed);
    host.CallLua("lua_Mon4Act_TestEvent", {9527});
    EXPECT_EQ(UIEvents(576), 2);
    host.RunLua("t = lua_Mon4Act_GetLotteryResult()");
    EXPECT_EQ(Number("t.nPeriod"), 0);
    EXPECT_EQ(Number("t.nRowCount"), 0);

    Reply(DrawResult(24500, 1, 3, 0, {}));
    // A nonzero draw result becomes a tip with that id.
    EXPECT_EQ(TipIds(), std::vector<int>{24500});
}

TEST_F(Mon4ActLotteryTest, TestCodesFeedTheSampleDrawAndHistory)
{
    CMon4Act* pModule = Start();
    // Code 9527 loads a sample draw: three winners, three rows, a first prize of 800000 and an
    // extra of 4000 at level 4.
    host.CallLua("lua_Mon4Act_TestEvent", {9527});
    const stLotteryInfo& result = pModule->LotteryResult();
    EXPECT_EQ(result.nWinCount, 3);
    EXPECT_EQ(result.nRowCount, 3);
    EXPECT_EQ(result.nPrize[0], 800000);
    EXPECT_EQ(result.nExtra[3], 4000);
    EXPECT_EQ(result.nRowLevel[0], 3);  // mask 62 holds the three winners 1, 2, 3
    EXPECT_EQ(UIEvents(576), 1);

    // Code 9528 loads a three-entry history and fires 577. Each entry points at its period record,
    // or at nothing when the table lacks that period.
    host.CallLua("lua_Mon4Act_TestEvent", {9528});
    EXPECT_EQ(UIEvents(577), 1);
    EXPECT_EQ(pModule->HistoryCount(), 3);
    EXPECT_EQ(pModule->LotteryHistory(0).nPrize[0], 800000);
    const int32_t nPeriod2 = 2;
    EXPECT_EQ(pModule->LotteryHistory(1).pPeriod, Table(97).Find(&nPeriod2, 4));
    EXPECT_EQ(pModule->LotteryHistory(2).pPeriod, nullptr);  // there is no period 3
}

TEST_F(Mon4ActLotteryTest, AHistoryOfSixEntriesFillsFourAndKeepsItsCount)
{
    CMon4Act* pModule = Start();
    AddPeriod(3, kTimes, 1001);
    AddPeriod(4, kTimes, 1001);
    // A history body has byte 3 = 2 and the entry count at 4. It is followed by 41-byte entries,
    // each holding a period byte at +0 and two masks at +1 and +21; here both masks hold NPCs 1
    // and 2, so each entry gets level 4.
    BodyBuilder history(5 + 41 * 6);
    history.U8(0, 14).U8(3, 2).U8(4, 6);
    for (size_t i = 0; i < 6; ++i)
        history.U8(5 + 41 * i, 1).I32(6 + 41 * i, static_cast<int32_t>(Bits({1, 2}))).I32(26 + 41 * i, static_cast<int32_t>(Bits({1, 2})));
    Reply(history);
    // The count stays at 6 even though only four entries are stored.
    EXPECT_EQ(pModule->HistoryCount(), 6);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NE(pModule->LotteryHistory(i).pPeriod, nullptr);
        EXPECT_EQ(pModule->LotteryHistory(i).nRowLevel[0], 4);
    }
    host.RunLua("t = lua_Mon4Act_GetLotteryHistory()");
    EXPECT_EQ(Number("t.nNum"), 6);
    // Lua keys number entries from 1, and a fifth entry key is absent.
    EXPECT_EQ(Number("t.h4_nIndex"), 4);
    EXPECT_EQ(Number("t.h4_nVoteDay"), 1);
    EXPECT_EQ(Number("t.h4_nLotteryDay"), 6);
    EXPECT_EQ(host.EvalLua("t.h4_szWinner_2").strText, "npc2");
    EXPECT_EQ(Number("t.h4_nLevel_1"), 4);
    EXPECT_EQ(host.EvalLua("t.h5_nIndex").eType, LuaValue::kNil);
    // The count, then per entry: index, 6 dates, 5 winners, row count, one row of 14.
    EXPECT_EQ(FieldCount(), 1 + 4 * (1 + 6 + 5 + 1 + 14));
}

TEST_F(Mon4ActLotteryTest, TicketsAreBoughtThroughTheSecondSenderWithTheirOwnZeroedBody)
{
    Start();
    // The 0xee filler shows that the purchase body is zeroed, since a whole buffer-sized body
    // reads only 0e 05 03.
    std::memset(host.loginMgr.GetSendBuffer(), 0xee, kSendBufferSize);
    host.itemLogic.uSilverNotes = 29999;
    host.CallLua("lua_Mon4Act_BuyLotteryTickets", {3});
    // With 29999 silver notes three tickets are refused with tip 55314, while 30000 is enough.
    EXPECT_EQ(TipIds(), std::vector<int>{55314});
    EXPECT_TRUE(host.recorder.sent.empty());

    host.itemLogic.uSilverNotes = 30000;
    host.CallLua("lua_Mon4Act_BuyLotteryTickets", {3});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const SentMessage& sent = host.recorder.sent[0];
    EXPECT_EQ(sent.nKind, 6);
    EXPECT_EQ(sent.nMsgId, 112);
    ASSERT_EQ(sent.body.size(), size_t(kSendBufferSize));
    EXPECT_EQ(sent.Hex(), "0e 05 03");
}

TEST_F(Mon4ActLotteryTest, TicketCountsOutsideOneTo127SendNothing)
{
    Start();
    host.itemLogic.uSilverNotes = 100000000;
    // Zero, a negative count, 128 and above, and a value beyond 32-bit range are all dropped
    // without a tip.
    for (double dCount : {0.0, -3.0, 200.0, 300.0, 128.0, 1e12}) {
        host.CallLua("lua_Mon4Act_BuyLotteryTickets", {dCount});
        EXPECT_TRUE(host.recorder.sent.empty()) << dCount;
    }
    EXPECT_TRUE(host.recorder.tips.empty());
    host.CallLua("lua_Mon4Act_BuyLotteryTickets", {127});
    // Test code 9529 buys five tickets through the same path.
    host.CallLua("lua_Mon4Act_TestEvent", {9529});
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    EXPECT_EQ(host.recorder.sent[0].Hex(), "0e 05 7f");
    EXPECT_EQ(host.recorder.sent[1].Hex(), "0e 05 05");

    host.itemLogic.uSilverNotes = 0;
    host.CallLua("lua_Mon4Act_BuyLotteryTickets", {1});
    EXPECT_EQ(TipIds(), std::vector<int>{55314});
}

TEST_F(Mon4ActLotteryTest, TheAwardIsClaimedOnlyInsideTheAwardWindow)
{
    Start();
    SetNow(2013, 9, 7, 12);
    host.CallLua("lua_Mon4Act_ClaimAward", {1, 2});
    // On 7 September a claim is refused with tip 55312.
    EXPECT_EQ(TipIds(), std::vector<int>{55312});
    SetNow(2013, 9, 8, 10);
    host.CallLua("lua_Mon4Act_ClaimAward", {1, 2});
    host.CallLua("lua_Mon4Act_ClaimAward", {9, 2});  // no such period
    // At 10:00 on 8 September the claim is sent with the period as 32 bits followed by the second
    // argument. The unknown period 9 sends nothing.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 0e 04 01 00 00 00 02"});
}

TEST_F(Mon4ActLotteryTest, SecondsAreCountedFromTheLotteryStartAndTheAwardEnd)
{
    Start();
    // Before any draw result names a period, the call returns -1.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetSecondsToDateB").dNumber, -1);
    Reply(DrawResult(0, 1, 0, 0, {}));
    SetNow(2013, 9, 6, 9, 59);
    // At 9:59 on 6 September the count is 60 s before the lottery start, so it is negative.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetSecondsToDateB").dNumber, -60);
    SetNow(2013, 9, 10, 10, 2);
    // At 10:02 on 10 September the count is 120 s past the award end.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetSecondsToDateA").dNumber, 120);
}

TEST_F(Mon4ActLotteryTest, ThePrizeTextNamesTheNpcOfTheOrdinalSetBit)
{
    CMon4Act* pModule = Start();
    IMon4Act* pFace = pModule;
    EXPECT_EQ(pFace->ShowPrizeText(1, 2, 10), 0);  // bits 1 and 3: the second is NPC 3
    // Showing the text also sends the request 0e 03, and the prize window's variable 209 becomes
    // 1.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 0e 03"});
    EXPECT_EQ(Shown("UI.gameui.AllGetSomethingDlg.wgtLotteryPrize"), 1.0);
    const std::string strText = host.gameUI.Window("UI.gameui.AllGetSomethingDlg.wgtLotteryPrize.labelText").vars[400].strValue;
    EXPECT_NE(strText.find("npc3"), std::string::npos) << strText;
    // Mask 10 has no third set bit, so the call returns -1.
    EXPECT_EQ(pFace->ShowPrizeText(1, 3, 10), -1);
    EXPECT_EQ(pFace->ShowPrizeText(5, 1, 10), 0);  // no such period
}

TEST_F(Mon4ActLotteryTest, APrizeTextCutTo511BytesKeepsOnlyWholeCharacters)
{
    const std::string strWide = WideText(280);  // the name, up to the record's end
    // The record for NPC 1003, with value 3, ends right after the long name at 140.
    host.resourceMgr.AddTable(1, 140 + strWide.size()).AddRecord(BodyBuilder(140).I32(0, 1003).I32(8, 3).Text(140, strWide).Bytes());
    IMon4Act* pFace = Start();
    // The second set bit of mask 10 is NPC 3, whose name is this wide text.
    pFace->ShowPrizeText(1, 2, 10);
    // the text's 511th byte would begin a character
    EXPECT_EQ(host.gameUI.Window("UI.gameui.AllGetSomethingDlg.wgtLotteryPrize.labelText").vars[400].strValue,
              "第2位获奖NPC：" + strWide.substr(0, 496));
}

}  // namespace
