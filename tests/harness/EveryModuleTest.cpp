// The harnesses over every module the plug-ins of this build offer: what
// lands is covered here without new test code.
#include <gtest/gtest.h>

#include <cstdio>
#include "HostTest.h"
#include "harness/LuaSweep.h"
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"
#include "harness/ScenarioJournal.h"
#include "harness/StateFileCheck.h"

namespace {

// Every local file a module reads: one row each (path, module, magic, width
// of the magic field).
const std::vector<StateFileRow> kStateFiles = {
    {"./Config/Original/Alarm.dat", "Mon4Act", "Zk7Alarm", 9},
    {"./Config/Original/RechargePKTip.dat", "Orvanet", "Zk7RechargePKInfo", 18},
    {"./Config/Original/FinancePlan.db", "Orvanet", "Zk7Finan", 9},
    {"./Config/Original/SpringAct.dat", "Orvanet", "Zk7Spring", 10},
};

class EveryModuleTest : public HostTest
{
protected:
    void SetUp() override { SetUpAllModules(host, BuiltPlugins()); }
};

TEST_F(EveryModuleTest, EveryLuaFunctionSurvivesHostileArgumentsInEveryPosition)
{
    for (const std::string& strName : RegisteredLuaFunctions(host)) {
        std::printf("sweep %s\n", strName.c_str());  // named before a sanitizer report
        std::fflush(stdout);
        SweepLuaFunction(host, strName);
    }
}

TEST_F(EveryModuleTest, EverySubscribedMessageSurvivesEmptyShortAndFilledBodies)
{
    for (int nMsgId : SubscribedMessageIds(host)) {
        std::printf("message %d\n", nMsgId);
        std::fflush(stdout);
        host.Message(nMsgId, nullptr, 0);
        for (int nFirst = 0; nFirst < 256; ++nFirst) {
            host.Message(nMsgId, {static_cast<uint8_t>(nFirst)});
            std::vector<uint8_t> body(64, 0xFF);
            body[0] = static_cast<uint8_t>(nFirst);
            host.Message(nMsgId, body);
        }
        host.Frames(1, 16);
        host.recorder.Clear();
    }
}

// One input for every subscribed message: a body of 64 varied bytes.
std::vector<std::vector<uint8_t>> OneInputPerMessage(const SimHost& host)
{
    std::vector<std::vector<uint8_t>> inputs;
    for (int nMsgId : SubscribedMessageIds(host)) {
        std::vector<uint8_t> input = {static_cast<uint8_t>(nMsgId), static_cast<uint8_t>(nMsgId >> 8)};
        for (int i = 0; i < 64; ++i)
            input.push_back(static_cast<uint8_t>(i * 37 + nMsgId));
        inputs.push_back(input);
    }
    return inputs;
}

// The plug-ins' library-wide state goes from one run to the next, as in a
// real client: the countdown keeps the tick of its last refresh, so each run
// starts later than the one before.
std::vector<std::string> TranscriptOf(SimHost& host, const std::vector<uint8_t>& input)
{
    static uint32_t s_uRuns = 0;
    host.SetTick(host.Tick() + ++s_uRuns * 1000000u);
    host.recorder.Clear();
    DeliverFuzzInput(host, input.data(), input.size());
    return host.recorder.lines;
}

// The fuzzer's promise: whatever the input before did, restored modules answer
// an input as modules fresh from the default scenario do.
TEST(EveryModuleRestoreTest, RestoredModulesAnswerEachInputAsTheScenarioLeftThem)
{
    std::vector<std::vector<uint8_t>> inputs;
    {
        ScopedWorkDir dir;
        SimHost host;
        SetUpAllModules(host, BuiltPlugins());
        inputs = OneInputPerMessage(host);
        // what a library does once per load is done before anything is compared
        for (const auto& input : inputs)
            TranscriptOf(host, input);
    }
    std::vector<std::vector<std::string>> fresh;
    for (const auto& input : inputs) {
        ScopedWorkDir dir;
        SimHost host;
        SetUpAllModules(host, BuiltPlugins());
        fresh.push_back(TranscriptOf(host, input));
    }
    ScopedWorkDir dir;
    SimHost host;
    ScenarioJournal journal;
    SetUpAllModules(host, BuiltPlugins(), &journal);
    EXPECT_GT(journal.CallCount(), 0u);
    for (size_t nRound = 0; nRound < 2; ++nRound) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << nRound << ", message " << (inputs[i][0] | inputs[i][1] << 8));
            RestoreAllModules(host, BuiltPlugins(), journal, dir.Path());
            EXPECT_EQ(TranscriptOf(host, inputs[i]), fresh[i]);
        }
    }
}

TEST_F(EveryModuleTest, ANullEventReachesNoHandler)
{
    ASSERT_FALSE(host.manager.GameModules().empty());
    for (const auto& game : host.manager.GameModules()) {
        SCOPED_TRACE(game.strName);
        host.recorder.Clear();
        EXPECT_EQ(ListenerOf(game.pModule)->OnEvent(nullptr), 0);
        EXPECT_TRUE(host.recorder.lines.empty());
    }
}

TEST(EveryStateFileTest, RandomTruncatedAndWrongMagicFilesNeverLeadToACorruptWrite)
{
    for (const StateFileRow& row : kStateFiles) {
        SCOPED_TRACE(row.szPath);
        ScopedWorkDir dir;
        EXPECT_EQ(CheckStateFile(BuiltPlugins(), row), std::vector<std::string>());
    }
}

}  // namespace
