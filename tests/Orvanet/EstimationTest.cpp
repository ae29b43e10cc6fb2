#include <gtest/gtest.h>

#include <ctime>
#include "EstimationFixture.h"

namespace {

// Seconds since 1970 of a local time of 1 March 2026 (the tests run in UTC+8).
int64_t LocalTime(int nHour, int nMin, int nSec)
{
    std::tm tm{};
    tm.tm_year = 126;
    tm.tm_mon = 2;
    tm.tm_mday = 1;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    tm.tm_isdst = 0;
    return std::mktime(&tm);
}

// The lottery state (type 13) with a level, option bits and a day base.
std::vector<uint8_t> LotteryState(int nLevel, int nBits, int64_t nDayBase)
{
    std::vector<uint8_t> data(12, 0);
    data[1] = static_cast<uint8_t>(nLevel);
    data[2] = static_cast<uint8_t>(nBits);
    data[4] = 1;                      // free rolls used
    data[5] = 3;                      // free rolls allowed
    PutLE(data, 6, -2, 2);            // paid-roll price
    PutLE(data, 8, nDayBase, 4);
    return data;
}

class EstimationScreenTest : public EstimationTest
{
protected:
    int DailyRequests() const
    {
        int nCount = 0;
        for (const SentMessage& msg : host.recorder.sent)
            if (msg.nMsgId == 43 && msg.Hex() == "08")
                ++nCount;
        return nCount;
    }
    // The daily clock restarts from the day base a lottery state names.
    void SetDayBase(int64_t nSeconds) { host.Message(43, PWorldBody(13, LotteryState(0, 0, nSeconds))); }
};

TEST_F(EstimationScreenTest, ACompletedEvaluationOpensTheScreenInTheUpdateThatEndsTheCountdown)
{
    host.Message(43, EvaluationBody(1, 3, 0x0a));
    host.Frames(4, 1000);
    EXPECT_TRUE(Eval().IsScreenClosed());
    EXPECT_TRUE(ActiveStepIds().empty());

    host.Frames(1, 1000);
    EXPECT_FALSE(Eval().IsScreenClosed());
    EXPECT_EQ(ActiveStepIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 2);
    EXPECT_TRUE(CEstimation::IsOptionSelected(1));
    EXPECT_FALSE(CEstimation::IsOptionSelected(2));
    EXPECT_TRUE(CEstimation::IsOptionSelected(4));
}

TEST_F(EstimationScreenTest, LeavingTheMapDuringTheCountdownCancelsTheEvaluation)
{
    host.Message(43, EvaluationBody(1, 3, 0));
    host.Frames(2, 1000);
    host.recorder.Clear();
    host.LeaveMap(kMapId);
    EXPECT_EQ(Fired(217), std::vector<std::string>{""});
    EXPECT_EQ(host.recorder.ui.back().strName, "OnClosePWorldUI");

    host.Frames(10, 1000);
    EXPECT_TRUE(Eval().IsScreenClosed());
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 2);  // from the message itself, not from applying it
    EXPECT_EQ(Eval().GetAppliedEval()[0], 0);
}

// Below map id 1000 (and without a completed state) the screen never opens,
// but the level and options of an applied evaluation are taken.
TEST_F(EstimationScreenTest, OnlyACompletedEvaluationOnAnInstanceMapOpensTheScreen)
{
    host.actorMgr.nCurMapId = 999;
    host.Message(43, EvaluationBody(1, 2, 0x01));
    CEstimation::ResetFileState();
    host.Frames(6, 1000);
    EXPECT_TRUE(Eval().IsScreenClosed());
    EXPECT_EQ(Eval().GetAppliedEval()[0], 1);
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 1);
    EXPECT_TRUE(CEstimation::IsOptionSelected(2));

    host.actorMgr.nCurMapId = kMapId;
    CEstimation::ResetFileState();
    host.Message(43, EvaluationBody(0, 4, 0x08));
    host.Frames(6, 1000);
    EXPECT_TRUE(Eval().IsScreenClosed());
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 3);  // the core's SetPWorldSetting still runs
}

TEST_F(EstimationScreenTest, TimelineRowsEnterInRowOrderAndTimedRowsLeave)
{
    host.Message(43, EvaluationBody(1, 1, 0));
    host.Frames(1, 5000);  // opens the screen and runs 5000 ms of it
    EXPECT_EQ(ActiveStepIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));

    host.Frames(1, 500);
    EXPECT_EQ(ActiveStepIds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    host.Frames(1, 1);
    EXPECT_EQ(ActiveStepIds(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8}));

    host.Frames(1, 5000);  // to 10501 ms: rows 9 to 14
    EXPECT_EQ(ActiveStepIds(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    host.Frames(1, 400);
    EXPECT_EQ(ActiveStepIds().size(), 14u);
    host.Frames(1, 1);
    EXPECT_EQ(ActiveStepIds(), (std::vector<int>{0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}));
}

// Row 15 reports whether the evaluation reached new table-15 entries: those
// of this instance beyond the record's last entry within its progress.
TEST_F(EstimationScreenTest, TheLastRowReportsReachedEntriesOnce)
{
    AddEntryRow(5, kGroup, 10);    // at the last entry already
    AddEntryRow(6, kGroup, 50);    // reached
    AddEntryRow(7, kGroup, 51);    // beyond the progress
    AddEntryRow(8, 4006, 0);       // another instance
    const struct { int nLastEntry; std::vector<int> reached; const char* sz147; } kCases[] = {
        {5, {6}, "1,1"},
        {6, {}, "1,0"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nLastEntry);
        SendAllRecords({InstanceRecord(kGroup, 0, 1, c.nLastEntry, 50)});
        host.recorder.Clear();
        host.Message(43, EvaluationBody(1, 1, 0));
        host.Frames(1, 5000);
        host.Frames(100, 200);
        EXPECT_EQ(Eval().GetReachedEntries(), c.reached);
        EXPECT_EQ(Fired(147), std::vector<std::string>{c.sz147});
        EXPECT_EQ(Eval().GetActiveSteps().size(), 14u);  // every row but 2 and 13
    }
}

// The check runs before the update adds its time, in the local time of the
// base plus the elapsed seconds.
TEST_F(EstimationScreenTest, TheDailyRequestGoesOutOnceAfterLocalMidnight)
{
    SetDayBase(LocalTime(23, 59, 45));
    host.recorder.Clear();
    host.Frames(15, 1000);
    EXPECT_EQ(DailyRequests(), 0);
    host.Frames(1, 1000);
    EXPECT_EQ(DailyRequests(), 1);
    host.Frames(40, 1000);
    EXPECT_EQ(DailyRequests(), 1);

    host.Frames(1, (86400 - 60) * 1000);  // to 23:59:41 of the next day
    host.Frames(19, 1000);
    EXPECT_EQ(DailyRequests(), 1);
    host.Frames(1, 1000);
    EXPECT_EQ(DailyRequests(), 2);
}

TEST_F(EstimationScreenTest, TheDailyRequestFollowsTheCalendarFromAnyBase)
{
    SetDayBase(LocalTime(10, 45, 40));
    host.recorder.Clear();
    host.Frames(1, 47659 * 1000);  // to 23:59:59
    host.Frames(1, 1000);
    EXPECT_EQ(DailyRequests(), 0);
    host.Frames(1, 1000);
    EXPECT_EQ(DailyRequests(), 1);
    EXPECT_EQ(host.recorder.sent.back().Hex(), "08");
}

// A new base may stand in the midnight window though the old one was hours from it.
TEST_F(EstimationScreenTest, ANewDayBaseIsLookedAtAtOnce)
{
    SetDayBase(LocalTime(20, 0, 0));
    host.Frames(2, 1000);
    SetDayBase(LocalTime(0, 0, 5));
    host.recorder.Clear();
    host.Frames(1, 1000);
    EXPECT_EQ(DailyRequests(), 1);
}

// The new object starts its day at the machine's wall clock.
TEST_F(EstimationScreenTest, TheDayStartsAtTheWallClockWhenTheCoreIsCreated)
{
    host.ReleaseAll();
    host.SetWallTime(LocalTime(23, 59, 58));
    LoadAndInit(&CreateOrvanet, "Orvanet");
    host.recorder.Clear();
    host.Frames(2, 1000);
    EXPECT_EQ(DailyRequests(), 0);
    host.Frames(1, 1000);
    EXPECT_EQ(DailyRequests(), 1);
}

// Past 24.8 days an int of milliseconds would turn negative.
TEST_F(EstimationScreenTest, ClocksKeepCountingBeyondTwentyFiveDays)
{
    SetDayBase(LocalTime(23, 59, 50));
    host.Message(43, EvaluationBody(1, 1, 0));
    host.recorder.Clear();
    host.Frames(26, 86400000);
    EXPECT_EQ(DailyRequests(), 0);
    EXPECT_FALSE(Eval().IsScreenClosed());
    host.Frames(11, 1000);
    EXPECT_EQ(DailyRequests(), 1);
}

TEST_F(EstimationScreenTest, TheLotteryStateSetsRollsPriceDayAndSetting)
{
    host.Message(43, PWorldBody(13, LotteryState(3, 0x04, 1700000000)));
    EXPECT_EQ(Eval().GetFreeRollUsed(), 1);
    EXPECT_EQ(Eval().GetFreeRollLimit(), 3);
    EXPECT_EQ(Eval().GetPaidRollPrice(), -2);
    EXPECT_FALSE(Eval().HasNoSetting());
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 2);
    EXPECT_TRUE(CEstimation::IsOptionSelected(3));

    host.Message(43, PWorldBody(13, LotteryState(0, 0x0f, 1700000000)));
    EXPECT_TRUE(Eval().HasNoSetting());
    EXPECT_EQ(CEstimation::GetSelectedLevel(), 2);
}

TEST_F(EstimationScreenTest, MakesItsImagesOnceAndGivesEachBackOnce)
{
    std::vector<SimImage*> made;
    for (const auto& pImage : host.images.Images())
        if (pImage->strPath.find("res/uires/PWorld/Estimation/") == 0)
            made.push_back(pImage.get());
    ASSERT_EQ(made.size(), 34u);
    EXPECT_EQ(made.front()->strPath, "res/uires/PWorld/Estimation/EvalFrame.gsa");
    for (int nNumber : {6, 10, 22, 27})
        EXPECT_EQ(Eval().GetImage(nNumber), nullptr) << nNumber;
    EXPECT_NE(Eval().GetImage(20), nullptr);
    EXPECT_EQ(Eval().GetImage(21), Eval().GetImage(20));
    EXPECT_EQ(Eval().GetGlyphFrame('c'), 14);
    EXPECT_EQ(Eval().GetGlyphFrame('x'), -1);

    host.ReleaseAll();
    EXPECT_EQ(CEstimation::GetSingletonPtr(), nullptr);
    for (SimImage* pImage : made)
        EXPECT_EQ(pImage->nReleases, 1) << pImage->strPath;
}

}  // namespace

namespace {

class EstimationScriptTest : public EstimationTest
{
protected:
    std::string MapFlags()
    {
        EXPECT_TRUE(host.RunLua("a, b, c = lua_GetCurMapFlags()"));
        return host.EvalLua("a .. ',' .. b .. ',' .. c").strText;
    }
};

// The first flag needs a running screen, the first two an instance, the
// third the map record's signed byte 35.
TEST_F(EstimationScriptTest, TheMapFlagsAnswerFromTheEvaluationScreen)
{
    EXPECT_EQ(MapFlags(), "0,1,0");
    host.resourceMgr.mapRecords[1] = std::vector<uint8_t>(40, 0);
    host.resourceMgr.mapRecords[1][35] = 0xff;
    EXPECT_EQ(MapFlags(), "0,1,0");
    host.resourceMgr.mapRecords[1][35] = 1;
    EXPECT_EQ(MapFlags(), "0,1,1");

    host.Message(43, EvaluationBody(1, 1, 0));
    host.Frames(1, 5000);
    EXPECT_EQ(MapFlags(), "1,1,1");
    const struct { int nMapId; const char* szFlags; } kCases[] = {
        {40120001, "0,0,1"},  // map group 4012 is no instance
        {10000, "0,0,0"},
        {10001, "1,1,1"},
    };
    for (const auto& c : kCases) {
        host.actorMgr.nCurMapId = c.nMapId;
        EXPECT_EQ(MapFlags(), c.szFlags) << c.nMapId;
    }
    host.LeaveMap(kMapId);
    EXPECT_EQ(MapFlags(), "0,1,1");
}

TEST_F(EstimationScriptTest, TheLevelValueIsTheTimeLimitOfTheLevelLookedUpLast)
{
    EXPECT_EQ(host.CallLua("lua_Estimation_GetLevelValue").dNumber, 0);
    PutLE(AddLevelRow(kGroup, 2, 100), 68, 600, 4);
    CommitLevelRows();
    host.Message(43, EvaluationBody(0, 2, 0));
    EXPECT_EQ(host.CallLua("lua_Estimation_GetLevelValue").dNumber, 600);
    EXPECT_EQ(host.gameUI.LuaErrors(), 0);
}

}  // namespace
