/*
 * Exercises the anniversary activity (CAnniversaryAct) through the simulated host: SetUp adds a
 * requirements table and a reward table before the core loads, and the helpers below encode the
 * server's message-112 replies byte by byte. Each test drives the activity through the script
 * calls, host messages, frame ticks and widget draws, then checks the requests sent, the UI events
 * 617 and 618, the tips, and the cell, state and effect data the activity exposes. Cell positions,
 * colours and locks persist between calls on the same fixture, so several tests depend on the
 * order of their steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include "CoreTest.h"
#include "GameLogic/Shared/UIContexts.h"
#include "tests/Orvanet/WheelEffects.h"

namespace {

constexpr int kRewardBase = 1000;  // the reward for a count c is 1000 + c

// Appends each value as four little-endian bytes after nLead zero bytes; Ints({1}, 2) gives 00 00
// 01 00 00 00, and negatives go through uint32_t, so -1 becomes ff ff ff ff.
std::vector<uint8_t> Ints(std::initializer_list<int> values, size_t nLead = 0)
{
    std::vector<uint8_t> bytes(nLead, 0);
    for (int n : values)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i)));
    return bytes;
}

std::vector<uint8_t> AwardReply(uint32_t uMask, int nOp = 2, int nResult = 0)
{
    // Layout is 4, result low and high, 124 (0x7c, the same byte the award requests carry), 0, the
    // operation, then the mask as one little-endian int; a result of -1 is encoded as ff ff.
    std::vector<uint8_t> body = {4, static_cast<uint8_t>(nResult), static_cast<uint8_t>(nResult >> 8), 124, 0, static_cast<uint8_t>(nOp)};
    const std::vector<uint8_t> mask = Ints({static_cast<int>(uMask)});
    body.insert(body.end(), mask.begin(), mask.end());
    return body;
}

std::vector<uint8_t> GameReply(int nSubType, int8_t k = 0, int nResult = 0)
{
    // The count is an int8_t, so -5 travels as 0xfb; that lets the capping test send a count below
    // zero.
    return {24, static_cast<uint8_t>(nResult), static_cast<uint8_t>(nResult >> 8), static_cast<uint8_t>(nSubType), static_cast<uint8_t>(k)};
}

std::vector<uint8_t> RoundReply(int nFlag, int nCount, int nA, int nB, int nC)
{
    // Subtype 1 with a zero result, followed by five ints; the 617 text for RoundReply(1, 3, 7, 8,
    // 1) is "4,7,8,1,1003,1,3".
    std::vector<uint8_t> body = {24, 0, 0, 1};
    const std::vector<uint8_t> values = Ints({nFlag, nCount, nA, nB, nC});
    body.insert(body.end(), values.begin(), values.end());
    return body;
}

class AnniversaryActTest : public CoreTest
{
protected:
    void SetUp() override
    {
        // Records are 42 bytes, two key bytes plus ten ints; the first byte is set to 35 below,
        // leaving a 16-bit key of 35 followed by item ids 501 to 510, so button n's item is 501 +
        // n (button 2 uses 503).
        SimDataTable& requirements = host.resourceMgr.AddTable(92, 42);
        std::vector<uint8_t> record35 = Ints({501, 502, 503, 504, 505, 506, 507, 508, 509, 510}, 2);
        record35[0] = 35;
        requirements.AddRecord(record35);
        // Each 608-byte record holds two leading ints and 150 rewards, where the reward for count
        // c is kRewardBase + c, so count 3 gives 1003 and the highest index, 149, gives 1149.
        SimDataTable& rewardTable = host.resourceMgr.AddTable(73, 4 * 152);
        std::vector<uint8_t> record = Ints({3249, 0});
        for (int c = 0; c < 150; ++c) {
            const std::vector<uint8_t> value = Ints({kRewardBase + c});
            record.insert(record.end(), value.begin(), value.end());
        }
        rewardTable.AddRecord(record);
        // Both tables are added first so that they already exist when the base SetUp runs.
        CoreTest::SetUp();
    }
    CAnniversaryAct& Act() { return Core()->GetAnniversaryAct(); }
    // The script number is truncated to int; the ClaimedButtons test reads 2 for a claimed bit, 1
    // for an open button and 0 otherwise.
    int Button(int n) { return static_cast<int>(host.CallLua("lua_GetButtonStat", {n}).dNumber); }
    // Cell i is placed at (10i, 20); index -1 sets the point a gather moves toward, so after half
    // a gather cell 3 stands at x = 30 + (500 - 30) / 2 = 265.
    void PlaceCells()
    {
        for (int i = 0; i < 12; ++i)
            host.CallLua("lua_InitItemPos", {i, 10 * i, 20});
        host.CallLua("lua_InitItemPos", {-1, 500, 600});
    }
};

TEST_F(AnniversaryActTest, TheFiveScriptFunctionsComeWithTheCoresOwnInTheirOrder)
{
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(Core()->GetId());
    const std::vector<std::string> expected = {"lua_GetLingLi", "lua_InitItemPos", "lua_BeginMind", "lua_ShowSkillMind",
                                               "lua_QueryAwards", "lua_GetButtonStat", "lua_GetSofaRoomInfo"};
    // The seven names are located by their first one, and ASSERT_GE keeps the slice from running
    // past the end of the list.
    const auto it = std::find(names.begin(), names.end(), expected.front());
    ASSERT_GE(names.end() - it, 7);
    EXPECT_EQ(std::vector<std::string>(it, it + 7), expected);
}

TEST_F(AnniversaryActTest, ClaimedButtonsAndTheButtonsTheyOpen)
{
    // Because 503 is held, button 2 reads 1 although the mask leaves its bit clear; button 3 has
    // no item and reads 0.
    host.itemLogic.heldTypes[503] = 4;  // button 2's item is in the bag
    host.Message(112, AwardReply(0b11));
    EXPECT_EQ(Button(0), 2);
    EXPECT_EQ(Button(1), 2);
    EXPECT_EQ(Button(2), 1);
    EXPECT_EQ(Button(3), 0);
    // Button 16 opens once bits 0 and 1 are claimed, while 17 stays closed; the out-of-range
    // indexes 27 and -1 read 0.
    EXPECT_EQ(Button(16), 1);
    EXPECT_EQ(Button(17), 0);
    EXPECT_EQ(Button(27), 0);
    EXPECT_EQ(Button(-1), 0);
    EXPECT_EQ(Fired(618), std::vector<std::string>{""});

    host.Message(112, AwardReply(0xff));  // buttons 16..19 open: 24 follows, 25 and 26 not
    EXPECT_EQ(Button(24), 1);
    EXPECT_EQ(Button(25), 0);
    EXPECT_EQ(Button(26), 0);
    host.Message(112, AwardReply(0xffff));
    EXPECT_EQ(Button(25), 1);
    EXPECT_EQ(Button(26), 1);
    // Bit 24 claims button 24 outright (2), and button 26 stays merely open.
    host.Message(112, AwardReply(0xffff | (1u << 24)));
    EXPECT_EQ(Button(24), 2);
    EXPECT_EQ(Button(26), 1);
}

TEST_F(AnniversaryActTest, AwardRequestsAndFailedAwardReplies)
{
    // Index -1 sends the bare query, buttons 3, 16, 25 and 26 send a claim whose last two bytes
    // vary, and 27 sends only the header.
    const struct { int nButton; const char* szSent; } kCases[] = {
        {-1, "112 02 7c 00 02"}, {3, "112 02 7c 00 01 01 03"}, {16, "112 02 7c 00 01 02 10"},
        {25, "112 02 7c 00 01 03 19"}, {26, "112 02 7c 00 01 04 1a"}, {27, "112 02 7c"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nButton);
        host.recorder.Clear();
        host.CallLua("lua_QueryAwards", {c.nButton});
        EXPECT_EQ(SentLines(), std::vector<std::string>{c.szSent});
    }
    host.recorder.Clear();
    host.Message(112, AwardReply(0, 1));  // a claim went through: ask again
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 7c 00 02"});
    // A non-zero result applies no mask, so button 0 stays 0, and the result itself is shown as
    // the tip's string id.
    host.Message(112, AwardReply(0b1, 2, -1));
    EXPECT_EQ(Button(0), 0);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, -1);
}

TEST_F(AnniversaryActTest, PlayingPhasesPollWhenTheTimeReachesExactlyOneSecond)
{
    const struct { int nType; const char* szPoll; } kCases[] = {{0, "112 18 02"}, {1, "112 18 04 01"}, {2, "112 18 04"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nType);
        host.CallLua("lua_BeginMind", {c.nType});
        host.Frames(1, 1000);  // what an earlier phase left over is spent
        host.recorder.Clear();
        // 999 ms sends nothing; the next 1 ms completes the second and sends the poll that belongs
        // to this phase type.
        host.Frames(1, 999);
        EXPECT_TRUE(SentLines().empty());
        host.Frames(1, 1);
        EXPECT_EQ(SentLines(), std::vector<std::string>{c.szPoll});
    }
}

TEST_F(AnniversaryActTest, UnlockedCellsChangeColourEveryFrameLockedOnesKeepTheTarget)
{
    host.CallLua("lua_BeginMind", {0});
    for (int nFrame = 0; nFrame < 5; ++nFrame) {
        std::vector<int> before;
        for (int i = 0; i < 12; ++i)
            before.push_back(Act().Cell(i).nColour);
        // In phase 0, every 10 ms frame gives each cell a new colour drawn from 0, 1 and 2.
        host.Frames(1, 10);
        for (int i = 0; i < 12; ++i) {
            EXPECT_NE(Act().Cell(i).nColour, before[static_cast<size_t>(i)]);
            EXPECT_LT(Act().Cell(i).nColour, 3);
        }
    }
    host.CallLua("lua_BeginMind", {1});
    std::vector<bool> locked;
    for (int i = 0; i < 12; ++i) {
        // Phase 1 locks exactly the cells that hold colour 0, and the loop below checks that
        // locked cells keep that colour across frames.
        EXPECT_EQ(Act().Cell(i).bLocked, Act().Cell(i).nColour == 0);
        locked.push_back(Act().Cell(i).bLocked);
    }
    host.Frames(3, 10);
    for (int i = 0; i < 12; ++i) {
        if (locked[static_cast<size_t>(i)]) {
            EXPECT_EQ(Act().Cell(i).nColour, 0);
        }
    }
}

TEST_F(AnniversaryActTest, TheGatherLastsFiftyUpdatesThenTheCellsGoBackAndTheScriptHears5)
{
    PlaceCells();
    // Locking cells leaves the activity idle; only subtype 3 starts the gather.
    host.Message(112, GameReply(4, 5));  // five target cells, locked
    ASSERT_EQ(Act().GetState(), CAnniversaryAct::kStateIdle);
    host.Message(112, GameReply(3));
    EXPECT_EQ(Act().GetState(), CAnniversaryAct::kStateGather);
    host.recorder.Clear();
    host.Frames(25, 1);
    int nMoved = 0;
    for (int i = 0; i < 12; ++i)
        if (Act().Cell(i).bLocked) {
            ++nMoved;
            // After 25 of the 50 updates a locked cell is halfway to (500, 600), so cell 4 stands
            // at 40 + 230 = 270 and every cell's y is 20 + 290.
            EXPECT_EQ(Act().Cell(i).x, 10 * i + (500 - 10 * i) / 2);
            EXPECT_EQ(Act().Cell(i).y, 20 + 290);
        }
    EXPECT_EQ(nMoved, 5);
    host.Frames(24, 1000);  // the length of an update does not matter
    EXPECT_TRUE(SentLines().empty());
    // The 50th update sends the done message, reports the five locked cells to the script, and
    // resets every cell to colour 3, unlocked, at its placed position.
    host.Frames(1, 1);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 18 01"});
    EXPECT_EQ(Fired(617), std::vector<std::string>{"5"});
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(Act().Cell(i).nColour, 3);
        EXPECT_FALSE(Act().Cell(i).bLocked);
        EXPECT_EQ(Act().Cell(i).x, 10 * i);
        EXPECT_EQ(Act().Cell(i).y, 20);
    }
}

// Counts the locked cells among the twelve.
int LockedCount(CAnniversaryAct& act)
{
    int n = 0;
    for (int i = 0; i < 12; ++i)
        n += act.Cell(i).bLocked ? 1 : 0;
    return n;
}

TEST_F(AnniversaryActTest, AssignCellsCountsTheCellsAlreadyLocked)
{
    Act().AssignCells(5);
    EXPECT_EQ(LockedCount(Act()), 5);
    Act().BeginMind(0);
    // The second call adds only the 2 cells missing from 5 rather than locking 5 more, so 3 then 5
    // gives 5.
    Act().AssignCells(3);
    Act().AssignCells(5);
    EXPECT_EQ(LockedCount(Act()), 5);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(Act().Cell(i).nColour == 0, Act().Cell(i).bLocked) << i;
}

TEST_F(AnniversaryActTest, GameRepliesTellTheScriptTheRewardsOfTheirCounts)
{
    host.Message(112, RoundReply(1, 3, 7, 8, 1));
    host.Message(112, GameReply(4, 12));
    host.Message(112, GameReply(2, 3));
    // Each text carries the reward of its count: count 3 gives 1003, and 12 gives 1012.
    EXPECT_EQ(Fired(617), (std::vector<std::string>{"4,7,8,1,1003,1,3", "2,0,0,1012", "0,8,0,1003"}));

    // Counts from the server are capped both ways.
    host.recorder.Clear();
    host.Message(112, RoundReply(1, 200, 0, 0, 0));
    host.Message(112, GameReply(2, -5));
    // 200 is capped to index 149 (1149) and -5 to 0 (1000), while the round's own text still
    // reports the raw 200.
    EXPECT_EQ(Fired(617), (std::vector<std::string>{"4,0,0,0,1149,1,200", "0,0,0,1000"}));
    EXPECT_EQ(Act().GetReward(-2147483647 - 1), kRewardBase);
}

TEST_F(AnniversaryActTest, FewTargetsShowATipAndErrorsEndThePlay)
{
    // A target count of 2 shows tip 25040.
    host.Message(112, GameReply(2, 2));
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 25040);
    host.CallLua("lua_BeginMind", {0});
    // A non-zero result during play returns the activity to idle and shows the result as the tip
    // id.
    host.Message(112, GameReply(1, 0, 7));
    EXPECT_EQ(Act().GetState(), CAnniversaryAct::kStateIdle);
    EXPECT_EQ(host.recorder.tips.back().nStringId, 7);
}

TEST_F(AnniversaryActTest, TheGroupNumberPicksTheEffectAndGroupsOutsideOneToThreePlayTheFirst)
{
    const struct { int nGroup; const char* szFile; } kCases[] = {
        {1, "TX61_31173.eff"}, {2, "TX62_31173.eff"}, {3, "TX60_31173.eff"}, {0, "TX61_31173.eff"}, {4, "TX61_31173.eff"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nGroup);
        // Groups 1, 2 and 3 map to TX61, TX62 and TX60; any other group falls back to TX61.
        host.actorMgr.mainActor.nGroupNo = c.nGroup;
        host.recorder.Clear();
        host.CallLua("lua_ShowSkillMind", {1});
        EXPECT_EQ(host.effectMgr.created.back(), c.szFile);
        // Turning the mind on also sends the same done message that ends a gather.
        EXPECT_EQ(SentLines(), std::vector<std::string>{"112 18 01"});
        EXPECT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);
    }
    host.CallLua("lua_ShowSkillMind", {0});
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
}

// A colour whose effect file does not load ends the effect of the colour
// before and plays nothing; the game goes on without an effect.
TEST_F(AnniversaryActTest, AnEffectFileThatDoesNotLoadPlaysNothingAndTheGameGoesOn)
{
    PlaceCells();
    host.WidgetWindow(1942).rect = {100, 200, 300, 300};
    host.actorMgr.mainActor.nGroupNo = 1;
    host.CallLua("lua_ShowSkillMind", {1});
    ASSERT_EQ(EffectsBesidesTheWheel(host.effectMgr).size(), 1u);

    // Group 2's file is marked as missing, so switching to it stops the TX61 effect and starts
    // nothing.
    host.effectMgr.missing.insert("TX62_31173.eff");
    host.actorMgr.mainActor.nGroupNo = 2;
    host.CallLua("lua_ShowSkillMind", {1});
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    host.recorder.Clear();
    host.Message(112, GameReply(4, 3));  // locks three cells and plays the effect again
    host.Draw(1942, 0);
    EXPECT_EQ(Fired(617).size(), 1u);
    EXPECT_EQ(LockedCount(Act()), 3);
    // Locking and drawing still go on, and no play or move is issued on the effect that never
    // loaded.
    EXPECT_EQ(host.effectMgr.nPlaysOfNothing, 0);
    EXPECT_TRUE(host.effectMgr.movesOfNothing.empty());
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
}

TEST_F(AnniversaryActTest, CellsDrawDimmedUnlessBackOrTargetAndTheEffectSitsOnTheLastTargetCell)
{
    PlaceCells();
    host.WidgetWindow(1942).rect = {100, 200, 300, 300};
    host.CallLua("lua_ShowSkillMind", {1});
    host.Message(112, GameReply(4, 3));
    host.images.draws.clear();
    // Widget 1942's origin is (100, 200), so cell i draws at x = 100 + 10i.
    EXPECT_EQ(host.Draw(1942, 0), 1);
    ASSERT_EQ(host.images.draws.size(), 12u);
    int nLastTarget = -1;
    for (int i = 0; i < 12; ++i) {
        const ImageDraw& draw = host.images.draws[static_cast<size_t>(i)];
        const int nColour = Act().Cell(i).nColour;
        EXPECT_EQ(draw.nX, 100 + 10 * i);
        // Frame 1 is the dimmed image, used for every colour except 0 (target) and 3 (back).
        EXPECT_EQ(draw.nFrame, nColour == 0 || nColour == 3 ? 0 : 1);
        if (Act().Cell(i).bLocked)
            nLastTarget = i;
    }
    ASSERT_GE(nLastTarget, 0);
    const auto onScreen = EffectsBesidesTheWheel(host.effectMgr);
    ASSERT_EQ(onScreen.size(), 1u);
    // The effect sits 16 right and 45 below the last locked cell; for cell 7 that is x = 100 + 70
    // + 16 = 186 and y = 200 + 20 + 45 = 265.
    EXPECT_EQ(onScreen[0].nX, 100 + 10 * nLastTarget + 16);
    EXPECT_EQ(onScreen[0].nY, 200 + 20 + 45);
}

// The script may place the cells anywhere in the int range; with the
// widget's origin (100, -200) the sums are held to it instead of wrapping.
TEST_F(AnniversaryActTest, CellsPlacedAtTheEndsOfTheIntRangeDrawThereAndNeverWrap)
{
    host.WidgetWindow(1942).rect = {100, -200, 300, 300};
    // First row: INT_MAX - 116 + 100 = INT_MAX - 16, and adding 16 reaches exactly INT_MAX; the
    // second row would overflow both ways and is clamped to INT_MAX and INT_MIN.
    const struct { int nCellX, nCellY, nDrawX, nDrawY, nEffectX, nEffectY; } kCases[] = {
        {INT_MAX - 116, -2147483000, INT_MAX - 16, -2147483200, INT_MAX, -2147483155},
        {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN},
        {INT_MIN, INT_MAX, INT_MIN + 100, INT_MAX - 200, INT_MIN + 116, INT_MAX - 155},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCellX);
        for (int i = 0; i < 12; ++i)
            host.CallLua("lua_InitItemPos", {i, c.nCellX, c.nCellY});
        host.CallLua("lua_ShowSkillMind", {1});
        host.Message(112, GameReply(4, 3));
        host.images.draws.clear();
        host.Draw(1942, 0);
        ASSERT_EQ(host.images.draws.size(), 12u);
        EXPECT_EQ(std::make_pair(host.images.draws[0].nX, host.images.draws[0].nY), std::make_pair(c.nDrawX, c.nDrawY));
        const auto onScreen = EffectsBesidesTheWheel(host.effectMgr);
        ASSERT_EQ(onScreen.size(), 1u);
        EXPECT_EQ(std::make_pair(onScreen[0].nX, onScreen[0].nY), std::make_pair(c.nEffectX, c.nEffectY));
        // Turning the mind off before the next case removes the effect, so each case counts
        // exactly one effect.
        host.CallLua("lua_ShowSkillMind", {0});
    }
}

TEST_F(AnniversaryActTest, DuringAGatherTheImagesStayWhereTheCellsStoodAndOnlyTheEffectMoves)
{
    PlaceCells();
    host.WidgetWindow(1942).rect = {100, 200, 300, 300};
    host.CallLua("lua_ShowSkillMind", {1});
    host.Message(112, GameReply(4, 3));
    host.Message(112, GameReply(3));
    host.Frames(25, 1);
    host.images.draws.clear();
    host.Draw(1942, 0);
    ASSERT_EQ(host.images.draws.size(), 12u);
    int nLastTarget = -1;
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Images are drawn at the placed positions (100 + 10i, 220), not at the halfway gather
        // positions.
        EXPECT_EQ(host.images.draws[static_cast<size_t>(i)].nX, 100 + 10 * i);
        EXPECT_EQ(host.images.draws[static_cast<size_t>(i)].nY, 200 + 20);
        if (Act().Cell(i).bLocked)
            nLastTarget = i;
    }
    ASSERT_GE(nLastTarget, 0);
    const auto onScreen = EffectsBesidesTheWheel(host.effectMgr);
    ASSERT_EQ(onScreen.size(), 1u);
    // The effect uses the moved position, so it sits at the gather midpoint plus the same 16 and
    // 45 offsets.
    EXPECT_EQ(onScreen[0].nX, 100 + 10 * nLastTarget + (500 - 10 * nLastTarget) / 2 + 16);
    EXPECT_EQ(onScreen[0].nY, 200 + 20 + 290 + 45);
}

TEST_F(AnniversaryActTest, TheQueryAllEventTellsTheScriptToStartOver)
{
    host.Event(2900, 21);
    // Event (2900, 21) makes "-1" the first 617 text the script hears.
    ASSERT_FALSE(Fired(617).empty());
    EXPECT_EQ(Fired(617)[0], "-1");
}

}  // namespace
