/*
 * Tests the sign-in and make-up calendar of the Mon4Act module: the fixed window dates, the weekly
 * experience coefficient, the request bytes it writes, how it handles sign and make-up replies,
 * and the tables and buttons the script reads. Each test starts the module through the fixture,
 * moves the clock with SetNow, feeds reply bodies built by SignState or MakeUpState through Reply,
 * and then checks the mask from SignMask, the fired UI events, the tips and the window variables.
 * Days are counted from each window's begin date, so "day 2" means the third day of that window.
 */
#include <cstring>
#include "GameLogic/Orvanet/Mon4ActCalendar.h"
#include "tests/Orvanet/Mon4ActFixture.h"

namespace {

class Mon4ActSignTest : public Mon4ActFixture
{
protected:
    // Builds a sign reply body: leading byte 4, the result as a 16-bit value at offset 1, code 90
    // at offset 3, the operation at offset 5, and the 64-bit mask split into a low word at offset
    // 6 and a high word at offset 10. uHigh defaults to 0, so a small mask needs only one
    // argument.
    static BodyBuilder SignState(int nResult, int nOperation, uint32_t uLow, uint32_t uHigh = 0)
    {
        BodyBuilder body;
        body.U8(0, 4).I16(1, static_cast<int16_t>(nResult)).U16(3, 90).U8(5, static_cast<uint8_t>(nOperation));
        body.I32(6, static_cast<int32_t>(uLow)).I32(10, static_cast<int32_t>(uHigh));
        return body;
    }
    // Same layout as a sign reply but with code 118 and a single 32-bit reward mask at offset 6
    // instead of two words.
    static BodyBuilder MakeUpState(int nResult, int nOperation, int nMask)
    {
        BodyBuilder body;
        body.U8(0, 4).I16(1, static_cast<int16_t>(nResult)).U16(3, 118).U8(5, static_cast<uint8_t>(nOperation)).I32(6, nMask);
        return body;
    }
    // Evaluates a Lua expression in the host and keeps only its numeric part, so table fields read
    // back as doubles.
    double Number(const char* szExpression) { return host.EvalLua(szExpression).dNumber; }
};

TEST_F(Mon4ActSignTest, TheWindowsEndOnTheirLastDayCountedInclusively)
{
    // The reference member binds each case to the fixture's own date object, so the objects
    // themselves are checked rather than copies.
    const struct { const stDateTime& date; int nYear, nMon, nDay; } kCases[] = {
        {stSignBegin, 2013, 7, 4},
        {stSignEnd, 2013, 8, 6},
        {stRepSignBegin, 2013, 7, 5},
        {stRepSignEnd, 2013, 7, 19},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.date.nYear, c.nYear);
        EXPECT_EQ(c.date.nMon, c.nMon);
        EXPECT_EQ(c.date.nDay, c.nDay);
        // Every window boundary falls on hour 0. The button refresh test depends on the end day
        // counting inclusively up to its last second.
        EXPECT_EQ(c.date.nHour, 0);
    }
    // Only the sessions at index 0 and index 5 are spot-checked: the start of the first, and the
    // start day and end hour of the other.
    EXPECT_EQ(stExamSessions[0].stStart.nDay, 22);
    EXPECT_EQ(stExamSessions[0].stStart.nHour, 19);
    EXPECT_EQ(stExamSessions[5].stStart.nMon, 8);
    EXPECT_EQ(stExamSessions[5].stStart.nDay, 26);
    EXPECT_EQ(stExamSessions[5].stEnd.nHour, 21);
}

TEST_F(Mon4ActSignTest, TheExperienceCoefficientClimbsThroughTheWeekInSinglePrecision)
{
    // Start must run first, because lua_GetExpCoeff can only be called once the module has
    // registered its script functions.
    Start();
    const struct { int nYear, nMon, nDay, nHour; double dExpected; } kCases[] = {
        {2013, 9, 4, 12, 6.8},    // Wednesday: 5 + 0.6 + 0.9 + 0.6 * 12 / 24
        {2013, 8, 1, 0, 7.7},     // Thursday in the boost: 5 + 0.8 + 1.1 + 0.8
        {2013, 7, 4, 6, 5.275},   // Thursday, July 4: the base is forced to 5
        {2013, 7, 5, 0, 7.0},     // Friday, July 5: the base is forced to 7
        {2013, 9, 2, 0, 5.0},     // Monday midnight
        {2013, 9, 7, 15, 9.0},    // Saturday
        {2013, 9, 8, 15, 9.0},    // Sunday
        {2013, 8, 3, 10, 10.0},   // Saturday in the boost
        {2013, 7, 28, 10, 9.0},   // Sunday before the boost
    };
    for (const auto& c : kCases) {
        // The trace names month and day, so a failing case can be told apart inside the loop.
        SCOPED_TRACE(testing::Message() << c.nMon << "-" << c.nDay);
        SetNow(c.nYear, c.nMon, c.nDay, c.nHour);
        // The 1e-5 tolerance lets a single-precision result, such as 5.275 held as a float, match
        // the double written in the table.
        EXPECT_NEAR(host.CallLua("lua_GetExpCoeff").dNumber, c.dExpected, 1e-5);
    }
}

TEST_F(Mon4ActSignTest, SignRequestsWriteOnlyTheirOwnBytes)
{
    Start();
    // With argument 1, the value written at offset 1 changes from 0x5a (90) to 0x76 (118), the
    // same codes the sign and make-up replies carry. Only the query with the argument writes ten
    // bytes; it is led by 0x13, which is 19, the leading byte of the second make-up reply form.
    const struct { const char* szFunction; bool bArg; const char* szHex; size_t nLen; } kCases[] = {
        {"lua_Mon4Act_SendSignEnter", false, "02 5a 00 01", 4},
        {"lua_Mon4Act_SendSignEnter", true, "02 76 00 01", 4},
        {"lua_Mon4Act_SendSignQuery", false, "02 5a 00 02", 4},
        {"lua_Mon4Act_SendSignQuery", true, "13 02 76 00 01 00 00 00 00 00", 10},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szHex);
        // Filling the whole send buffer with 0xee first means any byte a request writes past its
        // own length shows up as a changed fill.
        std::memset(host.loginMgr.GetSendBuffer(), 0xee, kSendBufferSize);
        host.recorder.sent.clear();
        if (c.bArg)
            host.CallLua(c.szFunction, {1});
        else
            host.CallLua(c.szFunction);
        // Each call must send exactly one message, and it must have id 112.
        ASSERT_EQ(host.recorder.sent.size(), 1u);
        const std::vector<uint8_t>& body = host.recorder.sent[0].body;
        EXPECT_EQ(host.recorder.sent[0].nMsgId, 112);
        EXPECT_EQ(HexBytes(body.data(), c.nLen), c.szHex);
        // The byte right after the request and the last byte of the buffer must both still hold
        // the fill.
        EXPECT_EQ(body[c.nLen], 0xee);
        EXPECT_EQ(body[kSendBufferSize - 1], 0xee);
    }
}

TEST_F(Mon4ActSignTest, SignStateRepliesKeepTheMaskOrShowTheResult)
{
    CMon4Act* pModule = Start();
    // The high word 0x2 and the low word 0x5 combine to 0x200000005. A zero result fires event 574
    // with empty text and shows tip 55307.
    Reply(SignState(0, 1, 0x5, 0x2));
    EXPECT_EQ(pModule->SignMask(), 0x200000005ull);
    EXPECT_EQ(Fired(574), std::vector<std::string>{""});
    EXPECT_EQ(TipIds(), std::vector<int>{55307});

    // A non-zero result is shown as its own tip id. It leaves the mask and the event count
    // unchanged, even though this body carries a different low word.
    Reply(SignState(24001, 1, 0xff));
    EXPECT_EQ(pModule->SignMask(), 0x200000005ull);
    EXPECT_EQ(TipIds(), (std::vector<int>{55307, 24001}));
    EXPECT_EQ(UIEvents(574), 1);
}

TEST_F(Mon4ActSignTest, TheSignEffectIsOfferedOncePerLoadAndOnlyWhenTodayIsUnsigned)
{
    const char* kEffect = "UI.gameui.AllGetSomethingDlg.btnSignEnter.eff";
    SetNow(2013, 7, 6, 9);  // day 2
    Start();
    Reply(SignState(0, 2, 0x4));  // day 2 signed: no effect, but the offer is used up
    // Variable 209 is absent rather than zero, so the effect window was never written.
    EXPECT_EQ(host.gameUI.Window(kEffect).vars.count(209), 0u);
    // Mask 0 leaves day 2 unsigned, yet nothing appears, because the first reply already spent the
    // one offer of this load.
    Reply(SignState(0, 2, 0x0));
    EXPECT_EQ(host.gameUI.Window(kEffect).vars.count(209), 0u);
}

TEST_F(Mon4ActSignTest, AnUnsignedDayShowsTheSignEffect)
{
    const char* kEffect = "UI.gameui.AllGetSomethingDlg.btnSignEnter.eff";
    SetNow(2013, 7, 6, 9);
    Start();
    // Mask 0x3 sets bits 0 and 1 only, so bit 2, today, is clear and the effect is shown.
    Reply(SignState(0, 2, 0x3));
    EXPECT_EQ(Shown(kEffect), 1.0);
}

TEST_F(Mon4ActSignTest, MakeUpRepliesInBothFormsSetTheRewardMask)
{
    // This is day 0 of the make-up window, so bits 0 and 1 of the reward mask are day 0's two
    // rewards.
    SetNow(2013, 7, 5, 9);
    Start();
    // The mask 0x3 from this reply is what the table read below still shows after the failing
    // reply that follows.
    Reply(MakeUpState(0, 1, 0x3));
    EXPECT_EQ(Fired(574), std::vector<std::string>{"1"});
    EXPECT_EQ(TipIds(), std::vector<int>{55441});
    // A failing reply, here with result 25000, only adds its result as a tip; the flags stay as
    // the earlier mask set them.
    Reply(MakeUpState(25000, 1, 0));
    EXPECT_EQ(TipIds(), (std::vector<int>{55441, 25000}));
    host.RunLua("t = lua_Mon4Act_GetCalendarTable(1)");
    EXPECT_EQ(Number("t.nFlag_1"), 1);
    EXPECT_EQ(Number("t.nFlag_2"), 1);

    BodyBuilder second;
    // The second form starts with 19, moves code 118 to offset 4 and carries its mask at offset 8.
    // Byte 7 is 0 here, and mask 0x2 leaves only the second reward of day 0 taken.
    second.U8(0, 19).U8(3, 2).U16(4, 118).U8(6, 1).U8(7, 0).I32(8, 0x2);
    Reply(second);
    EXPECT_EQ(UIEvents(574), 2);
    host.RunLua("t = lua_Mon4Act_GetCalendarTable(1)");
    EXPECT_EQ(Number("t.nFlag_1"), 0);
    EXPECT_EQ(Number("t.nFlag_2"), 1);

    second.U8(7, 1);  // not the second form
    Reply(second);
    // The count stays at 2 because a non-zero byte 7 makes the module drop the whole reply.
    EXPECT_EQ(UIEvents(574), 2);
}

TEST_F(Mon4ActSignTest, TheSignTableMarksTheDaysToComeAsState2)
{
    // Mid-day on day 0 of the sign window. Counted inclusively from begin to end, the window holds
    // 34 days, so the table has 34 entries.
    SetNow(2013, 7, 4, 15);
    Start();
    host.RunLua("t = lua_Mon4Act_GetSignTable()");
    EXPECT_EQ(Number("t.nNum"), 34);
    EXPECT_EQ(Number("t.nState_1"), 0);
    EXPECT_EQ(Number("t.nDay_1"), 4);
    // State 2 marks every day after today, whatever the mask says.
    for (int i = 2; i <= 34; ++i)
        EXPECT_EQ(Number(("t.nState_" + std::to_string(i)).c_str()), 2) << i;
    EXPECT_EQ(Number("t.nMonth_34"), 8);
    EXPECT_EQ(Number("t.nDay_34"), 6);

    SetNow(2013, 8, 6, 23, 59, 59);  // the last day
    // Mask 0x5 signs days 0 and 2, so they read 1. The unsigned past day 1 and the unsigned day
    // 33, which is today, read 0.
    host.CallLua("lua_Mon4Act_TestEvent", {0x5});
    host.RunLua("t = lua_Mon4Act_GetSignTable()");
    EXPECT_EQ(Number("t.nState_1"), 1);
    EXPECT_EQ(Number("t.nState_2"), 0);
    EXPECT_EQ(Number("t.nState_3"), 1);
    EXPECT_EQ(Number("t.nState_34"), 0);

    // One day past the window, both table functions return nil rather than an empty table.
    SetNow(2013, 8, 7);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetSignTable").eType, LuaValue::kNil);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetCalendarTable").eType, LuaValue::kNil);
}

TEST_F(Mon4ActSignTest, TheSignedDaysListTheSignedDaysAndToday)
{
    SetNow(2013, 7, 9, 8);  // day 5
    Start();
    host.CallLua("lua_Mon4Act_TestEvent", {0x5});  // days 0 and 2
    host.RunLua("t = lua_Mon4Act_GetCalendarTable()");
    // There are three rows: the two signed days plus today, each given as its day of the month.
    // Today is added even though its bit is clear, so its flag is 0.
    EXPECT_EQ(Number("t.nNum"), 3);
    EXPECT_EQ(Number("t.nDay_1"), 4);
    EXPECT_EQ(Number("t.nDay_2"), 6);
    EXPECT_EQ(Number("t.nDay_3"), 9);
    EXPECT_EQ(Number("t.nFlag_2"), 1);
    EXPECT_EQ(Number("t.nFlag_3"), 0);
}

TEST_F(Mon4ActSignTest, TheRewardTableOffersBothRewardsOfTodayAndTheTakenOnesBefore)
{
    SetNow(2013, 7, 5, 8);  // day 0 of the make-up window
    Start();
    // With no reward mask yet, today's two rewards, worth 20 and 50, are listed as untaken.
    host.RunLua("t = lua_Mon4Act_GetCalendarTable(1)");
    EXPECT_EQ(Number("t.nNum"), 2);
    EXPECT_EQ(Number("t.nValue_1"), 20);
    EXPECT_EQ(Number("t.nValue_2"), 50);
    EXPECT_EQ(Number("t.nFlag_1"), 0);
    EXPECT_EQ(Number("t.nFlag_2"), 0);
    EXPECT_EQ(Number("t.nDay_2"), 5);

    SetNow(2013, 7, 19, 8);  // day 14, the last
    Reply(MakeUpState(0, 0, 0x2));  // day 0's second reward
    host.RunLua("t = lua_Mon4Act_GetCalendarTable(1)");
    // There are three rows: day 0's taken second reward, worth 50, and then today's two rewards.
    // Day 0's untaken first reward is left out.
    EXPECT_EQ(Number("t.nNum"), 3);
    EXPECT_EQ(Number("t.nValue_1"), 50);
    EXPECT_EQ(Number("t.nDay_1"), 5);
    EXPECT_EQ(Number("t.nDay_2"), 19);

    SetNow(2013, 7, 20);
    // Past the make-up window, the reward table asked for with argument 1 is nil.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetCalendarTable", {1}).eType, LuaValue::kNil);
}

TEST_F(Mon4ActSignTest, TheButtonRefreshShowsTheSignButtonsInsideTheirWindowsAndQueriesThem)
{
    const char* kSign = "UI.gameui.AllGetSomethingDlg.btnSignEnter";
    const char* kMakeUp = "UI.gameui.AllGetSomethingDlg.btnRepSignEnter";
    Start();
    // Each case is set to the last second of its day, so a window's end day still shows its
    // button. The sign query is sent whenever the sign button shows, and the make-up query is sent
    // only with the make-up button.
    const struct { int nMon, nDay; double dSign, dMakeUp; std::vector<std::string> sent; } kCases[] = {
        {7, 3, 0, 0, {}},
        {7, 4, 1, 0, {"112 02 5a 00 02"}},
        {7, 19, 1, 1, {"112 02 5a 00 02", "112 13 02 76 00 01"}},
        {7, 20, 1, 0, {"112 02 5a 00 02"}},
        {8, 7, 0, 0, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nDay);
        SetNow(2013, c.nMon, c.nDay, 23, 59, 59);
        // Sends are cleared for each case, so each expected list holds only the messages of that
        // refresh.
        ClearSends();
        host.CallLua("lua_RefreshBtnInCpp");
        EXPECT_EQ(Shown(kSign), c.dSign);
        EXPECT_EQ(Shown(kMakeUp), c.dMakeUp);
        EXPECT_EQ(SentLines(), c.sent);
    }
    // Outside a normal scene both buttons hide and no query is sent, even on a day inside both
    // windows.
    host.actorMgr.bNormalScene = false;
    ClearSends();
    SetNow(2013, 7, 10);
    host.CallLua("lua_RefreshBtnInCpp");
    EXPECT_EQ(Shown(kSign), 0);
    EXPECT_EQ(Shown(kMakeUp), 0);
    EXPECT_TRUE(host.recorder.sent.empty());
}

}  // namespace
