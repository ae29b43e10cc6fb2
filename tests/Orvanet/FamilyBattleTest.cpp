/*
 * Tests the family-battle part of the Orvanet core through the FamilyBattleTest fixture. Script
 * functions are called with Lua, and server replies are fed in with Reply or Message. What the
 * core sent, which UI events fired and which tips it showed are then read back from the host's
 * recorder. Invitation builds a reply body. Slice cuts a run out of the names the core registered
 * with the UI, so their order can be checked. Most cases clear the recorder before each step, so
 * the checks see only what that step caused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "FamilyBattleFixture.h"

namespace {
using Bytes = std::vector<uint8_t>;

// An invitation reply: id, text, value, flag.
Bytes Invitation(int64_t nId, const std::string& strText, int nValue, int nFlag)
{
    // The id is written at offset 0, the text from offset 8, the value at 40 and the flag as a
    // single byte at 44, which leaves 32 bytes for the text.
    return BodyBuilder(45).I64(0, nId).Text(8, strText).I32(40, nValue).U8(44, static_cast<uint8_t>(nFlag)).Bytes();
}

std::vector<std::string> Slice(const std::vector<std::string>& names, const std::string& strFirst, size_t nCount)
{
    // If strFirst is missing, it equals end and the distance is 0, so any nonzero nCount returns
    // an empty list.
    const auto it = std::find(names.begin(), names.end(), strFirst);
    // Fewer than nCount names from strFirst onward also gives an empty list, so the comparison
    // fails visibly instead of reading past the end.
    if (static_cast<size_t>(names.end() - it) < nCount)
        return {};
    return std::vector<std::string>(it, it + static_cast<std::ptrdiff_t>(nCount));
}
}  // namespace

TEST_F(FamilyBattleTest, TheSixteenScriptFunctionsStandAtTheirPlacesAmongTheCoresOwn)
{
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(m_pCore->GetId());
    // The seventeen names must follow each other directly in registration order, from
    // lua_EndReceiveMessage through SC_GetDiyanReport.
    EXPECT_EQ(Slice(names, "lua_EndReceiveMessage", 17),
              (std::vector<std::string>{"lua_EndReceiveMessage", "lua_SetFamilyBattleListChose", "lua_SetFamilyBattleFilter",
                                        "lua_InitFamilyBattleFilter", "lua_SendFamilyBattleInvite",
                                        "lua_ClearFamilyBattleInvite", "lua_SortInviteList", "lua_RefreshRoleList",
                                        "lua_EnterFamilyBattle", "lua_AskForRankList", "lua_AskForHistoryList",
                                        "lua_ShowHistoryList", "lua_AskForHistoryInfo", "lua_ShowPointAward",
                                        "lua_ShowDifficult", "lua_AskForOtherHistory", "SC_GetDiyanReport"}));
    // lua_ResetVer must come right after lua_GetCurMapTimeStamp.
    EXPECT_EQ(Slice(names, "lua_GetCurMapTimeStamp", 2), (std::vector<std::string>{"lua_GetCurMapTimeStamp", "lua_ResetVer"}));
}

TEST_F(FamilyBattleTest, EnteringUsesAReceivedInvitationOnceAndOtherwiseAsksPlainly)
{
    // Before any invitation, the enter call sends the plain request of type 2 with zeros after it.
    Lua("lua_EnterFamilyBattle");
    Reply(4, Invitation(0x1122334455667788, "Iron Hall", 7, 3));
    // Once the reply on message 4 holds an invitation, the request becomes type 5. It carries the
    // id least significant byte first (0x1122334455667788 gives 88 77 ... 11), then a 1, the value
    // 7 as four bytes and the flag 3.
    Lua("lua_EnterFamilyBattle");
    // The third call is plain again with all zeros, so the invitation is used once and its value
    // and flag are dropped with it.
    Lua("lua_EnterFamilyBattle");
    EXPECT_EQ(SentPrefixes(17), (std::vector<Bytes>{
        {50, 0x1c, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {50, 0x1c, 0, 5, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 1, 7, 0, 0, 0, 3},
        {50, 0x1c, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    }));
    // Event 276 fires once, with the invitation text quoted as its argument.
    EXPECT_EQ(Fired(276), std::vector<std::string>{"'Iron Hall'"});
}

TEST_F(FamilyBattleTest, AnInvitationWithoutIdStillCarriesItsValueAndFlagInThePlainRequest)
{
    Reply(4, Invitation(0, "Iron Hall", 0x01020304, 9));
    Lua("lua_EnterFamilyBattle");
    // With id 0 the request stays type 2 but carries the flag 9 first and then the value least
    // significant byte first: 0x01020304 gives 4 3 2 1.
    EXPECT_EQ(SentPrefixes(8), (std::vector<Bytes>{{50, 0x1c, 0, 2, 9, 4, 3, 2, 1}}));
}

TEST_F(FamilyBattleTest, TheShortRequestsCarryTheirTypeAndValues)
{
    // Byte 0 is the result, byte 2 the channel 28 and byte 3 the type 12; the version in byte 4 is
    // what the history-list request later repeats.
    host.Message(50, Bytes{0, 0, 28, 12, 5});  // a history list of version 5
    host.recorder.Clear();
    // lua_ShowDifficult sends its argument as two bytes, low byte first: 0x1ff becomes ff 01.
    const struct { const char* szFunction; int nArg; Bytes sent; } kCases[] = {
        {"lua_ShowDifficult", 0x1ff, {50, 0x1c, 0, 1, 0xff, 1}},
        {"lua_RefreshRoleList", 0, {50, 0x1c, 0, 3, 0, 0}},
        {"lua_AskForRankList", 0, {50, 0x1c, 0, 8, 0, 0}},
        {"lua_AskForHistoryList", 0, {50, 0x1c, 0, 12, 5, 0}},
        {"lua_AskForHistoryInfo", 0, {50, 0x1c, 0, 11, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szFunction);
        host.recorder.Clear();
        Lua(c.szFunction, {c.nArg});
        EXPECT_EQ(SentPrefixes(5), std::vector<Bytes>{c.sent});
    }
    host.recorder.Clear();
    Lua("lua_ResetVer");
    Lua("lua_AskForHistoryList");
    host.Event(4900, 5);
    // After lua_ResetVer the history-list request carries version 0 instead of 5, and event 4900
    // raised afterwards adds no message.
    EXPECT_EQ(SentPrefixes(5), (std::vector<Bytes>{{50, 0x1c, 0, 12, 0, 0}}));
}

TEST(FamilyBattleWithoutNetworkTest, WithoutANetworkModuleNothingIsSent)
{
    SimHost host;
    // With LoginMgr hidden before Init, the four calls below, each with argument 1, record nothing
    // at all.
    host.manager.HideHostModule("LoginMgr");
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    for (const char* szFunction : {"lua_EnterFamilyBattle", "lua_RefreshRoleList", "lua_ShowPointAward", "lua_ShowDifficult"})
        host.CallLua(szFunction, {1});
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(FamilyBattleTest, TheAwardQueryGoesOnMessage31WithItsId)
{
    Lua("lua_ShowPointAward");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"31 64 00 00 00 00 29 1e a4 0f"});
    // Byte 11 of the body is checked on its own to be zero.
    EXPECT_EQ(host.recorder.sent[0].body[11], 0);
}

TEST_F(FamilyBattleTest, TheCoreShowsTheStartAndRefusalNoticesItself)
{
    // Channel 28 with result 0 shows tip 54147 for type 1. For type 13, byte 4 picks the tip: 1
    // gives 54148, 3 gives 54150 and 4 none. Every message returns 0 whether or not a tip shows.
    const struct { Bytes body; std::vector<int> tips; } kCases[] = {
        {{0, 0, 28, 1}, {54147}},
        {{0, 0, 28, 13, 1}, {54148}},
        {{0, 0, 28, 13, 3}, {54150}},
        {{0, 0, 28, 13, 4}, {}},
        {{1, 0, 28, 1}, {}},   // a non-zero result
        {{0, 0, 27, 1}, {}},   // another channel
        {{0, 0, 28, 2}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.body));
        host.recorder.Clear();
        EXPECT_EQ(host.Message(50, c.body), 0);
        EXPECT_EQ(TipIds(), c.tips);
    }
}

TEST_F(FamilyBattleTest, TheIntroductionShowsOnlyOnTheBattleMap)
{
    // Maps 40030001 and 40039999 show the introduction; 40040001 and 280001 do not.
    const struct { int nMapId; size_t nShown; } kCases[] = {{40030001, 1}, {40039999, 1}, {40040001, 0}, {280001, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        host.recorder.Clear();
        host.actorMgr.mainActor.nMapId = c.nMapId;
        // Event 3500 with argument 6 fires event 285 with 52005 when the main actor's map is in
        // range.
        host.Event(3500, 6);
        EXPECT_EQ(Fired(285), std::vector<std::string>(c.nShown, "52005"));
    }
    host.recorder.Clear();
    host.actorMgr.bHasMainActor = false;
    // With no main actor the same event fires nothing.
    host.Event(3500, 6);
    EXPECT_TRUE(Fired(285).empty());
}

TEST_F(FamilyBattleTest, ReleaseEmptiesTheAwardContainer)
{
    // The container is taken before Release so its clear count can be read afterwards.
    SimItemContainer& container = host.kept.itemSystem.containers[23];
    host.Release(m_pCore);
    EXPECT_EQ(container.nClears, 1);
}
