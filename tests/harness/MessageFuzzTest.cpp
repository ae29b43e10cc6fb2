#include <gtest/gtest.h>

#include "ProbeHarness.h"
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"

namespace {

class MessageFuzzTest : public HostTest
{
protected:
    void SetUp() override { SetUpAllModules(host, ProbePlugin()); }
    int ProbeMessages() { return static_cast<int>(host.CallLua("lua_ProbeMessages").dNumber); }
};

TEST_F(MessageFuzzTest, OffersTheMessagesTheModulesSubscribedTo)
{
    EXPECT_EQ(SubscribedMessageIds(host), (std::vector<int>{60001, 60002}));
}

TEST_F(MessageFuzzTest, KeepsASubscribedIdAndFoldsAnyOtherOntoTheSubscribedOnes)
{
    const std::vector<int> ids = SubscribedMessageIds(host);
    const struct { std::vector<uint8_t> input; int nMsgId; } kCases[] = {
        {{0x62, 0xEA, 7}, 60002},
        {{0x61, 0xEA}, 60001},
        {{0x00, 0x00, 1}, 60001},
        {{0x01, 0x00}, 60002},
        {{0x03}, 60002},
        {{}, 60001},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << HexBytes(c.input.data(), c.input.size()));
        EXPECT_EQ(PickMessageId(ids, c.input.data(), c.input.size()), c.nMsgId);
    }
}

TEST_F(MessageFuzzTest, DeliversEveryInputAsOneMessageAndRunsAFrame)
{
    const uint32_t uTick = host.Tick();
    const std::vector<uint8_t> kInputs[] = {{0x61, 0xEA, 2, 1, 0, 2, 0}, {0x61, 0xEA}, {0x62}, {}};
    for (const auto& input : kInputs)
        EXPECT_TRUE(DeliverFuzzInput(host, input.data(), input.size()));
    EXPECT_EQ(ProbeMessages(), 4);
    EXPECT_EQ(host.Tick(), uTick + 4 * 16);
}

TEST_F(MessageFuzzTest, ACountPastTheReceivedBodyIsCaughtAsAnOverRead)
{
#if defined(__SANITIZE_ADDRESS__)
    PlantProbeFault("probe-over-reads");
    const std::vector<uint8_t> input = {0x62, 0xEA, 3, 1, 2};
    EXPECT_DEATH(DeliverFuzzInput(host, input.data(), input.size()), "heap-buffer-overflow");
#else
    GTEST_SKIP() << "needs the address sanitizer";
#endif
}

TEST(MessageFuzzWithoutModulesTest, DeliversNothingWhenNoModuleSubscribes)
{
    ScopedWorkDir dir;
    SimHost host;
    const uint8_t input[] = {0x61, 0xEA, 1};
    EXPECT_FALSE(DeliverFuzzInput(host, input, sizeof(input)));
    EXPECT_TRUE(host.recorder.lines.empty());
}

}  // namespace
