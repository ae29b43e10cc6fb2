#include <algorithm>
#include <gtest/gtest.h>

#include "ProbeHarness.h"
#include "harness/HostTables.h"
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

// scripts/fuzz --message: every input goes to that message, and what the
// fuzzer keeps carries it in its first two bytes, so a replay delivers it alike.
TEST_F(MessageFuzzTest, AFixedMessageTakesEveryInputAndIsStampedIntoIt)
{
    struct IdListener : IEventListener
    {
        int RegisterEvents(IModuleManager*) override { return 0; }
        int UnregisterEvents(IModuleManager*) override { return 0; }
        int OnEvent(const stEvent* pEvent) override
        {
            ids.push_back(pEvent->nEventId);
            return 0;
        }
        std::vector<int> ids;
    } listener;
    host.manager.Subscribe(2700, 0, 99, &listener);
    const std::vector<uint8_t> input = {0x61, 0xEA, 1, 2, 0};
    ASSERT_TRUE(DeliverFuzzInput(host, input.data(), input.size(), 60002));
    ASSERT_TRUE(DeliverFuzzInput(host, input.data(), input.size()));
    EXPECT_EQ(listener.ids, (std::vector<int>{60002, 60001}));
    host.manager.Unsubscribe(2700, 0, 99);

    const struct { std::vector<uint8_t> input; size_t nMaxSize; int nMsgId; std::vector<uint8_t> stamped; } kCases[] = {
        {{0x61, 0xEA, 7}, 8, 60002, {0x62, 0xEA, 7}},
        {{}, 8, 112, {0x70, 0x00}},
        {{9}, 1, 112, {9}},          // no room for the id
        {{1, 2, 3}, 8, 0, {1, 2, 3}},  // no fixed message: as it was
        {{0x01, 0x80, 4}, 8, 112, {0x70, 0x80, 4}},  // still shortens a table
        {{0x01, 0x40, 4}, 8, 112, {0x70, 0x40, 4}},  // still sets the first parameter
        {{0x01, 0x80, 4}, 8, 60002, {0x62, 0xEA, 4}},  // an id that needs the top bit itself
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMsgId);
        std::vector<uint8_t> data = c.input;
        data.resize(c.nMaxSize);
        data.resize(StampFuzzMessage(c.nMsgId, data.data(), c.input.size(), c.nMaxSize));
        EXPECT_EQ(data, c.stamped);
    }
}

// An input can hand the modules data tables with records shorter than they
// expect, and give the message a first parameter; inputs whose id lacks the
// flag bits, as every one written before, leave the tables whole and the
// parameter 0.
TEST(MessageFuzzFlagsTest, AnIdsFlagBitsShortenATableAndSetTheFirstParameter)
{
    struct Delivered
    {
        int nMsgId;
        int nBodyLen;
        intptr_t nParam1;
        bool operator==(const Delivered&) const = default;
    };
    struct BodyListener : IEventListener
    {
        int RegisterEvents(IModuleManager*) override { return 0; }
        int UnregisterEvents(IModuleManager*) override { return 0; }
        int OnEvent(const stEvent* pEvent) override
        {
            delivered.push_back({pEvent->nEventId, static_cast<int>(pEvent->nBodyLen), pEvent->nParam1});
            return 0;
        }
        std::vector<Delivered> delivered;
    };
    // The table an input picks is its byte 2 modulo the host's tables; kPick
    // names it and the test writes its place there, whatever else the world holds.
    constexpr int kNoPick = -1, kFile = 0;
    const struct { std::vector<uint8_t> input; int nPick; Delivered delivered; size_t nTable89, nTable90, nFile; } kCases[] = {
        {{0x61, 0xEA, 0, 128, 7}, kNoPick, {60001, 3, 0}, 66, 8, 20},  // a subscribed id: no flag
        {{0x70, 0x00, 0, 128, 7}, kNoPick, {60001, 3, 0}, 66, 8, 20},  // below the flag bits
        {{0x00, 0x80, 0, 128, 7}, 89, {60001, 1, 0}, 33, 8, 20},       // a table, half
        {{0x01, 0x80, 0, 0}, 90, {60002, 0, 0}, 66, 0, 20},            // another, to nothing
        {{0x00, 0x80, 0, 255, 1, 2}, kFile, {60001, 2, 0}, 66, 8, 19}, // a record file
        {{0x00, 0x80, 0}, 89, {60001, 0, 0}, 0, 8, 20},                // no cut given: to nothing
        {{0x01, 0x40, 0, 128, 7}, kNoPick, {60002, 3, 1}, 66, 8, 20},  // the first parameter alone
        {{0x00, 0xC0, 0, 128, 7}, 90, {60001, 1, 1}, 66, 4, 20},       // both
    };
    for (const auto& c : kCases) {
        ScopedWorkDir dir;
        SimHost host;
        SetUpAllModules(host, ProbePlugin());
        host.resourceMgr.AddTable(90, 8).AddRecord({1, 2, 3, 4, 5, 6, 7, 8});
        host.resourceMgr.AddTable(89, 66).AddRecord({3, 7});
        host.recordLoader.AddRecord("ResBin\\probe.bin", 20, {9});
        std::vector<uint8_t> input = c.input;
        if (c.nPick != kNoPick) {
            const std::vector<HostTable> tables = HostTables(host);
            const auto it = std::find_if(tables.begin(), tables.end(), [&](const HostTable& t) { return t.nTableId == c.nPick; });
            ASSERT_NE(it, tables.end());
            input[2] = static_cast<uint8_t>(it - tables.begin());
        }
        SCOPED_TRACE(HexBytes(input.data(), input.size()));
        BodyListener listener;
        host.manager.Subscribe(2700, 0, 99, &listener);
        ASSERT_TRUE(DeliverFuzzInput(host, input.data(), input.size()));
        host.manager.Unsubscribe(2700, 0, 99);
        EXPECT_EQ(listener.delivered, std::vector<Delivered>{c.delivered});
        EXPECT_EQ(host.resourceMgr.Table(89, 0).RecordSize(), c.nTable89);
        EXPECT_EQ(host.resourceMgr.Table(90, 0).RecordSize(), c.nTable90);
        EXPECT_EQ(host.recordLoader.Files().front().second, c.nFile);
    }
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
