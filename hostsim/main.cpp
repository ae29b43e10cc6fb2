// hostsim: loads the plug-ins, creates every module whose factory exists,
// runs a scenario in the UI's Lua state and prints every boundary crossing.
#include <dlfcn.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <lua.hpp>
#include "hostsim/ScenarioApi.h"
#include "hostsim/SimHost.h"

namespace {
struct FactoryRow
{
    const char* szLibrary;
    const char* szModule;
};

// Velmark first, then the core, then the stand-alone modules.
const FactoryRow kFactories[] = {
    {"libVelmark.so", "Velmark"},       {"libOrvanet.so", "Orvanet"},
    {"libOrvanet.so", "TianYuan"},      {"libOrvanet.so", "Survivor"},
    {"libOrvanet.so", "SiZiLianZhu"},   {"libOrvanet.so", "ShiTuTongLe"},
    {"libOrvanet.so", "Mon4Act"},       {"libOrvanet.so", "HuShenTai"},
    {"libOrvanet.so", "PHorseRace"},    {"libOrvanet.so", "PChallengeDemons"},
    {"libOrvanet.so", "PBufActivities"}, {"libOrvanet.so", "GrowthHelper"},
    {"libOrvanet.so", "ZK7VIP"},
};

std::string GbkToUtf8(const std::string& strGbk)
{
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return strGbk;
    std::string strOut;
    std::vector<char> out(strGbk.size() * 4 + 16);
    char* pIn = const_cast<char*>(strGbk.data());
    size_t nIn = strGbk.size();
    while (nIn > 0) {
        char* pOut = out.data();
        size_t nOut = out.size();
        const size_t nDone = iconv(cd, &pIn, &nIn, &pOut, &nOut);
        strOut.append(out.data(), pOut);
        if (nDone == static_cast<size_t>(-1) && nIn > 0) {
            strOut += '?';  // not GBK: shown, not dropped
            ++pIn;
            --nIn;
        }
    }
    iconv_close(cd);
    return strOut;
}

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

    std::vector<void*> libraries;
    int nLuaErrors = 0;
    {
        SimHost host;
        host.recorder.sink = [](const std::string& strLine) { std::printf("%s\n", GbkToUtf8(strLine).c_str()); };
        std::string strOpened;
        void* hLibrary = nullptr;
        for (const FactoryRow& row : kFactories) {
            if (strOpened != row.szLibrary) {
                strOpened = row.szLibrary;
                const std::string strPath = strLibDir + "/" + row.szLibrary;
                hLibrary = dlopen(strPath.c_str(), RTLD_NOW | RTLD_LOCAL);
                if (hLibrary == nullptr)
                    std::fprintf(stderr, "hostsim: %s\n", dlerror());
                else
                    libraries.push_back(hLibrary);
            }
            if (hLibrary == nullptr)
                continue;
            const std::string strFactory = std::string("Create") + row.szModule;
            if (auto pfn = reinterpret_cast<ModuleFactory>(dlsym(hLibrary, strFactory.c_str())))
                host.Load(pfn, row.szModule);
        }
        host.InitAll();
        RegisterScenarioApi(host);

        lua_State* L = host.gameUI.Lua();
        if (luaL_loadfile(L, szScenario) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
            host.gameUI.ReportLuaError(szScenario, lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
            lua_pop(L, 1);
        }
        host.ReleaseAll();
        nLuaErrors = host.gameUI.LuaErrors();
    }
    for (void* hLibrary : libraries)
        dlclose(hLibrary);
    std::fflush(stdout);
    return nLuaErrors == 0 ? 0 : 1;
}
