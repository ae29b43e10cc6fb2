/*
 * Tests the activity object's lifetime within the core and its handling of message 43 and message
 * 112: experience per map group, failed and role replies, messages held while the UI shows another
 * state, key sends from table 30, tower reports and tips. DiyanBase builds the type-24 body that
 * several tests reuse, optionally cut short. Time is driven with SetServerTime and Frames, so
 * several checks depend on exact elapsed seconds or milliseconds.
 */
#include <gtest/gtest.h>

#include "GameLogic/Orvanet/Estimation.h"
#include "LuaResults.h"
#include "PWorldActivityFixture.h"

namespace {

// A type-24 body (Diyan base data) with a, b, c, d.
std::vector<uint8_t> DiyanBase(int a, int b, int c, int d, size_t nSize = 17)
{
    // Always builds all 17 bytes, then resizes, so a smaller nSize drops trailing fields and a
    // larger one pads with zeros.
    RecordBytes body(17);
    body.Int(2, 24, 1).Int(3, a, 2).Int(5, b, 4).Int(9, c, 4).Int(13, d, 4);
    std::vector<uint8_t> bytes = body.Bytes();
    bytes.resize(nSize);
    return bytes;
}

TEST_F(PWorldActivityTest, TheCoreOwnsTheObjectFromInitToRelease)
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    ASSERT_NE(pCore->GetPWorldActivity(), nullptr);
    EXPECT_EQ(CPWorldActivity::GetSingletonPtr(), pCore->GetPWorldActivity());
    EXPECT_NE(pCore->GetEstimation(), nullptr);

    host.EnterMap(9990001);
    // A type-21 body of 323 bytes with byte 318 set makes the board's images, so the release has
    // images to free.
    host.Message(43, PWorld(21, 323).Int(318, 2, 1).Bytes());  // the board's images are made
    ASSERT_FALSE(host.images.Images().empty());
    // Event 2, 4 releases the object; the core's pointer and the singleton both become null.
    host.Event(2, 4);
    EXPECT_EQ(pCore->GetPWorldActivity(), nullptr);
    EXPECT_EQ(CPWorldActivity::GetSingletonPtr(), nullptr);
    // Each image whose path contains sketchmap or WuZi was released exactly once.
    for (const auto& pImage : host.images.Images()) {
        if (pImage->strPath.find("sketchmap") != std::string::npos || pImage->strPath.find("WuZi") != std::string::npos) {
            EXPECT_EQ(pImage->nReleases, 1) << pImage->strPath;
        }
    }
}

// Release used to delete the object only while the evaluation screen's
// singleton was there.
TEST_F(PWorldActivityTest, ReleaseDeletesTheObjectWithoutAnEvaluationScreen)
{
    {
        // Built and destroyed in its own scope, so no evaluation-screen singleton remains when the
        // release runs.
        CEstimation other(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }  // its end leaves no evaluation-screen singleton
    ASSERT_EQ(CEstimation::GetSingletonPtr(), nullptr);
    host.Event(2, 4);
    EXPECT_EQ(COrvanet::GetSingletonPtr()->GetPWorldActivity(), nullptr);
    EXPECT_EQ(CPWorldActivity::GetSingletonPtr(), nullptr);
}

// Within one map group the experience adds up; entering a tower group again
// restarts only the run.
TEST_F(PWorldActivityTest, ExperienceCountsPerMapGroupAndTheRunRestartsInTowerGroups)
{
    host.SetServerTime(1000000);
    host.EnterMap(130001);
    EXPECT_EQ(Fired(463), std::vector<std::string>{"13,130001"});
    // Only the positive 500 counts; 0 and -5 fire nothing.
    host.Event(2600, 1144, 500);
    host.Event(2600, 1144, 0);
    host.Event(2600, 1144, -5);
    EXPECT_EQ(Fired(557), std::vector<std::string>{"500"});

    // Entering the same map group 3661 seconds later keeps the group total, 500 + 100 = 600, while
    // the run restarts at 100.
    host.SetServerTime(1000000 + 3661);
    host.EnterMap(130001);
    host.Event(2600, 1144, 100);
    EXPECT_EQ(Fired(557).back(), "600");
    EXPECT_EQ(LuaResults(host, "lua_GetActivityGainA()"), "100,0,0");
    EXPECT_EQ(LuaResults(host, "SC_GetDiyanReport()"), "600,0,0");
    host.SetServerTime(1000000 + 3661 + 3661);
    // Another 3661 seconds, split as 3600 + 60 + 1, makes the last three values 1, 1, 1.
    EXPECT_EQ(LuaResults(host, "lua_GetActivityGainB()"), "0,0,1,1,1");

    // Leaving fires 464 with the group and map, and 352 with 0.
    host.LeaveMap(130001);
    EXPECT_EQ(Fired(464), std::vector<std::string>{"13,130001"});
    EXPECT_EQ(Fired(352), std::vector<std::string>{"0"});
    host.EnterMap(470001);
    // Map 470001 is another group, so the report starts from zeros.
    EXPECT_EQ(LuaResults(host, "SC_GetDiyanReport()"), "0,0,0");
}

TEST_F(PWorldActivityTest, AFailedReplyShowsOnlyItsTipWhateverItsCategory)
{
    for (int nCategory : {5, 6, 7, 10, 11, 25, 27}) {
        SCOPED_TRACE(nCategory);
        host.recorder.Clear();
        // Result -1 shows only tip -1 for every category and fires no UI event.
        host.Message(112, Reply(nCategory, 16, -1).Int(3, 1, 1).Bytes());
        EXPECT_EQ(TipIds(), std::vector<int>{-1});
        EXPECT_TRUE(host.recorder.ui.empty());
    }
}

// Failures about a role tell the text window; a found role's text is shown.
TEST_F(PWorldActivityTest, RoleRepliesNotifyTheWindowOrShowTheRolesText)
{
    // High half 5, low half 7, matching the 4-byte ids 7 and 5 at bytes 3 and 7.
    const int64_t nGid = 0x0000000500000007;
    host.infoSystem.roleTexts[nGid] = "Yue";
    // Result 24560 notifies the window with the role's gid; 24000 adds no notice.
    host.Message(112, Reply(20, 11, 24560).Int(3, 7, 4).Int(7, 5, 4).Bytes());
    host.Message(112, Reply(20, 11, 24000).Int(3, 7, 4).Int(7, 5, 4).Bytes());
    ASSERT_EQ(host.infoSystem.roleNotices.size(), 1u);
    EXPECT_EQ(host.infoSystem.roleNotices[0].nRoleId, nGid);
    EXPECT_EQ(host.infoSystem.roleNotices[0].b, 1);

    host.recorder.Clear();
    // With result 0 the found role's text shows under tip 55412; category 6 shows tip 54145.
    host.Message(112, Reply(20, 11).Int(3, 7, 4).Int(7, 5, 4).Bytes());
    host.Message(112, Reply(6, 3).Bytes());
    ASSERT_EQ(host.recorder.tips.size(), 2u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 55412);
    EXPECT_EQ(host.recorder.tips[0].strText, "Yue");
    EXPECT_EQ(host.recorder.tips[1].nStringId, 54145);
}

// Messages that arrive while the UI shows something else wait for it, and
// are handled a second after it comes back, with the bytes that arrived.
TEST_F(PWorldActivityTest, APersonalWorldMessageWaitsForTheUIStateThenASecond)
{
    host.gameUI.SetState("login");
    host.Message(43, DiyanBase(7, 8, 9, 10));
    // Cut to 13 bytes before d, so d reads 0.
    host.Message(43, DiyanBase(1, 2, 3, 4, 13));  // cut short: d did not arrive
    host.Frames(200, 16);
    EXPECT_TRUE(Fired(466).empty());

    host.gameUI.SetState("gameui");
    // The second starts counting only when the UI state returns: 500 + 499 ms is not yet enough,
    // and one more ms is.
    host.Frames(1, 500);
    host.Frames(1, 499);
    EXPECT_TRUE(Fired(466).empty());
    host.Frames(1, 1);
    // Both fire in arrival order, oldest first.
    EXPECT_EQ(Fired(466), (std::vector<std::string>{"7,8,9,10", "1,2,3,0"}));
    host.Frames(100, 16);
    EXPECT_EQ(Fired(466).size(), 2u);

    host.Message(43, DiyanBase(5, 6, 7, 8));  // the UI is there: handled at once
    EXPECT_EQ(Fired(466).back(), "5,6,7,8");
}

// A flood while the UI shows something else keeps a bounded queue of the
// newest messages; the first drop is logged, once.
TEST_F(PWorldActivityTest, AFloodOfWaitingMessagesKeepsTheNewestInABoundedQueue)
{
    constexpr int kFlood = 100000;
    host.gameUI.SetState("login");
    // Each message carries i as b, so the fired values show which messages were kept.
    for (int i = 0; i < kFlood; ++i)
        host.Message(43, DiyanBase(1, i, 0, 0, 9));
    EXPECT_EQ(LogCount("GameLogic/Orvanet/PWorldActivityMessages Line:55"), 1);

    host.gameUI.SetState("gameui");
    host.Frames(1, 1000);
    const std::vector<std::string> fired = Fired(466);
    ASSERT_EQ(fired.size(), 256u);
    // The oldest kept message, 100000 - 256 = 99744, fires first.
    EXPECT_EQ(fired.front(), "1," + std::to_string(kFlood - 256) + ",0,0");
    EXPECT_EQ(fired.back(), "1," + std::to_string(kFlood - 1) + ",0,0");
}

TEST_F(PWorldActivityTest, KeysOfTable30SendTheirIdWithTheValue)
{
    SimDataTable& table = host.resourceMgr.AddTable(30, 38);
    // Records are 38 bytes: a 2-byte id at 0 and a 4-byte value at 34.
    table.AddRecord(RecordBytes(38).Int(0, 0x0102, 2).Int(34, 77, 4).Bytes());
    table.AddRecord(RecordBytes(38).Int(0, 0x0304, 2).Int(34, 78, 4).Bytes());
    // Value 78 matches the second record; message 43 goes out with 09, the id 0x0304 as 04 03,
    // then 0x11223344 little-endian.
    EXPECT_EQ(host.Event(4300, 5, 78, 0x11223344), 1);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"43 09 04 03 44 33 22 11"});

    host.recorder.Clear();
    // No record holds 79, so nothing is sent, though the event still returns 1.
    EXPECT_EQ(host.Event(4300, 5, 79, 5), 1);
    EXPECT_TRUE(host.recorder.sent.empty());
}

// The report opens once the player is back on their feet; a report without
// experience takes this map group's.
TEST_F(PWorldActivityTest, ATowerReportOpensWhenThePlayerCanSeeIt)
{
    host.SetServerTime(5000);
    host.EnterMap(130001);
    host.Event(2600, 1144, 40);
    host.actorMgr.mainActor.bStateOk = false;
    // Type 17 with experience 0 and -3, held while the main actor's state is not ok.
    host.Message(43, PWorld(17, 11).Int(3, 0, 4).Int(7, -3, 4).Bytes());
    host.Frames(3, 16);
    EXPECT_TRUE(Fired(352).empty());

    host.actorMgr.mainActor.bStateOk = true;
    host.Frames(3, 16);
    EXPECT_EQ(Fired(352), std::vector<std::string>{"1"});
    host.SetServerTime(5000 + 59);
    // The zero experience took the group's 40; 59 seconds show as 0, 0, 59.
    EXPECT_EQ(LuaResults(host, "lua_GetActivityGainB()"), "40,0,0,0,59");

    host.Message(43, PWorld(17, 11).Int(3, -2, 4).Int(7, 9, 4).Bytes());
    // A nonzero experience, -2, is kept as sent with its 9.
    EXPECT_EQ(LuaResults(host, "lua_GetActivityGainB()"), "-2,9,0,0,59");
}

TEST_F(PWorldActivityTest, PersonalWorldResultsShowTipsNamingTheRoleWhereTheyNeedOne)
{
    host.actorMgr.mainActor.strName = "Me";
    const struct { int nResult, nType; const char* szName; bool bText; const char* szTip; } kCases[] = {
        {21380, 14, "", true, "Me"},
        {21328, 14, "Xu", true, "Xu"},
        {21380, 16, "Xu", false, ""},
        {21414, 16, "Xu", true, "Xu"},
        {21414, 16, "", false, nullptr},
        {21242, 14, "", false, nullptr},
        {30001, 25, "", false, ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nResult);
        host.recorder.Clear();
        host.Message(43, PWorld(c.nType, 40, c.nResult).Text(11, c.szName).Bytes());
        if (c.szTip == nullptr) {
            EXPECT_TRUE(host.recorder.tips.empty());
            continue;
        }
        ASSERT_EQ(host.recorder.tips.size(), 1u);
        EXPECT_EQ(host.recorder.tips[0].nStringId, c.nResult);
        EXPECT_EQ(host.recorder.tips[0].bText, c.bText);
        EXPECT_EQ(host.recorder.tips[0].strText, c.szTip);
    }
}

TEST_F(PWorldActivityTest, DiyanDataStartsTheSerialAndLeavingEndsTheRun)
{
    host.EnterMap(9950001);
    // Type 25 carries 3, 12 and 345 and fires event 465, and 375 with 1.
    host.Message(43, PWorld(25, 11).Int(3, 3, 2).Int(5, 12, 2).Int(7, 345, 4).Bytes());
    EXPECT_EQ(Fired(465), std::vector<std::string>{"3,12,345"});
    EXPECT_EQ(Fired(375), std::vector<std::string>{"1"});
    // The next frame raises event 4300/7.
    host.Frames(1, 16);
    ASSERT_FALSE(host.recorder.raised.empty());
    EXPECT_EQ(host.recorder.raised.back().nCategory, 4300);
    EXPECT_EQ(host.recorder.raised.back().nEventId, 7);
    EXPECT_EQ(LuaResults(host, "SC_GetDiyanReport()"), "0,12,345");

    // 16 + 2984 = 3000 ms after the data, event 375 fires 0.
    host.Frames(1, 2984);
    EXPECT_EQ(Fired(375), (std::vector<std::string>{"1", "0"}));

    host.LeaveMap(9950001);
    EXPECT_EQ(Fired(467), std::vector<std::string>{"0"});
    EXPECT_EQ(Fired(376), std::vector<std::string>{"0"});
    host.recorder.Clear();
    // A second leave fires 467 no more.
    host.LeaveMap(9950001);
    EXPECT_TRUE(Fired(467).empty());
}

TEST_F(PWorldActivityTest, SmallEventsOfTheActivityObject)
{
    host.EnterMap(130001);
    host.Event(2600, 1144, 70);
    // Event 495 lists the signed byte -2, then the run's 70 experience, then the five ints.
    host.Message(43, PWorld(26, 24).Int(3, 1, 4).Int(7, 2, 4).Int(11, 3, 4).Int(15, 4, 4).Int(19, 5, 4).Int(23, -2, 1).Bytes());
    EXPECT_EQ(Fired(495), std::vector<std::string>{"-2,70,1,2,3,4,5"});

    // Result 31553 fires 467 with 1 and shows its tip.
    host.Message(43, PWorld(1, 3, 31553).Bytes());
    EXPECT_EQ(Fired(467), std::vector<std::string>{"1"});
    EXPECT_EQ(TipIds(), std::vector<int>{31553});

    host.Event(3900, 3, 31592);
    host.Event(3900, 3, 31593);
    // The two 3900/3 events together fire 602 once, with -120.
    EXPECT_EQ(Fired(602), std::vector<std::string>{"-120"});
}

}  // namespace
