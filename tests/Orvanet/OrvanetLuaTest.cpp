/*
 * Tests the Lua functions the module registers in the host's Lua state. Show, defined in SetUp,
 * joins all the results of a call into one text, so Results can check their count, type and value
 * at once. Number evaluates a single numeric expression. The cases cover zero answers before any
 * activity, registration order, the server date, map-group queries, one-byte requests and the
 * customized message with its role lookup.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameLogic/Orvanet/Orvanet.h"
#include "CoreTest.h"
#include "GameLogic/Shared/DateTime.h"

namespace {

class OrvanetLuaTest : public CoreTest
{
protected:
    double Number(const std::string& strExpression) { return host.EvalLua(strExpression).dNumber; }
    // Every result of a call, texts quoted: "'0',0,nil".
    std::string Results(const std::string& strCall)
    {
        // Strings come back quoted and other values go through tostring, so nil reads "nil" and a
        // call with no results gives an empty text.
        return host.EvalLua("Show(" + strCall + ")").strText;
    }
    void SetUp() override
    {
        CoreTest::SetUp();
        // Show is defined after the base SetUp so that the host's Lua state exists; the ASSERT
        // stops any test whose helper failed to load.
        ASSERT_TRUE(host.RunLua(
            "function Show(...)\n"
            "  local t = {}\n"
            "  for i = 1, select('#', ...) do\n"
            "    local v = select(i, ...)\n"
            "    t[i] = type(v) == 'string' and (\"'\" .. v .. \"'\") or tostring(v)\n"
            "  end\n"
            "  return table.concat(t, ',')\n"
            "end"));
    }
};

// Before any activity reached it, the activity object's readers answer zeros
// of the right shape and never fail.
TEST_F(OrvanetLuaTest, ReadersOfTheActivityObjectAnswerZerosBeforeAnyActivity)
{
    host.actorMgr.nCurMapId = 40050001;  // inside an instance
    const struct { const char* szCall; const char* szResults; } kCases[] = {
        {"lua_GetActivityGainA()", "'0',0,0"},
        {"lua_GetMessageNum()", "0"},
        {"lua_EndReceiveMessage()", ""},
        {"SC_GetDiyanReport()", "'0',0,0"},
        {"lua_AskForFeiKongZhanChang_RankList(1)", "nil"},
        {"lua_GetCurCamp()", "0"},
        {"lua_GetCurMapTimeStamp()", "0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        EXPECT_EQ(Results(c.szCall), c.szResults);
    }
    // No reader may raise a Lua error or send anything before data has arrived.
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);
    EXPECT_TRUE(host.recorder.lines.empty());
}

// The scripts' handlers rely on these names in this order.
TEST_F(OrvanetLuaTest, TheCoresOwnFunctionsAreRegisteredInTheirOrder)
{
    const std::vector<std::string> kOwn = {
        "lua_GetCurMapFlags", "lua_Estimation_GetLevelValue", "lua_SendActivityQuery8",
        "lua_SendActivityQuery10", "lua_GetActivityGainB", "lua_GetActivityGainA",
        "AllowReviveTeammate", "IsInGuildWar", "IsFoolsDay", "lua_GetCurCommDate",
        "lua_GetMessageNum", "lua_SendCustomizeMessage", "lua_EndReceiveMessage",
        "SC_GetDiyanReport", "SC_AlwaysUpdateDisplayDeque", "lua_AskForEnterPWorld_AirShip",
        "lua_AskForFeiKongZhanChang_RankList", "lua_GetCurCamp", "lua_GetCurMapTimeStamp",
        "lua_PWorld_ReSetPWorldTimer",
    };
    std::vector<std::string> registered;
    // Filtering keeps the registration order, so the check fails if any of the module's own names
    // is missing or out of order.
    for (const std::string& strName : host.gameUI.LuaNamesOf(Core()->GetId()))
        if (std::find(kOwn.begin(), kOwn.end(), strName) != kOwn.end())
            registered.push_back(strName);
    EXPECT_EQ(registered, kOwn);
    // The first name registered overall must also be the first name of the list.
    EXPECT_EQ(host.gameUI.LuaNamesOf(Core()->GetId()).front(), kOwn.front());
}

TEST_F(OrvanetLuaTest, TheCommonDateIsTheServerTimeInLocalTime)
{
    host.SetServerTime(1342665015);  // 2012-07-19 10:30:15, a Thursday, in UTC+8
    ASSERT_TRUE(host.RunLua("d = lua_GetCurCommDate()"));
    // TableTime packs the year mod 100, month, day, hour and minute, so 12 07 19 10 30 gives
    // 1207191030. nMon counts from 1, and wDay counts from Sunday as 0, so Thursday is 4.
    const struct { const char* szField; double dValue; } kFields[] = {
        {"nYear", 2012}, {"nMon", 7}, {"nDay", 19}, {"nHour", 10}, {"nMin", 30}, {"nSec", 15},
        {"wDay", 4}, {"SecFrom1970", 1342665015}, {"TableTime", 1207191030},
    };
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.szField);
        EXPECT_EQ(Number(std::string("d.") + f.szField), f.dValue);
    }
}

TEST_F(OrvanetLuaTest, WithoutAServerClockTheCommonDateIsTheUnconvertibleZeroDate)
{
    // With no clock the date has year 0, and SecFrom1970 reads 4294967295, the largest unsigned
    // 32-bit value.
    stDateTime::SetClock(nullptr);
    ASSERT_TRUE(host.RunLua("d = lua_GetCurCommDate()"));
    EXPECT_EQ(Number("d.nYear"), 0);
    EXPECT_EQ(Number("d.SecFrom1970"), 4294967295.0);
    EXPECT_EQ(Number("d.wDay"), 0);  // 2106-02-07, a Sunday
}

TEST_F(OrvanetLuaTest, TheAirShipIsAskedForOnlyByACallWithoutArguments)
{
    // Called with no arguments, it sends 112 0b 01 and answers true.
    EXPECT_TRUE(host.CallLua("lua_AskForEnterPWorld_AirShip").bValue);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 0b 01"});
    host.recorder.Clear();
    // Any argument makes it answer false and send nothing.
    const LuaValue withArg = host.CallLua("lua_AskForEnterPWorld_AirShip", {1});
    EXPECT_EQ(withArg.eType, LuaValue::kBool);
    EXPECT_FALSE(withArg.bValue);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(OrvanetLuaTest, MapGroupsDecideRevivingAndGuildWar)
{
    // Of these maps, only 40030001 is in a guild war; 40100001 and 40120001 forbid reviving
    // teammates, while 10000 and 40050001 allow it.
    const struct { int nMapId; double dRevive, dGuildWar; } kCases[] = {
        {40030001, 0, 1}, {40100001, 0, 0}, {40120001, 0, 0}, {10000, 1, 0}, {40050001, 1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        host.actorMgr.nCurMapId = c.nMapId;
        EXPECT_EQ(host.CallLua("AllowReviveTeammate").dNumber, c.dRevive);
        EXPECT_EQ(host.CallLua("IsInGuildWar").dNumber, c.dGuildWar);
    }
}

TEST_F(OrvanetLuaTest, FoolsDayIsTheFirstOfAprilOfTheServerDate)
{
    // 1333209600 is still March 31st in UTC, so the answer 1 shows that the date is taken in local
    // time.
    host.SetServerTime(1333209600);  // 2012-04-01 00:00 in UTC+8
    EXPECT_EQ(host.CallLua("IsFoolsDay").dNumber, 1);
    host.SetServerTime(1335801600);  // 2012-05-01
    EXPECT_EQ(host.CallLua("IsFoolsDay").dNumber, 0);
}

TEST_F(OrvanetLuaTest, TheInstanceQueriesSendTheirOneByteBodies)
{
    host.CallLua("lua_SendActivityQuery8");
    host.CallLua("lua_SendActivityQuery10");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"43 08", "43 0a"}));
    // An argument of 1 turns on the UI's always-update flag.
    host.CallLua("SC_AlwaysUpdateDisplayDeque", {1});
    EXPECT_TRUE(host.gameUI.AlwaysUpdate());
}

TEST_F(OrvanetLuaTest, ACustomizedMessageGoesToTheRoleNamedByPairOrName)
{
    // Bob's role id has 2 in its low half and 1 in its high half.
    host.infoSystem.roleIdsByName["Bob"] = 0x100000002LL;
    host.infoSystem.roleIdsByPair[{3, 4}] = 7;
    host.itemLogic.nMessageFirst = 9;
    host.itemLogic.nMessageSecond = 8;
    host.CallLua("lua_SendCustomizeMessage", {5, "Bob", "0", "0"});
    host.CallLua("lua_SendCustomizeMessage", {6, "", "3", "4"});
    // Traced from the first line: 01, then the low half 02 00 00 00, the high half 01 00 00 00,
    // nMessageFirst 9 as 09 00, nMessageSecond 8, 01, and the message number 5. The pair (3, 4)
    // gives role 7, with a zero high half.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{
        "160 01 02 00 00 00 01 00 00 00 09 00 08 01 05",
        "160 01 07 00 00 00 00 00 00 00 09 00 08 01 06"}));
    // Four UI records follow the two sends, and only the first two ids are checked.
    ASSERT_EQ(host.recorder.ui.size(), 4u);
    EXPECT_EQ(host.recorder.ui[0].nId, 267);
    EXPECT_EQ(host.recorder.ui[1].nId, 507);
}

// Missing or non-text arguments read as empty texts and zeros.
TEST_F(OrvanetLuaTest, ACustomizedMessageWithoutATargetShowsTheTipAndSendsNothing)
{
    host.infoSystem.roleIdsByName["Bob"] = 2;
    host.infoSystem.roleIdsByPair[{3, 4}] = 7;
    // A negative message number sends nothing and shows no tip. 4294967299 is 2^32 + 3, so reading
    // it wrapped to 32 bits would match the pair (3, 4).
    const struct { const char* szWhat; std::initializer_list<LuaArg> args; std::vector<std::string> lines; } kCases[] = {
        {"no arguments", {}, {"tip 54142"}},
        {"no name, tables for values", {1, nullptr, true, false}, {"tip 54142"}},
        {"unknown name", {1, "Ann"}, {"tip 54142"}},
        {"negative message number", {-1, "Bob"}, {}},
        {"a pair beyond the int range", {1, "", "4294967299", "4"}, {"tip 54142"}},  // not the pair (3, 4)
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        host.recorder.Clear();
        host.CallLua("lua_SendCustomizeMessage", c.args);
        EXPECT_EQ(host.recorder.lines, c.lines);
        // Bad arguments never raise a Lua error.
        EXPECT_EQ(host.gameUI.LuaErrors(), 0);
    }
}

}  // namespace
