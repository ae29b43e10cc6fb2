#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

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
