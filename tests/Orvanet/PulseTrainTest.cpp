/*
 * Exercises the pulse-training part of the core through a fixture host: replies to message 15 are
 * built as byte bodies and fed in, and their effects are read back as sent packets, fired script
 * events, tips and the results of script calls. Query replies store pages and lead to a
 * recalculation that fires the pair in kLandingEvents. Training replies that add a star start a
 * timed show, fly and land sequence, which host frames drive. The StarMap test checks the
 * run-based star layout directly against a std::map filled one star at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include "PulseTrainFixture.h"

namespace {

// These fire last, in this order, when a reply leads to recalculation; several expectations
// compare against this pair or append it after their own lines.
const std::vector<std::string> kLandingEvents = {"ui 334 UpdateAccAttr ", "ui 333 UpdateCurPulsePage "};

TEST_F(PulseTrainTest, InitRegistersTheNineteenFunctionsInOrderAndAsksForThePages)
{
    // The script names registered under the core's id. The nineteen functions sit together
    // starting at lua_TrainPulse, so the one at offset 18 must be lua_GetPulseSlotInfo.
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(COrvanet::GetSingletonPtr()->GetId());
    const auto itFirst = std::find(names.begin(), names.end(), "lua_TrainPulse");
    ASSERT_GE(names.end() - itFirst, 19);
    EXPECT_EQ(itFirst[18], "lua_GetPulseSlotInfo");
    // Init sends the page query (message 15, sub-command 0x3a, operation 1) and prints its notice
    // right after the send.
    const auto itSend = std::find(initLines.begin(), initLines.end(), "send 15 3a 01");
    ASSERT_LT(itSend + 1, initLines.end());
    EXPECT_EQ(itSend[1], "info 发包：PULSE_TRAIN_OP_QUERY");
}

TEST_F(PulseTrainTest, AQueryReplyStoresThePagesAndSumsTheStarsByGradeWeight)
{
    PageRecord page;
    page.nLeft = 7;
    page.pulses = {{1, 2, 1, 0}, {2, 1, 0, 1}};
    page.nHoleValue = 0xffff;  // the hole is shut: the value means nothing
    Reply(QueryReply({page}));

    EXPECT_EQ(Results("lua_PulseAttackAttr(1)"), "敏捷,0");
    EXPECT_EQ(COrvanet::GetSingletonPtr()->GetPulseTrainState(), 15);  // 4 x 3 + 2 x 1 + 1 x 1
    EXPECT_EQ(SendsAndEvents(), kLandingEvents);
    // One page record was sent, so one page is active, and its 7 left points come back as stored.
    EXPECT_EQ(Results("lua_GetPulseTrainActPageNum()"), "1");
    EXPECT_EQ(Results("lua_GetPulseLeftPoints(1)"), "7");
    EXPECT_EQ(host.infoSystem.printed.back(), "收到回包：PULSE_TRAIN_OP_QUERY");
    // Pulse 1 (kind 2) gives 10 + 10 + 11, pulse 2 (kind 3) 20 + 22.
    EXPECT_EQ(Results("lua_GetAccAttr(1)"), "敏捷,31");
    EXPECT_EQ(Results("lua_GetAccAttr(2)"), "体质,42");
}

TEST_F(PulseTrainTest, TheOpenHoleRequestGoesOutWhileTheReplyIsHandledBeforeTheEvents)
{
    // With this fixture entry set and page 1's hole flag at 0, handling the reply sends an
    // open-hole request for page 1 (operation 4). The request is recorded ahead of both landing
    // events because it goes out during reply handling.
    pageRows[0][7] = 3;
    PageRecord page;
    page.pulses = {{1, 2, 1, 0}, {2, 1, 0, 1}};
    Reply(QueryReply({page}));
    std::vector<std::string> expected = {"send 15 3a 04 01"};
    expected.insert(expected.end(), kLandingEvents.begin(), kLandingEvents.end());
    EXPECT_EQ(SendsAndEvents(), expected);

    host.recorder.Clear();
    page.nHoleFlag = 1;  // open: no request
    Reply(QueryReply({page}));
    EXPECT_EQ(SendsAndEvents(), kLandingEvents);
}

TEST_F(PulseTrainTest, AnEmptyQueryReplyOrAnUnknownOperationStillRecalculates)
{
    // A query with no pages leaves zero active pages but still fires the landing events.
    Reply(QueryReply({}));
    EXPECT_EQ(SendsAndEvents(), kLandingEvents);
    EXPECT_EQ(Results("lua_GetPulseTrainActPageNum()"), "0");
    host.recorder.Clear();
    // An operation number the reply handling does not know still ends in recalculation.
    Reply(PulseReply(9, {}));
    EXPECT_EQ(SendsAndEvents(), kLandingEvents);
}

TEST_F(PulseTrainTest, AFailedReplyShowsItsCodeAndChangesNothing)
{
    // The result code is two bytes at 10251. Padding to 10253 makes room for it, and a low byte of
    // 123 gives code 123: a tip of that id, no UI event and no page stored.
    std::vector<uint8_t> body = QueryReply({PageRecord{1, 7, {{1, 1, 0, 0}}}});
    body.resize(10253, 0);
    body[10251] = 123;
    Reply(body);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 123);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(Results("lua_GetPulseTrainStarNum(1)"), "0");
}

// The zeros read past a body's end are no result: a reply has one only when
// its body holds both bytes from 10251 on.
TEST_F(PulseTrainTest, AReplyEndingBeforeItsResultDoesNothing)
{
    // Each reply must be taken (return 1) yet change nothing when cut to 1, 10251 or 10252 bytes;
    // only the full 10253 bytes apply it. The query comes first, so the batch commit's cuts are
    // checked against a star count of 1.
    const struct { std::vector<uint8_t> body; std::vector<std::string> applied; } kReplies[] = {
        {QueryReply({PageRecord{1, 7, {{1, 1, 0, 0}}}}), {"334 ", "333 "}},
        {{56}, {"335 2,0", "337 "}},
    };
    for (const auto& reply : kReplies) {
        // Captured before the cuts: "0" while the query is pending, and "1" once the query has
        // been applied.
        const std::string strStars = Results("lua_GetPulseTrainStarNum(1)");
        for (size_t nLen : {1, 10251, 10252}) {
            SCOPED_TRACE(testing::Message() << int(reply.body[0]) << " cut to " << nLen);
            std::vector<uint8_t> cut = reply.body;
            cut.resize(nLen);
            EXPECT_EQ(host.Message(15, cut), 1);
            EXPECT_TRUE(host.recorder.ui.empty());
            EXPECT_TRUE(host.recorder.tips.empty());
            EXPECT_TRUE(host.itemLogic.cleared.empty());
            EXPECT_EQ(Results("lua_GetPulseTrainStarNum(1)"), strStars);
        }
        std::vector<uint8_t> full = reply.body;
        full.resize(10253);
        EXPECT_EQ(host.Message(15, full), 1);
        EXPECT_EQ(FiredLines(), reply.applied);
        host.recorder.Clear();
    }
    // The query's one pulse record is still the page's star after the batch commit has been
    // applied.
    EXPECT_EQ(Results("lua_GetPulseTrainStarNum(1)"), "1");
}

// A record holds 8 pulse entries; a count beyond would read the next record.
TEST_F(PulseTrainTest, APulseCountIsHeldToTheEightEntriesTheRecordHolds)
{
    // Page 1 holds all eight pulses. A count of 9 is held to 8 stars, 8 stays 8, and -1 yields
    // none.
    const struct { int nCount; int nStars; } kCases[] = {{9, 8}, {8, 8}, {-1, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCount);
        PageRecord page;
        for (int nPulse = 1; nPulse <= 8; ++nPulse)
            page.pulses.push_back({nPulse, 1, 0, 0});
        page.nCount = c.nCount;
        std::vector<uint8_t> body = QueryReply({page, PageRecord{2, 10, {{3, 5, 5, 5}}}});
        Reply(body);
        EXPECT_EQ(Results("lua_GetPulseTrainStarNum(1)"), std::to_string(c.nStars));
    }
}

// Runs laid out at once keep what a map keeps that takes their stars one by
// one: overlaps, repeated and negative starts, empty and negative counts.
TEST(PulseStarMapTest, RunsKeepWhatAMapTakingEveryStarInTurnKeeps)
{
    // A fixed seed keeps the 200 trials repeatable. Starts span -300..300 and counts -20..127, so
    // runs overlap and repeat starts, and negative or zero counts add no key at all.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> first(-300, 300);
    std::uniform_int_distribution<int> count(-20, 127);
    for (int nTrial = 0; nTrial < 200; ++nTrial) {
        SCOPED_TRACE(nTrial);
        std::vector<CPulseTrain::stStarRun> runs(static_cast<size_t>(nTrial % 25));
        std::map<int, int> expected;  // key -> the index of the run whose star it keeps
        for (size_t i = 0; i < runs.size(); ++i) {
            // Each run's index goes into nAttrValue, so a kept star shows which run it came from.
            // Later runs overwrite earlier ones in expected, and Assign must give the same
            // winners.
            runs[i] = {first(random), count(random), {}};
            runs[i].star.nAttrValue = static_cast<int>(i);
            for (int j = 0; j < runs[i].nCount; ++j)
                expected[runs[i].nFirst + j] = static_cast<int>(i);
        }
        CPulseTrain::StarMap stars;
        // Assign takes all runs at once. At then yields stars by position in strictly rising key
        // order, and nothing at size().
        stars.Assign(runs);
        std::map<int, int> kept;
        for (size_t nPosition = 0; nPosition < stars.size(); ++nPosition) {
            const std::optional<CPulseTrain::stPulseStar> star = stars.At(nPosition);
            ASSERT_TRUE(star.has_value()) << nPosition;
            kept.emplace(star->nKey, star->nAttrValue);
            if (nPosition > 0) {  // in key order
                EXPECT_LT(stars.At(nPosition - 1)->nKey, star->nKey);
            }
        }
        EXPECT_FALSE(stars.At(stars.size()).has_value());
        EXPECT_EQ(kept, expected);
    }
}

TEST_F(PulseTrainTest, ANewStarShowsFliesAndLandsInThreePhases)
{
    // The reply changes pulse 3's third field from 0 to 1 and lowers the left points from 8 to 7;
    // that difference starts the animation, while the page itself is stored only when it lands.
    StorePages({PageRecord{1, 8, {{3, 1, 0, 0}}}});
    Reply(PulseReply(2, PageRecord{1, 7, {{3, 1, 1, 0}}}.Bytes()));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"336 -1", "334 ", "333 "}));
    EXPECT_EQ(Results("lua_GetPulseLeftPoints(1)"), "8");  // stored only once it lands

    // Phases end 500, 1500 and 2000 ms after the reply: 500 ms shows the star, 1000 more fly it,
    // and the final 500 land it. After the flight, 499 ms is one short and fires nothing, and the
    // next 1 ms fires the landing.
    const struct { int nMs; std::vector<std::string> fired; } kFrames[] = {
        {500, {"336 2"}},
        {1000, {"336 -2,2,2"}},
        {499, {}},
        {1, {"334 ", "333 "}},
    };
    for (const auto& frame : kFrames) {
        host.recorder.Clear();
        host.Frames(1, frame.nMs);
        EXPECT_EQ(FiredLines(), frame.fired) << frame.nMs;
    }
    EXPECT_EQ(Results("lua_GetPulseLeftPoints(1)"), "7");
}

// The 300 ms frame stops the first star short of its 500 ms show. The second reply starts its own
// animation, and a single 2000 ms frame runs all three phases of the first before those of the
// second, ending on the second reply's 6 points.
TEST_F(PulseTrainTest, OneLongFrameRunsEveryPhaseAndASecondReplyAnimatesItsOwnStar)
{
    StorePages({PageRecord{1, 8, {{3, 1, 0, 0}}}});
    Reply(PulseReply(2, PageRecord{1, 7, {{3, 1, 1, 0}}}.Bytes()));
    host.Frames(1, 300);
    Reply(PulseReply(2, PageRecord{1, 6, {{3, 1, 1, 0}, {4, 1, 0, 0}}}.Bytes()));
    host.recorder.Clear();
    host.Frames(1, 2000);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"336 2", "336 -2,2,2", "334 ", "333 ", "336 3", "336 -2,3,1",
                                                      "334 ", "333 "}));
    EXPECT_EQ(Results("lua_GetPulseLeftPoints(1)"), "6");
    host.recorder.Clear();
    host.Frames(2, 1000);  // both ended: erased, nothing more
    EXPECT_TRUE(FiredLines().empty());
}

TEST_F(PulseTrainTest, ATrainingReplyWithoutANewStarStartsNothing)
{
    // The stored page already equals the reply, so no star is new. The reply stores and
    // recalculates at once, and later frames fire nothing.
    StorePages({PageRecord{1, 8, {{3, 1, 1, 0}}}});
    Reply(PulseReply(2, PageRecord{1, 8, {{3, 1, 1, 0}}}.Bytes()));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"334 ", "333 "}));
    host.recorder.Clear();
    host.Frames(1, 2000);
    EXPECT_TRUE(FiredLines().empty());
}

TEST_F(PulseTrainTest, TheHoleNoticeSetsOnlyTheHoleValueOfItsPage)
{
    // Operation 5 carries page 3 and a little-endian 16-bit value: 0x34, 0x12 reads as 0x1234 =
    // 4660. Only that page's hole value is set, so its star count stays 0.
    Reply(PulseReply(5, {3, 0x34, 0x12}));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"337 ", "334 ", "333 "}));
    EXPECT_EQ(Results("lua_PulseAttackAttr(3)"), "敏捷,4660");
    EXPECT_EQ(Results("lua_GetPulseTrainStarNum(3)"), "0");
}

TEST_F(PulseTrainTest, RequestsWriteOnlyTheirOwnBytes)
{
    // Byte 4 of the send buffer is preset. The request writes sub-command 0x3a, operation 2 and
    // the 16-bit pulse 7 as 07 00, and the 0xaa after them stays.
    host.loginMgr.GetSendBuffer()[4] = 0xaa;
    host.CallLua("lua_TrainPulse", {7});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"15 3a 02 07 00 aa"});
    EXPECT_EQ(host.infoSystem.printed.back(), "发包：PULSE_TRAIN_OP_ACTIVE");
}

TEST_F(PulseTrainTest, TheBatchCommitReplyEmptiesBothSubmissionContainers)
{
    // A body of sub-command 56 alone is the batch commit. It clears containers 36 and 35 with -1
    // and fires its own two events instead of the landing pair.
    Reply({56});
    EXPECT_EQ(host.itemLogic.cleared, (std::vector<std::pair<int, int>>{{36, -1}, {35, -1}}));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"335 2,0", "337 "}));
}

}  // namespace
