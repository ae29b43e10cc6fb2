/*
 * Drives the exam part of the Mon4Act module through the fixture's host. Each test sets the server
 * clock, calls Lua entry points or replies with message bodies, then compares the recorded sends,
 * UI events, tips and host notifications. SetUp leaves the clock at 22 July 2012 19:30, inside an
 * evening session, so phase and progress results depend on that time unless a test moves it. The
 * helpers write reply bodies at fixed byte offsets, and the expected values below rely on those
 * offsets.
 */
#include "tests/Orvanet/Mon4ActFixture.h"

namespace {

class Mon4ActExamTest : public Mon4ActFixture
{
protected:
    void SetUp() override
    {
        Mon4ActFixture::SetUp();
        // The base SetUp must run first: it resets the load state, registers the tables and sets
        // its own clock, which this line then replaces.
        SetNow(2012, 7, 22, 19, 30);
    }
    static BodyBuilder QuizReply(int nOperation, int nResult, int nTag, int nQuestion = 0)
    {
        // Lays out a message-52 body with the operation byte at 0, the result at 1, the question
        // number at 5 and a 16-bit tag at 9.
        BodyBuilder body;
        body.U8(0, static_cast<uint8_t>(nOperation)).I32(1, nResult).I32(5, nQuestion).U16(9, static_cast<uint16_t>(nTag));
        return body;
    }
    static BodyBuilder ExamValue(int nValueNo, int nValue)
    {
        BodyBuilder body;
        // A message-112 value reply: byte 0 is 16, byte 3 is 1, byte 4 holds the value number and
        // bytes 5 to 8 hold a 32-bit value.
        body.U8(0, 16).I16(1, 0).U8(3, 1).U8(4, static_cast<uint8_t>(nValueNo)).I32(5, nValue);
        return body;
    }
    // A ranking reply of 2309 bytes with the count and the entries' GIDs, names and levels.
    static BodyBuilder RankBlock(int nCount, const std::vector<int64_t>& gids)
    {
        // Entries start at byte 9 and are 46 bytes apart: the GID at +0, a 32-byte name field at
        // +8, a 32-bit value at +40 (300 plus the index) and a 16-bit level at +44. For example,
        // entry 2 starts at 9 + 92 = 101.
        BodyBuilder body(4 + 2305);
        // Byte 3 = 3 marks a ranking block, and the count at byte 8 is set apart from gids.size().
        body.U8(0, 16).U8(3, 3).U8(8, static_cast<uint8_t>(nCount));
        for (size_t i = 0; i < gids.size(); ++i) {
            const size_t nAt = 4 + 5 + 46 * i;
            body.I64(nAt, gids[i]).Text(nAt + 8, "player" + std::to_string(i)).I32(nAt + 40, 300 + int(i)).I16(nAt + 44, 60);
        }
        return body;
    }
    // Holds the pairs the exam notifier has received, in order; a session start is expected as
    // {12, 1}.
    std::vector<std::pair<int, int>>& Notified() { return host.kept.examNotifier.notified; }
};

TEST_F(Mon4ActExamTest, ThePhaseFollowsTheEveningSessions)
{
    Start();
    // The phase is 0 before 19 July 2012 and 1 on days without a session. It is 2 from 19:00
    // through 21:00 and 3 after 21:00 on a session evening or from 27 to 30 August, and 4 from 31
    // August on. The pairs 18:59:59/19:00 and 21:00:00/21:00:01 pin both edges.
    const struct { int64_t nNow; int nPhase; } kCases[] = {
        {Time(2012, 7, 18, 23, 59, 59), 0}, {Time(2012, 7, 19), 1},          {Time(2012, 7, 22, 18, 59, 59), 1},
        {Time(2012, 7, 22, 19), 2},          {Time(2012, 7, 22, 21), 2},      {Time(2012, 7, 22, 21, 0, 1), 3},
        {Time(2012, 7, 22, 23, 59, 59), 3},  {Time(2012, 7, 23, 12), 1},      {Time(2012, 8, 26, 20), 2},
        {Time(2012, 8, 27, 12), 3},          {Time(2012, 8, 30, 23, 59, 59), 3}, {Time(2012, 8, 31), 4},
        {Time(2011, 12, 31, 23, 59, 59), 0}, {Time(2012, 12, 31, 23, 59, 59), 4}, {Time(2013, 1, 1), 4},
        {Time(2026, 7, 22, 20), 4},
    };
    for (const auto& c : kCases) {
        // No frames run between cases, so each call must work out the phase from the clock at that
        // moment.
        host.SetServerTime(c.nNow);
        EXPECT_EQ(host.CallLua("lua_Mon4Act_GetEventPhase").dNumber, c.nPhase) << c.nNow;
    }
}

TEST_F(Mon4ActExamTest, TheUpdateWatchesTheSessionsBeginningAndEnd)
{
    // Starting one minute before the 19:00 session keeps the first scans outside it.
    SetNow(2012, 7, 22, 18, 59);
    Start();
    host.Frames(1, 2000);  // the first update only starts the gate
    At(Time(2012, 7, 22, 18, 59, 30));
    EXPECT_TRUE(Notified().empty());
    At(Time(2012, 7, 22, 19));
    // Crossing 19:00 notifies the host once but raises no UI event 579.
    EXPECT_EQ(Notified(), (std::vector<std::pair<int, int>>{{12, 1}}));
    EXPECT_EQ(UIEvents(579), 0);
    At(Time(2012, 7, 22, 21, 0, 1));
    // Passing 21:00 fires event 579 once. A later scan at 21:00:03 must neither fire it again nor
    // notify a second time.
    EXPECT_EQ(Fired(579), std::vector<std::string>{"4,0,0,0,0"});
    At(Time(2012, 7, 22, 21, 0, 3));
    EXPECT_EQ(UIEvents(579), 1);
    EXPECT_EQ(Notified().size(), 1u);
}

TEST_F(Mon4ActExamTest, ExamRequestsCarryTheTagOfTheMode)
{
    Start();
    // With the buffer filled with 0xee, the start request can be seen to write only byte 0 and the
    // tag: bytes 1 to 8 keep the filler, and 5f 00 is tag 95 as little-endian 16 bits.
    std::memset(host.loginMgr.GetSendBuffer(), 0xee, kSendBufferSize);
    host.CallLua("lua_Mon4Act_SendExamStart");
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(HexBytes(host.recorder.sent[0].body.data(), 11), "05 ee ee ee ee ee ee ee ee 5f 00");

    ClearSends();
    host.CallLua("lua_Mon4Act_SendExamAnswer", {2});
    // An answer is message 52 carrying byte 6, the question 1632 (60 06 00 00), the answer as 32
    // bits and the tag byte.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"52 06 60 06 00 00 02 00 00 00 5f"});
    host.CallLua("lua_Mon4Act_SetExamMode", {1});
    host.CallLua("lua_Mon4Act_SendExamAnswer", {3});
    // Mode 1 changes the tag of later requests from 95 to 96 (0x60).
    EXPECT_EQ(SentLines().back(), "52 06 60 06 00 00 03 00 00 00 60");

    ClearSends();
    host.CallLua("lua_Mon4Act_SendExamListReq3");
    host.CallLua("lua_Mon4Act_SendExamStateReq");
    // List and state requests are message 112 with byte 0 = 10, then the request kind and a third
    // byte of 03.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 10 01 03", "112 10 03 03"}));
    ClearSends();
    host.CallLua("lua_Mon4Act_SendExamReq4");
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 10 04"}));
}

TEST_F(Mon4ActExamTest, QuizRepliesOfTheExamTagsAreHandledAndClaimed)
{
    Start();
    // The requests a finished operation-6 reply sends: one state request, then list requests 1 to
    // 4.
    const std::vector<std::string> kFollowUps = {"112 10 03", "112 10 01 01", "112 10 01 02", "112 10 01 03", "112 10 01 04"};
    // Operation 5 on tag 95 sends list requests 1 to 3 and fires 5. Operation 6 fires 1 on success
    // or 2 for result 22305, both followed by the same requests. Result 22304 is handled silently
    // and result 21000 becomes tip 21000. Tag 97 is not claimed.
    const struct { int nOperation, nResult, nTag, nHandled; std::vector<std::string> sent; const char* szEvent; int nTip; } kCases[] = {
        {5, 0, 95, 1, {"112 10 01 01", "112 10 01 02", "112 10 01 03"}, "5,1,0,0,0", 0},
        {6, 0, 96, 1, kFollowUps, "1,0,0,0,0", 0},
        {6, 22305, 95, 1, kFollowUps, "2,0,0,0,0", 0},
        {6, 22304, 95, 1, {}, nullptr, 0},
        {6, 21000, 95, 1, {}, nullptr, 21000},
        {5, 0, 97, 0, {}, nullptr, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nResult << " tag " << c.nTag);
        ClearSends();
        host.recorder.ui.clear();
        host.recorder.tips.clear();
        // the follow-ups overwrite one another's bytes: compare what each wrote
        EXPECT_EQ(host.Message(52, QuizReply(c.nOperation, c.nResult, c.nTag, 1700).Bytes()), c.nHandled);
        std::vector<std::string> sent;
        for (const SentMessage& msg : host.recorder.sent)
            sent.push_back(std::to_string(msg.nMsgId) + " " + HexBytes(msg.body.data(), msg.body[1] == 1 ? 3 : 2));
        EXPECT_EQ(sent, c.sent);
        EXPECT_EQ(Fired(579), c.szEvent ? std::vector<std::string>{c.szEvent} : std::vector<std::string>{});
        EXPECT_EQ(TipIds(), c.nTip ? std::vector<int>{c.nTip} : std::vector<int>{});
    }
    ClearSends();
    host.CallLua("lua_Mon4Act_SendExamAnswer", {1});
    // The handled replies stored question 1700 (a4 06), so the next answer carries it in place of
    // 1632.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"52 06 a4 06 00 00 01 00 00 00 5f"});  // question 1700
}

TEST_F(Mon4ActExamTest, OnlyARiseOfTheProgressTo100FinishesTheExam)
{
    Start();
    // Value 1 is the exam's start time, 19:10.
    Reply(ExamValue(1, static_cast<int>(Time(2012, 7, 22, 19, 10))));
    Reply(ExamValue(2, 100));  // the first progress after load
    EXPECT_EQ(UIEvents(579), 0);
    Reply(ExamValue(2, 80));
    SetNow(2012, 7, 22, 19, 35);
    // Only a change from below 100 up to 100 finishes the exam: 80 followed by 100 at 19:35 fires
    // event 3, and the repeated 100 fires nothing.
    Reply(ExamValue(2, 100));
    Reply(ExamValue(2, 100));
    EXPECT_EQ(Fired(579), std::vector<std::string>{"3,0,0,0,0"});
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {2}).dNumber, 100);
    SetNow(2012, 7, 22, 20);
    // Record value 1 is the time taken, 19:35 - 19:10 = 1500 s, even though the clock now reads
    // 20:00.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {1}).dNumber, 25 * 60);  // start to finish
    Reply(ExamValue(4, 77));
    host.CallLua("lua_Mon4Act_SetExamMode", {1});
    // In mode 1, record value 1 returns value 4, and an unknown record number such as 9 gives -1.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {1}).dNumber, 77);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {9}).dNumber, -1);

    Reply(ExamValue(2, 40));  // not finished: counted up to now
    // Progress falling to 40 drops the finish, so the count runs from 19:10 to the current 20:00,
    // giving 3000 s.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {1}).dNumber, 50 * 60);
}

TEST_F(Mon4ActExamTest, AnExamAlreadyFinishedAtLoadCountsUpToItsFirstReplyOf100)
{
    Start();
    Reply(ExamValue(1, static_cast<int>(Time(2012, 7, 22, 19, 10))));
    Reply(ExamValue(2, 100));  // at 19:30, the first progress after load
    SetNow(2012, 7, 22, 19, 40);
    Reply(ExamValue(2, 100));  // a repeated 100 keeps the finish taken
    SetNow(2012, 7, 22, 20);
    // The finish stays at the first 100 after load (19:30) and is not moved by the 100 at 19:40:
    // 19:30 - 19:10 = 1200 s.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {1}).dNumber, 20 * 60);
    EXPECT_EQ(UIEvents(579), 0);
}

TEST_F(Mon4ActExamTest, TheSessionQueryOfTheRefreshNotifiesTheHostOnceForAnUnfinishedExam)
{
    Start();
    host.CallLua("lua_RefreshBtnInCpp");
    // Inside the session, the refresh asks for list 2 only.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 10 01 02"});
    Reply(ExamValue(2, 40));
    Reply(ExamValue(2, 60));
    // Two unfinished progress replies in a row still notify the host only once.
    EXPECT_EQ(Notified(), (std::vector<std::pair<int, int>>{{12, 1}}));

    SetNow(2012, 7, 22, 21);  // the end is outside the session
    ClearSends();
    host.CallLua("lua_RefreshBtnInCpp");
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(Mon4ActExamTest, TheRankingGivesThePlayersPositionAndNamesWithinTheirWidth)
{
    Start();
    // The main actor's GID matches the second entry, so its position, record value 4, is expected
    // to be 2.
    host.actorMgr.mainActor.nGid = 0x123456789abcLL;
    BodyBuilder block = RankBlock(3, {5, 0x123456789abcLL, 7});
    block.Text(4 + 5 + 8, std::string(32, 'x'));  // a name filling its field
    Reply(block);
    EXPECT_EQ(Fired(579), std::vector<std::string>{"6,0,0,0,0"});
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {4}).dNumber, 2);
    host.RunLua("t = lua_Mon4Act_GetRankList()");
    EXPECT_EQ(host.EvalLua("t.nNum").dNumber, 3);
    // A 32-byte name with no terminator is read whole and does not run on into the value stored at
    // +40.
    EXPECT_EQ(host.EvalLua("t.szName_0").strText, std::string(32, 'x'));
    EXPECT_EQ(host.EvalLua("t.szName_1").strText, "player1");
    // nTime is the 32-bit value at +40 of entry 2: 300 + 2.
    EXPECT_EQ(host.EvalLua("t.nTime_2").dNumber, 302);
    EXPECT_EQ(host.EvalLua("t.nLevel_2").dNumber, 60);

    // A short block replaces the whole block: what did not arrive is zero.
    BodyBuilder shortBlock;
    shortBlock.U8(0, 16).U8(3, 3).U8(8, 3);
    Reply(shortBlock);
    // With only the header, no entry holds the player's GID, so the position is -1. It is also -1
    // when there is no main actor.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {4}).dNumber, -1);
    host.actorMgr.bHasMainActor = false;
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetRecordValue", {4}).dNumber, -1);
}

TEST_F(Mon4ActExamTest, ItemsAreSubmittedUpToTenTimes)
{
    Start();
    host.CallLua("lua_Mon4Act_SubmitItemAction");
    // Without the item in the bag, a submit only shows tip 55321.
    EXPECT_EQ(TipIds(), std::vector<int>{55321});
    host.itemLogic.bagItems[{58, 247}] = {{7, 3}, {9, 1}};
    host.CallLua("lua_Mon4Act_SubmitItemAction");
    // The request ends with the first bag entry, {7, 3}; the second entry is not sent.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 10 02 60 06 00 00 01 ff 07 03"});
    Reply(ExamValue(3, 10));
    host.CallLua("lua_Mon4Act_SubmitItemAction");
    // Once value 3 reports 10 submissions, a further submit shows tip 55320 and sends nothing.
    EXPECT_EQ(TipIds(), (std::vector<int>{55321, 55320}));
    EXPECT_EQ(host.recorder.sent.size(), 1u);
}

TEST_F(Mon4ActExamTest, TheQuestionTableReadsTheFiveTextsOfTheRecord)
{
    Start();
    // Until table 72 holds the record, the call returns nil.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_GetExamQuestion").eType, LuaValue::kNil);
    const char* const kTexts[] = {"Which?", "A", "B", "C", "D"};
    BodyBuilder record(kQuestionRecordSize);
    record.I32(0, 1632);
    for (size_t i = 0; i < 5; ++i)
        record.I64(16 + 8 * i, static_cast<int64_t>(reinterpret_cast<intptr_t>(Table(72).KeepText(kTexts[i]))));
    Table(72).AddRecord(record.Bytes());
    host.RunLua("q = lua_Mon4Act_GetExamQuestion()");
    EXPECT_EQ(host.EvalLua("q.szQuestion").strText, "Which?");
    EXPECT_EQ(host.EvalLua("q.szAnswer4").strText, "D");
}

TEST_F(Mon4ActExamTest, StatusOperationsWorkOnThePlayersStatuses)
{
    Start();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    // With status 53 not set on the actor, both calls return -1.
    EXPECT_EQ(host.CallLua("lua_Mon4Act_HasStatus53").dNumber, -1);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_RemoveStatus53").dNumber, -1);
    host.actorMgr.mainActor.SetStatus(53, 0);
    statuses.states = {53, 33, 18};
    // These fix what the simulated removal and addition return, so that the returned numbers
    // identify which call produced them.
    statuses.nRemoveResult = 7;
    statuses.nAddResult = 9;
    EXPECT_EQ(host.CallLua("lua_Mon4Act_HasStatus53").dNumber, 1);
    EXPECT_EQ(host.CallLua("lua_Mon4Act_RemoveStatus53").dNumber, 7);
    statuses.removed.clear();
    EXPECT_EQ(host.CallLua("lua_Mon4Act_CheckStopMoving").dNumber, 9);
    // CheckStopMoving removes the other listed statuses (33 and 18), adds 53, prints the message
    // and returns the add result, 9.
    EXPECT_EQ(statuses.removed, (std::vector<int>{33, 18}));
    EXPECT_EQ(statuses.added, std::vector<int>{53});
    EXPECT_EQ(host.infoSystem.printed, std::vector<std::string>{"停止移动"});

    statuses.statuses.clear();
    EXPECT_EQ(host.CallLua("lua_Mon4Act_CheckStopMoving").dNumber, -1);
    host.actorMgr.bHasMainActor = false;
    EXPECT_EQ(host.CallLua("lua_Mon4Act_CheckStopMoving").dNumber, -1);
    // With the statuses cleared, or with no main actor, the call returns -1. The print count of 2
    // shows that one of these two calls still printed.
    EXPECT_EQ(host.infoSystem.printed.size(), 2u);
}

}  // namespace
