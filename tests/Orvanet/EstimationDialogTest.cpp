#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "EstimationFixture.h"
#include "GameLogic/Orvanet/EstimationDialog.h"

namespace {

std::string ImageFile(const char* szName)
{
    return std::string("res/uires/PWorld/Estimation/") + szName + ".gsa";
}
const std::string kStamp = ImageFile("EvalFrame");        // image 4
const std::string kMissingValue = ImageFile("StarLevel");  // image 17
const std::string kLevelBadge1 = ImageFile("RewardBar");   // image 18
const std::string kOptionBadge2 = ImageFile("ChestOpen");  // image 24
const std::string kLock = ImageFile("WheelBase");          // image 28
const std::string kFlash = ImageFile("LotteryMask");       // image 33
const std::string kMark = ImageFile("GradeA");             // image 35
const std::string kResultSparkle = ImageFile("GradeC");    // image 37
const std::string kSmallFont = ImageFile("Digits12");
const std::string kBigFont = ImageFile("Digits14");
const std::string kBoss = "Res\\UIRes\\BossPic\\12.gsa";
const char* const kResultWindow = "UI.gameui.pworldestimation";
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kRed = 0xFFE80C0C;

// The sheet of an applied evaluation, painted at chosen frames; anchor A is (10, 20).
class EstimationDialogTest : public EstimationTest
{
protected:
    void SetUp() override
    {
        host.images.sizes[kStamp] = {100, 50};
        host.images.sizes[kMissingValue] = {20, 10};
        host.images.sizes[kMark] = {30, 10};
        host.images.sizes[kLevelBadge1] = {50, 40};
        host.images.sizes[kOptionBadge2] = {50, 40};
        host.images.sizes[kLock] = {10, 10};
        host.images.sizes[kFlash] = {80, 80};
        host.images.sizes[kResultSparkle] = {60, 20};
        host.images.frameCounts[kResultSparkle] = 5;
        host.images.frameCounts[kSmallFont] = 15;
        host.images.frameCounts[kBigFont] = 15;
        EstimationTest::SetUp();
        host.RunLua("lua_Estimation_SetAnchorA(10, 20)");
    }

    CEstimationDialog& Dialog() { return *Eval().GetDialog(); }

    // Message 43 type 1 with boss 1234 and the last value, applied after its countdown.
    void Open(int nLevel = 2, int nLastValue = 0, bool bLayoutFlag = false)
    {
        std::vector<uint8_t> body = EvaluationBody(1, nLevel, 0);
        PutLE(body, 4, 1234, 4);
        PutLE(body, 32, nLastValue, 4);
        body[36] = bLayoutFlag ? 1 : 0;
        host.recorder.Clear();
        host.Message(43, body);
        host.Frames(1, 5000);
        m_nFrame = 0;
    }
    // Time moves on to the frame and control 36 is painted; the draws it made.
    std::vector<ImageDraw> PaintAt(int nFrame)
    {
        if (nFrame != m_nFrame)
            host.Frames(1, (nFrame - m_nFrame) * 40);
        m_nFrame = nFrame;
        host.images.draws.clear();
        stCustomBufferItem item{36};
        EXPECT_EQ(host.gameUI.InvokeCallback(22, 36, &item, &host.WidgetWindow(36)), 1);
        return host.images.draws;
    }
    static std::vector<ImageDraw> Only(const std::vector<ImageDraw>& draws, const std::string& strPath)
    {
        std::vector<ImageDraw> found;
        for (const ImageDraw& draw : draws)
            if (draw.strPath == strPath)
                found.push_back(draw);
        return found;
    }
    // The level row of group 4005, level 2, 121 bytes with the reward entries.
    void AddRewardRow(int nTimeLimit, std::vector<int> entryFlags)
    {
        std::vector<uint8_t> row(121, 0);
        PutLE(row, 0, kGroup, 2);
        PutLE(row, 2, 2, 2);
        PutLE(row, 4, 37, 4);
        PutLE(row, 68, nTimeLimit, 4);
        PutLE(row, 72, 15, 4);
        for (size_t i = 0; i < entryFlags.size(); ++i)
            row[76 + 9 * i] = static_cast<uint8_t>(entryFlags[i]);
        host.resourceMgr.AddTable(16, 121).AddRecord(row);
    }
    SimWindow& ResultWindow() { return host.gameUI.Window(kResultWindow); }

    int m_nFrame = 0;
};

TEST_F(EstimationDialogTest, TheClockCountsTwentyFiveFramesASecondWithoutOverflowing)
{
    const struct { int nMs; int64_t nFrame; } kSteps[] = {
        {39, 0}, {1, 1}, {960, 25}, {89999000, 2250000},  // 90,000,000 ms since the last restart
    };
    Open();
    for (const auto& step : kSteps) {
        host.Frames(1, step.nMs);
        EXPECT_EQ(Dialog().GetFrame(), step.nFrame);
    }
    Open();
    EXPECT_EQ(Dialog().GetFrame(), 0);
}

TEST_F(EstimationDialogTest, StepsAreFoundByTypeWhereverTheyAreStored)
{
    const struct { int nType; CEstimationDialog::stStep step; } kCases[] = {
        {29, {29, 73, 111, 320, 452, 115, 27}},  // stored at 31
        {33, {33, 0, 72, 320, 452, 146, 27}},    // stored at 29
        {2, {2, 23, 29, 0, 0, 0, 0}},
        {70, {0, 0, 0, 0, 0, 0, 0}},
        {-1, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nType);
        const CEstimationDialog::stStep& step = CEstimationDialog::FindStep(c.nType);
        EXPECT_EQ(std::vector<int>({step.nType, step.nFirst, step.nLast, step.nX, step.nY, step.nWidth, step.nHeight}),
                  std::vector<int>({c.step.nType, c.step.nFirst, c.step.nLast, c.step.nX, c.step.nY, c.step.nWidth,
                                    c.step.nHeight}));
    }
}

TEST_F(EstimationDialogTest, ApplyingAnEvaluationRestartsTheSheetAndOpensTheScreen)
{
    ResultWindow().vars[409].strValue = "old";
    Open(2, 0, true);
    EXPECT_EQ(Fired(146), std::vector<std::string>{"1,1"});
    EXPECT_EQ(ResultWindow().vars[409].strValue, "");
    ASSERT_EQ(host.recorder.raised.size(), 1u);
    const RaisedEvent& raised = host.recorder.raised.back();
    EXPECT_EQ(std::vector<intptr_t>({raised.nCategory, raised.nEventId, raised.nParam[0], raised.nParam[1],
                                     raised.nParam[2], raised.nParam[3]}),
              std::vector<intptr_t>({4200, 17, 1, 0, 0, 0}));
    EXPECT_TRUE(Dialog().GetLayoutFlag());
    Open(2, 0, false);
    EXPECT_EQ(Fired(146), std::vector<std::string>{"1,0"});
}

// The colour picture shows until frame 31; a tall one keeps its bottom at 380.
TEST_F(EstimationDialogTest, TheBossTurnsGreyAtFrame32)
{
    const struct { int nHeight; int nColourY; int nGreyY; } kCases[] = {
        {300, 136, 136},
        {400, 66, 76},  // grey picture 390 high: bottoms at 380
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nHeight);
        host.images.sizes[kBoss] = {200, c.nHeight};
        Open();
        if (c.nHeight == 400)
            static_cast<SimImage*>(Eval().GetGrayBossPic(1234))->nHeight = 390;
        std::vector<ImageDraw> boss = Only(PaintAt(31), kBoss);
        ASSERT_EQ(boss.size(), 1u);
        EXPECT_EQ(boss[0].nGrayLevel, -1);
        EXPECT_EQ(std::make_pair(boss[0].nX, boss[0].nY), std::make_pair(592, c.nColourY));
        boss = Only(PaintAt(32), kBoss);
        ASSERT_EQ(boss.size(), 1u);
        EXPECT_EQ(boss[0].nGrayLevel, 100);
        EXPECT_EQ(std::make_pair(boss[0].nX, boss[0].nY), std::make_pair(592, c.nGreyY));
        host.ReleaseAll();
        LoadAndInit(&CreateOrvanet, "Orvanet");
        host.RunLua("lua_Estimation_SetAnchorA(10, 20)");
    }
}

// Centre (671, 271); the stamp is 100 x 50.
TEST_F(EstimationDialogTest, TheStampFallsLargeAndFaintThenSettlesWithABounce)
{
    const struct { int nOffset; std::vector<std::tuple<float, uint32_t, int, int>> draws; } kCases[] = {
        {0, {{3.0f, 0x32FFFFFF, 521, 196}}},
        {1, {{2.7f, 0x64FFFFFF, 536, 203}}},
        {3, {{1.0f, 0, 621, 246}}},
        {4, {{1.04f, 0x48FFFFFF, 619, 245}, {1.0f, 0, 621, 246}}},
        {10, {{1.2f, 0x28FFFFFF, 611, 241}, {1.0f, 0, 621, 246}}},
        {16, {{1.0f, 0, 621, 246}}},
    };
    Open();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nOffset);
        const std::vector<ImageDraw> draws = Only(PaintAt(20 + c.nOffset), kStamp);
        ASSERT_EQ(draws.size(), c.draws.size());
        for (size_t i = 0; i < draws.size(); ++i) {
            const auto& [fScale, uColor, nX, nY] = c.draws[i];
            EXPECT_FLOAT_EQ(draws[i].fScale, fScale);
            EXPECT_EQ(draws[i].bTinted, uColor != 0);
            if (uColor != 0) {
                EXPECT_EQ(draws[i].uColor, uColor);
            }
            EXPECT_EQ(std::make_pair(draws[i].nX, draws[i].nY), std::make_pair(nX, nY));
        }
    }
    EXPECT_FLOAT_EQ(static_cast<SimImage*>(Eval().GetImage(4))->fScale, 1.0f);
}

// A stamp of 350 x 350 at scale 2.4 (offset 2) or 1.2 (offset 8) spans whole
// pixels, though neither scale is an exact float.
TEST_F(EstimationDialogTest, AScaledStampThatSpansWholePixelsHasItsCornerOnThem)
{
    auto* pStamp = static_cast<SimImage*>(Eval().GetImage(4));
    pStamp->nWidth = 350;
    pStamp->nHeight = 350;
    Open();
    const struct { int nOffset; int nX, nY; } kCases[] = {
        {2, 671 - 420, 271 - 420},
        {8, 671 - 210, 271 - 210},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nOffset);
        const std::vector<ImageDraw> draws = Only(PaintAt(20 + c.nOffset), kStamp);
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(std::make_pair(draws[0].nX, draws[0].nY), std::make_pair(c.nX, c.nY));
    }
}

TEST_F(EstimationDialogTest, TheWindowShakesOncePerNewFrameAndStopsAfterFifteenCycles)
{
    ResultWindow().rect = {100, 200, 300, 300};
    ResultWindow().bPositionVar = true;
    Open();
    const std::pair<int, int> kPositions[] = {{98, 200}, {100, 200}, {100, 199}, {100, 200}};
    for (int i = 0; i < 4; ++i) {
        PaintAt(23 + i);
        EXPECT_EQ(std::make_pair(ResultWindow().rect.x, ResultWindow().rect.y), kPositions[i]);
        PaintAt(23 + i);  // a second paint in the same frame
        EXPECT_EQ(std::make_pair(ResultWindow().rect.x, ResultWindow().rect.y), kPositions[i]);
    }

    // 15 cycles of four frames, then the window stays until the sheet restarts.
    for (int i = 4; i < 60; ++i) {
        Dialog().AddElapsed(40);
        Dialog().RunStep(2);
    }
    EXPECT_EQ(ResultWindow().rect.x, 100);
    Dialog().AddElapsed(40);
    Dialog().RunStep(42);
    EXPECT_EQ(ResultWindow().rect.x, 100);
    Dialog().Restart();
    Dialog().AddElapsed(40);
    Dialog().RunStep(42);
    EXPECT_EQ(ResultWindow().rect.x, 98);
}

// Image 34 is 200 x 20 and the screen 1024 wide; the first line's box is at (330, 130).
TEST_F(EstimationDialogTest, ACriterionStreakFliesInFromBeyondTheScreen)
{
    const std::string kStreak = ImageFile("GradeS");
    static_cast<SimImage*>(Eval().GetImage(34))->nWidth = 200;
    Open();
    const struct { int nOffset; int nX; float fScale; } kCases[] = {
        {0, 1024, 1.0f}, {1, 545, 1.0f}, {2, 530, 1.0f}, {3, 200, 1.0f}, {4, 200, 0.8f}, {5, 200, 0.6f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nOffset);
        const std::vector<ImageDraw> draws = Only(PaintAt(35 + c.nOffset), kStreak);
        ASSERT_EQ(draws.size(), c.nOffset == 4 || c.nOffset == 5 ? 2u : 1u);  // the next line's streak from frame 39
        EXPECT_EQ(std::make_pair(draws[0].nX, draws[0].nY), std::make_pair(c.nX, 130));
        EXPECT_FLOAT_EQ(draws[0].fScale, c.fScale);
    }
    EXPECT_FLOAT_EQ(static_cast<SimImage*>(Eval().GetImage(34))->fScale, 1.0f);
}

// Without the main actor there is no grade text, so the line shows image 17.
TEST_F(EstimationDialogTest, EachCriterionLineShowsItsMarkForOneFrameThenItsValue)
{
    host.actorMgr.bHasMainActor = false;
    Open();
    std::vector<ImageDraw> draws = PaintAt(41);
    ASSERT_EQ(Only(draws, kMark).size(), 1u);
    EXPECT_EQ(Only(draws, kMark)[0].uColor, kWhite);
    EXPECT_EQ(std::make_pair(Only(draws, kMark)[0].nX, Only(draws, kMark)[0].nY), std::make_pair(388, 135));
    EXPECT_TRUE(Only(draws, kMissingValue).empty());

    draws = PaintAt(42);
    EXPECT_TRUE(Only(draws, kMark).empty());
    ASSERT_EQ(Only(draws, kMissingValue).size(), 1u);
    EXPECT_EQ(std::make_pair(Only(draws, kMissingValue)[0].nX, Only(draws, kMissingValue)[0].nY),
              std::make_pair(393, 135));
}

// Criterion 0 (the time) is the third line: met when the run took no longer
// than the level's limit.
TEST_F(EstimationDialogTest, AMissedCriterionIsRedAndItsLineShowsThePenalty)
{
    const struct { int nTimeLimit; uint32_t uMark; const char* szNotice; size_t nGlyphs; } kCases[] = {
        {100, kWhite, "", 4},  // the run took 60 s: "1:00"
        {10, kRed, "超时", 3},   // the penalty "-15"
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTimeLimit);
        AddRewardRow(c.nTimeLimit, {});
        std::vector<uint8_t> body = EvaluationBody(1, 2, 0);
        PutLE(body, 8, 60, 4);
        host.Message(43, body);
        host.Frames(1, 5000);
        m_nFrame = 0;
        std::vector<ImageDraw> draws = PaintAt(49);
        ASSERT_EQ(Only(draws, kMark).size(), 1u);
        EXPECT_EQ(Only(draws, kMark)[0].uColor, c.uMark);

        // Frame 50 shows the value, lit in its colour before its sparkle (frame 51).
        draws = Only(PaintAt(50), kSmallFont);
        std::vector<ImageDraw> thirdLine;
        for (const ImageDraw& draw : draws)
            if (draw.nY == 20 + 224 + 21 / 2)
                thirdLine.push_back(draw);
        ASSERT_EQ(thirdLine.size(), c.nGlyphs);
        for (const ImageDraw& draw : thirdLine) {
            EXPECT_TRUE(draw.bTinted);
            EXPECT_TRUE(draw.bBlending);
            EXPECT_EQ(draw.uColor, c.uMark);
        }
        EXPECT_EQ(ResultWindow().vars[409].strValue, c.szNotice);
    }
}

// The small font has the glyphs 0-9 * = - : c only, so the time and the
// three score lines are written with them: every character is drawn, centred.
TEST_F(EstimationDialogTest, TheTimeAndScoreLinesDrawEveryCharacterOfTheirTexts)
{
    std::vector<uint8_t> row(121, 0);
    PutLE(row, 0, kGroup, 2);
    PutLE(row, 2, 2, 2);
    PutLE(row, 40, 3, 4);      // second line: factor and cap
    PutLE(row, 44, 100, 4);
    PutLE(row, 48, 7, 4);      // third line: factor and cap
    PutLE(row, 52, 1000, 4);
    PutLE(row, 64, 10, 4);     // fourth line: cap
    PutLE(row, 68, 4000, 4);   // time limit
    host.resourceMgr.AddTable(16, 121).AddRecord(row);
    const struct { int nSeconds; const char* szTime; } kTimes[] = {{62, "1:02"}, {3725, "1:02:05"}};
    for (const auto& time : kTimes) {
        SCOPED_TRACE(time.nSeconds);
        std::vector<uint8_t> body = EvaluationBody(1, 2, 0);
        PutLE(body, 8, time.nSeconds, 4);
        PutLE(body, 22, 50, 2);  // the second line's count
        PutLE(body, 18, 4, 2);   // the fourth line's two numbers
        PutLE(body, 20, 5, 2);
        host.Message(43, body);
        host.Frames(1, 5000);
        m_nFrame = 0;
        const std::vector<ImageDraw> draws = Only(PaintAt(80), kSmallFont);
        const struct { int nTop; const char* szText; } kLines[] = {
            {224, time.szTime}, {281, "3*50=100"}, {338, "7*0"}, {395, "5*4=10"},
        };
        for (const auto& line : kLines) {
            SCOPED_TRACE(line.szText);
            const int nLeft = 10 + 320 + (146 - static_cast<int>(std::strlen(line.szText)) * 12) / 2;
            std::string strDrawn;
            for (const ImageDraw& draw : draws) {
                if (draw.nY != 20 + line.nTop + 21 / 2)
                    continue;
                EXPECT_EQ(draw.nX, nLeft + 12 * static_cast<int>(strDrawn.size()));
                strDrawn += draw.nFrame >= 0 && draw.nFrame < 15 ? "0123456789*=-:c"[draw.nFrame] : '?';
            }
            EXPECT_EQ(strDrawn, line.szText);
        }
    }
}

TEST_F(EstimationDialogTest, AValueTextIsLitWhileTheSparkleOfItsLineRuns)
{
    AddRewardRow(100, {});
    Open();
    // Line 1 (type 17) shows the base cost 37; its sparkle starts at frame 43.
    const struct { int nFrame; std::vector<uint32_t> colours; } kCases[] = {
        {42, {kWhite, kWhite}},                       // before the sparkle: lit only
        {49, {0, 0, 0xFF808080, 0xFF808080}},         // offset 6: plain, then 128
        {52, {0, 0, 0xFF444444, 0xFF444444}},         // offset 9: 128 - 3 x 20
        {54, {kWhite, kWhite}},                       // past offset 10
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nFrame);
        std::vector<uint32_t> colours;
        for (const ImageDraw& draw : Only(PaintAt(c.nFrame), kSmallFont))
            if (draw.nY == 20 + 110 + 10)
                colours.push_back(draw.bTinted ? draw.uColor : 0);
        EXPECT_EQ(colours, c.colours);
    }
}

TEST_F(EstimationDialogTest, TheRightResultSparkleIsTurnedAboutItsCentre)
{
    Open();
    std::vector<ImageDraw> draws = Only(PaintAt(119), kResultSparkle);
    ASSERT_EQ(draws.size(), 2u);  // types 31 and 32, frame 7 % 5
    EXPECT_EQ(draws[0].nFrame, 2);
    EXPECT_FLOAT_EQ(draws[0].fRotation, 0.0f);
    EXPECT_EQ(std::make_pair(draws[1].nX, draws[1].nY), std::make_pair(10 + 620 + 76, 20 + 452));
    EXPECT_FLOAT_EQ(draws[1].fRotation, 180.0f);
    EXPECT_EQ(std::make_pair(draws[1].nCenterX, draws[1].nCenterY), std::make_pair(30, 10));
    const auto* pSparkle = static_cast<SimImage*>(Eval().GetImage(37));
    EXPECT_FLOAT_EQ(pSparkle->fRotation, 0.0f);
    EXPECT_EQ(pSparkle->nCenterX, 0);
}

// The digits drawn right of x = 630, where the right value box begins.
std::string RightValueDigits(const std::vector<ImageDraw>& draws)
{
    std::string text;
    for (const ImageDraw& draw : draws)
        if (draw.nX >= 630)
            text += static_cast<char>('0' + draw.nFrame);
    return text;
}

// value x (frame - 73) / 38 once for every reward entry of the level.
TEST_F(EstimationDialogTest, TheEvaluationValueCountsUpInSixtyFourBits)
{
    const struct { int nValue; int nFrame; std::vector<int> entries; std::string strShown; } kCases[] = {
        {1000, 92, {1, 0, 0, 0, 0}, "500"},
        {1000, 92, {1, 2, 0, 0, 1}, "500500"},
        {2000000000, 110, {1}, "1947368421"},
        {1000, 92, {0, 2}, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.strShown);
        AddRewardRow(100, c.entries);
        Open(2, c.nValue);
        EXPECT_EQ(RightValueDigits(Only(PaintAt(c.nFrame), kBigFont)), c.strShown);
    }
}

// Level badges sit at (305, 550); option badge 2 at (597, 566).
TEST_F(EstimationDialogTest, BadgesPopInOpenOrLocked)
{
    SendAllRecords({InstanceRecord(kGroup, 0x01, 0, 0, 0)});  // bit 1 is option 2
    Open();
    // Offset 2 of level badge 1 (frame 131): a band of 2 x 3 x 40 / 10 pixels about its middle.
    std::vector<ImageDraw> draws = PaintAt(131);
    ASSERT_EQ(host.display.masks.size(), 2u);  // the badge and its lock
    const auto box = [](const SimDisplay::Mask& m) { return std::vector<int>({m.nX, m.nY, m.nWidth, m.nHeight}); };
    EXPECT_EQ(box(host.display.masks[0]), std::vector<int>({305, 550 + 20 - 12, 50, 24}));
    EXPECT_EQ(box(host.display.masks[1]), std::vector<int>({305 + 115, 554 + 5 - 3, 10, 6}));
    EXPECT_EQ(host.display.masks[1].nOpenBefore, 0);  // the badge's mask ended before the lock's began
    EXPECT_EQ(host.display.nOpenMasks, 0);
    ASSERT_EQ(Only(draws, kLevelBadge1).size(), 1u);
    EXPECT_EQ(Only(draws, kLevelBadge1)[0].nFrame, 0);
    ASSERT_EQ(Only(draws, kLock).size(), 1u);  // level 1 is closed without its table row
    EXPECT_EQ(std::make_pair(Only(draws, kLock)[0].nX, Only(draws, kLock)[0].nY), std::make_pair(305 + 115, 554));

    // Offset 6 lights the badge fully after a plain frame-0 draw.
    draws = Only(PaintAt(135), kLevelBadge1);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].uColor, kWhite);
    EXPECT_TRUE(draws[1].bBlending);

    // From offset 9 on, open badges show frame 1 and no lock.
    draws = PaintAt(160);
    ASSERT_EQ(Only(draws, kOptionBadge2).size(), 1u);
    EXPECT_EQ(Only(draws, kOptionBadge2)[0].nFrame, 1);
    EXPECT_EQ(std::make_pair(Only(draws, kOptionBadge2)[0].nX, Only(draws, kOptionBadge2)[0].nY),
              std::make_pair(597, 566));
    EXPECT_EQ(Only(draws, kLevelBadge1)[0].nFrame, 0);
    // Every level is closed without its table row; option 4 (offset 5) is lit.
    EXPECT_EQ(Only(draws, kLock).size(), 3u + 1 + 1 + 2);
}

// The band's height is divided once: 2 x 2 x 84 / 10 = 33 pixels at offset 1, not twice 16.
TEST_F(EstimationDialogTest, ABadgesPopInBandIsWorkedOutInOneDivision)
{
    SendAllRecords({InstanceRecord(kGroup, 0x01, 0, 0, 0)});
    Open();
    static_cast<SimImage*>(Eval().GetImage(18))->nHeight = 84;
    PaintAt(130);
    ASSERT_EQ(host.display.masks.size(), 2u);
    const SimDisplay::Mask& band = host.display.masks[0];
    EXPECT_EQ(std::vector<int>({band.nX, band.nY, band.nWidth, band.nHeight}),
              std::vector<int>({305, 550 + 42 - 16, 50, 33}));
}

// Centre of level badge 1 (330, 570), of option badge 2 (622, 586); the flash is 80 x 80.
TEST_F(EstimationDialogTest, ANewlyReachedLevelAndOptionFlashOverTheirBadges)
{
    SendAllRecords({InstanceRecord(kGroup, 0, 0, 0, 0)});
    host.Message(43, PWorldBody(8, InstanceRecord(kGroup, 0x01, 1, 0, 0)));  // level 1 and option 2 are new
    Open();
    const struct { int nFrame; size_t nDraws; float fScale; uint32_t uColor; int nX, nY; } kCases[] = {
        {130, 4, 0.5f, 0x32FFFFFF, 310, 550},  // level flash, offset 3 of 12
        {132, 4, 5.0f / 6, 0x53FFFFFF, 296, 536},  // 330 - 33.3 and 570 - 33.3, truncated
        {133, 4, 1.0f, 0x64FFFFFF, 290, 530},
        {136, 4, 0.5f, 0x32FFFFFF, 310, 550},
        {146, 4, 0.5f, 0x32FFFFFF, 602, 566},  // option 2's flash
        {157, 0, 0, 0, 0, 0},                  // option 2's has ended; options 3 and 4 are not new
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nFrame);
        const std::vector<ImageDraw> draws = Only(PaintAt(c.nFrame), kFlash);
        ASSERT_EQ(draws.size(), c.nDraws);
        for (const ImageDraw& draw : draws) {
            EXPECT_FLOAT_EQ(draw.fScale, c.fScale);
            EXPECT_EQ(draw.uColor, c.uColor);
            EXPECT_TRUE(draw.bBlending);
            EXPECT_EQ(std::make_pair(draw.nX, draw.nY), std::make_pair(c.nX, c.nY));
        }
    }
    const auto* pFlash = static_cast<SimImage*>(Eval().GetImage(33));
    EXPECT_FALSE(pFlash->bBlending);
    EXPECT_FLOAT_EQ(pFlash->fScale, 1.0f);
}

// A flash 396 pixels wide at 5/6 of its size (offset 7 of 12) spans 330
// pixels exactly, though 5/6 is no exact float.
TEST_F(EstimationDialogTest, AFlashThatSpansWholePixelsHasItsCornerOnThem)
{
    static_cast<SimImage*>(Eval().GetImage(33))->nWidth = 396;
    SendAllRecords({InstanceRecord(kGroup, 0, 0, 0, 0)});
    host.Message(43, PWorldBody(8, InstanceRecord(kGroup, 0x01, 1, 0, 0)));
    Open();
    const std::vector<ImageDraw> draws = Only(PaintAt(134), kFlash);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].nX, 330 - 165);
}

}  // namespace
