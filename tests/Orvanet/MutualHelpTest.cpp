/*
 * Tests the mutual-help task board kept by the core module. SetUp builds a task table of ten-int
 * records, a name table and a level factor table, and lua_RefreshTaskInfo turns them into rows
 * that the script reads through lua_GetMutualHelpItemInfo. The tests cover how rows and experience
 * are derived, name cutting, argument checks, state replies of category 23, request bytes, icon
 * drawing and tips, and the order of the core's registered functions.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Shared/UIContexts.h"
#include "BodyBytes.h"
#include "CoreTest.h"
#include "LuaResults.h"
#include "WideText.h"

namespace {

// These are the four row fields LuaTableFields joins, in this order, with commas, as the Info
// strings show.
constexpr std::initializer_list<const char*> kFields = {"actname", "gold", "xp", "btn_issue"};

// Builds one task record: a 16-bit key followed by exactly ten 32-bit ints, padded with zeros or
// cut. Each record is therefore 2 + 40 = 42 bytes, the size table 92 is given.
BodyBytes TenInts(int nKey, std::vector<int> values)
{
    BodyBytes record;
    record.U16(nKey);
    values.resize(10);
    for (int n : values)
        record.I32(n);
    return record;
}

// A reply of category 23 with the ten task states and the values A and B.
std::vector<uint8_t> StatesReply(int nResult, int nSubType, std::vector<int> states, int nA, int nB)
{
    BodyBytes body;
    body.U8(23).U16(nResult).U8(nSubType);
    // States are padded to ten, so A and B always land after the same forty bytes.
    states.resize(10);
    for (int n : states)
        body.I32(n);
    return body.I32(nA).I32(nB).bytes;
}

class MutualHelpTest : public CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        // Key 30 holds the ids, 31 the gold, 32 the base experience and 33 the item ids, all
        // indexed alike. Ids 5, 7 and 9 sit at indices 0, 2 and 5, giving gold 100, 300 and 600,
        // base xp 10, 30 and 60, and items 7005, 7007 and 7009. The duplicate 5 and the ids 0 and
        // -1 make no rows.
        SimDataTable& tasks = host.resourceMgr.AddTable(92, 42);
        tasks.AddRecord(TenInts(30, {5, 0, 7, 5, -1, 9}).bytes);
        tasks.AddRecord(TenInts(31, {100, 200, 300, 400, 500, 600}).bytes);
        tasks.AddRecord(TenInts(32, {10, 20, 30, 40, 50, 60}).bytes);
        tasks.AddRecord(TenInts(33, {7005, 7000, 7007, 7055, 7001, 7009}).bytes);
        // Name records are 400 bytes: the id, 352 zero bytes, then a 44-byte name field starting
        // at offset 356.
        SimDataTable& names = host.resourceMgr.AddTable(21, 400);
        AddName(names, 5, "送信");
        AddName(names, 7, std::string(40, 'n'));  // longer than a name keeps
        // The factor record is 608 bytes: 3242 and 0, then 150 ints running from 100 to 249.
        BodyBytes factors;
        factors.I32(3242).I32(0);
        for (int i = 0; i < 150; ++i)
            factors.I32(100 + i);
        host.resourceMgr.AddTable(73, 608).AddRecord(factors.bytes);
    }
    static void AddName(SimDataTable& names, int nId, const std::string& strName)
    {
        names.AddRecord(BodyBytes().I32(nId).Zeros(352).Text(strName, 44).bytes);
    }
    void Refresh() { host.CallLua("lua_RefreshTaskInfo"); }
    std::string Info(const std::string& strArgs)
    {
        return LuaTableFields(host, "lua_GetMutualHelpItemInfo(" + strArgs + ")", kFields);
    }
    void SetLevel(int nLevel) { host.actorMgr.mainActor.attrs[103] = nLevel; }
    // Reads the btn_issue field of one row as an int.
    int State(int nRow)
    {
        return static_cast<int>(host.EvalLua("lua_GetMutualHelpItemInfo(" + std::to_string(nRow) + ").btn_issue").dNumber);
    }
};

TEST_F(MutualHelpTest, RowsComeFromTheTableOncePerPositiveUniqueId)
{
    SetLevel(-1);  // the record's first int, 3242, is the factor
    Refresh();
    EXPECT_EQ(Core()->GetMutualHelp().GetTaskCount(), 3);  // 5, 7 and 9
    // The base xp of 10 times the factor 3242 gives 32420.
    EXPECT_EQ(Info("0"), "送信,100,32420,0");
    // The 40-byte name comes back cut to 30 bytes, and 30 times 3242 gives 97260.
    EXPECT_EQ(Info("1"), std::string(30, 'n') + ",300,97260,0");
    EXPECT_EQ(Info("2"), ",600,194520,0");  // no name record
    ASSERT_EQ(host.itemLogic.objects.size(), 3u);
    EXPECT_EQ(host.itemLogic.objects[1].nItemId, 7007);

    Refresh();  // built once
    EXPECT_EQ(Core()->GetMutualHelp().GetTaskCount(), 3);
    // No new item objects appear either, so the three row items are created only by the first
    // refresh.
    EXPECT_EQ(host.itemLogic.objects.size(), 3u);
}

TEST_F(MutualHelpTest, ANameCutTo30BytesKeepsOnlyWholeCharacters)
{
    AddName(*static_cast<SimDataTable*>(host.resourceMgr.GetTable(21)), 9, WideText("a", 20));
    SetLevel(-1);
    Refresh();
    EXPECT_EQ(Info("2"), WideText("a", 14) + ",600,194520,0");  // the 30th byte would begin a character
}

// Name records that end before the name begins count as no name table.
TEST_F(MutualHelpTest, ANameTableOfShorterRecordsGivesNoNames)
{
    // A 356-byte record stops exactly where the name field would begin, so even id 5 gets an empty
    // name.
    host.resourceMgr.AddTable(21, 356).AddRecord(BodyBytes().I32(5).Zeros(352).bytes);
    SetLevel(-1);
    Refresh();
    EXPECT_EQ(Info("0"), ",100,32420,0");
}

TEST_F(MutualHelpTest, TheScriptGetsARowOnlyForExactlyOneIndexInsideTheRows)
{
    Refresh();
    // No arguments, two arguments, an index below 0 or at the row count, a number too large for 32
    // bits and nil all return no results at all.
    for (const char* szArgs : {"", "0, 0", "-1", "3", "2^32", "nil"}) {
        SCOPED_TRACE(szArgs);
        EXPECT_EQ(LuaResults(host, std::string("lua_GetMutualHelpItemInfo(") + szArgs + ")"), "");
    }
    host.recorder.Clear();
    // The same bad arguments for lua_IssueTask must run without a Lua error and send nothing.
    for (const char* szCall : {"lua_IssueTask()", "lua_IssueTask(3)", "lua_IssueTask(-1)", "lua_IssueTask(0, 1)"})
        ASSERT_TRUE(host.RunLua(szCall));
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(MutualHelpTest, TheExperienceIsScaledByTheFactorOfTheLevelInsideTheRecordOnly)
{
    Refresh();
    // The factor is read at int index level + 1 of the record: level 4 reads index 5, which holds
    // 100 + 3 = 103, so xp is 10 times 103. Any index outside the record's 152 ints gives 1, and
    // so does the largest int.
    const struct {
        int nLevel;
        int nFactor;
    } kCases[] = {
        {4, 103},      // the int at index 5
        {0, 0},        // the record's second word
        {149, 248},
        {150, 249},    // the record's last int
        {151, 1},      // past the record
        {500, 1},
        {-2, 1},
        {2147483647, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nLevel);
        SetLevel(c.nLevel);
        EXPECT_EQ(Core()->GetMutualHelp().GetXpMultiplier(), c.nFactor);
        EXPECT_EQ(Info("0"), "送信,100," + std::to_string(10 * c.nFactor) + ",0");
    }
    // Replacing the factor table with an empty one also falls back to 1.
    host.resourceMgr.AddTable(73, 608);
    SetLevel(4);
    EXPECT_EQ(Core()->GetMutualHelp().GetXpMultiplier(), 1);
}

TEST_F(MutualHelpTest, RepliesSetTheStatesAndTellTheScriptBBeforeA)
{
    host.Message(112, StatesReply(0, 1, {1, 2, 3}, 11, 22));
    EXPECT_TRUE(host.recorder.ui.empty());  // no rows yet

    Refresh();
    for (int nSubType : {1, 2, 3}) {
        SCOPED_TRACE(nSubType);
        host.recorder.Clear();
        // Row 0 takes state nSubType and row 2 takes 6, so states follow row order rather than the
        // record index of each id, which for id 9 is 5.
        host.Message(112, StatesReply(0, nSubType, {nSubType, 4, 6, 99}, 11, 22));
        // Event 161 gets B, 22, before A, 11, after its first two arguments.
        EXPECT_EQ(FiredLines(), std::vector<std::string>{"161 2, 3, 22, 11"});
        EXPECT_EQ(State(0), nSubType);
        EXPECT_EQ(State(2), 6);
    }
    host.recorder.Clear();
    // Subtype 4 is outside 1 to 3 and fires nothing.
    host.Message(112, StatesReply(0, 4, {8, 8, 8}, 11, 22));
    EXPECT_TRUE(host.recorder.ui.empty());

    // A negative result shows only the tip and leaves the states as they were.
    host.Message(112, StatesReply(-1, 1, {9, 9, 9}, 11, 22));
    EXPECT_EQ(host.recorder.lines, std::vector<std::string>{"tip -1"});
    EXPECT_EQ(State(2), 6);
}

TEST_F(MutualHelpTest, RequestsWriteOnlyTheirOwnBytes)
{
    Refresh();
    unsigned char* pBuffer = host.loginMgr.GetSendBuffer();
    // Filling ten bytes with 0xaa makes every byte a request leaves alone show as aa.
    std::memset(pBuffer, 0xaa, 10);
    host.recorder.Clear();
    // Index 1 is the row whose id is 7. The line reads 0x17, which is category 23, then subtype 1,
    // then the id as four bytes, low byte first; it is sent with kind 6.
    host.CallLua("lua_IssueTask", {1});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nKind, 6);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 17 01 07 00 00 00 aa aa aa aa"});

    host.recorder.Clear();
    // Taking a task sends subtype 2, and the refresh sends subtype 3 now that rows exist; both
    // lines keep the 0xaa fill in their last four bytes.
    host.CallLua("lua_TakeMutualHelpTask");
    Refresh();
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 17 02 07 00 00 00 aa aa aa aa",
                                                     "112 17 03 07 00 00 00 aa aa aa aa"}));
    // Unlike the issue request, the take request is sent with kind -1.
    EXPECT_EQ(host.recorder.sent[0].nKind, -1);
}

TEST_F(MutualHelpTest, WithoutASecondSenderATaskIsIssuedThroughTheNetworkModule)
{
    // All modules are released so Orvanet can be loaded again with NetSender hidden.
    host.ReleaseAll();
    host.manager.HideHostModule("NetSender");
    LoadAndInit(&CreateOrvanet, "Orvanet");
    Refresh();
    host.recorder.Clear();
    host.CallLua("lua_IssueTask", {0});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nKind, -1);
    // Row 0's id, 5, goes out through the network module with kind -1.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 17 01 05"});
}

// The view writes the tip into the tooltip context it is handed; the board
// copies nothing of its own.
TEST_F(MutualHelpTest, TheTipIsLeftToTheItemsViewWithTheTooltipContext)
{
    Refresh();
    // The item of row 2 writes the tip text into the context it is given; once that item stops
    // writing, the tip is empty.
    EXPECT_EQ(host.Tip(1583, 2), "item 7009");
    SimItemObject* pItem = LastItemGivenATipContext();
    ASSERT_NE(pItem, nullptr);

    pItem->bWritesTip = false;
    EXPECT_EQ(host.Tip(1583, 2), "");
}

TEST_F(MutualHelpTest, TheIconsAreDrawnAndTippedByRowAndGivenBackOnRelease)
{
    Refresh();
    // Callback 17 draws cell 1 with row 1's item, passing the draw value 77, the widget id 1583
    // and the cell index among its seven arguments.
    stCellDrawCtx cell{};
    cell.nWidgetId = 1583;
    cell.nCellIndex = 1;
    cell.nItemDrawValue = 77;
    EXPECT_EQ(host.gameUI.InvokeCallback(17, 1583, &cell, nullptr), 1);
    EXPECT_EQ(host.itemLogic.objects[1].nIconDraws, 1);
    EXPECT_EQ(host.itemLogic.objects[1].lastDrawArgs, (std::array<int, 7>{0, 77, 1583, 1, 0, 0, 0}));
    // Cell index 3 is past the three rows, so its tip is empty.
    cell.nCellIndex = 3;
    host.gameUI.InvokeCallback(17, 1583, &cell, nullptr);
    EXPECT_EQ(host.Tip(1583, 2), "item 7009");
    EXPECT_EQ(host.Tip(1583, 3), "");

    // Releasing everything gives each row item back exactly once.
    host.ReleaseAll();
    for (const auto& item : host.itemLogic.objects)
        EXPECT_EQ(item.nReleases, 1);
}

// The coloured balls follow the common date at once; the carnival's first
// four stand before the board's.
TEST_F(MutualHelpTest, TheCoreRegistersTheBoardsFunctionsAfterTheColouredBallsAndTheCarnivalsFirstFour)
{
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(Core()->GetId());
    const std::vector<std::string> kExpected = {
        "lua_GetCurCommDate", "lua_Light", "lua_OnShowHappy7Dlg", "lua_GetHappy7Award", "lua_UpdateHappy7WelfareStat",
        "lua_BuyRechargeShopItem", "lua_ChosePKType", "lua_CarnivalInviteReply", "lua_CarnivalCheat",
        "lua_GetMutualHelpItemInfo", "lua_IssueTask", "lua_RefreshTaskInfo", "lua_TakeMutualHelpTask", "lua_RefreshPointsInfo",
    };
    // Finds where the common date function sits, then checks that the fourteen expected names
    // follow from there in exactly this order.
    auto it = std::find(names.begin(), names.end(), kExpected.front());
    ASSERT_GE(names.end() - it, static_cast<ptrdiff_t>(kExpected.size()));
    EXPECT_EQ(std::vector<std::string>(it, it + static_cast<ptrdiff_t>(kExpected.size())), kExpected);
}

}  // namespace
