#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>
#include "HostTest.h"
#include "ScenarioRun.h"

namespace fs = std::filesystem;

namespace {

bool HasLine(const std::vector<std::string>& lines, const std::string& strLine)
{
    return std::find(lines.begin(), lines.end(), strLine) != lines.end();
}

// The lines under one module of a --list, up to the next module.
std::vector<std::string> ListedFor(const std::vector<std::string>& lines, const std::string& strModule)
{
    auto it = std::find(lines.begin(), lines.end(), strModule);
    std::vector<std::string> items;
    if (it == lines.end())
        return items;
    for (++it; it != lines.end() && it->rfind("  ", 0) == 0; ++it)
        items.push_back(*it);
    return items;
}

// A scenario that writes a file of its own where it runs and reminds with an alarm.
const char kWritesAFile[] = "io.open('mine.txt', 'w'):close()\nhost.message(3, '')\nhost.frames(1, 16)\n";

TEST(HostsimFlagsTest, ARunWorksInAFreshFolderOfItsOwnRemovedAtExit)
{
    ScopedWorkDir dir;
    fs::create_directory("tmp");
    const std::string strTmp = fs::absolute("tmp").string();
    const RunResult result = RunHostsim(kWritesAFile, "TMPDIR=" + strTmp);
    EXPECT_EQ(result.nExit, 0) << result.strOut << result.strErr;
    // the modules wrote their state files, and the scenario its file, elsewhere
    EXPECT_FALSE(fs::exists("Config"));
    EXPECT_FALSE(fs::exists("mine.txt"));
    EXPECT_TRUE(fs::is_empty(strTmp));
}

TEST(HostsimFlagsTest, ARunEndedByASignalStillRemovesItsFolder)
{
    ScopedWorkDir dir;
    fs::create_directory("tmp");
    const std::string strTmp = fs::absolute("tmp").string();
    // the shell's parent is hostsim: the run terminates itself half-way
    const RunResult result = RunHostsim(std::string(kWritesAFile) + "os.execute('kill -TERM $PPID')\nprint('not reached')\n",
                                        "TMPDIR=" + strTmp);
    EXPECT_EQ(result.strOut.find("not reached"), std::string::npos) << result.strOut;
    EXPECT_TRUE(fs::is_empty(strTmp));
}

TEST(HostsimFlagsTest, AWorkDirIsCreatedAndKeepsWhatTheModulesAndTheScenarioWrote)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsim(kWritesAFile, "", "--work-dir kept/run");
    EXPECT_EQ(result.nExit, 0) << result.strOut << result.strErr;
    EXPECT_TRUE(fs::exists("kept/run/mine.txt"));
    EXPECT_TRUE(fs::exists("kept/run/Config/Original/Alarm.dat"));
    EXPECT_FALSE(fs::exists("Config"));
}

TEST(HostsimFlagsTest, AMissingScenarioIsReportedOnStderrWithTheFolderItWasLookedForInBeforeAnythingStarts)
{
    ScopedWorkDir dir;
    const std::string strHere = fs::current_path().string();
    const RunResult result = RunHostsimWith("--work-dir made nope.lua");
    EXPECT_NE(result.nExit, 0);
    EXPECT_EQ(result.strOut, "");
    EXPECT_NE(result.strErr.find(strHere + "/nope.lua"), std::string::npos) << result.strErr;
    EXPECT_NE(result.strErr.find("taken from the folder " + strHere), std::string::npos) << result.strErr;
    EXPECT_FALSE(fs::exists("made"));
}

// A scenario path is the caller's, though the run works in another folder.
TEST(HostsimFlagsTest, ARelativeScenarioPathIsTakenFromTheCallersFolder)
{
    ScopedWorkDir dir;
    fs::create_directory("scenarios");
    std::ofstream("scenarios/mine.lua") << "print('ran')\n";
    const RunResult result = RunHostsimWith("scenarios/mine.lua");
    EXPECT_EQ(result.nExit, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("ran\n"), std::string::npos) << result.strOut;
}

// The run works in a folder of its own, yet the scenario's neighbours are
// found, before a file of the same name elsewhere on Lua's path.
TEST(HostsimFlagsTest, AScenarioRequiresTheLuaFilesBesideIt)
{
    ScopedWorkDir dir;
    fs::create_directories("scenes/lib");
    fs::create_directories("lib");
    std::ofstream("scenes/lib/beside.lua") << "return {word = 'beside'}\n";
    std::ofstream("lib/beside.lua") << "return {word = 'from LUA_PATH'}\n";
    std::ofstream("scenes/mine.lua") << "print(require('lib.beside').word)\n";
    const RunResult result = RunHostsimWith("scenes/mine.lua", "LUA_PATH='" + fs::current_path().string() + "/?.lua;;'");
    EXPECT_EQ(result.nExit, 0) << result.strErr;
    EXPECT_TRUE(HasLine(LinesOf(result.strOut), "beside")) << result.strOut;
}

// A scenario elsewhere requires the shipped helpers as the shipped ones do,
// unless a file of its own of that name stands beside it.
TEST(HostsimFlagsTest, AScenarioAnywhereRequiresTheShippedHelpersUnlessItHasItsOwn)
{
    ScopedWorkDir dir;
    fs::create_directories("own/lib");
    fs::create_directories("bare");
    std::ofstream("own/lib/world.lua") << "return {le = function() return 'own' end}\n";
    const char kScenario[] = "print('le ' .. require('lib.world').le(0x4241, 2))\n";
    std::ofstream("own/mine.lua") << kScenario;
    std::ofstream("bare/mine.lua") << kScenario;
    const struct { const char* szScenario; const char* szLine; } kCases[] = {
        {"bare/mine.lua", "le AB"},
        {"own/mine.lua", "le own"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szScenario);
        const RunResult result = RunHostsimWith(c.szScenario);
        EXPECT_EQ(result.nExit, 0) << result.strOut << result.strErr;
        EXPECT_TRUE(HasLine(LinesOf(result.strOut), c.szLine)) << result.strOut;
    }
}

TEST(HostsimFlagsTest, ARelativeLibDirIsTakenFromTheCallersFolder)
{
    ScopedWorkDir dir;
    std::ofstream("mine.lua") << "host.frames(1, 16)\n";
    // given last, it wins over the absolute one the helper passes
    const RunResult result = RunHostsimWith("--lib-dir " + fs::relative(HOSTSIM_LIB_DIR).string() + " mine.lua");
    EXPECT_EQ(result.nExit, 0) << result.strErr;
    EXPECT_NE(result.strOut.find("module 1 Velmark created\n"), std::string::npos) << result.strOut << result.strErr;
}

TEST(HostsimFlagsTest, ListPrintsWhatEachModuleRegisteredWithoutAScenarioOrATranscript)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsimWith("--list");
    EXPECT_EQ(result.nExit, 0) << result.strErr;
    const std::vector<std::string> lines = LinesOf(result.strOut);
    EXPECT_FALSE(HasLine(lines, "module 1 Velmark created"));
    const std::vector<std::string> velmark = ListedFor(lines, "module 1 Velmark");
    for (const char* szItem : {"  event 2 1", "  message 61", "  message 163", "  lua lua_Achieve_GetHonorData",
                               "  callback 17 (draw) for 1500", "  callback 22 (paint) for 109"}) {
        SCOPED_TRACE(szItem);
        EXPECT_TRUE(HasLine(velmark, szItem)) << result.strOut;
    }
    EXPECT_TRUE(HasLine(lines, "module 13 ZK7VIP")) << result.strOut;
}

// Read from the live registrations: the partner quiz registers its functions
// only when its question file is there at start-up, which a scenario's setup() gives.
TEST(HostsimFlagsTest, ListShowsTheRegistrationsAsTheScenarioLeftThem)
{
    ScopedWorkDir dir;
    const char* const kQuiz[] = {"  lua lua_TianYuan_GetCurGainText", "  lua lua_TianYuan_SendActivityReq",
                                 "  lua lua_TianYuan_GetCurMiZongQuizForMeInfo",
                                 "  lua lua_TianYuan_SelTianYuanMiZongQuizOption",
                                 "  lua lua_TianYuan_TestTianYuanMiZongQuizOption"};
    const RunResult without = RunHostsimWith("--list");
    const std::vector<std::string> bare = ListedFor(LinesOf(without.strOut), "module 3 TianYuan");
    for (const char* szItem : kQuiz)
        EXPECT_FALSE(HasLine(bare, szItem)) << szItem;

    const RunResult with = RunHostsim("function setup()\n"
                                      "  host.add_record('ResBin\\\\Pxm\\\\zk7_mizong_questiondesc.bin', 4560, 'q')\n"
                                      "end\n"
                                      "print(type(lua_TianYuan_GetCurGainText))\n",
                                      "", "--list");
    EXPECT_EQ(with.nExit, 0) << with.strOut;
    const std::vector<std::string> lines = LinesOf(with.strOut);
    EXPECT_TRUE(HasLine(lines, "function")) << with.strOut;
    EXPECT_TRUE(HasLine(lines, "module 3 TianYuan created"));  // the transcript of the scenario comes first
    const std::vector<std::string> quiz = ListedFor(lines, "module 3 TianYuan");
    for (const char* szItem : kQuiz)
        EXPECT_TRUE(HasLine(quiz, szItem)) << szItem << with.strOut;
}

// Each of the core's functions and callbacks names, in one column, the class
// whose function serves it, the core only for its own work; the PVP
// matching's under module id 0 too.
TEST(HostsimFlagsTest, ListNamesTheMemberOfEachOfTheCoresFunctionsAndCallbacksInOneColumn)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsimWith("--list");
    EXPECT_EQ(result.nExit, 0) << result.strErr;
    const std::vector<std::string> lines = LinesOf(result.strOut);
    // the item, then the member: the last word, after two spaces or more
    std::map<std::string, std::string> members;
    std::set<size_t> columns;
    size_t nListed = 0;
    for (const std::string& strLine : ListedFor(lines, "module 2 Orvanet")) {
        if (!strLine.starts_with("  lua ") && !strLine.starts_with("  callback "))
            continue;
        ++nListed;
        const size_t nColumn = strLine.rfind(' ') + 1;
        const size_t nEnd = strLine.find_last_not_of(' ', nColumn - 1) + 1;
        ASSERT_GE(nColumn - nEnd, 2u) << strLine;
        ASSERT_EQ(strLine[nColumn], 'C') << strLine;
        columns.insert(nColumn);
        members[strLine.substr(2, nEnd - 2)] = strLine.substr(nColumn);
    }
    EXPECT_GT(nListed, 200u);
    EXPECT_EQ(columns.size(), 1u);
    const struct { const char* szItem; const char* szMember; } kRows[] = {
        {"lua lua_GetCurMapFlags", "COrvanet"},
        {"lua lua_SendActivityQuery8", "COrvanet"},
        {"lua lua_PWorld_ReSetPWorldTimer", "COrvanet"},
        {"lua lua_Estimation_GetLevelValue", "CEstimation"},
        {"lua lua_GetActivityGainA", "CPWorldActivity"},
        {"lua lua_GetActivityGainB", "CPWorldActivity"},
        {"lua lua_GetMessageNum", "CPWorldActivity"},
        {"lua lua_EndReceiveMessage", "CPWorldActivity"},
        {"lua SC_GetDiyanReport", "CPWorldActivity"},
        {"lua lua_AskForFeiKongZhanChang_RankList", "CPWorldActivity"},
        {"lua lua_GetCurCamp", "CPWorldActivity"},
        {"lua lua_GetCurMapTimeStamp", "CPWorldActivity"},
        {"lua lua_Light", "CColorBall"},
        {"lua lua_UpdateHappy7WelfareStat", "CColorBall"},
        {"lua lua_GetLingLi", "CCarnival"},
        {"lua lua_ResetVer", "CFamilyBattle"},
        {"lua lua_SetFamilyBattleListChose", "CFamilyBattle"},
        {"lua lua_DoDig", "CBrickDig"},
        {"lua lua_Estimation_SendTextCommand", "CEstimation"},
        {"callback 17 (draw) for 1944", "CBrickDig"},
        {"callback 17 (draw) for 1930", "CColorBall"},
        {"callback 22 (paint) for 36", "CEstimation"},
        {"callback 15 (slot-click) for 68", "CKoiShare"},
        {"callback 13 (cell-click) for any", "CSchoolActivity"},
        {"callback 31 (tip-text) for any", "COrvanet"},
        {"callback 17 (draw) for 1586", "COrvanet"},
        {"callback 22 (paint) for 116", "COrvanet"},
        {"callback 22 (paint) for 71", "CPWorldActivity"},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.szItem);
        EXPECT_EQ(members[row.szItem], row.szMember) << result.strOut;
    }
    const std::vector<std::string> pvp = ListedFor(lines, "module id 0 (no module has this id)");
    ASSERT_FALSE(pvp.empty()) << result.strOut;
    for (const std::string& strLine : pvp)
        EXPECT_TRUE(strLine.starts_with("  lua lua_PVP") && strLine.ends_with("  CPVPMatch")) << strLine;
}

TEST(HostsimFlagsTest, VerbosePrintsEachDeliveryWithTheModulesItReachedOrNobody)
{
    ScopedWorkDir dir;
    const char kScenario[] = "host.message(999, 'abc')\nhost.message(61, '')\nhost.event(2200, 14, 7)\n";
    const RunResult quiet = RunHostsim(kScenario);
    EXPECT_EQ(quiet.strOut.find("deliver "), std::string::npos) << quiet.strOut;

    const RunResult result = RunHostsim(kScenario, "", "--verbose");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    const std::vector<std::string> lines = LinesOf(result.strOut);
    EXPECT_TRUE(HasLine(lines, "deliver message 999 (3 bytes) to nobody")) << result.strOut;
    EXPECT_TRUE(HasLine(lines, "deliver message 61 (0 bytes) to Velmark")) << result.strOut;
    const auto it = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& s) { return s.rfind("deliver event 2200 14 7 0 0 0 to ", 0) == 0; });
    ASSERT_NE(it, lines.end()) << result.strOut;
    EXPECT_NE(it->find("Orvanet"), std::string::npos) << *it;
}

// The default scenario draws the brick-dig wall from 380,220, where it puts
// the wall's widget: four bricks to a row, each cell 15 pixels wider than its
// 50 x 50 brick image; a fresh wall can be dug at its first brick, and its
// last is a brick of its own.
TEST(HostsimFlagsTest, DrawPrintsTheModulesDrawsWhereTheyHappenAndTheTranscriptIsOtherwiseTheSame)
{
    ScopedWorkDir dir;
    const std::string strScenario = std::string(SCENARIO_DIR) + "/default.lua";
    const RunResult plain = RunHostsimWith(strScenario);
    const RunResult drawn = RunHostsimWith("--draw " + strScenario);
    EXPECT_EQ(drawn.nExit, 0) << drawn.strOut;
    std::vector<std::string> imageDraws, others;
    for (const std::string& strLine : LinesOf(drawn.strOut)) {
        if (strLine.rfind("draw Draw ", 0) == 0)
            imageDraws.push_back(strLine);
        if (strLine.rfind("draw ", 0) != 0)
            others.push_back(strLine);
    }
    EXPECT_EQ(others, LinesOf(plain.strOut));
    EXPECT_EQ(plain.strOut.find("draw "), std::string::npos) << plain.strOut;

    std::vector<std::string> wall;
    for (int n = 0; n < 16; ++n) {
        const char* szImage = n == 0 ? "available" : n == 15 ? "last" : "brick";
        wall.push_back(std::string("draw Draw Res\\UIRes\\Activities\\BrickDig\\") + szImage + ".gsa " +
                       std::to_string(380 + n % 4 * 65) + "," + std::to_string(220 + n / 4 * 50) + " 0");
    }
    ASSERT_GE(imageDraws.size(), wall.size()) << drawn.strOut;
    EXPECT_EQ(std::vector<std::string>(imageDraws.begin(), imageDraws.begin() + 16), wall) << drawn.strOut;
    // the wall is drawn where the scenario draws it, after its last dig
    const std::string strLastDig = "send 112 02 88 00 02 01\n";
    EXPECT_LT(drawn.strOut.rfind(strLastDig), drawn.strOut.find("draw Draw ")) << drawn.strOut;
}

// Every line form --draw has is printed by a shipped scenario, and the state
// a draw is made with shows: the result sheet's streak at offset 4 is drawn
// at scale 0.8.
TEST(HostsimFlagsTest, TheShippedScenariosPrintEveryFormOfDrawLine)
{
    ScopedWorkDir dir;
    const struct
    {
        const char* szScenario;
        const char* szStart;
        const char* szEnd;
    } kCases[] = {
        {"default.lua", "draw Draw Res\\UIRes\\Activities\\BrickDig\\brick.gsa ", " 0"},
        {"default.lua", "draw DrawText \"  1    Digger           900\" ", " 170 20 12 0 0xffffffff 4"},
        {"default.lua", "draw FillRect ", " 0x80808080"},
        {"default.lua", "draw DrawIcon item 0 ", " 0 0 0 0 0 0 0"},
        {"default.lua", "draw PlayEffect TX60_31184.eff 0,0 1", ""},
        {"growthhelper.lua", "draw DrawLine ", ""},
        {"evaluation.lua", "draw DrawTinted res/uires/PWorld/Estimation/", " blend"},
        {"evaluation.lua", "draw DrawImageFile icon/103.gsa ", " centre=20,20"},
        {"evaluation.lua", "draw ItemPictureOp 12 item 103 -1", ""},
        {"evaluation.lua", "draw BeginMask ", ""},
        {"evaluation.lua", "draw EndMask", ""},
        {"evaluation.lua", "draw DisplayOp 71 1", ""},
        {"evaluation.lua", "draw Draw res/uires/PWorld/Estimation/GradeS.gsa ", " 0 scale=0.8"},
        {"evaluation.lua", "draw Draw Res\\UIRes\\BossPic\\", " 0 grey"},
        {"pworldactivity.lua", "draw DrawEx Res\\UIRes\\WuZi\\StrikeDigits.gsa ", " 3 0 0xffffffff scale=1.0061"},
        {"luckydraws.lua", "draw DrawIcon item 503 ", " 0 0 0 0 0 0 0"},
        {"luckydraws.lua", "draw MoveEffect 3 ", ""},
        {"reputation.lua", "draw SetModel figure 1 13238279", ""},
        {"reputation.lua", "draw SetPosition figure 1 ", ""},
        {"reputation.lua", "draw DrawFrame figure 1 0 0 -1 -1 0", ""},
        {"ranking.lua", "draw DrawFrame figure 1 0 -1 3 ", " 90"},
        {"ranking.lua", "draw ResetLook figure 1", ""},
        {"ranking.lua", "draw SetState figure 1 0", ""},
        {"ranking.lua", "draw SetLook figure 1 1 2", ""},
        {"ranking.lua", "draw AddEquip figure 1 7001 2 1 3", ""},
        {"ranking.lua", "draw SetShowFlags figure 1 1 0 1", ""},
        {"ranking.lua", "draw SetDirection figure 1 90", ""},
        {"title.lua", "draw SetResource title 1 ", ""},
        {"title.lua", "draw DrawCell title 1 ", " 1 0 -1"},
    };
    std::map<std::string, std::vector<std::string>> printed;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szScenario + std::string(": ") + c.szStart + "..." + c.szEnd);
        std::vector<std::string>& lines = printed[c.szScenario];
        if (lines.empty())
            lines = LinesOf(RunHostsimWith("--draw " + std::string(SCENARIO_DIR) + "/" + c.szScenario).strOut);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& strLine) {
            return strLine.starts_with(c.szStart) && strLine.ends_with(c.szEnd) &&
                   strLine.size() >= std::strlen(c.szStart) + std::strlen(c.szEnd);
        }));
    }
}

// The modules read local dates in the client's zone, China's, whatever zone
// the caller runs in; --tz picks another.
TEST(HostsimFlagsTest, ARunIsInTheClientsTimeZoneWhateverTheCallersUnlessTzNamesAnother)
{
    ScopedWorkDir dir;
    const std::string strScenario = std::string(SCENARIO_DIR) + "/activitypanel.lua";
    // Sunday 2012-07-22 19:30 in China: the exam's second phase; 11:30 in UTC, its first.
    const RunResult inChina = RunHostsimWith(strScenario, "TZ=CST-8");
    EXPECT_EQ(inChina.nExit, 0) << inChina.strOut;
    EXPECT_TRUE(HasLine(LinesOf(inChina.strOut), "exam phase 2")) << inChina.strOut;
    for (const char* szEnv : {"env -u TZ", "TZ=UTC", "TZ=EST5EDT"}) {
        SCOPED_TRACE(szEnv);
        EXPECT_EQ(RunHostsimWith(strScenario, szEnv).strOut, inChina.strOut);
    }
    const RunResult inUtc = RunHostsimWith("--tz UTC0 " + strScenario, "TZ=CST-8");
    EXPECT_TRUE(HasLine(LinesOf(inUtc.strOut), "exam phase 1")) << inUtc.strOut;
}

// What the C library cannot read it would run as UTC, every date shifted:
// such a zone is refused before anything runs.
TEST(HostsimFlagsTest, ATzTheCLibraryCannotReadIsRefusedWithTheUsageLine)
{
    ScopedWorkDir dir;
    const struct { const char* szZone; const char* szHourOfEpoch; } kCases[] = {
        {"CST-8", "08"}, {"UTC0", "00"}, {"JST-9", "09"}, {"Asia/Shanghai", "08"},
        {"CST", nullptr},  // no offset
        {"garbage", nullptr},
        {"", nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("--tz '") + c.szZone + "'");
        const RunResult result = RunHostsim("print('hour ' .. os.date('%H', 0))\n", "", std::string("--tz '") + c.szZone + "'");
        if (c.szHourOfEpoch != nullptr) {
            EXPECT_EQ(result.nExit, 0) << result.strErr;
            EXPECT_TRUE(HasLine(LinesOf(result.strOut), std::string("hour ") + c.szHourOfEpoch)) << result.strOut;
            continue;
        }
        EXPECT_EQ(result.nExit, 2);
        EXPECT_EQ(result.strOut, "");
        EXPECT_NE(result.strErr.find(std::string("cannot read the time zone \"") + c.szZone + "\""), std::string::npos)
            << result.strErr;
        EXPECT_NE(result.strErr.find("usage: hostsim"), std::string::npos) << result.strErr;
    }
}

// The usage line comes after what was wrong, the flag it did not know named.
TEST(HostsimFlagsTest, AWrongCommandLineIsNamedAboveTheUsageLine)
{
    ScopedWorkDir dir;
    std::ofstream("mine.lua") << "print('ran')\n";
    const struct { const char* szArgs; const char* szWrong; } kCases[] = {
        {"--frobnicate mine.lua", "hostsim: unknown flag --frobnicate\n"},
        {"mine.lua -v", "hostsim: unknown flag -v\n"},
        {"mine.lua --tz", "hostsim: --tz needs a value\n"},
        {"mine.lua other.lua", "hostsim: one scenario only, not also other.lua\n"},
        {"--verbose", "hostsim: no scenario given\n"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szArgs);
        const RunResult result = RunHostsimWith(c.szArgs);
        EXPECT_EQ(result.nExit, 2);
        EXPECT_EQ(result.strOut, "");
        EXPECT_EQ(result.strErr.rfind(c.szWrong, 0), 0u) << result.strErr;
        EXPECT_NE(result.strErr.find("\nusage: hostsim"), std::string::npos) << result.strErr;
    }
}

// --help asks for nothing else: the usage goes to stdout and nothing runs.
TEST(HostsimFlagsTest, HelpPrintsTheUsageOnStdoutWhateverElseIsGiven)
{
    ScopedWorkDir dir;
    for (const char* szArgs : {"--help", "--work-dir made --help nope.lua", "--frobnicate --help"}) {
        SCOPED_TRACE(szArgs);
        const RunResult result = RunHostsimWith(szArgs);
        EXPECT_EQ(result.nExit, 0);
        EXPECT_EQ(result.strOut.rfind("usage: hostsim [--lib-dir DIR] ", 0), 0u) << result.strOut;
        EXPECT_EQ(result.strErr, "");
    }
    EXPECT_FALSE(fs::exists("made"));
}

// Without both plug-ins a run would fail only at its first module function:
// the one that did not load is named, and nothing of the scenario runs.
TEST(HostsimFlagsTest, ALibDirWithoutBothPlugInsExitsTwoNamingTheOneThatDidNotLoad)
{
    ScopedWorkDir dir;
    std::ofstream("mine.lua") << "print('ran')\n";
    const struct { const char* szHas; const char* szMissing; } kCases[] = {
        {nullptr, "libVelmark.so"},
        {"libVelmark.so", "libOrvanet.so"},
        {"libOrvanet.so", "libVelmark.so"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szHas ? c.szHas : "an empty folder");
        fs::remove_all("plugins");
        fs::create_directory("plugins");
        if (c.szHas != nullptr)
            fs::create_symlink(std::string(HOSTSIM_LIB_DIR) + "/" + c.szHas, std::string("plugins/") + c.szHas);
        // given last, it wins over the helper's
        const RunResult result = RunHostsimWith("--lib-dir plugins mine.lua");
        EXPECT_EQ(result.nExit, 2);
        EXPECT_EQ(result.strOut, "");
        EXPECT_NE(result.strErr.find("did not load"), std::string::npos) << result.strErr;
        EXPECT_NE(result.strErr.find("plugins/" + std::string(c.szMissing)), std::string::npos) << result.strErr;
        if (c.szHas != nullptr) {
            EXPECT_EQ(result.strErr.find("plugins/" + std::string(c.szHas)), std::string::npos) << result.strErr;
        }
    }
}

TEST(HostsimFlagsTest, ThePlainDefaultScenarioPrintsNoAssertion)
{
    ScopedWorkDir dir;
    const RunResult result = RunHostsimWith(std::string(SCENARIO_DIR) + "/default.lua");
    EXPECT_EQ(result.nExit, 0) << result.strOut;
    EXPECT_EQ(result.strOut.find("log Assert"), std::string::npos) << result.strOut;
}

}  // namespace
