/*
 * Checks the VIP welfare logic of CZK7VIP by feeding it server replies, frames and host events
 * through ZK7VIPFixture, then reading results back from Lua and from the recorded UI texts and
 * sent requests. Each test adds welfare rows and loads the VIP state. It then claims, sends state
 * lists or raises player status events, and checks each welfare's bCanGet and its countdown text.
 * A cooldown runs either to local midnight or for a span from the claim, and host.Frames moves the
 * countdown on.
 */
#include <gtest/gtest.h>

#include <climits>
#include "ZK7VIPFixture.h"

namespace {

class ZK7VIPWelfareTest : public ZK7VIPFixture
{
protected:
    static constexpr int kDailyStatus = 4100;
    static constexpr int kTimedStatus = 4200;

    // Welfare 1 daily, welfare 2 every 24 hours, 5 the auto-fight minutes, 6 the coins.
    void AddWelfares()
    {
        // Fields as the tests use them: id, name, values for VIP levels 0 to 5, cooldown hours,
        // whether the cooldown ends at midnight instead, linked status and unit. At level 2,
        // welfare 1 gives 20, and its lowest level with a nonzero value is 1.
        AddWelfare({1, "daily", {0, 10, 20, 30, 40, 50}, 24, true, kDailyStatus, "unit"});
        // All six values are 0, so this welfare has no lowest level, and its cooldown runs 24
        // hours from the claim.
        AddWelfare({2, "timed", {0, 0, 0, 0, 0, 0}, 24, false, kTimedStatus});
        AddWelfare({5, "fight", {0, 30, 60, 90, 120, 150}, 24, true, 0});
        AddWelfare({6, "coins", {0, 0, 7, 0, 0, 0}, 24, true, 0});
    }

    // The value travels as two bytes, low byte first: 600 goes as 0x58, 0x02, and bits above 16
    // are lost. A nonzero nResult is a refused claim.
    void Claim(int nId, int nValue = 0, int nResult = 0)
    {
        VipReply(2, {1, uint8_t(nId), uint8_t(nValue), uint8_t(nValue >> 8)}, nResult);
    }

    // A state list of (welfare id, value) entries, announcing nCount of them when given.
    void States(std::initializer_list<std::pair<int, int>> entries, int nCount = -1)
    {
        // The count byte defaults to the number of entries; a larger nCount announces entries the
        // body does not carry.
        std::vector<uint8_t> payload = {2, uint8_t(nCount < 0 ? entries.size() : size_t(nCount))};
        for (const auto& [nId, nValue] : entries)
            payload = Bytes({payload, {uint8_t(nId)}, Int(nValue)});
        VipReply(2, payload);
    }

    // nIndex is the position in the welfare table, not the welfare id: after AddWelfares, index 1
    // is welfare 2.
    bool CanGet(int nIndex)
    {
        return host.EvalLua("lua_GetVipFreeData().Welfare[" + std::to_string(nIndex) + "].bCanGet").bValue;
    }
};

TEST_F(ZK7VIPWelfareTest, CountDownTextShowsEachNewSecondOnce)
{
    // Each case gives the counter in ms, the step subtracted, the expected text or null, and the
    // counter after. Text comes when the whole second changes: 3662000 - 500 = 3661500 drops from
    // second 3662 to 3661 and shows 01:01:01, while 3661500 - 500 stays in second 3661. Hours are
    // not capped at two digits: INT_MAX - 1000 ms is 2147482 s, or 596:31:22.
    const struct { int nCounter, nStep; const char* szText; int nAfter; } kCases[] = {
        {3662000, 500, "01:01:01", 3661500},
        {3661500, 500, nullptr, 3661000},        // the same second
        {0, 500, nullptr, 0},                    // nothing left to count
        {-5, 16, nullptr, -5},
        {400, 1000, nullptr, 0},                 // ends within the shown second
        {1000, 16, "00:00:00", 984},
        {0, -1000, "00:00:01", 1000},            // counting up
        {INT_MAX - 10, -1000, nullptr, INT_MAX}, // counting up stops at the largest int
        {INT_MAX, 1000, "596:31:22", INT_MAX - 1000},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nCounter << " " << c.nStep);
        int nCounter = c.nCounter;
        // The counter is updated in place even when no text is returned, and a negative counter is
        // left as it is.
        const char* szText = CZK7VIP::CountDownText(nCounter, c.nStep);
        EXPECT_STREQ(szText, c.szText);
        EXPECT_EQ(nCounter, c.nAfter);
    }
}

TEST_F(ZK7VIPWelfareTest, FreeDataListsTheWelfaresForTheVipLevel)
{
    AddVipTable();
    AddWelfares();
    LoadVip();
    SetVipLevelTwo();
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().nWel").dNumber, 4);
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[0].szName").strText, "daily");
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[0].szUnit").strText, "unit");
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[0].nValue").dNumber, 20);
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[0].nMinGetLevel").dNumber, 1);
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[3].nMinGetLevel").dNumber, 2);
    EXPECT_TRUE(CanGet(0));
    // all six values 0: no lowest level
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[1].nMinGetLevel").eType, LuaValue::kNil);

    // The level set here lies past the six table columns, so the value reads 0.
    host.Event(2600, 1160, 100000);  // a level above the six the table has
    EXPECT_EQ(host.EvalLua("lua_GetVipFreeData().Welfare[0].nValue").dNumber, 0);
}

TEST_F(ZK7VIPWelfareTest, ClaimAsksForTheWelfareIdOfTheIndex)
{
    AddWelfares();
    LoadVip();
    // Index 3 is welfare 6, so the one request sent ends in 06; the out-of-range, missing and
    // non-numeric arguments below send nothing.
    host.CallLua("lua_GetWelfare", {3});
    for (const char* szCall : {"lua_GetWelfare(4)", "lua_GetWelfare(-1)", "lua_GetWelfare()", "lua_GetWelfare('x')"})
        host.RunLua(szCall);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 02 01 06"});
}

TEST_F(ZK7VIPWelfareTest, ADailyWelfareClaimedAt235930IsClaimableAgainAtMidnight)
{
    AddWelfares();
    host.SetServerTime(kMidnight - 30);
    LoadVip();
    Claim(1);
    EXPECT_FALSE(CanGet(0));
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"4"});
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"3, 0, '00:00:29'"});  // 30,000 ms left
    host.Frames(28, 1000);
    EXPECT_FALSE(CanGet(0));
    host.recorder.Clear();
    // This frame ends the 30,000 ms countdown: it shows 00:00:00, and the welfare becomes
    // claimable again.
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"3, 0, '00:00:00'", "4"}));
    EXPECT_TRUE(CanGet(0));
}

TEST_F(ZK7VIPWelfareTest, ADailyWelfareFollowsTheClockToMidnight)
{
    AddWelfares();
    LoadVip();
    Claim(1);  // at 06:13:20: 17h 46m 40s to midnight
    // The first frame after the jump still counts down the old remainder; the next frame takes the
    // time left from the clock.
    host.SetServerTime(kMidnight - 3600);  // the clock jumped an hour before midnight
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"3, 0, '17:46:39'"});
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"3, 0, '00:59:59'"});
}

TEST_F(ZK7VIPWelfareTest, StateListSetsTheCooldownsLeft)
{
    AddWelfares();
    LoadVip();
    // Welfare 2 was claimed 30 days ago, so its cooldown has passed, but bCanGet changes only on
    // the next frame.
    States({{2, kNow - 30 * kDay}, {1, 0}, {9, 1}});  // an unknown id is skipped
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_FALSE(CanGet(1));
    EXPECT_TRUE(CanGet(0));  // a daily welfare with value 0 keeps its state
    host.Frames(1, 16);
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"4"});
    EXPECT_TRUE(CanGet(1));

    // Welfare 2, claimed an hour ago, has 23 hours left; value 1 marks welfare 1 claimed, counting
    // down to midnight.
    States({{2, kNow - 3600}, {1, 1}});
    EXPECT_FALSE(CanGet(0));
    host.recorder.Clear();
    host.Frames(1, 16);
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"3, 0, '17:46:39'", "3, 1, '22:59:59'"}));
}

// Entries promised beyond the body are not read as zeros: a zero entry
// would claim welfare 0 now.
TEST_F(ZK7VIPWelfareTest, AStateListReadsOnlyTheEntriesItCarries)
{
    AddWelfare({0, "zero", {}, 24, false, 0});
    AddWelfares();
    LoadVip();
    // Three entries are announced but one is carried, so only welfare 2 (index 2) is marked
    // claimed.
    States({{2, kNow - 3600}}, 3);
    EXPECT_TRUE(CanGet(0));
    EXPECT_FALSE(CanGet(2));
}

TEST_F(ZK7VIPWelfareTest, CooldownsBeyondTwentyFourDaysStayCountingDown)
{
    // 32767 hours is more ms than an int holds, so the countdown stops at INT_MAX, the same as
    // welfare 2 with a claim time of INT_MAX.
    AddWelfare({1, "long", {}, 32767, false, 0});
    AddWelfare({2, "far", {}, 24, false, 0});
    LoadVip();
    Claim(1);
    States({{2, INT_MAX}});
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"3, 0, '596:31:22'", "3, 1, '596:31:22'"}));
    EXPECT_FALSE(CanGet(0));
    EXPECT_FALSE(CanGet(1));
}

TEST_F(ZK7VIPWelfareTest, ClaimsOfCoinsAndAutoFightTimeCarryTheirValues)
{
    AddWelfares();
    LoadVip();
    Claim(6, 123);
    EXPECT_EQ(VipTexts(), (std::vector<std::string>{"5, 123", "4"}));
    // The 600 claimed minutes show as the second and third results of lua_GetAutoFightData.
    Claim(5, 600);
    EXPECT_EQ(host.EvalLua("select(2, lua_GetAutoFightData())").dNumber, 600);
    EXPECT_EQ(host.EvalLua("select(3, lua_GetAutoFightData())").dNumber, 600);

    host.recorder.Clear();
    // Neither a refused claim nor an unknown id posts a text or changes bCanGet.
    Claim(2, 0, 12);  // refused
    Claim(9, 0);      // not a welfare of the table
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(CanGet(1));
}

TEST_F(ZK7VIPWelfareTest, PlayerStatusesMarkTheirWelfaresClaimed)
{
    AddWelfares();
    LoadVip();
    SimActor& player = host.actorMgr.AddActor(77);
    player.bMainPlayer = true;
    player.statusList.Add(kTimedStatus, 5000);
    SimActor& other = host.actorMgr.AddActor(78);
    other.statusList.Add(kTimedStatus, 5000);

    // Actor 78 is not the main player, so its status event returns 0 and changes nothing.
    EXPECT_EQ(host.Event(2600, 1817, 78, kTimedStatus), 0);
    EXPECT_TRUE(CanGet(1));
    EXPECT_EQ(host.Event(2600, 1816, 77, kTimedStatus), 1);
    EXPECT_FALSE(CanGet(1));
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"4"});
    host.Frames(1, 1000);
    // The countdown starts from the status's 5000 ms rather than from 24 hours.
    EXPECT_EQ(VipTexts().back(), "3, 1, '00:00:04'");

    host.recorder.Clear();
    EXPECT_EQ(host.Event(2600, 1818, 78, kTimedStatus), 0);
    EXPECT_FALSE(CanGet(1));
    EXPECT_EQ(host.Event(2600, 1818, 77, kDailyStatus + 1), 0);  // no welfare has it
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(host.Event(2600, 1818, 77, kTimedStatus), 0);
    EXPECT_TRUE(CanGet(1));
    EXPECT_EQ(VipTexts(), std::vector<std::string>{"4"});
}

}  // namespace
