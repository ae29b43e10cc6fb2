/*
 * Drives the growth guide's chart of ten daily values on widget 1940 through the host simulation.
 * A reply 21 on message 112 fills the chart. Each draw is read back from three recordings: the
 * lines, one between consecutive points; the texts, a date label and a value per point; and the
 * marker image draws. Other tests cover the two requests of script action 0, the character event
 * 615 with its appearance request, and which widgets and cells the draw and tip callbacks accept.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "GrowthFixture.h"
#include "GameLogic/Shared/UIContexts.h"

namespace {

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff64c8fa;

class GrowthChartTest : public GrowthFixture
{
protected:
    // The marker size must be in place before Start, since the module loads that image during
    // init; the chart rect is set on widget 1940 afterwards.
    void StartWithChartAt(int nX, int nY, int nWidth, int nHeight)
    {
        host.images.sizes[kMarkPath] = {8, 6};
        Start();
        host.WidgetWindow(1940).rect = {nX, nY, nWidth, nHeight};
    }
    // Clears all three recordings so each call sees one draw alone; Draw returning 1 means the
    // module handled widget 1940.
    void DrawChart()
    {
        host.display.lines.clear();
        host.display.texts.clear();
        host.images.draws.clear();
        EXPECT_EQ(host.Draw(1940, 0), 1);
    }
    // Lines join consecutive points, so the start Y of each line plus the end Y of the last gives
    // one Y per point: nine lines give ten Ys, and no lines give none.
    std::vector<int> PointYs() const
    {
        std::vector<int> ys;
        for (const SimDisplay::Line& line : host.display.lines)
            ys.push_back(line.nY1);
        if (!host.display.lines.empty())
            ys.push_back(host.display.lines.back().nY2);
        return ys;
    }
};

TEST_F(GrowthChartTest, ActionZeroClearsTheWholeBufferForBothRequests)
{
    Start();
    // Filling the buffer with 0xab first shows that every byte after the kind byte is zeroed again
    // before each of the two requests.
    std::memset(host.loginMgr.GetSendBuffer(), 0xab, kSendBufferSize);
    host.CallLua("lua_HelperCommAction", {0});

    ASSERT_EQ(host.recorder.sent.size(), 2u);
    // The two requests carry kinds 21 and 22 in their first byte, in that order.
    const uint8_t kKinds[] = {21, 22};
    for (size_t n = 0; n < 2; ++n) {
        SCOPED_TRACE(n);
        const SentMessage& msg = host.recorder.sent[n];
        EXPECT_EQ(msg.nMsgId, 112);
        ASSERT_EQ(msg.body.size(), kSendBufferSize);
        EXPECT_EQ(msg.body[0], kKinds[n]);
        EXPECT_EQ(std::count(msg.body.begin() + 1, msg.body.end(), 0), static_cast<long>(kSendBufferSize - 1));
    }
    // Action 2 sends nothing more.
    host.CallLua("lua_HelperCommAction", {2});
    EXPECT_EQ(host.recorder.sent.size(), 2u);
}

TEST_F(GrowthChartTest, TheScaleTopsTheHighestDayByATenthOfTheAverage)
{
    SetNow(2024, 3, 5, 18, 30);
    StartWithChartAt(0, 0, 90, 100);
    host.Message(112, BattlePowerReply({100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    DrawChart();

    // A top of 1055: 100 -> 90.5, 200 -> 81.0, 1000 -> 5.2 (a top of 1000 would put it at 0).
    ASSERT_EQ(host.display.lines.size(), 9u);
    // Ten points on a width of 90 sit 10 pixels apart, from x 0 to x 90.
    const SimDisplay::Line& first = host.display.lines[0];
    EXPECT_EQ(std::vector<int>({first.nX1, first.nY1, first.nX2, first.nY2}), std::vector<int>({0, 90, 10, 81}));
    EXPECT_EQ(first.uColor, kRed);
    EXPECT_EQ(PointYs(), std::vector<int>({90, 81, 71, 62, 52, 43, 33, 24, 14, 5}));
    EXPECT_EQ(host.display.lines.back().nX2, 90);

    // Texts alternate per point, label then value, so text 2k is day k's date and text 2k + 1 its
    // value.
    ASSERT_EQ(host.display.texts.size(), 20u);
    const SimDisplay::Text& label = host.display.texts[0];
    EXPECT_EQ(label.strText, "2-25");  // nine days before, over the leap day
    // Each label is 10 wide and sits left of its point (0 - 10 = -10), and its y of 110 is 10
    // below the chart's bottom edge at 100.
    EXPECT_EQ(std::vector<int>({label.nX, label.nY, label.nWidth, label.nHeight, label.nFontSize, label.nValue}),
              std::vector<int>({-10, 110, 10, 12, 12, 0}));
    EXPECT_EQ(label.uColor, kBlue);
    EXPECT_EQ(host.display.texts[1].strText, "100");
    EXPECT_EQ(host.display.texts[1].nY, 133);
    EXPECT_EQ(host.display.texts[2].strText, "2-26");
    // Text 10 is the sixth label: 2-25 through 2-29, then 3-1.
    EXPECT_EQ(host.display.texts[10].strText, "3-1");
    EXPECT_EQ(host.display.texts[18].strText, "3-5");
    EXPECT_EQ(host.display.texts[18].nX, 80);  // today's point at x 90, without a line of its own
    EXPECT_EQ(host.display.texts[19].strText, "1000");

    ASSERT_EQ(host.images.draws.size(), 10u);  // the 8 x 6 marker centred on each point
    // The 8 x 6 marker is offset by half its size: 0 - 4 = -4 and 90 - 3 = 87; the last point (90,
    // 5) gives 86 and 2.
    EXPECT_EQ(host.images.draws[0].nX, -4);
    EXPECT_EQ(host.images.draws[0].nY, 87);
    EXPECT_EQ(host.images.draws[9].nX, 86);
    EXPECT_EQ(host.images.draws[9].nY, 2);
}

// A top of 300 on 100 pixels: 150 is exactly half way up, though 100 / 300
// is no exact float.
TEST_F(GrowthChartTest, APointThatFallsOnAWholePixelIsDrawnOnIt)
{
    StartWithChartAt(0, 0, 90, 100);
    host.Message(112, BattlePowerReply({150, 290, 70, 70, 70, 70, 70, 70, 70, 70}));  // a top of 290 + 100 / 10
    DrawChart();
    // The average is 100, so the top is 300. Each 70 gives 100 - 23.3 = 76.7, drawn at 76, which
    // shows that ys truncate; 290 gives 3.3, drawn at 3. 150 must still land on 50, not 49.
    EXPECT_EQ(PointYs(), std::vector<int>({50, 3, 76, 76, 76, 76, 76, 76, 76, 76}));
}

TEST_F(GrowthChartTest, AFlatChartLiesOnTheBottomEdge)
{
    SetNow(2024, 3, 5, 9, 0);
    StartWithChartAt(20, 30, 45, 100);
    DrawChart();  // before any reply: a top of 7000 and ten zeros
    // The rect starts at y 30 with a height of 100, so its bottom edge is at y 130.
    EXPECT_EQ(PointYs(), std::vector<int>(10, 130));

    // All-zero values make the top 0, and the points still lie on the bottom edge.
    host.Message(112, BattlePowerReply(std::vector<int>(10, 0)));  // a top of 0
    DrawChart();
    EXPECT_EQ(PointYs(), std::vector<int>(10, 130));
    // Ten points on a width of 45 sit 5 apart, ending at 20 + 45.
    EXPECT_EQ(host.display.lines.back().nX2, 20 + 45);
    EXPECT_EQ(host.display.texts.back().strText, "0");
}

TEST_F(GrowthChartTest, ANamedCharacterIsShownAndItsAppearanceAsked)
{
    const std::string strFull(32, 'A');
    // A zero GID or an empty first text suppresses both the event and the request. The quote in a
    // name is escaped, and the GID is printed in full as a 64-bit decimal. Its high half goes into
    // the request: 1 for (1 << 32) + 5.
    const struct {
        int64_t nGid;
        std::string strFirst, strSecond;
        std::string strFired;  // empty: no event and no request
        int nHigh;
    } kCases[] = {
        {5, "abc", "xyz", "615 'abc','xyz','5',7", 0},
        {5, "", "xyz", "", 0},
        {0, "abc", "xyz", "", 0},
        {(int64_t{1} << 32) + 5, "it's", "", "615 'it\\'s','','4294967301',7", 1},
        {5, strFull, "xyz", "615 '" + strFull + "','xyz','5',7", 0},  // no terminator: 32 bytes, not more
    };
    Start();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strFirst);
        // Both recordings are cleared per case, since each reply adds to them.
        host.recorder.ui.clear();
        velmark.appearanceRequests.clear();
        host.Message(112, BattlePowerReply({1, 2}, c.nGid, c.strFirst, c.strSecond, 7));
        if (c.strFired.empty()) {
            EXPECT_TRUE(FiredLines().empty());
            EXPECT_TRUE(velmark.appearanceRequests.empty());
            continue;
        }
        EXPECT_EQ(FiredLines(), std::vector<std::string>{c.strFired});
        ASSERT_EQ(velmark.appearanceRequests.size(), 1u);
        EXPECT_EQ(velmark.appearanceRequests[0].nGidLow, 5);
        EXPECT_EQ(velmark.appearanceRequests[0].nGidHigh, c.nHigh);
        EXPECT_TRUE(velmark.appearanceRequests[0].bSend);
    }
}

TEST_F(GrowthChartTest, AFailedReplyIsDroppedWithoutATip)
{
    StartWithChartAt(0, 0, 90, 100);
    // Result 1 marks the reply as failed, so its 500s never reach the chart. The chart keeps its
    // initial zeros on the bottom edge at y 100.
    host.Message(112, BattlePowerReply(std::vector<int>(10, 500), 5, "abc", "xyz", 7, 1));
    DrawChart();
    EXPECT_EQ(PointYs(), std::vector<int>(10, 100));
    EXPECT_TRUE(FiredLines().empty());
    EXPECT_TRUE(velmark.appearanceRequests.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

TEST_F(GrowthChartTest, WithoutTheAchievementModuleTheCharacterIsStillShown)
{
    // Hiding the module before Start means the helper never finds it.
    host.manager.HideHostModule("Velmark");
    Start();
    host.Message(112, BattlePowerReply({1}, 5, "abc", "xyz", 7));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"615 'abc','xyz','5',7"});
    EXPECT_TRUE(velmark.appearanceRequests.empty());
}

TEST_F(GrowthChartTest, OnlyTheChartAndTheRewardCellsAreDrawnHere)
{
    Start();
    stCellDrawCtx cell{};
    // Widgets 1939, 1942 and 0 are not handled here, and neither is a null context.
    for (int nWidget : {1939, 1942, 0}) {
        SCOPED_TRACE(nWidget);
        cell.nWidgetId = nWidget;
        EXPECT_EQ(CGrowthHelper::OnDrawDialog(&cell, nullptr, 0, 0), 0);
    }
    EXPECT_EQ(CGrowthHelper::OnDrawDialog(nullptr, nullptr, 0, 0), 0);
    // Widget 1941 returns 1 for any cell, including one with nothing in it, and draws no chart
    // lines.
    EXPECT_EQ(host.Draw(1941, 0), 1);  // an empty cell is still ours
    EXPECT_EQ(host.Draw(1941, 9), 1);
    EXPECT_TRUE(host.display.lines.empty());
}

TEST_F(GrowthChartTest, TipsOfOtherWidgetsOrCellsLeaveTheContextAlone)
{
    Start();
    auto pTip = std::make_unique<stSlotTipCtx>();
    // The 0x5a fill shows whether either callback writes to the context.
    std::memset(pTip.get(), 0x5a, sizeof(stSlotTipCtx));
    const struct { int nWidget, nCell; } kCases[] = {{1941, -1}, {1941, 4}, {1941, 0}, {1940, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nWidget << "," << c.nCell);
        pTip->nWidgetId = c.nWidget;
        pTip->nCellIndex = c.nCell;
        EXPECT_EQ(CGrowthHelper::HasSlotTip(pTip.get(), nullptr, 0, 0), 0);
        EXPECT_EQ(CGrowthHelper::GetSlotTip(pTip.get(), nullptr, 0, 0), 0);
        EXPECT_EQ(pTip->bHasTip, 0x5a);
        EXPECT_EQ(static_cast<uint8_t>(pTip->szTip[0]), 0x5a);
    }
    // A null context makes GetSlotTip return 1.
    EXPECT_EQ(CGrowthHelper::GetSlotTip(nullptr, nullptr, 0, 0), 1);
}

}  // namespace
