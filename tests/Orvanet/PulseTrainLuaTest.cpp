/*
 * Tests of the pulse train's script calls. Each test drives the core loaded by the fixture through
 * Lua calls, item clicks and replies, then checks what came out: sent bytes, fired UI events,
 * shown tips and Lua results. Pages are first stored through a query reply (StorePages), and the
 * undo, gem and text calls then read them. Tests clear the recorder just before the step under
 * test, so only that step's sends and events are compared.
 */
#include <gtest/gtest.h>

#include "GameLogic/Shared/UIContexts.h"
#include "PulseTrainFixture.h"
#include "WideText.h"

namespace {

// Adds helpers for undo selections, bag gems, item clicks and the visible submission tab.
class PulseTrainScriptTest : public PulseTrainTest
{
protected:
    // Page 2 in by-pulse order: pulse 1 grade 0 twice, pulse 3 grade 1, pulse 4 grade 0.
    void StoreUndoPage()
    {
        // Page 1 is stored too, so the later current-page call has page 2 to switch to.
        StorePages({PageRecord{1, 0, {{2, 1, 0, 0}}}, PageRecord{2, 6, {{1, 2, 0, 0}, {3, 0, 1, 0}, {4, 1, 0, 0}}}});
        host.CallLua("lua_SetPulseTrainCurPage", {2});
    }
    // The leading 0 and the flag are passed as given; Select(-1, -1) empties the selection in the
    // seven-limit test below.
    void Select(int nPosition, int nFlag = 1) { host.CallLua("lua_SetPulseTrainUnActItem", {0, nPosition, nFlag}); }
    // A gem of kGem in a bag slot; its template's first int names its type.
    void HoldGem(int nSlot, int nCount)
    {
        std::vector<uint8_t>& record = host.itemLogic.templates[kGem];
        // The template is zeroed before its type is written, so no earlier bytes are left behind.
        record.assign(SimItemLogic::kTemplateSize, 0);
        // Low byte first: 9001 becomes 0x29 0x23, the key of the gem row in table 123, which is
        // how the click finds its hole value and points.
        record[0] = kGem & 0xff;
        record[1] = kGem >> 8;
        host.itemLogic.Hold(1, nSlot, kGem, nCount);
    }
    int ClickItem(int nContainer, int nSlot)
    {
        stItemClickCtx click{nContainer, nSlot};
        // Callback 15 returns 1 when the click was handled and 0 when no submission window is
        // shown.
        return host.gameUI.InvokeCallback(15, nContainer, &click, nullptr);
    }
    void ShowSubmitTab()
    {
        // Without these two flags, ClickItem returns 0 and nothing is placed.
        host.gameUI.Window("UI.gameui.PulseTrain").uFlags = 0x80;
        host.gameUI.Window("UI.gameui.PulseTrain.tabSubmit").uFlags = 0x10;
    }
};

TEST_F(PulseTrainScriptTest, TheUndoTakesBackTheSelectedStarsOneEntryAPulseThroughTheSecondSender)
{
    StoreUndoPage();
    for (int nPosition : {0, 1, 2})
        Select(nPosition);
    host.recorder.Clear();
    host.CallLua("lua_UnActivePulseTrain");
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const SentMessage& sent = host.recorder.sent[0];
    EXPECT_EQ(sent.nKind, 50);
    EXPECT_EQ(sent.nMsgId, 15);
    // After the head 3a (58) and op 03 come page 2 and the selected stars grouped by pulse: pulse
    // 1 with two grade-0 stars, then pulse 3.
    EXPECT_EQ(sent.Hex(), "3a 03 02 02 01 02 00 00 03 00 01");
    EXPECT_EQ(host.infoSystem.printed.back(), "发包：PULSE_TRAIN_OP_UNACTIVE");

    // Position 3 adds the last star of page 2, so the whole page is selected, and that is refused
    // with a tip instead of a send.
    Select(3);
    host.recorder.Clear();
    host.CallLua("lua_UnActivePulseTrain");  // every star of the page
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"53000 无效操作"});
}

TEST_F(PulseTrainScriptTest, AnEighthSelectionIsRefusedAndTheCostOfSevenShows)
{
    // One pulse with three stars in each grade gives nine positions, so an eighth selection is
    // possible and gets refused.
    StorePages({PageRecord{1, 0, {{1, 3, 3, 3}}}});
    for (int nPosition = 0; nPosition < 8; ++nPosition)
        Select(nPosition);
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"53000 每次回退操作最多保留7项"});
    EXPECT_EQ(FiredLines().back(), "335 1,100,8,7");
    EXPECT_EQ(Results("lua_GetPulseSelUnActNum()"), "2");  // 9 stars, 7 selected
    // After the clear, the count is back to all nine stars.
    Select(-1, -1);
    EXPECT_EQ(FiredLines().back(), "335 1,100,1,0");
    EXPECT_EQ(Results("lua_GetPulseSelUnActNum()"), "9");
}

TEST_F(PulseTrainScriptTest, TheUndoReplyStoresThePageAndClearsTheSelection)
{
    StoreUndoPage();
    Select(0);
    // Op 3 carries a whole page record, so pulse 1 drops to one grade-0 star and the page holds 3
    // stars. Position 0 is pulse 1, grade 0: attribute kind 1 % 3 + 1 = 2, the second name, and
    // value 10 x 1 + 0 = 10.
    Reply(PulseReply(3, PageRecord{2, 7, {{1, 1, 0, 0}, {3, 0, 1, 0}, {4, 1, 0, 0}}}.Bytes()));
    EXPECT_EQ(Results("lua_GetPulseTrainStarNum(2)"), "3");
    EXPECT_EQ(Results("lua_GetPulseTrainItemInfo(2, 0)"), "脉1,0,敏捷,10,0");
}

TEST_F(PulseTrainScriptTest, TheCurrentPageIsClampedWhenSetAndTakenAsGivenWhenAskedAbout)
{
    // Setting the page clamps it to 1-10, while asking whether a page is open sets it to the
    // number given, even 15.
    const struct { const char* szCall; const char* szResult; const char* szPage; } kCases[] = {
        {"lua_SetPulseTrainCurPage(0)", "", "1"},
        {"lua_SetPulseTrainCurPage(15)", "", "10"},
        {"lua_IsPulseTrainPageAct(15)", "false", "15"},
        {"lua_IsPulseTrainPageAct(1)", "true", "1"},
        {"lua_IsPulseTrainPageAct(1, 2)", "", "1"},
    };
    StorePages({PageRecord{1, 0, {}}});
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        EXPECT_EQ(Results(c.szCall), c.szResult);
        EXPECT_EQ(Results("lua_GetPulseTrainCurPage()"), c.szPage);
    }
}

TEST_F(PulseTrainScriptTest, StarsAreFoundByPulseOrByGradePosition)
{
    // Pulse 2 and pulse 5 both map to attribute kind 3 (体质). Pulse 2's grade-1 star is worth 21,
    // and pulse 5's grade-2 star is worth 10 x 5 + 2 = 52.
    StorePages({PageRecord{1, 0, {{2, 1, 1, 0}, {5, 0, 0, 1}}}});
    const struct { const char* szCall; const char* szResult; } kCases[] = {
        {"lua_GetPulseTrainStar(1, 2, 1)", "1,/C30脉2\n/C00体质     +/C3121/C00"},
        {"lua_GetPulseTrainStar(1, 2, 2)", "-1,"},
        {"lua_GetPulseTrainStar(1, -1, 2)", "2,/C30脉5\n/C00体质     +/C3152/C00"},  // grade order: 2/0, 2/1, 5/2
        {"lua_GetPulseTrainStar(1, 2)", "-1,"},
        {"lua_GetPulseTrainItemInfo(1, 1)", "脉2,1,体质,21,0"},
        {"lua_GetPulseTrainItemInfo(1, 3)", ""},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Results(c.szCall), c.szResult) << c.szCall;
    EXPECT_EQ(host.infoSystem.nReplaceCalls, 4);
}

// A key leaves ten places to a grade (by pulse) or a pulse (by grade): the
// eleventh star lands on the key of the next one's first, and the star put
// there later stays.
TEST_F(PulseTrainScriptTest, AStarPastTheTenthTakesTheKeyOfTheNextAndTheLaterStarStays)
{
    // The page holds 12 + 1 + 2 = 15 stars, but only 14 are counted because pulse 2's eleventh
    // grade-0 star shares key 210 with its grade-1 star.
    StorePages({PageRecord{1, 0, {{2, 12, 1, 0}, {3, 2, 0, 0}}}});
    const struct { const char* szCall; const char* szResult; } kCases[] = {
        // by pulse: 200-211 of grade 0 but 210 of grade 1, then 300 and 301
        {"lua_GetPulseTrainStarNum(1)", "14"},
        {"lua_GetPulseTrainItemInfo(1, 9)", "脉2,0,体质,20,0"},
        {"lua_GetPulseTrainItemInfo(1, 10)", "脉2,1,体质,21,0"},
        {"lua_GetPulseTrainItemInfo(1, 11)", "脉2,0,体质,20,0"},
        {"lua_GetPulseTrainItemInfo(1, 12)", "脉3,0,力量,30,0"},
        // by grade: 20-31 (pulse 3 writes 30 and 31 again), then 120
        {"lua_GetPulseTrainStar(1, -1, 12)", "1,/C30脉2\n/C00体质     +/C3121/C00"},
        {"lua_GetPulseTrainStar(1, -1, 13)", "-1,"},
        // the totals count each key once: 11 x 20 + 21, and 2 x 30
        {"lua_GetAccAttr(0)", "力量,60"},
        {"lua_GetAccAttr(2)", "体质,241"},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Results(c.szCall), c.szResult) << c.szCall;
}

TEST_F(PulseTrainScriptTest, TheTrainingCostComesFromTable92ByTheStepsTaken)
{
    // Steps taken are 10 minus the points left. Page 2 has taken 7 steps, so it reads the eighth
    // entry of row 40 (100 + 7) and of row 39 (7).
    StorePages({PageRecord{1, 10, {}}, PageRecord{2, 3, {}}, PageRecord{10, 0, {}}});
    EXPECT_EQ(Results("lua_GetPulseTrainCost(1)"), "100,0");
    EXPECT_EQ(Results("lua_GetPulseTrainCost(2)"), "107,7");
    EXPECT_EQ(Results("lua_GetPulseTrainCost(15)"), "0,0");  // page 10, no points left
}

TEST_F(PulseTrainScriptTest, ABagGemGoesIntoTheOpenSubmissionOnceAndCommits)
{
    // Container 36 is the submission tab, and it needs room before anything can be placed.
    host.itemLogic.containers[36].nCount = 40;
    HoldGem(4, 3);
    EXPECT_EQ(ClickItem(1, 4), 0);  // no submission window shown
    ShowSubmitTab();
    EXPECT_EQ(ClickItem(1, 4), 1);
    // A second click on the same bag slot places nothing more and is still reported as handled.
    EXPECT_EQ(ClickItem(1, 4), 1);  // already placed: nothing more
    const SimItemContainer& tab = host.itemLogic.containers[36];
    ASSERT_EQ(tab.puts.size(), 1u);
    EXPECT_EQ(tab.puts[0].nSlot, 0);
    EXPECT_EQ(tab.puts[0].nCount, 3);
    EXPECT_EQ(host.itemLogic.Held(1, 4).GetProp(4), 3);
    // 3 gems at 5 points a piece give 15.
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"335 2,15"});

    host.recorder.Clear();
    host.CallLua("lua_SubmitPulseCard", {0});
    // The commit entry ends with bag slot 4 and count 3.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 38 02 01 01 ff 04 03"});
    EXPECT_EQ(host.infoSystem.printed.back(), "发包：CS_MISC_REQ_COMM_BATCH_COMMIT");
}

TEST_F(PulseTrainScriptTest, GemsAreRefusedByTipWhenTheSlotIsEmptyOrTheTypeIsNoGem)
{
    host.itemLogic.containers[36].nCount = 40;
    ShowSubmitTab();
    // Type 77 has no row in the gem table, while bag slot 1 holds nothing.
    host.itemLogic.Hold(1, 2, 77, 1);
    ClickItem(1, 1);
    ClickItem(1, 2);
    // One tip per refused click, in click order: the empty slot, then the type that is no gem.
    EXPECT_EQ(ShownTips(), (std::vector<std::string>{"21053", "21052"}));
    EXPECT_TRUE(host.itemLogic.containers[36].puts.empty());
}

TEST_F(PulseTrainScriptTest, AnEmptySubmissionIsRefusedAndMoreThanThirtyGemsCommitTheFirstThirty)
{
    SimItemContainer& tab = host.itemLogic.containers[36];
    tab.nCount = 40;
    host.CallLua("lua_SubmitPulseCard", {0});
    EXPECT_EQ(ShownTips(), std::vector<std::string>{"53000 请放入宝石材料后再提交"});
    EXPECT_TRUE(SentLines().empty());

    ShowSubmitTab();
    // Each gem sits in its own bag slot, so the tab fills 31 slots, one more than a commit
    // carries.
    for (int nSlot = 0; nSlot < 31; ++nSlot) {
        HoldGem(nSlot, 1);
        ClickItem(1, nSlot);
    }
    ASSERT_EQ(tab.slots.size(), 31u);
    host.recorder.Clear();
    host.CallLua("lua_SubmitPulseCard", {0});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    const std::vector<uint8_t>& body = host.recorder.sent[0].body;
    EXPECT_EQ(body[2], 30);
    EXPECT_EQ(body[3 + 4 * 29 + 2], 29);  // the thirtieth gem's bag slot
    EXPECT_EQ(body[3 + 4 * 30], 0);       // no thirty-first entry
    EXPECT_EQ(host.infoSystem.printed[host.infoSystem.printed.size() - 2], "提交宝石：30格");
}

TEST_F(PulseTrainScriptTest, ClickingASubmittedGemTakesItOutAgain)
{
    host.itemLogic.containers[36].nCount = 40;
    ShowSubmitTab();
    HoldGem(0, 2);
    ClickItem(1, 0);
    host.recorder.Clear();
    // Clicking the tab's own slot removes the gem, and the event's point total drops to 0.
    EXPECT_EQ(ClickItem(36, 0), 1);
    EXPECT_TRUE(host.itemLogic.containers[36].slots.empty());
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"335 2,0"});
}

TEST_F(PulseTrainScriptTest, ThePulseCellTipListsTheValueOfEachGrade)
{
    // Index 0 is pulse row 1: its name, its attribute, then values 10, 11 and 12 for grades 0-2.
    // Indexes 8 and -1 fall outside the eight rows and give an empty tip.
    EXPECT_EQ(host.Tip(1688, 0), "脉1:敏捷\n/P080    +/C3110/C00\n/P081    +/C3111/C00\n/P082    +/C3112/C00");
    EXPECT_EQ(host.Tip(1688, 8), "");
    EXPECT_EQ(host.Tip(1688, -1), "");
}

TEST_F(PulseTrainScriptTest, TextsCutTo255BytesKeepOnlyWholeCharacters)
{
    const std::string strWide = WideText(200);  // an attribute name; each text's 255th byte would begin a character
    host.itemLogic.attrNames[2] = strWide;
    host.itemLogic.attrNames[3] = strWide;
    // The cut stops at 250 bytes of the name rather than splitting the character that would begin
    // at byte 255.
    EXPECT_EQ(host.Tip(1688, 0), "脉1:" + strWide.substr(0, 250));
    StorePages({PageRecord{1, 0, {{2, 1, 1, 0}}}});
    EXPECT_EQ(Results("lua_GetPulseTrainStar(1, 2, 1)"), "1,/C30脉2\n/C00" + strWide.substr(0, 242));
}

TEST_F(PulseTrainScriptTest, ThePageTextsAndTheSlotInfoComeFromTable122)
{
    // Hole flag 1 and value 77 come from the page record. The attribute name, full value 300 and
    // the 50 stars come from page row 1 of table 122.
    StorePages({PageRecord{1, 0, {}, 1, 77}});
    EXPECT_EQ(Results("lua_GetPulseTrainLimitTips(1)"),
              "开启条件\n  当前重天的功力全部分配\n  累积获得星数： /P080    12颗");
    // Page 9 has no row in table 122 and gets a single space.
    EXPECT_EQ(Results("lua_GetPulseTrainLimitTips(9)"), " ");
    EXPECT_EQ(Results("lua_GetPulseSlotInfo()"), "true,敏捷,77,300,0,50");
}

}  // namespace
