/*
 * Exercises the ranking module's Lua functions through a simulated host and checks their return
 * values, sent messages and fired events. Lists are filled in one of two ways: directly by
 * SetList, or over the network by ReceiveBlock, which delivers a message-157 block. RefreshesSent
 * counts block requests and then clears the recorder, so each call sees only the requests sent
 * since the last clear.
 */
#include <gtest/gtest.h>

#include <cstring>
#include "Velmark/BodyBuilder.h"
#include "Velmark/RankingFixture.h"

namespace {

class RankingLuaTest : public RankingHostTest
{
protected:
    // Row i gets gid 900 + i and name "row" + i, and all rows share nJoinState in nExtra. The list
    // is emptied first, so a second call for a type replaces its rows instead of adding to them.
    void SetList(int nType, int nRows, int64_t nJoinState = 0)
    {
        stRankList& list = Ranking().EmptyList(nType);
        for (int i = 0; i < nRows; ++i) {
            stRankEntry entry;
            entry.nGid = 900 + i;
            std::snprintf(entry.szName, sizeof(entry.szName), "row%d", i);
            entry.nExtra = nJoinState;
            list.entries.push_back(entry);
        }
        // The -1 given here is what lua_Ranking_GetListInfo later reports as nOwnRank.
        Ranking().FinishRankList(static_cast<uint8_t>(nType), -1);
    }

    // A list block whose first list has that many rows.
    void ReceiveBlock(int nRows)
    {
        BodyBuilder body(6 + CRankingLogic::kRankBlockSize);
        body.I32(2, 1).U8(6, 1).U8(7, 3).U16(8, static_cast<uint16_t>(nRows));
        host.Message(157, body.Bytes());
    }

    size_t RefreshesSent()
    {
        size_t nBlockRequests = 0;
        for (const std::string& strLine : SentLines())
            nBlockRequests += strLine.starts_with("157 01");
        host.recorder.Clear();
        return nBlockRequests;
    }
};

TEST_F(RankingLuaTest, TheSelectedRowGivesItsGidNameAndForFamiliesTheJoinState)
{
    SetList(3, 3);
    // Only this family type reports a join state, expected as 2 from this nExtra; type 3 gives nil
    // for it.
    SetList(31, 1, 0x700000002LL);
    EXPECT_EQ(host.EvalLua("lua_GetRankSelNameAndGid(3, 0).strGID").strText, "900");
    EXPECT_EQ(host.EvalLua("lua_GetRankSelNameAndGid(3, 2).strName").strText, "row2");
    EXPECT_EQ(host.EvalLua("lua_GetRankSelNameAndGid(3, 0).joinState").eType, LuaValue::kNil);
    EXPECT_EQ(host.EvalLua("lua_GetRankSelNameAndGid(31, 0).joinState").dNumber, 2);
    EXPECT_EQ(host.EvalLua("lua_GetRankSelNameAndGid(31, 0).strName").strText, "row0");
    // Rows 3 and -1 lie outside type 3's three rows, and types 0 and 101 and the never-filled type
    // 50 also give nil.
    const struct { int nType, nRow; } kNil[] = {{3, 3}, {3, -1}, {0, 0}, {101, 0}, {50, 0}};
    for (const auto& c : kNil) {
        SCOPED_TRACE(testing::Message() << c.nType << "," << c.nRow);
        EXPECT_EQ(host.CallLua("lua_GetRankSelNameAndGid", {c.nType, c.nRow}).eType, LuaValue::kNil);
    }
    // One or three arguments return no value at all, not even nil.
    EXPECT_EQ(host.EvalLua("select('#', lua_GetRankSelNameAndGid(3))").dNumber, 0);
    EXPECT_EQ(host.EvalLua("select('#', lua_GetRankSelNameAndGid(3, 0, 1))").dNumber, 0);
    host.gameUI.SetScriptAvailable(false);
    EXPECT_EQ(host.CallLua("lua_GetRankSelNameAndGid", {3, 0}).eType, LuaValue::kNil);
}

TEST_F(RankingLuaTest, TheFirstTabOfATypeIsItsCategory)
{
    const struct { int nType, nTab; } kCases[] = {
        {6, 3}, {11, 3}, {31, 3}, {50, 3}, {2, 0}, {91, 0}, {99, 0}, {71, 1}, {90, 1},
        {51, 4}, {70, 4}, {1, 2}, {30, 2}, {100, 2}, {0, 2}, {-5, 2},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(host.CallLua("lua_GetFirstRankTab", {c.nType}).dNumber, c.nTab) << c.nType;
}

TEST_F(RankingLuaTest, ListInfoGivesTheCountAndOwnRankOfListsOneToNinetyNine)
{
    SetList(3, 3);
    EXPECT_EQ(host.EvalLua("lua_Ranking_GetListInfo(3).nCount").dNumber, 3);
    EXPECT_EQ(host.EvalLua("lua_Ranking_GetListInfo(3).nOwnRank").dNumber, -1);
    // Type 42 lies within 1 to 99 but was never filled, so its count is 0 rather than nil.
    EXPECT_EQ(host.EvalLua("lua_Ranking_GetListInfo(42).nCount").dNumber, 0);
    for (int nType : {0, 100})
        EXPECT_EQ(host.CallLua("lua_Ranking_GetListInfo", {nType}).eType, LuaValue::kNil) << nType;

    EXPECT_EQ(host.CallLua("lua_Ranking_GetNearTabInfo", {1}).dNumber, 0);
    // The type is checked as well, since a nil would also read as 0.
    EXPECT_EQ(host.CallLua("lua_Ranking_GetNearTabInfo", {1}).eType, LuaValue::kNumber);
    EXPECT_EQ(host.CallLua("lua_Ranking_GetNearTabInfo", {2}).eType, LuaValue::kNil);
}

class RankingLuaWithoutScriptTest : public RankingLuaTest
{
protected:
    void SetUp() override
    {
        // The module is hidden before the base SetUp, so the ranking module loads without it.
        host.manager.HideHostModule("Script");
        RankingLuaTest::SetUp();
    }
};

TEST_F(RankingLuaWithoutScriptTest, ListAndNearInfoAreNil)
{
    SetList(3, 3);
    EXPECT_EQ(host.CallLua("lua_Ranking_GetListInfo", {3}).eType, LuaValue::kNil);
    EXPECT_EQ(host.CallLua("lua_Ranking_GetNearTabInfo", {1}).eType, LuaValue::kNil);
}

TEST_F(RankingLuaTest, TheOwnRankTextIsThatOfThePlayersGid)
{
    host.actorMgr.mainActor.nGid = 1001;
    EXPECT_EQ(host.CallLua("lua_Ranking_GetSelfRankText").strText, "");
    BodyBuilder body(6 + CRankingLogic::kRankBlockSize);
    // The I64 at byte 10 matches the player's gid 1001, which gives the own-rank text a value.
    body.I32(2, 1).U8(6, 1).U8(7, 3).U16(8, 1).I64(10, 1001);
    host.Message(157, body.Bytes());
    EXPECT_EQ(host.CallLua("lua_Ranking_GetSelfRankText").strText, "#45");
    // without a player the GID is 0, which leads every list before its first block
    host.actorMgr.bHasMainActor = false;
    EXPECT_EQ(host.CallLua("lua_Ranking_GetSelfRankText").strText, "#43#44#46#47#48#49#50#51#52#53");
}

TEST_F(RankingLuaTest, ARefreshIsAskedForWhileTheListsLookStale)
{
    host.SetTick(100000);
    // An argument of -1 sends nothing, while 0 asks because no block has arrived yet.
    host.CallLua("lua_Ranking_RequestRefresh", {-1});
    EXPECT_EQ(RefreshesSent(), 0u);
    host.CallLua("lua_Ranking_RequestRefresh", {0});
    EXPECT_EQ(RefreshesSent(), 1u);

    ReceiveBlock(20);
    host.recorder.Clear();
    host.SetTick(200000);
    // After the 20-row block, list 0 no longer asks, while list 1 still does.
    host.CallLua("lua_Ranking_RequestRefresh", {0});
    EXPECT_EQ(RefreshesSent(), 0u);
    host.CallLua("lua_Ranking_RequestRefresh", {1});
    EXPECT_EQ(RefreshesSent(), 1u);

    ReceiveBlock(1);
    host.recorder.Clear();
    host.SetTick(300000);
    host.CallLua("lua_Ranking_RequestRefresh", {2});
    EXPECT_EQ(RefreshesSent(), 1u);
    // within a second of the last one
    host.CallLua("lua_Ranking_RequestRefresh", {1});
    EXPECT_EQ(RefreshesSent(), 0u);
}

TEST_F(RankingLuaTest, FamilyRequestsCarryTheIdAndACheckTextCutToForty)
{
    // 12345 is 0x3039 and goes out low byte first as "39 30"; the non-numeric "abc" sends nothing,
    // which is why seven calls give five messages.
    host.CallLua("lua_JoinFamily", {"12345"});
    host.CallLua("lua_JoinFamily", {"abc"});
    // An id of 0 is still sent, with the check text "x" following eight zero bytes.
    host.CallLua("lua_JoinFamilyWithCheck", {"0", "x"});
    host.CallLua("lua_JoinFamilyWithCheck", {"3", std::string(50, 'c')});
    // a two-byte character across byte 40 is left out whole
    host.CallLua("lua_JoinFamilyWithCheck", {"3", std::string(39, 'c') + "\xb0\xa1"});
    host.CallLua("lua_AskForOtherHistoryByGid", {"9", "1"});
    // Without its second argument the history request neither sends nor prints.
    host.CallLua("lua_AskForOtherHistoryByGid", {"9"});
    ASSERT_EQ(host.recorder.sent.size(), 5u);
    EXPECT_EQ(SentLines()[0], "50 07 00 01 39 30");
    EXPECT_EQ(SentLines()[1], "50 07 00 02 00 00 00 00 00 00 00 00 78");
    const std::vector<uint8_t>& full = host.recorder.sent[2].body;
    // The 40 kept bytes end at body byte 50 and a zero follows, so the last ten of the fifty are
    // dropped.
    EXPECT_EQ(full[50], 'c');
    EXPECT_EQ(full[51], 0);
    const std::vector<uint8_t>& cut = host.recorder.sent[3].body;
    // Here the two-byte character would take bytes 40 and 41, so only 39 bytes stay and the zero
    // moves up by one.
    EXPECT_EQ(cut[49], 'c');
    EXPECT_EQ(cut[50], 0);
    EXPECT_EQ(SentLines()[4], "50 1c 00 0e 09");
    EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{"拉取家族的家族战绩(CPP)：9"});
}

TEST_F(RankingLuaTest, TheListTypeSetByTheScriptIsAnnouncedAfterEachBlock)
{
    host.CallLua("lua_Ranking_SetCurListType", {7});
    ReceiveBlock(2);
    // Event 414 carries the type the script set, and the static getter returns the same value.
    EXPECT_EQ(Fired(414), std::vector<std::string>{"7"});
    EXPECT_EQ(CRankingLogic::GetCurListType(), 7);
}

}  // namespace
