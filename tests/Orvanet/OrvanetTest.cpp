/*
 * These tests load the Orvanet core into a simulated host and check what its Init does with the
 * host: which modules it looks up and in what order, which events it subscribes to, and what its
 * getters return. They also check what it logs when a module, the module manager or a badge image
 * is missing, the clock it gives the date records, the script function it registers and removes,
 * and its map-group and record-table queries. Each test builds its host through the HostTest
 * fixture, except the required-modules test, which makes a fresh SimHost for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/DateTime.h"
#include "HostTest.h"
#include "hostsim/SimVelmark.h"

namespace {

// Reduces the recorder's log entries to their texts, so a whole run's output can be compared with
// one vector.
std::vector<std::string> LogLines(const Recorder& recorder)
{
    std::vector<std::string> lines;
    for (const LogLine& log : recorder.logs)
        lines.push_back(log.strText);
    return lines;
}

// Builds the text the core logs when an assertion fails, keyed by the position it reports, so
// expected failures can be listed exactly.
std::string AssertLine(int nLine)
{
    return "Assert File:GameLogic/Orvanet/Orvanet Line:" + std::to_string(nLine);
}

class OrvanetTest : public HostTest
{
protected:
    // The achievement module lives in the other library; a recording one stands in for it.
    void AddVelmark() { host.manager.AddHostModule("Velmark", &velmark); }
    // Reads the core's singleton, so it is null before Load and again after Release.
    COrvanet* Core() { return COrvanet::GetSingletonPtr(); }

    // A member, so the address handed to the host by AddVelmark stays valid for the whole test.
    SimVelmark velmark;
};

TEST_F(OrvanetTest, LooksUpItsHostModulesInOrderWithTheirNames)
{
    LoadAndInit(&CreateOrvanet, "Orvanet");
    // The PVP matching and the preview board look up their own modules afterwards.
    const std::vector<std::string> lookUps = host.manager.LookUps();
    // Guards the slice below, which would read past the end if fewer than 33 look-ups happened.
    ASSERT_GE(lookUps.size(), 33u);
    // Order matters and repeats count: "Display" is looked up twice and appears twice.
    EXPECT_EQ(std::vector<std::string>(lookUps.begin(), lookUps.begin() + 33), (std::vector<std::string>{
        "GameUI", "InfoSystem", "SceneSystem.SceneMgr", "LoginMgr", "ActorSystem.ActorMgr", "ResourceMgr",
        "RemindSystem", "PWorldSystem.Estimation", "Display", "EffectMgr", "EffectSystem.EffectBinder",
        "TimeSystem.Clock", "Display", "ScreenInfo", "ItemSystem", "ItemLogic", "Sync", "NetSender",
        "PWorldSystem.PWorldNotice", "GameLogic", "TeamSystem.TeamLogic", "RelationSystem.BosomBuddyUILogic",
        "AutoNavi", "GameMap", "FamilySystem.Participant", "RideSystem", "InputMgr", "Script", "ZephTalkSystem",
        "FileSystem", "FamilySystem.Family", "Velmark", "Device"}));
}

TEST_F(OrvanetTest, GettersAreNullBeforeInitAndThenGiveTheFaceEachMemberNeeds)
{
    // Load without Init: only the kernel is known at this point, so every module getter must still
    // be null.
    host.Load(&CreateOrvanet, "Orvanet");
    COrvanet* pCore = Core();
    ASSERT_NE(pCore, nullptr);
    EXPECT_EQ(pCore->GetGameUI(), nullptr);
    EXPECT_EQ(pCore->GetActorMgr(), nullptr);
    EXPECT_EQ(pCore->GetDevice(), nullptr);
    EXPECT_EQ(pCore->GetKernel(), &host.kernel);

    host.Init(pCore);
    // Some faces are owned by the host's kept set rather than by the host itself.
    auto& kept = host.kept;
    EXPECT_EQ(pCore->GetGameUI(), &host.gameUI);
    EXPECT_EQ(pCore->GetInfoSystem(), &host.infoSystem);
    EXPECT_EQ(pCore->GetLoginMgr(), &host.loginMgr);
    EXPECT_EQ(pCore->GetRemindSystem(), &host.remind);
    EXPECT_EQ(pCore->GetResourceMgr(), &host.resourceMgr);
    EXPECT_EQ(pCore->GetItemLogic(), &host.itemLogic);
    EXPECT_EQ(pCore->GetItemSystem(), &kept.itemSystem);
    EXPECT_EQ(pCore->GetDisplay(), &host.display);
    EXPECT_EQ(pCore->GetScript(), &host.gameUI.Script());
    EXPECT_EQ(pCore->GetTeamLogic(), &kept.teamLogic);
    EXPECT_EQ(pCore->GetFileSystem(), &host.fileSystem);
    EXPECT_EQ(pCore->GetRideSystem(), &kept.rideSystem);
    EXPECT_EQ(pCore->GetGameLogic(), &kept.gameLogic);
    EXPECT_EQ(pCore->GetBosomBuddyUILogic(), &kept.bosomBuddy);
    EXPECT_EQ(pCore->GetZephTalkSystem(), &kept.zephTalk);
    EXPECT_EQ(pCore->GetParticipantInfoModule(), &kept.participant);
    EXPECT_EQ(pCore->GetFamilyBattleSource(), &kept.family);
    EXPECT_EQ(pCore->GetEstimationHelperModule(), &kept.estimation);
    EXPECT_EQ(pCore->GetNetSender(), &host.netSender);
    // second faces
    EXPECT_EQ(pCore->GetActorMgr(), static_cast<IActorMgr*>(&host.actorMgr));
    EXPECT_EQ(pCore->GetEffectMgr(), static_cast<IEffectMgr*>(&host.effectMgr));
    EXPECT_EQ(pCore->GetEffectBinder(), static_cast<IEffectBinder*>(&host.effectBinder));
    EXPECT_EQ(pCore->GetSync(), static_cast<ISync*>(&host.sync));
    EXPECT_EQ(pCore->GetScreenInfoModule(), static_cast<IScreenInfo*>(&kept.screenInfo));
    EXPECT_EQ(pCore->GetGameMap(), static_cast<IGameMap*>(&kept.gameMap));
    EXPECT_EQ(pCore->GetInputMgr(), static_cast<IInputMgr*>(&kept.inputMgr));
    EXPECT_EQ(pCore->GetDevice(), static_cast<IDevice*>(&kept.device));
}

TEST_F(OrvanetTest, AHiddenHostModuleStaysNullAndItsLookUpStillHappens)
{
    host.manager.HideHostModule("ActorSystem.ActorMgr");
    host.manager.HideHostModule("Device");
    LoadAndInit(&CreateOrvanet, "Orvanet");
    EXPECT_EQ(Core()->GetActorMgr(), nullptr);
    EXPECT_EQ(Core()->GetDevice(), nullptr);
    // With no actor manager there is no map id to read, so the map group falls back to 0.
    EXPECT_EQ(Core()->GetCurMapGroup(), 0);
    // 33 of the core, 6 of the PVP matching up to the actor manager, 5 of the preview board
    EXPECT_EQ(host.manager.LookUps().size(), 44u);
}

TEST_F(OrvanetTest, SubscribesItsRowsInTableOrder)
{
    IModule* pCore = host.Load(&CreateOrvanet, "Orvanet");
    std::vector<std::pair<int, int>> rows;
    // Only rows carrying the core's own module id are kept, so subscriptions made by its members
    // do not enter the comparison.
    for (const auto& sub : host.manager.Subscriptions())
        if (sub.nModuleId == pCore->GetId())
            rows.emplace_back(sub.nCategory, sub.nEventId);
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{
        {2, 1}, {2, 4}, {2700, 43}, {2700, 15}, {3100, 2}, {3200, 4}, {4300, 2}, {4300, 3}, {4300, 8},
        {2200, 14}, {2200, 12}, {2600, 1142}, {4300, 5}, {2700, 16}, {5400, 2}, {5400, 4}, {2600, 1144}, {3500, 6},
        {2700, 118}, {2700, 112}, {2700, 160}, {2700, 62}, {2700, 50}, {2700, 41}, {4900, 5}, {3100, 9}, {2700, 124}, {3300, 17},
        {5900, 2}, {3100, 21}, {5700, 5705}, {3900, 3}, {2700, 117}, {2600, 1815}, {4300, 9}, {2700, 27}, {2700, 52}, {2700, 19}, {3500, 101},
        {2700, 49}, {2700, 3}, {2600, 1818}, {2600, 1816}, {2700, 32},
        {3300, 5}, {3300, 12}, {2700, 8},
        {2900, 21}, {2700, 2709}, {3300, 20}}));
}

TEST_F(OrvanetTest, WithEveryHostModuleInitLogsNothing)
{
    AddVelmark();
    LoadAndInit(&CreateOrvanet, "Orvanet");
    // gtest builds the streamed message only when the check fails, so logs[0] is read only when a
    // log exists.
    EXPECT_TRUE(host.recorder.logs.empty()) << host.recorder.logs[0].strText;
}

TEST_F(OrvanetTest, MissingParticipantAndFamilySourcesEachLeaveTheirLine)
{
    AddVelmark();
    host.manager.HideHostModule("FamilySystem.Participant");
    host.manager.HideHostModule("FamilySystem.Family");
    LoadAndInit(&CreateOrvanet, "Orvanet");
    // Each hidden source leaves its own line, in the order the core looks them up.
    EXPECT_EQ(LogLines(host.recorder), (std::vector<std::string>{AssertLine(419), AssertLine(422)}));
}

// Each case needs a host of its own, so this test makes them itself.
TEST(OrvanetRequiredModulesTest, AnyMissingRequiredModuleLeavesOneLineAndInitGoesOn)
{
    // Hiding any one of these 17 names must give the same single failed assertion and still let
    // Init return 0.
    const char* const kRequired[] = {
        "GameUI", "InfoSystem", "SceneSystem.SceneMgr", "EffectMgr", "EffectSystem.EffectBinder", "TimeSystem.Clock",
        "LoginMgr", "PWorldSystem.Estimation", "ActorSystem.ActorMgr", "ResourceMgr", "Display", "RemindSystem",
        "ScreenInfo", "ItemLogic", "Sync", "Velmark", "ZephTalkSystem",
    };
    for (const char* szName : kRequired) {
        SCOPED_TRACE(szName);
        // A fresh host per name keeps hidden modules and recorded logs from leaking into the next
        // case.
        SimHost host;
        SimVelmark velmark;
        host.manager.AddHostModule("Velmark", &velmark);
        host.manager.HideHostModule(szName);
        IModule* pCore = host.Load(&CreateOrvanet, "Orvanet");
        ASSERT_NE(pCore, nullptr);
        EXPECT_EQ(host.Init(pCore), 0);
        std::vector<std::string> expected{AssertLine(587)};
        // Display is also needed for the badge images, so hiding it adds that failure ahead of the
        // common one.
        if (std::string(szName) == "Display")
            expected.insert(expected.begin(), AssertLine(428));  // no display, no badge images
        EXPECT_EQ(LogLines(host.recorder), expected);
        // the core's own look-ups all happen, up to its last
        ASSERT_GE(host.manager.LookUps().size(), 33u);
        // Index 32 is the last of the core's 33 look-ups, proving the walk went on past the
        // missing module.
        EXPECT_EQ(host.manager.LookUps()[32], "Device");
    }
}

TEST_F(OrvanetTest, InitMakesTheThreeBadgeImagesForTheDisplay)
{
    AddVelmark();
    LoadAndInit(&CreateOrvanet, "Orvanet");
    const auto& all = host.images.Images();
    ASSERT_GE(all.size(), 3u);
    // The assertion above guarantees three images exist before the first three are taken.
    const std::vector<SimImage*> images{all[0].get(), all[1].get(), all[2].get()};  // the evaluation screen's follow
    EXPECT_EQ(images[0]->strPath, "res/uires/PWorld/BadgeOneDigit.gsa");
    EXPECT_EQ(images[1]->strPath, "res/uires/PWorld/BadgeTwoDigits.gsa");
    EXPECT_EQ(images[2]->strPath, "res/uires/PWorld/BadgeMoreDigits.gsa");
    for (const auto& pImage : images)
        EXPECT_EQ(pImage->pDisplay, static_cast<IDisplay*>(&host.display));
    EXPECT_TRUE(host.recorder.logs.empty());
}

TEST_F(OrvanetTest, AnyBadgeImageMissingLeavesOneLine)
{
    AddVelmark();
    host.images.missing = {"res/uires/PWorld/BadgeTwoDigits.gsa", "res/uires/PWorld/BadgeMoreDigits.gsa"};
    LoadAndInit(&CreateOrvanet, "Orvanet");
    // The one image that exists is still made once; two missing images still produce only one log
    // line.
    EXPECT_EQ(host.images.LiveCount("res/uires/PWorld/BadgeOneDigit.gsa"), 1);
    EXPECT_EQ(LogLines(host.recorder), std::vector<std::string>{AssertLine(428)});
}

TEST_F(OrvanetTest, InitWithoutUIModuleRegistersNothingAndReleasesQuietly)
{
    AddVelmark();
    host.manager.HideHostModule("GameUI");
    IModule* pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
    EXPECT_TRUE(host.gameUI.LuaNamesOf(pCore->GetId()).empty());
    EXPECT_EQ(LogLines(host.recorder), std::vector<std::string>{AssertLine(587)});
    // the rest is still looked up: 33 of the core, the preview board's 5; the
    // PVP matching stops at the missing module
    EXPECT_EQ(host.manager.LookUps().size(), 39u);

    host.Release(pCore);
    // Release must clear the singleton even when Init had no UI module to register with.
    EXPECT_EQ(COrvanet::GetSingletonPtr(), nullptr);
}

TEST_F(OrvanetTest, InitWithoutModuleManagerLogsAndEndsTheWalk)
{
    host.kernel.SetHasModuleManager(false);
    IModule* pCore = host.Load(&CreateOrvanet, "Orvanet");
    // Without a module manager Init returns 1 instead of 0 and looks nothing up, so the getters
    // stay null.
    EXPECT_EQ(host.Init(pCore), 1);
    EXPECT_TRUE(host.manager.LookUps().empty());
    EXPECT_TRUE(host.gameUI.LuaNamesOf(pCore->GetId()).empty());
    EXPECT_EQ(LogLines(host.recorder), std::vector<std::string>{AssertLine(397)});
    EXPECT_EQ(Core()->GetGameUI(), nullptr);
}

TEST_F(OrvanetTest, InitHandsTheServerClockToTheDateRecords)
{
    host.SetServerTime(1342665015);  // 2012-07-19 10:30:15 in UTC+8
    stDateTime::SetClock(nullptr);  // an earlier test's host is gone
    stDateTime now;
    // Without a clock SetNow fails, so success later proves Init installed the host's clock.
    EXPECT_FALSE(now.SetNow());
    LoadAndInit(&CreateOrvanet, "Orvanet");
    ASSERT_TRUE(now.SetNow());
    // The key packs two-digit year, month, day, hour and minute: 12-07-19 10:30 gives 1207191030,
    // with the seconds kept apart.
    EXPECT_EQ(now.MakeTimeKey(), 1207191030);
    EXPECT_EQ(now.nSec, 15);
}

TEST_F(OrvanetTest, ThePWorldTimerResetReachesTheScriptUntilRelease)
{
    IModule* pCore = LoadAndInit(&CreateOrvanet, "Orvanet");
    // The script joins its three arguments with "|"; Lua's ".." fails on nil, so "0||" means the
    // reset passed 0 and two empty strings.
    ASSERT_TRUE(host.RunLua("function OnShowPWorldTimer(a, b, c) got = a .. '|' .. b .. '|' .. c end"));
    // The timer reset is the last of the core's own functions, before those of its members.
    const std::vector<std::string> names = host.gameUI.LuaNamesOf(pCore->GetId());
    const auto itReset = std::find(names.begin(), names.end(), "lua_PWorld_ReSetPWorldTimer");
    ASSERT_NE(itReset, names.end());
    EXPECT_EQ(*(itReset - 1), "lua_ResetVer");
    host.CallLua("lua_PWorld_ReSetPWorldTimer");
    EXPECT_EQ(host.EvalLua("got").strText, "0||");
    ASSERT_EQ(host.recorder.ui.size(), 1u);
    EXPECT_EQ(host.recorder.ui[0].nId, 424);

    host.Release(pCore);
    // Once released, the script global is nil again, so the script can no longer call into a freed
    // core.
    EXPECT_EQ(host.EvalLua("lua_PWorld_ReSetPWorldTimer").eType, LuaValue::kNil);
    EXPECT_EQ(COrvanet::GetSingletonPtr(), nullptr);
}

TEST_F(OrvanetTest, MapGroupIsTheActorManagersMapIdOverTenThousand)
{
    LoadAndInit(&CreateOrvanet, "Orvanet");
    IOrvanet* pCore = Core();
    // Integer division by 10000: 40120001 gives 4012, 10000 gives 1, 9999 gives 0.
    const struct { int nMapId, nGroup; } kCases[] = {
        {40120001, 4012}, {10001, 1}, {10000, 1}, {9999, 0}, {0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMapId);
        host.actorMgr.nCurMapId = c.nMapId;
        EXPECT_EQ(pCore->GetCurMapGroup(), c.nGroup);
    }
}

TEST_F(OrvanetTest, RecordTablesComeFromTheDataTableModuleOnly)
{
    // The second argument is the record size the table is made with, which GetRecordTable checks
    // against the caller's size.
    IDataTable* pTable = &host.resourceMgr.AddTable(92, 42);
    LoadAndInit(&CreateOrvanet, "Orvanet");
    EXPECT_EQ(Core()->GetRecordTable(92, 42), pTable);
    EXPECT_EQ(Core()->GetRecordTable(92, 43), nullptr);  // records shorter than the caller reads
    EXPECT_EQ(Core()->GetRecordTable(93, 1), nullptr);
}

TEST_F(OrvanetTest, RecordTablesAreNullWithoutTheDataTableModule)
{
    host.manager.HideHostModule("ResourceMgr");
    // The table exists in the resource manager, but with that module hidden the core has no other
    // source and returns null.
    host.resourceMgr.AddTable(92, 42);
    LoadAndInit(&CreateOrvanet, "Orvanet");
    EXPECT_EQ(Core()->GetRecordTable(92, 1), nullptr);
}

}  // namespace
