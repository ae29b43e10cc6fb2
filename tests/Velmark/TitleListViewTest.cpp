/*
 * Tests the title list the script sees: which titles a category lists and in what order, and the
 * values each item passes to OnSetTitleItemData. It also covers how failing or indirect item
 * scripts are handled, how items open and close, the points count-up, and a few script query
 * functions. AddCategoryTwo and RecordItems set up records and a Lua recorder. Items, ItemImage
 * and Var read back what the module wrote to the script and to window variables.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include "Velmark/TitleFixture.h"

namespace {

const char kListWindow[] = "UI.gameui.achievedlg.tabTitle.lstTitle";
const char kCountUpWindow[] = "UI.gameui.achievedlg.tabTitle.lblPoints";
const char kOwnedPlain[] = "res/uires/achieveui/title/title_itemnotselect.gsa";
const char kOwnedSelected[] = "res/uires/achieveui/title/title_itemselectbak.gsa";
const char kOwnedOpened[] = "res/uires/achieveui/title/title_itemextend.gsa";
const char kUnownedPlain[] = "res/uires/achieveui/title/title_itemnothave.gsa";
const char kUnownedOpened[] = "res/uires/achieveui/title/title_itemextendgray.gsa";

class TitleListViewTest : public TitleHostTest
{
protected:
    // Shows category 2 with an item script that fails: each of its three items
    // logs the failure, the list goes on and the Lua stack is left as it was.
    void ExpectEachItemFailureLogged(const char* szError)
    {
        lua_State* L = host.gameUI.Lua();
        // Saving the stack top checks that every failed call pops what it pushed.
        const int nTop = lua_gettop(L);
        host.recorder.Clear();
        host.CallLua("lua_Title_SelectCategory", {2});
        EXPECT_EQ(lua_gettop(L), nTop);
        ASSERT_EQ(host.recorder.logs.size(), 3u);
        EXPECT_NE(host.recorder.logs[0].strText.find(szError), std::string::npos);
        EXPECT_EQ(Fired(248).size(), 3u);
        EXPECT_EQ(host.gameUI.LuaErrors(), 0);
    }
    // Category 2 lists 3, 5, 7 and 8; 8's window has passed.
    void AddCategoryTwo()
    {
        // Server time two days past k0719At10 closes title 8's one-day window.
        host.SetServerTime(k0719At10 + 2 * kOneDay);
        AddTitle({.nId = 3, .nCategory = 2, .szFirst = "Three opened"});
        AddTitle({.nId = 5, .nCategory = 2, .szFirst = "Five opened"});
        AddTitle({.nId = 7, .nCategory = 2});
        AddTitle({.nId = 8, .nCategory = 2, .nMode = 1, .szFrom = "2012-07-19 10:00:00", .szTo = "2012-07-20 10:00:00"});
    }
    // The script keeps "id,index,kind" of every item it is given.
    void RecordItems() { host.RunLua("items = {} function OnSetTitleItemData(id, index, kind) items[#items + 1] = id .. ',' .. index .. ',' .. kind end"); }
    std::string Items() { return host.EvalLua("table.concat(items, ' ')").strText; }
    std::string ItemWindow(int nIndex) { return std::string(kListWindow) + ".item" + std::to_string(nIndex); }
    std::string ItemImage(int nIndex) { return host.gameUI.Window(ItemWindow(nIndex)).vars[409].strValue; }
    void SetItemImage(int nIndex, const char* szImage) { host.gameUI.Window(ItemWindow(nIndex)).vars[409].strValue = szImage; }
    double Var(const char* szWindow, int nVar)
    {
        auto& vars = host.gameUI.Window(szWindow).vars;
        // Returns -1 for a variable never set, so -1 in an expectation means the variable was
        // untouched.
        return vars.count(nVar) ? vars[nVar].dValue : -1;
    }
};

TEST_F(TitleListViewTest, ACategoryShowsTheWornTitleThenOwnedThenValidUnownedTitles)
{
    AddCategoryTwo();
    Load();
    RecordItems();
    FullList(7, {{3, 100}, {7, 50}});
    host.recorder.Clear();

    host.CallLua("lua_Title_SelectCategory", {2});
    EXPECT_EQ(Var(kListWindow, 32), 3);  // four listed, less the one not valid
    // The kind is 1 for the worn title, 2 for owned and 3 for valid unowned, and indexes follow
    // the list order.
    EXPECT_EQ(Items(), "7,0,1 3,1,2 5,2,3");
    // Event 248 fires once per item, with its index and 0.
    EXPECT_EQ(Fired(248), (std::vector<std::string>{"0,0", "1,0", "2,0"}));
    EXPECT_EQ(Tab().GetCurCategory(), 2);

    host.RunLua("items = {}");
    // Category 0 lists only owned titles, worn first.
    host.CallLua("lua_Title_SelectCategory", {0});
    EXPECT_EQ(Var(kListWindow, 32), 2);
    EXPECT_EQ(Items(), "7,0,1 3,1,2");  // only owned titles, worn first

    for (int nCategory : {9, -1}) {
        SCOPED_TRACE(nCategory);
        host.CallLua("lua_Title_SelectCategory", {2});
        host.RunLua("items = {}");
        // An unknown category lists nothing but still becomes current.
        host.CallLua("lua_Title_SelectCategory", {nCategory});
        EXPECT_EQ(Var(kListWindow, 32), 0);
        EXPECT_EQ(Items(), "");  // not even the worn title
        EXPECT_EQ(Tab().GetCurCategory(), nCategory);
    }
}

TEST_F(TitleListViewTest, OutsideTheCategoriesNoTitleIsOwnedToWearOrToOpen)
{
    AddCategoryTwo();
    Load();
    FullList(7, {{3, 100}, {7, 50}});
    host.recorder.Clear();
    for (int nCategory : {9, -1}) {
        SCOPED_TRACE(nCategory);
        // Wearing in category 9 or -1 sends nothing, while category 2 sends one line.
        host.CallLua("lua_Title_SetCurTitle", {nCategory, 3});
        EXPECT_TRUE(SentLines().empty());

        host.CallLua("lua_Title_SelectCategory", {nCategory});
        SetItemImage(0, kUnownedPlain);
        // In those categories item 0 counts as unowned, so it opens with the grey image.
        host.CallLua("lua_Title_ExtendItem", {0, 3});
        EXPECT_EQ(ItemImage(0), kUnownedOpened);  // handled as a title not owned
    }
    host.CallLua("lua_Title_SetCurTitle", {2, 3});
    EXPECT_EQ(SentLines().size(), 1u);
}

TEST_F(TitleListViewTest, AnOwnedTitleThatIsNotValidStillShowsAsOwned)
{
    AddCategoryTwo();
    Load();
    RecordItems();
    // Title 8 is owned though its window has passed, so it is listed first as kind 2 and the count
    // is 4.
    FullList(0, {{8, 100}});
    host.CallLua("lua_Title_SelectCategory", {2});
    EXPECT_EQ(Var(kListWindow, 32), 4);
    EXPECT_EQ(Items(), "8,0,2 3,1,3 5,2,3 7,3,3");
}

TEST_F(TitleListViewTest, AnItemCarriesItsFourteenValues)
{
    // Now is 600 s after the gain time used below.
    host.SetServerTime(k0719At10 + 600);
    AddTitle({.nId = 7, .nCategory = 2, .nMode = 2, .nPoints = 25, .szName = "Seven", .attrs = {{{5, 100}, {10, 3}, {0, 0}}},
              .szSecond = "Two", .nShowProgress = 1, .nDenominator = 30, .nDuration = 2 * kOneDay});
    Load();
    host.RunLua("function OnSetTitleItemData(id, index, kind, name, text, attrs, date, points, owners, cat, valid, progress, owner, remain)\n"
                "  last = table.concat({id, index, kind, name, text, attrs.nSize, attrs[1].nType, attrs[1].strImgPath,\n"
                "    attrs[1].strToolTips, attrs[1].strValue, attrs[2].strValue, date, points, owners, cat, valid,\n"
                "    progress.bIsDiplayCompleteNum, progress.nDenominator, progress.nNumerator, owner, remain}, '|')\n"
                "end");
    FullList(7, {{7, static_cast<int>(k0719At10)}});
    host.CallLua("lua_Title_SelectCategory", {2});
    // The gain day shows as the date, and the two-day duration less 600 s shows as whole days and
    // hours left. Type 10's 3 shows as +1.5%, and the progress table carries denominator 30 with
    // numerator -1.
    EXPECT_EQ(host.EvalLua("last").strText,
              "7|0|1|/C16Seven/C00|Two|2|5|Res/UIRes/AchieveUI/Title/tubiao_shengming.gsa|生命上限|+100|+1.5%|2012-07-19|25|0|2|1|1|30|-1||1天23小时");
}

TEST_F(TitleListViewTest, AFailingItemScriptIsLoggedAndTheListGoesOn)
{
    AddCategoryTwo();
    Load();
    FullList(7, {{3, 100}, {7, 50}});
    // Each item raises an error naming its id, so the first log names 7.
    host.RunLua("UI.children.gameui.OnSetTitleItemData = function(id) error('bad item ' .. id) end");
    ExpectEachItemFailureLogged("bad item 7");

    // With gameui a number, no function is found: nothing is called, no log is added (still 3) and
    // the stack is restored.
    host.RunLua("UI.children.gameui = 5");  // no table on the path: nothing is called
    lua_State* L = host.gameUI.Lua();
    const int nTop = lua_gettop(L);
    host.CallLua("lua_Title_SelectCategory", {2});
    EXPECT_EQ(lua_gettop(L), nTop);
    EXPECT_EQ(host.recorder.logs.size(), 3u);
}

TEST_F(TitleListViewTest, TheItemFunctionIsFoundThroughTheScriptsIndexMetamethods)
{
    AddCategoryTwo();
    Load();
    RecordItems();
    FullList(7, {{3, 100}, {7, 50}});
    // The lookup goes through __index, so the function is found even though UI has no plain
    // children field.
    host.RunLua("local gameui = {OnSetTitleItemData = OnSetTitleItemData}\n"
                "UI = setmetatable({}, {__index = function(t, k) if k == 'children' then return {gameui = gameui} end end})");
    host.CallLua("lua_Title_SelectCategory", {2});
    EXPECT_EQ(Items(), "7,0,1 3,1,2 5,2,3");

    // a metamethod that fails is logged as a failing item function is, and the list goes on
    host.RunLua("UI = setmetatable({}, {__index = function() error('no children') end})");
    ExpectEachItemFailureLogged("no children");
}

TEST_F(TitleListViewTest, SelectingAnItemTwiceOpensAndClosesItAndMovesTheSelection)
{
    AddCategoryTwo();
    Load();
    FullList(7, {{3, 100}, {7, 50}});
    host.CallLua("lua_Title_SelectCategory", {2});
    SetItemImage(1, kOwnedPlain);
    host.recorder.Clear();

    // Extending the owned item opens it and fires its first text; a second extend closes it back
    // to the selected image.
    host.CallLua("lua_Title_ExtendItem", {1, 3});
    EXPECT_EQ(ItemImage(1), kOwnedOpened);
    host.CallLua("lua_Title_ExtendItem", {1, 3});
    EXPECT_EQ(ItemImage(1), kOwnedSelected);
    EXPECT_EQ(Fired(248), (std::vector<std::string>{"1,1,'Three opened'", "1,0,''"}));

    host.recorder.Clear();
    host.CallLua("lua_Title_ExtendItem", {0, 7});  // no first text: the previous item closes
    EXPECT_EQ(ItemImage(1), kOwnedPlain);
    EXPECT_EQ(ItemImage(0), kOwnedSelected);
    EXPECT_EQ(Fired(248), std::vector<std::string>{"1,0,''"});

    host.recorder.Clear();
    SetItemImage(2, kUnownedPlain);
    host.CallLua("lua_Title_ExtendItem", {2, 5});  // not owned: opens, and closes the selected item
    EXPECT_EQ(ItemImage(2), kUnownedOpened);
    EXPECT_EQ(Fired(248), (std::vector<std::string>{"2,1,'Five opened'", "0,0,''"}));
    // A second extend of the unowned item returns it to the plain unowned image.
    host.CallLua("lua_Title_ExtendItem", {2, 5});
    EXPECT_EQ(ItemImage(2), kUnownedPlain);
}

TEST_F(TitleListViewTest, TheCountUpStepsOncePer21MillisecondsAndEndsAtItsTarget)
{
    Load();
    host.gameUI.Window(kCountUpWindow);
    // Starts the count-up from 0 toward 5.
    host.CallLua("lua_Title_SetTitleTabParams", {0, 5});
    std::vector<double> shown;
    // With 16 ms frames a step needs two frames (32 ms since the last step), so the count reads 1
    // at frame 2 and 5 at frame 10. Variable 302 turns 2 at frame 10, and variable 34 stays unset
    // before the first step.
    for (int nFrame = 1; nFrame <= 12; ++nFrame) {
        host.Frames(1, 16);
        shown.push_back(Var(kCountUpWindow, 34));
        EXPECT_EQ(Var(kCountUpWindow, 302), nFrame >= 10 ? 2.0 : -1) << nFrame;
    }
    EXPECT_EQ(shown, (std::vector<double>{-1, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 5}));
    EXPECT_EQ(Var(kCountUpWindow, 46), 2.0);
    EXPECT_EQ(host.gameUI.Window(kCountUpWindow).vars[34].nValue, 1);
}

// The script may start from any int: the count never steps past the largest.
TEST_F(TitleListViewTest, ACountUpFromTheLargestCountShowsItAndEnds)
{
    Load();
    host.gameUI.Window(kCountUpWindow);
    // Start and target are both INT_MAX.
    host.CallLua("lua_Title_SetTitleTabParams", {2147483647, 2147483647});
    host.Frames(2, 16);
    // The count shows INT_MAX and ends within two frames.
    EXPECT_EQ(Var(kCountUpWindow, 34), 2147483647.0);
    EXPECT_EQ(Var(kCountUpWindow, 302), 2.0);
    EXPECT_EQ(Var(kCountUpWindow, 46), 2.0);
}

TEST_F(TitleListViewTest, ScriptFunctionsAnswerTheWornTitleTheControlKeyAndTheTitleLink)
{
    AddCategoryTwo();
    Load();
    EXPECT_EQ(host.CallLua("lua_Title_GetCurTitleId").dNumber, 0);
    FullList(7, {{3, 100}, {7, 50}});
    // After the full list, the worn id is 7.
    EXPECT_EQ(host.CallLua("lua_Title_GetCurTitleId").dNumber, 7);

    for (bool bDown : {true, false}) {
        // 0x11 is the control key code the script query reports.
        host.SetKeyDown(0x11, bDown);
        EXPECT_EQ(host.CallLua("SC_IsContorlKeyDown").dNumber, bDown ? 1 : 0);
    }

    // A subtype-6 message carrying 1 at 7, title 7 at 9 and 3 at 11.
    host.Message(108, BodyBuilder(15).I32(2, 6).U16(7, 1).U16(9, 7).I32(11, 3).Bytes());
    host.recorder.Clear();
    host.CallLua("SC_SendTitleRefLink", {7});
    host.CallLua("SC_SendTitleRefLink", {5});  // not owned: no link
    // The link is built from title 7 and the 3 given in the message.
    EXPECT_EQ(Fired(106), std::vector<std::string>{"'/[CHS=7&3]'"});

    host.CallLua("lua_Achieve_ShowAchievePoints");
    // 20 is the points of the two owned titles, 10 each by default.
    EXPECT_EQ(Fired(244), std::vector<std::string>{"20,0,0,0,2,4,0,0,0,0,0,0"});
}

}  // namespace
