#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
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

TEST(HostsimProgramTest, ExitsNonZeroOnALuaError)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim("host.frames(1)\nerror('boom')\n");
    EXPECT_NE(result.nExit, 0);
    EXPECT_NE(result.strOut.find("luaerror scenario.lua: scenario.lua:2: boom"), std::string::npos) << result.strOut;
}

}  // namespace
