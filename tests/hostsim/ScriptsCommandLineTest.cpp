#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "HostTest.h"
#include "ScenarioRun.h"

namespace fs = std::filesystem;

namespace {

// A fresh clone's scripts and default scenario, run where the set-up's tools
// are stand-ins that note each call and fail: a script that got as far as
// installing, configuring or building leaves a note.
class ScriptsCommandLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories("clone/scenarios");
        fs::copy(SCRIPTS_DIR, "clone/scripts");
        fs::copy_file(std::string(SCENARIO_DIR) + "/default.lua", "clone/scenarios/default.lua");
        fs::create_directory("tools");
        for (const char* szTool : {"apt-get", "sudo", "dpkg", "cmake", "ctest"})
            MakeTool(szTool, "exit 1");
    }

    // A stand-in tool that notes its call, then runs the shell lines.
    void MakeTool(const std::string& strName, const std::string& strLines)
    {
        const std::string strTool = "tools/" + strName;
        std::ofstream(strTool) << "#!/bin/sh\necho \"$0 $*\" >>" << fs::absolute("calls.txt").string() << "\n"
                               << strLines << "\n";
        fs::permissions(strTool, fs::perms::owner_exec, fs::perm_options::add);
    }

    RunResult Run(const std::string& strScriptAndArgs)
    {
        return RunCommand("PATH=" + fs::absolute("tools").string() + ":$PATH clone/scripts/" + strScriptAndArgs);
    }

    // What the set-up's tools were asked to do.
    std::string Calls()
    {
        std::ifstream calls("calls.txt");
        return std::string(std::istreambuf_iterator<char>(calls), std::istreambuf_iterator<char>());
    }

    // The clone's folders: a build folder would be among them.
    std::vector<std::string> CloneFolders()
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator("clone"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    ScopedWorkDir dir;
};

// Whether the text holds a usage line of the script at its position.
bool HasUsageOf(const std::string& strText, size_t nAt, const std::string& strScript)
{
    const std::string strUsage = "usage: scripts/" + strScript;
    return nAt != std::string::npos && strText.compare(nAt, strUsage.size(), strUsage) == 0 &&
           (strText[nAt + strUsage.size()] == ' ' || strText[nAt + strUsage.size()] == '\n');
}

TEST_F(ScriptsCommandLineTest, AWrongCommandLineIsRefusedBeforeAnythingIsInstalledOrBuilt)
{
    const struct { const char* szCommand; const char* szWrong; } kCases[] = {
        {"run --frob", "scripts/run: unknown flag --frob\n"},
        {"run --list -v", "scripts/run: unknown flag -v\n"},
        {"run --verbose --tz", "scripts/run: --tz needs a value\n"},
        {"run one.lua other.lua", "scripts/run: one scenario only, not also other.lua\n"},
        {"bench --frob", "scripts/bench: unknown flag --frob (Google Benchmark's flags begin with --benchmark_)\n"},
        {"bench --benchmark_filter=Frame 5", "scripts/bench: unknown flag 5 (Google Benchmark's flags begin with --benchmark_)\n"},
        {"fuzz 30 --frob", "scripts/fuzz: unknown flag --frob (libFuzzer's flags begin with one dash)\n"},
        {"fuzz --message", "scripts/fuzz: --message needs a whole number above 0\n"},
        {"fuzz --each 5 --jobs 2", "scripts/fuzz: --each takes neither --message nor --jobs\n"},
        {"fuzz --merge -runs=5", "scripts/fuzz: --merge takes no other argument\n"},
        {"seeds --frob", "scripts/seeds: takes no arguments, not --frob\n"},
        {"seed-coverage fuzz/corpus", "scripts/seed-coverage: takes no arguments, not fuzz/corpus\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCommand);
        const std::string strScript = std::string(c.szCommand).substr(0, std::string(c.szCommand).find(' '));
        const RunResult result = Run(c.szCommand);
        EXPECT_EQ(result.nExit, 2);
        EXPECT_EQ(result.strOut, "");
        EXPECT_EQ(result.strErr.rfind(c.szWrong, 0), 0u) << result.strErr;
        const size_t nUsage = result.strErr.find("\nusage: scripts/");
        EXPECT_TRUE(HasUsageOf(result.strErr, nUsage == std::string::npos ? nUsage : nUsage + 1, strScript))
            << result.strErr;
    }
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(CloneFolders(), (std::vector<std::string>{"scenarios", "scripts"}));
}

TEST_F(ScriptsCommandLineTest, HelpPrintsTheUsageAndNothingIsInstalledOrBuilt)
{
    for (const char* szCommand : {"run --help", "run --tz --help", "test --help", "test -R scenario_ --help",
                                  "bench --help", "fuzz --help", "fuzz --merge --help", "seeds --help",
                                  "seed-coverage --help"}) {
        SCOPED_TRACE(szCommand);
        const std::string strScript = std::string(szCommand).substr(0, std::string(szCommand).find(' '));
        const RunResult result = Run(szCommand);
        EXPECT_EQ(result.nExit, 0);
        EXPECT_TRUE(HasUsageOf(result.strOut, 0, strScript)) << result.strOut;
        EXPECT_EQ(result.strErr, "");
    }
    EXPECT_EQ(Calls(), "");
    EXPECT_EQ(CloneFolders(), (std::vector<std::string>{"scenarios", "scripts"}));
}

// The build that a new folder starts says it takes minutes; a later one,
// with nothing or little to build, does not.
TEST_F(ScriptsCommandLineTest, OnlyTheFirstBuildInAFolderSaysItTakesMinutes)
{
    MakeTool("dpkg", "exit 0");
    // configuring makes the folder's cache, as cmake does
    MakeTool("cmake", "while [ $# -gt 0 ]; do [ \"$1\" = -B ] && mkdir -p \"$2\" && touch \"$2/CMakeCache.txt\"; shift; done");
    const std::string kNote = "(the first build takes a few minutes)";
    const RunResult first = Run("run");
    EXPECT_NE(first.strErr.find("==> building in build/ with"), std::string::npos) << first.strErr;
    EXPECT_NE(first.strErr.find(kNote), std::string::npos) << first.strErr;
    const RunResult second = Run("run");
    EXPECT_NE(second.strErr.find("==> building in build/ with"), std::string::npos) << second.strErr;
    EXPECT_EQ(second.strErr.find(kNote), std::string::npos) << second.strErr;
}

// scripts/run checks hostsim's flags before hostsim is built: its usage
// names the same flags, each with a value or without, in the same order.
TEST_F(ScriptsCommandLineTest, RunTakesTheFlagsHostsimTakes)
{
    const std::string strHostsim = LinesOf(RunHostsimWith("--help").strOut).at(0);
    const std::string strRun = LinesOf(Run("run --help").strOut).at(0);
    const std::string kHostsimStart = "usage: hostsim ", kHostsimEnd = " SCENARIO.lua";
    const std::string kRunStart = "usage: scripts/run [SCENARIO.lua] ";
    ASSERT_EQ(strHostsim.rfind(kHostsimStart, 0), 0u) << strHostsim;
    ASSERT_TRUE(strHostsim.ends_with(kHostsimEnd)) << strHostsim;
    ASSERT_EQ(strRun.rfind(kRunStart, 0), 0u) << strRun;
    EXPECT_EQ(strRun.substr(kRunStart.size()),
              strHostsim.substr(kHostsimStart.size(), strHostsim.size() - kHostsimStart.size() - kHostsimEnd.size()));
}

}  // namespace
