/*
 * Drives the chaos battlefield logic of the Orvanet core through the test host. Script calls are
 * checked against the message-62 requests they send, and message-62 replies against the script
 * events and map markers they produce. Each test clears host.recorder before the step it checks,
 * so SentLines, FiredLines and Fired see only what that step caused. Most tests first call
 * EnterBattlefield, because refreshes, scores and marker handling depend on the player being on
 * the battle map. A second fixture repeats setup while allocations of the activity object's size
 * fail, to show what message 16 does when that object is absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/ChaosBattle.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Orvanet/PWorldActivity.h"
#include "AllocationFailure.h"
#include "HostTest.h"
#include "tests/Orvanet/ChaosBattleFixture.h"

namespace {

TEST_F(ChaosBattleTest, TheFourScriptFunctionsComeInTheirOrderAndSendTheirRequests)
{
    // The four battle functions must sit next to each other in this order among the registered
    // names; the brick dig function only has to appear somewhere after them.
    const std::vector<std::string> expected = {
        "lua_ExitXosQueque", "lua_EnterXosBattle", "lua_UpdateXosBattleInfo", "lua_AskForEnterPWorld_ChaosBattle",
    };
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(m_pCore->GetId());
    const auto itFirst = std::find(names.begin(), names.end(), expected.front());
    // At least four names are needed from the first match on, so the slice below stays inside the
    // vector; if the first name is absent, itFirst is end and this fails.
    ASSERT_GE(names.end() - itFirst, 4);
    EXPECT_EQ(std::vector<std::string>(itFirst, itFirst + 4), expected);
    // Members register in their order: the brick dig comes later.
    EXPECT_NE(std::find(itFirst, names.end(), "lua_OnShowBrickDigDlg"), names.end());

    // The calls are made out of registration order to show that each maps to its own sub-opcode:
    // the ask-for-enter call sends 01, the queue exit 02 and the info update 07.
    host.CallLua("lua_AskForEnterPWorld_ChaosBattle");
    host.CallLua("lua_ExitXosQueque");
    host.CallLua("lua_UpdateXosBattleInfo");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"62 01", "62 02", "62 07"}));
}

TEST_F(ChaosBattleTest, EnteringABattleSendsTheWholeSixtyFourBitMapIdFromOneArgumentOnly)
{
    // A null szSent means the call sends nothing, as with two arguments or none. An argument that
    // is not a number, such as a table or 'x', still sends the bare 62 04 with no id. 4294967297
    // is 2^32 + 1, and it sends the same bytes whether given as a string or as a Lua number.
    const struct { const char* szCall; const char* szSent; } kCases[] = {
        {"lua_EnterXosBattle('4294967297')", "62 04 01 00 00 00 01"},
        {"lua_EnterXosBattle(4294967297)", "62 04 01 00 00 00 01"},
        {"lua_EnterXosBattle('18446744073709551615')", "62 04 ff ff ff ff ff ff ff ff"},
        {"lua_EnterXosBattle({})", "62 04"},
        {"lua_EnterXosBattle('x')", "62 04"},
        {"lua_EnterXosBattle('1', '2')", nullptr},
        {"lua_EnterXosBattle()", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        host.recorder.Clear();
        // RunLua has to succeed in every case, including those that send nothing.
        ASSERT_TRUE(host.RunLua(c.szCall));
        EXPECT_EQ(SentLines(), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(ChaosBattleTest, OnTheBattlefieldTheInformationIsAskedForEveryFiveSecondsPastFiveThousand)
{
    EnterBattlefield();
    SyncRefresh();
    std::vector<int> sendingFrames;
    // With 100 ms frames the request goes out once more than 5000 ms have built up. Frame 51 is
    // 5100 ms, and the count starts again there, which gives frame 102 after another 5100 ms.
    for (int nFrame = 1; nFrame <= 110; ++nFrame) {
        host.recorder.Clear();
        host.Frames(1, 100);
        if (SentLines() == std::vector<std::string>{"62 07"})
            sendingFrames.push_back(nFrame);
    }
    EXPECT_EQ(sendingFrames, (std::vector<int>{51, 102}));

    // Leaving a map of another group keeps the refresh going; leaving the battlefield stops it.
    host.LeaveMap(10000);
    host.recorder.Clear();
    // 6000 ms after leaving map 10000 still gives exactly one refresh.
    host.Frames(60, 100);
    EXPECT_EQ(SentLines().size(), 1u);
    host.LeaveMap(kBattleMap);
    // Leaving the battle map fires event 598 once with an empty argument, and afterwards 6000 ms
    // of frames send nothing.
    EXPECT_EQ(Fired(598), std::vector<std::string>{""});
    host.recorder.Clear();
    host.Frames(60, 100);
    EXPECT_TRUE(SentLines().empty());
}

TEST_F(ChaosBattleTest, EnteringTheBattlefieldTakesTheTeamAndStartsTheScoresAgain)
{
    // Map 40090001 is not the battlefield, so entering it fires no 594.
    host.EnterMap(40090001);
    EXPECT_TRUE(Fired(594).empty());
    host.EnterMap(kBattleMap);
    EXPECT_EQ(Fired(594), std::vector<std::string>{"0"});
    // Scores of 30 and 40 are recorded, and entering the battlefield again must drop them: the
    // zero scores that follow report all zeros instead of the earlier maxima.
    Reply(6, ScorePayload(30, 40));
    host.EnterMap(kBattleMap);
    host.recorder.Clear();
    Reply(6, ScorePayload(0, 0));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"597 0, 0, 0, 0"}));
}

TEST_F(ChaosBattleTest, QueueAndCountdownRepliesTellTheScript)
{
    EnterBattlefield();
    host.recorder.Clear();
    const int nNow = static_cast<int>(host.ServerTime());
    // Six replies give four events. Replies 1 and 3 fire 594, the second with the 64-bit map id as
    // a quoted string; replies 4 and 5 fire 596 with the time left; replies 2 and 8 fire nothing.
    // The two counts fit a 5400-second span: 5400 − 400 = 5000 and 5400 − 100 = 5300.
    Reply(1, {});
    Reply(3, Bytes().U64(4294967297ull).bytes);
    Reply(4, Bytes().I32(nNow - 400).bytes);
    Reply(5, Bytes().U16(0).I32(nNow - 100).bytes);
    Reply(2, {});
    Reply(8, {});
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"594 1", "594 1, '4294967297'", "596 1, 5000", "596 1, 5300"}));

    // A known red leader or spirit puts the countdown on the spirit's 1,800 seconds.
    Reply(7, BattleInfo().Spirit("Red", 1, 1, 2).payload);
    host.recorder.Clear();
    // With the spirit known, the same start time gives 1800 − 100 = 1700.
    Reply(5, Bytes().U16(0).I32(nNow - 100).bytes);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"596 1, 1700"}));

    // A start time far from the clock shows the countdown held to the int range.
    host.SetServerTime(2000000000);
    host.recorder.Clear();
    Reply(4, Bytes().I32(-2000000000).bytes);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"596 1, -2147483648"}));
}

TEST_F(ChaosBattleTest, RepliesWithAResultOrForOtherChannelsAreNotTheBattlefields)
{
    EnterBattlefield();
    host.recorder.Clear();
    // Neither the three-byte body nor the empty body fires anything, even on the battlefield.
    std::vector<uint8_t> failed = {0x01, 0x00, 1};
    host.Message(62, failed);
    host.Message(62, std::vector<uint8_t>{});
    EXPECT_TRUE(FiredLines().empty());
}

TEST_F(ChaosBattleTest, ScoresAreRunningMaximaAndAlwaysReported)
{
    EnterBattlefield();
    host.recorder.Clear();
    // Each value keeps the highest seen so far, and the event fires on every score reply even when
    // nothing rose.
    Reply(6, ScorePayload(50, 300));
    Reply(6, ScorePayload(20, 200));  // lower: both maxima stay
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"597 300, 0, 0, 50", "597 300, 0, 0, 50"}));

    // For a blue player the own team's score is the second value.
    host.actorMgr.mainActor.attrs[109] = 1;
    host.EnterMap(kBattleMap);
    host.recorder.Clear();
    Reply(6, ScorePayload(7, 9));
    Reply(7, BattleInfo().TeamScores(100, 120).payload);
    // For the red player the 300 came first; here the 9 lands second, and the team scores 100 and
    // 120 swap places the same way.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"597 0, 9, 0, 7", "597 120, 100, 0, 7"}));
}

TEST_F(ChaosBattleTest, BattleInformationPlacesSpiritsLeadersAndSoldiersOfBothSides)
{
    EnterBattlefield();  // red
    host.actorMgr.AddActor(11).strName = "Seen";
    host.actorMgr.actors[11]->nTileX = 70;  // the map shows tiles, not the scene position
    host.actorMgr.actors[11]->nTileY = 80;
    host.actorMgr.actors[11]->nX = 2240;
    host.actorMgr.actors[11]->nY = 1280;
    host.actorMgr.AddActor(12).strName = "BlueBoss";
    // The filter query returns actors 11 and 12. Each gets a marker of its own unless its name
    // already has one, which is why BlueBoss shows only once.
    host.actorMgr.filterLists[{8193, 8193, 1}] = {11, 12};
    BattleInfo info;
    // Spirit states 0 to 4 map to marker kinds 0, 5, 1, 6 and 2. State 9 gives no marker, so Odd
    // is dropped. A free spirit is shown under a fixed name, not the name that was sent.
    info.Spirit("Anyone", 1, 2, 0).Spirit("RedBoss", 3, 4, 1).Spirit("RedGhost", 5, 6, 2);
    info.Spirit("BlueBoss", 7, 8, 3).Spirit("BlueGhost", 9, 10, 4).Spirit("Odd", 11, 12, 9);
    // A position whose name already has a spirit marker is skipped, so RedBoss keeps 3,4.
    info.Position("Mate", 20, 30).Position("RedBoss", 0, 0);
    Reply(7, info.payload);
    EXPECT_EQ(Markers(), (std::vector<std::string>{
                             "无归属元神 1,2", "RedBoss 3,4", "RedGhost 5,6", "BlueBoss 7,8", "BlueGhost 9,10",
                             "Mate 20,30", "Seen 70,80",
                         }));
    // Position rows get kind 3 and actors seen on the map get kind 4.
    EXPECT_EQ(MarkerKinds(), (std::vector<int>{0, 5, 1, 6, 2, 3, 4}));

    // The next information replaces everything.
    Reply(7, BattleInfo().Position("Alone", 1, 1).payload);
    // BlueBoss no longer has a spirit marker, so actor 12 now appears as a seen actor at its unset
    // tiles, 0,0.
    EXPECT_EQ(Markers(), (std::vector<std::string>{"Alone 1,1", "Seen 70,80", "BlueBoss 0,0"}));
}

TEST_F(ChaosBattleTest, ScoreRowsGoHighestFirstAndEqualScoresKeepTheirArrivalOrder)
{
    EnterBattlefield();
    BattleInfo info;
    info.Spirit("Chief", 0, 0, 1);
    // Own rows sort as B 30, Chief 30, Player 25, A 10, C 10: equal scores keep their arrival
    // order, and Chief, a state-1 spirit, gets the general icon. Enemy rows give Y 6 then X 5,
    // beside the first two own rows.
    info.OwnRow("A", 10).OwnRow("B", 30).OwnRow("C", 10).OwnRow("Chief", 30).OwnRow("Player", 25);
    info.EnemyRow("X", 5).EnemyRow("Y", 6);
    host.recorder.Clear();
    Reply(7, info.payload);
    // The third value is the own row count, 5, and the last is the 25 of the row named Player.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"597 0, 0, 5, 25"}));
    EXPECT_EQ(LiveRow(0), (std::vector<std::string>{"icon fresh", "B", "30", "icon fresh", "Y", "6"}));
    EXPECT_EQ(LiveRow(1), (std::vector<std::string>{"icon general", "Chief", "30", "icon fresh", "X", "5"}));
    EXPECT_EQ(LiveRow(2), (std::vector<std::string>{"icon fresh", "Player", "25"}));
    EXPECT_EQ(LiveRow(3), (std::vector<std::string>{"icon fresh", "A", "10"}));
    EXPECT_EQ(LiveRow(4), (std::vector<std::string>{"icon fresh", "C", "10"}));
    // Row 5 lies past the five own rows, so it has no texts.
    EXPECT_TRUE(LiveRow(5).empty());
}

TEST_F(ChaosBattleTest, SpiritUpdatesAddFreeSpiritsAndMoveClaimedOnesButIgnoreOtherStates)
{
    EnterBattlefield();
    host.actorMgr.AddActor(21).strName = "RedGhost";
    host.actorMgr.AddActor(22).strName = "Nobody";
    // Both actors come back from the {1, 0, 0} query, and only the one whose name has a claimed
    // spirit gets a leader mark.
    host.actorMgr.filterLists[{1, 0, 0}] = {21, 22};
    Reply(7, BattleInfo().Spirit("RedGhost", 5, 6, 2).Spirit("BlueGhost", 9, 10, 4).payload);
    host.recorder.Clear();

    BattleInfo update;
    // State 0 appends a free-spirit marker. State 1 moves RedGhost and turns it into kind 5, and
    // the second RedGhost entry leaves that first move in place.
    update.Spirit("Free", 1, 1, 0).Spirit("RedGhost", 50, 60, 1).Spirit("RedGhost", 70, 70, 1);
    update.Spirit("BlueGhost", 90, 100, 2);  // state 2 is nothing here
    Reply(10, update.SpiritUpdate());
    EXPECT_EQ(Markers(), (std::vector<std::string>{"RedGhost 50,60", "BlueGhost 9,10", "无归属元神 1,1"}));
    EXPECT_EQ(MarkerKinds(), (std::vector<int>{5, 2, 0}));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"596 1, 1800"}));
    // Actor 21 is marked once, with 0; actor 22's name has no marker, so it gets none.
    EXPECT_EQ(host.actorMgr.actors[21]->leaderMarks, std::vector<int>{0});
    EXPECT_TRUE(host.actorMgr.actors[22]->leaderMarks.empty());
}

TEST_F(ChaosBattleTest, APlayerWhoLeadsTheOwnSideIsToldSo)
{
    // Team 4 with state 1 and team 1 with state 3 both lead their own side and are reported
    // through 599 with 1 and 0. Team 1 with state 1 fires no 599.
    const struct { int nTeam; int nState; const char* szFired; } kCases[] = {
        {4, 1, "599 1"},
        {1, 3, "599 0"},
        {1, 1, nullptr},  // a blue player named as a red leader
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTeam);
        host.actorMgr.mainActor.attrs[109] = c.nTeam;
        host.EnterMap(kBattleMap);
        Reply(7, BattleInfo().Position("Player", 1, 1).payload);  // only a marker of the name can be claimed
        host.recorder.Clear();
        Reply(10, BattleInfo().Spirit("Player", 1, 1, c.nState).SpiritUpdate());
        std::vector<std::string> expected;
        if (c.szFired != nullptr)
            expected.push_back(c.szFired);
        // Every case still fires 596 with 1800.
        expected.push_back("596 1, 1800");
        EXPECT_EQ(FiredLines(), expected);
    }
}

TEST_F(ChaosBattleTest, SpiritCountsReadOnlyTheEntriesWhollyReceived)
{
    EnterBattlefield();
    BattleInfo two;
    two.Spirit("One", 1, 1, 0).Spirit("Two", 2, 2, 0);
    std::vector<uint8_t> update = two.SpiritUpdate();
    // The count byte claims 255 entries but only two are sent, and only those two whole entries
    // are counted.
    update[0] = 255;
    Reply(10, update);
    EXPECT_EQ(Core()->GetChaosBattleEntries(nullptr, 0), 2);

    update.pop_back();  // the second entry is cut short
    // An empty information reply first clears the markers, so the count below is only what this
    // update adds.
    Reply(7, BattleInfo().payload);
    Reply(10, update);
    EXPECT_EQ(Core()->GetChaosBattleEntries(nullptr, 0), 1);

    std::vector<uint8_t> info = two.payload;
    // The same oversized count in the information payload again yields only the two entries
    // present.
    info[3367] = 255;
    Reply(7, info);
    EXPECT_EQ(Core()->GetChaosBattleEntries(nullptr, 0), 2);
}

TEST_F(ChaosBattleTest, PositionAndRowCountsReadOnlyTheRowsWhollyReceived)
{
    EnterBattlefield();
    // A count of 50 with no row bytes after it reads no rows, and 596 0, 0 still follows.
    Reply(9, {1, 0, 0, 50});
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"595 1, 0, 0, 0", "596 0, 0"}));

    ResultBlock red;
    red.rows = {{"R1", 5}, {"R2", 4}, {"R3", 3}};
    std::vector<uint8_t> result = ResultPayload(red, ResultBlock{});
    // Rows are 34 bytes after a 4-byte head. Keeping 4 + 68 + 20 bytes leaves two whole rows, so
    // 595 reports 2.
    result[3] = 50;
    result.resize(4 + 34 * 2 + 20);  // the third row is cut short, the blue block missing
    host.recorder.Clear();
    Reply(9, result);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"595 0, 0, 2, 0", "596 0, 0"}));

    BattleInfo positions;
    positions.Position("P1", 1, 1).Position("P2", 2, 2).Position("P3", 3, 3);
    positions.payload[0] = 50;
    // Position rows are 40 bytes after a 1-byte count, so 1 + 80 + 20 bytes hold two whole rows.
    positions.payload.resize(1 + 40 * 2 + 20);
    Reply(7, positions.payload);
    EXPECT_EQ(Markers(), (std::vector<std::string>{"P1 1,1", "P2 2,2"}));

    BattleInfo rows;
    rows.OwnRow("A", 3).OwnRow("B", 2).OwnRow("C", 1);
    rows.payload[2003] = 20;
    // Own rows start at 2004, with their count at 2003. The 68 + 20 bytes after them hold two
    // rows, which 597 reports as 2.
    rows.payload.resize(2004 + 34 * 2 + 20);
    host.recorder.Clear();
    Reply(7, rows.payload);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"597 0, 0, 2, 0"}));
}

TEST_F(ChaosBattleTest, ActorNoticesOfMessage16MarkKnownLeadersOnlyOnTheBattlefield)
{
    // Message 16 carries the actor id in its first byte.
    auto notice = [this](uint8_t uActorId) { host.Message(16, std::vector<uint8_t>{uActorId, 0, 0, 0}); };
    host.actorMgr.AddActor(31).strName = "RedGhost";
    host.actorMgr.AddActor(32).strName = "Other";
    EnterBattlefield();
    Reply(7, BattleInfo().Spirit("RedGhost", 5, 6, 2).payload);
    notice(31);
    notice(32);
    // Actor 99 does not exist, and the notice must simply pass it over.
    notice(99);
    host.LeaveMap(kBattleMap);
    // Off the battlefield the same notice adds no second mark, so leaderMarks stays {0}.
    notice(31);
    EXPECT_EQ(host.actorMgr.actors[31]->leaderMarks, std::vector<int>{0});
    EXPECT_TRUE(host.actorMgr.actors[32]->leaderMarks.empty());
}

// A core whose activity object could not be made.
class ChaosBattleWithoutActivityTest : public ChaosBattleTest
{
protected:
    void SetUp() override
    {
        // While this guard is in scope, allocations of the activity object's size fail, and its
        // scope spans the base SetUp that creates the core.
        const FailingNothrowAllocations failing(sizeof(CPWorldActivity));
        ChaosBattleTest::SetUp();
    }
};

TEST_F(ChaosBattleWithoutActivityTest, ActorNoticesOfMessage16ReachTheBattlefieldOnlyWithTheActivityObject)
{
    ASSERT_EQ(Core()->GetPWorldActivity(), nullptr);
    host.actorMgr.AddActor(31).strName = "RedGhost";
    EnterBattlefield();
    Reply(7, BattleInfo().Spirit("RedGhost", 5, 6, 2).payload);
    host.Message(16, std::vector<uint8_t>{31, 0, 0, 0});
    // Without the activity object the notice does not reach the battlefield, so even a known
    // leader gets no mark.
    EXPECT_TRUE(host.actorMgr.actors[31]->leaderMarks.empty());
}

TEST_F(ChaosBattleTest, ResultsFillBothTeamsListsAndStopTheCountdown)
{
    EnterBattlefield();
    Reply(7, BattleInfo().Spirit("RedStar", 0, 0, 2).payload);
    host.recorder.Clear();
    ResultBlock red;
    red.nResult = 1;
    red.rows = {{"Low", 1}, {"RedStar", 9}};
    ResultBlock blue;
    blue.rows = {{"B1", 4}};
    // 595 gives red's result 1, two red rows and one blue row, and 596 0, 0 stops the countdown.
    Reply(9, ResultPayload(red, blue));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"595 1, 0, 2, 1", "596 0, 0"}));
    // Red rows go highest first, and RedStar, known from the spirit list, gets the general icon.
    EXPECT_EQ(ResultRow(1920, 0), (std::vector<std::string>{"icon general", "RedStar", "9"}));
    EXPECT_EQ(ResultRow(1920, 1), (std::vector<std::string>{"icon fresh", "Low", "1"}));
    EXPECT_EQ(ResultRow(1921, 0), (std::vector<std::string>{"icon fresh", "B1", "4"}));
    // Rows out of range, including −1, give no texts.
    EXPECT_TRUE(ResultRow(1921, 1).empty());
    EXPECT_TRUE(ResultRow(1920, -1).empty());
}

TEST_F(ChaosBattleTest, OtherModulesGetTheMarkersOtherThanFreeSpiritsAsWholeEntries)
{
    EnterBattlefield();
    const std::string strLong(40, 'n');  // kept to 32 characters
    Reply(7, BattleInfo().Spirit("Free", 1, 1, 0).Spirit("Boss", 3, -4, 1).Position(strLong, 5, 6).payload);
    // With no buffer, the call returns the count of all three markers, the free spirit included.
    EXPECT_EQ(Core()->GetChaosBattleEntries(nullptr, 0), 3);

    std::vector<uint8_t> entries(3 * 292, 0xAB);
    // A buffer of one entry receives one, and the 292-byte slot after it keeps its 0xAB fill.
    EXPECT_EQ(Core()->GetChaosBattleEntries(entries.data(), 1), 1);
    EXPECT_EQ(entries[292], 0xAB);
    // With room for three, only two are written, because the free spirit is left out.
    EXPECT_EQ(Core()->GetChaosBattleEntries(entries.data(), 3), 2);
    std::vector<uint8_t> expected(292, 0);
    // The first 32 bytes are eight little-endian int32 values, with 3 and −4 in the third and
    // fourth. The name starts at byte 32, and the rest of the entry is zero.
    const int32_t fields[8] = {4, 2, 3, -4, 0, 0, 1, 0};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b)
            expected[static_cast<size_t>(4 * i + b)] = static_cast<uint8_t>(static_cast<uint32_t>(fields[i]) >> (8 * b));
    std::memcpy(expected.data() + 32, "Boss", 4);
    EXPECT_EQ(std::vector<uint8_t>(entries.begin(), entries.begin() + 292), expected);
    // The 40-character name is cut to 32 characters and followed by a terminating zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entries.data()) + 292 + 32), std::string(32, 'n'));
    EXPECT_EQ(entries[2 * 292], 0xAB);
    // A negative capacity writes nothing and returns 0.
    EXPECT_EQ(Core()->GetChaosBattleEntries(entries.data(), -1), 0);
}

}  // namespace
