/*
 * Tests the vote and lottery part of Mon4Act against period 3, which SetUp registers with six
 * times and its NPCs before fixing the clock inside the vote window. VoteState builds category-14
 * replies carrying a period, a value and rows of NPC bit masks. The tests feed these through Reply
 * and then check the entry button, event 575, tips, the stored VoteInfo and the table the script
 * reads. Vote submission, its refusals and the phase of the period are driven through the script
 * functions, with the server time moved case by case.
 */
#include "tests/Orvanet/Mon4ActFixture.h"

namespace {

class Mon4ActVoteTest : public Mon4ActFixture
{
protected:
    static constexpr const char* kEntry = "UI.gameui.AllGetSomethingDlg.btnLotteryEnter";
    // These are the six times of period 3; the phase test below shows the phase rising by one at
    // each of them.
    const std::vector<int> kTimes = {1309011000, 1309051000, 1309061000, 1309071000, 1309081000, 1309101000};

    // The base setup runs first so the host exists before the period is added; single tests may
    // move the clock again.
    void SetUp() override
    {
        Mon4ActFixture::SetUp();
        AddPeriodWithNpcs(3, kTimes);
        SetNow(2013, 9, 2, 12);
    }
    // Body layout: leading byte 14, the 16-bit result at offset 1, the value 1 at offset 3, the
    // notice flag at 4 and the period at 5. Value 77 goes at 6 and the row count at 10, then one
    // 32-bit NPC mask per row from offset 11.
    static BodyBuilder VoteState(int nResult, int nPeriod, std::vector<uint32_t> rows, int nNotice = 0)
    {
        BodyBuilder body;
        body.U8(0, 14).I16(1, static_cast<int16_t>(nResult)).U8(3, 1).U8(4, static_cast<uint8_t>(nNotice));
        body.U8(5, static_cast<uint8_t>(nPeriod)).I32(6, 77).U8(10, static_cast<uint8_t>(rows.size()));
        for (size_t r = 0; r < rows.size(); ++r)
            body.I32(11 + 4 * r, static_cast<int32_t>(rows[r]));
        return body;
    }
    // Puts one stack of the vote item, keyed 58 and 245, at the given bag position with the given
    // count, replacing any earlier entry.
    void GiveVoteItem(int nPosition, int nCount) { host.itemLogic.bagItems[{58, 245}] = {{nPosition, nCount}}; }
    std::string Text(const char* szExpression) { return host.EvalLua(szExpression).strText; }
};

TEST_F(Mon4ActVoteTest, AVoteStateReplyFillsThePeriodAndItsVotes)
{
    CMon4Act* pModule = Start();
    Reply(VoteState(0, 3, {0x6, 0x7fe}, 1));  // NPCs 1, 2; NPCs 1 to 10
    // A zero-result reply shows the entry and fires event 575; the notice flag of 1 is what brings
    // tip 55308.
    EXPECT_EQ(Shown(kEntry), 1.0);
    EXPECT_EQ(UIEvents(575), 1);
    EXPECT_EQ(TipIds(), std::vector<int>{55308});
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetCurValue").dNumber, 3);

    const stLotteryInfo& info = pModule->VoteInfo();
    EXPECT_EQ(info.nValue, 77);
    // The period's dates come from the six times registered in SetUp.
    EXPECT_EQ(info.stDates[kVoteEnd].nDay, 5);
    EXPECT_EQ(info.stDates[kAwardEnd].nDay, 10);
    host.RunLua("t = lua_Mon4Act_GetVoteTable()");
    EXPECT_EQ(host.EvalLua("t.nRowCount").dNumber, 2);
    EXPECT_EQ(host.EvalLua("t.nMonth_2").dNumber, 9);
    EXPECT_EQ(host.EvalLua("t.nDay_3").dNumber, 6);
    EXPECT_EQ(host.EvalLua("t.nHour_1").dNumber, 10);
    // Names and texts are listed for every NPC of the period, while row slots are filled from the
    // row's mask bits. Mask 0x6 holds bits 1 and 2, so slot 3 of row 1 has no NPC and reads as the
    // placeholder text.
    EXPECT_EQ(Text("t.szNpcName_20"), "npc20");
    EXPECT_EQ(Text("t.szNpcText_4"), "about npc4");
    EXPECT_EQ(Text("t.szRowNpc_1_2"), "npc2");
    EXPECT_EQ(Text("t.szRowNpc_1_3"), "未知");
    // More than five NPCs in a row: the five lowest are kept.
    EXPECT_EQ(Text("t.szRowNpc_2_5"), "npc5");
}

TEST_F(Mon4ActVoteTest, TheVotePageIsLeftAsItIsWhileTheLotteryRunsAndClosesOnResult24635)
{
    CMon4Act* pModule = Start();
    SetNow(2013, 9, 6, 11);  // phase 3
    // While the lottery runs, the reply still updates VoteInfo but fires no event 575, so an open
    // vote page is left as it is.
    Reply(VoteState(0, 3, {0x6}));
    EXPECT_EQ(UIEvents(575), 0);
    EXPECT_EQ(pModule->VoteInfo().nRowCount, 1);

    // Result 24635 closes the lottery by hiding the entry; the stored rows stay.
    Reply(VoteState(24635, 3, {}));
    EXPECT_EQ(Shown(kEntry), 0.0);
    EXPECT_EQ(pModule->VoteInfo().nRowCount, 1);
    // Any other non-zero result only shows itself as a tip.
    Reply(VoteState(24100, 3, {}));
    EXPECT_EQ(TipIds(), std::vector<int>{24100});

    Reply(VoteState(0, 9, {0x6}));  // an unknown period: cleared, still told
    EXPECT_EQ(pModule->VoteInfo().pPeriod, nullptr);
    EXPECT_EQ(UIEvents(575), 1);
}

TEST_F(Mon4ActVoteTest, AButtonRefreshHidesTheEntryOnlyWhileTheActorIsBusyOrNotFree)
{
    Start();
    const struct { bool bBusy, bNormalScene; double dShown; } kCases[] = {
        {false, true, 1.0},
        {true, true, 0.0},
        {false, false, 0.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "busy " << c.bBusy << ", normal scene " << c.bNormalScene);
        host.actorMgr.mainActor.bBusy = c.bBusy;
        host.actorMgr.bNormalScene = c.bNormalScene;
        // Each case sends a reply first so the entry is shown again before the refresh under test
        // can hide it. The second half checks that the role-data path gives the same result.
        Reply(VoteState(0, 3, {0x6}));
        host.CallLua("lua_RefreshBtnInCpp");
        EXPECT_EQ(Shown(kEntry), c.dShown);
        Reply(VoteState(0, 3, {0x6}));
        host.Message(3, {});
        EXPECT_EQ(Shown(kEntry), c.dShown);
    }
    // A closed lottery's entry stays hidden for a free actor too.
    host.actorMgr.mainActor.bBusy = false;
    host.actorMgr.bNormalScene = true;
    // After result 24635, a refresh does not bring the entry back.
    Reply(VoteState(24635, 3, {}));
    host.CallLua("lua_RefreshBtnInCpp");
    EXPECT_EQ(Shown(kEntry), 0.0);
}

TEST_F(Mon4ActVoteTest, AVoteSendsTheFirstItemAndTheMaskOfItsFiveNumbers)
{
    Start();
    // A reply with no rows leaves room for the vote.
    Reply(VoteState(0, 3, {}));
    GiveVoteItem(12, 1);
    ClearSends();
    // Choices 1 to 5 set bits 1 to 5: 2 + 4 + 8 + 16 + 32 = 62, which is 0x3e, the last byte of
    // the line. The 0x0c before it is bag position 12 of the vote item found under 58 and 245.
    host.CallLua("lua_Mon4Act_SubmitVote", {1, 2, 3, 4, 5});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 0e 01 01 01 ff 0c 01 3e"});
    EXPECT_EQ(host.itemLogic.searches.back(), std::make_pair(58, 245));

    // A shift by a negative number or by 32 and more is undefined: such numbers add nothing.
    const struct { std::vector<double> args; const char* szSent; } kCases[] = {
        {{-1, 1, 2, 3, 4}, "112 0e 01 01 01 ff 0c 01 1e"},
        {{32, 40, -100, 31, 0}, "112 0e 01 01 01 ff 0c 01 01 00 00 80"},
        {{1, 2, 3, 4}, nullptr},
        {{1, 2, 3, 4, 5, 6}, nullptr},
    };
    // In the second case only 31 and 0 are in range, giving 0x80000001, written low byte first as
    // 01 00 00 80. Four or six arguments send nothing.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.args.size());
        ClearSends();
        std::string strCall = "lua_Mon4Act_SubmitVote(";
        for (size_t i = 0; i < c.args.size(); ++i)
            strCall.append(i ? "," : "").append(std::to_string(static_cast<int>(c.args[i])));
        host.RunLua(strCall + ")");
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(Mon4ActVoteTest, AVoteIsRefusedWhenTheRowsAreFullWithoutAnItemOrOutsideTheVoteTimes)
{
    Start();
    // The vote start second itself is accepted, while a second after the vote end or before its
    // start gets tip 55311. Five rows are full and get 55309, four still pass, and a missing vote
    // item gets 55310.
    const struct { int64_t nNow; int nRows; bool bItem; int nTip; } kCases[] = {
        {Time(2013, 9, 1, 10), 0, true, 0},            // exactly at the vote start
        {Time(2013, 9, 5, 10, 0, 1), 0, true, 55311},  // a second after the vote end
        {Time(2013, 9, 1, 9, 59, 59), 0, true, 55311},
        {Time(2013, 9, 2), 4, true, 0},
        {Time(2013, 9, 2), 5, true, 55309},
        {Time(2013, 9, 2), 0, false, 55310},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nNow);
        // Each case resets the period to nRows rows of mask 0x6, then the bag, then the time, so
        // only one condition differs from the accepted case.
        Reply(VoteState(0, 3, std::vector<uint32_t>(static_cast<size_t>(c.nRows), 0x6)));
        host.itemLogic.bagItems.clear();
        if (c.bItem)
            GiveVoteItem(3, 2);
        host.SetServerTime(c.nNow);
        host.recorder.sent.clear();
        host.recorder.tips.clear();
        host.CallLua("lua_Mon4Act_SubmitVote", {1, 2, 3, 4, 5});
        // A refusal sends nothing and shows exactly its tip; an accepted vote sends one message
        // and shows no tip.
        EXPECT_EQ(host.recorder.sent.size(), c.nTip ? 0u : 1u);
        EXPECT_EQ(TipIds(), c.nTip ? std::vector<int>{c.nTip} : std::vector<int>{});
    }
}

TEST_F(Mon4ActVoteTest, ThePeriodPhaseFollowsItsSixTimes)
{
    Start();
    // The phase counts how many of the six times have passed: 0 before the first, and 6 from the
    // last one on.
    const struct { int64_t nNow; int nPhase; } kCases[] = {
        {Time(2013, 9, 1, 9, 59, 59), 0}, {Time(2013, 9, 1, 10), 1}, {Time(2013, 9, 5, 10), 2},
        {Time(2013, 9, 6, 10), 3},        {Time(2013, 9, 7, 10), 4}, {Time(2013, 9, 8, 10), 5},
        {Time(2013, 9, 10, 10), 6},
    };
    for (const auto& c : kCases) {
        host.SetServerTime(c.nNow);
        EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordPhase", {3}).dNumber, c.nPhase) << c.nNow;
    }
    // A period that was never added gives -1, and the current value is 0 before any vote reply.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordPhase", {4}).dNumber, -1);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetCurValue").dNumber, 0);
}

TEST_F(Mon4ActVoteTest, TestCode9560UnticksTheTickedNpcChecks)
{
    Start();
    SimWindow& ticked = host.gameUI.Window("UI.gameui.VoteDlg.wgtNpcToCheckList.labelCheck_3");
    SimWindow& unticked = host.gameUI.Window("UI.gameui.VoteDlg.wgtNpcToCheckList.labelCheck_4");
    // Only the ticked check is set; the unticked one must not gain a variable 206 at all.
    ticked.bChecked = true;
    host.CallLua("lua_Mon4Act_TestEvent", {9560});
    ASSERT_EQ(ticked.vars.count(206), 1u);
    EXPECT_EQ(ticked.vars[206].dValue, 0.0);
    EXPECT_EQ(unticked.vars.count(206), 0u);
}

}  // namespace
