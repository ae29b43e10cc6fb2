// The harnesses over every module the plug-ins of this build offer: what
// lands is covered here without new test code.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include "HostTest.h"
#include "harness/HostTables.h"
#include "harness/LuaSweep.h"
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"
#include "harness/StateFileCheck.h"
#include "harness/WorldSnapshot.h"
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Every local file a module reads: one row each (path, module, magic, width
// of the magic field).
const std::vector<StateFileRow> kStateFiles = {
    {"./Config/Original/Alarm.dat", "Mon4Act", "Zk7Alarm", 9},
    {"./Config/Original/RechargePKTip.dat", "Orvanet", "Zk7RechargePKInfo", 18},
    {"./Config/Original/FinancePlan.db", "Orvanet", "Zk7Finan", 9},
    {"./Config/Original/SpringAct.dat", "Orvanet", "Zk7Spring", 10},
    {"./Config/Original/Fairy.db", "Orvanet", "Zk7Fairy", 9},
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

// Every subscribed message with an empty body, and with each first byte
// alone and before 63 bytes of 0xFF; one frame after each message.
void SweepMessages(SimHost& host)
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

TEST_F(EveryModuleTest, EverySubscribedMessageSurvivesEmptyShortAndFilledBodies)
{
    SweepMessages(host);
}

// A host's data files may have shorter records than the modules expect: each
// table the scenario gave them, cut to nothing, one byte, half and one byte
// short, then every message and the Lua functions without arguments.
TEST(EveryShortTableTest, EveryMessageAndLuaFunctionSurvivesATableWithShortRecords)
{
    std::vector<HostTable> tables;
    {
        ScopedWorkDir dir;
        SimHost host;
        SetUpAllModules(host, BuiltPlugins());
        tables = HostTables(host);
    }
    ASSERT_FALSE(tables.empty());
    for (const HostTable& table : tables) {
        for (size_t nSize : {size_t{0}, size_t{1}, table.nRecordSize / 2, table.nRecordSize - 1}) {
            if (table.nTableId != 0)
                std::printf("table %d cut to %zu\n", table.nTableId, nSize);
            else
                std::printf("file %s cut to %zu\n", table.strPath.c_str(), nSize);
            std::fflush(stdout);
            ScopedWorkDir dir;
            SimHost host;
            SetUpAllModules(host, BuiltPlugins());
            ShortenHostTable(host, table, nSize);
            for (const std::string& strName : RegisteredLuaFunctions(host))
                host.CallLua(strName.c_str());
            SweepMessages(host);
        }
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

// The fuzzer's promise: whatever the input before did, the snapshot puts
// the host and the modules back so that they answer an input as modules fresh
// from the default scenario do.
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
    WorldSnapshot snapshot(BuiltPluginFolder());
    if (!snapshot.Works())
        GTEST_SKIP() << "the snapshot needs the address sanitizer";
    std::unique_ptr<SimHost> pHost;
    snapshot.Take(
        [&] {
            pHost = std::make_unique<SimHost>();
            SetUpAllModules(*pHost, BuiltPlugins());
            pHost->recorder.Clear();
        },
        dir.Path());
    EXPECT_GT(snapshot.Blocks(), 0u);
    for (size_t nRound = 0; nRound < 2; ++nRound) {
        for (size_t i = 0; i < inputs.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << nRound << ", message " << (inputs[i][0] | inputs[i][1] << 8));
            std::vector<std::string> transcript;
            EXPECT_TRUE(snapshot.RunAndRestore([&] { transcript = TranscriptOf(*pHost, inputs[i]); }));
            EXPECT_EQ(transcript, fresh[i]);
        }
    }
}

// What an input writes in the working folder is gone before the next one,
// and what was there is back.
TEST(EveryModuleRestoreTest, FilesAnInputWroteAreGoneAndFilesItChangedAreBack)
{
    ScopedWorkDir dir;
    WorldSnapshot snapshot(BuiltPluginFolder());
    if (!snapshot.Works())
        GTEST_SKIP() << "the snapshot needs the address sanitizer";
    snapshot.Take([] { std::ofstream("kept.dat") << "before"; }, dir.Path());
    EXPECT_TRUE(snapshot.RunAndRestore([] {
        std::ofstream("kept.dat") << "after";
        std::filesystem::create_directories("Config/Original");
        std::ofstream("Config/Original/new.dat") << "new";
    }));
    EXPECT_FALSE(std::filesystem::exists("Config"));
    std::ifstream kept("kept.dat");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), std::istreambuf_iterator<char>()), "before");
}

// A block of the snapshot that an input frees cannot be put back in place:
// the restore says so, and the caller sets up anew.
TEST(EveryModuleRestoreTest, AnInputThatFreesABlockOfTheSnapshotIsNotRestored)
{
    ScopedWorkDir dir;
    WorldSnapshot snapshot(BuiltPluginFolder());
    if (!snapshot.Works())
        GTEST_SKIP() << "the snapshot needs the address sanitizer";
    std::unique_ptr<std::vector<int>> pValues;
    snapshot.Take([&] { pValues = std::make_unique<std::vector<int>>(4, 7); }, dir.Path());
    EXPECT_TRUE(snapshot.RunAndRestore([&] { (*pValues)[0] = 9; }));
    EXPECT_EQ((*pValues)[0], 7);
    EXPECT_FALSE(snapshot.RunAndRestore([&] { pValues->assign(100, 1); }));
    EXPECT_FALSE(snapshot.RunAndRestore([] {}));
}

// A long campaign's memory stays flat: what an input left alive is freed once
// the world is put back, and what it freed itself is not freed again.
TEST(EveryModuleRestoreTest, BlocksAnInputLeftAliveAreFreedAfterTheRestore)
{
#if defined(__SANITIZE_ADDRESS__)
    ScopedWorkDir dir;
    WorldSnapshot snapshot(BuiltPluginFolder(), WorldSnapshot::FreeLeftBlocks::kYes);
    snapshot.Take([] {}, dir.Path());
    void* apLeft[2] = {};
    EXPECT_TRUE(snapshot.RunAndRestore([&] {
        apLeft[0] = std::malloc(100);
        apLeft[1] = std::malloc(5000);
        std::free(std::malloc(64));
    }));
    for (void* p : apLeft)
        EXPECT_TRUE(__asan_address_is_poisoned(p));
#else
    GTEST_SKIP() << "the snapshot needs the address sanitizer";
#endif
}

// A long input makes thousands of blocks and frees most of them in the order
// made: each it freed is forgotten, each it left is freed once.
TEST(EveryModuleRestoreTest, AnInputOfThousandsOfBlocksLeavesNoneBehind)
{
#if defined(__SANITIZE_ADDRESS__)
    constexpr size_t kBlocks = 30000;
    ScopedWorkDir dir;
    WorldSnapshot snapshot(BuiltPluginFolder(), WorldSnapshot::FreeLeftBlocks::kYes);
    std::unique_ptr<int> pKept;
    snapshot.Take([&] { pKept = std::make_unique<int>(1); }, dir.Path());
    std::vector<void*> blocks(kBlocks);
    EXPECT_TRUE(snapshot.RunAndRestore([&] {
        for (size_t i = 0; i < kBlocks; ++i)
            blocks[i] = std::malloc(16 + i % 200);
        for (size_t i = 0; i < kBlocks; ++i)
            if (i % 3 != 0)
                std::free(blocks[i]);
        *pKept = 2;
    }));
    EXPECT_EQ(*pKept, 1);
    for (size_t i = 0; i < kBlocks; i += 3)
        ASSERT_TRUE(__asan_address_is_poisoned(blocks[i])) << i;
#else
    GTEST_SKIP() << "the snapshot needs the address sanitizer";
#endif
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
