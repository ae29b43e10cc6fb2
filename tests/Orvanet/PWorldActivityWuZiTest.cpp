#include <gtest/gtest.h>

#include "LuaResults.h"
#include "PWorldActivityFixture.h"

namespace {

constexpr int kFirstCamp = 11;
constexpr int kSecondCamp = 22;
constexpr int kThirdCamp = 33;
constexpr int kFourthCamp = 44;

class WuZiTest : public PWorldActivityTest
{
protected:
    void SetUp() override
    {
        PWorldActivityTest::SetUp();
        host.gameUI.Window("UI.gameui.wuzidlg.sketchmap").rect = {0, 0, 174, 94};
        host.EnterMap(9990001);
    }

    // A start: 36 tiles (x, y) = (100 + i % 6 * 2, 200 + i / 6 * 4) unless other
    // steps are given, the camps, score, seconds left as sent at the server
    // time, p and q.
    std::vector<uint8_t> StartBody(int nScore, int nSeconds, int nSentAt, int p = 1, int q = 2, int nStepX = 2, int nStepY = 4)
    {
        RecordBytes body = PWorld(21, 323);
        for (int i = 0; i < 36; ++i)
            body.Int(3 + 8 * i, 100 + i % 6 * nStepX, 4).Int(7 + 8 * i, 200 + i / 6 * nStepY, 4);
        body.Int(291, kSecondCamp, 4).Int(295, kFirstCamp, 4).Int(299, kThirdCamp, 4);
        body.Int(305, nScore, 4).Int(309, nSeconds, 4).Int(313, nSentAt, 4);
        body.Int(317, p, 1).Int(318, q, 1).Int(319, kFourthCamp, 4);
        return body.Bytes();
    }
    void Start(int nScore = 0, int nSeconds = 600)
    {
        host.Message(43, StartBody(nScore, nSeconds, static_cast<int>(host.ServerTime())));
    }
    // A state: serial A, score, D, C, kind and the kind's fields.
    static std::vector<uint8_t> State(int nSerialA, int nScore, int nKind = 0, int nSerialB = 0, int nValueE = 0)
    {
        RecordBytes body = PWorld(16, 28);
        body.Int(3, nSerialA, 2).Int(5, nScore, 4).Int(10, 4, 4).Int(14, 3, 4).Int(18, nKind, 1);
        if (nKind == 2)
            body.Int(19, nSerialB, 2).Int(21, nValueE, 4);
        return body.Bytes();
    }
    static std::vector<uint8_t> GaugeState(int nGaugeKind, int nTargetA, int nTargetB)
    {
        RecordBytes body = PWorld(16, 28);
        body.Int(18, 3, 1).Int(19, nGaugeKind, 1).Int(20, nTargetA, 4).Int(24, nTargetB, 4);
        return body.Bytes();
    }
    // A player of a camp standing on a tile.
    SimActor& Player(int nId, int nCamp, int nTileX, int nTileY)
    {
        SimActor& actor = host.actorMgr.AddActor(nId);
        actor.nKind = 5;
        actor.nCamp = nCamp;
        actor.nTileX = nTileX;
        actor.nTileY = nTileY;
        return actor;
    }
    float LastScale(const std::string& strImage)
    {
        const std::vector<ImageDraw> draws = DrawsOf(strImage);
        return draws.empty() ? -1.0f : draws.back().fScale;
    }
};

TEST_F(WuZiTest, AStartOpensTheDialogAndTheNextUpdateClosesTheBombSerial)
{
    host.Message(43, StartBody(0, 600, static_cast<int>(host.ServerTime()), 3, 2));
    EXPECT_EQ(Fired(228), std::vector<std::string>{"1, 1, 3, 2"});
    EXPECT_TRUE(Fired(376).empty());
    host.Frames(1, 16);
    EXPECT_EQ(Fired(376), std::vector<std::string>{"0"});
    EXPECT_TRUE(Activity().IsWuZiActive());
}

TEST_F(WuZiTest, LeavingEndsTheBattleOnce)
{
    Start();
    host.recorder.Clear();
    host.LeaveMap(9990001);
    EXPECT_EQ(Fired(228), std::vector<std::string>{"1, 0, 0"});
    EXPECT_EQ(Fired(375), std::vector<std::string>{"0"});
    host.LeaveMap(9990001);
    EXPECT_EQ(Fired(228).size(), 1u);

    Start();
    host.recorder.Clear();
    host.actorMgr.nCurMapId = 10000;  // moved to an ordinary map without a leave
    host.Frames(2, 16);
    EXPECT_EQ(Fired(228), std::vector<std::string>{"1, 0, 0"});
}

// A serial of 2 or more pops up for three seconds; a 1 just clears it.
TEST_F(WuZiTest, SerialCountsShowForThreeSecondsWithGrowingDigits)
{
    Start();
    host.Frames(1, 16);
    host.recorder.Clear();
    host.Message(43, State(1, 0));
    EXPECT_TRUE(Fired(375).empty());

    host.Message(43, State(5, 0));
    EXPECT_EQ(Fired(375), std::vector<std::string>{"1"});
    DrawControl(78);
    EXPECT_FLOAT_EQ(LastScale("StrikeDigits.gsa"), 1.0f);
    host.Frames(1, 375);
    DrawControl(78);
    EXPECT_NEAR(LastScale("StrikeDigits.gsa"), 1.142857f, 1e-5);
    host.Frames(1, 1);
    DrawControl(78);
    EXPECT_NEAR(LastScale("StrikeDigits.gsa"), 1.99962f, 1e-5);
    const ImageDraw units = DrawsOf("StrikeDigits.gsa").back();
    EXPECT_EQ(units.nFrame, 5);
    EXPECT_EQ(units.nX, 100 + 45);
    EXPECT_EQ(units.nY, 200 + 30);
    EXPECT_TRUE(units.bEx);

    host.Frames(1, 2623);
    EXPECT_EQ(Fired(375).size(), 1u);
    host.Frames(1, 1);
    EXPECT_EQ(Fired(375), (std::vector<std::string>{"1", "0"}));
    const size_t nDraws = DrawsOf("StrikeDigits.gsa").size();
    DrawControl(78);
    EXPECT_EQ(DrawsOf("StrikeDigits.gsa").size(), nDraws);  // idle: nothing drawn

    // The bomb serial stays on its last count while a start closes it.
    host.Message(43, State(0, 0, 2, 12, 0));
    DrawControl(91);
    Start();
    DrawControl(91);
    const std::vector<ImageDraw> bomb = DrawsOf("BombDigits.gsa");
    ASSERT_GE(bomb.size(), 2u);
    EXPECT_FLOAT_EQ(bomb.back().fScale, 1.0f);
    EXPECT_EQ(bomb[bomb.size() - 2].nFrame, 1);
    EXPECT_EQ(bomb.back().nFrame, 2);
}

// The digits move apart by (scale - 1) x 10, and at these countdowns that is
// exactly 8, 6, 4 and 2 pixels, though the scale is no exact float.
TEST_F(WuZiTest, SerialDigitsThatMoveApartByWholePixelsLandOnThem)
{
    Start();
    const struct
    {
        int nServer;
        const char* szDigits;
        int nControl;
    } kSerials[] = {
        {0, "StrikeDigits.gsa", 78},
        {2, "BombDigits.gsa", 91},
    };
    const struct
    {
        int nCountdown, nTensX, nUnitsX;
    } kCases[] = {
        {2100, 502, 558},
        {1575, 504, 556},
        {1050, 506, 554},
        {525, 508, 552},
    };
    for (const auto& serial : kSerials) {
        SCOPED_TRACE(serial.szDigits);
        host.Message(43, serial.nServer == 0 ? State(15, 0) : State(0, 0, 2, 15, 0));
        int nCountdown = 3000;
        for (const auto& c : kCases) {
            SCOPED_TRACE(c.nCountdown);
            host.Frames(1, nCountdown - c.nCountdown);
            nCountdown = c.nCountdown;
            host.images.draws.clear();
            DrawControl(serial.nControl, 500, 200);
            const std::vector<ImageDraw> digits = DrawsOf(serial.szDigits);
            ASSERT_EQ(digits.size(), 2u);
            EXPECT_EQ(digits[0].nX, c.nTensX);
            EXPECT_EQ(digits[1].nX, c.nUnitsX);
        }
    }
}

// Ten frames of digits cannot show 100.
TEST_F(WuZiTest, SerialsAbove99AreNotDrawn)
{
    Start();
    host.Message(43, State(100, 0));
    DrawControl(78);
    EXPECT_TRUE(DrawsOf("StrikeDigits.gsa").empty());
    host.Message(43, State(99, 0));
    DrawControl(78);
    EXPECT_EQ(DrawsOf("StrikeDigits.gsa").size(), 2u);
}

TEST_F(WuZiTest, TheScoreAndValueEGiveTheGain)
{
    Start();
    host.Event(2600, 1144, 1234);
    host.Message(43, State(0, 25, 2, 0, 37));
    EXPECT_EQ(LuaResults(host, "lua_GetActivityGainA()"), "1234,25,5");
}

// The timer line fires once per whole second, with the seconds the message
// took to arrive already gone.
TEST_F(WuZiTest, TheTimerLineCountsTheSecondsLeftSinceTheServerSentThem)
{
    host.Message(43, StartBody(7, 120, static_cast<int>(host.ServerTime()) - 30));
    host.Frames(1, 16);
    host.Message(43, State(0, 8));
    host.Frames(30, 16);
    EXPECT_EQ(Fired(229), std::vector<std::string>{"'01:29', 7, 0, 0, 0"});
    host.Frames(33, 16);
    EXPECT_EQ(Fired(229).back(), "'01:28', 8, 3, 4, 0");
}

// Seconds that ran out before the start arrived leave no time at all.
TEST_F(WuZiTest, AStartWhoseTimeRanOutCountsNothing)
{
    host.Message(43, StartBody(7, INT32_MIN, static_cast<int>(host.ServerTime())));
    host.Frames(70, 16);
    EXPECT_TRUE(Fired(229).empty());
    EXPECT_TRUE(Activity().IsWuZiActive());
}

TEST_F(WuZiTest, PlayersOnTheBoardMarkTheirCellsBySide)
{
    Player(1, kFirstCamp, 100, 200);
    Player(2, kSecondCamp, 102, 200).SetStatus(3005, 1);
    Player(3, kFirstCamp, 104, 200).SetStatus(3168, 15);
    Player(4, kFourthCamp, 106, 200);
    Player(5, 99, 108, 200);              // no side
    Player(6, kThirdCamp, 999, 999);      // off the board
    Start();
    EXPECT_EQ(Activity().GetCellFlags(100, 200), 2);
    EXPECT_EQ(Activity().GetCellFlags(102, 200), 64);
    EXPECT_EQ(Activity().GetCellFlags(104, 200), 256);
    EXPECT_EQ(Activity().GetCellFlags(106, 200), 128);
    EXPECT_EQ(Activity().GetCellActor(108, 200), 0);
    EXPECT_EQ(Activity().GetCellFlags(999, 999), -1);

    // (2600, 1142) puts the state mark; the next second the side comes back.
    host.Event(2600, 1142, 1);
    EXPECT_EQ(Activity().GetCellFlags(100, 200), 1);
    host.actorMgr.actors[1]->model.bReady = false;
    host.Frames(70, 16);
    EXPECT_EQ(Activity().GetCellFlags(100, 200), 1);
    host.actorMgr.actors[1]->model.bReady = true;
    host.Frames(70, 16);
    EXPECT_EQ(Activity().GetCellFlags(100, 200), 2);

    // A player who comes into view on an empty cell takes it.
    Player(7, kThirdCamp, 110, 204);
    host.Message(16, RecordBytes(4).Int(0, 7, 4).Bytes());
    EXPECT_EQ(Activity().GetCellActor(110, 204), 7);
    EXPECT_EQ(Activity().GetCellFlags(110, 204), 16);
}

// An attacked player's attacker is marked for three seconds.
TEST_F(WuZiTest, AttackersAreMarkedUntilThreeSecondsPassed)
{
    Player(1, kFirstCamp, 100, 200);
    SimActor& victim = Player(2, kSecondCamp, 102, 200);
    Start();
    victim.statusList.statuses[24].params[6] = 1;
    host.Frames(19, 16);  // 304 ms: the first scan
    EXPECT_EQ(Activity().GetCellFlags(100, 200), 2 | 8);
    victim.statusList.statuses.erase(24);
    host.Frames(187, 16);  // 2992 ms after the mark
    EXPECT_NE(Activity().GetCellFlags(100, 200) & 8, 0);
    host.Frames(19, 16);
    EXPECT_EQ(Activity().GetCellFlags(100, 200) & 8, 0);
}

TEST_F(WuZiTest, TheSketchMapDrawsEachCellAtItsScaledPlace)
{
    Player(1, kFirstCamp, 110, 220);
    Start();
    // 10 tiles over 160 pixels, 20 tiles over 80 pixels
    EXPECT_FLOAT_EQ(Activity().GetScaleX(), 0.0625f);
    EXPECT_FLOAT_EQ(Activity().GetScaleY(), 0.25f);
    DrawControl(71, 30, 40);
    const std::vector<ImageDraw> marks = DrawsOf("CellMarker.gsa");
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].nX, 30 + 160);
    EXPECT_EQ(marks[0].nY, 40 + 80);
    EXPECT_EQ(marks[0].nFrame, 0);
}

// 5 tiles over 100 pixels: a tile every 20 pixels exactly, though 5 / 100
// is no exact float.
TEST_F(WuZiTest, TheSketchMapPutsATileThatFallsOnAWholePixelOnIt)
{
    host.gameUI.Window("UI.gameui.wuzidlg.sketchmap").rect = {0, 0, 114, 114};
    for (int i = 0; i < 6; ++i)
        Player(1 + i, kFirstCamp, 100 + i, 200 + i);
    host.Message(43, StartBody(0, 600, static_cast<int>(host.ServerTime()), 1, 2, 1, 1));
    DrawControl(71, 30, 40);
    std::vector<std::pair<int, int>> places;
    for (const ImageDraw& mark : DrawsOf("CellMarker.gsa"))
        places.push_back({mark.nX - 30, mark.nY - 40});
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 80}, {100, 100}}));
}

// A sketch window of 14 pixels leaves nothing to divide by.
TEST_F(WuZiTest, ASketchWindowTooSmallKeepsTheScales)
{
    Start();
    host.gameUI.Window("UI.gameui.wuzidlg.sketchmap").rect = {0, 0, 14, 300};
    Start();
    EXPECT_FLOAT_EQ(Activity().GetScaleX(), 0.0625f);
    EXPECT_FLOAT_EQ(Activity().GetScaleY(), 0.25f);
}

TEST_F(WuZiTest, GaugesRunThirtySecondsWhenBothTargetsAreZero)
{
    Start();
    host.Message(43, GaugeState(1, 0, 0));
    host.Frames(10, 100);
    host.Message(43, GaugeState(1, 0, 0));  // running: not restarted
    DrawControl(92);
    const std::vector<ImageDraw> rings = DrawsOf("GaugeRing.gsa");
    ASSERT_EQ(rings.size(), 1u);
    EXPECT_EQ(rings[0].nFlags, 16);
    ASSERT_EQ(host.display.masks.size(), 1u);
    EXPECT_EQ(host.display.masks[0].nWidth, static_cast<int>(10 * 1.44 + 17));
    EXPECT_EQ(host.display.nOpenMasks, 0);
    host.Frames(290, 100);  // 30 s after the first
    const size_t nRings = DrawsOf("GaugeRing.gsa").size();
    DrawControl(92);
    EXPECT_EQ(DrawsOf("GaugeRing.gsa").size(), nRings);
}

TEST_F(WuZiTest, TheBoardWindowIsKeptVisibleWhileTheBattleRuns)
{
    Start();
    SimWindow& board = host.gameUI.Window("UI.gameui.wuzidlg");
    stUIVar var;
    var.nVarId = 209;
    var.dValue = 0.0;
    board.SetVar(var);
    host.Frames(1, 16);
    EXPECT_DOUBLE_EQ(board.vars[209].dValue, 1.0);
}

TEST_F(WuZiTest, TheEndOfTheBattleIsToldOnlyWhileItRuns)
{
    host.Message(43, PWorld(1, 3, 31309).Bytes());
    EXPECT_TRUE(Fired(231).empty());
    Start();
    host.Message(43, PWorld(1, 3, 31309).Bytes());
    EXPECT_EQ(Fired(231), std::vector<std::string>{""});
}

}  // namespace
