/*
 * Checks that RegisterLuaFunctions and RegisterUICallbacks pass each row of a table to the
 * simulated game UI of a SimHost. Rows keep their table order and carry the module id given,
 * registration stops at the first all-null row, and a null UI is accepted without adding anything.
 * The tests read back what the UI recorded through LuaNamesOf, Callbacks and LuaFunctions. CallLua
 * and InvokeCallback then show that the registered pointers are the ones that actually run.
 */
#include <gtest/gtest.h>

#include <lua.hpp>
#include <string>
#include <vector>
#include "GameLogic/Shared/Registration.h"
#include "hostsim/SimHost.h"

namespace {

// Each function pushes a different number, so a call through a registered name shows which
// function it reached.
int lua_First(lua_State* L)
{
    lua_pushnumber(L, 1);
    return 1;
}

int lua_Second(lua_State* L)
{
    lua_pushnumber(L, 2);
    return 1;
}

// OnDraw returns 1 and OnTip returns 0, so the result of InvokeCallback tells the two apart.
int OnDraw(void*, IUIWindow*, intptr_t, intptr_t) { return 1; }
int OnTip(void*, IUIWindow*, intptr_t, intptr_t) { return 0; }

}  // namespace

TEST(RegistrationTest, LuaFunctionsAreRegisteredInTableOrderUnderTheModuleId)
{
    SimHost host;
    // The rows are not in alphabetical order, so a sorted registration would fail the check below,
    // and "lua_Alias" reuses lua_First to show that one function may sit under two names.
    const LuaFunctionRow kRows[] = {
        {"lua_Second", lua_Second},
        {"lua_First", lua_First},
        {"lua_Alias", lua_First},
    };
    RegisterLuaFunctions(&host.gameUI, 7, kRows);
    EXPECT_EQ(host.gameUI.LuaNamesOf(7), (std::vector<std::string>{"lua_Second", "lua_First", "lua_Alias"}));
    EXPECT_EQ(host.CallLua("lua_Second").dNumber, 2);
    EXPECT_EQ(host.CallLua("lua_Alias").dNumber, 1);

    // Passing a null UI must simply return; the test fails only if this call crashes.
    RegisterLuaFunctions(nullptr, 8, kRows);
}

TEST(RegistrationTest, ANullRowEndsATable)
{
    SimHost host;
    // Each table has a real row after its null row, and that row must never be reached.
    const LuaFunctionRow kLua[] = {{"lua_First", lua_First}, {nullptr, nullptr}, {"lua_Second", lua_Second}};
    const UICallbackRow kCallbacks[] = {{17, OnDraw, 1944}, {0, nullptr, 0}, {10, OnTip, 0}};
    RegisterLuaFunctions(&host.gameUI, 3, kLua);
    RegisterUICallbacks(&host.gameUI, 3, kCallbacks);
    EXPECT_EQ(host.gameUI.LuaNamesOf(3), std::vector<std::string>{"lua_First"});
    EXPECT_EQ(host.gameUI.Callbacks().size(), 1u);
}

TEST(RegistrationTest, UICallbacksAreRegisteredInTableOrderWithKindAndFilter)
{
    SimHost host;
    const UICallbackRow kRows[] = {
        {17, OnDraw, 1944},
        {10, OnTip, 0},
        {17, OnDraw, 1945},
    };
    RegisterUICallbacks(&host.gameUI, 5, kRows);
    const std::vector<SimGameUI::Callback>& callbacks = host.gameUI.Callbacks();
    ASSERT_EQ(callbacks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(callbacks[i].nKind, kRows[i].nKind);
        EXPECT_EQ(callbacks[i].pfn, kRows[i].pfn);
        EXPECT_EQ(callbacks[i].nFilter, kRows[i].nFilter);
        EXPECT_EQ(callbacks[i].nModuleId, 5);
    }
    // Kind 17 with filter 1945 matches only the third row, whose OnDraw returns 1.
    EXPECT_EQ(host.gameUI.InvokeCallback(17, 1945, nullptr, nullptr), 1);

    // callbacks is a reference to the UI's own list, so the size check after this call would see
    // any row wrongly added through the null UI.
    RegisterUICallbacks(nullptr, 6, kRows);
    EXPECT_EQ(callbacks.size(), 3u);
}

// The host hears of each row's member with the row: the row's own, else the
// one its table was registered with; a table without either names none.
TEST(RegistrationTest, ARowsMemberOrElseItsTablesReachesTheHostWithTheRow)
{
    SimHost host;
    const LuaFunctionRow kLua[] = {{"lua_First", lua_First}, {"lua_Second", lua_Second, "CSecond"}};
    const UICallbackRow kCallbacks[] = {{17, OnDraw, 1944}, {10, OnTip, 0, "CTip"}};
    const LuaFunctionRow kOwnLua[] = {{"lua_Own", lua_First}};
    const UICallbackRow kOwnCallbacks[] = {{13, OnDraw, 0}};
    RegisterLuaFunctions(&host.gameUI, 2, kLua, "CTable");
    RegisterUICallbacks(&host.gameUI, 2, kCallbacks, "CTable");
    RegisterLuaFunctions(&host.gameUI, 3, kOwnLua);
    RegisterUICallbacks(&host.gameUI, 3, kOwnCallbacks);

    // A null member is printed as "none", so rows that carry no member stay visible in the
    // compared list.
    const auto MemberText = [](const char* szMember) { return std::string(szMember ? szMember : "none"); };
    std::vector<std::string> members;
    for (const SimGameUI::LuaFunction& function : host.gameUI.LuaFunctions())
        members.push_back(function.strName + " " + MemberText(function.szMember));
    for (const SimGameUI::Callback& callback : host.gameUI.Callbacks())
        members.push_back(std::to_string(callback.nFilter) + " " + MemberText(callback.szMember));
    EXPECT_EQ(members, (std::vector<std::string>{"lua_First CTable", "lua_Second CSecond", "lua_Own none", "1944 CTable",
                                                 "0 CTip", "0 none"}));
}
