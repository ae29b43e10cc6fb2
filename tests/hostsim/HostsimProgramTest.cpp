#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include "HostTest.h"
#include "ScenarioRun.h"

namespace {

// Velmark first, then the core, ids from 1; every module is created before
// any is initialised, the scenario runs next, and every module is released last.
TEST(HostsimProgramTest, PrintsTheLifeCycleOfEveryModuleAroundTheScenario)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim("host.frames(2, 16)\nprint('scenario ' .. host.tick())\n");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    const std::vector<std::string> lines = LinesOf(result.strOut);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "module 1 Velmark created");
    EXPECT_EQ(lines[1], "module 2 Orvanet created");

    const std::regex kLifeCycle(R"(module (\d+) (\w+) (created|init|release))");
    std::vector<std::string> created, inited, released;
    size_t nScenario = lines.size(), nFirstInit = lines.size(), nFirstRelease = lines.size(), nLastCreated = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::smatch match;
        if (lines[i].rfind("scenario ", 0) == 0)
            nScenario = i;
        if (!std::regex_match(lines[i], match, kLifeCycle))
            continue;
        const std::string strModule = match[1].str() + " " + match[2].str();
        if (match[3] == "created") {
            EXPECT_EQ(match[1].str(), std::to_string(created.size() + 1)) << lines[i];
            created.push_back(strModule);
            nLastCreated = i;
        } else if (match[3] == "init") {
            inited.push_back(strModule);
            nFirstInit = std::min(nFirstInit, i);
        } else {
            released.insert(released.begin(), strModule);
            nFirstRelease = std::min(nFirstRelease, i);
        }
    }
    EXPECT_EQ(inited, created);
    EXPECT_EQ(released, created);
    EXPECT_LT(nLastCreated, nFirstInit);
    EXPECT_LT(nFirstInit, nScenario);
    EXPECT_LT(nScenario, nFirstRelease);
}

// The default scenario runs the brick dig from the script to the server and back.
TEST(HostsimProgramTest, TheDefaultScenarioDigsTheWallFromTheScriptToTheServerAndBack)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsimWith(std::string(SCENARIO_DIR) + "/default.lua");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    const char* const kInOrder[] = {
        "effect play TX62_16800.eff as 1\n",          // the prayer tree's highlight, from the init on
        "effect play TX60_31140.eff as 2\n",          // the recharge draw's wheel, from the init on
        "effect play TX60_31141.eff as 3\n",
        "send 112 02 88 00 01\n",                     // the dialog asks for the info
        "script OnBrickDig 0,10\n",                   // the dialog is shown
        "script OnBrickDig 2,0,3,0,0\n",              // the info reply: three silver hammers
        "script OnBrickDig 1,1,120,0\n",              // the server list arrived
        "send 112 02 88 00 02 01 0e\n",               // a dig of brick 14
        "script OnBrickDig 2,0,2,0,0\n",              // its reply
        "send 112 02 88 00 02 01 0f\n",               // the last brick
        "effect play TX60_31184.eff as 4\n",          // the wall comes down after the effects made at the start
        "effect play TX61_31184.eff as 5\n",
        "effect remove 5\n",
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

TEST(HostsimProgramTest, EnteringAMapPutsTheActorManagerThere)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim(
        "for _, id in ipairs({40030001, 40100001, 40050001}) do\n"
        "  host.enter_map(id)\n"
        "  print('map ' .. id .. ' war ' .. IsInGuildWar() .. ' revive ' .. AllowReviveTeammate())\n"
        "end\n");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    const char* const kInOrder[] = {
        "map 40030001 war 1 revive 0\n", "map 40100001 war 0 revive 0\n", "map 40050001 war 0 revive 1\n",
    };
    size_t nPos = 0;
    for (const char* szLine : kInOrder) {
        nPos = result.strOut.find(szLine, nPos);
        ASSERT_NE(nPos, std::string::npos) << szLine << result.strOut;
    }
}

// There is no mail library on this platform; one of that name is not ours to load.
TEST(HostsimProgramTest, AMailSettingLoadsNoMailLibrary)
{
    ScopedWorkDir dir;
    std::ofstream("WIN.INI") << "[MAIL]\nMAPI=1\n";
    // kept in this folder, where the library would leave its mark
    const RunResult result =
        RunHostsim("host.frames(1)\n", std::string("LD_LIBRARY_PATH=") + DECOY_MAIL_DIR + " WIN_INI=WIN.INI", "--work-dir .");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    EXPECT_FALSE(std::filesystem::exists("mail-library-loaded"));
}

// The reputation's id is its place in the value block; its category picks the tab.
TEST(HostsimProgramTest, AScenariosReputationsReachTheReputationTabAsRows)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim(
        "local function text(s, w) return s .. string.rep('\\0', w - #s) end\n"
        "local function i32(n) local s = '' for _ = 1, 4 do s = s .. string.char(n % 256) n = math.floor(n / 256) end"
        " return s end\n"
        "function setup()\n"
        "  local record = i32(5) .. text('Harbor Guild', 32) .. i32(0) .. text('Traders', 256)\n"
        "  record = record .. string.rep('\\0', 1372 - #record)\n"
        "  for k = 1, 5 do record = record .. text('Stage' .. k, 32) .. i32(k * 1000) end\n"
        "  host.reputation(5, 1500, 1, record)\n"
        "end\n"
        "host.message(3, '')\n"
        "lua_Repu_SelectCategory(0)\n");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    EXPECT_NE(result.strOut.find("ui 303 OnSetRepuItemData 0,'Harbor Guild','Traders','','','','',500,1000,2,"),
              std::string::npos)
        << result.strOut;
}

// The client hands the altar its report; the altar opens it once, at the
// first frame at which the report panel is ready.
TEST(HostsimProgramTest, TheHostHandsTheAltarItsReportWhichOpensAtTheFirstFrameThePanelIsReady)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim(
        "host.altar_report(5, true)\n"
        "local info = {lua_HuShenTai_GetInfo()}\n"
        "print('value ' .. info[2] .. ' flag ' .. info[6])\n"
        "host.frames(2)\n"
        "print('ready')\n"
        "host.set('report_ready', 1)\n"
        "host.frames(2)\n");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    const std::vector<std::string> lines = LinesOf(result.strOut);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "value 5 flag 10"), lines.end()) << result.strOut;
    const auto ready = std::find(lines.begin(), lines.end(), "ready");
    const std::string kReport = "ui 355 OnShowHuShenTaiReportDlg 1";
    EXPECT_EQ(std::count(lines.begin(), ready, kReport), 0) << result.strOut;
    EXPECT_EQ(std::count(ready, lines.end(), kReport), 1) << result.strOut;
}

// What a shipped scenario prints itself must not read as a line of the host.
TEST(HostsimProgramTest, NoShippedScenarioPrintsALineThatReadsAsATranscriptLine)
{
    const std::set<std::string> kTranscriptWords = {
        "module",  "send",      "send-kind",  "ui",          "tip",        "tiptext",      "tiplink",
        "confirm", "msgbox",    "slottip",    "post",        "event",      "use-item",     "use-item-at",
        "use-item-of-type",     "marriage-item",             "kernel-send", "kernel-post", "log",
        "trace",   "info",      "notice",     "image",       "grey-image", "effect",       "luaerror",
        "deliver", "draw"};
    const std::regex kPrintedWord(R"(print\(\s*["']([^ "'.]+)[ "'])");
    for (const auto& entry : std::filesystem::directory_iterator(SCENARIO_DIR)) {
        if (entry.path().extension() != ".lua")
            continue;
        std::ifstream file(entry.path());
        const std::string strSource((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(strSource.begin(), strSource.end(), kPrintedWord), end; it != end; ++it)
            EXPECT_EQ(kTranscriptWords.count((*it)[1].str()), 0u) << entry.path().filename() << ": " << it->str();
    }
}

// A cell is drawn in its widget window's rectangle, 0,0,0,0 until set: a
// shipped scenario sets it before it draws, so that its draws are where a
// dialog would show them (world.draw_row sets a row's itself).
TEST(HostsimProgramTest, EveryWidgetAShippedScenarioDrawsHasItsRectangleSetFirst)
{
    const std::regex kDraw(R"(host\.draw\((\d+))");
    for (const auto& entry : std::filesystem::directory_iterator(SCENARIO_DIR)) {
        if (entry.path().extension() != ".lua")
            continue;
        std::ifstream file(entry.path());
        const std::string strSource((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        for (std::sregex_iterator it(strSource.begin(), strSource.end(), kDraw), end; it != end; ++it) {
            const size_t nRect = strSource.find("host.window_rect(\"widget." + (*it)[1].str() + "\"");
            EXPECT_LT(nRect, static_cast<size_t>(it->position())) << entry.path().filename() << ": " << it->str();
        }
    }
}

TEST(HostsimProgramTest, ExitsNonZeroOnALuaError)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim("host.frames(1)\nerror('boom')\n");
    EXPECT_NE(result.nExit, 0);
    EXPECT_NE(result.strOut.find("luaerror scenario.lua: scenario.lua:2: boom"), std::string::npos) << result.strOut;
}

// Among the start and release lines an error is easily missed: its line goes
// to stderr too, and nothing else of the transcript does.
TEST(HostsimProgramTest, ALuaErrorLineGoesToStderrToo)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim("host.frames(1)\nerror('boom')\n");
    EXPECT_EQ(result.strErr, "luaerror scenario.lua: scenario.lua:2: boom\n");
}

}  // namespace
