/*
 * Tests the estimation drawing helpers: digit strings drawn glyph by glyph from two digit fonts,
 * the cost control, the shake and wait of a lottery cell, the tips of the lottery box and the
 * clearance chest item, and the cache of boss pictures. The fixture sets image sizes and frame
 * counts on the simulated host before the base setup runs. ChestBody builds the chest message that
 * WaitingChest sends after starting a roll, and WaitingChest then forces the cell into state 3.
 */
#include <gtest/gtest.h>

#include "EstimationFixture.h"
#include "GameLogic/Shared/UIContexts.h"

namespace {

const std::string kSmallFont = "res/uires/PWorld/Estimation/Digits12.gsa";
const std::string kBigFont = "res/uires/PWorld/Estimation/Digits14.gsa";
const std::string kRow1Strip = "res/uires/PWorld/Estimation/LotteryRow1.gsa";
const std::string kRow2Strip = "res/uires/PWorld/Estimation/LotteryRow2.gsa";

class EstimationDrawingTest : public EstimationTest
{
protected:
    void SetUp() override
    {
        // With 14 frames the small font's glyph for 'c' (index 14 in "0123456789*=-:c") is out of
        // range, so "c1" draws only the 1 in the small font.
        host.images.frameCounts[kSmallFont] = 14;  // no 'c'
        host.images.frameCounts[kBigFont] = 15;
        // A 14 x 14 glyph gives the big font a 14-pixel advance and makes the centring case (154 -
        // 4 x 14) / 2 = 49 and (20 - 14) / 2 = 3.
        host.images.sizes[kBigFont] = {14, 14};
        // Frame 0 is the idle cell and frames 1 to 5 are the shake.
        host.images.frameCounts[kRow1Strip] = 6;
        EstimationTest::SetUp();
    }
    // The draws since the last call, as "path-frame@x,y".
    std::vector<std::string> TakeDraws()
    {
        // Only the file name after the last '/' is kept, and the list is cleared, so each call
        // returns just the draws made since the previous one.
        std::vector<std::string> draws;
        for (const ImageDraw& draw : host.images.draws)
            draws.push_back(draw.strPath.substr(draw.strPath.rfind('/') + 1) + "-" + std::to_string(draw.nFrame) + "@" +
                            std::to_string(draw.nX) + "," + std::to_string(draw.nY));
        host.images.draws.clear();
        return draws;
    }
    int CustomControl(int nCtrlId)
    {
        stCustomBufferItem item{nCtrlId};
        // The callback's result is what the test checks: 1 when control 37 drew itself, and 0 for
        // control 99 and for the lottery cells.
        return host.gameUI.InvokeCallback(22, nCtrlId, &item, &host.WidgetWindow(nCtrlId));
    }
    static std::vector<uint8_t> ChestBody(int nKey, int nFirstTemplate)
    {
        // One key byte followed by 8 records of 257 bytes. Each record has an 8-byte id 0x700 + i
        // at its start and the template nFirstTemplate + i at byte 10, sent as message 10.
        std::vector<uint8_t> data{static_cast<uint8_t>(nKey)};
        data.resize(1 + 8 * 257, 0);
        for (int i = 0; i < 8; ++i) {
            PutLE(data, 1 + i * 257, 0x700 + i, 8);
            PutLE(data, 1 + i * 257 + 10, nFirstTemplate + i, 4);
        }
        return PWorldBody(10, data);
    }
    // A chest for the cell, whose roll then waits for its stop.
    void WaitingChest(int nRow, int nCol, int nFirstTemplate)
    {
        // Funds the player before the roll starts.
        host.itemLogic.uMoney = 15000;
        host.CallLua("lua_Estimation_StartRoll", {nRow, nCol});
        // The chest's key byte is the zero-based row, so row 1 sends key 0.
        host.Message(43, ChestBody(nRow - 1, nFirstTemplate));
        // State 3 is the wait for the stop, the same state the shake test reaches after its fifth
        // frame.
        Eval().SetSlotState(nRow, nCol, 3);
    }
};

TEST_F(EstimationDrawingTest, DigitsAreDrawnGlyphByGlyphAndOthersLeaveNoGap)
{
    // ':' draws frame 13, and 'x' has no glyph, so it draws nothing and takes no space: four draws
    // 12 pixels apart.
    Eval().DrawDigits(100, 50, "12:5x", 5, false, 0, 0, false, 0);
    EXPECT_EQ(TakeDraws(), (std::vector<std::string>{"Digits12.gsa-1@100,50", "Digits12.gsa-2@112,50",
                                                     "Digits12.gsa-13@124,50", "Digits12.gsa-5@136,50"}));
    Eval().DrawDigits(0, 0, "1234", 4, true, 154, 20, false, 0);  // centred: (154 - 56) / 2, (20 - 14) / 2
    EXPECT_EQ(TakeDraws(), (std::vector<std::string>{"Digits14.gsa-1@49,3", "Digits14.gsa-2@63,3",
                                                     "Digits14.gsa-3@77,3", "Digits14.gsa-4@91,3"}));
    const struct { const char* szText; int nLength; bool bBig; std::vector<std::string> draws; } kCases[] = {
        {"c1", 2, false, {"Digits12.gsa-1@0,0"}},  // beyond the small font's frames
        {"c1", 2, true, {"Digits14.gsa-14@0,0", "Digits14.gsa-1@14,0"}},
        {"9", 5, false, {"Digits12.gsa-9@0,0"}},   // the text ends before its length
        {"9", 0, false, {}},
        {nullptr, 3, false, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nLength);
        Eval().DrawDigits(0, 0, c.szText, c.nLength, c.bBig, 0, 0, false, 0);
        EXPECT_EQ(TakeDraws(), c.draws);
    }

    // A tinted draw carries its colour and blending on every glyph.
    Eval().DrawDigits(0, 0, "-=", 2, true, 0, 0, true, 0x80FF0000);
    ASSERT_EQ(host.images.draws.size(), 2u);
    for (const ImageDraw& draw : host.images.draws) {
        EXPECT_TRUE(draw.bTinted);
        EXPECT_EQ(draw.uColor, 0x80FF0000u);
        EXPECT_TRUE(draw.bBlending);
    }
    // The shared font image is left unblended after the tinted draw.
    EXPECT_FALSE(static_cast<SimImage*>(Eval().GetImage(16))->bBlending);
}

TEST_F(EstimationDrawingTest, TheCostControlShowsTheSelectedCostAtAnchorA)
{
    AddLevelRow(kGroup, 1, 100, {30, 0, 0, 0});
    CommitLevelRows();
    ASSERT_TRUE(host.RunLua("lua_Estimation_SetSelectedLevel(0) lua_Estimation_SetOption(1, 1)"
                            " lua_Estimation_SetAnchorA(10, 20)"));
    // With anchor A at (10, 20), the selected cost is drawn in the big font at y = 23.
    EXPECT_EQ(CustomControl(37), 1);
    EXPECT_EQ(TakeDraws(), (std::vector<std::string>{"Digits14.gsa-1@66,23", "Digits14.gsa-3@80,23",
                                                     "Digits14.gsa-0@94,23"}));
    // A control the handler doesn't own returns 0 and draws nothing.
    EXPECT_EQ(CustomControl(99), 0);
    EXPECT_TRUE(TakeDraws().empty());
}

// The shake takes 800 ms in five frames; the frame that draws the fifth
// lets the cell wait for its stop.
TEST_F(EstimationDrawingTest, AStartedCellShakesThroughFiveFramesThenWaits)
{
    host.WidgetWindow(60).rect = {200, 100, 40, 40};
    host.WidgetWindow(64).rect = {300, 100, 40, 40};
    host.CallLua("lua_Estimation_StartRoll", {1, 1});
    // Each step gives the milliseconds since the start, the strip frame then drawn and the state
    // after the paint. Frames change every 160 ms: 160 still shows 1 and 161 shows 2. At 641 ms
    // the fifth frame is drawn and the state goes from 2 to 3.
    const struct { int nElapsed; int nFrame; int nStateAfter; } kSteps[] = {
        {0, 1, 2}, {160, 1, 2}, {161, 2, 2}, {320, 2, 2}, {480, 3, 2}, {640, 4, 2}, {641, 5, 3}, {900, 5, 3},
    };
    uint32_t uStart = host.Tick();
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.nElapsed);
        // The clock is moved only while the cell shakes (state 2). Once it waits, the paint alone
        // must keep frame 5.
        if (Eval().GetSlotState(1, 1) == 2)
            Eval().AdvanceSlotClock(1, 1, uStart + step.nElapsed);
        EXPECT_EQ(CustomControl(60), 0);
        // The strip for the widget at (200, 100) is drawn at (199, 152).
        EXPECT_EQ(TakeDraws(), std::vector<std::string>{"LotteryRow1.gsa-" + std::to_string(step.nFrame) + "@199,152"});
        EXPECT_EQ(Eval().GetSlotState(1, 1), step.nStateAfter);
    }
    EXPECT_EQ(Eval().GetSlotElapsed(1, 1), 0);  // the wait's clock starts at the fifth frame

    // An idle cell uses its own row's strip at frame 0.
    CustomControl(64);  // an idle cell of row 2
    EXPECT_EQ(TakeDraws(), std::vector<std::string>{"LotteryRow2.gsa-0@299,152"});
}

TEST_F(EstimationDrawingTest, TheLotteryBoxShowsTheItemsOfTheWaitingChests)
{
    // Row 1's chest covers cells 11 to 19 and row 2's covers 41 to 49. Cells outside both ranges
    // have an empty tip.
    WaitingChest(1, 1, 100);  // cells 11 to 19
    WaitingChest(2, 1, 200);  // cells 41 to 49
    const struct { int nCell; const char* szTip; } kCases[] = {
        {11, "item 100"}, {12, "item 107"}, {19, "item 100"}, {18, "item 101"},
        {10, ""}, {20, ""}, {40, ""},
        {41, "item 200"}, {49, "item 200"}, {50, ""}, {70, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCell);
        EXPECT_EQ(host.Tip(1038, c.nCell), c.szTip);
    }

    // Once the roll stopped, cell 1 of its group shows the item won.
    Eval().SetSlotState(2, 1, 5);
    // After state 5 and more than 3000 ms, message 11 names the won template 203 with id 0x703.
    // From then on only the group's first cell shows it.
    Eval().AdvanceSlotClock(2, 1, host.Tick() + 3001);
    std::vector<uint8_t> won(12, 0);
    PutLE(won, 0, 203, 4);
    PutLE(won, 4, 0x703, 8);
    host.Message(43, PWorldBody(11, won));
    EXPECT_EQ(host.Tip(1038, 41), "item 203");
    EXPECT_EQ(host.Tip(1038, 42), "");

    // With no tip on that record, the fallback text is shown instead.
    host.itemLogic.objects[8].bHasTip = false;  // the paid chest's first record describes nothing
    Eval().SetSlotState(2, 1, 3);
    EXPECT_EQ(host.Tip(1038, 49), "暂无物品说明");
}

TEST_F(EstimationDrawingTest, TheClearanceChestItemHasItsTipAndIcon)
{
    // Before any evaluation the chest item has no tip, and drawing it is harmless.
    EXPECT_EQ(host.Tip(1674, 0), "");
    host.Draw(1674, 0);

    // Table 73 row keyed 3122, whose item 9001 sits in the third 4-byte slot from byte 268.
    std::vector<uint8_t> record(604, 0);
    PutLE(record, 0, 3122, 4);
    PutLE(record, 268 + 4 * 2, 9001, 4);
    host.resourceMgr.AddTable(73, 604).AddRecord(record);
    host.Message(43, EvaluationBody(1, 2, 0));
    host.Frames(1, 5000);
    host.CallLua("lua_Estimation_ShowChestWinner");
    ASSERT_EQ(host.itemLogic.objects.size(), 1u);
    EXPECT_EQ(host.Tip(1674, 0), "item 9001");
    EXPECT_EQ(host.Draw(1674, 0), 0);  // the host goes on drawing the cell
    EXPECT_EQ(host.itemLogic.objects[0].nIconDraws, 1);

    stSlotTipCtx tip{};
    tip.nWidgetId = 1674;
    // The static tip handler fills szTip and returns 1 only for widget 1674.
    EXPECT_EQ(CEstimation::OnChestItemTip(&tip, nullptr, 0, 0), 1);
    EXPECT_STREQ(tip.szTip, "item 9001");
    tip.nWidgetId = 1038;
    EXPECT_EQ(CEstimation::OnChestItemTip(&tip, nullptr, 0, 0), 0);
}

TEST_F(EstimationDrawingTest, OnlyTheLotteryBoxAndTheChestItemHaveTips)
{
    // Widgets 1038 and 1674 set flags 24 and hasTip and clear flag 26. Any other widget gets 0 and
    // has flag 26 left at 7.
    const struct { int nWidget; int nResult; uint8_t flag24, hasTip, flag26; } kCases[] = {
        {1038, 1, 1, 1, 0}, {1674, 1, 1, 1, 0}, {1039, 0, 0, 0, 7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nWidget);
        stSlotTipCtx tip{};
        tip.nWidgetId = c.nWidget;
        tip.bFlag26 = 7;
        EXPECT_EQ(Eval().HasSlotTip(&tip), c.nResult);
        EXPECT_EQ(tip.bFlag24, c.flag24);
        EXPECT_EQ(tip.bHasTip, c.hasTip);
        EXPECT_EQ(tip.bFlag26, c.flag26);
    }
}

TEST_F(EstimationDrawingTest, BossPicturesAreLoadedOnceAndAFailedLoadIsTriedAgain)
{
    // Boss 99 has no colour picture, but its grey picture falls back to 0.gsa at grey level 100.
    EXPECT_EQ(Eval().GetBossPic(99), nullptr);
    IImage* pGray = Eval().GetGrayBossPic(99);
    ASSERT_NE(pGray, nullptr);
    EXPECT_EQ(static_cast<SimImage*>(pGray)->strPath, "Res\\UIRes\\BossPic\\0.gsa");
    EXPECT_EQ(static_cast<SimImage*>(pGray)->nGrayLevel, 100);

    host.images.missing.insert("Res\\UIRes\\BossPic\\12.gsa");
    // A failed load isn't remembered, so the next call after the file appears loads it.
    EXPECT_EQ(Eval().GetBossPic(1234), nullptr);
    host.images.missing.clear();
    IImage* pColour = Eval().GetBossPic(1234);
    ASSERT_NE(pColour, nullptr);
    EXPECT_EQ(static_cast<SimImage*>(pColour)->nGrayLevel, -1);
    // Bosses 1234 and 1299 share picture 12, which is loaded once.
    EXPECT_EQ(Eval().GetBossPic(1299), pColour);
    EXPECT_EQ(host.images.LiveCount("Res\\UIRes\\BossPic\\12.gsa"), 1);

    // Releasing frees both the colour and the grey pictures.
    host.ReleaseAll();
    EXPECT_EQ(host.images.LiveCount("Res\\UIRes\\BossPic\\12.gsa"), 0);
    EXPECT_EQ(host.images.LiveCount("Res\\UIRes\\BossPic\\0.gsa"), 0);
}

}  // namespace
