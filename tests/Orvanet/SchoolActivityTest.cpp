/*
 * Tests the school activity board carried by message 112 with activity 132. Board and claim
 * replies fill the counts, online time and six award states, which reach the script through event
 * 620 and the script getters. Clicks on award widget 1943 send a claim for a state-1 award and
 * otherwise may show a tip. The dialog's show callback makes and releases the six award items
 * behind that widget's tips and icons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "CoreTest.h"
#include "LuaResults.h"

namespace {

// Message 112, then 02, activity 132 written as 84 00, and operation 01.
constexpr const char* kQuery = "112 02 84 00 01";

// A board reply: total, online time, the seventeen times done and the six award states.
std::vector<uint8_t> BoardReply(int nOp, int nTotal, int nOnline, std::vector<int> timesDone, std::vector<int> states,
                                int nResult = 0)
{
    // Layout: 4, the result, activity 132, the operation, total, online time, seventeen times-done
    // bytes (padded with zeros), three zero bytes, then one byte per award state.
    BodyBytes body;
    body.U8(4).U16(nResult).U16(132).U8(nOp).I32(nTotal).I32(nOnline);
    timesDone.resize(17);
    for (int n : timesDone)
        body.U8(n);
    body.Zeros(3);
    for (int n : states)
        body.U8(n);
    return body.bytes;
}

class SchoolActivityTest : public CoreTest
{
protected:
    int Click(int nWidget, int nCell)
    {
        stCellClickCtx click{nWidget, nCell};
        // Fires UI callback 13 for the widget with a cell-click context; its return value is what
        // these tests check.
        return host.gameUI.InvokeCallback(13, nWidget, &click, nullptr);
    }
};

TEST_F(SchoolActivityTest, TheBoardReachesTheScriptWithItsAwardText)
{
    // timesDone {1,1,4} puts 4 on row 2. The 17 in the event and the getter matches rows 0 to 16,
    // the rows that give a table.
    host.Message(112, BoardReply(1, 75, 3600, {1, 1, 4}, {1, 0, 2, 0, 0, 0}));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{
                                "620 ' item0=1  item1=0  item2=2  item3=0  item4=0  item5=0 ' ,75, 17, 3600"});
    EXPECT_EQ(LuaResults(host, "lua_GetCountAndOnlineTime()"), "17,3600");
    EXPECT_EQ(LuaTableFields(host, "lua_GetVibrancyDesc(2)", {"activityname", "totaltimes", "nowtimes", "vibrancy"}),
              "家族任务,10,4,10");
    EXPECT_EQ(LuaTableFields(host, "lua_GetVibrancyDesc(16)", {"activityname", "totaltimes", "nowtimes", "vibrancy"}),
              "防守任务,3,0,15");

    // A claim reply is read alike.
    host.recorder.Clear();
    // A claim reply has the same layout, and a state byte of -1 comes through as -1.
    host.Message(112, BoardReply(2, 80, 3700, {}, {2, 0, 0, 0, 0, -1}));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{
                                "620 ' item0=2  item1=0  item2=0  item3=0  item4=0  item5=-1 ' ,80, 17, 3700"});
}

TEST_F(SchoolActivityTest, RowsOutsideTheBoardGiveAnEmptyTable)
{
    // Rows 17, -1 and 2^40 all lie outside 0..16, and each gives a table with no fields.
    for (const char* szCall : {"lua_GetVibrancyDesc(17)", "lua_GetVibrancyDesc(-1)", "lua_GetVibrancyDesc(2^40)"}) {
        SCOPED_TRACE(szCall);
        EXPECT_EQ(LuaTableFields(host, szCall, {}), "");
    }
    EXPECT_EQ(LuaTableFields(host, "lua_GetVibrancyDesc(0)", {"activityname", "totaltimes", "nowtimes", "vibrancy"}),
              "登录,1,0,10");
}

TEST_F(SchoolActivityTest, ClickingAnAwardClaimsItOnlyWhenClaimable)
{
    // Awards 0 and 5 are in state 1, award 1 in state 0 and award 2 in state 2.
    host.Message(112, BoardReply(1, 0, 0, {}, {1, 0, 2, 0, 0, 1}));
    host.CallLua("lua_GetBrickAward", {7});  // the claim clears what this leaves
    host.recorder.Clear();
    // Only state-1 cells send a claim: operation 02 followed by the cell plus one. A state-0 cell
    // shows tip 25054. State 2, cells outside 0..5 and another widget do nothing.
    const struct {
        int nWidget, nCell;
        const char* szSent;
        std::vector<std::string> lines;
    } kCases[] = {
        {1943, 0, "112 02 84 00 02 01", {}},
        {1943, 5, "112 02 84 00 02 06", {}},
        {1943, 1, nullptr, {"tip 25054"}},
        {1943, 2, nullptr, {}},
        {1943, 6, nullptr, {}},
        {1943, -1, nullptr, {}},
        {1944, 0, nullptr, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nWidget << " cell " << c.nCell);
        host.recorder.Clear();
        EXPECT_EQ(Click(c.nWidget, c.nCell), 0);
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
        std::vector<std::string> tips;
        for (const std::string& strLine : host.recorder.lines)
            if (strLine.rfind("tip", 0) == 0)
                tips.push_back(strLine);
        EXPECT_EQ(tips, c.lines);
    }
    // Without a click context the callback returns 1.
    EXPECT_EQ(host.gameUI.InvokeCallback(13, 1943, nullptr, nullptr), 1);
}

TEST_F(SchoolActivityTest, TheQueryGoesOutForTheHostAndForAScriptCallWithoutArguments)
{
    // Any argument, even nil, keeps the query from going out; only the call without arguments
    // sends it.
    host.CallLua("lua_QuerySchoolActivity", {1});
    host.CallLua("lua_QuerySchoolActivity", {nullptr});
    EXPECT_TRUE(host.recorder.sent.empty());
    host.CallLua("lua_QuerySchoolActivity");
    EXPECT_EQ(SentLines(), std::vector<std::string>{kQuery});
}

TEST_F(SchoolActivityTest, AFailedReplyIsOnlyShown)
{
    // A good board comes first. The failed replies (-1 and 4711) only show their code as a tip, so
    // online time 60, row 0's count 1 and award 3's state 1 survive.
    host.Message(112, BoardReply(1, 50, 60, {1}, {1, 1, 1, 1, 1, 1}));
    host.recorder.Clear();
    for (int nResult : {-1, 4711}) {
        SCOPED_TRACE(nResult);
        host.recorder.Clear();
        host.Message(112, BoardReply(1, 99, 99, {9}, {0, 0, 0, 0, 0, 0}, nResult));
        EXPECT_EQ(host.recorder.lines, std::vector<std::string>{"tip " + std::to_string(nResult)});
    }
    EXPECT_EQ(LuaResults(host, "lua_GetCountAndOnlineTime()"), "17,60");
    EXPECT_EQ(LuaTableFields(host, "lua_GetVibrancyDesc(0)", {"nowtimes"}).substr(0, 1), "1");
    Click(1943, 3);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 84 00 02 04"});
}

TEST_F(SchoolActivityTest, TheAwardItemsLiveWhileTheDialogIsOpen)
{
    EXPECT_EQ(host.Tip(1943, 0), "");
    // Showing makes one item per award cell 0..5, with ids 21902222 onward; cell 6 has no item.
    host.CallLua("lua_OnShowSchoolDlg", {1});
    ASSERT_EQ(host.itemLogic.objects.size(), 6u);
    EXPECT_EQ(host.Tip(1943, 0), "item 21902222");
    EXPECT_EQ(host.Tip(1943, 5), "item 21902227");
    EXPECT_EQ(host.Tip(1943, 6), "");
    EXPECT_EQ(host.Draw(1943, 4), 1);
    EXPECT_EQ(host.itemLogic.objects[4].nIconDraws, 1);

    host.CallLua("lua_OnShowSchoolDlg", {1});  // only missing items are made
    EXPECT_EQ(host.itemLogic.objects.size(), 6u);

    // Hiding releases each item exactly once, and the tips go empty again.
    host.CallLua("lua_OnShowSchoolDlg", {0});
    for (const auto& item : host.itemLogic.objects)
        EXPECT_EQ(item.nReleases, 1);
    EXPECT_EQ(host.Tip(1943, 0), "");
}

}  // namespace
