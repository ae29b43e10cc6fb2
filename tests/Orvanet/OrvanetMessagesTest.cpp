/*
 * Tests how the module answers server messages and writes its own requests, with message bodies
 * given as byte lists. Message 112 replies are routed by category and activity id to the member
 * that owns them. Message 15 sub-commands are either kept or passed on, message 160 confirms
 * customized messages with a tip and an effect on the player, and message 50 shows family battle
 * notices. The last tests check the byte layout of customized messages and short requests, and
 * which host modules each send needs.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include "GameLogic/Orvanet/Orvanet.h"
#include "CoreTest.h"

namespace {

class OrvanetMessagesTest : public CoreTest
{
protected:
    // The effect binder keeps its plays outside the recorder, so both are cleared.
    void ClearRecords() { host.recorder.Clear(); host.effectBinder.plays.clear(); }
};

TEST_F(OrvanetMessagesTest, ActivityRepliesWithoutAnOwnerAreDroppedWithResultZero)
{
    // Every body here reaches no owner and returns 0; only an empty body ends the walk, with 1.
    const struct { const char* szWhat; std::vector<uint8_t> body; int nResult; } kCases[] = {
        {"category 4, activity 33", {4, 0, 0, 33, 0, 1}, 0},
        {"category 19, sub-kind 3", {19, 0, 0, 3}, 0},
        {"category 5, not the activity object's either", {5, 0, 0, 3}, 0},
        {"a one-byte category 4", {4}, 0},
        {"no body", {}, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        ClearRecords();
        EXPECT_EQ(host.Message(112, c.body), c.nResult);
        // The streamed lines[0] is evaluated only when the check fails, which is when lines is
        // non-empty.
        EXPECT_TRUE(host.recorder.lines.empty()) << host.recorder.lines[0];
    }
}

// A failed reply (result 31289) shows its tip only when its owner is here:
// of the activities the core routes, the brick dig (136), the coloured balls
// (122), the school activity (132), the carnival (123), the anniversary game
// (124) and the milky-way dating (32) are; the koi share (40) reads none.
TEST_F(OrvanetMessagesTest, ActivityRepliesReachTheirMembersByActivityIdOnly)
{
    // Body bytes: category 4, then the result 0x7a39 = 31289 written low byte first, then the
    // activity id.
    const struct { uint8_t uActivity; std::vector<int> tips; } kCases[] = {
        {136, {31289}}, {81, {}}, {117, {}}, {122, {31289}}, {132, {31289}}, {123, {31289}}, {124, {31289}}, {32, {31289}}, {40, {}}, {135, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(static_cast<int>(c.uActivity));
        ClearRecords();
        EXPECT_EQ(host.Message(112, {4, 0x39, 0x7a, c.uActivity, 0, 1}), 0);
        EXPECT_EQ(TipIds(), c.tips);
    }
}

// Category 26 lists open activities, also the brick dig's (136 = 0x88).
TEST_F(OrvanetMessagesTest, TheListOfOpenActivitiesReachesTheBrickDig)
{
    // After category 26 and the result comes a count, then three-byte entries; the last byte of
    // the 0x88 entry opens the brick dig with 1 and closes it with 0.
    EXPECT_EQ(host.Message(112, {26, 0, 0, 2, 7, 0, 1, 0x88, 0, 1}), 0);
    EXPECT_EQ(host.EvalLua("lua_IsBrickActOpen()").dNumber, 1);
    EXPECT_EQ(host.Message(112, {26, 0, 0, 1, 0x88, 0, 0}), 0);
    EXPECT_EQ(host.EvalLua("lua_IsBrickActOpen()").dNumber, 0);
}

// A body the test may not read: any read of it faults.
class UnreadableBody
{
public:
    // The mapping is one page of the system's page size.
    UnreadableBody() : m_nSize(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
    {
        // PROT_NONE makes any read of the page fault, which crashes the test if the body is
        // touched.
        m_pPage = mmap(nullptr, m_nSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    }
    ~UnreadableBody() { munmap(m_pPage, m_nSize); }
    // A failed mapping must stop the test rather than let it pass without a real page.
    bool Valid() const { return m_pPage != MAP_FAILED; }
    stEvent Event(int nMsgId) const
    {
        stEvent event = MakeEvent(kEvtCatServerMsg, nMsgId, 0, reinterpret_cast<intptr_t>(m_pPage));
        // A non-zero length says the body has bytes, so only code that never reads the body
        // passes.
        event.nBodyLen = 16;
        return event;
    }

private:
    size_t m_nSize;
    void* m_pPage;
};

TEST(OrvanetActivityWithoutUITest, ActivityRepliesWithoutUIModuleEndTheWalkWithoutReadingTheBody)
{
    SimHost host;
    // With GameUI hidden, the module returns 1 for message 112 without looking at the body.
    host.manager.HideHostModule("GameUI");
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    UnreadableBody body;
    ASSERT_TRUE(body.Valid());
    EXPECT_EQ(host.manager.Deliver(body.Event(112)), 1);
}

TEST_F(OrvanetMessagesTest, MiscRepliesEndTheWalkOnlyForTheSubCommandsTheCoreKeepsToItself)
{
    // Sub-commands 47, 48, 56 and 58 end the walk with 1; any other first byte, and an empty body,
    // go on with 0.
    const struct { std::vector<uint8_t> body; int nResult; } kCases[] = {
        {{47}, 1}, {{48}, 1}, {{56}, 1}, {{58}, 1},  // lucky draw, prayer tree, pulse training
        {{51}, 0}, {{31}, 0}, {{99}, 0}, {{0}, 0},  // preview, brick dig, unknown
        {{}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.body.empty() ? -1 : c.body[0]);
        EXPECT_EQ(host.Message(15, c.body), c.nResult);
    }
    // None of the misc replies sends a request or shows a tip.
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

TEST_F(OrvanetMessagesTest, ASentCustomizedMessageShowsItsTipAndPlaysTheEffectOnThePlayer)
{
    host.actorMgr.mainActor.sceneObject.nId = 4321;
    // A two-byte result of 0 and type 1 (sent) show tip 54143 and play the effect on the player's
    // scene object 4321, in mode 3.
    EXPECT_EQ(host.Message(160, {0, 0, 1}), 0);
    EXPECT_EQ(TipIds(), std::vector<int>{54143});
    ASSERT_EQ(host.effectBinder.plays.size(), 1u);
    EXPECT_EQ(host.effectBinder.plays[0].strFile, "TX60_31160.eff");
    EXPECT_EQ(host.effectBinder.plays[0].nTarget, 4321);
    EXPECT_EQ(host.effectBinder.plays[0].nMode, 3);
}

TEST_F(OrvanetMessagesTest, ASentCustomizedMessageMakesNoEffectWhenThePlayerHasNoSceneObject)
{
    host.actorMgr.mainActor.bHasSceneObject = false;
    EXPECT_EQ(host.Message(160, {0, 0, 1}), 0);
    EXPECT_EQ(TipIds(), std::vector<int>{54143});
    // Without a scene object the effect is not even created, rather than created and left
    // unplayed.
    EXPECT_EQ(std::count(host.effectMgr.created.begin(), host.effectMgr.created.end(), "TX60_31160.eff"), 0);
    EXPECT_TRUE(host.effectBinder.plays.empty());
}

TEST_F(OrvanetMessagesTest, CustomizedMessageRepliesOtherThanSentShowNothing)
{
    // A non-zero result, a type other than 1, or a body without the type byte shows nothing.
    const struct { const char* szWhat; std::vector<uint8_t> body; } kCases[] = {
        {"failed", {0x01, 0, 1}},
        {"negative result", {0xFF, 0xFF, 1}},
        {"a message arrived", {0, 0, 2}},
        {"another type", {0, 0, 3}},
        {"too short for the type", {0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(host.Message(160, c.body), 0);
    }
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_TRUE(host.effectBinder.plays.empty());
}

TEST_F(OrvanetMessagesTest, TheSentTipNeedsNoActorButTheEffectNeedsTheWholeChain)
{
    // The tip always shows; the effect needs a main actor, its scene object and an effect that can
    // be created.
    const struct { const char* szWhat; bool bMainActor, bSceneObject, bCanCreate; size_t nPlays; } kCases[] = {
        {"no main actor", false, true, true, 0},
        {"no scene object", true, false, true, 0},
        {"the effect cannot be made", true, true, false, 0},
        {"everything there", true, true, true, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        ClearRecords();
        host.actorMgr.bHasMainActor = c.bMainActor;
        host.actorMgr.mainActor.bHasSceneObject = c.bSceneObject;
        host.effectMgr.bCanCreate = c.bCanCreate;
        host.Message(160, {0, 0, 1});
        EXPECT_EQ(TipIds(), std::vector<int>{54143});
        EXPECT_EQ(host.effectBinder.plays.size(), c.nPlays);
    }
}

TEST(OrvanetCustomizedReplyTest, WithoutTipModuleTheReplyDoesNothing)
{
    SimHost host;
    // Hiding the tip module stops the effect as well.
    host.manager.HideHostModule("RemindSystem");
    host.Init(host.Load(&CreateOrvanet, "Orvanet"));
    EXPECT_EQ(host.Message(160, {0, 0, 1}), 0);
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_TRUE(host.effectBinder.plays.empty());
}

TEST_F(OrvanetMessagesTest, FamilyBattleNoticesShowTheirTipsAndTheRestIsLeftToTheBattle)
{
    // Body: two result bytes, channel 28, then the kind; kind 13 adds a reason byte, and only
    // reasons 1 to 3 have tips (54148 to 54150).
    const struct { const char* szWhat; std::vector<uint8_t> body; std::vector<int> tips; } kCases[] = {
        {"notice", {0, 0, 28, 1}, {54147}},
        {"sign-up refused 1", {0, 0, 28, 13, 1}, {54148}},
        {"sign-up refused 2", {0, 0, 28, 13, 2}, {54149}},
        {"sign-up refused 3", {0, 0, 28, 13, 3}, {54150}},
        {"sign-up refused 4", {0, 0, 28, 13, 4}, {}},
        {"sign-up without reason", {0, 0, 28, 13}, {}},
        {"role list", {0, 0, 28, 3, 1}, {}},
        {"failed result", {1, 0, 28, 1}, {}},
        {"another channel", {0, 0, 27, 1}, {}},
        {"no body", {}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        ClearRecords();
        EXPECT_EQ(host.Message(50, c.body), 0);
        EXPECT_EQ(TipIds(), c.tips);
    }
}

TEST_F(OrvanetMessagesTest, TheCustomizedMessageBodyIsWrittenByteForByte)
{
    host.itemLogic.nMessageFirst = 5;
    host.itemLogic.nMessageSecond = 9;
    // Traced: 01, the gid's low half 01 00 00 00 and high half 02 00 00 00, nMessageFirst 5 as 05
    // 00, nMessageSecond 9, 01, and 0x01020304 as 04 03 02 01.
    ASSERT_TRUE(Core()->SendCustomizedMessage(0x0000000200000001LL, 0x01020304));
    EXPECT_EQ(SentLines(), std::vector<std::string>{"160 01 01 00 00 00 02 00 00 00 05 00 09 01 04 03 02 01"});
}

TEST_F(OrvanetMessagesTest, ANegativeGidIsWrittenInTwoHalvesLowFirst)
{
    // -2 fills both halves as fe ff ff ff ff ff ff ff, and -1 becomes ff ff ff ff; the zero
    // message values give 00 00 00.
    ASSERT_TRUE(Core()->SendCustomizedMessage(-2, -1));
    EXPECT_EQ(SentLines(), std::vector<std::string>{"160 01 fe ff ff ff ff ff ff ff 00 00 00 01 ff ff ff ff"});
}

TEST_F(OrvanetMessagesTest, AShorterRequestLeavesOnlyZerosBehindIt)
{
    // 0x7F makes the earlier message's bytes non-zero, so any data left over from it would show.
    host.itemLogic.nMessageFirst = 0x7F;
    host.itemLogic.nMessageSecond = 0x7F;
    ASSERT_TRUE(Core()->SendCustomizedMessage(-1, -1));
    ASSERT_TRUE(Core()->SendShortRequest(43, {8}));
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    const std::vector<uint8_t>& body = host.recorder.sent[1].body;
    // Each request body has the full kSendBufferSize, and everything after its own byte must be
    // zero.
    ASSERT_EQ(body.size(), static_cast<size_t>(kSendBufferSize));
    EXPECT_EQ(body[0], 8);
    EXPECT_TRUE(std::all_of(body.begin() + 1, body.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(OrvanetMessagesTest, ShortRequestsCarryExactlyTheirBytes)
{
    Core()->SendShortRequest(112, {11, 5});
    Core()->SendShortRequest(112, {15, 2});
    Core()->SendShortRequest(43, {10});
    // Each short request carries only the bytes it was given.
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"112 0b 05", "112 0f 02", "43 0a"}));
}

TEST(OrvanetRequestsTest, WithoutNetworkOrItemModuleNothingIsSent)
{
    // Without LoginMgr nothing goes out at all; without ItemLogic only the short request goes out.
    const struct { const char* szHidden; bool bShortSent; } kCases[] = {
        {"LoginMgr", false},
        {"ItemLogic", true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szHidden);
        SimHost host;
        host.manager.HideHostModule(c.szHidden);
        host.Init(host.Load(&CreateOrvanet, "Orvanet"));
        host.recorder.Clear();
        COrvanet* pCore = COrvanet::GetSingletonPtr();
        // The customized message fails in both cases.
        EXPECT_FALSE(pCore->SendCustomizedMessage(1, 1));
        EXPECT_EQ(pCore->SendShortRequest(43, {8}), c.bShortSent);
        EXPECT_EQ(host.recorder.sent.size(), c.bShortSent ? 1u : 0u);
    }
}

}  // namespace
