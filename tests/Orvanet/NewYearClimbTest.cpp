/*
 * Tests the New Year climb in the Orvanet core through a simulated host. Stage events and message
 * 19 set the climbing stage, message 112 replies feed the climb value, and message 52 drives the
 * quiz. Message 117 starts a die roll whose phase advances with frames. SetUp registers one NPC
 * record in table 1 and an empty quiz table 72 before loading the core, then clears the recorder
 * so each test sees only its own output. Helpers build reply bodies at fixed byte offsets, and
 * draws are checked by image path.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/NewYearClimb.h"
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "HostTest.h"
#include "tests/Velmark/BodyBuilder.h"

namespace {

// Matches the id written at offset 0 of the NPC record, so a roll naming it finds that record; a
// roll naming 999 finds none.
constexpr int kNpcId = 31415;
// Row sizes of tables 1 and 72 as the fixture registers them; the quiz test builds its record to
// the same size.
constexpr size_t kNpcRecordSize = 172;
constexpr size_t kQuizRecordSize = 56;
// Compared against recorded draw paths: the roll image appears while the die moves, the result
// image once it shows its face.
const char kRollImage[] = "Res/UIRes/Orvanet/NewYearFor2012/roll_change.gsa";
const char kResultImage[] = "Res/UIRes/Orvanet/NewYearFor2012/rollresult.gsa";

// The climb reply of activity 81 carrying a value and a count.
std::vector<uint8_t> ClimbReply(int nValue, int nCount)
{
    // An 11-byte body with 4 at byte 0, activity 81 at bytes 3-4, the value at 5-8 and the count
    // at 9-10.
    return BodyBuilder(11).U8(0, 4).U16(3, 81).I32(5, nValue).U16(9, uint16_t(nCount)).Bytes();
}

// A message-52 reply: type, result, value at 5 and the kind at 9-10.
std::vector<uint8_t> QuizReply(int nType, int nResult, int nValue, int nKind = 52)
{
    return BodyBuilder(11).U8(0, uint8_t(nType)).I32(1, nResult).I32(5, nValue).I16(9, int16_t(nKind)).Bytes();
}

// A message-117 roll of sub-type 6: die value, NPC id, square.
std::vector<uint8_t> Roll(int nDie, int nNpcId, int nSquare)
{
    // A 9-byte body: bytes 0-1 stay zero, sub-type 6 at byte 2, then die, NPC id and square.
    return BodyBuilder(9).U8(2, 6).U8(3, uint8_t(nDie)).I32(4, nNpcId).U8(8, uint8_t(nSquare)).Bytes();
}

class NewYearClimbTest : public HostTest
{
protected:
    void SetUp() override
    {
        // Three frames let the quiz test see frames 0, 1 and 2 and then the hold on 2.
        host.images.frameCounts["Res/UIRes/Orvanet/NewYearFor2012/quiz_right.gsa"] = 3;
        BodyBuilder npc(kNpcRecordSize);
        // The id 7788 at offset 8 becomes the tip's link id and the text at 66 its link name.
        npc.I32(0, kNpcId).I32(8, 7788).Text(66, "\xc0\xcf\xcd\xb7");  // a GBK name
        host.resourceMgr.AddTable(1, kNpcRecordSize).AddRecord(npc.Bytes());
        host.resourceMgr.AddTable(72, kQuizRecordSize);
        // Loaded after the tables are filled so the core finds them when it initialises.
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.recorder.Clear();
    }

    CNewYearClimb& Climb() { return COrvanet::GetSingletonPtr()->GetNewYearClimb(); }
    // Event 3500 with sub-kind 101 carries the stage as its last argument.
    int Stage(int nStage) { return host.Event(3500, 101, 0, nStage); }
    int DrawControl(int nCtrlId)
    {
        // Callback 22 draws a custom control; the item passes the control id and the window is the
        // one the host keeps for that id.
        stCustomBufferItem item{nCtrlId};
        return host.gameUI.InvokeCallback(22, nCtrlId, &item, &host.WidgetWindow(nCtrlId));
    }
    // Frames of 100 ms until the die shows its face; the frames it took.
    int RollUntilShown()
    {
        int nFrames = 0;
        // The 1000-frame cap ends the loop if the die never lands; callers assert the phase
        // afterwards.
        while (Climb().GetRollPhase() != CNewYearClimb::kRollShown && nFrames < 1000) {
            host.Frames(1, 100);
            ++nFrames;
        }
        return nFrames;
    }
    std::vector<ImageDraw> DrawsOf(const std::string& strPath) const
    {
        std::vector<ImageDraw> draws;
        for (const ImageDraw& draw : host.images.draws)
            if (draw.strPath == strPath)
                draws.push_back(draw);
        return draws;
    }
};

TEST_F(NewYearClimbTest, AClimbingStageQueriesAndShowsTheClimb)
{
    // Pre-filling with 0x11 shows which bytes the query writes: the expected line keeps 0x11 in
    // the last three bytes.
    std::memset(host.loginMgr.GetSendBuffer(), 0x11, 6);
    EXPECT_EQ(Stage(45), 0);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 02 51 00 11 11 11"});
    // Event 224 with 1 shows the climb window.
    EXPECT_EQ(Fired(224), std::vector<std::string>{"1"});
    host.recorder.Clear();
    host.Frames(1, 1500);
    EXPECT_EQ(SentLines().size(), 1u);  // the first frame queries again
    EXPECT_EQ(host.Message(112, ClimbReply(100, 2)), 0);
    // The leading 6 is stage 45 minus 39; the frame before the reply already reported zero value
    // and count.
    EXPECT_EQ(Fired(225), (std::vector<std::string>{"6,0,0", "6,100,2"}));
    host.recorder.Clear();
    // Two 1.5 s frames: 1.5 s gives one whole second (101), 3.0 s gives three (103).
    host.Frames(2, 1500);
    // whole seconds since the query count up the shown value
    EXPECT_EQ(Fired(225), (std::vector<std::string>{"6,101,2", "6,103,2"}));
    EXPECT_TRUE(SentLines().empty());
    host.Frames(2, 1500);
    EXPECT_EQ(SentLines().size(), 1u);  // five seconds after the last one
}

TEST_F(NewYearClimbTest, StagesOutsideTheClimbHideItAndClearItsValues)
{
    // Stages 40 to 59 are on the climb, so 39 and 60 hide it and clear its values while 59 and 40
    // keep it shown.
    const struct { int nStage; const char* szShown; } kCases[] = {{39, "0"}, {60, "0"}, {59, "1"}, {40, "1"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nStage);
        // A climbing stage with a value first, so the off-climb case can prove the value is
        // cleared.
        Stage(50);
        host.Message(112, ClimbReply(100, 2));
        host.recorder.Clear();
        Stage(c.nStage);
        EXPECT_EQ(Fired(224), std::vector<std::string>{c.szShown});
        host.Message(112, ClimbReply(7, 1));  // ignored off the climb
        host.Frames(1, 1500);
        if (std::string(c.szShown) == "0") {
            EXPECT_EQ(Climb().GetStage(), 0);
            EXPECT_TRUE(Fired(225).empty());
            EXPECT_TRUE(SentLines().empty());
        } else {
            // The index is the stage minus 39: stage 59 gives 20, stage 40 gives 1.
            EXPECT_EQ(Fired(225).front(), std::to_string(c.nStage - 39) + ",7,1");
        }
    }
}

TEST_F(NewYearClimbTest, StageMessageSetsTheStageFromBytesTwoAndThree)
{
    // The stage is a 16-bit value at bytes 2-3, here 41.
    EXPECT_EQ(host.Message(19, BodyBuilder(4).U16(2, 41).Bytes()), 0);
    EXPECT_EQ(Climb().GetStage(), 41);
    EXPECT_EQ(Fired(224), std::vector<std::string>{"1"});
    host.recorder.Clear();
    host.Message(19, {});
    EXPECT_EQ(Climb().GetStage(), 41);  // no body, no change
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(NewYearClimbTest, QuizQuestionAndAnswerOnlyTheirOwnBytes)
{
    // Type 5 stores the value 77 as the question id, and event 222 with 1 opens the quiz.
    EXPECT_EQ(host.Message(52, QuizReply(5, 0, 77)), 0);
    EXPECT_EQ(Fired(222), std::vector<std::string>{"1"});
    host.Message(52, QuizReply(5, 0, 78, 51));  // another kind: not ours
    EXPECT_EQ(Climb().GetQuestionId(), 77);
    host.Message(52, {});
    // After the empty body the question id is still 77 (0x4d in the sent line), and the answer
    // writes 8 bytes after its header, leaving the 0x22 bytes after them.
    std::memset(host.loginMgr.GetSendBuffer(), 0x22, 12);
    host.recorder.Clear();
    EXPECT_EQ(host.CallLua("lua_SelNewYearQuizOption", {3}).dNumber, 3);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"52 06 4d 00 00 00 03 00 00 00 22 22 22"});
    // Without an argument the call sends nothing and returns nil.
    EXPECT_EQ(host.CallLua("lua_SelNewYearQuizOption").eType, LuaValue::kNil);
}

TEST_F(NewYearClimbTest, QuizInfoGivesTheQuestionsFourTextsOrNil)
{
    EXPECT_EQ(host.CallLua("lua_GetNewYearQuizForMeInfo").eType, LuaValue::kNil);  // no question yet
    SimDataTable& table = host.resourceMgr.Table(72, kQuizRecordSize);
    const char* const kTexts[] = {"Which?", "A", "B", "C", "unused"};
    BodyBuilder record(kQuizRecordSize);
    record.I32(0, 77);
    for (size_t i = 0; i < 5; ++i)
        record.I64(16 + 8 * i, static_cast<int64_t>(reinterpret_cast<intptr_t>(table.KeepText(kTexts[i]))));
    table.AddRecord(record.Bytes());
    // Question 76 has no record in table 72, so the info stays nil.
    host.Message(52, QuizReply(5, 0, 76));
    EXPECT_EQ(host.CallLua("lua_GetNewYearQuizForMeInfo").eType, LuaValue::kNil);  // not in the table
    host.Message(52, QuizReply(5, 0, 77));
    host.RunLua("q = lua_GetNewYearQuizForMeInfo()");
    EXPECT_EQ(host.EvalLua("q.szQuestion").strText, "Which?");
    EXPECT_EQ(host.EvalLua("q.szOption1").strText, "A");
    EXPECT_EQ(host.EvalLua("q.szOption3").strText, "C");
}

TEST_F(NewYearClimbTest, QuizOutcomePlaysItsAnimationAndHoldsTheLastFrame)
{
    // The control's rect places the quiz animation at 30,40.
    host.WidgetWindow(100).rect = {30, 40, 10, 10};
    // Type 6 with result 0 fires 223 with 1 and loads quiz_right.
    host.Message(52, QuizReply(6, 0, 0));
    EXPECT_EQ(Fired(223), std::vector<std::string>{"1"});
    const std::string strRight = "Res/UIRes/Orvanet/NewYearFor2012/quiz_right.gsa";
    std::vector<int> frames;
    // Six draws 60 ms apart show each of the three frames twice.
    for (int i = 0; i < 6; ++i) {
        DrawControl(100);
        host.Frames(1, 60);
    }
    for (const ImageDraw& draw : DrawsOf(strRight)) {
        frames.push_back(draw.nFrame);
        EXPECT_EQ(draw.nX, 30);
        EXPECT_EQ(draw.nY, 40);
    }
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 1, 1, 2, 2}));
    // Two more seconds still leave the last frame drawn.
    host.Frames(20, 100);
    host.images.draws.clear();
    DrawControl(100);
    EXPECT_EQ(DrawsOf(strRight).back().nFrame, 2);

    host.recorder.Clear();
    host.Message(52, QuizReply(6, 22305, 0));  // a wrong answer swaps the animation
    EXPECT_EQ(Fired(223), std::vector<std::string>{"0"});
    // The right-answer image is released and exactly one wrong-answer image is alive.
    EXPECT_EQ(host.images.LiveCount(strRight), 0);
    EXPECT_EQ(host.images.LiveCount("Res/UIRes/Orvanet/NewYearFor2012/quiz_wrong.gsa"), 1);
    host.recorder.Clear();
    host.Message(52, QuizReply(6, 5, 0));  // any other result does nothing
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(NewYearClimbTest, DieLandsTenTimesThenShowsItsSquareForFiveSeconds)
{
    // The roll opens NewYearRollWnd through event 86 and starts in the falling phase.
    EXPECT_EQ(host.Message(117, Roll(4, kNpcId, 3)), 0);
    EXPECT_EQ(Fired(86), std::vector<std::string>{"'NewYearRollWnd',1"});
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollFalling);
    RollUntilShown();
    ASSERT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollShown);
    // The die bounces ten times before it shows its face.
    EXPECT_EQ(Climb().GetBounce(), 10);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    const ShownTip& tip = host.recorder.tips[0];
    // The link id and name come from the NPC record at offsets 8 and 66.
    EXPECT_EQ(tip.nStringId, 55209);
    EXPECT_EQ(tip.strText, "4 \xcb\xcd\xb8\xa3\xcd\xaf\xd7\xd3 \xc7\xeb\xc9\xf1\xcf\xc9\xb0\xef\xc3\xa6");  // 送福童子 请神仙帮忙
    EXPECT_EQ(tip.nLinkKind, 6);
    EXPECT_EQ(tip.nLinkId, 7788);
    EXPECT_EQ(tip.strLinkName, "\xc0\xcf\xcd\xb7");
    host.recorder.Clear();
    // 49 frames of 100 ms keep it shown; the 50th, at five seconds, closes the window.
    host.Frames(49, 100);
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollShown);
    host.Frames(1, 100);
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollNone);
    EXPECT_EQ(Fired(86), std::vector<std::string>{"'NewYearRollWnd',0"});
    EXPECT_TRUE(host.recorder.tips.empty());  // the tip was shown once
}

TEST_F(NewYearClimbTest, ANewRollCutsTheShownOneShortAndShowsForItsOwnFiveSeconds)
{
    host.Message(117, Roll(4, kNpcId, 3));
    RollUntilShown();
    // Three seconds into the first roll's showing time.
    host.Frames(30, 100);
    host.recorder.Clear();
    host.Message(117, Roll(5, kNpcId, 4));
    // The new roll closes and reopens the window and resets the bounce count.
    EXPECT_EQ(Fired(86), (std::vector<std::string>{"'NewYearRollWnd',0", "'NewYearRollWnd',1"}));
    EXPECT_EQ(Climb().GetBounce(), 0);
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollFalling);
    RollUntilShown();
    EXPECT_EQ(host.recorder.tips.size(), 1u);
    // The five seconds are counted from the new landing, not from the first one.
    host.Frames(49, 100);
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollShown);
    host.Frames(1, 100);
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollNone);
}

TEST_F(NewYearClimbTest, LandingTipNamesSquareZeroForAnIndexOutsideTheBoardAndAnUnknownNpc)
{
    // Square 20 is outside the board and NPC 999 has no record, so both fall back to defaults.
    host.Message(117, Roll(6, 999, 20));
    RollUntilShown();
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    const ShownTip& tip = host.recorder.tips[0];
    // 十全 领取春节礼物
    EXPECT_EQ(tip.strText, "6 \xca\xae\xc8\xab \xc1\xec\xc8\xa1\xb4\xba\xbd\xda\xc0\xf1\xce\xef");
    // The fallback link id used when the NPC is missing.
    EXPECT_EQ(tip.nLinkId, 49000101);
    EXPECT_EQ(tip.strLinkName, "\xce\xb4\xd6\xaa" "NPC");
}

TEST_F(NewYearClimbTest, DieFallsBouncesAndDriftsWhereTheControlStands)
{
    // The die is placed by the control's bounds at 200,50; its rect is ignored.
    host.WidgetWindow(99).bounds = {200, 50, 80, 80};
    host.WidgetWindow(99).rect = {1, 1, 1, 1};  // the die goes by the bounds
    host.Message(117, Roll(2, kNpcId, 1));
    // It falls 80 per 100 ms frame: four frames give 320, and the draw's frame index is 4.
    host.Frames(4, 100);  // 320 down, still falling
    EXPECT_EQ(DrawControl(99), 0);
    // The fifth frame reaches 400, then two rising frames of 80 each bring it to 240; the second
    // also drifts 25 right and uses the extended draw.
    host.Frames(3, 100);  // landed at 400, then two frames up, the second drifting
    DrawControl(99);
    const std::vector<ImageDraw> draws = DrawsOf(kRollImage);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].nX, 200);
    EXPECT_EQ(draws[0].nY, 50 + 320);
    EXPECT_EQ(draws[0].nFrame, 4);
    EXPECT_EQ(draws[1].nX, 200 + 25);
    EXPECT_EQ(draws[1].nY, 50 + 240);
    EXPECT_EQ(draws[1].nFrame, 7);
    EXPECT_TRUE(draws[1].bEx);
    EXPECT_EQ(Climb().GetRollPhase(), CNewYearClimb::kRollBouncing);
    RollUntilShown();
    host.images.draws.clear();
    DrawControl(99);
    ASSERT_EQ(DrawsOf(kResultImage).size(), 1u);
    // The result frame is the die value minus 1.
    EXPECT_EQ(DrawsOf(kResultImage)[0].nFrame, 1);  // die value 2
    EXPECT_TRUE(DrawsOf(kRollImage).empty());
}

TEST_F(NewYearClimbTest, ControlsReachTheClimbAfterTheCoresOwnRoutes)
{
    host.WidgetWindow(99).bounds = {10, 20, 5, 5};
    host.Message(117, Roll(3, kNpcId, 0));
    // Only control 99 draws the die; 71 gets no roll image.
    for (int nCtrlId : {99, 71}) {
        SCOPED_TRACE(nCtrlId);
        host.images.draws.clear();
        DrawControl(nCtrlId);
        EXPECT_EQ(DrawsOf(kRollImage).size(), nCtrlId == 99 ? 1u : 0u);
    }
}

TEST_F(NewYearClimbTest, DestroyingTheCoreGivesBackTheImages)
{
    // The roll image is loaded with the core; the quiz outcome loads quiz_right.
    host.Message(52, QuizReply(6, 0, 0));
    const std::string strQuiz = "Res/UIRes/Orvanet/NewYearFor2012/quiz_right.gsa";
    EXPECT_EQ(host.images.LiveCount(kRollImage), 1);
    EXPECT_EQ(host.images.LiveCount(strQuiz), 1);
    // Destroying the core releases the roll, result and quiz images.
    host.ReleaseAll();
    EXPECT_EQ(host.images.LiveCount(kRollImage), 0);
    EXPECT_EQ(host.images.LiveCount(kResultImage), 0);
    EXPECT_EQ(host.images.LiveCount(strQuiz), 0);
}

}  // namespace
