/*
 * Drives the Survivor module through a simulated host and checks what it looks up, subscribes,
 * sends, fires and reports through its Lua functions. SetUp fills table 36 with the stage rows
 * below and sets the main actor's stage status to 0, so no stage is reached until a test sets one.
 * The byte helpers build message bodies at fixed offsets, and each test feeds them as messages
 * 112, 15 and 29 together with map-change events and frame ticks. Work queued on entering or
 * leaving runs only on a later frame, and only once the UI reports a game state.
 * LoadInSurvivalMode runs the whole entry sequence and clears the recorder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>
#include "GameLogic/Orvanet/Survivor.h"
#include "HostTest.h"
#include "RecordBytes.h"

namespace {

// The name field starts at offset 27, which leaves 32 bytes for the name in a 59-byte record; a
// 32-character name fills them with no room for a terminator.
constexpr size_t kStageRecordSize = 59;
// Status id whose value selects an actor's stage row.
constexpr int kStatusId = 500;
// Server time used for the countdown cases; SetUp applies it before any load.
constexpr int kNow = 1700000000;

// One row of table 36; SetUp writes the fields at offsets 0, 1, 3, 7, 9, 13 and 27.
struct StageRow
{
    int nKey;
    int nStatusValue;
    int nShortcutId;
    int nLevel;
    int nValue;
    int nThreshold;
    const char* szName;
};

// Stage n is reached by status value 10 n; levels 1 to 3 need 100, 300 and 600 points.
const StageRow kStages[] = {
    {1, 10, 201, 1, 111, 100, "Bronze"},
    {2, 20, 202, 2, 222, 300, "Silver"},
    {3, 30, 203, 3, 333, 600, "Gold"},
    {4, 40, 203, 9, 444, 900, "Shared bar"},  // a bar seen before: no threshold for level 9
};

// Starts from a zeroed body of nSize bytes and writes each field as (offset, (value, width)); for
// example {3, {nCount, 4}} puts nCount in bytes 3 to 6.
std::vector<uint8_t> Body(std::initializer_list<std::pair<size_t, std::pair<int, size_t>>> fields, size_t nSize)
{
    RecordBytes body(nSize);
    for (const auto& field : fields)
        body.Int(field.first, field.second.first, field.second.second);
    return body.Bytes();
}

// Type byte 1, both point totals at 3 and 5, both part counts at 7 and 9, the two times at 11 and
// 15, and the flag byte at 19, in 20 bytes.
std::vector<uint8_t> Statistics(int nPoints1, int nPoints2, int nPart1, int nPart2, int nTime2, int nKeyTime, int nFlag)
{
    return Body({{0, {1, 1}}, {3, {nPoints1, 2}}, {5, {nPoints2, 2}}, {7, {nPart1, 2}}, {9, {nPart2, 2}},
                 {11, {nTime2, 4}}, {15, {nKeyTime, 4}}, {19, {nFlag, 1}}}, 20);
}

// Type byte 2 with the two counts as 4-byte values at 3 and 7.
std::vector<uint8_t> Counts(int nCount, int nCount2)
{
    return Body({{0, {2, 1}}, {3, {nCount, 4}}, {7, {nCount2, 4}}}, 11);
}

// Type byte 3 with the start time at 3 and the key-time byte at 7; a start of -1 yields the full
// 1800 countdown.
std::vector<uint8_t> CountdownReply(int nStart, int nKeyTime)
{
    return Body({{0, {3, 1}}, {3, {nStart, 4}}, {7, {nKeyTime, 1}}}, 8);
}

// The body is 10253 bytes so that the 2-byte result at 10251 fits; the tests cut it to 6 or 10252
// bytes to check that a notice too short for its result is ignored.
std::vector<uint8_t> DeathNotice(int nActorId)
{
    return Body({{0, {8, 1}}, {1, {nActorId, 4}}, {5, {2, 1}}, {10251, {0, 2}}}, 10253);
}

class SurvivorTest : public HostTest
{
protected:
    // Table 36's record size.
    virtual size_t StageRecordSize() const { return kStageRecordSize; }

    void SetUp() override
    {
        host.SetServerTime(kNow);
        SimDataTable& table = host.resourceMgr.AddTable(36, StageRecordSize());
        for (const StageRow& row : kStages) {
            RecordBytes record(StageRecordSize());
            record.Int(0, row.nKey, 1).Int(1, row.nStatusValue, 2).Int(3, row.nShortcutId, 2).Int(7, row.nLevel, 2);
            record.Int(9, row.nValue, 4).Int(13, row.nThreshold, 2).Text(27, row.szName);
            // The status id goes only into the first record, at offset 5.
            if (row.nKey == 1)
                record.Int(5, kStatusId, 2);
            table.AddRecord(record.Bytes());
        }
        // Stage value 0 matches no row, so the player starts without a stage.
        host.actorMgr.mainActor.SetStatus(kStatusId, 0);
    }

    CSurvivor& Load()
    {
        // The module is created through the host, and CSurvivor is then reached through its
        // singleton.
        EXPECT_NE(LoadAndInit(&CreateSurvivor, "Survivor"), nullptr);
        return *CSurvivor::GetSingletonPtr();
    }

    // Event 3500/103 carries the new map id as its last argument.
    void MapChange(int nMapId) { host.Event(3500, 103, 0, nMapId); }

    // On map 120006 with the countdown received and the enter work done.
    CSurvivor& LoadInSurvivalMode()
    {
        CSurvivor& survivor = Load();
        MapChange(120006);
        // Entering waits for the countdown reply, so without this message the frame below would do
        // nothing.
        host.Message(112, CountdownReply(-1, 0));
        // One 16 ms frame runs the queued enter work while the UI is in its game state.
        host.Frames(1, 16);
        // Clears the entry output so each test sees only what its own steps produce.
        host.recorder.Clear();
        return survivor;
    }

    // Status value 10 n selects kStages row n; for example stage 2 gives 20, the Silver row.
    void SetPlayerStage(int nStage) { host.actorMgr.mainActor.SetStatus(kStatusId, 10 * nStage); }

    // The player (actor 77) dies at that count with a revive item in the bag.
    void DieHoldingAReviveItemAtCount(int nCount)
    {
        host.actorMgr.AddActor(77).bMainPlayer = true;
        // Counts as holding the revive item for the death that follows.
        host.itemLogic.heldTypes[20747027] = 4;
        // Sets the run count before the death, because the run base is taken from the latest
        // count.
        host.Message(112, Counts(nCount, 0));
        // Clearing here keeps the death's own output separate from the count message's.
        host.recorder.Clear();
        host.Message(15, DeathNotice(77));
    }

    double StageStat(const char* szKey)
    {
        // Reads one numeric field of the table returned by the Lua function.
        return host.EvalLua(std::string("lua_Survivor_GetStageStats().") + szKey).dNumber;
    }

    double Statistic(const char* szKey)
    {
        return host.EvalLua(std::string("lua_Survivor_GetStatistics().") + szKey).dNumber;
    }
};

TEST_F(SurvivorTest, LooksUpItsModulesRegistersItsFunctionsAndBuildsTheStageBars)
{
    Load();
    const std::vector<std::string> kLookUps = {
        "Script",   "RemindSystem",       "ActorSystem.ActorMgr",       "ItemLogic", "LoginMgr",    "EffectMgr",
        "group EffectSystem", "EffectSystem/FigureEffect", "Sync", "GameUI", "ResourceMgr", "ShortcutMgr"};
    // The order of the lookups is part of what is checked, not only the set.
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    // Category and event id pairs, in the order the module subscribes them.
    const std::vector<std::pair<int, int>> kRows = {{2, 1},       {2, 4},      {2700, 112}, {3900, 2},  {2700, 15},
                                                    {2600, 1155}, {3500, 103}, {2700, 2708}, {2700, 29}};
    std::vector<std::pair<int, int>> rows;
    for (const auto& sub : host.manager.Subscriptions())
        rows.emplace_back(sub.nCategory, sub.nEventId);
    EXPECT_EQ(rows, kRows);
    const int nId = host.manager.GameModules().back().nId;
    const std::vector<std::string> kNames = {"lua_Survivor_IsActive", "lua_Survivor_GetStageStats",
                                             "lua_Survivor_GetStatistics", "lua_Survivor_Command",
                                             "lua_Survivor_GetKeyTimeFlag"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(nId), kNames);
    // Rows 3 and 4 share shortcut 203, and that bar is created only once.
    EXPECT_EQ(host.shortcutMgr.created, (std::vector<int>{201, 202, 203}));

    // Releasing the module also removes its Lua functions.
    host.Release(host.manager.GameModules().back().pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
}

TEST_F(SurvivorTest, EntersOnASurvivalMapOnlyAfterTheCountdownAndLeavesOnTheNextMapChange)
{
    CSurvivor& survivor = Load();
    // On a survival map the mode turns to entering at once, before any countdown.
    MapChange(120006);
    EXPECT_TRUE(survivor.IsInSurvivorMap());
    EXPECT_EQ(survivor.GetMode(), CSurvivor::kEntering);
    EXPECT_EQ(host.EvalLua("lua_Survivor_IsActive()").dNumber, 1);
    ASSERT_EQ(host.actorMgr.refreshed.size(), 1u);
    EXPECT_EQ(host.actorMgr.refreshed[0], &host.actorMgr.mainActor);
    // Command 0 sends message 43, whose body starts 02 06 00.
    host.CallLua("lua_Survivor_Command", {0});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 43);
    EXPECT_EQ(HexBytes(host.recorder.sent[0].body.data(), 3), "02 06 00");

    // Fifty frames pass with nothing fired, because the countdown has not arrived.
    host.Frames(50, 100);  // however long, nothing before the countdown
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.itemLogic.activityStates.empty());

    host.actorMgr.AddActor(31);
    host.actorMgr.AddActor(32);
    // Actors 31 and 32 are added first so the entry can be seen to set the mode on every actor as
    // well as on the main one.
    host.Message(112, CountdownReply(-1, 0));
    host.Frames(1, 16);
    // The entry fires 365, then 366 with the full 1800-second countdown.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"365 ", "366 2, 1800"}));
    EXPECT_EQ(host.itemLogic.activityStates, std::vector<int>{1});
    EXPECT_EQ(host.itemLogic.activityStatesEx, std::vector<int>{1});
    EXPECT_EQ(host.actorMgr.modes, std::vector<int>{0});
    EXPECT_EQ(host.actorMgr.actors[31]->modes, std::vector<int>{0});
    EXPECT_EQ(host.actorMgr.actors[32]->modes, std::vector<int>{0});
    EXPECT_EQ(survivor.GetMode(), CSurvivor::kIdle);

    host.recorder.Clear();
    // The first change after entering always leaves, even when the new map is itself a survival
    // map.
    MapChange(130030);  // another survival map, yet this change only leaves
    EXPECT_FALSE(survivor.IsInSurvivorMap());
    EXPECT_EQ(survivor.GetMode(), CSurvivor::kLeaving);
    EXPECT_EQ(survivor.SurvivorMap(), 0);
    // The leave work fires 367, restores the shortcuts once, resets the activity state to 0 and
    // sets appearance mode 1.
    host.Frames(1, 16);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"367 "});
    EXPECT_EQ(host.shortcutMgr.nRestores, 1);
    EXPECT_EQ(host.itemLogic.activityStates, (std::vector<int>{1, 0}));
    EXPECT_EQ(host.actorMgr.mainActor.appearance.modes, std::vector<int>{1});

    // The second change to the same map enters it, and its group number is 30.
    MapChange(130030);
    EXPECT_TRUE(survivor.IsInSurvivorMap());
    EXPECT_EQ(survivor.SurvivorMap(), 30);
}

TEST_F(SurvivorTest, OnlyMapsSixAndThirtyOfAGroupAreSurvivalMaps)
{
    CSurvivor& survivor = Load();
    // A survival map is above 10000 with an id modulo 10000 of 6 or 30. So 6 and 30 themselves,
    // 10000, 120007 (remainder 7), 120060 (remainder 60), 0 and -120006 all stay idle.
    for (int nMapId : {6, 30, 10000, 120007, 120060, 0, -120006}) {
        SCOPED_TRACE(nMapId);
        MapChange(nMapId);
        EXPECT_FALSE(survivor.IsInSurvivorMap());
        EXPECT_EQ(survivor.GetMode(), CSurvivor::kIdle);
    }
    MapChange(10006);  // the first group above map 10000
    EXPECT_EQ(survivor.SurvivorMap(), 6);
}

TEST_F(SurvivorTest, PendingWorkWaitsForTheGameStateOfTheUI)
{
    CSurvivor& survivor = Load();
    MapChange(120006);
    host.Message(112, CountdownReply(-1, 0));
    // None of these states counts as the game UI, so the entry stays pending.
    for (const char* szState : {"login", "gamer", "", "GAMEU"}) {
        host.gameUI.SetState(szState);
        host.Frames(1, 16);
        EXPECT_EQ(survivor.GetMode(), CSurvivor::kEntering) << szState;
    }
    // "GameUI_Loading" lets the pending work run, and so does "GAMEUI" below.
    host.gameUI.SetState("GameUI_Loading");
    host.Frames(1, 16);
    EXPECT_EQ(survivor.GetMode(), CSurvivor::kIdle);

    // Message 2708 leaves the map at once, but the restore still waits for the game UI.
    host.Message(2708, {0});
    EXPECT_EQ(survivor.GetMode(), CSurvivor::kLeaving);
    EXPECT_FALSE(survivor.IsInSurvivorMap());
    host.gameUI.SetState("login");
    host.Frames(3, 16);
    EXPECT_EQ(host.shortcutMgr.nRestores, 0);
    host.gameUI.SetState("GAMEUI");
    host.Frames(1, 16);
    EXPECT_EQ(host.shortcutMgr.nRestores, 1);
}

TEST_F(SurvivorTest, TheCountdownCountsFromTheStartInSixtyFourBits)
{
    CSurvivor& survivor = Load();
    MapChange(120006);
    // The countdown is 1800 minus (now minus start), worked out in 64 bits and clamped to int. For
    // example 1800 - 3,700,000,000 gives INT_MIN, and 1800 + 4,000,000,000 gives INT_MAX. A start
    // of -1 means the full 1800. Key time 1 sets the flag, while 0 and 2 clear it. The trace
    // appears only for cases that reach 0 or below.
    const struct { int64_t nNow; int nStart; int nKeyTime; int nCountdown; int nFlag; bool bTraced; } kCases[] = {
        {kNow, -1, 0, 1800, 0, false},
        {kNow, kNow - 100, 1, 1700, 1, false},
        {kNow, kNow - 100, 2, 1700, 0, false},
        {kNow, kNow - 1800, 0, 0, 0, true},
        {kNow, -2000000000, 1, INT_MIN, 1, true},  // 1800 - 3,700,000,000
        {-2000000000, 2000000000, 0, INT_MAX, 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.nNow << " " << c.nStart);
        host.recorder.Clear();
        host.SetServerTime(c.nNow);
        // A countdown reply on the map is handled and returns 1.
        EXPECT_EQ(host.Message(112, CountdownReply(c.nStart, c.nKeyTime)), 1);
        EXPECT_EQ(survivor.Countdown(), c.nCountdown);
        EXPECT_EQ(survivor.GetKeyTimeFlag(), c.nFlag);
        EXPECT_EQ(host.EvalLua("lua_Survivor_GetKeyTimeFlag()").dNumber, c.nFlag);
        const std::string strTrace = "trace 2 Survivor:344 survivor countdown over: " + std::to_string(c.nCountdown);
        // The over trace must appear exactly once when bTraced is set, and never otherwise.
        EXPECT_EQ(std::count(host.recorder.lines.begin(), host.recorder.lines.end(), strTrace), c.bTraced ? 1 : 0);
    }
}

TEST_F(SurvivorTest, StageProgressCountsFromTheHighestThresholdThePointsReach)
{
    LoadInSurvivalMode();
    // Stage 3 is the Gold row, with thresholds 100, 300 and 600.
    SetPlayerStage(3);
    host.Message(112, Counts(9, 4));
    host.Message(112, Statistics(150, 50, 0, 0, 0, 0, 0));
    const struct { const char* szKey; double dValue; } kExpected[] = {
        {"nLevel", 3}, {"nCount", 9}, {"nCount2", 4}, {"nProgress", 100}, {"nSpan", 200},
        {"nPoints1", 150}, {"nPoints2", 50}, {"nNoReviveCount", 0}, {"nBestRun", 9},
    };
    for (const auto& e : kExpected)
        EXPECT_EQ(StageStat(e.szKey), e.dValue) << e.szKey;

    // 700 is past the top threshold, so the bar keeps the last span, 300 to 600.
    host.Message(112, Statistics(700, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(StageStat("nProgress"), 400);  // 700 - 300
    EXPECT_EQ(StageStat("nSpan"), 300);
}

TEST_F(SurvivorTest, StatisticsKeepTheServerValuesAndNoNegativeTimes)
{
    LoadInSurvivalMode();
    host.Message(112, Counts(12, 3));
    // The fired lines include the 368 from the Counts message above, then the 368 and "366 1" from
    // this statistics message.
    EXPECT_EQ(host.Message(112, Statistics(1, 2, 3, 4, -7, 25, -2)), 1);
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"368 ", "368 ", "366 1"}));
    const struct { const char* szKey; double dValue; } kExpected[] = {
        {"nLevel", 0}, {"nCount", 12}, {"nCount2", 3}, {"nBestRun", 12}, {"nParts", 7},
        {"nFlag", -2}, {"nKeyTimeValue", 25}, {"nTime2", 0}, {"nReserved", 0},
    };
    for (const auto& e : kExpected)
        EXPECT_EQ(Statistic(e.szKey), e.dValue) << e.szKey;

    host.recorder.Clear();
    // A key time of -25 is stored as 0, yet 366 still fires, because the raw value is not zero.
    host.Message(112, Statistics(1, 2, 3, 4, 5, -25, 0));
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"368 ", "366 1"}));  // the raw value is not zero
    EXPECT_EQ(Statistic("nKeyTimeValue"), 0);
}

TEST_F(SurvivorTest, ARisingStageShowsItsBarAndPlaysTheEffectOnThePlayersFigure)
{
    LoadInSurvivalMode();
    SetPlayerStage(2);
    // Event 2600/1155 re-reads the player's stage. Stage 2 shows bar 1202, which is 1000 plus the
    // row's shortcut 202.
    host.Event(2600, 1155);
    EXPECT_EQ(host.shortcutMgr.shown, std::vector<int>{1202});
    ASSERT_EQ(host.figureEffect.plays.size(), 1u);
    EXPECT_EQ(host.figureEffect.plays[0].nTarget, 9001);
    EXPECT_EQ(host.figureEffect.plays[0].nMode, 3);
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"368 "});

    SetPlayerStage(1);  // falling: the bar, no effect
    // Message 29 also re-reads the stage; a fall to stage 1 shows bar 1201 but plays no effect.
    host.Message(29, Body({{0, {0, 4}}}, 4));
    EXPECT_EQ(host.shortcutMgr.shown, (std::vector<int>{1202, 1201}));
    EXPECT_EQ(host.figureEffect.plays.size(), 1u);

    SetPlayerStage(7);  // no such stage
    // A status with no matching row shows no bar and keeps the last level.
    host.Event(2600, 1155);
    EXPECT_EQ(host.shortcutMgr.shown.size(), 2u);
    EXPECT_EQ(StageStat("nLevel"), 1);
}

TEST_F(SurvivorTest, OffTheMapMessagesAndActorEventsChangeNothing)
{
    CSurvivor& survivor = Load();
    SetPlayerStage(2);
    // Off a survival map the count and countdown messages are not handled and return 0.
    EXPECT_EQ(host.Message(112, Counts(5, 5)), 0);
    EXPECT_EQ(host.Message(112, CountdownReply(-1, 1)), 0);
    host.Event(2600, 1155);
    host.Message(29, Body({{0, {0, 4}}}, 4));
    host.Message(15, DeathNotice(0));
    EXPECT_EQ(survivor.Stats().nCount, 0);
    EXPECT_EQ(survivor.Stats().nStage, 0);
    EXPECT_EQ(survivor.GetKeyTimeFlag(), 0);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.shortcutMgr.shown.empty());
}

TEST_F(SurvivorTest, DeathsWithoutAReviveItemCountAndCloseTheRun)
{
    CSurvivor& survivor = LoadInSurvivalMode();
    host.actorMgr.AddActor(77).bMainPlayer = true;
    // Actor 78 is not the main player, so its death is not counted.
    host.actorMgr.AddActor(78);  // someone else
    host.Message(112, Counts(5, 0));
    // The first death counts as no-revive and closes a run of 5 - 0, and the base becomes 5.
    host.Message(15, DeathNotice(77));
    host.Message(15, DeathNotice(78));
    host.Message(112, Counts(12, 0));
    // The second death closes a run of 12 - 5 = 7, which is the best so far, and sets the base to
    // 12.
    host.Message(15, DeathNotice(77));
    EXPECT_EQ(survivor.Stats().nNoReviveCount, 2);
    EXPECT_EQ(survivor.Stats().nBestRun, 7);
    EXPECT_EQ(survivor.Stats().nRunBase, 12);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(SurvivorTest, ADeathNoticeTooShortToHoldItsResultIsIgnored)
{
    CSurvivor& survivor = LoadInSurvivalMode();
    host.actorMgr.AddActor(77).bMainPlayer = true;
    // Six bytes and 10252 bytes both end before the 2-byte result at 10251, so the notice is
    // dropped with and without the item.
    for (size_t nSize : {size_t(6), size_t(10252)}) {
        SCOPED_TRACE(nSize);
        std::vector<uint8_t> notice = DeathNotice(77);
        notice.resize(nSize);
        host.Message(15, notice);
        EXPECT_EQ(survivor.Stats().nNoReviveCount, 0);
        host.itemLogic.heldTypes[20747027] = 4;
        host.Message(15, notice);
        host.itemLogic.heldTypes.clear();
        EXPECT_TRUE(host.recorder.ui.empty());
        EXPECT_TRUE(host.recorder.sent.empty());
    }
}

TEST_F(SurvivorTest, ADeathWithAReviveItemOpensTheDialogAndAsksToRevive)
{
    CSurvivor& survivor = LoadInSurvivalMode();
    DieHoldingAReviveItemAtCount(3);
    // Holding the item fires 90 and 368 and sends revive request 15 starting with byte 3. The run
    // base moves to 3, but the death is not counted.
    EXPECT_EQ(FiredLines(), (std::vector<std::string>{"90 0", "368 "}));
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 15);
    EXPECT_EQ(host.recorder.sent[0].body[0], 3);
    EXPECT_EQ(survivor.Stats().nNoReviveCount, 0);
    EXPECT_EQ(survivor.Stats().nRunBase, 3);

    std::vector<uint8_t> failed = DeathNotice(77);
    // A non-zero result at 10251 marks a failed death notice, and it fires nothing.
    failed[10251] = 1;
    host.recorder.Clear();
    host.Message(15, failed);
    EXPECT_TRUE(host.recorder.ui.empty());
}

TEST_F(SurvivorTest, ADeathWithTheItemButNoNetworkEndsTheNotice)
{
    // Without LoginMgr the notice ends before anything is fired, and the run base stays 0.
    host.manager.HideHostModule("LoginMgr");
    CSurvivor& survivor = LoadInSurvivalMode();
    DieHoldingAReviveItemAtCount(3);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(survivor.Stats().nRunBase, 0);
}

TEST_F(SurvivorTest, TheBestRunOfFarApartCountsIsClamped)
{
    CSurvivor& survivor = LoadInSurvivalMode();
    host.actorMgr.AddActor(77).bMainPlayer = true;
    // After this death the run base is -2,000,000,000.
    host.Message(112, Counts(-2000000000, 0));
    host.Message(15, DeathNotice(77));
    host.Message(112, Counts(2000000000, 0));
    // 2,000,000,000 minus the base is 4,000,000,000, which is clamped to INT_MAX.
    EXPECT_EQ(survivor.Stats().nBestRun, INT_MAX);
}

TEST_F(SurvivorTest, LeavingIsAskedWithTipThenSentOnItsFirstButton)
{
    LoadInSurvivalMode();
    // Command 1 shows tip 31312 and sends nothing yet.
    host.CallLua("lua_Survivor_Command", {1});
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 31312);
    EXPECT_TRUE(host.recorder.sent.empty());
    // Button 0 of the tip, and button 1 of a different tip, do not send.
    host.Event(3900, 2, 31312, 0);
    host.Event(3900, 2, 31311, 1);
    EXPECT_TRUE(host.recorder.sent.empty());
    host.Event(3900, 2, 31312, 1);
    host.CallLua("lua_Survivor_Command", {2});
    host.CallLua("lua_Survivor_Command", {3});
    // Two sends result from the tip's button 1 and commands 2 and 3, each message 112 with a body
    // starting 01 01.
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    for (const SentMessage& sent : host.recorder.sent) {
        EXPECT_EQ(sent.nMsgId, 112);
        EXPECT_EQ(HexBytes(sent.body.data(), 2), "01 01");
    }
}

TEST_F(SurvivorTest, AnActorsStageGivesItsValueNameAndLevel)
{
    CSurvivor& survivor = Load();
    SimActor& other = host.actorMgr.AddActor(40);
    // Another player (kind 2) with status 30 resolves to the Gold row.
    other.nKind = 2;
    other.SetStatus(kStatusId, 30);
    EXPECT_EQ(survivor.GetActorStageValue(&other), 333);
    EXPECT_STREQ(survivor.GetActorStageName(&other), "Gold");
    EXPECT_EQ(survivor.GetActorStageLevel(&other), 3);

    SimActor& monster = host.actorMgr.AddActor(41);
    monster.nKind = 5;
    monster.SetStatus(kStatusId, 30);
    SimActor& plain = host.actorMgr.AddActor(42);
    // A kind-5 actor, an actor without the status, and null all give -1, no name and level 0.
    for (IActor* pActor : {static_cast<IActor*>(&monster), static_cast<IActor*>(&plain), static_cast<IActor*>(nullptr)}) {
        EXPECT_EQ(survivor.GetActorStageValue(pActor), -1);
        EXPECT_EQ(survivor.GetActorStageName(pActor), nullptr);
        EXPECT_EQ(survivor.GetActorStageLevel(pActor), 0);
    }
}

TEST_F(SurvivorTest, AStageNameThatFillsItsFieldIsNoName)
{
    RecordBytes record(kStageRecordSize);
    // A 32-character name fills bytes 27 to 58 with no terminator, so the level is read but no
    // name is given.
    record.Int(0, 5, 1).Int(1, 50, 2).Int(3, 205, 2).Int(7, 5, 2).Text(27, std::string(32, 'N'));
    host.resourceMgr.Table(36, kStageRecordSize).AddRecord(record.Bytes());
    CSurvivor& survivor = Load();
    SimActor& actor = host.actorMgr.AddActor(40);
    actor.SetStatus(kStatusId, 50);
    EXPECT_EQ(survivor.GetActorStageLevel(&actor), 5);
    EXPECT_EQ(survivor.GetActorStageName(&actor), nullptr);
}

class SurvivorLongRecordTest : public SurvivorTest
{
protected:
    // A 91-byte record leaves 64 bytes for the name.
    size_t StageRecordSize() const override { return 27 + 64; }
};

TEST_F(SurvivorLongRecordTest, AStageNameIsReadUpToTheEndOfItsRecord)
{
    // 32 and 63 characters leave room for a terminator, while 64 fill the field and give no name.
    const struct { size_t nChars; bool bName; } kCases[] = {{32, true}, {63, true}, {64, false}};
    for (size_t i = 0; i < std::size(kCases); ++i) {
        RecordBytes record(StageRecordSize());
        // Each case gets its own key, status value 50 + 10 i and shortcut, so each actor below
        // resolves to its own row.
        record.Int(0, int(5 + i), 1).Int(1, int(50 + 10 * i), 2).Int(3, int(205 + i), 2);
        record.Text(27, std::string(kCases[i].nChars, 'N'));
        host.resourceMgr.Table(36, StageRecordSize()).AddRecord(record.Bytes());
    }
    CSurvivor& survivor = Load();
    for (size_t i = 0; i < std::size(kCases); ++i) {
        SCOPED_TRACE(kCases[i].nChars);
        SimActor& actor = host.actorMgr.AddActor(int(40 + i));
        actor.SetStatus(kStatusId, int(50 + 10 * i));
        const char* szName = survivor.GetActorStageName(&actor);
        if (kCases[i].bName)
            EXPECT_STREQ(szName, std::string(kCases[i].nChars, 'N').c_str());
        else
            EXPECT_EQ(szName, nullptr);
    }
}

// Records that end where the stage name would begin count as no table.
TEST_F(SurvivorTest, AStageTableOfShorterRecordsIsTakenAsMissing)
{
    constexpr size_t kNameOffset = 27;
    // Records of 27 bytes end where the name would begin.
    SimDataTable& table = host.resourceMgr.AddTable(36, kNameOffset);
    for (int nKey : {1, 3}) {
        RecordBytes record(kNameOffset);
        record.Int(0, nKey, 1).Int(1, 10 * nKey, 2).Int(3, 203, 2).Int(5, kStatusId, 2).Int(7, nKey, 2);
        record.Int(9, 333, 4);
        table.AddRecord(record.Bytes());
    }
    CSurvivor& survivor = Load();
    SimActor& other = host.actorMgr.AddActor(40);
    other.nKind = 2;
    other.SetStatus(kStatusId, 30);
    // Even an actor that matches row 3 gets the no-stage results.
    EXPECT_EQ(survivor.GetActorStageValue(&other), -1);
    EXPECT_EQ(survivor.GetActorStageName(&other), nullptr);
    EXPECT_EQ(survivor.GetActorStageLevel(&other), 0);
}

TEST_F(SurvivorTest, WithoutTheShortcutModuleNoStageIsEverFound)
{
    // With ShortcutMgr hidden, stages stay 0 for the player and for lookups alike.
    host.manager.HideHostModule("ShortcutMgr");
    CSurvivor& survivor = LoadInSurvivalMode();
    SetPlayerStage(2);
    host.Event(2600, 1155);
    EXPECT_EQ(survivor.Stats().nStage, 0);
    EXPECT_EQ(survivor.GetActorStageLevel(&host.actorMgr.mainActor), 0);
}

}  // namespace
