/*
 * Tests the growth activity list through its Lua functions. Rows are written as fixed-width
 * records, the fixture is started and the clock is set. lua_HelperCommAction(1) then rebuilds the
 * group lists. Tests read counts, positions and sort directions, and read row fields as the row
 * table (mode 0) or the information table (mode 1). Message 112 replies supply the per-activity
 * progress behind "get" and "bible", and showing a row makes the reward item objects tipped and
 * drawn on widget 1941. A new level or progress reply is read without a rebuild, but the list
 * order stays as it was built.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GrowthFixture.h"

namespace {

// The defaults are every weekday, 19:00-21:00 as HHMM values, levels 1-100, group 0 and no reward
// items.
struct ActRow
{
    int nId = 1;
    std::string strWeekdays = "0123456";
    int nStart = 1900;
    int nEnd = 2100;
    int nMinLevel = 1;
    int nMaxLevel = 100;
    int nGroup = 0;
    int nIcon = 0;
    int nRecWeekday = -1;
    std::string strNote = "";
    int nDouble = 0;
    int nValueFlag = 0;
    int nRecLevel = 0;
    std::vector<int> items = {};
    std::string strName = "";
};

// The weekday text starts at 98 and the start time at 146, so the weekday field is 48 bytes wide.
// An empty name becomes "act" plus the id, and reward items are 4-byte ints from 324.
RecordBytes ActRecord(const ActRow& row)
{
    RecordBytes record(kActListDescSize);
    record.Int(0, row.nId, 2).Text(98, row.strWeekdays).Int(146, row.nStart, 2).Int(148, row.nEnd, 2);
    record.Int(150, row.nMinLevel, 2).Int(152, row.nMaxLevel, 2).Int(154, row.nGroup, 1).Int(155, row.nIcon, 4);
    record.Int(159, row.nRecWeekday, 1).Text(160, row.strNote).Int(192, row.nDouble, 1).Int(193, row.nValueFlag, 1);
    record.Int(323, row.nRecLevel, 1).Text(356, row.strName.empty() ? "act" + std::to_string(row.nId) : row.strName);
    for (size_t n = 0; n < row.items.size(); ++n)
        record.Int(324 + 4 * n, row.items[n], 4);
    return record;
}

class GrowthActivityListTest : public GrowthFixture
{
protected:
    void Add(const ActRow& row) { host.recordLoader.AddRecord(kActListPath, kActListDescSize, ActRecord(row).Bytes()); }
    void Rebuild() { host.CallLua("lua_HelperCommAction", {1}); }
    void SetLevel(int nLevel) { host.actorMgr.mainActor.attrs[103] = nLevel; }
    // Row(0, 2, "name") evaluates lua_GetActivityDesc(0,2,0).name as text.
    std::string Row(int nGroup, int nIndex, const char* szKey)
    {
        return Text("lua_GetActivityDesc(" + std::to_string(nGroup) + "," + std::to_string(nIndex) + ",0)." + szKey);
    }
    double RowNumber(int nGroup, int nIndex, const char* szKey, int nMode = 0)
    {
        return Number("lua_GetActivityDesc(" + std::to_string(nGroup) + "," + std::to_string(nIndex) + "," +
                      std::to_string(nMode) + ")." + szKey);
    }
    // The activity ids of a group in list order.
    std::vector<int> Ids(int nGroup)
    {
        std::vector<int> ids;
        const int nCount = static_cast<int>(host.CallLua("lua_GetActivityCount", {nGroup}).dNumber);
        for (int i = 0; i < nCount; ++i)
            ids.push_back(static_cast<int>(RowNumber(nGroup, i, "actid")));
        return ids;
    }
    // Joins the two results as "group,index".
    std::string Pos(int nId) { return Text("(function() local g, i = lua_GetActivityPos(" + std::to_string(nId) + ") return g .. ',' .. i end)()"); }
    // Returns the direction the group's sort moves to.
    int SortTab(int nGroup, int nColumn) { return static_cast<int>(host.CallLua("lua_SortActivityTab", {nGroup, nColumn}).dNumber); }
};

// At 10:00 the 12:00 window is still to come and is shown. At 15:00 it has passed and 19:00-21:00
// is shown. The Saturday row never counts on this Wednesday, and all three records give one listed
// row.
TEST_F(GrowthActivityListTest, AFurtherTimeWindowTakesTheRowWhileItIsStillToCome)
{
    Add({.nId = 7, .nStart = 1900, .nEnd = 2100});
    Add({.nId = 7, .nStart = 1200, .nEnd = 1400});
    Add({.nId = 7, .strWeekdays = "6", .nStart = 800, .nEnd = 900});  // not today: never
    Start();
    const struct { int nHour; const char* szTime; } kCases[] = {{10, "12:00-14:00"}, {15, "19:00-21:00"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nHour);
        SetNow(2024, 3, 6, c.nHour, 0);  // a Wednesday
        Rebuild();
        EXPECT_EQ(Ids(0), std::vector<int>{7});
        EXPECT_EQ(Row(0, 0, "time"), c.szTime);
        EXPECT_EQ(RowNumber(0, 0, "today"), 1);
    }
}

TEST_F(GrowthActivityListTest, TimeAndTodayFollowTheWeekdaysAndTheFamilyRows)
{
    SetNow(2024, 3, 6, 12, 0);  // a Wednesday
    Add({.nId = 1, .strWeekdays = "06"});
    Add({.nId = 2, .strWeekdays = "3", .nStart = 0, .nEnd = 2400});
    Add({.nId = 3, .strWeekdays = "", .nStart = 0, .nEnd = 0, .nGroup = 3});
    Add({.nId = 4, .strWeekdays = "3", .nStart = 905, .nEnd = 1230});
    Add({.nId = 5, .strWeekdays = "15"});
    Add({.nId = 6, .strWeekdays = ""});
    Start();
    Rebuild();

    const struct { int nId; const char* szTime; int nToday; } kCases[] = {
        {1, "周六、周日", 0}, {2, "全天", 1}, {3, "族长自定", 1}, {4, "09:05-12:30", 1}, {5, "周一、周五", 0}, {6, "", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nId);
        const std::string strPos = Pos(c.nId);
        // Groups are single digits, so the first character is the group and the text after the
        // comma is the index.
        const int nGroup = strPos[0] - '0';
        const int nIndex = std::stoi(strPos.substr(2));
        EXPECT_EQ(Row(nGroup, nIndex, "time"), c.szTime);
        EXPECT_EQ(RowNumber(nGroup, nIndex, "today"), c.nToday);
        EXPECT_EQ(RowNumber(nGroup, nIndex, "today", 1), c.nToday);
    }
}

// 48 '1' characters fill the weekday field to its end with no terminator. The "3" at 146 belongs
// to the start time, so today stays 0 and only one weekday name is shown.
TEST_F(GrowthActivityListTest, AWeekdayFieldWithoutTerminatorIsSearchedOnlyWithinItsWidth)
{
    SetNow(2024, 3, 6, 12, 0);  // a Wednesday: '3'
    RecordBytes record = ActRecord({.nId = 1, .strWeekdays = std::string(48, '1')});
    record.Text(146, "3");  // the start time's byte right behind the field
    host.recordLoader.AddRecord(kActListPath, kActListDescSize, record.Bytes());
    Start();
    Rebuild();
    EXPECT_EQ(RowNumber(0, 0, "today"), 0);
    EXPECT_EQ(Row(0, 0, "time"), "周一");
}

// Row 2 shows 12345 as "123.45" and adds the double text to its note. Its gray flag tracks the
// current level against 40-60: 0 at 50 and 1 at 61.
TEST_F(GrowthActivityListTest, TheRowTableCarriesLevelsRecommendationNoteAndValue)
{
    SetNow(2024, 3, 6, 12, 0);
    SetLevel(30);
    Add({.nId = 1, .nMinLevel = 40, .nMaxLevel = 60, .nIcon = 77, .nRecWeekday = 3, .strNote = "note", .nDouble = 1,
         .nValueFlag = 1, .strName = std::string(32, 'N')});
    Add({.nId = 2, .nRecWeekday = 3, .nDouble = 1});
    Add({.nId = 3, .nRecWeekday = 2, .strNote = "other day"});
    Start();
    // Each entry is id, get count, value.
    host.Message(112, ProgressReply({{1, 3, 12345}, {2, 1, 5}}));
    Rebuild();
    SetLevel(50);  // the list order was made at 30; the row reads the level anew

    ASSERT_EQ(Ids(0), std::vector<int>({2, 3, 1}));  // only level 40-60 does not fit 30
    EXPECT_EQ(Row(0, 2, "name"), std::string(32, 'N'));
    EXPECT_EQ(RowNumber(0, 2, "icon"), 77);
    EXPECT_EQ(Row(0, 2, "level"), "40-60");
    EXPECT_EQ(RowNumber(0, 2, "gray"), 0);
    EXPECT_EQ(RowNumber(0, 2, "recommend"), 1);
    EXPECT_EQ(Row(0, 2, "note"), "note、可开双倍");
    EXPECT_EQ(Row(0, 2, "bible"), "123.45");
    EXPECT_EQ(Row(0, 0, "note"), "可开双倍");
    EXPECT_EQ(host.EvalLua("lua_GetActivityDesc(0,0,0).bible").eType, LuaValue::kNil);  // no value flag
    EXPECT_EQ(RowNumber(0, 1, "recommend"), 0);
    EXPECT_EQ(Row(0, 1, "note"), "");  // another day's note
    SetLevel(61);
    EXPECT_EQ(RowNumber(0, 2, "gray"), 1);
}

TEST_F(GrowthActivityListTest, TheInformationTableCarriesTextsAndProgress)
{
    SetNow(2024, 3, 6, 12, 0);
    RecordBytes record = ActRecord({.nId = 9, .items = {0, 501}});
    // Adds a 516-character info text, an award text, a one-byte limit of -2 and a two-byte need
    // count of 30.
    record.Text(388, std::string(516, 'I')).Text(194, "award").Int(322, -2, 1).Int(904, 30, 2);
    host.recordLoader.AddRecord(kActListPath, kActListDescSize, record.Bytes());
    Add({.nId = 10, .items = {502}});
    Start();
    host.Message(112, ProgressReply({{9, 4, 0}, {9, 6, 0}}));  // the later entry wins
    Rebuild();

    EXPECT_EQ(RowNumber(0, 0, "actid", 1), 9);
    EXPECT_EQ(Text("lua_GetActivityDesc(0,0,1).info"), std::string(516, 'I'));
    EXPECT_EQ(Text("lua_GetActivityDesc(0,0,1).awardinfo"), "award");
    EXPECT_EQ(RowNumber(0, 0, "limit", 1), -2);
    EXPECT_EQ(RowNumber(0, 0, "get", 1), 6);
    EXPECT_EQ(RowNumber(0, 0, "needcount", 1), 30);
    // Activity 9's first item cell is 0, so its 501 in the second cell does not count; activity 10
    // starts with 502.
    EXPECT_EQ(RowNumber(0, 0, "haveitem", 1), 0);  // only the first cell counts
    EXPECT_EQ(RowNumber(0, 1, "haveitem", 1), 1);
    EXPECT_EQ(RowNumber(0, 1, "get", 1), 0);
    EXPECT_EQ(host.EvalLua("lua_GetActivityDesc(0,0,1).name").eType, LuaValue::kNil);

    host.Message(112, ProgressReply({}));  // a new reply replaces the progress
    EXPECT_EQ(RowNumber(0, 0, "get", 1), 0);
    // An index past the end, a negative index and group 6 each give an empty table.
    for (const char* szCall : {"lua_GetActivityDesc(0,2,0)", "lua_GetActivityDesc(0,-1,1)", "lua_GetActivityDesc(6,0,0)"}) {
        SCOPED_TRACE(szCall);
        EXPECT_EQ(Number(std::string("next(") + szCall + ") == nil and 1 or 0"), 1);
    }
}

// The second reply carries 3 as its last argument and changes nothing, so -250 still shows as
// "-2.50" with get 1.
TEST_F(GrowthActivityListTest, AFailedProgressReplyKeepsTheLastProgress)
{
    SetNow(2024, 3, 6, 12, 0);
    Add({.nId = 9, .nValueFlag = 1});
    Start();
    host.Message(112, ProgressReply({{9, 1, -250}}));
    host.Message(112, ProgressReply({{9, 2, 700}}, 3));
    Rebuild();
    EXPECT_EQ(Row(0, 0, "bible"), "-2.50");
    EXPECT_EQ(RowNumber(0, 0, "get", 1), 1);
}

// Recommendation level 95 holds only on weekdays 1, 3 and 5: not on Sunday (0), but on Monday (1).
TEST_F(GrowthActivityListTest, ARecommendationHoldsOnlyOnTheRowsOwnWeekdays)
{
    Add({.nId = 1, .strWeekdays = "135", .nRecLevel = 95});
    Start();
    SetNow(2024, 3, 3, 12, 0);  // a Sunday
    Rebuild();
    EXPECT_EQ(RowNumber(0, 0, "recommend"), 0);
    SetNow(2024, 3, 4, 12, 0);  // a Monday
    Rebuild();
    EXPECT_EQ(RowNumber(0, 0, "recommend"), 1);
}

// At level 30 on a Wednesday the order is 3 (level 91), then 4 (today's weekday), then 2 (fits
// 20-40), then 1 (50-60 does not fit). Group 5 gets its own list, and groups 1-4 stay empty.
TEST_F(GrowthActivityListTest, TheDefaultOrderPutsRowsForTheLevelFirstThenRecommendations)
{
    SetNow(2024, 3, 6, 12, 0);  // a Wednesday
    SetLevel(30);
    Add({.nId = 1, .nMinLevel = 50, .nMaxLevel = 60, .nRecLevel = 99});  // a: does not fit
    Add({.nId = 2, .nMinLevel = 20, .nMaxLevel = 40});                   // b: fits
    Add({.nId = 3, .nRecLevel = 91});
    Add({.nId = 4, .nRecWeekday = 3});                                   // today's, level 0
    Add({.nId = 5, .nGroup = 5});
    Start();
    Rebuild();
    EXPECT_EQ(Ids(0), std::vector<int>({3, 4, 2, 1}));
    EXPECT_EQ(Ids(5), std::vector<int>{5});
    for (int nGroup : {1, 2, 3, 4})
        EXPECT_EQ(host.CallLua("lua_GetActivityCount", {nGroup}).dNumber, 0) << nGroup;
}

// Repeated presses on a column cycle its direction 1, 2, 0. Minimum levels 10, 20, 30 give 2,1,3
// ascending, then 3,1,2 descending, then the default. Column 3 weighs value 2, double 1, none 0.
// Groups 6 and -1 return 0 and leave group 4 as it was. A rebuild restores the default order but
// keeps the direction, so the next press of column 3 on group 4 gives 1.
TEST_F(GrowthActivityListTest, EachGroupCyclesItsOwnSortState)
{
    SetNow(2024, 3, 6, 12, 0);
    SetLevel(30);
    Add({.nId = 1, .nMinLevel = 20, .nGroup = 4, .nIcon = 3, .nRecLevel = 95});
    Add({.nId = 2, .nMinLevel = 10, .nGroup = 4, .nIcon = 1, .nValueFlag = 1, .nRecLevel = 50});
    Add({.nId = 3, .nMinLevel = 30, .nGroup = 4, .nIcon = 2, .nDouble = 1});
    Add({.nId = 4, .nMinLevel = 1, .nGroup = 1});
    Start();
    Rebuild();
    ASSERT_EQ(Ids(4), std::vector<int>({1, 2, 3}));

    const struct { int nColumn; int nDir; std::vector<int> order; } kSteps[] = {
        {1, 1, {2, 1, 3}},  // minimum level ascending
        {1, 2, {3, 1, 2}},
        {1, 0, {1, 2, 3}},  // the default order
        {0, 1, {2, 3, 1}},  // icon
        {3, 1, {2, 3, 1}},  // value 2, double 1, none 0
        {3, 2, {1, 3, 2}},
    };
    for (const auto& step : kSteps) {
        SCOPED_TRACE(testing::Message() << step.nColumn << " -> " << step.nDir);
        EXPECT_EQ(SortTab(4, step.nColumn), step.nDir);
        EXPECT_EQ(Ids(4), step.order);
    }
    EXPECT_EQ(SortTab(1, 3), 1);  // group 1 starts afresh
    for (int nGroup : {6, -1}) {
        SCOPED_TRACE(nGroup);
        EXPECT_EQ(SortTab(nGroup, 3), 0);
    }
    EXPECT_EQ(SortTab(4, 3), 0);  // untouched by the groups outside 0..5
    Rebuild();  // back to the default order, the state kept
    EXPECT_EQ(Ids(4), std::vector<int>({1, 2, 3}));
    EXPECT_EQ(SortTab(4, 3), 1);
}

// Before any rebuild, and for an unknown id, the answer is "2,-1". Afterwards id 5's recommended
// row comes first in group 3 and id 1 follows.
TEST_F(GrowthActivityListTest, PositionsNameTheGroupAndIndexOfAnActivitysFirstRow)
{
    SetNow(2024, 3, 6, 12, 0);
    Add({.nId = 1, .nGroup = 3});
    Add({.nId = 5, .nGroup = 3, .nRecLevel = 95});
    Add({.nId = 5, .strWeekdays = "6", .nStart = 1000, .nGroup = 3});
    Start();
    EXPECT_EQ(Pos(5), "2,-1");  // nothing built yet
    Rebuild();
    EXPECT_EQ(Pos(5), "3,0");
    EXPECT_EQ(Pos(1), "3,1");
    EXPECT_EQ(Pos(99), "2,-1");
}

// Row 0 holds 501, 0, 503 and 504, with 504 unknown, so only two objects are made and only cells 0
// and 2 tip. Index 2 lies outside the two-row group and releases nothing. Showing row 1 releases
// both old objects and makes one for 602. The release event then frees only that new one.
TEST_F(GrowthActivityListTest, ShowingARowReleasesTheOldRewardItemsAndMakesItsOwn)
{
    SetNow(2024, 3, 6, 12, 0);
    Add({.nId = 1, .nRecLevel = 50, .items = {501, 0, 503, 504}});
    Add({.nId = 2, .items = {0, 602}});
    Start();
    Rebuild();
    host.itemLogic.unknownItems[504] = true;
    host.CallLua("lua_OnShowActivityDesc", {0, 0});
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);
    EXPECT_EQ(host.Tip(1941, 0), "item 501");
    EXPECT_EQ(host.Tip(1941, 1), "");
    EXPECT_EQ(host.Tip(1941, 2), "item 503");
    EXPECT_EQ(host.Tip(1941, 3), "");
    for (int nCell = 0; nCell < 4; ++nCell)
        EXPECT_EQ(host.Draw(1941, nCell), 1);
    EXPECT_EQ(host.itemLogic.objects[0].nIconDraws, 1);
    EXPECT_EQ(host.itemLogic.objects[1].nIconDraws, 1);

    host.CallLua("lua_OnShowActivityDesc", {0, 2});  // outside the group: nothing changes
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 0);
    host.CallLua("lua_OnShowActivityDesc", {0, 1});
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    EXPECT_EQ(host.itemLogic.objects[1].nReleases, 1);
    ASSERT_EQ(host.itemLogic.objects.size(), 3u);
    EXPECT_EQ(host.Tip(1941, 0), "");
    EXPECT_EQ(host.Tip(1941, 1), "item 602");

    host.Event(kEvtCatLifeCycle, kEvtLifeRelease);
    EXPECT_EQ(host.itemLogic.objects[2].nReleases, 1);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
}

// A 2000-character item tip is cut to 1280, and an object without an icon tips nothing.
TEST_F(GrowthActivityListTest, AnItemTipIsCutAt1280Characters)
{
    SetNow(2024, 3, 6, 12, 0);
    Add({.nId = 1, .items = {501}});
    Start();
    Rebuild();
    host.CallLua("lua_OnShowActivityDesc", {0, 0});
    host.itemLogic.objects[0].strTip = std::string(2000, 't');
    EXPECT_EQ(host.Tip(1941, 0), std::string(1280, 't'));
    host.itemLogic.objects[0].bHasIcon = false;
    EXPECT_EQ(host.Tip(1941, 0), "");
}

}  // namespace
