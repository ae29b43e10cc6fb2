/*
 * Tests the VIP module's setup and release, its event subscriptions, and how it reads levels from
 * vitality, the end time and table 73. It also covers buying VIP days with lua_OpenVip and the
 * limits on them, reply tips, view texts from table 100, vitality decay after expiry, stopping
 * auto-fight and midnight announcements. Each test loads the module through ZK7VIPFixture, drives
 * it with host events, messages, Lua calls and frames, and checks the recorder, the main actor and
 * the Lua results.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <vector>
#include "ZK7VIPFixture.h"

namespace {

class ZK7VIPTest : public ZK7VIPFixture
{
protected:
    // Event 2600/1160 carries the vitality and 2600/1161 the end time; both must report handled.
    void SetVip(int nVitality, int nEndTime)
    {
        EXPECT_EQ(host.Event(2600, 1160, nVitality), 1);
        EXPECT_EQ(host.Event(2600, 1161, nEndTime), 1);
    }

    double LevelDataField(const char* szField)
    {
        return host.EvalLua(std::string("lua_GetVipLevelData().") + szField).dNumber;
    }

    // The vitality as the script sees it, truncated to int.
    int Vitality() { return static_cast<int>(LevelDataField("nVitality")); }
};

// Host modules must be looked up in this exact order. Release must unregister every Lua name and
// clear the singleton.
TEST_F(ZK7VIPTest, InitialisesThroughTheHostAndDropsItsFunctionsOnRelease)
{
    AddVipTable();
    LoadVip();
    const std::vector<std::string> kLookUps = {
        "GameUI",   "ActorSystem.ActorMgr", "ItemLogic", "ItemSystem", "RemindSystem", "ResourceMgr",           "EffectMgr",
        "InfoSystem", "LoginMgr",           "Display",   "Script",     "Sync",         "ActorSystem.AutoFight", "InputMgr"};
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    IModule* pModule = host.manager.GameModules().back().pModule;
    const std::vector<std::string> kLuaNames = {
        "lua_StartFish",        "lua_EndFish",          "lua_ShowFishDlg",         "lua_CreateRareItem",
        "lua_GetVipLevelData",  "lua_OpenVip",          "lua_GetVipFreeData",      "lua_GetPrivilegeShopData",
        "lua_BuyVipShopItem",   "lua_SpeedUpReset",     "lua_PickWishGift",        "lua_GetAutoFightData",
        "lua_SwichAutoFight",   "lua_StartAutoFight",   "lua_StopAutoFight",       "lua_GetActStuntData",
        "lua_GetVipViewData",   "lua_ActStuntStart",    "lua_ActStuntStop",        "lua_ActStuntSpeedUp",
        "lua_GetWelfare",       "lua_SetStuntRepeat",   "lua_SetStuntName",        "lua_SetStuntDoubleXP",
        "lua_FishSubmit_CloseUI", "lua_Fish_ClearCommitItem", "lua_Fish_Commit"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(pModule->GetId()), kLuaNames);
    // Each pair is a callback kind and its window filter, for windows 1700, 1701 and 1703, plus
    // kind 15 with filter 1.
    const std::vector<std::pair<int, int>> kCallbacks = {{31, 1700}, {17, 1700}, {10, 1700}, {31, 1701},
                                                         {17, 1701}, {10, 1701}, {15, 1703}, {15, 1},
                                                         {10, 1703}, {31, 1703}, {17, 1703}};
    std::vector<std::pair<int, int>> callbacks;
    for (const SimGameUI::Callback& callback : host.gameUI.Callbacks())
        if (callback.nModuleId == pModule->GetId())
            callbacks.emplace_back(callback.nKind, callback.nFilter);
    EXPECT_EQ(callbacks, kCallbacks);
    ASSERT_EQ(host.images.Images().size(), 1u);
    EXPECT_EQ(host.images.Images()[0]->strPath, "res/uires/TypeUI/ItemFrame/Item_40_40.gsa");
    EXPECT_EQ(host.images.Images()[0]->pDisplay, &host.display);

    const int nId = pModule->GetId();
    host.Release(pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
    EXPECT_EQ(CZK7VIP::GetSingletonPtr(), nullptr);
}

// The subscription order must match the module's table row by row.
TEST_F(ZK7VIPTest, SubscribesItsRowsInTableOrder)
{
    LoadVip();
    const std::vector<std::pair<int, int>> kRows = {
        {2, 1},       {2, 4},      {3300, 5},   {3300, 12},  {2600, 1818}, {2600, 1817}, {2600, 1816},
        {2700, 162},  {2600, 1160}, {2600, 1161}, {2600, 1162}, {2900, 21},  {3500, 103},  {2700, 3},
        {3500, 101},  {3100, 9},   {3300, 20},  {2600, 1132}, {2600, 1163}};
    std::vector<std::pair<int, int>> rows;
    for (const auto& sub : host.manager.Subscriptions())
        rows.emplace_back(sub.nCategory, sub.nEventId);
    EXPECT_EQ(rows, kRows);
}

// With the listed host modules hidden, every entry point still runs without sending, tipping or
// loading images, and level lookups give 0.
TEST_F(ZK7VIPTest, WorksWithoutAnyHostModule)
{
    for (const char* szName : {"GameUI", "ActorSystem.ActorMgr", "ItemLogic", "RemindSystem", "ResourceMgr", "LoginMgr",
                               "Display", "Script", "Sync", "ActorSystem.AutoFight"})
        host.manager.HideHostModule(szName);
    LoadVip();
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    ASSERT_NE(pVip, nullptr);
    EXPECT_EQ(host.Event(2600, 1160, 300), 1);
    EXPECT_EQ(host.Message(162, {0, 0, 4, 1}), 0);
    EXPECT_EQ(host.Event(2700, 3), 0);
    pVip->OpenVip(30);
    for (auto [nCategory, nId] : {std::pair{3300, 5}, {3300, 12}, {2600, 1816}, {2600, 1817}, {2600, 1818},
                                  {3100, 9}, {3300, 20}, {2600, 1132}, {3500, 103}})
        host.Event(nCategory, nId, 0, 3327, 1703, 0);
    for (int nType = 1; nType <= 3; ++nType)
        for (uint8_t uSubType = 1; uSubType <= 7; ++uSubType)
            host.Message(162, {0, 0, uint8_t(nType), uSubType, 1, 5, 0, 0, 0, 0});
    pVip->StartFish(true);
    pVip->CommitFish();
    pVip->CreateRareItems();
    pVip->StartAutoFight();
    pVip->SwitchAutoFight();
    pVip->StartProxy(0, "Alpha", false);
    pVip->AskShopReset();
    pVip->SendPickWish();
    pVip->GetWelfare(0);
    host.Frames(3, 16);
    EXPECT_EQ(pVip->GetVipLevelInfo(CZK7VIP::kInfoLevel, 300), 0);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
    EXPECT_TRUE(host.images.Images().empty());
}

// The thresholds of the VIP table are 100, 300 and 600 for levels 1 to 3. INT_MAX reaches level
// 150. Pay days are nonzero at 0, 100, 300 and 600 and zero between them.
TEST_F(ZK7VIPTest, LevelCountsTheThresholdsTheVitalityHasReached)
{
    AddVipTable();
    LoadVip();
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    SetVip(0, kNow + 10 * kDay);
    const struct { int nVitality, nLevel, nPayDays; } kCases[] = {
        {0, 0, 10},   {99, 0, 0},    {100, 1, 20}, {299, 1, 0},
        {300, 2, 30}, {599, 2, 0},   {600, 3, 40},
        {2147483647, 150, 0},  // above every threshold
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nVitality);
        EXPECT_EQ(pVip->GetVipLevelInfo(CZK7VIP::kInfoLevel, c.nVitality), c.nLevel);
        EXPECT_EQ(pVip->GetVipLevelInfo(CZK7VIP::kInfoVitalityLevel, c.nVitality), c.nLevel);
        EXPECT_EQ(pVip->GetVipLevelInfo(CZK7VIP::kInfoPayDays, c.nVitality), c.nPayDays);
    }
}

TEST_F(ZK7VIPTest, ProxySlotsAndWishCooldownAreReadPerLevel)
{
    // Table 73 records are 8 + 4 × 150 bytes. Record 3129 holds proxy slots at 8 + 4 × level, and
    // record 3127 holds the wish cooldown at 4 + 4 × level.
    SimDataTable& table = host.resourceMgr.AddTable(73, 8 + 4 * 150);
    uint8_t* pSlots = table.AddRecord();
    PutInt(pSlots, 0, 3129);
    uint8_t* pCooldown = table.AddRecord();
    PutInt(pCooldown, 0, 3127);
    for (int nLevel = 0; nLevel < 150; ++nLevel) {
        PutInt(pSlots, 8 + 4 * size_t(nLevel), 1000 + nLevel);
        if (nLevel > 0)
            PutInt(pCooldown, 4 + 4 * size_t(nLevel), 2000 + nLevel);
    }
    PutInt(pCooldown, 4, 7);  // level 0 has no wish gift, whatever the record holds
    LoadVip();
    CZK7VIP* pVip = CZK7VIP::GetSingletonPtr();
    const struct { int nLevel, nSlots, nCooldown; } kCases[] = {
        {0, 1000, 0}, {1, 1001, 2001}, {149, 1149, 2149}, {150, 0, 0}, {-1, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nLevel);
        EXPECT_EQ(pVip->GetVipLevelInfo(CZK7VIP::kInfoProxySlots, c.nLevel), c.nSlots);
        EXPECT_EQ(pVip->GetVipLevelInfo(CZK7VIP::kInfoWishCooldown, c.nLevel), c.nCooldown);
    }
    EXPECT_EQ(pVip->GetVipLevelInfo(5, 1), 0);
}

TEST_F(ZK7VIPTest, VitalityThreeHundredGivesLevelTwoAndThirtyPayDays)
{
    AddVipTable();
    LoadVip();
    host.actorMgr.mainActor.strName = "\xd5\xc5\xc8\xfd";  // GBK name
    SetVip(300, kNow + 2 * kDay);
    EXPECT_EQ(host.actorMgr.mainActor.nVipLevel, 2);
    EXPECT_EQ(LevelDataField("nVipLevel"), 2);
    EXPECT_EQ(LevelDataField("nVipVitalityLevel"), 2);
    // Vitality 300 is level 2 with 30 pay days while the end time is still ahead.
    EXPECT_EQ(LevelDataField("szPayDay"), 30);
    EXPECT_EQ(LevelDataField("nVitality"), 300);
    EXPECT_EQ(LevelDataField("bDue"), 0);
    EXPECT_EQ(host.EvalLua("lua_GetVipLevelData().szName").strText, "\xd5\xc5\xc8\xfd");
    // 2023-11-17 06:13 local time, with the date words in GBK
    EXPECT_EQ(host.EvalLua("lua_GetVipLevelData().szEndTime").strText,
              "2023\xc4\xea" "11\xd4\xc2" "17\xc8\xd5" "06\xca\xb1" "13\xb7\xd6");
    // every recomputation tells the script
    const std::vector<std::string> texts = VipTexts();
    // Each of the two SetVip events recomputes the level and sends "0" to the script once.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "0"), 2);
}

// An end time in the past gives VIP level 0 and bDue 1, while the vitality level stays 2.
TEST_F(ZK7VIPTest, AnEndDateInThePastGivesLevelZeroButKeepsTheVitalityLevel)
{
    AddVipTable();
    LoadVip();
    SetVip(300, kNow - 60);
    EXPECT_EQ(host.actorMgr.mainActor.nVipLevel, 0);
    EXPECT_EQ(LevelDataField("nVipLevel"), 0);
    EXPECT_EQ(LevelDataField("nVipVitalityLevel"), 2);
    EXPECT_EQ(LevelDataField("bDue"), 1);
}

TEST_F(ZK7VIPTest, LevelDropsToZeroOnceTheEndTimePasses)
{
    AddVipTable();
    LoadVip();
    SetVip(300, kNow + 30);
    EXPECT_EQ(host.actorMgr.mainActor.nVipLevel, 2);
    host.Frames(10, 16);
    EXPECT_EQ(host.actorMgr.mainActor.nVipLevel, 2);
    // The level drops only in the first frame after the server time passes the end time; the
    // vitality is kept.
    host.SetServerTime(kNow + 31);
    host.Frames(1, 16);
    EXPECT_EQ(host.actorMgr.mainActor.nVipLevel, 0);
    EXPECT_EQ(Vitality(), 300);
}

TEST_F(ZK7VIPTest, WithoutTable73EveryLevelValueIsZero)
{
    LoadVip();
    SetVip(300, kNow + kDay);
    EXPECT_EQ(LevelDataField("nVipLevel"), 0);
    EXPECT_EQ(LevelDataField("nVipVitalityLevel"), 0);
    EXPECT_EQ(LevelDataField("szPayDay"), 0);
}

// Level and view records cut short are read as no table: the texts and
// levels they would give are not there.
TEST_F(ZK7VIPTest, TablesOfShorterRecordsAreTakenAsMissing)
{
    // One byte short of 8 + 4 × 150, and table 100 one byte short of 1 + 6 × 1024.
    std::vector<uint8_t> levels(8 + 4 * 150 - 1, 1);
    PutInt(levels.data(), 0, 3129);
    host.resourceMgr.AddTable(73, levels.size()).AddRecord(levels);
    host.resourceMgr.AddTable(100, 1 + 6 * 1024 - 1).AddRecord(std::vector<uint8_t>(6 * 1024, 'x'));
    LoadVip();
    EXPECT_EQ(CZK7VIP::GetSingletonPtr()->GetVipLevelInfo(CZK7VIP::kInfoProxySlots, 149), 0);
    EXPECT_EQ(host.EvalLua("select('#', lua_GetVipViewData(5))").dNumber, 0);
}

// A value of -1 for vitality, end time or coins is ignored: no script text, no level set and no
// change to the level data.
TEST_F(ZK7VIPTest, NegativeHostValuesChangeNothingButEndTheWalk)
{
    AddVipTable();
    LoadVip();
    SetVip(300, kNow + kDay);
    EXPECT_EQ(host.Event(2600, 1162, 7), 1);
    host.recorder.Clear();
    host.actorMgr.mainActor.nVipLevelSets = 0;
    for (int nId : {1160, 1161, 1162}) {
        SCOPED_TRACE(nId);
        EXPECT_EQ(host.Event(2600, nId, -1), 1);
    }
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_EQ(host.actorMgr.mainActor.nVipLevelSets, 0);
    EXPECT_EQ(Vitality(), 300);
    EXPECT_EQ(LevelDataField("nVipLevel"), 2);
}

// The coin event shows "5, 25". The day event 2900/21 returns 0 and resets the text of id 482 to
// "5, 0".
TEST_F(ZK7VIPTest, CoinsReachTheScriptAndTheDailyRefreshClearsThem)
{
    LoadVip();
    EXPECT_EQ(host.Event(2600, 1162, 25), 1);
    EXPECT_EQ(host.recorder.ui.back().strText, "5, 25");
    EXPECT_EQ(host.Event(2900, 21), 0);
    EXPECT_EQ(host.recorder.ui.back().nId, 482);
    EXPECT_EQ(host.recorder.ui.back().strText, "5, 0");
}

TEST_F(ZK7VIPTest, OpenVipAsksForDaysOnlyWithEnoughGold)
{
    LoadVip();
    // 30 days cost 3000 gold, so 2999 is refused with tip 53000 and nothing is sent.
    host.itemLogic.uGold = 2999;
    host.CallLua("lua_OpenVip", {30});
    EXPECT_TRUE(host.recorder.sent.empty());
    ASSERT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 53000);
    EXPECT_EQ(host.recorder.tips[0].strText,
              "\xbd\xf0\xd7\xd3\xb2\xbb\xd7\xe3\xa3\xac\xce\xde\xb7\xa8\xbf\xaa\xcd\xa8MeruviaVIP");

    host.itemLogic.uGold = 3000;
    host.CallLua("lua_OpenVip", {30});
    ASSERT_EQ(host.recorder.sent.size(), 1u);
    EXPECT_EQ(host.recorder.sent[0].nMsgId, 162);
    // The body is sub 4 and the days as a little-endian 16-bit value, 30 = 0x1e 0x00.
    const std::vector<uint8_t> kBody = {0x04, 0x1e, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(host.recorder.sent[0].body.begin(), host.recorder.sent[0].body.begin() + 3), kBody);
    EXPECT_EQ(host.recorder.tips.size(), 1u);
}

TEST_F(ZK7VIPTest, OpenVipRefusesDaysTheRequestCannotCarryBeforeLookingAtGold)
{
    LoadVip();
    host.itemLogic.uGold = 0;
    // Days must fit 1 to 32767. 0 and -1 are refused, and so are 65566 and 4294967326 (30 above
    // 2^16 and 2^32), which are not wrapped. All are refused silently, before gold is checked.
    for (double dDays : {0.0, -1.0, 32768.0, 65566.0, 4294967326.0, -2147483648.0}) {
        SCOPED_TRACE(dDays);
        host.CallLua("lua_OpenVip", {dDays});
    }
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());

    // 3276800 gold covers 32767 days at 100 a day. With 5000 days, "162 04 88 13" goes out (0x1388
    // = 5000).
    host.itemLogic.uGold = 3276800;
    host.CallLua("lua_OpenVip", {32768});
    EXPECT_TRUE(host.recorder.tips.empty());
    host.CallLua("lua_OpenVip", {32767});  // passes the day and gold tests, then meets the end-time limit
    EXPECT_EQ(host.recorder.tips.size(), 1u);
    host.CallLua("lua_OpenVip", {5000});
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 04 88 13"});
}

TEST_F(ZK7VIPTest, OpenVipRefusesARenewalPastTheLastStorableSecond)
{
    LoadVip();
    host.itemLogic.uGold = 100000000;
    const int kLast = 2147483647;
    // The end time plus days × kDay must stay at or below INT_MAX. Landing exactly on it is
    // allowed, one second more is refused with a tip, and 32767 days alone exceed 32 bits.
    const struct { int nEndTime, nDays; bool bSent; } kCases[] = {
        {kLast - 30 * kDay, 30, true},
        {kLast - 30 * kDay + 1, 30, false},
        {kLast - 10, 1, false},
        {kLast, 32767, false},  // 32767 days overflow 32 bits on their own
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nEndTime);
        host.recorder.Clear();
        host.Event(2600, 1161, c.nEndTime);
        host.CallLua("lua_OpenVip", {c.nDays});
        EXPECT_EQ(host.recorder.sent.size(), c.bSent ? 1u : 0u);
        if (!c.bSent) {
            ASSERT_EQ(host.recorder.tips.size(), 1u);
            EXPECT_EQ(host.recorder.tips[0].strText, "VIP\xd0\xf8\xc6\xda\xb3\xac\xb3\xf6\xc9\xcf\xcf\xde\xa3\xac\xd0\xf8\xb7\xd1\xca\xa7\xb0\xdc");
        }
    }
}

TEST_F(ZK7VIPTest, PurchaseRepliesShowTheirTips)
{
    LoadVip();
    // The first two bytes are a little-endian result (0x3039 = 12345). A nonzero result is shown
    // as a tip whatever the type. Type 4 shows 55377 or 55376 for subtypes 1 and 2 and nothing for
    // 3. Bodies without a subtype show nothing.
    const struct { std::vector<uint8_t> body; std::vector<std::string> tips; } kCases[] = {
        {{0, 0, 4, 1}, {"55377"}},
        {{0, 0, 4, 2}, {"55376"}},
        {{0, 0, 4, 3}, {}},
        {{0x39, 0x30, 4, 1}, {"12345"}},  // a failure shows only its result
        {{0x39, 0x30, 2, 1}, {"12345"}},  // other reply types still show the result
        {{0, 0, 4}, {}},                  // no payload
        {{0, 0}, {}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::PrintToString(c.body));
        host.recorder.Clear();
        EXPECT_EQ(host.Message(162, c.body), 0);
        EXPECT_EQ(TipTexts(), c.tips);
    }
}

TEST_F(ZK7VIPTest, ViewDataGivesTheTextsOfTable100)
{
    // A table 100 record is one leading byte followed by six 1024-byte texts, indexed 0 to 5.
    SimDataTable& table = host.resourceMgr.AddTable(100, 1 + 6 * 1024);
    uint8_t* pRecord = table.AddRecord();
    std::memcpy(pRecord + 1, "first", 5);
    std::memset(pRecord + 1 + 5 * 1024, 'x', 1024);  // a text filling its field
    LoadVip();
    EXPECT_EQ(host.EvalLua("lua_GetVipViewData(0).szView").strText, "first");
    EXPECT_EQ(host.EvalLua("lua_GetVipViewData(1).szView").strText, "");
    // A text that fills its whole field is returned at its full 1024 characters.
    EXPECT_EQ(host.EvalLua("lua_GetVipViewData(5).szView").strText, std::string(1024, 'x'));
    // An out-of-range index, a missing or string argument, or an extra argument returns no values.
    for (const char* szCall : {"lua_GetVipViewData(6)", "lua_GetVipViewData(-1)", "lua_GetVipViewData()",
                               "lua_GetVipViewData('0')", "lua_GetVipViewData(0, 1)"}) {
        SCOPED_TRACE(szCall);
        EXPECT_EQ(host.EvalLua(std::string("select('#', ") + szCall + ")").dNumber, 0);
    }
}

TEST_F(ZK7VIPTest, ViewDataAndLevelDataNeedTheirHostParts)
{
    host.resourceMgr.AddTable(100, 1 + 6 * 1024);  // no rows
    LoadVip();
    // A table with no rows gives no view data, and a missing main actor gives no level data.
    EXPECT_EQ(host.EvalLua("select('#', lua_GetVipViewData(0))").dNumber, 0);
    host.actorMgr.bHasMainActor = false;
    EXPECT_EQ(host.EvalLua("select('#', lua_GetVipLevelData())").dNumber, 0);
}

// After expiry, vitality loses 10 for each full day past the end time; in the first minute it
// loses nothing.
TEST_F(ZK7VIPTest, ThreeLapsedDaysTakeOneHundredVitalityToSeventy)
{
    AddVipTable();
    LoadVip();
    SetVip(100, kNow - 60);  // lapsed a minute ago
    host.Frames(1000, 16);
    EXPECT_EQ(Vitality(), 100);
    for (int nDay = 1; nDay <= 3; ++nDay) {
        host.SetServerTime(kNow - 60 + nDay * kDay);
        host.Frames(1000, 16);
        EXPECT_EQ(Vitality(), 100 - 10 * nDay);
    }
}

// No decay happens while the end date is ahead, even at level 0. Nine lapsed days would take 90
// from 50, but the value stops at 0.
TEST_F(ZK7VIPTest, DecayNeverRunsBeforeTheEndDateNorBelowZero)
{
    AddVipTable();
    LoadVip();
    SetVip(50, kNow + 5 * kDay);  // below the first threshold: level 0 with a valid end date
    host.Frames(1000, 16);
    EXPECT_EQ(Vitality(), 50);

    host.Event(2600, 1161, kNow - 60);
    host.SetServerTime(kNow - 60 + 9 * kDay);  // nine days go by in one frame
    host.Frames(5, 16);
    EXPECT_EQ(Vitality(), 0);
    host.SetServerTime(kNow - 60 + 10 * kDay);
    host.Frames(5, 16);
    EXPECT_EQ(Vitality(), 0);
}

TEST_F(ZK7VIPTest, RoleDataAndSceneChangesStopARunningAutoFight)
{
    LoadVip();
    // Each of these events sends stop "162 01 06" only while auto-fight runs. The next frame then
    // posts event 4500/3.
    for (auto [nCategory, nId] : {std::pair{2700, 3}, std::pair{3500, 101}, std::pair{3500, 103}}) {
        SCOPED_TRACE(nId);
        host.recorder.Clear();
        host.autoFight.bRunning = false;
        EXPECT_EQ(host.Event(nCategory, nId), 0);
        EXPECT_TRUE(host.recorder.sent.empty());
        host.autoFight.bRunning = true;
        EXPECT_EQ(host.Event(nCategory, nId), 0);
        EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 06"});
        host.Frames(1, 16);
        ASSERT_EQ(host.recorder.raised.size(), 1u);
        EXPECT_TRUE(host.recorder.raised[0].bPosted);
        EXPECT_EQ(host.recorder.raised[0].nCategory, 4500);
        EXPECT_EQ(host.recorder.raised[0].nEventId, 3);
    }
    host.recorder.Clear();
    host.autoFight.bRunning = false;
    // Event 2600/1163 sends the stop even when auto-fight is not running.
    EXPECT_EQ(host.Event(2600, 1163), 0);
    EXPECT_EQ(SentLines(), std::vector<std::string>{"162 01 06"});
}

TEST_F(ZK7VIPTest, EachLocalMidnightIsAnnouncedOnce)
{
    // Event 4500/3 is raised only once the time is past midnight, not at kMidnight itself, and
    // once per day.
    host.SetServerTime(kNow);  // 06:13 local time
    LoadVip();
    host.Frames(100, 16);
    EXPECT_TRUE(host.recorder.raised.empty());
    host.SetServerTime(kMidnight);
    host.Frames(10, 16);
    EXPECT_TRUE(host.recorder.raised.empty());
    host.SetServerTime(kMidnight + 1);
    host.Frames(10, 16);
    ASSERT_EQ(host.recorder.raised.size(), 1u);
    EXPECT_EQ(host.recorder.raised[0].nCategory, 4500);
    EXPECT_EQ(host.recorder.raised[0].nEventId, 3);
    host.SetServerTime(kMidnight + kDay - 1);
    host.Frames(10, 16);
    EXPECT_EQ(host.recorder.raised.size(), 1u);
    host.SetServerTime(kMidnight + kDay + 1);
    host.Frames(10, 16);
    EXPECT_EQ(host.recorder.raised.size(), 2u);
}

}  // namespace
