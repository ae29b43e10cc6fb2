/*
 * Exercises the MilkyDating module through the simulated host. A periodic check opens it on map 3
 * on fixed evenings, or when two marker files exist. While open it shows an overlay that follows
 * the player and a star effect that comes and goes, and it draws a twinkling star field sized by
 * lua_ResizeGame or by the focus window at init. The file also checks its two requests and the
 * bean reply that fires event 591. Tests step time with host.Frames(count, milliseconds) and read
 * state through Core() and the host's recorders.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "CoreTest.h"
#include "GameLogic/Shared/DateTime.h"
#include "tests/Orvanet/WheelEffects.h"

namespace {

// These are the image files the module creates at init and gives back with the core, and the last
// test counts their live instances.
constexpr const char* kEvening = "res\\uires\\Activities\\MilkyDating\\Evening.gsa";
constexpr const char* kYellow = "res\\uires\\Activities\\MilkyDating\\yellow.gsa";

// Converts a local date and minute, with seconds set to zero, into the value that SetServerTime
// takes.
int64_t LocalTime(int nYear, int nMon, int nDay, int nHour, int nMin)
{
    stDateTime when;
    when.Set(nYear, nMon, nDay, nHour, nMin, 0);
    return when.ToTime();
}

// Creates an empty file of that name in the working directory; only the file's existence matters
// to the marker test.
void Touch(const char* szName)
{
    std::ofstream(szName) << "";
}

class MilkyDatingTest : public CoreTest
{
protected:
    // The open state after the check that the first frame runs.
    bool OpenAt(int nMap, int64_t nTime)
    {
        host.actorMgr.nCurMapId = nMap;
        host.SetServerTime(nTime);
        // A 5000 ms frame always reaches the next check, so every call re-evaluates the state even
        // after earlier calls in the same test.
        host.Frames(1, 5000);
        return Core()->GetMilkyDating().IsOpen();
    }
    // Keeps only the non-wheel effects whose file is szFile, so tests can count the overlay
    // (kEmptyEffect) and the star effect (kDefaultEffect) apart.
    std::vector<SimEffectMgr::Shown> ShownOf(const char* szFile) const
    {
        std::vector<SimEffectMgr::Shown> found;
        for (const SimEffectMgr::Shown& effect : EffectsBesidesTheWheel(host.effectMgr))
            if (effect.strFile == szFile)
                found.push_back(effect);
        return found;
    }
};

TEST_F(MilkyDatingTest, OpensOnMap3OnTheDatingEveningsOnly)
{
    // The cases sit on the edges. At 18:59 and 21:00 it is closed, while 19:00, 20:30 and 20:59
    // are open. 8/18 is open and 8/19 closed, and map 4 stays closed even on open evenings.
    const struct { int nMap, nMon, nDay, nHour, nMin; bool bOpen; } kCases[] = {
        {3, 7, 26, 20, 30, true}, {3, 7, 26, 21, 0, false}, {3, 8, 12, 19, 0, true},
        {3, 8, 18, 20, 59, true}, {3, 8, 19, 19, 0, false}, {3, 7, 26, 18, 59, false},
        {4, 7, 26, 20, 30, false}, {4, 8, 12, 19, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::to_string(c.nMap) + " " + std::to_string(c.nMon) + "/" + std::to_string(c.nDay) + " " + std::to_string(c.nHour));
        EXPECT_EQ(OpenAt(c.nMap, LocalTime(2026, c.nMon, c.nDay, c.nHour, c.nMin)), c.bOpen);
    }
}

TEST_F(MilkyDatingTest, BothMarkerFilesOpenItOnMap3OutsideTheDatesOneDoesNot)
{
    const int64_t nMarch = LocalTime(2026, 3, 1, 10, 0);
    // The marker files persist between calls. #58026 alone leaves March closed, adding #40771
    // opens map 3, and map 4 stays closed with both files present.
    Touch("#58026");
    EXPECT_FALSE(OpenAt(3, nMarch));
    Touch("#40771");
    EXPECT_TRUE(OpenAt(3, nMarch));
    EXPECT_FALSE(OpenAt(4, nMarch));
}

TEST_F(MilkyDatingTest, TheCheckRunsAtTheFirstUpdateAndThenEvery5000Milliseconds)
{
    // Closed at load; the first frame checks at once, even a short one.
    host.actorMgr.nCurMapId = 3;
    host.SetServerTime(LocalTime(2026, 7, 26, 20, 0));
    host.Frames(1, 1);
    EXPECT_TRUE(Core()->GetMilkyDating().IsOpen());
    // The timer counts from the check made in the 1 ms frame. A further 4999 ms brings it to 4999,
    // so 22:00 is not seen yet. The next 1 ms reaches 5000 and the check closes it.
    host.SetServerTime(LocalTime(2026, 7, 26, 22, 0));
    host.Frames(1, 4999);
    EXPECT_TRUE(Core()->GetMilkyDating().IsOpen());
    host.Frames(1, 1);
    EXPECT_FALSE(Core()->GetMilkyDating().IsOpen());
}

TEST_F(MilkyDatingTest, WhileOpenTheOverlayFollowsThePlayerAndTheStarEffectComesAndGoesClosingRemovesBoth)
{
    host.actorMgr.mainActor.nX = 300;
    host.actorMgr.mainActor.nY = 400;
    host.actorMgr.nCurMapId = 3;
    host.SetServerTime(LocalTime(2026, 8, 14, 19, 30));
    host.Frames(1, 100);
    ASSERT_EQ(ShownOf(SimEffectMgr::kEmptyEffect).size(), 1u);
    ASSERT_EQ(ShownOf(SimEffectMgr::kDefaultEffect).size(), 1u);
    // The overlay is the newest effect. Its one layer is scaled 1024 / 256 * 1.5 = 6 horizontally
    // and placed at the player's 300, 400.
    const SimEffect& overlay = host.effectMgr.effects.back();
    ASSERT_EQ(overlay.layers.size(), 1u);
    EXPECT_EQ(overlay.layers[0].pImage != nullptr, true);
    EXPECT_FLOAT_EQ(overlay.layers[0].fScaleX, 1024 / 256.0f * 1.5f);
    EXPECT_EQ(overlay.layers[0].nX, 300);
    EXPECT_EQ(overlay.layers[0].nY, 400);

    host.Frames(20, 100);  // 2,000 ms: not yet above
    EXPECT_EQ(ShownOf(SimEffectMgr::kDefaultEffect).size(), 1u);
    // The star effect goes between 2000 and 2100 ms after it appeared. It then stays away for 4900
    // ms and returns in the frame that reaches 5000 ms.
    host.Frames(1, 100);
    EXPECT_TRUE(ShownOf(SimEffectMgr::kDefaultEffect).empty());
    host.Frames(49, 100);
    EXPECT_TRUE(ShownOf(SimEffectMgr::kDefaultEffect).empty());
    host.Frames(1, 100);  // 5,000 ms after it went
    EXPECT_EQ(ShownOf(SimEffectMgr::kDefaultEffect).size(), 1u);

    // Leaving map 3 closes the module at the next check within these 5000 ms, and closing removes
    // both the overlay and the star effect.
    host.actorMgr.nCurMapId = 4;
    host.Frames(50, 100);
    EXPECT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
}

// When no new overlay can be made, the one the host removed stays where it is.
TEST_F(MilkyDatingTest, AnOverlayRemovedOnResizingOrClosingIsNotMovedAgain)
{
    host.actorMgr.nCurMapId = 3;
    host.SetServerTime(LocalTime(2026, 8, 14, 19, 30));
    host.Frames(1, 100);
    const SimEffect& resized = host.effectMgr.effects.back();
    ASSERT_EQ(host.effectMgr.FileOf(&resized), SimEffectMgr::kEmptyEffect);
    // Marking the overlay's file missing lets the host drop the overlay on resize with no
    // replacement. The frame after the resize must not move the dropped overlay's layers.
    host.effectMgr.missing.insert(SimEffectMgr::kEmptyEffect);
    host.CallLua("lua_ResizeGame", {600, 300});
    ASSERT_TRUE(ShownOf(SimEffectMgr::kEmptyEffect).empty());
    const int nResizedMoves = resized.nLayerMoves;
    host.Frames(1, 100);
    EXPECT_EQ(resized.nLayerMoves, nResizedMoves);

    // Once the file is available again a new overlay is made. Closing then removes it, and after
    // reopening with the file missing again the module must leave it unmoved.
    host.effectMgr.missing.clear();
    host.Frames(1, 100);
    const SimEffect& closed = host.effectMgr.effects.back();
    ASSERT_EQ(ShownOf(SimEffectMgr::kEmptyEffect).size(), 1u);
    host.actorMgr.nCurMapId = 4;
    host.Frames(50, 100);
    ASSERT_TRUE(EffectsBesidesTheWheel(host.effectMgr).empty());
    host.effectMgr.missing.insert(SimEffectMgr::kEmptyEffect);
    host.actorMgr.nCurMapId = 3;
    const int nClosedMoves = closed.nLayerMoves;
    host.Frames(50, 100);
    ASSERT_TRUE(Core()->GetMilkyDating().IsOpen());
    EXPECT_EQ(closed.nLayerMoves, nClosedMoves);
}

TEST_F(MilkyDatingTest, ResizeGameFillsTenBandsOfTheUpperThirdEachEndingPastTheWidth)
{
    host.CallLua("lua_ResizeGame", {600, 300});
    // Stars are read in order. y / 10 gives a star's band, bands must start at 0 and rise by one,
    // and the x of a band's last star marks that band's end.
    const auto& stars = Core()->GetMilkyDating().Stars();
    ASSERT_FALSE(stars.empty());
    int nBand = -1;
    int nLastX = 0;
    std::vector<int> bandEnds;
    for (const auto& star : stars) {
        EXPECT_GE(star.kind, 0);
        EXPECT_LT(star.kind, 4);
        EXPECT_GE(star.frame, 0);
        EXPECT_LT(star.frame, 20);
        EXPECT_LT(star.y, 100);
        const int nStarBand = star.y / 10;
        if (nStarBand != nBand) {
            if (nBand != -1)
                bandEnds.push_back(nLastX);
            EXPECT_EQ(nStarBand, nBand + 1);
            nBand = nStarBand;
        }
        nLastX = star.x;
    }
    bandEnds.push_back(nLastX);
    // Ten bands of 10 px fill y 0 to 99, the upper third of 300, and every band ends beyond x 600.
    ASSERT_EQ(bandEnds.size(), 10u);
    for (int nEnd : bandEnds)
        EXPECT_GT(nEnd, 600);
}

TEST_F(MilkyDatingTest, NarrowOrFlatAreasStillEndAndWrongArgumentCountsDoNothing)
{
    host.CallLua("lua_ResizeGame", {20, 300});  // a step of 1
    EXPECT_EQ(Core()->GetMilkyDating().Stars().size(), 10u * 21u);
    // A height of 29 gives no stars at all, and a call with three arguments leaves the empty field
    // unfilled.
    host.CallLua("lua_ResizeGame", {600, 29});
    EXPECT_TRUE(Core()->GetMilkyDating().Stars().empty());
    host.CallLua("lua_ResizeGame", {600, 300, 1});
    EXPECT_TRUE(Core()->GetMilkyDating().Stars().empty());
}

TEST(MilkyDatingInitTest, InitSizesTheStarFieldFromTheFocusWindow)
{
    ScopedWorkDir workDir;
    SimHost host;
    // The 10 × 16 stars come from the 15 × 30 bounds, not from the zero rect.
    host.gameUI.focusWindow.bounds = {0, 0, 15, 30};
    host.gameUI.focusWindow.rect = {0, 0, 0, 0};  // the area is not what sizes it
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    EXPECT_EQ(COrvanet::GetSingletonPtr()->GetMilkyDating().Stars().size(), 10u * 16u);
}

TEST_F(MilkyDatingTest, RequestsClearTheBufferAndNeedTheirExactArgumentCounts)
{
    // None of the 0xee fill shows in the sent lines. The one-argument pick and the one-argument
    // dating call send nothing.
    std::memset(host.loginMgr.GetSendBuffer(), 0xee, 16);
    host.CallLua("lua_QueryMilkyPick", {3, 4});
    host.CallLua("lua_QueryMilkyPick", {3});
    host.CallLua("lua_QueryMilkyDating");
    host.CallLua("lua_QueryMilkyDating", {1});
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 02 20 00 02 03 04", "112 02 20 00 01"}));
}

std::vector<uint8_t> BeanReply(int nResult, int nOp)
{
    std::vector<uint8_t> body(6 + 33, 0);
    body[0] = 4;
    body[1] = static_cast<uint8_t>(nResult);
    body[2] = static_cast<uint8_t>(nResult >> 8);
    body[3] = 32;
    body[5] = static_cast<uint8_t>(nOp);
    body[6] = 2;
    for (int j = 0; j < 7; ++j)
        body[10 + static_cast<size_t>(j)] = static_cast<uint8_t>(j + 1);
    body[6 + 11 + 4] = 0xff;  // group 1, bean 0: -1
    return body;
}

TEST_F(MilkyDatingTest, BeanRepliesFire591WithEveryGroupAndFailuresOnlyShowTheirTip)
{
    host.Message(112, BeanReply(0, 1));
    host.Message(112, BeanReply(0, 2));
    host.Message(112, BeanReply(0, 3));
    // Of operations 1, 2 and 3 only two fire event 591. The event text lists every group's count
    // and all seven beans as name = value pairs.
    const std::vector<std::string> texts = Fired(591);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].rfind("' nCount0 = 2  Bean0_0 = 1  Bean0_1 = 2 ", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find(" Bean0_6 = 7  nCount1 = 0  Bean1_0 = -1 "), std::string::npos);
    EXPECT_NE(texts[0].find(" Bean2_6 = 0 '"), std::string::npos);

    host.recorder.Clear();
    // A failed result fires nothing and shows the result as the tip's string id.
    host.Message(112, BeanReply(-1, 1));
    EXPECT_TRUE(Fired(591).empty());
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, -1);
}

TEST_F(MilkyDatingTest, TheStarFieldTwinklesInWidget1860OnlyWhileOpen)
{
    host.CallLua("lua_ResizeGame", {600, 300});
    const size_t nStars = Core()->GetMilkyDating().Stars().size();
    host.images.draws.clear();
    // While closed, widget 1860 still returns 1 but draws no stars.
    EXPECT_EQ(host.Draw(1860, 0), 1);
    EXPECT_TRUE(host.images.draws.empty());

    OpenAt(3, LocalTime(2026, 8, 12, 19, 0));
    const int nFirstFrame = Core()->GetMilkyDating().Stars()[0].frame;
    host.Draw(1860, 0);
    // While open, each star is drawn once, tinted with 0x96FFFFFF, and a draw advances star 0's
    // frame by one, wrapping at 20.
    ASSERT_EQ(host.images.draws.size(), nStars);
    for (const ImageDraw& draw : host.images.draws) {
        EXPECT_TRUE(draw.bTinted);
        EXPECT_EQ(draw.uColor, 0x96FFFFFFu);
    }
    EXPECT_EQ(Core()->GetMilkyDating().Stars()[0].frame, (nFirstFrame + 1) % 20);
}

TEST_F(MilkyDatingTest, ImagesAreMadeAtInitAndGivenBackWithTheCore)
{
    EXPECT_EQ(host.images.LiveCount(kEvening), 1);
    EXPECT_EQ(host.images.LiveCount(kYellow), 1);
    // There is one live instance of each image after init, and none once the host releases the
    // core.
    host.ReleaseAll();
    EXPECT_EQ(host.images.LiveCount(kEvening), 0);
    EXPECT_EQ(host.images.LiveCount(kYellow), 0);
}

}  // namespace
