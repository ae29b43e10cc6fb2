/*
 * Tests the Orvanet core's fairy refine. A material of kind 0 or kind 1 is used singly or in
 * batches, and the server's result tips are shown. Broadcast tips become a scrolling bar whose
 * lines are kept in Fairy.db, and the prize-list dialog is filled. SetUp puts a settings record in
 * table 92, a world record in table 89 and the prize item's name in place before it loads the
 * core, so each test starts with a loaded core and a cleared recorder. Tests then call the core's
 * Lua functions, send messages 32 and 8, run timed frames and read back event 611, tips, item uses
 * and window layout.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "FileBytes.h"
#include "HostTest.h"
#include "RecordBytes.h"
#include "Velmark/BodyBuilder.h"
#include "tests/Orvanet/WheelEffects.h"
#include "WideText.h"

namespace {

using Lines = std::vector<std::string>;

// All five ids sit in table 92's settings record. The two ids of a kind are counted together as
// that kind's material; kThird is no material and is counted on its own.
constexpr int kSoul0 = 5001;   // kind 0, first and second id
constexpr int kSoul0b = 5002;
constexpr int kSpirit1 = 5003; // kind 1
constexpr int kSpirit1b = 5004;
constexpr int kThird = 5005;
// SetUp names this item "Sword"; broadcasts and result tips give it as a number.
constexpr int kPrizeItem = 20747625;
// The core reads this file when it loads and writes it when it is released.
constexpr const char* kFilePath = "Config/Original/Fairy.db";
constexpr const char* kViewRect = "UI.gameui.FairySmelt.ViewRect";
constexpr const char* kList2 = "UI.gameui.FairySmelt.ViewRect.ItemList2";
constexpr const char* kBar = "UI.gameui.FairySmelt.ViewBar";
constexpr const char* kBarContent = "UI.gameui.FairySmelt.ViewBar.Content";

// A Fairy.db image: the magic, a version, a count and 260-byte fields.
std::vector<uint8_t> FairyFile(int nVersion, int nCount, const std::vector<std::vector<uint8_t>>& fields)
{
    // The header takes 17 bytes: the magic at 0, a zero at 8, the version at 9 and the count at
    // 13. Fields start at byte 17; each is padded with zeros to 260 bytes, so a field of exactly
    // 260 bytes has no terminator.
    BodyBuilder file;
    file.Text(0, "Zk7Fairy").U8(8, 0).I32(9, nVersion).I32(13, nCount);
    std::vector<uint8_t> bytes = file.Bytes();
    for (const std::vector<uint8_t>& field : fields) {
        std::vector<uint8_t> padded = field;
        padded.resize(260, 0);
        bytes.insert(bytes.end(), padded.begin(), padded.end());
    }
    return bytes;
}

// The core with its fairy call: materials 5001/5002 (kind 0) and 5003/5004
// (kind 1), prize lists 801 and 802, worlds in table 89.
class FairyCallTest : public HostTest
{
protected:
    void SetUp() override
    {
        BodyBuilder config;
        // The record starts with 21, holds the five item ids from byte 2 and the prize lists 801
        // and 802 from byte 22; the byte at 41 makes it the 42 bytes the table is declared with.
        config.U16(0, 21).I32(2, kSpirit1b).I32(6, kSoul0b).I32(10, kThird).I32(14, kSpirit1).I32(18, kSoul0);
        config.I32(22, 801).I32(26, 802).U8(41, 0);
        host.resourceMgr.AddTable(92, 42).AddRecord(config.Bytes());
        BodyBuilder world;
        // World 1, zone 2, with the names W and Z at bytes 2 and 34; a broadcast beginning "12"
        // picks this record.
        world.U8(0, 1).U8(1, 2).Text(2, "W").Text(34, "Z").U8(65, 0);
        host.resourceMgr.AddTable(89, 66).AddRecord(world.Bytes());
        host.itemLogic.itemNames[kPrizeItem] = "Sword";
        LoadCore();
    }
    void LoadCore()
    {
        host.effectMgr.missing.insert("TX62_16800.eff");  // the prayer tree's lasting highlight stays out of the effects seen
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }

    // The bag holds count items of the type, the first of them in the slot.
    void Hold(int nType, int nSlot, int nCount)
    {
        // The slot goes into both the type map and the bag, and the count is kept apart, so Drop
        // removes the type and its count while the bag entry stays.
        host.itemLogic.heldTypes[nType] = nSlot;
        host.itemLogic.Hold(1, nSlot, nType, nCount);
        host.itemLogic.typeCounts[nType] = nCount;
    }
    void Drop(int nType)
    {
        host.itemLogic.heldTypes.erase(nType);
        host.itemLogic.typeCounts.erase(nType);
    }

    // A system tip of message 32 (kind 27) with its text from byte 53.
    int SystemTip(int nTipId, const std::string& strText)
    {
        BodyBuilder body;
        // Kind 27 sits at byte 0, the tip id at 47 and the zero-ended text from byte 53. Tip 48103
        // carries a refine result and tip 31633 a broadcast.
        body.U16(0, 27).I32(47, nTipId).Text(53, strText).U8(53 + strText.size(), 0);
        return host.Message(32, body.Bytes());
    }
    void Broadcast(const std::string& strName, const std::string& strNum = "x2")
    {
        SystemTip(31633, "12 " + strName + " 20747625 " + strNum);
    }

    LuaValue Lua(const char* szName, std::initializer_list<LuaArg> args = {}) { return host.CallLua(szName, args); }

    Lines TipTexts() const
    {
        Lines texts;
        for (const ShownTip& tip : host.recorder.tips)
            texts.push_back(tip.strText);
        return texts;
    }
    double LayoutOf(const char* szWindow, int nIndex) { return host.gameUI.Window(szWindow).layout[nIndex]; }
    void SetLayout(const char* szWindow, int nIndex, double dValue) { host.gameUI.Window(szWindow).layout[nIndex] = dValue; }

    // Each line ends in three spaces; with the 62-byte kWideName it is 116 bytes long.
    static std::string Line(const std::string& strName, const std::string& strNum = "x2")
    {
        return "/C30恭喜/C28【W】【Z】/C30的玩家/C16" + strName + "/C30获得Sword" + strNum + "   ";
    }
};

// One refine: 1000 ms of effect, the item used, the server's answer shown
// for 1500 ms, then the next of the run.
TEST_F(FairyCallTest, ABatchUsesOneMaterialAStepAndShowsEachAnswer)
{
    Hold(kSoul0, 4, 10);
    Lua("lua_BatchUseItem", {0});
    // Kind 5 of event 611 gives the material kind, its held count and the run's remaining amount,
    // here 10 and 10.
    EXPECT_EQ(Fired(611), (Lines{"5, 0, 10, 10"}));

    // The effect lasts 1000 ms: nothing is used at 999, and at 1000 the item in bag 1, slot 4 is
    // used.
    host.Frames(1, 999);
    EXPECT_TRUE(host.itemLogic.usedAt.empty());
    host.Frames(1, 1);
    EXPECT_EQ(host.itemLogic.usedAt, (std::vector<std::array<int, 3>>{{1, 4, -1}}));
    EXPECT_EQ(host.itemLogic.useInfoAsks, (std::vector<int>{kSoul0}));

    host.recorder.Clear();
    Lua("lua_UseFairy", {0});
    EXPECT_EQ(TipTexts(), (Lines{"正在炼化中"}));

    host.itemLogic.typeCounts[kSoul0] = 9;
    // The result shows for 1500 ms, then the run goes on with the new count: 9 held and 9 left.
    EXPECT_EQ(SystemTip(48103, "20747625 3?"), 0);
    host.Frames(1, 1499);
    EXPECT_EQ(Fired(611), (Lines{"2, 'Sword', 3"}));
    host.Frames(1, 1);
    EXPECT_EQ(Fired(611), (Lines{"2, 'Sword', 3", "5, 0, 9, 9"}));
    // The next step waits out its own 1000 ms effect, so there is no second use yet.
    EXPECT_EQ(host.itemLogic.usedAt.size(), 1u);
}

// More than 6000 ms without an answer: back to idle with the run's amount,
// which the next idle frame carries on.
TEST_F(FairyCallTest, WithoutAnAnswerForMoreThanSixSecondsTheRunCarriesOn)
{
    Hold(kSoul0, 4, 10);
    Lua("lua_BatchUseItem", {0});
    host.Frames(1, 1000);
    host.Frames(1, 6000);
    host.Frames(1, 0);
    host.recorder.Clear();
    Lua("lua_UseFairy", {1});
    EXPECT_EQ(TipTexts(), (Lines{"正在炼化中"}));  // still waiting at exactly 6000 ms

    host.recorder.Clear();
    // One more millisecond ends the wait with no UI event. The following frame starts the next
    // step, with 10 still held and 9 left.
    host.Frames(1, 1);
    EXPECT_TRUE(host.recorder.ui.empty());
    host.Frames(1, 0);
    EXPECT_EQ(Fired(611), (Lines{"5, 0, 10, 9"}));
}

TEST_F(FairyCallTest, AResultTipGivesAtLeastOneOfItsItem)
{
    // The count is read from the text after the item id and is at least 1: 0 and -4 become 1, and
    // 99999999999 is held to 2147483647. Without an item id the name is empty.
    const struct { const char* szText; const char* szFired; } kCases[] = {
        {"20747625 3?", "2, 'Sword', 3"},
        {"", "2, '', 1"},                      // nothing to drop, no numbers
        {"20747625 0 ", "2, 'Sword', 1"},
        {"20747625 -4.", "2, 'Sword', 1"},
        {"20747625 99999999999 ", "2, 'Sword', 2147483647"},
        {"x", "2, '', 1"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szText);
        host.recorder.Clear();
        SystemTip(48103, c.szText);
        EXPECT_EQ(Fired(611), (Lines{c.szFired}));
    }
}

TEST_F(FairyCallTest, RefinesAreRefusedWithATipWhenMaterialsAreShort)
{
    // Only kind 1 is held, 5 of one id and 4 of the other. Kind 0 has none, and the 9 of kind 1
    // fall short of the 10 a batch needs.
    Hold(kSpirit1, 2, 5);
    Hold(kSpirit1b, 3, 4);
    const struct { const char* szFunction; int nKind; const char* szTip; } kCases[] = {
        {"lua_UseFairy", 0, "神之魄不足，无法炼化"},
        {"lua_BatchUseItem", 0, "神之魄不足10个，无法炼化"},
        {"lua_BatchUseItem", 1, "仙之魂不足10个，无法炼化"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szFunction);
        host.recorder.Clear();
        Lua(c.szFunction, {c.nKind});
        EXPECT_EQ(TipTexts(), (Lines{c.szTip}));
        EXPECT_TRUE(host.recorder.ui.empty());
    }
    host.recorder.Clear();
    // A kind of 2, a second argument or no argument leaves the call without a tip or a UI event.
    Lua("lua_UseFairy", {2});
    Lua("lua_UseFairy", {1, 1});
    Lua("lua_UseFairy");
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_TRUE(host.recorder.ui.empty());

    Lua("lua_UseFairy", {1});  // the second id is held as well
    EXPECT_EQ(Fired(611), (Lines{"5, 1, 9, 1"}));
}

TEST_F(FairyCallTest, ARunEndsWhenItsMaterialsAreGoneOrMayNotBeUsed)
{
    Hold(kSoul0b, 6, 10);
    Lua("lua_BatchUseItem", {0});
    host.Frames(1, 1000);
    SystemTip(48103, "20747625 1?");
    host.Frames(1, 1500);
    // The material is dropped between steps, so the next step ends the run with a tip instead of
    // using an item.
    Drop(kSoul0b);
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(TipTexts(), (Lines{"神之魄不足，无法继续批量炼化"}));
    host.Frames(1, 5000);
    EXPECT_TRUE(host.recorder.ui.empty());  // idle, nothing left of the run

    Hold(kSoul0b, 6, 10);
    // With bCanUse false the run reports 3, 10, 0, 0 after its effect and uses nothing, so the
    // first run's single use stays the only one.
    host.itemLogic.bCanUse = false;
    Lua("lua_BatchUseItem", {0});
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(Fired(611), (Lines{"3, 10, 0, 0"}));
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(host.itemLogic.usedAt.size(), 1u);
    Lua("lua_UseFairy", {0});
    EXPECT_EQ(Fired(611).back(), "5, 0, 10, 1");  // idle again
}

TEST_F(FairyCallTest, Code24900OfMessage8EndsTheRun)
{
    Hold(kSoul0, 4, 10);
    Lua("lua_BatchUseItem", {0});
    host.Frames(1, 1000);
    // Code 24901 leaves the run going; 24900 ends it, and 6000 ms then pass without a UI event.
    host.Message(8, BodyBuilder().I16(0, 24901).Bytes());
    Lua("lua_UseFairy", {0});
    EXPECT_EQ(TipTexts(), (Lines{"正在炼化中"}));
    host.Message(8, BodyBuilder().I16(0, 24900).Bytes());
    host.recorder.Clear();
    host.Frames(3, 2000);
    EXPECT_TRUE(host.recorder.ui.empty());
    Lua("lua_UseFairy", {0});
    EXPECT_EQ(Fired(611), (Lines{"5, 0, 10, 1"}));
}

TEST_F(FairyCallTest, TheHostAsksWhichItemsAreMaterialsAndTellsOfCountChanges)
{
    // Event 3300 of kind 5 answers 1 for the four material ids, and 0 for kThird, 0 and 1.
    for (int nType : {kSoul0, kSoul0b, kSpirit1, kSpirit1b})
        EXPECT_EQ(host.Event(3300, 5, 0, 0, nType), 1) << nType;
    for (int nType : {kThird, 0, 1})
        EXPECT_EQ(host.Event(3300, 5, 0, 0, nType), 0) << nType;
    Hold(kSoul0, 1, 3);
    Hold(kSoul0b, 2, 4);
    Hold(kSpirit1b, 3, 5);
    Hold(kThird, 4, 6);
    // Kind 12 reports the counts: 3 + 4 of kind 0 make 7, kind 1 has 5 and kThird has 6.
    EXPECT_EQ(host.Event(3300, 12), 0);
    EXPECT_EQ(Fired(611), (Lines{"3, 7, 5, 6"}));
}

// The bar shows the newest lines and starts again once its content passed.
TEST_F(FairyCallTest, ABroadcastBecomesAColouredLineOnTheBar)
{
    Broadcast("Bob");
    EXPECT_EQ(Fired(611), (Lines{"6, '" + Line("Bob") + "'"}));
    // While the bar runs, lua_MakeBroadCast returns nil.
    EXPECT_EQ(Lua("lua_MakeBroadCast").eType, LuaValue::kNil);  // already running

    SystemTip(31633, "13 Eve 20747625 x1");  // no such world and zone
    Broadcast("Ann");                         // shows at the next start
    EXPECT_EQ(Fired(611).size(), 1u);

    SetLayout(kBar, 0, 10);
    SetLayout(kBar, 2, 200);
    SetLayout(kBarContent, 2, 100);
    host.Frames(1, 1000);
    // After 1000 ms the content has moved 48 pixels from 210, which is the bar's 10 plus its 200.
    EXPECT_EQ(LayoutOf(kBarContent, 0), 10 + 200 - 48);
    host.Frames(1, 5250);  // 300 pixels: not yet past
    EXPECT_EQ(Fired(611).size(), 1u);
    host.Frames(1, 21);
    // The restarted bar puts the newest line first: Ann, then Bob.
    EXPECT_EQ(Fired(611).back(), "6, '" + Line("Ann") + Line("Bob") + "'");
}

// Tables of shorter records than the fairy call reads count as missing.
// 31 two-byte characters, the most of a name that fits its 63 bytes
const std::string kWideName = WideText(31);

TEST_F(FairyCallTest, ABroadcastLineCutToItsLengthKeepsOnlyWholeCharacters)
{
    // The 31 wide characters and the extra one take 64 bytes; a cut at 63 would split that last
    // character, so it is dropped whole.
    const struct { std::string strName, strNum, strLine; } kCases[] = {
        {kWideName + "张", "x2", Line(kWideName)},                    // the name word is cut to 63 bytes
        // the line is cut to 127 bytes, where the count text's 15th character would begin
        {std::string(49, 'N'), WideText(15), Line(std::string(49, 'N'), WideText(15)).substr(0, 126)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strName);
        // Each case reloads the core over an empty version-2 file, so the list starts empty.
        host.Release(COrvanet::GetSingletonPtr());
        WriteFile(kFilePath, FairyFile(2, 0, {}));
        LoadCore();
        Broadcast(c.strName, c.strNum);
        EXPECT_EQ(Fired(611), (Lines{"6, '" + c.strLine + "'"}));
    }
}

TEST_F(FairyCallTest, TheBarCutToItsLengthKeepsOnlyWholeCharacters)
{
    // Fifty long lines are more than the bar holds; a bar width of 10 lets the first 1000 ms frame
    // pass the empty content and build the bar.
    for (int i = 0; i < 50; ++i)
        Broadcast(kWideName);
    SetLayout(kBar, 2, 10);
    host.Frames(1, 1000);
    // 43 lines of 116 bytes, and of the next the bytes before 的, which would end at 5016
    std::string strBar;
    for (int i = 0; i < 43; ++i)
        strBar += Line(kWideName);
    EXPECT_EQ(Fired(611).back(), "6, '" + strBar + "/C30恭喜/C28【W】【Z】/C30'");
}

TEST_F(FairyCallTest, TablesOfShorterRecordsAreTakenAsMissing)
{
    // World records of 2 bytes lack the names at bytes 2 and 34, so the broadcast shows nothing.
    host.resourceMgr.AddTable(89, 2).AddRecord({1, 2});  // world 1, zone 2, without their names
    Broadcast("Bob");
    EXPECT_TRUE(Fired(611).empty());

    // List 801 is followed from byte 5 by ten pairs, each a 4-byte id and a 1-byte count; an
    // eleventh id would start at byte 55 and run past the 56-byte record, so the table counts as
    // missing.
    RecordBytes list(56);
    list.Int(0, 801, 4);
    for (size_t k = 0; k < 10; ++k)
        list.Int(5 + 5 * k, 7001, 4).Int(9 + 5 * k, 1, 1);
    list.Int(55, 1, 1);  // an eleventh id begins in the record's last byte
    host.resourceMgr.AddTable(78, 56).AddRecord(list.Bytes());
    EXPECT_EQ(Lua("lua_GetFairyInfo").eType, LuaValue::kNil);
    EXPECT_TRUE(host.itemLogic.objects.empty());

    host.Release(COrvanet::GetSingletonPtr());
    // A 20-byte settings record is shorter than the 42 bytes the core reads, so no material is
    // counted even though 3 of kSoul0 are held.
    host.resourceMgr.AddTable(92, 20).AddRecord(RecordBytes(20).Int(0, 21, 2).Int(18, kSoul0, 2).Bytes());
    host.resourceMgr.AddTable(78, 165);
    Hold(kSoul0, 1, 3);
    LoadCore();
    ASSERT_TRUE(host.RunLua("info = lua_GetFairyInfo()"));
    EXPECT_EQ(host.EvalLua("info.nCountItem1").dNumber, 0);  // no materials without the settings
}

TEST_F(FairyCallTest, TheListKeepsFiftyOneLinesAndTheBarTheNewestFifty)
{
    // Of the 52 lines the list keeps 51 and drops P0, and the bar shows the newest 50, from P51
    // down to P2.
    for (int i = 0; i < 52; ++i)
        Broadcast(Numbered("P", i));
    SetLayout(kBar, 2, 10);
    host.Frames(1, 1000);  // past the empty content: starts again
    std::string strBar;
    for (int i = 51; i >= 2; --i)
        strBar += Line(Numbered("P", i));
    EXPECT_EQ(Fired(611).back(), "6, '" + strBar + "'");

    host.Release(COrvanet::GetSingletonPtr());
    const std::vector<uint8_t> file = ReadFile(kFilePath);
    // The 51 kept lines follow the 17-byte header newest first, with P51 in field 0 and P1 in
    // field 50.
    ASSERT_EQ(file.size(), 17u + 51 * 260);
    EXPECT_EQ(BodyReader(file.data(), file.size()).I32(13), 51);
    EXPECT_EQ(BodyReader(file.data(), file.size()).Text(17, 260), Line("P51"));
    EXPECT_EQ(BodyReader(file.data(), file.size()).Text(17 + 50 * 260, 260), Line("P1"));
}

TEST_F(FairyCallTest, AnEmptyListMakesNoBar)
{
    EXPECT_EQ(Lua("lua_MakeBroadCast").eType, LuaValue::kNil);
    host.Frames(1, 100000);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(FairyCallTest, TheFileOfAnotherVersionIsIgnoredAndWrittenAsVersionTwo)
{
    host.Release(COrvanet::GetSingletonPtr());
    // A version-1 file is read as empty and, on release, replaced by a version-2 file with no
    // lines.
    WriteFile(kFilePath, FairyFile(1, 1, {{'o', 'l', 'd'}}));
    LoadCore();
    EXPECT_EQ(Lua("lua_MakeBroadCast").eType, LuaValue::kNil);
    host.Release(COrvanet::GetSingletonPtr());
    EXPECT_EQ(ReadFile(kFilePath), FairyFile(2, 0, {}));
}

TEST_F(FairyCallTest, TextsRoundTripAndAFieldWithoutAZeroGivesItsFirst259Bytes)
{
    host.Release(COrvanet::GetSingletonPtr());
    const std::string strLong(259, 'a');
    std::vector<uint8_t> unterminated(260, 'b');
    // The count says five but only three fields follow; those three are read and written back with
    // a count of 3. The 260-byte field of 'b' gives its first 259 bytes and is stored that way,
    // and lua_MakeBroadCast joins the lines in file order.
    WriteFile(kFilePath, FairyFile(2, 5, {std::vector<uint8_t>(strLong.begin(), strLong.end()), unterminated,
                                          {'c'}}));  // five announced, three there
    LoadCore();
    EXPECT_EQ(Lua("lua_MakeBroadCast").strText, strLong + std::string(259, 'b') + "c");

    host.Release(COrvanet::GetSingletonPtr());
    std::vector<uint8_t> cut(259, 'b');
    EXPECT_EQ(ReadFile(kFilePath),
              FairyFile(2, 3, {std::vector<uint8_t>(strLong.begin(), strLong.end()), cut, {'c'}}));
}

TEST_F(FairyCallTest, AStoredFieldWithoutAZeroKeepsOnlyWholeCharacters)
{
    host.Release(COrvanet::GetSingletonPtr());
    const std::string strField = WideText(130);
    WriteFile(kFilePath, FairyFile(2, 1, {std::vector<uint8_t>(strField.begin(), strField.end())}));
    LoadCore();
    // 130 two-byte characters fill the 260-byte field with no zero. A cut at 259 bytes would end
    // inside the 130th character, so 258 bytes are kept.
    EXPECT_EQ(Lua("lua_MakeBroadCast").strText, strField.substr(0, 258));
}

TEST_F(FairyCallTest, TheDialogFillsItsPrizeListsOnce)
{
    BodyBuilder list1;
    // List 801 holds 7001 with 3 and 7002 with 1, and list 802 holds 7003 with 2; the byte at 164
    // gives each record 165 bytes.
    list1.I32(0, 801).I32(5, 7001).U8(9, 3).I32(10, 7002).U8(14, 1).U8(164, 0);
    BodyBuilder list2;
    list2.I32(0, 802).I32(5, 7003).U8(9, 2).U8(164, 0);
    SimDataTable& prizes = host.resourceMgr.AddTable(78, 165);
    prizes.AddRecord(list1.Bytes());
    prizes.AddRecord(list2.Bytes());
    Hold(kSoul0, 1, 3);
    Hold(kThird, 2, 8);

    ASSERT_TRUE(host.RunLua("info = lua_GetFairyInfo()"));
    EXPECT_EQ(host.EvalLua("info.nCount1").dNumber, 2);
    EXPECT_EQ(host.EvalLua("info.nCount2").dNumber, 1);
    // Kind 0 counts the 3 of kSoul0, kind 1 has nothing, and kThird has its 8.
    EXPECT_EQ(host.EvalLua("info.nCountItem1").dNumber, 3);
    EXPECT_EQ(host.EvalLua("info.nCountItem2").dNumber, 0);
    EXPECT_EQ(host.EvalLua("info.nCountItem3").dNumber, 8);
    // A second call makes no new objects: the three prizes stay three, and object 0 has 3, its
    // count, in property 2.
    Lua("lua_GetFairyInfo");
    ASSERT_EQ(host.itemLogic.objects.size(), 3u);
    EXPECT_EQ(host.itemLogic.objects[0].props[2], 3);

    host.WidgetWindow(1861).rect = {50, 60, 30, 30};
    host.Draw(1861, 1);
    host.Draw(1861, 2);
    host.Draw(1862, 0);
    EXPECT_EQ(host.itemLogic.objects[1].nIconDraws, 1);
    EXPECT_EQ(host.itemLogic.objects[2].nIconDraws, 1);
    ASSERT_EQ(host.images.draws.size(), 2u);
    // The image is drawn 5 pixels up and left of the cell's 50, 60.
    EXPECT_EQ(host.images.draws[0].nX, 45);
    EXPECT_EQ(host.images.draws[0].nY, 55);
    EXPECT_EQ(host.Tip(1861, 0), "item 7001");
    // List 802 has one prize, so its cell 1 gives an empty tooltip.
    EXPECT_EQ(host.Tip(1862, 1), "");

    // The view is handed the tooltip context, and its text is copied as well.
    SimItemObject& item = host.itemLogic.objects[0];
    item.bWritesTip = false;
    EXPECT_EQ(host.Tip(1861, 0), "item 7001");
    EXPECT_NE(item.tipContexts.back(), nullptr);
}

TEST_F(FairyCallTest, TheShownListScrollsOnceAFrameWithinItsView)
{
    host.resourceMgr.AddTable(78, 165);
    Lua("lua_GetFairyInfo");
    Lua("lua_ShowFairyItemType", {1});
    SetLayout(kViewRect, 0, 300);
    SetLayout(kList2, 2, 600);  // offsets from -149 to 0
    Lua("lua_StartFairyRight");
    for (int i = 0; i < 8; ++i)
        Lua("lua_DoFairyRightMove");
    // One step takes more than 20 ms; the first comes at 21 ms and moves the list 15 pixels.
    host.Frames(1, 20);
    EXPECT_EQ(host.gameUI.Window(kList2).layout.count(0), 0u);  // 20 ms is not yet a step
    host.Frames(1, 1);
    EXPECT_EQ(LayoutOf(kList2, 0), 300 - 15);
    // A 100 ms frame still makes only one step.
    host.Frames(1, 100);  // one move a frame
    EXPECT_EQ(LayoutOf(kList2, 0), 300 - 30);
    // Twenty 25 ms frames would carry the list further, but it stops at its end of -149.
    host.Frames(20, 25);
    EXPECT_EQ(LayoutOf(kList2, 0), 300 - 149);
    Lua("lua_StartFairyLeft");
    // Moving left, the list goes 3 pixels in three frames, and lua_StopFairyMove keeps it there.
    host.Frames(3, 25);
    EXPECT_EQ(LayoutOf(kList2, 0), 300 - 146);
    Lua("lua_StopFairyMove");
    host.Frames(3, 25);
    EXPECT_EQ(LayoutOf(kList2, 0), 300 - 146);
}

TEST_F(FairyCallTest, TheOpenDialogTogglesAndItsEffectsFollowTheirCells)
{
    host.resourceMgr.AddTable(78, 165);
    Lua("lua_GetFairyInfo");
    // Opening the dialog starts two effects besides the wheel's. Kind 4 of event 611 then switches
    // from 1 to 0 after each run of five 1001 ms frames.
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 2u);
    host.Frames(5, 1001);
    host.Frames(5, 1001);
    EXPECT_EQ(Fired(611), (Lines{"4, 1", "4, 0"}));

    Hold(kSoul0, 1, 1);
    Lua("lua_UseFairy", {0});
    host.WidgetWindow(1901).rect = {0, 0, 100, 40};
    host.Draw(1901, 0);
    // Drawing cell 1901, 100 pixels wide, moves every effect other than TX62_31160.eff to x 50,
    // the cell's middle.
    for (const SimEffectMgr::Shown& shown : EffectsBesidesTheWheel(host.effectMgr)) {
        const bool bMoved = shown.strFile != "TX62_31160.eff";
        EXPECT_EQ(shown.nX, bMoved ? 50 : 0) << shown.strFile;
    }
    Lua("lua_CloseFairy");
    // Closing the dialog removes its effects and stops the toggling.
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    host.recorder.Clear();
    host.Frames(2, 5001);
    EXPECT_TRUE(Fired(611).empty());  // closed: no toggling
}

}  // namespace
