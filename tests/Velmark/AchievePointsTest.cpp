/*
 * Tests how the Velmark module handles message 61, a block of 84 bytes read as 21 int32 values.
 * The module stores the block, which GetAchievePoints returns, and fires UI event 343
 * "OnUpdateHonorData". Before that event it shows at most one tip for the growth of counter A
 * (string 55216) or counter B (55217) since the previous block. The script function
 * lua_Achieve_GetHonorData reads common values and one group's values out of the stored block.
 * Load must run before any message is handled.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>
#include "Velmark/BodyBuilder.h"
#include "Velmark/VelmarkFixture.h"

namespace {

class AchievePointsTest : public VelmarkHostTest
{
protected:
    // Message 61 with counters A and B, the rest of the 84 bytes given by their index + 1.
    std::vector<uint8_t> Block(int nA, int nB)
    {
        // Byte 4i holds i + 1, except counter A at byte 0 and counter B at byte 8.
        BodyBuilder body(84);
        for (size_t i = 0; i < 21; ++i)
            body.I32(4 * i, static_cast<int32_t>(i + 1));
        body.I32(0, nA).I32(8, nB);
        return body.Bytes();
    }
    std::vector<uint8_t> Stored()
    {
        // Copies the 84 bytes behind the pointer that GetAchievePoints returns.
        const auto* pBlock = static_cast<const uint8_t*>(static_cast<IVelmark&>(Module()).GetAchievePoints());
        return std::vector<uint8_t>(pBlock, pBlock + 84);
    }
    // The transcript lines of tips and UI events, in order.
    std::vector<std::string> TipAndUILines() const
    {
        std::vector<std::string> lines;
        // rfind(prefix, 0) == 0 is a prefix test.
        for (const std::string& strLine : host.recorder.lines)
            if (strLine.rfind("tiptext ", 0) == 0 || strLine.rfind("ui ", 0) == 0)
                lines.push_back(strLine);
        return lines;
    }
};

TEST_F(AchievePointsTest, AtMostOneGrowthTipThenTheBlockIsStoredAndTheScriptTold)
{
    Load();
    // Each case is compared with the case before it. From (10, 20) to (10, 25), only B grew, by 5,
    // so tip 55217 shows 5. From (10, 25) to (12, 30), both grew and A's tip wins with 2. A fall
    // or no change gives no tip. From INT_MIN, A's growth of about 2^32 is held to INT_MAX.
    const struct { int nA, nB; std::vector<std::string> lines; } kCases[] = {
        {10, 25, {"tiptext 0 55217 5", "ui 343 OnUpdateHonorData "}},
        {12, 30, {"tiptext 0 55216 2", "ui 343 OnUpdateHonorData "}},
        {3, 4, {"ui 343 OnUpdateHonorData "}},
        {3, 4, {"ui 343 OnUpdateHonorData "}},
        // a growth beyond the int range shows the largest int, never a negative one
        {INT_MIN, INT_MIN, {"ui 343 OnUpdateHonorData "}},
        {INT_MAX, INT_MIN, {"tiptext 0 55216 2147483647", "ui 343 OnUpdateHonorData "}},
        {INT_MAX, INT_MAX, {"tiptext 0 55217 2147483647", "ui 343 OnUpdateHonorData "}},
    };
    // This block sets the (10, 20) baseline that the first case is measured from.
    host.Message(61, Block(10, 20));
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nA << " " << c.nB);
        host.recorder.Clear();
        host.Message(61, Block(c.nA, c.nB));
        EXPECT_EQ(TipAndUILines(), c.lines);
        EXPECT_EQ(Stored(), Block(c.nA, c.nB));
    }
}

TEST_F(AchievePointsTest, AShortMessageZeroesWhatItDidNotBringAndAnEmptyOneChangesNothing)
{
    Load();
    host.Message(61, Block(7, 8));
    // A 5-byte message gives int32 5 at byte 0 and a single byte 9 at byte 4; the other 79 bytes
    // become zero.
    host.Message(61, {5, 0, 0, 0, 9});
    std::vector<uint8_t> expected(84);
    expected[0] = 5;
    expected[4] = 9;
    EXPECT_EQ(Stored(), expected);
    host.recorder.Clear();
    // An empty message leaves the stored block as it was and fires no UI event.
    host.Message(61, {});
    EXPECT_EQ(Stored(), expected);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(AchievePointsTest, WithoutATipModuleTheBlockIsStillStoredAndAnnounced)
{
    // With the tip module hidden, no tips are shown, but the block is still stored and event 343
    // still fires.
    host.manager.HideHostModule("RemindSystem");
    Load();
    host.Message(61, Block(10, 20));
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_EQ(Stored(), Block(10, 20));
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"343 "});
}

TEST_F(AchievePointsTest, TheScriptReadsTheCommonValuesAndOneGroup)
{
    Load();
    host.Message(61, Block(100, 200));   // value at byte 4i is i + 1
    // These values follow from Block(100, 200): A at byte 0 is 100 and B at byte 8 is 200. The
    // other values come from the i + 1 pattern; for example, byte 12 gives nPointB2=4.
    const char* kCommon = "nPointA=100 nPointA2=2 nPointB=200 nPointB2=4 nStepA=10 nStepB=1 nStepC=3";
    ASSERT_TRUE(host.RunLua(R"(
        function Dump(t)
            if t == nil then return "nil" end
            local keys = {}
            for k in pairs(t) do keys[#keys + 1] = k end
            table.sort(keys)
            for i, k in ipairs(keys) do keys[i] = k .. "=" .. t[k] end
            return table.concat(keys, " ")
        end)"));
    const std::string strCommon = kCommon;
    // Group 1's values come from bytes 20 to 48 (byte 20 holds 6), and group 2's from bytes 52 to
    // 80 (byte 52 holds 14). Groups 0 and 3 add nothing to the common values.
    const struct { int nGroup; std::string strDump; } kCases[] = {
        // the values at group bytes 0, 4, 12, 8, 16, 20, 28, 24 under the keys in order
        {1, "nItem1=6 nItem2=7 nItem3=9 nItem4=8 nItem5=10 nItem6=11 nItem7=13 nItem8=12 " + strCommon},
        {2, "nItem1=14 nItem2=15 nItem3=17 nItem4=16 nItem5=18 nItem6=19 nItem7=21 nItem8=20 " + strCommon},
        {3, strCommon},
        {0, strCommon},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nGroup);
        EXPECT_EQ(host.EvalLua("Dump(lua_Achieve_GetHonorData(" + std::to_string(c.nGroup) + "))").strText, c.strDump);
    }
}

TEST_F(AchievePointsTest, WithoutTheScriptServiceTheScriptGetsNil)
{
    host.manager.HideHostModule("Script");
    Load();
    // With the Script module hidden, the script function returns nil.
    EXPECT_EQ(host.CallLua("lua_Achieve_GetHonorData", {1}).eType, LuaValue::kNil);
}

}  // namespace
