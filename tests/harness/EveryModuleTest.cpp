// The harnesses over every module the plug-ins of this build offer: what
// lands is covered here without new test code.
#include <gtest/gtest.h>

#include <cstdio>
#include "HostTest.h"
#include "harness/LuaSweep.h"
#include "harness/MessageFuzz.h"
#include "harness/ModuleHarness.h"
#include "harness/StateFileCheck.h"

namespace {

// Every local file a module reads: one row each (path, module, magic, width
// of the magic field).
const std::vector<StateFileRow> kStateFiles = {
    {"./Config/Original/Alarm.dat", "Mon4Act", "Zk7Alarm", 9},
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
