/*
 * Exercises the VIP module's auto-fight time through the host fixture: each test loads the module,
 * claims the day's seconds with a welfare-5 reply, then drives Lua calls, message-162 replies,
 * server time and frames. Results are checked as sent lines, tips, posted events and the values
 * lua_GetAutoFightData returns. Until a claim arrives, a start sends nothing. The daily maximum
 * comes from welfare 5's value for the replied level times 60; for example, level 3 holds 90, so
 * the maximum is 5400.
 */
#include <gtest/gtest.h>

#include "ZK7VIPFixture.h"

namespace {

const std::string kBannedMap = "\xb5\xb1\xc7\xb0\xb5\xd8\xcd\xbc\xbd\xfb\xd6\xb9\xbf\xaa\xc6\xf4\xd7\xd4\xb6\xaf\xd5\xbd\xb6\xb7";
const std::string kCannotStart = "\xb5\xb1\xc7\xb0\xce\xde\xb7\xa8\xbf\xaa\xc6\xf4\xd7\xd4\xb6\xaf\xd5\xbd\xb6\xb7";

class ZK7VIPAutoFightTest : public ZK7VIPFixture
{
protected:
    void SetUp() override
    {
        ZK7VIPFixture::SetUp();
        // Welfare 5 has one value per VIP level from 0 to 5, a 24-hour cooldown, the daily flag
        // set and status 0. Index 3's value of 90 is the source of the 90 * 60 maximum checked
        // later.
        AddWelfare({5, "fight", {0, 30, 60, 90, 120, 150}, 24, true, 0});
    }

    // Welfare 5 claimed: the seconds of today's auto-fight.
    void ClaimAutoFight(int nSeconds)
    {
        // The claim packs the seconds as two little-endian bytes, so only 0 to 65535 survive the
        // casts. For example, 600 (0x258) goes out as 58 02.
        VipReply(2, {1, 5, uint8_t(nSeconds), uint8_t(nSeconds >> 8)});
    }

    // Max reads the second result of lua_GetAutoFightData and Shown reads the third. Each
    // truncates the Lua number to int.
    int Max() { return static_cast<int>(host.EvalLua("select(2, lua_GetAutoFightData())").dNumber); }
    int Shown() { return static_cast<int>(host.EvalLua("select(3, lua_GetAutoFightData())").dNumber); }
};

TEST_F(ZK7VIPAutoFightTest, StartsOnlyWhereAndWhenAutoFightIsAllowed)
{
    LoadVip();
    host.CallLua("lua_StartAutoFight");
    EXPECT_TRUE(host.recorder.sent.empty());  // no time yet
    EXPECT_TRUE(host.recorder.tips.empty());
    ClaimAutoFight(600);

    // Map 180005 and the three ids in the loop below are all refused with a tip. That makes four
    // tips and no message.
    host.actorMgr.nCurMapId = 180005;
    host.CallLua("lua_StartAutoFight");
    EXPECT_EQ(TipTexts(), std::vector<std::string>{kBannedMap});
    for (int nMap : {40010001, 40040000, 40089999}) {
        host.actorMgr.nCurMapId = nMap;
        host.CallLua("lua_StartAutoFight");
    }
    EXPECT_EQ(host.recorder.tips.size(), 4u);
    EXPECT_TRUE(host.recorder.sent.empty());

    // Map 190001 is allowed, and the start goes out as message 162 with bytes 01 05.
    host.actorMgr.nCurMapId = 190001;
    host.CallLua("lua_StartAutoFight");
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 05"});
}

TEST_F(ZK7VIPAutoFightTest, StatusesAndFishingKeepAutoFightOff)
{
    LoadVip();
    ClaimAutoFight(600);
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    // Three blockers are tried in turn: state 27 answered 0, status 3189 held, and fishing begun
    // on the main player. Each one gives the same cannot-start tip and sends nothing. Each blocker
    // is removed before the next is set.
    statuses.stateAnswers[27] = 0;
    host.CallLua("lua_StartAutoFight");
    statuses.stateAnswers[27] = 1;
    statuses.Add(3189, 1000);
    host.CallLua("lua_StartAutoFight");
    statuses.statuses.clear();
    SimActor& player = host.actorMgr.AddActor(5);
    player.bMainPlayer = true;
    host.Event(2600, 1817, 5, 3327);  // fishing begins
    host.CallLua("lua_StartAutoFight");
    EXPECT_EQ(TipTexts(), (std::vector<std::string>{kCannotStart, kCannotStart, kCannotStart}));
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(ZK7VIPAutoFightTest, TheSwitchStopsARunningAutoFightAndStartsAnIdleOne)
{
    LoadVip();
    ClaimAutoFight(600);
    // While host.autoFight.bRunning is false the switch sends a start (05). Once it is true the
    // switch sends a stop (06), as the explicit stop also does.
    host.CallLua("lua_SwichAutoFight");
    host.autoFight.bRunning = true;
    host.CallLua("lua_SwichAutoFight");
    host.CallLua("lua_StopAutoFight");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"162 01 05", "162 01 06", "162 01 06"}));
}

TEST_F(ZK7VIPAutoFightTest, RunningTimeIsCountedAndStoppedWhenUsedUp)
{
    LoadVip();
    ClaimAutoFight(600);
    // A start reply (subtype 5) at kNow posts event 4500/2. After 100 running seconds, 600 - 100 =
    // 500 is shown.
    VipReply(1, Bytes({{5}, Int(kNow)}));
    EXPECT_EQ(PostedEvents(), (std::vector<std::pair<int, int>>{{4500, 2}}));
    host.autoFight.bRunning = true;
    host.SetServerTime(kNow + 100);
    host.Frames(1, 16);
    EXPECT_EQ(Max(), 600);
    EXPECT_EQ(Shown(), 500);

    host.autoFight.bRunning = false;  // the time only runs with the host's auto-fight
    // These 200 seconds pass while the host is not fighting, so the shown time stays at 500.
    host.SetServerTime(kNow + 300);
    host.Frames(1, 16);
    EXPECT_EQ(Shown(), 500);

    host.autoFight.bRunning = true;
    // By kNow + 601 the claimed time is used up. Three frames send a single stop, not one per
    // frame, and Shown reads -1.
    host.SetServerTime(kNow + 601);
    host.Frames(3, 16);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 06"});
    EXPECT_EQ(Shown(), -1);
}

TEST_F(ZK7VIPAutoFightTest, AStopReplyTakesTheUsedTime)
{
    LoadVip();
    // Each case claims 600, then sends a start reply at nStart and a stop reply at nStop. The
    // shown time is 600 minus the stopped span, with a negative span counting as zero: for
    // example, a 700-second span gives -100. A later start sends a message only while time is
    // left.
    const struct { int nStart, nStop, nLeft; } kCases[] = {
        {kNow, kNow + 100, 500},
        {kNow, kNow - 100, 600},  // a stop before the start uses nothing
        {kNow, kNow + 700, 0},    // more than was left: nothing left, -100 shown
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nStop - c.nStart);
        // The recorder is cleared each round so PostedEvents holds only this case's start (4500/2)
        // and stop (4500/3).
        host.recorder.Clear();
        ClaimAutoFight(600);
        VipReply(1, Bytes({{5}, Int(c.nStart)}));
        VipReply(1, Bytes({{6}, Int(c.nStop)}));
        EXPECT_EQ(PostedEvents(), (std::vector<std::pair<int, int>>{{4500, 2}, {4500, 3}}));
        EXPECT_EQ(Shown(), c.nLeft > 0 ? c.nLeft : -100);
        host.CallLua("lua_StartAutoFight");
        EXPECT_EQ(host.recorder.sent.size(), c.nLeft > 0 ? 1u : 0u);
    }
}

TEST_F(ZK7VIPAutoFightTest, AStateReplyGivesTodaysTimeOnceTheWelfareIsClaimed)
{
    LoadVip();
    // A state reply (subtype 7) carries the seconds as an int, then a level byte. Before any claim
    // it sets Shown, but Max stays 0.
    VipReply(1, Bytes({{7}, Int(900), {3}}));
    EXPECT_EQ(Shown(), 900);
    EXPECT_EQ(Max(), 0);  // not claimed today
    ClaimAutoFight(600);
    VipReply(1, Bytes({{7}, Int(800), {3}}));
    EXPECT_EQ(Shown(), 800);
    EXPECT_EQ(Max(), 90 * 60);
    VipReply(1, Bytes({{7}, Int(700), {6}}));  // a level the table has no value for keeps the time
    EXPECT_EQ(Max(), 90 * 60);
    // A nonzero result (5) is ignored, so Shown keeps the 700 from the previous reply.
    VipReply(1, Bytes({{7}, Int(1), {3}}), 5);  // refused
    EXPECT_EQ(Shown(), 700);
}

TEST_F(ZK7VIPAutoFightTest, MidnightEndsTheDaysTime)
{
    LoadVip();
    ClaimAutoFight(600);
    // The start is 100 seconds before kMidnight, which is 64000 seconds after kNow.
    VipReply(1, Bytes({{5}, Int(kMidnight - 100)}));
    host.autoFight.bRunning = true;
    host.recorder.Clear();
    // Crossing kMidnight posts 4500/3, sets both Max and Shown to 0, and stops the still-running
    // fight once.
    host.SetServerTime(kMidnight + 1);
    host.Frames(1, 16);
    EXPECT_EQ(PostedEvents(), (std::vector<std::pair<int, int>>{{4500, 3}}));
    EXPECT_EQ(Max(), 0);
    EXPECT_EQ(Shown(), 0);
    // the running auto-fight has no time left today: stopped once, counted no further
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 06"});
    // Further frames past midnight neither send another stop nor post another event.
    host.Frames(3, 16);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 06"});
    EXPECT_EQ(PostedEvents().size(), 1u);
    EXPECT_EQ(Shown(), 0);
    VipReply(1, Bytes({{6}, Int(kMidnight + 2)}));  // the server's stop, with the start cleared
    EXPECT_EQ(Shown(), 0);

    host.autoFight.bRunning = false;
    host.recorder.Clear();
    host.CallLua("lua_StartAutoFight");
    EXPECT_TRUE(host.recorder.sent.empty());
    // A second day boundary posts 4500/3 again, even though no fight is running.
    host.SetServerTime(kMidnight + kDay + 1);  // the next midnight also without auto-fight
    host.Frames(1, 16);
    EXPECT_EQ(PostedEvents(), (std::vector<std::pair<int, int>>{{4500, 3}}));
}

}  // namespace
