/*
 * Tests FormatUIEventArgs and FireUIEvent. FormatUIEventArgs builds the argument text of a script
 * call in the manner of printf. FireUIEvent passes that text to the host's UI. Text placed inside
 * single or double quotes in the format is escaped, so Lua running "return <text>" gets back the
 * original bytes. This holds even for GBK characters whose second byte is a backslash. Text
 * outside quotes is copied unchanged. RunAsArguments runs the result in a fresh Lua state and
 * records each returned value's type and bytes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <lua.hpp>
#include <string>
#include <vector>
#include "GameLogic/Shared/UIEvent.h"
#include "hostsim/SimHost.h"

namespace {

// Wraps the va_list form so the tests can pass arguments directly.
std::string ArgsText(const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    std::string strText = FormatUIEventArgs(szFormat, args);
    va_end(args);
    return strText;
}

// What the host's script handler receives: the text run as "return <text>",
// each value as its Lua type and its bytes.
struct LuaResult
{
    bool bCompiled = false;
    std::vector<std::string> values;  // texts prefixed "s:", numbers "n:"
};

LuaResult RunAsArguments(const std::string& strText)
{
    LuaResult result;
    lua_State* L = luaL_newstate();
    const std::string strChunk = "return " + strText;
    // If the chunk fails to load or run, bCompiled stays false and values stays empty.
    if (luaL_loadstring(L, strChunk.c_str()) == 0 && lua_pcall(L, 0, LUA_MULTRET, 0) == 0) {
        result.bCompiled = true;
        for (int i = 1; i <= lua_gettop(L); ++i) {
            // The type is read before lua_tolstring, which turns a number on the stack into a
            // string in place.
            const char* szPrefix = lua_type(L, i) == LUA_TNUMBER ? "n:" : "s:";
            size_t nLen = 0;
            const char* pText = lua_tolstring(L, i, &nLen);
            result.values.push_back(szPrefix + std::string(pText, nLen));
        }
    }
    lua_close(L);
    return result;
}

}  // namespace

TEST(UIEventTest, QuotedTextsReachLuaByteForByte)
{
    const char* const kTexts[] = {
        "a'b\\c",
        "\xb5\x5c",            // GBK character whose second byte is a backslash
        "\xb5\x5c'\xb5\x5c",
        "line\nnext\rend",
        "say \"hi\"",
        "ends with \\",
        "\xd5\xc5\xc8\xfd",
        "",
    };
    for (const char* szText : kTexts) {
        SCOPED_TRACE(szText);
        // The same text is placed once in single quotes and once in double quotes; both must come
        // back identical.
        const std::string strArgs = ArgsText("%d, '%s', \"%s\"", 7, szText, szText);
        const LuaResult result = RunAsArguments(strArgs);
        ASSERT_TRUE(result.bCompiled) << strArgs;
        EXPECT_EQ(result.values, (std::vector<std::string>{"n:7", std::string("s:") + szText, std::string("s:") + szText}));
    }
}

TEST(UIEventTest, QuotesOfTheOtherKindDoNotEndAQuotedRegion)
{
    // The apostrophe in "it's" sits inside double quotes, so it opens no single-quoted region;
    // likewise the '"' inside single quotes ends nothing.
    const std::string strArgs = ArgsText("\"it's %s\", '%s', %d", "x\"y", "z'w", 3);
    const LuaResult result = RunAsArguments(strArgs);
    ASSERT_TRUE(result.bCompiled) << strArgs;
    EXPECT_EQ(result.values, (std::vector<std::string>{"s:it's x\"y", "s:z'w", "n:3"}));
}

TEST(UIEventTest, UnquotedTextPassesUnchanged)
{
    // This %s sits outside quotes, so the caller's own escapes reach Lua: the C text b\\c is read
    // by Lua as b\c.
    const char* szBuilt = "1, 'a', \"b\\\\c\"";  // an argument list built by the caller
    const std::string strArgs = ArgsText("%d, %s", 2, szBuilt);
    EXPECT_EQ(strArgs, std::string("2, ") + szBuilt);
    EXPECT_EQ(RunAsArguments(strArgs).values, (std::vector<std::string>{"n:2", "n:1", "s:a", "s:b\\c"}));
}

TEST(UIEventTest, PrecisionCutsATextBeforeItIsEscaped)
{
    // Precision cuts the raw text before escaping, so "%.3s" of "ab'cd" keeps "ab'". At 3 bytes,
    // "\xb5\x5c\xb5\x5c" steps back to 2 rather than keep half a character. Width pads with raw
    // spaces, so "%5s" of a two-byte text adds three in front, and '-' puts the padding after
    // instead.
    const struct
    {
        std::string strArgs;
        const char* szExpected;
    } kCases[] = {
        {ArgsText("'%.3s'", "ab'cd"), "s:ab'"},
        {ArgsText("'%.*s'", 2, "a\\bc"), "s:a\\"},
        {ArgsText("'%.*s'", -1, "a'b"), "s:a'b"},  // a negative precision is none
        {ArgsText("'%.2s'", "\xb5\x5c\xb5\x5c"), "s:\xb5\x5c"},
        {ArgsText("'%.3s'", "\xb5\x5c\xb5\x5c"), "s:\xb5\x5c"},  // no half character
        {ArgsText("'%.3s'", "ab\x81("), "s:ab\x81"},             // a lone lead byte stays
        {ArgsText("'%5s'", "a'"), "s:   a'"},
        {ArgsText("'%-4s|'", "\\"), "s:\\   |"},
        {ArgsText("'%s'", static_cast<const char*>(nullptr)), "s:"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strArgs);
        const LuaResult result = RunAsArguments(c.strArgs);
        ASSERT_TRUE(result.bCompiled);
        EXPECT_EQ(result.values, std::vector<std::string>{c.szExpected});
    }
}

TEST(UIEventTest, QuotedCharactersAreEscapedToo)
{
    // %c results are escaped too, and a %c of 0 puts a NUL byte inside the Lua string.
    const LuaResult result = RunAsArguments(ArgsText("'%c', '%c%c', '%c'", '\'', '\\', 'x', 0));
    ASSERT_TRUE(result.bCompiled);
    EXPECT_EQ(result.values, (std::vector<std::string>{"s:'", "s:\\x", std::string("s:\0", 3)}));
}

TEST(UIEventTest, NumbersAreFormattedAsPrintfDoes)
{
    // Outside quotes, numbers are formatted as printf would format them, and length modifiers
    // narrow the value: %hhd of 300 gives 44 (300-256), and %hd of 70000 gives 4464 (70000-65536).
    // A negative * width, as in the -3 case, aligns the value to the left.
    const struct
    {
        std::string strGot;
        const char* szExpected;
    } kCases[] = {
        {ArgsText("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042"},
        {ArgsText("%+d %i %u", 3, -7, -1), "+3 -7 4294967295"},
        {ArgsText("%x %X %#o %#x", 255, 255, 8, 26), "ff FF 010 0x1a"},
        {ArgsText("%hhd %hd %hu", 300, 70000, 70000), "44 4464 4464"},
        {ArgsText("%ld %lld %llu", -5L, static_cast<long long>(INT64_MIN), static_cast<unsigned long long>(UINT64_MAX)),
         "-5 -9223372036854775808 18446744073709551615"},
        {ArgsText("%zu %zd %jd %td", static_cast<size_t>(12), static_cast<ptrdiff_t>(-3), static_cast<intmax_t>(9), static_cast<ptrdiff_t>(-4)), "12 -3 9 -4"},
        {ArgsText("%*d|%-*d|%*d", 4, 7, 3, 8, -3, 9), "   7|8  |9  "},
        {ArgsText("%.2f %8.3f %e %g %G", 3.14159, -2.5, 1234.5, 0.0001, 1e20), "3.14   -2.500 1.234500e+03 0.0001 1E+20"},
        {ArgsText("%.*f|%*.*f", 1, 2.25, 6, 2, 1.5), "2.2|  1.50"},
        {ArgsText("%F %E %Lf", 1.5, 1.5, 2.5L), "1.500000 1.500000E+00 2.500000"},
        {ArgsText("100%% %c%c", 'o', 'k'), "100% ok"},
        {ArgsText("'%d', \"%.1f\"", 5, 0.5), "'5', \"0.5\""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szExpected);
        EXPECT_EQ(c.strGot, c.szExpected);
    }

    // The form of %p depends on the platform, so it is compared with snprintf's own output.
    char szPointer[32];
    int nLocal = 0;
    std::snprintf(szPointer, sizeof(szPointer), "%p", static_cast<void*>(&nLocal));
    EXPECT_EQ(ArgsText("%p", static_cast<void*>(&nLocal)), szPointer);
}

TEST(UIEventTest, UnknownConversionsAreCopiedAndTakeNoValue)
{
    // Unknown conversions such as %y, %hf and %n are copied as they stand and use no argument, so
    // the following %d still gets its value. A lone % at the end is copied, and a null format
    // gives an empty text.
    EXPECT_EQ(ArgsText("%y %d", 5), "%y 5");
    EXPECT_EQ(ArgsText("%hf %d", 6), "%hf 6");
    EXPECT_EQ(ArgsText("%n %d", 7), "%n 7");
    EXPECT_EQ(ArgsText("%d %", 8), "8 %");
    EXPECT_EQ(ArgsText(nullptr), "");
}

TEST(UIEventTest, FireUIEventHandsTheEscapedTextToTheHostAsOneValue)
{
    SimHost host;
    // The whole text reaches the host as one string; the %d inside the substituted text is not
    // expanded, and the apostrophe becomes \'.
    FireUIEvent(&host.gameUI, 300, "%d, %d, '%s'", 3, 1, "a'b%d");
    ASSERT_EQ(host.recorder.ui.size(), 1u);
    EXPECT_EQ(host.recorder.ui[0].nId, 300);
    EXPECT_EQ(host.recorder.ui[0].strText, "3, 1, 'a\\'b%d'");
    // The host's handler ran the text without a Lua error.
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);

    // A null UI records nothing.
    FireUIEvent(nullptr, 300, "%d", 1);
    EXPECT_EQ(host.recorder.ui.size(), 1u);
}
