/*
 * Exercises the mid-autumn score exchange through the simulated host. A Lua call writes a request
 * into the login manager's send buffer. Category-19 replies on message 112 then either fire script
 * event 619 with the score or show a tip. Only replies for item 39 with counter byte 1 count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "CoreTest.h"

namespace {

// A category-19 reply: result, counter byte, item and score.
std::vector<uint8_t> ScoreReply(int nResult, int nItem, int nScore, int nCounter = 1)
{
    // Layout: byte 0 is the category, bytes 1–2 the result low byte first, byte 3 the counter, and
    // bytes 4–5 the item. Bytes 6–7 stay zero and bytes 8–11 hold the score in host byte order, so
    // a result of -1 gives ff ff.
    std::vector<uint8_t> body(12, 0);
    body[0] = 19;
    body[1] = static_cast<uint8_t>(nResult);
    body[2] = static_cast<uint8_t>(nResult >> 8);
    body[3] = static_cast<uint8_t>(nCounter);
    body[4] = static_cast<uint8_t>(nItem);
    body[5] = static_cast<uint8_t>(nItem >> 8);
    std::memcpy(&body[8], &nScore, 4);
    return body;
}

class MidAutumnTest : public CoreTest
{
};

TEST_F(MidAutumnTest, TheRequestWritesItsTenBytesOnlyAndNothingGoesOutWithAnArgument)
{
    unsigned char* pBuffer = host.loginMgr.GetSendBuffer();
    std::memset(pBuffer, 0xee, 12);  // an earlier, longer request
    host.CallLua("lua_QueryMidAutumnInfo");
    // 0x13 is category 19 and 0x27 is item 39. The trailing ee ee show that the last two of the
    // twelve sent bytes keep the fill.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"112 13 01 27 00 01 01 00 00 00 00 ee ee"});

    host.recorder.Clear();
    host.CallLua("lua_QueryMidAutumnInfo", {1});
    EXPECT_TRUE(SentLines().empty());
}

TEST_F(MidAutumnTest, ScoresOfResultsZeroAndMinusOneReachTheScriptOtherResultsOnlyShowTheirTip)
{
    host.Message(112, ScoreReply(0, 39, 1234));
    host.Message(112, ScoreReply(-1, 39, 56));
    EXPECT_EQ(Fired(619), (std::vector<std::string>{"1234", "56"}));
    EXPECT_TRUE(host.recorder.tips.empty());

    // A result of 25000 adds no score event, and the tip's string id is the result itself.
    host.Message(112, ScoreReply(25000, 39, 7));
    EXPECT_EQ(Fired(619).size(), 2u);
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 25000);
}

TEST_F(MidAutumnTest, RepliesForAnotherItemOrCounterAreNotItsOwn)
{
    host.Message(112, ScoreReply(0, 40, 9));
    host.Message(112, ScoreReply(0, 39, 9, 2));
    host.Message(112, ScoreReply(7, 40, 9));
    EXPECT_TRUE(Fired(619).empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

}  // namespace
