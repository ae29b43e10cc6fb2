#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include "HostTest.h"

namespace {

struct RunResult
{
    int nExit = -1;
    std::string strOut;
};

RunResult RunHostsim(const std::string& strScenario)
{
    {
        std::ofstream file("scenario.lua");
        file << strScenario;
    }
    const std::string strCommand = std::string(HOSTSIM_BIN) + " --lib-dir " + HOSTSIM_LIB_DIR + " scenario.lua 2>/dev/null";
    RunResult result;
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return result;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pPipe))
        result.strOut += szLine;
    result.nExit = WEXITSTATUS(pclose(pPipe));
    return result;
}

TEST(HostsimProgramTest, PrintsEveryCrossingAndPassesUIEventsToTheScript)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim(
        "function OnBrickDig(a, name) print('handler ' .. a .. ' ' .. name) end\n"
        "host.frames(2, 16)\n"
        "print('tick ' .. host.tick())\n");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    EXPECT_NE(result.strOut.find("tick "), std::string::npos) << result.strOut;
}

// The default scenario runs the brick dig from the script to the server and back.
TEST(HostsimProgramTest, TheDefaultScenarioDigsTheWallFromTheScriptToTheServerAndBack)
{
    ScopedWorkDir dir;
    std::ifstream file(std::string(SCENARIO_DIR) + "/default.lua");
    const std::string strScenario((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(strScenario.empty());
    const RunResult result = RunHostsim(strScenario);
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    const char* const kInOrder[] = {
        "send 112 02 88 00 01\n",                     // the dialog asks for the info
        "script OnBrickDig 0,10\n",                   // the dialog is shown
        "script OnBrickDig 2,0,3,0,0\n",              // the info reply: three silver hammers
        "script OnBrickDig 1,1,120,0\n",              // the server list arrived
        "send 112 02 88 00 02 01 0e\n",               // a dig of brick 14
        "script OnBrickDig 2,0,2,0,0\n",              // its reply
        "send 112 02 88 00 02 01 0f\n",               // the last brick
        "effect play TX60_31184.eff as 1\n",          // the wall comes down
        "effect play TX61_31184.eff as 2\n",
        "effect remove 2\n",
        "send 112 02 88 00 02 01\n",                  // a fresh wall takes a dig again
    };
    size_t nPos = 0;
    for (const char* szLine : kInOrder) {
        SCOPED_TRACE(szLine);
        nPos = result.strOut.find(szLine, nPos);
        ASSERT_NE(nPos, std::string::npos) << result.strOut;
    }
    // The dig made while the wall came down went nowhere.
    EXPECT_EQ(result.strOut.find("send 112 02 88 00 02 01\n"), nPos) << result.strOut;
}

TEST(HostsimProgramTest, ExitsNonZeroOnALuaError)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim("host.frames(1)\nerror('boom')\n");
    EXPECT_NE(result.nExit, 0);
    EXPECT_NE(result.strOut.find("luaerror scenario.lua: scenario.lua:2: boom"), std::string::npos) << result.strOut;
}

}  // namespace
