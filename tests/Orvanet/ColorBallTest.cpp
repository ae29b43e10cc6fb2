/*
 * Tests the colour ball feature of the Orvanet core. Script calls and message-box answers are
 * checked against the message-112 requests they send, and message-112 replies against the lit
 * state, tips, events and effects they cause. Reply builds the head of a reply body, and
 * ReplyState appends the lit count and the lit-today count after it. Effects present after init
 * are marked removed and counted in m_nBase, so effects a test creates are found by handles
 * counted on from m_nBase.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "CoreTest.h"

namespace {

constexpr const char* kBoxText = "点亮彩球需要花费50金子，确定点亮吗？";
constexpr const char* kOncePerDay = "每天只能点亮1个彩球";
constexpr const char* kAlreadyLit = "这个彩球已经点亮";
constexpr const char* kLitEffect = "TX60_31169.eff";
constexpr const char* kLitBallsEffect = "TX61_31169.eff";

BodyBytes Reply(int nOp, int nResult = 0)
{
    BodyBytes body;
    // Byte 4 comes first, then the result and 122 as 16-bit fields, then the sub-opcode; 122 is
    // the 7a 00 also seen in the sent lines.
    body.U8(4).U16(nResult).U16(122).U8(nOp);
    return body;
}

class ColorBallTest : public CoreTest
{
protected:
    // Other members' effects shown at init are not these tests' business.
    void SetUp() override
    {
        CoreTest::SetUp();
        for (SimEffectMgr::Shown& shown : host.effectMgr.shown)
            shown.bRemoved = true;
        m_nBase = static_cast<int>(host.effectMgr.shown.size());
    }
    int m_nBase = 0;
    void ReplyState(int nOp, int nLit, int nLitToday, int nResult = 0)
    {
        host.Message(112, Reply(nOp, nResult).U8(nLit).U8(nLitToday).bytes);
    }
    bool ConfirmBox(int nBoxId)
    {
        // A first field of 1 answers yes, and InvokeCallback returns 1 for it; a refusal returns
        // 0, as shown further down.
        stMsgBoxAnswerCtx answer{1, 1, nBoxId, 0, 0};
        return host.gameUI.InvokeCallback(33, 0, &answer, nullptr) == 1;
    }
    std::vector<std::string> Lines() const { return host.recorder.lines; }
    std::string TipText(const char* szText) const { return std::string("tiptext 0 53000 ") + szText; }
};

TEST_F(ColorBallTest, OnlyTheNextBallMayBeLitAndOnlyOnceADay)
{
    const struct {
        int nLitToday;
        int nBall;
        std::string strLine;
    } kCases[] = {
        {0, 3, std::string("msgbox 54 ") + kBoxText},
        {0, 2, TipText(kAlreadyLit)},
        {0, 0, TipText(kAlreadyLit)},
        {0, 4, TipText(kOncePerDay)},
        {1, 3, TipText(kOncePerDay)},
        {1, 2, TipText(kAlreadyLit)},
    };
    // With three balls lit, only ball 3 may be lit, and only if none was lit today. An already lit
    // ball gets its own tip before the daily limit is checked, as ball 2 with one lit today shows.
    // Ball 4 skips ahead and gets the daily-limit tip.
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nLitToday << " ball " << c.nBall);
        ReplyState(1, 3, c.nLitToday);
        host.recorder.Clear();
        host.CallLua("lua_Light", {c.nBall});
        EXPECT_EQ(Lines(), std::vector<std::string>{c.strLine});
        // A refusal only shows a line and never sends a request.
        EXPECT_TRUE(host.recorder.sent.empty());
    }
}

TEST_F(ColorBallTest, ConfirmingTheBoxLightsWithTheEnvelopeOnlyOverTheEarlierRequest)
{
    host.CallLua("lua_GetBrickAward", {5});  // leaves 05 in byte 4
    ASSERT_EQ(SentLines(), std::vector<std::string>{"112 02 88 00 04 05"});
    host.recorder.Clear();

    // Confirming sends sub-opcode 02 with the 05 still in byte 4 from the award request, and
    // starts the lighting effect once.
    EXPECT_TRUE(ConfirmBox(54));
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 7a 00 02 05"});
    ASSERT_EQ(host.effectMgr.OnScreen().size(), 1u);
    EXPECT_EQ(host.effectMgr.OnScreen()[0].strFile, kLitEffect);
    EXPECT_EQ(host.effectMgr.funcs.back().nStarts, 1);

    // A second lighting replaces the first effect.
    EXPECT_TRUE(ConfirmBox(54));
    ASSERT_EQ(host.effectMgr.OnScreen().size(), 1u);
    // The new effect's handle is m_nBase + 2, and it is the only one left on screen.
    EXPECT_EQ(host.effectMgr.OnScreen()[0].nHandle, m_nBase + 2);

    host.recorder.Clear();
    stMsgBoxAnswerCtx declined{0, 1, 54, 0, 0};
    // A first field of 0 is a refusal: the callback returns 0 and nothing is sent.
    EXPECT_EQ(host.gameUI.InvokeCallback(33, 0, &declined, nullptr), 0);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(ColorBallTest, RequestsOfTheScriptAndTheHost)
{
    const struct {
        const char* szWhat;
        std::function<void()> act;
        const char* szSent;
    } kCases[] = {
        {"seven-day reward", [&] { host.CallLua("lua_GetHappy7Award", {0}); }, "112 02 7a 00 03"},
        {"weekly gift", [&] { host.CallLua("lua_GetHappy7Award", {2}); }, "112 02 7a 00 04"},
        {"welfare state", [&] { host.CallLua("lua_UpdateHappy7WelfareStat"); }, "112 02 7a 00 05"},
        {"query all", [&] { host.Event(2900, 21); }, "112 02 7a 00 01"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        c.act();
        ASSERT_FALSE(host.recorder.sent.empty());
        // Only the first sent line is compared.
        EXPECT_EQ(SentLines().front(), c.szSent);
    }
}

TEST_F(ColorBallTest, RepliesSetTheStateAndShowTheirTips)
{
    // A sub-opcode-2 reply with four lit and one lit today sets the count and forbids another
    // lighting.
    ReplyState(2, 4, 1);
    EXPECT_EQ(Core()->GetColorBall().GetLitCount(), 4);
    EXPECT_FALSE(Core()->GetColorBall().CanLight());
    EXPECT_EQ(Lines(), std::vector<std::string>{TipText("成功点亮彩球！")});

    host.recorder.Clear();
    host.Message(112, Reply(3).bytes);
    host.Message(112, Reply(4, -1).bytes);  // -1 reads as a success
    EXPECT_EQ(Lines(), (std::vector<std::string>{TipText("领取7天点点乐奖励成功！"), TipText("领取周充值礼包成功！")}));

    // A failure is only shown.
    host.recorder.Clear();
    // Result 5123 only shows its tip; the earlier count of 4 and the refusal stay.
    ReplyState(1, 0, 0, 5123);
    EXPECT_EQ(Lines(), std::vector<std::string>{"tip 5123"});
    EXPECT_EQ(Core()->GetColorBall().GetLitCount(), 4);
    EXPECT_FALSE(Core()->GetColorBall().CanLight());

    // Five lit with none today allows lighting again.
    ReplyState(1, 5, 0);
    EXPECT_EQ(Core()->GetColorBall().GetLitCount(), 5);
    EXPECT_TRUE(Core()->GetColorBall().CanLight());
}

TEST_F(ColorBallTest, APositiveWelfareStateReachesThePreviewBoard)
{
    // A welfare state of 0 fires nothing, while 1 fires event 580.
    host.Message(112, Reply(5).U8(0).bytes);
    EXPECT_TRUE(FiredLines().empty());
    host.Message(112, Reply(5).U8(1).bytes);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"580 2,22,1,0,0"});
}

TEST_F(ColorBallTest, TheDialogShowsItsAwardsAndMovesItsEffectsOverTheBalls)
{
    // Opening the dialog asks for the state and makes five item objects. Cells 7 to 11 carry their
    // tips and cells 6 and 12 have none; cell 9 is drawn with object 2, so cell n shows object n −
    // 7.
    host.CallLua("lua_OnShowHappy7Dlg", {1});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 7a 00 01"});
    ASSERT_EQ(host.itemLogic.objects.size(), 5u);
    EXPECT_EQ(host.itemLogic.objects[0].nItemId, 20747455);
    EXPECT_EQ(host.itemLogic.objects[4].nItemId, 20747089);
    EXPECT_EQ(host.Tip(1930, 7), "item 20747455");
    EXPECT_EQ(host.Tip(1930, 11), "item 20747089");
    EXPECT_EQ(host.Tip(1930, 6), "");
    EXPECT_EQ(host.Tip(1930, 12), "");
    EXPECT_EQ(host.Draw(1930, 9), 1);
    EXPECT_EQ(host.itemLogic.objects[2].nIconDraws, 1);

    ReplyState(1, 2, 0);  // balls 0 and 1 are lit
    // Lighting ball 2 puts the lighting effect at handle m_nBase + 2, while the lit-balls effect
    // holds m_nBase + 1.
    host.CallLua("lua_Light", {2});
    ConfirmBox(54);
    auto at = [&](int nHandle) {
        const SimEffectMgr::Shown* pShown = host.effectMgr.ShownAs(nHandle);
        return pShown ? std::to_string(pShown->nX) + "," + std::to_string(pShown->nY) : std::string("none");
    };
    ASSERT_EQ(host.effectMgr.ShownAs(m_nBase + 1)->strFile, kLitBallsEffect);
    ASSERT_EQ(host.effectMgr.ShownAs(m_nBase + 2)->strFile, kLitEffect);
    const struct {
        int nCell;
        stUIRect rect;
        const char* szLitBalls;
        const char* szLighting;
    } kCases[] = {
        {1, {10, 20, 111, 80}, "66,99", "0,0"},        // a lit ball: below its middle
        {2, {200, 20, 111, 80}, "66,99", "255,60"},    // the ball being lit: its centre
        {3, {300, 20, 111, 80}, "66,99", "255,60"},    // neither moves
    };
    // Cell 2 is being lit, so the lighting effect goes to its centre: 200 + 111 / 2 = 255 and 20 +
    // 80 / 2 = 60. Cell 3 moves neither effect, so both keep their last places.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCell);
        stCellDrawCtx cell{c.rect, 1930, c.nCell, 0};
        EXPECT_EQ(host.gameUI.InvokeCallback(17, 1930, &cell, nullptr), 1);
        EXPECT_EQ(at(m_nBase + 1), c.szLitBalls);
        EXPECT_EQ(at(m_nBase + 2), c.szLighting);
    }

    // Closing the dialog removes every effect, releases each item object once and clears the tips.
    host.CallLua("lua_OnShowHappy7Dlg", {0});
    EXPECT_TRUE(host.effectMgr.OnScreen().empty());
    for (const auto& item : host.itemLogic.objects)
        EXPECT_EQ(item.nReleases, 1);
    EXPECT_EQ(host.Tip(1930, 7), "");
}

}  // namespace
