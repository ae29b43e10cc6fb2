/*
 * Tests the setup() phase of a scenario run: RunScenarioFile runs scenario.lua on the fixture's
 * host, and a callback stands in for starting the modules. The fixture keeps a Lua list of step
 * names, so the order of setup(), the start and the scenario's own lines can be read back as one
 * string. Each test writes a scenario, runs it, then checks that string, how many times the
 * modules started, the recorder's error lines and the host's state.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>
#include "HostTest.h"
#include "hostsim/ScenarioApi.h"

namespace {

// A scenario run whose "modules" are a line in the run's log, so that when
// they start, and how often, can be read next to what the scenario did.
class ScenarioSetupTest : public HostTest
{
protected:
    // The scenario API is registered first, and only then are the global steps table and step()
    // defined; step() appends each name in call order for Steps() to join.
    void SetUp() override
    {
        RegisterScenarioApi(host);
        ASSERT_TRUE(host.RunLua("steps = {} function step(s) steps[#steps + 1] = s end"));
    }

    // Returns RunScenarioFile's result: true for a scenario that ran cleanly, false once any Lua
    // error was raised, as the tests below expect.
    bool Run(const std::string& strScenario)
    {
        std::ofstream("scenario.lua") << strScenario;
        // The callback counts each start and logs 'start', so a test can check both when the
        // modules start and how often; lua_Module_Ready, defined only here, plays a function that
        // a module registers.
        return RunScenarioFile(host, "scenario.lua", [this] {
            ++nStarts;
            host.RunLua("step('start')");
            // what a module registers at init is there for the scenario
            host.RunLua("function lua_Module_Ready() return 7 end");
        });
    }

    std::string Steps()
    {
        // Joins the steps with single spaces; for example, {'a', 'setup', 'start'} gives "a setup
        // start".
        return host.EvalLua("table.concat(steps, ' ')").strText;
    }

    // Tests that run more than one scenario set this back to 0 before each Run, and every test
    // expects it to be 1 afterwards.
    int nStarts = 0;
};

TEST_F(ScenarioSetupTest, SetupRunsFirstAndTheModulesStartAtTheFirstCallThatNeedsThem)
{
    const struct
    {
        const char* szPlay;
        const char* szSteps;
    } kCases[] = {
        {"step('a') host.set('silver', 1) host.tick(5) step('b') host.event(2200, 14)", "a b setup start"},
        {"host.message(3, '')", "setup start"},
        {"host.frames(1, 16)", "setup start"},
        {"host.enter_map(1)", "setup start"},
        {"host.leave_map(1)", "setup start"},
        {"host.draw(1, 0)", "setup start"},
        {"host.paint(1)", "setup start"},
        {"host.tip(1, 0)", "setup start"},
        {"step('a') step(tostring(lua_Module_Ready()))", "a setup start 7"},  // a module's function
        {"step('a')", "a setup start"},                                         // the end of the chunk
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szPlay);
        // Clears lua_Module_Ready as well as the steps, because the previous case's start defined
        // it; without this, the module-function case would find the old function and would not
        // start the modules itself.
        host.RunLua("steps = {} lua_Module_Ready = nil");
        nStarts = 0;
        EXPECT_TRUE(Run(std::string("function setup() step('setup') end\n") + c.szPlay + "\nhost.frames(1, 16)\n"));
        EXPECT_EQ(Steps(), c.szSteps);
        EXPECT_EQ(nStarts, 1);
    }
}

// The scenario's setup() is made only of host.* calls that store state and logs no step. Each
// EXPECT below reads one of those values back from the host's C++ objects.
TEST_F(ScenarioSetupTest, TheSetUpCallsGiveTheHostWhatTheModulesReadBeforeTheyExist)
{
    ASSERT_TRUE(Run("function setup()\n"
                    "  host.set('silver', 5000) host.attr(104, 3)\n"
                    "  host.add_record('ResBin\\\\Pxm\\\\q.bin', 8, 'question')\n"
                    "  host.add_table_record(97, 4, 'abcd') host.add_table(104, 161)\n"
                    "  host.image_size('a.gsa', 5, 6) host.server_time(1000) host.tick(2000) host.ui_state('login')\n"
                    "  host.wall_time(3000) host.cursor(1, 2) host.key(17, true)\n"
                    "  host.reputation(3, 120, 1) host.item_name(50001, 'Jade')\n"
                    "  host.window_var('Root.Bag', 10, 4) host.window_rect('Root.Bag', 1, 2, 3, 4)\n"
                    "  host.window_bounds('Root.Bag', 5, 6, 7, 8) host.focus_window('Root.Bag') host.status(310, 9)\n"
                    "  host.family_record('F') host.family_self('S') host.participant_text(3, 'gate')\n"
                    "  host.attr_name(4, 'Str') host.item_record(601, 'r') host.locate_item(602, 1, 2)\n"
                    "  host.found_item(58, 245, 7, 3) host.actor_template(79, 't') host.map_record(5, 'm')\n"
                    "  host.role_text(7, 'Lin') host.role_by_name('Lin', 7) host.role_by_pair(1, 2, 7) host.pet(12)\n"
                    "  host.picture(42, 'head42.gsa') host.status_param(310, 1, 4) host.state(7, 1) host.state_test(4, 0)\n"
                    "  host.window_flags('Root.Bag', 2) host.window_checked('Root.Bag', 1)\n"
                    "  host.screen_rect(1, 2, 3, 4) host.map_position(4, 5, 18) host.kind_name(3, 'K')\n"
                    "  host.zone_name(3, 'Z') host.server_name(3, 'S') host.item_model(50001, 12)\n"
                    "  host.image_frames('a.gsa', 3) host.missing_image('b.gsa') host.gender_lock_text('locked')\n"
                    "  host.actor(42, 9001, 'Mei') host.actor_set(42, 'x', 5) host.actor_attr(42, 103, 61)\n"
                    "end\n"));
    // setup() logs nothing, so the only step is the callback's 'start'.
    EXPECT_EQ(Steps(), "start");
    EXPECT_EQ(host.itemLogic.GetSilverNotes(), 5000u);
    // In the scenario, the C++ literal '\\\\' becomes the Lua escape '\\', which is one backslash,
    // so the stored path matches this ResBin\Pxm\q.bin.
    EXPECT_NE(host.recordLoader.LoadTable("ResBin\\Pxm\\q.bin"), nullptr);
    EXPECT_EQ(host.resourceMgr.GetRowCount(97), 1);
    ASSERT_NE(host.resourceMgr.GetTable(104), nullptr);
    // add_table_record gave table 97 one row, and add_table made table 104 with no rows.
    EXPECT_EQ(host.resourceMgr.GetRowCount(104), 0);
    EXPECT_EQ(host.ServerTime(), 1000);
    EXPECT_EQ(host.WallTime(), 3000);
    EXPECT_EQ(host.roleData.GetRepuValues()[3], 120);
    EXPECT_STREQ(host.itemLogic.GetItemName(50001), "Jade");
    SimWindow& bag = host.gameUI.Window("Root.Bag");
    EXPECT_EQ(bag.vars[10].dValue, 4);
    EXPECT_EQ(bag.rect.w, 3);
    EXPECT_EQ(bag.bounds.w, 7);
    EXPECT_EQ(host.gameUI.focusWindow.strName, "Root.Bag");
    EXPECT_EQ(host.actorMgr.mainActor.statusList.statuses[310].nValue, 9);
    EXPECT_EQ(host.kept.family.familyRecord[0], 'F');
    EXPECT_EQ(host.kept.family.selfRecord[0], 'S');
    EXPECT_EQ(host.kept.participant.mapGroupTexts[3], "gate");
    EXPECT_EQ(host.itemLogic.attrNames[4], "Str");
    EXPECT_EQ(host.itemLogic.itemRecords[601].size(), 1u);
    EXPECT_EQ(host.itemLogic.located[602].nSlot, 2);
    EXPECT_EQ(host.itemLogic.bagItems[std::make_pair(58, 245)].size(), 1u);
    EXPECT_EQ(host.resourceMgr.actorTemplates[79][0], 't');
    EXPECT_EQ(host.resourceMgr.mapRecords[5][0], 'm');
    EXPECT_EQ(host.infoSystem.roleTexts[7], "Lin");
    EXPECT_EQ(host.infoSystem.roleIdsByName["Lin"], 7);
    EXPECT_EQ(host.infoSystem.roleIdsByPair[std::make_pair(1, 2)], 7);
    EXPECT_TRUE(host.activity.petLogic.bHasPet);
    EXPECT_NE(host.itemLogic.pictures[42], nullptr);
    EXPECT_EQ(host.actorMgr.mainActor.statusList.statuses[310].params[1], 4);
    EXPECT_EQ(host.actorMgr.mainActor.statusList.states.count(7), 1u);
    EXPECT_EQ(host.actorMgr.mainActor.statusList.stateAnswers[4], 0);
    EXPECT_EQ(bag.uFlags, 2u);
    EXPECT_TRUE(bag.bChecked);
    EXPECT_EQ(host.kept.screenInfo.rect.w, 3);
    EXPECT_EQ(host.positionQuery.answers[std::make_pair(4, 5)], 18);
    EXPECT_EQ(host.loginMgr.kindNames[3], "K");
    EXPECT_EQ(host.loginMgr.zoneNames[3], "Z");
    EXPECT_EQ(host.loginMgr.serverNames[3], "S");
    EXPECT_EQ(host.loginMgr.itemModels[50001], 12);
    EXPECT_EQ(host.images.frameCounts["a.gsa"], 3);
    EXPECT_EQ(host.images.missing.count("b.gsa"), 1u);
    EXPECT_EQ(host.actorMgr.mainActor.strGenderLockText, "locked");
    // actor_set(42, 'x', 5) is read back as the actor's nX field.
    EXPECT_EQ(host.actorMgr.actors.at(42)->nX, 5);
    EXPECT_EQ(host.actorMgr.actors.at(42)->attrs[103], 61);
}

// step('play') runs first and host.event then fails inside setup(), so 'not reached' is never
// logged, yet the modules still start once afterwards.
TEST_F(ScenarioSetupTest, ACallThatNeedsTheModulesIsAnErrorInsideSetupThatSaysSo)
{
    EXPECT_FALSE(Run("function setup() step('setup') host.event(2200, 14) step('not reached') end\n"
                     "step('play')\n"));
    EXPECT_EQ(Steps(), "play setup start");
    EXPECT_EQ(nStarts, 1);
    ASSERT_EQ(host.gameUI.LuaErrors(), 1);
    // The error text names the call that was refused and lists calls that need the modules, such
    // as host.frames; host.set, which works in setup(), must not be among them.
    const std::string strTranscript = host.recorder.lines.back();
    EXPECT_NE(strTranscript.find("host.event cannot run in setup()"), std::string::npos) << strTranscript;
    for (const char* szDriveCall : {"host.message", "host.frames", "host.draw", "host.answer_confirm"})
        EXPECT_NE(strTranscript.find(szDriveCall), std::string::npos) << szDriveCall;
    EXPECT_EQ(strTranscript.find("host.set"), std::string::npos) << "host.set works in setup()";
}

// Whichever call started the modules, a failing setup() is named as the
// place of its error, and the scenario goes no further.
TEST_F(ScenarioSetupTest, AFailingSetupIsLabelledSetupWhicheverCallStartedTheModules)
{
    // Each case pairs a setup() that raises an error with a different call that starts it.
    const struct
    {
        const char* szPlay;
        const char* szSteps;
    } kCases[] = {
        {"host.frames(1, 16) step('after')", "start"},       // a host call
        {"step(tostring(no_such)) step('after')", "start"},  // an undefined global
        {"step('after')", "after start"},                    // the end of the chunk
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szPlay);
        // The recorder is cleared for each case, so the check below sees only that case's error
        // line.
        host.RunLua("steps = {}");
        host.recorder.Clear();
        nStarts = 0;
        EXPECT_FALSE(Run(std::string("function setup() error('broken') end\n") + c.szPlay + "\n"));
        EXPECT_EQ(host.recorder.lines, std::vector<std::string>{"luaerror setup: scenario.lua:1: broken"});
        // For host.frames or an undefined global, setup() fails and the scenario stops before
        // 'after', giving "start"; with only step('after'), that step runs before setup(), giving
        // "after start".
        EXPECT_EQ(Steps(), c.szSteps);
        EXPECT_EQ(nStarts, 1);
    }
}

// A pcall around the call that started the modules gets a text that says
// so; the scenario goes on, and the run still fails.
TEST_F(ScenarioSetupTest, APcallAroundAFailingSetupGetsATextThatPointsAtItsError)
{
    // pcall catches the error from host.frames, so the scenario keeps going; Run still returns
    // false because setup() failed.
    EXPECT_FALSE(Run("function setup() error('broken') end\n"
                     "local ok, err = pcall(host.frames, 1, 16) step(tostring(ok)) step(err) step('after')\n"));
    EXPECT_EQ(host.recorder.lines, std::vector<std::string>{"luaerror setup: scenario.lua:1: broken"});
    // The text pcall receives points at the luaerror line rather than repeating the error, and the
    // recorder holds that line only once.
    EXPECT_EQ(Steps(), "start false setup() failed (its luaerror line says why) after");
    EXPECT_EQ(nStarts, 1);
}

// A module's Lua function is looked for in setup() before any module exists;
// the error says so rather than reading as a typo.
TEST_F(ScenarioSetupTest, AModulesFunctionCalledInSetupIsAnErrorThatSaysItExistsOnceSetupReturns)
{
    // setup() calls lua_Module_Ready before the start callback has defined it.
    EXPECT_FALSE(Run("function setup() lua_Module_Ready() end\nstep(tostring(lua_Module_Ready()))\n"));
    EXPECT_EQ(nStarts, 1);
    ASSERT_EQ(host.recorder.lines.size(), 1u);
    const std::string& strLine = host.recorder.lines[0];
    // rfind at position 0 checks that the line starts with Lua's usual nil-call message; the hint
    // about setup() comes after it.
    EXPECT_EQ(strLine.rfind("luaerror setup: scenario.lua:1: attempt to call global 'lua_Module_Ready' (a nil value)", 0), 0u)
        << strLine;
    EXPECT_NE(strLine.find("exist once setup() returns"), std::string::npos) << strLine;
}

// The modules exist after a failed scenario too, so that they are released as usual.
TEST_F(ScenarioSetupTest, AScenarioThatFailsBeforeTheModulesStartStillStartsThemOnce)
{
    // The error comes after step('a') in the scenario's own code; setup() and the start still run
    // afterwards, giving "a setup start".
    EXPECT_FALSE(Run("function setup() step('setup') end\nstep('a') error('boom')\n"));
    EXPECT_EQ(Steps(), "a setup start");
    EXPECT_EQ(nStarts, 1);
}

TEST_F(ScenarioSetupTest, AScenarioWithoutSetupReadsUndefinedGlobalsAsNilOnceTheModulesExist)
{
    // Without setup(), host.frames starts the modules and the undefined global is then read as nil
    // rather than raising an error.
    EXPECT_TRUE(Run("host.frames(1, 16)\nstep(tostring(no_such_global))\n"));
    EXPECT_EQ(Steps(), "start nil");
    EXPECT_EQ(nStarts, 1);
    // the globals are plain again after the run
    EXPECT_EQ(host.EvalLua("getmetatable(_G)").eType, LuaValue::kNil);
}

}  // namespace
