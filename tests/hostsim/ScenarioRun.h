#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>
#include "HostTest.h"

// Runs the hostsim program on a scenario of scenarios/ and returns what it
// printed; its exit status goes to nExit.
inline std::string RunScenario(const char* szScenario, int& nExit)
{
    const std::string strCommand = std::string(HOSTSIM_BIN) + " --lib-dir " + HOSTSIM_LIB_DIR + " " + SCENARIO_DIR +
                                   "/" + szScenario + " 2>/dev/null";
    std::string strOut;
    nExit = -1;
    FILE* pPipe = popen(strCommand.c_str(), "r");
    if (pPipe == nullptr)
        return strOut;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pPipe))
        strOut += szLine;
    nExit = WEXITSTATUS(pclose(pPipe));
    return strOut;
}

struct RunResult
{
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

// Runs a shell command from the current folder, its stderr kept apart.
inline RunResult RunCommand(const std::string& strCommand)
{
    RunResult result;
    FILE* pPipe = popen((strCommand + " 2>command-stderr.txt").c_str(), "r");
    if (pPipe == nullptr)
        return result;
    char szLine[4096];
    while (fgets(szLine, sizeof(szLine), pPipe))
        result.strOut += szLine;
    result.nExit = WEXITSTATUS(pclose(pPipe));
    std::ifstream err("command-stderr.txt");
    result.strErr.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return result;
}

// Runs hostsim with these arguments from the current folder; strEnv:
// assignments put before the command.
inline RunResult RunHostsimWith(const std::string& strArgs, const std::string& strEnv = "")
{
    return RunCommand(strEnv + " " + HOSTSIM_BIN + " --lib-dir " + HOSTSIM_LIB_DIR + " " + strArgs);
}

// Writes the scenario to scenario.lua and runs it.
inline RunResult RunHostsim(const std::string& strScenario, const std::string& strEnv = "", const std::string& strFlags = "")
{
    std::ofstream("scenario.lua") << strScenario;
    return RunHostsimWith(strFlags + " scenario.lua", strEnv);
}

// Runs the scenario in a fresh working folder: it must exit 0 and print strLines.
inline ::testing::AssertionResult RunPrints(const std::string& strScenario, const std::string& strLines)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim(strScenario);
    if (result.nExit != 0)
        return ::testing::AssertionFailure() << "exit " << result.nExit << "\n" << result.strOut << result.strErr;
    if (result.strOut.find(strLines) == std::string::npos)
        return ::testing::AssertionFailure() << "no '" << strLines << "' in\n" << result.strOut;
    return ::testing::AssertionSuccess();
}

inline std::vector<std::string> LinesOf(const std::string& strOut)
{
    std::vector<std::string> lines;
    std::istringstream stream(strOut);
    for (std::string strLine; std::getline(stream, strLine);)
        lines.push_back(strLine);
    return lines;
}
