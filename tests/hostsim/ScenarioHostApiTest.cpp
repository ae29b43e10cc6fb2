/*
 * Tests the Lua functions that RegisterScenarioApi installs under the host table, running each
 * chunk through host.RunLua on a simulated host and then reading the host's C++ objects back. Most
 * checks compare an object made before a host.* call with one made after it, to show that a
 * setting applies to existing and later objects alike. A failed chunk's error is read from the
 * last line the host's recorder holds. The ScenarioHostModulesTest cases instead build whole
 * scenario scripts and run each one through RunHostsim twice, with and without one set-up line,
 * then compare the printed transcripts.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "HostTest.h"
#include "ScenarioRun.h"
#include "hostsim/ScenarioApi.h"

namespace {

class ScenarioHostApiTest : public HostTest
{
protected:
    // Installs the host.* functions that every chunk below calls; SetUp runs before each test
    // body, so no test runs Lua without them.
    void SetUp() override { RegisterScenarioApi(host); }

    // The text of the Lua error the chunk ended with; "" when it ran.
    std::string ErrorOf(const std::string& strChunk)
    {
        // RunLua returns false when the chunk fails, and the failure's text is then taken from the
        // recorder's last line.
        if (host.RunLua(strChunk))
            return "";
        return host.recorder.lines.back();
    }
};

TEST_F(ScenarioHostApiTest, ATeamGapLeavesThatPositionWithoutAMemberObjectButCounted)
{
    // The fifth argument gives Mei actor id 32; team_gap counts positions from 1, so gap 2 empties
    // the slot that GetMember reads at index 1.
    ASSERT_TRUE(host.RunLua("host.team_mate(7001, 'Lin') host.team_mate(7002, 'Mei', 0, false, 32) host.team_mate(7003, 'Bo')"
                            " host.team_gap(2)"));
    ITeam* pTeam = host.kept.teamLogic.GetTeam();
    ASSERT_NE(pTeam, nullptr);
    // The count still includes the emptied position.
    EXPECT_EQ(pTeam->GetMemberCount(), 3);
    ASSERT_NE(pTeam->GetMember(0), nullptr);
    EXPECT_STREQ(pTeam->GetMember(0)->GetName(), "Lin");
    EXPECT_EQ(pTeam->GetMember(1), nullptr);  // the second mate given
    ASSERT_NE(pTeam->GetMember(2), nullptr);
    EXPECT_STREQ(pTeam->GetMember(2)->GetName(), "Bo");
    // the mate is still found by its actor id: only its place in the list is empty
    EXPECT_NE(pTeam->FindMember(32), nullptr);
    // Both 0 and a position as large as 1e12 are refused with the same message.
    for (const char* szChunk : {"host.team_gap(0)", "host.team_gap(1e12)"}) {
        SCOPED_TRACE(szChunk);
        EXPECT_NE(ErrorOf(szChunk).find("a position counts from 1"), std::string::npos);
    }
}

TEST_F(ScenarioHostApiTest, AnEffectsLengthAndEndHoldForTheEffectsOfItsFileMadeBeforeAndAfter)
{
    // Made before any setting, so that per-file values are shown to reach effects that already
    // exist as well as later ones.
    IEffect* pBefore = host.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100);
    IEffect* pOther = host.effectMgr.CreateEffect("fx/moon.eff", 0, -1, 0, 0.0f, 100);
    // Both values are keyed by the file path alone, so fx/moon.eff below keeps its defaults.
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'length', 2400) host.effect('fx/star.eff', 'finished', 1)"));
    IEffect* pAfter = host.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100);
    for (IEffect* pEffect : {pBefore, pAfter}) {
        EXPECT_EQ(pEffect->GetLength(), 2400);
        EXPECT_TRUE(pEffect->IsFinished());
    }
    EXPECT_EQ(pOther->GetLength(), 1000);  // the default of any other file
    EXPECT_FALSE(pOther->IsFinished());
    // a length set later leaves the end given before
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'length', 300)"));
    // The new length reaches pAfter while its finished flag stays set, because the two values are
    // stored apart.
    EXPECT_EQ(pAfter->GetLength(), 300);
    EXPECT_TRUE(pAfter->IsFinished());
    // Clearing the flag reaches the earlier effect too.
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'finished', 0)"));
    EXPECT_FALSE(pBefore->IsFinished());
}

TEST_F(ScenarioHostApiTest, AMissingEffectFileGivesNoEffectUntilItIsThereAgain)
{
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'missing', 1)"));
    // With 'missing' set, CreateEffect returns null only for that path; the moon file still gets
    // an effect.
    EXPECT_EQ(host.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100), nullptr);
    EXPECT_NE(host.effectMgr.CreateEffect("fx/moon.eff", 0, -1, 0, 0.0f, 100), nullptr);
    // Setting 'missing' back to 0 lets the path make effects again.
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'missing', 0)"));
    EXPECT_NE(host.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100), nullptr);
}

TEST_F(ScenarioHostApiTest, TheEffectsOfAFileMayNotPlayOrHaveNoPlayingFaceUntilGivenBack)
{
    IEffect* pBefore = host.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100);
    // With 'plays' at 0, PlayEffect answers -1 for star effects; with 'playing_face' at 0,
    // GetEffectFunc gives null for moon effects. Each setting touches only its own file and its
    // own answer.
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'plays', 0) host.effect('fx/moon.eff', 'playing_face', 0)"));
    IEffect* pAfter = host.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100);
    IEffect* pMoon = host.effectMgr.CreateEffect("fx/moon.eff", 0, -1, 0, 0.0f, 100);
    const struct
    {
        const char* szWhat;
        IEffect* pEffect;
        bool bPlays;
        bool bHasFace;
    } kCases[] = {
        {"a star effect made before", pBefore, false, true},
        {"a star effect made after", pAfter, false, true},
        {"a moon effect", pMoon, true, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        // PlayEffect returns -1 when nothing plays, so comparing with -1 turns its answer into the
        // bool the case expects.
        EXPECT_EQ(host.effectMgr.PlayEffect(c.pEffect, 0, 0, 0) != -1, c.bPlays);
        EXPECT_EQ(host.effectMgr.GetEffectFunc(c.pEffect) != nullptr, c.bHasFace);
    }
    // Setting both values back to 1 takes effect for objects already made, as pBefore and pMoon
    // show.
    ASSERT_TRUE(host.RunLua("host.effect('fx/star.eff', 'plays', 1) host.effect('fx/moon.eff', 'playing_face', 1)"));
    EXPECT_NE(host.effectMgr.PlayEffect(pBefore, 0, 0, 0), -1);
    EXPECT_NE(host.effectMgr.GetEffectFunc(pMoon), nullptr);
}

TEST_F(ScenarioHostApiTest, AFiguresActionsIdleActionAndFrameTimesHoldForTheFiguresOfItsClass)
{
    IAvatar* pBefore = host.manager.CreateObject("ActorSystem.Avatar");
    IAvatar* pOther = host.manager.CreateObject("UIPicture");
    // Repeated 'action' calls add to the class's action set, so both 7 and 9 end up present;
    // naming 3 as the idle action does not make it an action. action_frames takes the class, the
    // action, and then each frame's time.
    ASSERT_TRUE(host.RunLua("host.figure('ActorSystem.Avatar', 'action', 7) host.figure('ActorSystem.Avatar', 'action', 9)"
                            " host.figure('ActorSystem.Avatar', 'idle_action', 3)"
                            " host.action_frames('ActorSystem.Avatar', 3, 120, 80, 200)"));
    IAvatar* pAfter = host.manager.CreateObject("ActorSystem.Avatar");
    for (IAvatar* pFigure : {pBefore, pAfter}) {
        SCOPED_TRACE(pFigure->GetId());
        EXPECT_TRUE(pFigure->HasAction(7));
        EXPECT_TRUE(pFigure->HasAction(9));
        EXPECT_FALSE(pFigure->HasAction(3));
        EXPECT_EQ(pFigure->GetIdleAction(), 3);
        // Frames are found for action 3 even though HasAction(3) is false, because the frames and
        // the action set are kept apart.
        IActionFrames* pFrames = pFigure->GetActionFrames(3, 0);
        ASSERT_NE(pFrames, nullptr);
        ASSERT_EQ(pFrames->GetCount(), 3);
        // The times come back in the order given: 120, 80 and 200 at indices 0 to 2.
        EXPECT_EQ((std::vector<int>{pFrames->GetFrameTime(0), pFrames->GetFrameTime(1), pFrames->GetFrameTime(2)}),
                  (std::vector<int>{120, 80, 200}));
        EXPECT_EQ(pFigure->GetActionFrames(7, 0), nullptr);  // an action given no frames has none
    }
    // A figure of another class keeps the defaults: no actions, idle action 0, and no frames.
    EXPECT_FALSE(pOther->HasAction(7));
    EXPECT_EQ(pOther->GetIdleAction(), 0);
    EXPECT_EQ(pOther->GetActionFrames(3, 0), nullptr);
}

TEST_F(ScenarioHostApiTest, WhatTheHostCannotMakeItMakesNoneOf)
{
    const struct Case
    {
        const char* szKind;
        // Answers whether the host can still make one object of this kind at the moment of the
        // call.
        std::function<bool(SimHost&)> madeOne;
    } kCases[] = {
        {"effects", [](SimHost& h) { return h.effectMgr.CreateEffect("fx/star.eff", 0, -1, 0, 0.0f, 100) != nullptr; }},
        {"figures", [](SimHost& h) { return h.manager.CreateObject("ActorSystem.Avatar") != nullptr; }},
        {"factory_objects", [](SimHost& h) { return h.objFactory.GetFactory()->Create("TitlePicture") != nullptr; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szKind);
        // Each kind is first shown to be makeable, so the false below comes from cannot_make and
        // not from a host that never made any.
        ASSERT_TRUE(c.madeOne(host));
        // The kind is spliced into the Lua call as a quoted string; an unknown kind makes the
        // chunk fail, as a later test shows.
        ASSERT_TRUE(host.RunLua(std::string("host.cannot_make('") + c.szKind + "')"));
        EXPECT_FALSE(c.madeOne(host));
    }
}

TEST_F(ScenarioHostApiTest, AnAbsentPartOfTheHostIsNotHandedOut)
{
    // Cases run in list order against one host, and each absence stays in force. The first four
    // lambdas reach through GetMainActor(), so 'main_actor' has to stay after them in the list.
    const struct Case
    {
        const char* szPart;
        std::function<bool(SimHost&)> isThere;
    } kCases[] = {
        {"scene_object", [](SimHost& h) { return h.actorMgr.GetMainActor()->GetSceneObject() != nullptr; }},
        {"model", [](SimHost& h) { return h.actorMgr.GetMainActor()->GetModelObject() != nullptr; }},
        {"status_list", [](SimHost& h) { return h.actorMgr.GetMainActor()->GetStatusList() != nullptr; }},
        {"appearance", [](SimHost& h) { return h.actorMgr.GetMainActor()->GetAppearance() != nullptr; }},
        {"family_data", [](SimHost& h) { return h.kept.family.GetFamilyData() != nullptr; }},
        {"family_self", [](SimHost& h) { return h.kept.family.GetSelf() != nullptr; }},
        {"family_record", [](SimHost& h) { return h.kept.family.GetFamilyRecord() != nullptr; }},
        {"report_panel", [](SimHost& h) { return h.activity.reportGate.GetReportPanel() != nullptr; }},
        {"map_info", [](SimHost& h) { return h.kept.gameMap.GetMapInfo() != nullptr; }},
        {"object_factory", [](SimHost& h) { return h.objFactory.GetFactory() != nullptr; }},
        {"script", [](SimHost& h) { return h.gameUI.GetScript() != nullptr; }},
        {"logger", [](SimHost& h) { return h.kernel.GetLogger() != nullptr; }},
        {"main_actor", [](SimHost& h) { return h.actorMgr.GetMainActor() != nullptr; }},
        {"FamilySystem.Family", [](SimHost& h) { return h.manager.GetModule("FamilySystem.Family") != nullptr; }},
        {"ActorSystem.ActorMgr", [](SimHost& h) { return h.manager.GetModule("ActorSystem.ActorMgr") != nullptr; }},
        {"trace_log", [](SimHost& h) { return h.kernel.GetTraceLog() != nullptr; }},
        {"module_manager", [](SimHost& h) { return h.kernel.GetModuleManager() != nullptr; }},
        {"send_buffer", [](SimHost& h) { return h.loginMgr.GetSendBuffer() != nullptr; }},
        {"item_system", [](SimHost& h) { return h.itemLogic.GetItemSystem() != nullptr; }},
        {"EffectSystem", [](SimHost& h) { return h.manager.GetModuleGroup("EffectSystem") != nullptr; }},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.szPart);
        // Each part is checked present first, so the false after host.absent comes from that call.
        ASSERT_TRUE(c.isThere(host));
        ASSERT_TRUE(host.RunLua(std::string("host.absent('") + c.szPart + "')"));
        EXPECT_FALSE(c.isThere(host));
    }
}

TEST_F(ScenarioHostApiTest, ARefusedShortcutIdGetsNoBarWhileOtherIdsStillDo)
{
    // Refusing id 12 makes CreateShortcut answer -1 for that id only; id 13 still gets a bar.
    ASSERT_TRUE(host.RunLua("host.refuse_shortcut(12)"));
    EXPECT_EQ(host.shortcutMgr.CreateShortcut(12), -1);
    EXPECT_NE(host.shortcutMgr.CreateShortcut(13), -1);
}

TEST_F(ScenarioHostApiTest, AnUnknownNameIsAnErrorThatListsTheNamesWithWhatEachDoes)
{
    const struct
    {
        const char* szChunk;
        const char* szNamed;
        const char* szListed;
    } kCases[] = {
        {"host.effect('fx/star.eff', 'speed', 1)", "host.effect: no name 'speed'", "missing (the file cannot be made (1/0))"},
        {"host.figure('UIPicture', 'pose', 1)", "host.figure: no name 'pose'", "idle_action (its idle action)"},
        {"host.cannot_make('images')", "host.cannot_make: no name 'images'", "figures (the module manager makes no figure"},
        {"host.absent('Nowhere')", "no name 'Nowhere'", "report_panel (the report gate has no report panel)"},
    };
    // Each error names the unknown word and lists the accepted names as 'name (what it does)';
    // only one entry of each list is checked.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szChunk);
        const std::string strError = ErrorOf(c.szChunk);
        // Streaming strError prints the whole message when the search fails.
        EXPECT_NE(strError.find(c.szNamed), std::string::npos) << strError;
        EXPECT_NE(strError.find(c.szListed), std::string::npos) << strError;
    }
}

// "当前无法开启自动战斗" as the transcript prints it, in UTF-8.
const char* const kAutoFightRefused = "\xe5\xbd\x93\xe5\x89\x8d\xe6\x97\xa0\xe6\xb3\x95\xe5\xbc\x80\xe5\x90\xaf\xe8\x87\xaa\xe5\x8a\xa8\xe6\x88\x98\xe6\x96\x97";

// The named-effect control (116) shows fx/star.eff until it ends; the
// player talks to an NPC of the junior PVP camp.
const char* const kModuleDrives = R"(
function setup()
  world.panel_tables()
  host.window_var("widget.116", 301, 1)
  host.window_var("widget.116", 502, "fx/star.eff")
  host.actor(77, 5, "Guide")
  host.actor_set(77, "camp", 49400161)
  host.set("npc", 77)
end
)";

// The family battle's history (message 50, type 11) of a family whose value
// is 1234 and in which the player's is 56.
const char* const kFamilyHistory = R"(
host.family_record(string.rep("\0", 50696) .. world.le(1234, 4))
host.family_self(string.rep("\0", 79) .. world.le(56, 4))
host.set("family", 9)
host.message(50, "\0\0\28\11" .. world.le(3, 2) .. world.le(4, 2) .. world.le(5, 2))
)";

// A scenario of scenarios/ (or the drives above when szShipped is null) with
// the line put first in its setup(), run through hostsim; then the body.
std::string RunWithSetUpLine(const char* szShipped, const std::string& strLine, const std::string& strBody, int& nExit)
{
    // Putting SCENARIO_DIR first on package.path lets require find lib.world and any module that a
    // shipped scenario loads.
    std::string strScenario = std::string("package.path = '") + SCENARIO_DIR + "/?.lua;' .. package.path\n";
    // Without a shipped file, the scenario is lib.world plus kModuleDrives, whose setup() is the
    // one defined above.
    if (szShipped == nullptr) {
        strScenario += "local world = require('lib.world')\n";
        strScenario += kModuleDrives;
    } else {
        // The shipped file is read whole; its text must define setup() with exactly the spelling
        // held in strSetUp.
        std::ifstream file(std::string(SCENARIO_DIR) + "/" + szShipped);
        strScenario.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    const std::string strSetUp = "function setup()";
    // Only the first 'function setup()' is used, and the line goes right after it, so it runs
    // before the rest of setup().
    const size_t nAt = strScenario.find(strSetUp);
    // For example, 'host.team_gap(2)' gives 'function setup() host.team_gap(2)', then a newline
    // and the original body. An empty line adds only ' \n' and leaves setup() unchanged in effect.
    strScenario.insert(nAt + strSetUp.size(), " " + strLine + "\n");
    // The body is appended after the whole scenario, at top level. RunHostsim's exit code goes out
    // through nExit, and its printed output is returned.
    const RunResult result = RunHostsim(strScenario + strBody);
    nExit = result.nExit;
    return result.strOut;
}

// Each value a scenario sets in setup() is there when the modules start
// after it: the module takes the other road, and runs on without a crash.
TEST(ScenarioHostModulesTest, AModuleReadsWhatSetUpGaveTheHostAndTakesItsRoadWithoutAPart)
{
    ScopedWorkDir dir;
    const struct
    {
        const char* szSetUp;
        const char* szShipped;  // null: the drives above
        const char* szBody;
        const char* szWithout;  // a line of the run without the set-up line, gone with it
        const char* szWith;     // a line only the run with it shows, or null
    } kCases[] = {
        // the second mate has no member object: matching does not start
        {"host.team_gap(2)", nullptr, "host.team_mate(11, 'A', 80) host.team_mate(12, 'B', 80) host.event(3100, 9, 0, 119)",
         "send 49 06", "tiptext 0 53000"},
        // without the send buffer no request goes out
        {"host.absent('send_buffer')", nullptr,
         "host.team_mate(11, 'A', 80) host.team_mate(12, 'B', 80) host.event(3100, 9, 0, 119)", "send 49 06", nullptr},
        {"host.effect('fx/star.eff', 'missing', 1)", nullptr, "host.paint(116)", "effect play fx/star.eff", nullptr},
        {"host.cannot_make('effects')", nullptr, "host.paint(116)", "effect play", nullptr},
        // a customized message reported as sent plays its effect on the player's scene object
        {"host.absent('main_actor')", "default.lua", "", "effect TX60_31160.eff on 7001", nullptr},
        {"host.absent('scene_object')", "default.lua", "", "effect TX60_31160.eff on 7001", nullptr},
        // without family data the player counts as in no family
        {"host.absent('family_data')", "familybattle.lua", "", "ui 274 OnShowFamilyBattleRankDialog 2, 1, 0",
         "ui 274 OnShowFamilyBattleRankDialog 2, 1, 1"},
        {"host.absent('FamilySystem.Family')", "familybattle.lua", "", "ui 274 OnShowFamilyBattleRankDialog 2, 1, 0",
         "ui 274 OnShowFamilyBattleRankDialog 2, 1, 1"},
        // a blocking status the player carries keeps the VIP auto-fight off, unless it cannot be asked for
        {"host.absent('status_list')", nullptr, "host.status(3189) lua_SwichAutoFight()", kAutoFightRefused, nullptr},
        {"host.absent('ActorSystem.ActorMgr')", nullptr, "host.status(3189) lua_SwichAutoFight()", kAutoFightRefused,
         nullptr},
        // the family battle's history shows the family's value from its record and the player's from its entry
        {"host.absent('family_record')", nullptr, kFamilyHistory, "ui 277 OnJiaZuZhan_LiShiMessage 1234, 5, 56,",
         "ui 277 OnJiaZuZhan_LiShiMessage 0, 5, 56,"},
        {"host.absent('family_self')", nullptr, kFamilyHistory, "ui 277 OnJiaZuZhan_LiShiMessage 1234, 5, 56,",
         "ui 277 OnJiaZuZhan_LiShiMessage 1234, 5, 0,"},
        // leaving the survivor map asks the player's appearance back to its own
        {"host.absent('appearance')", "survivor.lua", "", "ui 367 OnSurvivorLeaveMap", nullptr},
    };
    // Each case runs the same scenario twice, without and with its set-up line, so any difference
    // between the transcripts comes from that line alone.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szSetUp);
        int nExit = -1;
        const std::string strWithout = RunWithSetUpLine(c.szShipped, "", c.szBody, nExit);
        // Both runs must exit with 0; this is how the cases show that nothing crashes when a part
        // is absent.
        EXPECT_EQ(nExit, 0) << strWithout;
        const std::string strWith = RunWithSetUpLine(c.szShipped, c.szSetUp, c.szBody, nExit);
        EXPECT_EQ(nExit, 0) << strWith;
        // szWithout must appear in the plain run and vanish from the run with the set-up line,
        // which shows that the module took its other road.
        EXPECT_NE(strWithout.find(c.szWithout), std::string::npos) << strWithout;
        EXPECT_EQ(strWith.find(c.szWithout), std::string::npos) << strWith;
        // szWith is optional; when given, it names the line that appears in szWithout's place,
        // such as a family value read as 0.
        if (c.szWith != nullptr) {
            EXPECT_NE(strWith.find(c.szWith), std::string::npos) << strWith;
        }
    }
}

// An effect the scenario ends while a module shows it ends on the module's
// next frame; until then it stays.
TEST(ScenarioHostModulesTest, AnEffectTheScenarioEndsIsTakenOffOnTheNextFrame)
{
    ScopedWorkDir dir;
    int nExit = -1;
    // Painting control 116 starts showing fx/star.eff. Three frames pass with it shown, and then
    // the file is marked finished between printed markers.
    const std::string strOut = RunWithSetUpLine(nullptr, "", R"(
host.paint(116)
host.frames(3)
print("-- ending")
host.effect("fx/star.eff", "finished", 1)
print("-- next frame")
host.frames(1)
print("-- done")
)", nExit);
    EXPECT_EQ(nExit, 0) << strOut;
    // The text after 'as ', up to the line's end, is the effect's handle, and the removal line
    // must carry the same handle.
    const size_t nPlay = strOut.find("effect play fx/star.eff as ");
    ASSERT_NE(nPlay, std::string::npos) << strOut;
    const size_t nHandleAt = nPlay + std::string("effect play fx/star.eff as ").size();
    // For example, 'effect play fx/star.eff as 5' gives 'effect remove 5\n'; the trailing newline
    // keeps 5 from matching 50.
    const std::string strRemove = "effect remove " + strOut.substr(nHandleAt, strOut.find('\n', nHandleAt) - nHandleAt) + "\n";
    const size_t nRemove = strOut.find(strRemove);
    // The removal must fall after '-- next frame' and before '-- done', that is, within the one
    // frame run after the flag was set, not at the moment it was set.
    EXPECT_GT(nRemove, strOut.find("-- next frame")) << strOut;
    EXPECT_LT(nRemove, strOut.find("-- done")) << strOut;
}

}  // namespace
