/*
 * Checks the LuaArgs helpers, which read C function arguments from a Lua stack by position and
 * convert them to text, int, double or bool. Missing or mistyped arguments give a fixed fallback.
 * Each test runs on its own fresh state, and CallWith leaves one evaluated expression on the stack
 * as argument 1.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <lua.hpp>
#include "GameLogic/Shared/LuaArgs.h"

namespace {

// A script calling a C function: the arguments are what the stack holds.
class LuaArgsTest : public testing::Test
{
protected:
    // The state has no libraries opened; the int test opens them for math.huge.
    LuaArgsTest() : L(luaL_newstate()) {}
    ~LuaArgsTest() override { lua_close(L); }

    // Leaves only the value of a Lua expression on the stack, as argument 1.
    void CallWith(const char* szExpression)
    {
        // Clearing the stack first puts the expression's value at index 1.
        lua_settop(L, 0);
        const std::string strChunk = std::string("return ") + szExpression;
        ASSERT_EQ(luaL_loadstring(L, strChunk.c_str()), 0);
        ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0);
    }

    lua_State* L;
};

}  // namespace

TEST_F(LuaArgsTest, TextIsAStringOrANumberAndEmptyOtherwise)
{
    const struct
    {
        const char* szArg;
        const char* szExpected;
    } kCases[] = {
        {"'\xd5\xc5\xc8\xfd'", "\xd5\xc5\xc8\xfd"},
        {"12", "12"},
        {"1.5", "1.5"},
        {"nil", ""},
        {"true", ""},
        {"{}", ""},
        {"function() end", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szArg);
        CallWith(c.szArg);
        // The text is never null in these cases; values that are neither strings nor numbers give
        // an empty string.
        const char* szText = LuaArgText(L, 1);
        ASSERT_NE(szText, nullptr);
        EXPECT_STREQ(szText, c.szExpected);
    }
    lua_settop(L, 0);
    // A missing argument or an index past the top also gives an empty string.
    EXPECT_STREQ(LuaArgText(L, 1), "");
    EXPECT_STREQ(LuaArgText(L, 100000), "");
}

TEST_F(LuaArgsTest, IntTruncatesAndClampsWithoutUndefinedConversions)
{
    const struct
    {
        const char* szArg;
        int nExpected;
    } kCases[] = {
        {"42", 42},
        {"3.9", 3},
        {"-3.9", -3},
        {"'17'", 17},                // numeric strings convert as in Lua
        {"2147483647", INT_MAX},
        {"2147483647.5", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"1e300", INT_MAX},
        {"-1e300", INT_MIN},
        {"math.huge", INT_MAX},
        {"-math.huge", INT_MIN},
        {"0/0", 0},                  // NaN
        {"'abc'", 0},
        {"nil", 0},
        {"true", 0},
        {"{}", 0},
    };
    // math.huge needs the standard libraries.
    luaL_openlibs(L);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szArg);
        CallWith(c.szArg);
        // Numbers are truncated toward zero and clamped to the int range: 2147483647.5 and 1e300
        // give INT_MAX, while NaN and non-numeric values give 0.
        EXPECT_EQ(LuaArgInt(L, 1), c.nExpected);
    }
    lua_settop(L, 0);
    EXPECT_EQ(LuaArgInt(L, 1), 0);
    EXPECT_EQ(LuaArgInt(L, 100000), 0);
}

TEST_F(LuaArgsTest, NumberIsANumberOrNumericStringAndZeroOtherwise)
{
    const struct
    {
        const char* szArg;
        double dExpected;
    } kCases[] = {
        {"2.5", 2.5},
        {"'-1.25'", -1.25},
        {"1e300", 1e300},
        {"'x'", 0.0},
        {"false", 0.0},
        {"nil", 0.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szArg);
        CallWith(c.szArg);
        EXPECT_EQ(LuaArgNumber(L, 1), c.dExpected);
    }
    lua_settop(L, 0);
    // A missing argument gives 0.0.
    EXPECT_EQ(LuaArgNumber(L, 3), 0.0);
}

TEST_F(LuaArgsTest, BoolFollowsLuaTruthAndIsFalseWhenMissing)
{
    const struct
    {
        const char* szArg;
        bool bExpected;
    } kCases[] = {
        {"true", true},
        {"false", false},
        {"nil", false},
        {"0", true},
        {"''", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szArg);
        CallWith(c.szArg);
        // Only nil and false are false; 0 and the empty string count as true, as in Lua.
        EXPECT_EQ(LuaArgBool(L, 1), c.bExpected);
    }
    lua_settop(L, 0);
    EXPECT_FALSE(LuaArgBool(L, 1));
    EXPECT_FALSE(LuaArgBool(L, 100000));
}

TEST_F(LuaArgsTest, ArgumentsAreReadByTheirPositionAmongSeveral)
{
    lua_settop(L, 0);
    lua_pushnumber(L, 5);
    lua_pushstring(L, "name");
    lua_pushboolean(L, 1);
    EXPECT_EQ(LuaArgInt(L, 1), 5);
    EXPECT_STREQ(LuaArgText(L, 2), "name");
    EXPECT_TRUE(LuaArgBool(L, 3));
    EXPECT_EQ(LuaArgInt(L, 4), 0);
    // A negative index counts from the top, so -3 of three values is the first.
    EXPECT_EQ(LuaArgInt(L, -3), 5);
}
