// hostsim: loads the plug-ins, creates every module whose factory exists,
// runs a scenario in the UI's Lua state and prints every boundary crossing.
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include "hostsim/DeliveryLine.h"
#include "hostsim/PluginLoader.h"
#include "hostsim/RegistrationList.h"
#include "hostsim/RunFolder.h"
#include "hostsim/ScenarioApi.h"
#include "hostsim/SimHost.h"

namespace fs = std::filesystem;

namespace {
// The client's own zone, China's, in which the scenarios' dates are given.
constexpr char kClientZone[] = "CST-8";

struct Options
{
    std::string strLibDir;
    std::string strWorkDir;
    std::string strScenario;
    std::string strGivenScenario;  // as the caller wrote it, for the messages
    std::string strZone = kClientZone;
    bool bList = false;
    bool bVerbose = false;
    bool bDraw = false;
};

std::string ExecutableDir()
{
    char szPath[4096] = {};
    const ssize_t nLen = readlink("/proc/self/exe", szPath, sizeof(szPath) - 1);
    if (nLen <= 0)
        return ".";
    std::string strPath(szPath, static_cast<size_t>(nLen));
    return strPath.substr(0, strPath.find_last_of('/'));
}

struct ValueFlag
{
    const char* szFlag;
    const char* szValue;  // what the usage calls the value
    std::string Options::*pValue;
};
const ValueFlag kValueFlags[] = {
    {"--lib-dir", "DIR", &Options::strLibDir},
    {"--work-dir", "DIR", &Options::strWorkDir},
    {"--tz", "ZONE", &Options::strZone},
};

struct SwitchFlag
{
    const char* szFlag;
    bool Options::*pSet;
};
const SwitchFlag kSwitchFlags[] = {
    {"--list", &Options::bList},
    {"--verbose", &Options::bVerbose},
    {"--draw", &Options::bDraw},
};

// The usage lines, from the flag tables, which scripts/run's usage repeats.
std::string UsageText()
{
    std::string strFlags;
    for (const ValueFlag& flag : kValueFlags)
        strFlags += std::string(" [") + flag.szFlag + " " + flag.szValue + "]";
    for (const SwitchFlag& flag : kSwitchFlags)
        strFlags += std::string(" [") + flag.szFlag + "]";
    return "usage: hostsim" + strFlags + " SCENARIO.lua\n"
           "       hostsim --help\n"
           "       (--list needs no scenario)\n";
}

// What is wrong with the command line, then the usage.
int Usage(const std::string& strWrong)
{
    std::fprintf(stderr, "hostsim: %s\n%s", strWrong.c_str(), UsageText().c_str());
    return 2;
}

// --help anywhere asks for the usage, whatever else is given.
bool AsksForHelp(int argc, char** argv)
{
    return std::find(argv + 1, argv + argc, std::string_view("--help")) != argv + argc;
}

// Takes the argument at i (and a flag's value after it); what is wrong with
// it, empty when nothing.
std::string TakeArgument(int argc, char** argv, int& i, Options& options)
{
    const std::string strArg = argv[i];
    for (const ValueFlag& flag : kValueFlags) {
        if (strArg != flag.szFlag)
            continue;
        if (i + 1 >= argc)
            return strArg + " needs a value";
        options.*flag.pValue = argv[++i];
        return "";
    }
    for (const SwitchFlag& flag : kSwitchFlags) {
        if (strArg == flag.szFlag) {
            options.*flag.pSet = true;
            return "";
        }
    }
    if (strArg.empty() || strArg[0] == '-')
        return "unknown flag " + strArg;
    if (!options.strScenario.empty())
        return "one scenario only, not also " + strArg;
    options.strScenario = strArg;
    return "";
}

// What is wrong with the command line; empty when nothing.
std::string ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string strWrong = TakeArgument(argc, argv, i, options);
        if (!strWrong.empty())
            return strWrong;
    }
    if (options.strScenario.empty() && !options.bList)
        return "no scenario given";
    return "";
}

// The run's zone; false when the C library cannot read it. glibc takes a TZ
// value it cannot parse, or a zone file it cannot find, for UTC and leaves
// the summer-time name empty, which a zone it read never does; an empty
// value it takes for UTC outright.
bool SetZone(const std::string& strZone)
{
    if (strZone.empty())
        return false;
    setenv("TZ", strZone.c_str(), 1);
    tzset();
    return tzname[1] != nullptr && tzname[1][0] != '\0';
}

// Paths the caller gives are the caller's, though the run works elsewhere.
void ResolveCallerPaths(Options& options)
{
    options.strLibDir = fs::absolute(options.strLibDir).string();
    options.strGivenScenario = options.strScenario;
    if (!options.strScenario.empty())
        options.strScenario = fs::absolute(options.strScenario).string();
    const char* szWinIni = std::getenv("WIN_INI");
    if (szWinIni != nullptr && *szWinIni != '\0' && fs::path(szWinIni).is_relative())
        setenv("WIN_INI", fs::absolute(szWinIni).c_str(), 1);
}

bool ScenarioExists(const Options& options)
{
    const std::string& strGiven = options.strGivenScenario;
    const std::string& strResolved = options.strScenario;
    std::error_code error;
    if (fs::is_regular_file(strResolved, error))
        return true;
    std::fprintf(stderr, "hostsim: no scenario file %s", strResolved.c_str());
    if (fs::path(strGiven).is_relative())
        std::fprintf(stderr, " (%s taken from the folder %s)", strGiven.c_str(), fs::current_path(error).c_str());
    std::fprintf(stderr, "\n");
    return false;
}

void PrintLine(const std::string& strLine)
{
    std::printf("%s\n", strLine.c_str());
}

// Runs the scenario (none: the modules only start) and the listing; the Lua errors.
int Run(const Options& options, const PluginLoader& loader)
{
    SimHost host;
    const bool bTranscript = !(options.bList && options.strScenario.empty());
    const auto printTranscriptLine = [bTranscript](const std::string& strLine) {
        if (bTranscript)
            PrintLine(GbkToUtf8(strLine));
    };
    host.recorder.sink = [printTranscriptLine](const std::string& strLine) {
        printTranscriptLine(strLine);
        // not to be lost among the modules' start and release lines
        if (strLine.rfind("luaerror ", 0) == 0)
            std::fprintf(stderr, "%s\n", GbkToUtf8(strLine).c_str());
    };
    if (options.bDraw)
        host.recorder.drawSink = printTranscriptLine;
    if (options.bVerbose)
        host.manager.onDeliver = [](const stEvent& event, const std::vector<std::string>& reached, bool bRaisedByModule) {
            PrintLine(DeliveryLine(event, reached, bRaisedByModule));
        };
    RegisterScenarioApi(host);
    AddScenarioLibraryFolder(host, SHIPPED_SCENARIO_DIR);
    const auto startModules = [&] {
        loader.LoadAll(host);
        host.InitAll();
    };
    if (options.strScenario.empty())
        startModules();
    else
        RunScenarioFile(host, options.strScenario.c_str(), startModules, options.strGivenScenario.c_str());
    if (options.bList)
        for (const std::string& strLine : RegistrationList(host))
            PrintLine(strLine);
    host.ReleaseAll();
    return host.gameUI.LuaErrors();
}
}  // namespace

int main(int argc, char** argv)
{
    // A reader that stops early (hostsim --list | head) must not keep the
    // run from removing its working folder.
    std::signal(SIGPIPE, SIG_IGN);
    if (AsksForHelp(argc, argv)) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    Options options;
    options.strLibDir = ExecutableDir();
    const std::string strWrong = ParseOptions(argc, argv, options);
    if (!strWrong.empty())
        return Usage(strWrong);
    // The modules read local dates: the run's zone is the client's, not the caller's.
    if (!SetZone(options.strZone))
        return Usage("the C library cannot read the time zone \"" + options.strZone +
                     "\" (--tz takes a TZ value such as CST-8 or UTC0, or a zone file's name such as Asia/Shanghai)");
    ResolveCallerPaths(options);
    if (!options.strScenario.empty() && !ScenarioExists(options))
        return 2;

    int nLuaErrors = 0;
    {
        RunFolder folder(options.strWorkDir);
        if (!folder.Entered()) {
            std::fprintf(stderr, "hostsim: %s\n", folder.Error().c_str());
            return 2;
        }
        PluginLoader loader(options.strLibDir);
        // a run without a plug-in would fail only at its first module function
        for (const std::string& strError : loader.Errors())
            std::fprintf(stderr, "hostsim: a plug-in did not load (both libVelmark.so and libOrvanet.so must): %s\n",
                         strError.c_str());
        if (!loader.Errors().empty())
            return 2;
        nLuaErrors = Run(options, loader);
        std::fflush(stdout);
    }
    return nLuaErrors == 0 ? 0 : 1;
}
