/*
 * Checks the Mon4Act module's life cycle and its smaller script and message handlers. It covers
 * what Init registers and logs depending on which host modules exist, the gift item placed on role
 * data, release, tips, test commands, actor queries, dated buttons and the replies the module
 * ignores. Each test starts the module through the fixture's Start, drives it with host.CallLua or
 * host.Message, and reads the results back from the host's recorder, UI windows and item logic.
 */
#include "tests/Orvanet/Mon4ActFixture.h"

namespace {

class Mon4ActTest : public Mon4ActFixture
{
};

TEST_F(Mon4ActTest, InitRegistersTheScriptFunctionsInOrderAndSetsTheDateClock)
{
    // Clearing the date clock first means the later SetNow can only succeed if Init installs a
    // clock again.
    stDateTime::SetClock(nullptr);
    CMon4Act* pModule = Start();
    ASSERT_NE(pModule, nullptr);
    const std::vector<std::string> kExpected = {
        "lua_Mon4Act_SendSignEnter",      "lua_Mon4Act_GetCalendarTable",  "lua_Mon4Act_SendSignQuery",
        "lua_Mon4Act_GetSignTable",       "lua_Mon4Act_SendLotteryQuery",  "lua_Mon4Act_SubmitVote",
        "lua_Mon4Act_GetVoteTable",       "lua_Mon4Act_GetLotteryResult",  "lua_Mon4Act_TestEvent",
        "lua_Mon4Act_GetRecordPhase",     "lua_Mon4Act_GetCurValue",       "lua_Mon4Act_GetSecondsToDateB",
        "lua_Mon4Act_GetSecondsToDateB",  "lua_Mon4Act_GetSecondsToDateA", "lua_Mon4Act_SendLotteryReq3",
        "lua_Mon4Act_ClaimAward",         "lua_Mon4Act_GetLotteryHistory", "lua_Mon4Act_SendLotteryReq2",
        "lua_Mon4Act_BuyLotteryTickets",  "lua_Mon4Act_GetEventPhase",     "lua_Mon4Act_CheckStopMoving",
        "lua_Mon4Act_RemoveStatus53",     "lua_Mon4Act_ShowTip",           "lua_Mon4Act_SendExamReq4",
        "lua_Mon4Act_EmptyAction",        "lua_Mon4Act_SendExamStart",     "lua_Mon4Act_SendExamListReq1",
        "lua_Mon4Act_SendExamListReq2",   "lua_Mon4Act_SendExamListReq3",  "lua_Mon4Act_SendExamAnswer",
        "lua_Mon4Act_GetActorFlag",       "lua_Mon4Act_HasStatus53",       "lua_Mon4Act_GetRecordValue",
        "lua_Mon4Act_GetExamQuestion",    "lua_Mon4Act_SendExamStateReq",  "lua_Mon4Act_GetRankList",
        "lua_Mon4Act_SubmitItemAction",   "lua_Mon4Act_GetLevelGate",      "lua_Mon4Act_SetExamMode",
        "lua_Mon4Act_CanOperate",         "lua_Mon4Act_AlarmCommand",      "lua_RefreshBtnInCpp",
        "lua_GetExpCoeff",                "lua_ResetAlarmInfo",
    };
    // The names are compared as an ordered vector, so both the order of registration and every
    // repeated name count.
    EXPECT_EQ(host.gameUI.LuaNamesOf(pModule->GetId()), kExpected);
    stDateTime now;
    // SetNow reporting success shows that Init installed a clock; the day and hour must then come
    // from the host's time.
    ASSERT_TRUE(now.SetNow());
    EXPECT_EQ(now.nDay, 15);
    EXPECT_EQ(now.nHour, 10);
}

TEST_F(Mon4ActTest, InitWithoutTheUIModuleRegistersNothingButStillSetsTheClockAndLogsTheMissingModule)
{
    stDateTime::SetClock(nullptr);
    // With the UI module hidden there is nowhere to register script functions, so the list is
    // empty, yet Init still sets the clock.
    host.manager.HideHostModule("GameUI");
    CMon4Act* pModule = Start();
    EXPECT_TRUE(host.gameUI.LuaNamesOf(pModule->GetId()).empty());
    stDateTime now;
    EXPECT_TRUE(now.SetNow());
    bool bLogged175 = false;
    // Any single log line containing the expected location text is enough.
    for (const LogLine& line : host.recorder.logs)
        bLogged175 |= line.strText.find("GameLogic/Orvanet/Mon4Act Line:175") != std::string::npos;
    EXPECT_TRUE(bLogged175);
}

TEST_F(Mon4ActTest, InitLogsNothingWhenOnlyTheSecondSenderIsMissing)
{
    // Hiding only NetSender must leave the log free of any message from this module.
    host.manager.HideHostModule("NetSender");
    Start();
    for (const LogLine& line : host.recorder.logs)
        EXPECT_EQ(line.strText.find("GameLogic/Orvanet/Mon4Act"), std::string::npos) << line.strText;
}

TEST_F(Mon4ActTest, RoleDataPutsTheGiftItemIntoContainer104OnceItCan)
{
    Start();
    host.Message(3, {});  // no container 104 yet: tried again next time
    EXPECT_TRUE(host.itemLogic.objects.empty());

    SimItemContainer& container = host.itemLogic.containers[104];
    // Marking item 20701011 as unknown to the item logic keeps it from being created, so nothing
    // is put even though the container now exists.
    host.itemLogic.unknownItems[20701011] = true;
    host.Message(3, {});
    EXPECT_TRUE(container.puts.empty());

    host.itemLogic.unknownItems.clear();
    // Two role-data messages with everything in place still give one put: once the gift is placed,
    // later messages leave it alone.
    host.Message(3, {});
    host.Message(3, {});
    ASSERT_EQ(container.puts.size(), 1u);
    EXPECT_EQ(container.puts[0].nSlot, 0);
    EXPECT_EQ(container.puts[0].nCount, 1);
    ASSERT_EQ(host.itemLogic.objects.size(), 1u);
    // The put points at the object the item logic created, and that object holds the gift item id.
    EXPECT_EQ(container.puts[0].pItem, &host.itemLogic.objects[0]);
    EXPECT_EQ(host.itemLogic.objects[0].nItemId, 20701011);
}

TEST_F(Mon4ActTest, ReleaseUnregistersTheScriptFunctions)
{
    CMon4Act* pModule = Start();
    const int nId = pModule->GetId();
    // Release must remove every name registered under the module's id.
    host.Release(pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
}

TEST_F(Mon4ActTest, ShowTipShowsScriptTextAsItIsEvenWithPercentSigns)
{
    Start();
    // The format specifiers in the text must come through unchanged, with string id 53000.
    host.CallLua("lua_Mon4Act_ShowTip", {"100%s %d %n"});
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 53000);
    EXPECT_EQ(host.recorder.tips[0].strText, "100%s %d %n");
}

TEST_F(Mon4ActTest, TestCommandsSplitTheSampleTextOrSetTheSignMask)
{
    Start();
    // Code 9561 shows tip 46183 with the sample text; the other codes below set the sign mask
    // directly.
    host.CallLua("lua_Mon4Act_TestEvent", {9561});
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 46183);
    EXPECT_EQ(host.recorder.tips[0].strText, "Hello 0 14 16");

    CMon4Act* pModule = CMon4Act::GetSingletonPtr();
    host.CallLua("lua_Mon4Act_TestEvent", {77});
    EXPECT_EQ(pModule->SignMask(), 77u);
    // A value of -1 leaves the mask at 77 and fires no event, while 0 clears the mask and fires
    // event 574 with empty text.
    host.CallLua("lua_Mon4Act_TestEvent", {-1});
    EXPECT_EQ(pModule->SignMask(), 77u);
    EXPECT_EQ(UIEvents(574), 1);
    host.CallLua("lua_Mon4Act_TestEvent", {0});
    EXPECT_EQ(pModule->SignMask(), 0u);
    ASSERT_EQ(UIEvents(574), 2);
    EXPECT_EQ(host.recorder.ui.back().strText, "");
}

TEST_F(Mon4ActTest, ActorQueriesAnswerFromTheHostOrTheirDefaults)
{
    Start();
    // The flag comes from the actor manager and the level gate from attribute 103 of the main
    // actor. CanOperate comes from the position query at the actor's coordinates.
    host.actorMgr.cFlag = 7;
    host.actorMgr.mainActor.attrs[103] = 42;
    host.actorMgr.mainActor.nX = 12;
    host.actorMgr.mainActor.nY = 34;
    host.positionQuery.answers[{12, 34}] = 18;
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetActorFlag").dNumber, 7);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetLevelGate").dNumber, 42);
    // Only the answer for the actor's own coordinates, 12 and 34, is consulted.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_CanOperate").dNumber, 0);

    host.positionQuery.answers[{12, 34}] = 17;
    EXPECT_EQ(host.CallLua("lua_Mon4Act_CanOperate").dNumber, 1);

    // Without a main actor, both queries fall back to 1.
    host.actorMgr.bHasMainActor = false;
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetLevelGate").dNumber, 1);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_CanOperate").dNumber, 1);
}

TEST_F(Mon4ActTest, ButtonRefreshShowsTheDatedWidgetsOnlyInsideTheirDays)
{
    const char* kSummer = "UI.gameui.AllGetSomethingDlg.btnSummerGift";
    const char* kGorfin = "UI.gameui.AllGetSomethingDlg.btnGorfinAct";
    const char* kExam = "UI.gameui.AllGetSomethingDlg.btnExamEnter";
    Start();
    const struct { int64_t nTime; double dSummer, dGorfin, dExam; } kCases[] = {
        {1344182399, 0, 0, 1},  // 2012-08-05 23:59:59
        {1344182400, 1, 0, 1},  // 2012-08-06 00:00
        {1344787200, 1, 0, 1},  // 2012-08-13 00:00
        {1344787201, 0, 0, 1},  // a second later
        {1346342400, 0, 0, 0},  // 2012-08-31: the exam days are over
        {1352908800, 0, 1, 0},  // 2012-11-15 00:00
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTime);
        // SetServerTime moves the clock in seconds, so each case pins one edge of a window. The
        // summer gift shows from its first listed second through the third case and hides one
        // second later.
        host.SetServerTime(c.nTime);
        host.CallLua("lua_RefreshBtnInCpp");
        EXPECT_EQ(Shown(kSummer), c.dSummer);
        EXPECT_EQ(Shown(kGorfin), c.dGorfin);
        EXPECT_EQ(Shown(kExam), c.dExam);
    }
    // A busy main actor keeps the exam entry hidden.
    host.actorMgr.mainActor.bBusy = true;
    host.CallLua("lua_RefreshBtnInCpp");
    EXPECT_EQ(Shown(kExam), 0);
}

TEST_F(Mon4ActTest, RepliesOfOtherCategoriesAndEmptyBodiesChangeNothing)
{
    CMon4Act* pModule = Start();
    // Each of these returns 0 and leaves state unchanged: an empty body, a category-4 body whose
    // code is 91 rather than the sign code 90, a category-21 body, and message 52 with an empty
    // body.
    EXPECT_EQ(host.Message(112, std::vector<uint8_t>{}), 0);
    EXPECT_EQ(host.Message(112, std::vector<uint8_t>{4, 0, 0, 91, 0, 1, 9}), 0);
    EXPECT_EQ(host.Message(112, std::vector<uint8_t>{21, 0, 0, 90, 0, 1, 9}), 0);
    EXPECT_EQ(host.Message(52, std::vector<uint8_t>{}), 0);
    EXPECT_EQ(pModule->SignMask(), 0u);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

TEST_F(Mon4ActTest, StageMessageHidesTheTwoStageWidgets)
{
    Start();
    // Both stage widgets are set to shown first, so the zeros below can only come from message 19.
    host.gameUI.Window("UI.gameui.AllGetSomethingDlg.btnStageEnter").vars[209].dValue = 1.0;
    host.gameUI.Window("UI.gameui.AllGetSomethingDlg.btnStageAward").vars[209].dValue = 1.0;
    host.Message(19, {1, 2, 3});
    EXPECT_EQ(Shown("UI.gameui.AllGetSomethingDlg.btnStageEnter"), 0.0);
    EXPECT_EQ(Shown("UI.gameui.AllGetSomethingDlg.btnStageAward"), 0.0);
}

TEST_F(Mon4ActTest, RoleDataLoadsTheAlarmsOnlyOnceButRefreshesTheButtonsEachTime)
{
    // The first role data writes the alarm file and shows the alarm notice.
    StartWithRoleData();
    EXPECT_TRUE(std::filesystem::exists(kAlarmFile));
    EXPECT_EQ(Shown("UI.gameui.AllGetSomethingDlg.AlarmNotice"), 1.0);
    // Removing the file and clearing the Gorfin button's variables lets the second role data show
    // two things: the alarms are not loaded again, while the buttons are refreshed.
    std::filesystem::remove(kAlarmFile);
    host.gameUI.Window("UI.gameui.AllGetSomethingDlg.btnGorfinAct").vars.clear();
    host.Message(3, {});
    EXPECT_FALSE(std::filesystem::exists(kAlarmFile));
    EXPECT_TRUE(host.gameUI.Window("UI.gameui.AllGetSomethingDlg.btnGorfinAct").vars.count(209));
}

}  // namespace
