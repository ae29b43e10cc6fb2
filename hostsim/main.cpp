// hostsim: loads the plug-ins, creates every module whose factory exists,
// runs a scenario in the UI's Lua state and prints every boundary crossing.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include "hostsim/PluginLoader.h"
#include "hostsim/ScenarioApi.h"
#include "hostsim/SimHost.h"

namespace {
std::string ExecutableDir()
{
    char szPath[4096] = {};
    const ssize_t nLen = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (nLen <= 0)
        return ".";
    std::string strPath(szPath, static_cast<size_t>(nLen));
    return strPath.substr(0, strPath.find_last_of('/'));
}

int Usage()
{
    std::fprintf(stderr, "usage: hostsim [--lib-dir DIR] SCENARIO.lua\n");
    return 2;
}
}  // namespace

int main(int argc, char** argv)
{
    std::string strLibDir = ExecutableDir();
    const char* szScenario = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--lib-dir") == 0 && i + 1 < argc)
            strLibDir = argv[++i];
        else if (szScenario == nullptr && argv[i][0] != '-')
            szScenario = argv[i];
        else
            return Usage();
    }
    if (szScenario == nullptr)
        return Usage();

    int nLuaErrors = 0;
    PluginLoader loader(strLibDir);
    for (const std::string& strError : loader.Errors())
        std::fprintf(stderr, "hostsim: %s\n", strError.c_str());
    {
        SimHost host;
        host.recorder.sink = [](const std::string& strLine) { std::printf("%s\n", GbkToUtf8(strLine).c_str()); };
        loader.LoadAll(host);
        host.InitAll();
        RegisterScenarioApi(host);

        RunScenarioFile(host, szScenario);
        host.ReleaseAll();
        nLuaErrors = host.gameUI.LuaErrors();
    }
    std::fflush(stdout);
    return nLuaErrors == 0 ? 0 : 1;
}
