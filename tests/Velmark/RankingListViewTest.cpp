/*
 * Tests how the ranking list view draws rows of each list type into cells of widgets 1500 and
 * 1501. It covers column positions and widths, text style, names cut to whole characters,
 * durations, flag images, and the properties set for the drawn row. Lists are filled directly
 * through SetList and chosen with the Lua call lua_Ranking_SetCurListType. Rows are drawn either
 * by host.Draw or straight through OnDrawItem, and Cells then reads back and clears what the
 * display recorded.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "Velmark/BodyBuilder.h"
#include "Velmark/RankingFixture.h"
#include "WideText.h"

namespace {

constexpr int kLeft = 1000;
constexpr int kTop = 500;
const char* const kImageOn = "Res\\UIRes\\Ranking\\FlagOn.gsa";
const char* const kImageOff = "Res\\UIRes\\Ranking\\FlagOff.gsa";

// Fills only the GID, the name (copied up to the name width) and the two values; every other field
// keeps its default.
stRankEntry Row(int64_t nGid, const char* szName, int nValue1 = 0, int nValue2 = 0)
{
    stRankEntry entry;
    entry.nGid = nGid;
    std::strncpy(entry.szName, szName, kRankNameWidth);
    entry.nValue1 = nValue1;
    entry.nValue2 = nValue2;
    return entry;
}

class RankingListViewTest : public RankingHostTest
{
protected:
    void SetUp() override
    {
        RankingHostTest::SetUp();
        // Both list widgets get the same rectangle, so x values in Cells are offsets from kLeft
        // for either one.
        for (int nWidget : {1500, 1501})
            host.WidgetWindow(nWidget).rect = {kLeft, kTop, 600, 24};
        host.loginMgr.kindNames[2] = "武者";
        // A byKind byte of 253 shows kind name -3, so the view reads that byte as signed.
        host.loginMgr.kindNames[-3] = "长老";
    }

    // The rows a list receives, numbered as its reply would leave them.
    void SetList(int nType, const std::vector<stRankEntry>& rows)
    {
        // EmptyList clears the list and returns it so rows can be assigned. FinishRankList then
        // completes it the way a reply would, which numbers the rows.
        Ranking().EmptyList(nType).entries = rows;
        Ranking().FinishRankList(static_cast<uint8_t>(nType), -1);
    }

    void ShowType(int nType) { host.CallLua("lua_Ranking_SetCurListType", {nType}); }

    // The cells drawn as "x,width text", x from the cell's left.
    std::vector<std::string> Cells()
    {
        std::vector<std::string> cells;
        for (const SimDisplay::Text& text : host.display.texts)
            cells.push_back(std::to_string(text.nX - kLeft) + "," + std::to_string(text.nWidth) + " " + text.strText);
        // Clearing means each call sees only the texts drawn since the previous call.
        host.display.texts.clear();
        return cells;
    }

    std::vector<std::string> Columns()
    {
        std::vector<std::string> columns;
        for (const std::string& strCell : Cells())
            columns.push_back(strCell.substr(0, strCell.find(' ')));
        return columns;
    }

    std::string Var(int nWidget, int nVarId)
    {
        const auto& vars = host.WidgetWindow(nWidget).vars;
        auto it = vars.find(nVarId);
        // A missing property reads as <unset>, which is distinct from the empty value a bad row
        // leaves.
        return it == vars.end() ? "<unset>" : it->second.strValue;
    }

    int DrawDirect(int nWidget, int nCell)
    {
        stCellDrawCtx cell{};
        cell.rect = {kLeft, kTop, 600, 24};
        cell.nWidgetId = nWidget;
        cell.nCellIndex = nCell;
        // Calls the draw handler directly, without host.Draw, so that its return value can be
        // checked.
        return Ranking().OnDrawItem(cell, &host.WidgetWindow(nWidget));
    }
};

TEST_F(RankingListViewTest, ACharacterRowShowsTheDurationOnlyInListOne)
{
    stRankEntry entry = Row(8001, "alpha", 7, 3725);
    // byKind 2 picks the kind name, byFlag 1 picks the "on" flag image, and nExtra 77 matches the
    // GID whose rank text the reply below supplies.
    entry.byKind = 2;
    entry.byFlag = 1;
    entry.nExtra = 77;
    SetList(1, {entry});
    SetList(3, {entry});
    // A block reply with 2 at byte 2 carries rank texts: count 1 at byte 6, then GID 77 and its
    // text.
    host.Message(157, BodyBuilder(6 + 801).I32(2, 2).U8(6, 1).I64(7, 77).Text(15, "状元").Bytes());

    host.Draw(1501, 0);
    // In list 1, nValue1 7 is shown plainly and nValue2 3725 as a duration. List 3 swaps them,
    // showing 3725 raw and 7 last.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1,77 1", "77,86 alpha", "237,72 武者", "385,85 状元", "311,72 7",
                                                 "472,105 1小时2分钟"}));
    ShowType(3);
    host.Draw(1501, 0);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1,77 1", "77,86 alpha", "237,72 武者", "385,85 状元",
                                                 "311,72 3725", "472,105 7"}));
    // One flag image per draw; the first is the "on" image at x +188, y +4.
    ASSERT_EQ(host.images.draws.size(), 2u);
    EXPECT_EQ(host.images.draws[0].strPath, kImageOn);
    EXPECT_EQ(host.images.draws[0].nX, kLeft + 188);
    EXPECT_EQ(host.images.draws[0].nY, kTop + 4);
    // Property 502 holds the drawn row's GID and property 500 its name.
    EXPECT_EQ(Var(1501, 502), "8001");
    EXPECT_EQ(Var(1501, 500), "alpha");
}

TEST_F(RankingListViewTest, TextsAreDrawnInOneStyleTwoPixelsBelowTheCellsTop)
{
    SetList(1, {Row(1, "a")});
    host.Draw(1501, 0);
    ASSERT_FALSE(host.display.texts.empty());
    for (const SimDisplay::Text& text : host.display.texts) {
        EXPECT_EQ(text.nY, kTop + 2);
        EXPECT_EQ(text.nHeight, 20);
        EXPECT_EQ(text.nFontSize, 12);
        EXPECT_EQ(text.nValue, 0);
        EXPECT_EQ(text.uColor, 0xFFE1E1E1u);
        EXPECT_EQ(text.nAlign, 5);
    }
}

TEST_F(RankingListViewTest, EachTypeDrawsItsOwnColumns)
{
    // Each type has its own column layout. An empty vector means the type draws no text but still
    // sets property 502.
    const struct { int nType; std::vector<std::string> columns; } kCases[] = {
        {71, {"1,80", "80,108", "188,108", "296,85"}},
        {72, {"1,80", "80,108", "188,108", "296,85"}},
        {73, {"1,50", "50,87", "137,93", "230,76", "307,87"}},
        {74, {}},
        {90, {}},
        {6, {"1,88", "88,148", "237,148", "385,148"}},
        {11, {"1,88", "88,148", "237,148", "385,148"}},
        {33, {"1,126", "126,195", "320,193"}},
        {31, {"1,126", "126,195", "320,193"}},
        {50, {"1,126", "126,195", "320,193"}},
        {51, {"1,99", "99,132", "232,97", "330,96", "426,130"}},
        {54, {"1,85", "85,120", "205,120", "325,120", "445,120"}},
        {56, {}},
        {70, {}},
        {2, {"1,44", "44,87", "131,40", "171,54", "225,85"}},
        {91, {}},
        {99, {}},
        {30, {"1,77", "77,86", "237,72", "385,85", "311,72", "472,105"}},
        {100, {"1,77", "77,86", "237,72", "385,85", "311,72", "472,105"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nType);
        // Each list gets one row with GID 5, so property 502 reads 5 in every case.
        SetList(c.nType, {Row(5, "name", 11, 22)});
        ShowType(c.nType);
        host.Draw(1501, 0);
        EXPECT_EQ(Columns(), c.columns);
        EXPECT_EQ(Var(1501, 502), "5");
    }
}

TEST_F(RankingListViewTest, FamilyListsShowTheirTextOrTheirValue)
{
    stRankEntry entry = Row(5, "clan", 11);
    // Type 34 shows strText in its last column, while type 40 shows nValue1 there.
    entry.strText = "2分5秒";
    SetList(34, {entry});
    SetList(40, {entry});
    ShowType(34);
    host.Draw(1501, 0);
    EXPECT_EQ(Cells().back(), "320,193 2分5秒");
    ShowType(40);
    host.Draw(1501, 0);
    EXPECT_EQ(Cells().back(), "320,193 11");
}

TEST_F(RankingListViewTest, TheDragonHallNameMakesRoomForItsServer)
{
    host.loginMgr.serverNames[9] = "东海";
    stRankEntry entry = Row(5, "hero", 11, 22);
    // Stored as byte 253 and shown through kind name -3.
    entry.byKind = static_cast<uint8_t>(-3);
    // Only the low 32 bits, 0x64 = 100, are shown in the sixth column.
    entry.nExtra = 0x1234567800000064LL;
    // nExtra2 9 picks server name 9, which is appended in brackets to the name.
    entry.nExtra2 = 9;
    entry.strText = "t";
    stRankEntry unknown = entry;
    // Server 4 has no name, so this row's name gets a narrower cell at 61, and the next column
    // moves from 180,40 to 160,60.
    unknown.nExtra2 = 4;
    stRankEntry longName = Row(6, std::string(31, 'n').c_str());
    longName.nExtra2 = 9;
    SetList(55, {entry, unknown, longName});
    ShowType(55);

    host.Draw(1501, 0);
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1,55 1", "40,139 hero(东海)", "180,40 11", "220,60 长老",
                                                 "280,73 22", "353,114 100", "467,98 t"}));
    host.Draw(1501, 1);
    const std::vector<std::string> cells = Cells();
    EXPECT_EQ(cells[1], "61,99 hero");
    EXPECT_EQ(cells[2], "160,60 11");
    // the cell holds 31 characters, so the server's name is cut away
    host.Draw(1501, 2);
    EXPECT_EQ(Cells()[1], "40,139 " + std::string(31, 'n'));
}

TEST_F(RankingListViewTest, ACellCutToItsThirtyOneBytesDrawsOnlyWholeCharacters)
{
    host.loginMgr.serverNames[9] = "一区";
    // Fourteen double-byte characters and the x take 29 bytes and the bracket takes byte 30. The
    // server name's first character would need bytes 31 and 32, so it is dropped whole.
    stRankEntry zoned = Row(5, "张张张张张张张张张张张张张张x");
    zoned.nExtra2 = 9;
    SetList(55, {zoned});
    ShowType(55);
    host.Draw(1501, 0);
    EXPECT_EQ(Cells()[1], "40,139 张张张张张张张张张张张张张张x(");

    // a name that fills its 32-byte field, and a text longer than a cell
    stRankEntry full = Row(6, WideText(16).c_str());
    full.strText = WideText("a", 16);
    SetList(33, {full});
    ShowType(33);
    host.Draw(1501, 0);
    // Each cell keeps 15 of the 16 double-byte characters, because the 16th would end at byte 32,
    // past the 31 a cell holds.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1,126 1", WideText("126,195 ", 15),
                                                 WideText("320,193 a", 15)}));
}

TEST_F(RankingListViewTest, DurationsShowHoursAndMinutesOrLessThanAMinute)
{
    // Seconds become hours and minutes, with leftover seconds dropped, and anything under 60 has
    // its own text. 0xFFFFFFFF s is 1193046 h 28 min 15 s, so the input is taken as unsigned.
    const struct { uint32_t uSeconds; const char* szText; } kCases[] = {
        {3725, "1小时2分钟"}, {3600, "1小时"}, {3599, "59分钟"}, {60, "1分钟"}, {59, "不足1分钟"}, {0, "不足1分钟"},
        {0xFFFFFFFFu, "1193046小时28分钟"},
    };
    for (const auto& c : kCases) {
        char szText[CRankingListView::kCellTextSize];
        CRankingListView::FormatDuration(c.uSeconds, szText);
        EXPECT_STREQ(szText, c.szText) << c.uSeconds;
    }
}

TEST_F(RankingListViewTest, ABadTypeOrRowOfTheListDrawsNothingAndSetsNoProperty)
{
    SetList(3, {Row(1, "a"), Row(2, "b"), Row(3, "c")});
    ShowType(3);
    // Rows -1 and 3 of a three-row list are out of range and return 1.
    for (int nRow : {-1, 3}) {
        SCOPED_TRACE(nRow);
        EXPECT_EQ(DrawDirect(1501, nRow), 1);
    }
    // Types 0, 101 and 12 are rejected the same way, also returning 1.
    for (int nType : {0, 101, 12}) {
        SCOPED_TRACE(nType);
        ShowType(nType);
        EXPECT_EQ(DrawDirect(1501, 0), 1);
    }
    EXPECT_TRUE(host.display.texts.empty());
    EXPECT_TRUE(host.WidgetWindow(1501).vars.empty());
    // Widget 1502 returns 0 and gets no properties.
    EXPECT_EQ(DrawDirect(1502, 0), 0);
    EXPECT_TRUE(host.WidgetWindow(1502).vars.empty());
}

TEST_F(RankingListViewTest, TheNearListDrawsItsRanksAndABadRowEmptiesTheProperties)
{
    BodyBuilder block(6 + CRankingLogic::kRankBlockSize);
    // Inside the block, the near list has its first rank 40 at 14048 and its count 2 at 14050. Its
    // 58-byte rows start at 14051.
    block.I32(2, 1).I16(6 + 14048, 40).U8(6 + 14050, 2);
    for (int i = 0; i < 2; ++i) {
        const size_t nRow = 6 + 14051 + 58 * static_cast<size_t>(i);
        // Kind 2 at +40 and the value at +42, so row 1 holds GID 71, near1 and 299.
        block.I64(nRow, 70 + i).Text(nRow + 8, "near" + std::to_string(i)).U8(nRow + 40, 2).I32(nRow + 42, 300 - i);
    }
    host.Message(157, block.Bytes());

    EXPECT_EQ(DrawDirect(1500, 1), 0);
    // Row 1 of the near list is ranked 40 + 1 = 41.
    EXPECT_EQ(Cells(), (std::vector<std::string>{"1,44 41", "44,87 near1", "131,50 武者", "181,54 299"}));
    EXPECT_EQ(Var(1500, 502), "71");
    EXPECT_EQ(Var(1500, 500), "near1");
    // Row 2 is past the two near rows: nothing is drawn and both properties are set empty rather
    // than left unset.
    EXPECT_EQ(DrawDirect(1500, 2), 0);
    EXPECT_TRUE(Cells().empty());
    EXPECT_EQ(Var(1500, 502), "");
    EXPECT_EQ(Var(1500, 500), "");
}

TEST_F(RankingListViewTest, AThirtyTwoByteNameIsReadByItsWidth)
{
    const std::string strName(32, 'z');
    BodyBuilder body(6);
    // A zone reply with kind 2 and one row, whose 32-byte name runs straight into the value at 62.
    body.I16(0, 0).U8(2, 13).U8(3, 2).U8(4, 0).U8(5, 1);
    // the name runs into the value: no terminator
    body.I64(22, 500).Text(30, strName).I32(62, 90);
    host.Message(49, body.Bytes());
    // The announcement carries all 32 name characters.
    EXPECT_EQ(Fired(415).front(), "71,0,90,'500','" + strName + "',''");
    ShowType(71);
    host.Draw(1501, 0);
    // The cell shows 31 characters, while property 500 keeps all 32.
    EXPECT_EQ(Cells()[1], "80,108 " + strName.substr(0, 31));
    EXPECT_EQ(Var(1501, 500), strName);
}

// Repeats the view setup with the host module named by the parameter hidden before loading.
class RankingWithoutHostModuleTest : public RankingListViewTest, public testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        host.manager.HideHostModule(GetParam());
        RankingListViewTest::SetUp();
    }
};

TEST_P(RankingWithoutHostModuleTest, NothingIsDrawnAndNoPropertySet)
{
    SetList(1, {Row(1, "a")});
    // Without the display or login manager module, drawing returns 0 and does nothing, even for
    // row 5 of a one-row list.
    EXPECT_EQ(DrawDirect(1501, 0), 0);
    EXPECT_EQ(DrawDirect(1501, 5), 0);
    EXPECT_TRUE(host.display.texts.empty());
    EXPECT_TRUE(host.WidgetWindow(1501).vars.empty());
}

INSTANTIATE_TEST_SUITE_P(DisplayOrNetwork, RankingWithoutHostModuleTest, testing::Values("Display", "LoginMgr"));

TEST_F(RankingListViewTest, TheFlagImagesAreMadeOnceAndReleasedWithTheModule)
{
    stRankEntry off = Row(1, "a");
    stRankEntry on = Row(2, "b");
    on.byFlag = 1;
    SetList(1, {off, on});
    // The "off" image is missing during the first draw, so that draw shows no flag.
    host.images.missing.insert(kImageOff);
    host.Draw(1501, 0);
    host.images.missing.clear();
    host.Draw(1501, 0);
    host.Draw(1501, 1);
    host.Draw(1501, 0);
    // Four draw calls give three image draws, because the failed first draw adds none.
    ASSERT_EQ(host.images.draws.size(), 3u);
    EXPECT_EQ(host.images.draws[0].strPath, kImageOff);
    EXPECT_EQ(host.images.draws[1].strPath, kImageOn);
    // Each image is created once, however many times it is drawn.
    EXPECT_EQ(host.images.LiveCount(kImageOn), 1);
    EXPECT_EQ(host.images.LiveCount(kImageOff), 1);
    // Releasing the last loaded game module frees both images.
    host.Release(host.manager.GameModules().back().pModule);
    EXPECT_EQ(host.images.LiveCount(kImageOn), 0);
    EXPECT_EQ(host.images.LiveCount(kImageOff), 0);
}

TEST_F(RankingListViewTest, TheSelectedRowsGidChoosesTheFigureOfCustomBuffer109)
{
    SetList(1, {Row(1234, "a")});
    // Requests the appearance of GID 1234 so that the message 163 reply below is taken as its
    // answer.
    Module().RequestAppearance(1234, 0, true);
    BodyBuilder reply(7 + 106);
    // A 113-byte reply whose entry at byte 7 names GID 1234.
    reply.I16(0, 0).I32(2, 1).U8(6, 1).I64(7, 1234);
    host.Message(163, reply.Bytes());
    // Drawing row 0 makes 1234 the selected GID, whose figure custom buffer 109 then draws.
    host.Draw(1501, 0);
    stCustomBufferItem item{109};
    EXPECT_EQ(Ranking().DrawCustomBuffer(&host.WidgetWindow(1501), &item), 1);
    ASSERT_EQ(host.manager.figures.Live().size(), 1u);
    // Exactly one figure exists, and its frame was drawn.
    EXPECT_FALSE(host.manager.figures.Live()[0]->CallsOf("DrawFrame").empty());
}

}  // namespace
