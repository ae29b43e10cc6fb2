/*
 * Drives the harvest and world-cup activity module through the simulated host and checks what it
 * shows and sends. The tests cover what it looks up and registers at init and drops at release,
 * the map-group countdown and tally panels sent as UI event 399, the int clamp on tallies, the
 * item-event range with its outgoing requests, and silence when host modules are hidden. Each test
 * loads the module through the fixture's Load, which clears the recorder. It then drives the
 * module with EnterMap, LeaveMap, Frames, Event and Message. TakePanel reads and clears the
 * recorder, so each expectation sees only what the steps since the last clear produced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "PBufFixture.h"

namespace {

class PBufActivitiesTest : public PBufFixture
{
};

TEST_F(PBufActivitiesTest, InitialisesThroughTheHostAndDropsItsRegistrationsOnRelease)
{
    // LoadAndInit is called directly rather than Load to keep the IModule, whose id keys the Lua
    // registrations and which Release needs.
    IModule* pModule = LoadAndInit(&CreatePBufActivities, "PBufActivities");
    ASSERT_NE(pModule, nullptr);
    // The look-ups are compared as an ordered vector, so the order in which the module asks the
    // host for these modules is part of what is checked.
    const std::vector<std::string> kLookUps = {"GameUI",      "ActorSystem.ActorMgr", "LoginMgr",
                                               "ItemLogic",   "ResourceMgr",          "RemindSystem"};
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    const std::vector<std::string> kLuaNames = {"lua_HaverstGetReport", "lua_HaverstGetChgReport", "lua_GetScriptReport",
                                                "lua_GetWorldCupData", "lua_SetWorldCupData"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(pModule->GetId()), kLuaNames);
    std::vector<std::pair<int, int>> callbacks;
    for (const auto& cb : host.gameUI.Callbacks())
        callbacks.emplace_back(cb.nKind, cb.nFilter);
    // Each UI callback is filtered on widget 1402, the widget the report tests draw and tip
    // through; kind 10 is the tip callback used there.
    EXPECT_EQ(callbacks, (std::vector<std::pair<int, int>>{{17, 1402}, {31, 1402}, {10, 1402}}));

    std::vector<std::pair<int, int>> rows;
    for (const auto& sub : host.manager.Subscriptions())
        rows.emplace_back(sub.nCategory, sub.nEventId);
    // Subscriptions are compared in order and with duplicates: the pair {2700, 155} is registered
    // twice and both rows must be present.
    const std::vector<std::pair<int, int>> kRows = {{2, 1},      {2, 4},     {2700, 29},  {2600, 1144}, {2200, 14},
                                                    {2200, 12},  {2700, 43}, {2700, 112}, {2700, 155},  {2700, 155},
                                                    {2600, 1301}, {3100, 9}, {2700, 15},  {2700, 2708}};
    EXPECT_EQ(rows, kRows);

    const int nId = pModule->GetId();
    // Release must undo every registration and reset the singleton pointer, so a later LoadAndInit
    // starts from a fresh instance.
    host.Release(pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
    EXPECT_TRUE(host.gameUI.Callbacks().empty());
    EXPECT_EQ(CPBufActivities::GetSingletonPtr(), nullptr);
}

TEST_F(PBufActivitiesTest, CountsDownThreeMinutesInMapGroup38)
{
    // With GameLogic hidden there is no elapsed time to take off, so the countdown starts from the
    // full 180000 ms.
    host.manager.HideHostModule("GameLogic");
    Load();
    host.EnterMap(380001);
    // Entering sends the group header with 1 in its second field (leaving uses 2) and the
    // countdown row at 180000 ms, which is three minutes.
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"-1, 1, 38, 1", "2, 1, 180000, 0"}));
    host.Frames(1, 1000);
    // Periodic updates are formatted without spaces after the commas, unlike the row sent on
    // entering, so the exact strings differ by path.
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"2,1,179000,0"});
    // A 200000 ms frame passes the 179000 ms left; the remaining time is clamped to 0 and one
    // final stopped row is sent.
    host.Frames(1, 200000);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"2,0,0,0"});
    host.Frames(1, 1000);
    // Once the countdown has reached zero, further frames send nothing.
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, CountdownTakesOffTheGameLogicTimeAndStopsOnLeaving)
{
    // GameLogic's elapsed time is taken off the start: 180000 - 30000 = 150000 ms.
    host.kept.gameLogic.nElapsedTime = 30000;
    Load();
    host.EnterMap(380002);
    EXPECT_EQ(Panel().back(), "2, 1, 150000, 0");
    host.recorder.Clear();
    host.LeaveMap(380002);
    // Leaving sends the header with 2 and a stopped countdown row; the frame after it shows that
    // the countdown no longer ticks.
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"-1, 2, 38, 1", "2, 0, 0, 0"}));
    host.Frames(1, 1000);
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, LeavingAMapGroupClearsItsPanel)
{
    Load();
    // Each group clears its own set of rows on leaving; group 28 clears two kind-3 rows and group
    // 0 sends only its header.
    const struct { int nMapId; std::vector<std::string> panel; } kCases[] = {
        {250001, {"-1, 2, 25, 1", "12, 0, 0, 0, 0, 0", "4, 0, 0, 0, 0, 0"}},
        {370001, {"-1, 2, 37, 1", "12, 0, 0, 0, 0, 0", "5, 0, 0, 0, 0, 0"}},
        {130001, {"-1, 2, 13, 1", "13, 0, 0, 0, 0, 0"}},
        {470001, {"-1, 2, 47, 1", "15, 0, 0, 0, 0, 0"}},
        {280001, {"-1, 2, 28, 1", "3, 0, 0, 0", "3, 3, 0, 0"}},
        {10000, {"-1, 2, 0, 1"}},  // map ids up to 10000 are group 0
        {10001, {"-1, 2, 1, 1"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        host.LeaveMap(c.nMapId);
        // TakePanel clears the recorder after each case, so one case's rows never leak into the
        // next.
        EXPECT_EQ(TakePanel(), c.panel);
    }
}

TEST_F(PBufActivitiesTest, Group25TallyShowsTheTotalAgainstTheAnnouncedTarget)
{
    Load();
    host.EnterMap(250001);
    host.recorder.Clear();
    // Before any target is announced, the tally row carries the running total alone: 500.
    host.Event(2600, 1144, 500);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"12, 1, 500, 0, 0"});

    // The state check only gates the panel, so the total becomes 500 + 100 = 600 with nothing
    // shown.
    host.gameUI.SetState("loading");  // the panel is not up: the total still grows
    host.Event(2600, 1144, 100);
    EXPECT_TRUE(TakePanel().empty());
    host.gameUI.SetState("GAMEUI");   // the state name is compared ignoring case

    // A type-4 notice sets the target from list1 and adds list2 to the total: 600 + 200 = 800
    // against 1000. The call returns 1.
    EXPECT_EQ(Notice(4, {1000}, {200}), 1);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 800, 1000, 0, 0"}));
    // 800 + 50 = 850, still against the target of 1000 kept from the notice.
    host.Event(2600, 1144, 50);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 850, 1000, 0, 0"}));

    // A notice without a target keeps the earlier one.
    Notice(4, {}, {10});
    // The empty list1 leaves the target at 1000, while list2 still adds its value: 850 + 10 = 860.
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 860, 1000, 0, 0"}));
    // A zero in list1 with nothing to add produces no panel rows.
    Notice(4, {0}, {});
    EXPECT_TRUE(TakePanel().empty());
}

TEST_F(PBufActivitiesTest, TalliesStopAtTheIntRangeInsteadOfWrapping)
{
    Load();
    host.EnterMap(250001);
    // The notice alone brings the total to 2147483000 against a target of 1.
    Notice(4, {1}, {2147483000});
    host.recorder.Clear();
    // 2147483000 + 1000 would pass 2147483647, so the total stops at INT_MAX rather than wrapping
    // negative.
    host.Event(2600, 1144, 1000);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 2147483647, 1, 0, 0"}));
}

TEST_F(PBufActivitiesTest, Group37ExperienceOnlyAddsUp)
{
    Load();
    host.EnterMap(370001);
    host.recorder.Clear();
    host.Event(2600, 1144, 500);
    // In group 37 neither a positive nor a negative experience event fires a panel row once the
    // recorder has been cleared after entering.
    host.Event(2600, 1144, -5);
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, ItemEventsTakeTheirRangeAndSendTheirRequests)
{
    Load();
    // Values 66099 and 66199 sit just outside the accepted range and return 0. Only some accepted
    // values send a request.
    const struct { int nValue; int nResult; const char* szSent; } kCases[] = {
        {66101, 1, "43 02 19 00"},
        {66102, 1, "43 02 25 00"},
        {66108, 1, "43 02 1c 00"},
        {66104, 1, nullptr},
        {66198, 1, nullptr},
        {66099, 0, nullptr},
        {66199, 0, nullptr},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nValue);
        host.recorder.Clear();
        EXPECT_EQ(host.Event(2600, 1301, c.nValue), c.nResult);
        // Sent(3) formats each sent message as its id followed by its first three body bytes in
        // hex.
        EXPECT_EQ(Sent(3), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(PBufActivitiesTest, WorksWithoutAnyHostModule)
{
    // GameLogic and NPCSystem are hidden too, although they are not among the init look-ups, so
    // the paths that fetch them later are covered as well.
    for (const char* szName : {"GameUI", "ActorSystem.ActorMgr", "LoginMgr", "ItemLogic", "ResourceMgr", "RemindSystem",
                               "GameLogic", "NPCSystem"})
        host.manager.HideHostModule(szName);
    // Load still succeeds with every host module hidden; the steps below must then run without
    // sending, showing or tipping anything.
    Load();
    host.EnterMap(380001);
    host.Frames(2, 1000);
    StatusMsg(3304, 3);
    Notice(3, {1, 2, 3, 4}, {5});
    host.Message(43, {0, 0, 22, 1});
    host.Message(15, {45, 0, 3, 0, 0, 0, 0});
    EXPECT_EQ(host.Event(2600, 1301, 66101), 0);
    // The world-cup page event returns 1 even without host modules, while the item event above
    // returns 0.
    EXPECT_EQ(host.Event(3100, 9, 0, 166), 1);
    EXPECT_EQ(WorldCupReply(6), 1);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

}  // namespace
