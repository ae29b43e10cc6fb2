#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "GameLogic/Orvanet/PBufActivities.h"
#include "GameLogic/Shared/BodyReader.h"
#include "HostTest.h"
#include "Velmark/BodyBuilder.h"

namespace {

constexpr int kPlayerId = 9001;

class PBufActivitiesTest : public HostTest
{
protected:
    void SetUp() override { host.actorMgr.nMainActorId = kPlayerId; }

    CPBufActivities& Load()
    {
        EXPECT_NE(LoadAndInit(&CreatePBufActivities, "PBufActivities"), nullptr);
        host.recorder.Clear();
        return *CPBufActivities::GetSingletonPtr();
    }

    // The texts of UI event 399 since the last clear.
    std::vector<std::string> Panel() const
    {
        std::vector<std::string> texts;
        for (const FiredUIEvent& ui : host.recorder.ui)
            if (ui.nId == 399)
                texts.push_back(ui.strText);
        return texts;
    }

    std::vector<std::string> TakePanel()
    {
        std::vector<std::string> texts = Panel();
        host.recorder.Clear();
        return texts;
    }

    std::vector<int> TipIds() const
    {
        std::vector<int> ids;
        for (const ShownTip& tip : host.recorder.tips)
            ids.push_back(tip.nStringId);
        return ids;
    }

    // Message 29 for the player with one status entry.
    int StatusMsg(int nStatusId, int nLevel, int nActorId = kPlayerId, int nBlock = 1)
    {
        BodyBuilder body(12 + 19);
        body.I32(0, nActorId).U8(4, uint8_t(nBlock)).U8(11, 1).I16(12, int16_t(nStatusId)).I16(14, int16_t(nLevel));
        return host.Message(29, body.Bytes());
    }

    // Message 155 with the two lists.
    int Notice(int nType, std::vector<int> list1, std::vector<int> list2)
    {
        BodyBuilder body(31);
        body.U8(0, uint8_t(nType)).U8(1, uint8_t(list1.size())).U8(22, uint8_t(list2.size()));
        for (size_t i = 0; i < list1.size(); ++i)
            body.I32(2 + 4 * i, list1[i]);
        for (size_t i = 0; i < list2.size(); ++i)
            body.I32(23 + 4 * i, list2[i]);
        return host.Message(155, body.Bytes());
    }

    // A world-cup reply of activity 23 with the operation's data from byte 6.
    int WorldCupReply(int nOp, const BodyBuilder& data = BodyBuilder(), int nResult = 0)
    {
        BodyBuilder body(6);
        body.U8(0, 4).I16(1, int16_t(nResult)).U16(3, 23).U8(5, uint8_t(nOp));
        for (size_t i = 0; i < data.Size(); ++i)
            body.U8(6 + i, data.Bytes()[i]);
        return host.Message(112, body.Bytes());
    }

    // Sent messages as "<id> <first n bytes>".
    std::vector<std::string> Sent(size_t nBytes) const
    {
        std::vector<std::string> lines;
        for (const SentMessage& msg : host.recorder.sent)
            lines.push_back(std::to_string(msg.nMsgId) + " " + HexBytes(msg.body.data(), nBytes));
        return lines;
    }

    double Field(const std::string& strCall, const char* szKey)
    {
        return host.EvalLua(strCall + "." + szKey).dNumber;
    }

    std::string TextField(const std::string& strCall, const char* szKey)
    {
        return host.EvalLua(strCall + "." + szKey).strText;
    }

    void AddMatchDate(SimDataTable& table, int nMatchId, int nRound, int nDateCode)
    {
        table.AddRecord(BodyBuilder(4).U8(0, uint8_t(nMatchId)).U8(1, uint8_t(nRound)).I16(2, int16_t(nDateCode)).Bytes());
    }
};

TEST_F(PBufActivitiesTest, InitialisesThroughTheHostAndDropsItsRegistrationsOnRelease)
{
    IModule* pModule = LoadAndInit(&CreatePBufActivities, "PBufActivities");
    ASSERT_NE(pModule, nullptr);
    const std::vector<std::string> kLookUps = {"GameUI",      "ActorSystem.ActorMgr", "LoginMgr",
                                               "ItemLogic",   "ResourceMgr",          "RemindSystem"};
    EXPECT_EQ(host.manager.LookUps(), kLookUps);
    const std::vector<std::string> kLuaNames = {"lua_HaverstGetReport", "lua_HaverstGetChgReport", "lua_GetScriptReport",
                                                "lua_GetWorldCupData", "lua_SetWorldCupData"};
    EXPECT_EQ(host.gameUI.LuaNamesOf(pModule->GetId()), kLuaNames);
    std::vector<std::pair<int, int>> callbacks;
    for (const auto& cb : host.gameUI.Callbacks())
        callbacks.emplace_back(cb.nKind, cb.nFilter);
    EXPECT_EQ(callbacks, (std::vector<std::pair<int, int>>{{17, 1402}, {31, 1402}, {10, 1402}}));

    std::vector<std::pair<int, int>> rows;
    for (const auto& sub : host.manager.Subscriptions())
        rows.emplace_back(sub.nCategory, sub.nEventId);
    const std::vector<std::pair<int, int>> kRows = {{2, 1},      {2, 4},     {2700, 29},  {2600, 1144}, {2200, 14},
                                                    {2200, 12},  {2700, 43}, {2700, 112}, {2700, 155},  {2700, 155},
                                                    {2600, 1301}, {3100, 9}, {2700, 15},  {2700, 2708}};
    EXPECT_EQ(rows, kRows);

    const int nId = pModule->GetId();
    host.Release(pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
    EXPECT_TRUE(host.gameUI.Callbacks().empty());
    EXPECT_EQ(CPBufActivities::GetSingletonPtr(), nullptr);
}

TEST_F(PBufActivitiesTest, CountsDownThreeMinutesInMapGroup38)
{
    host.manager.HideHostModule("GameLogic");
    Load();
    host.EnterMap(380001);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"-1, 1, 38, 1", "2, 1, 180000, 0"}));
    host.Frames(1, 1000);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"2,1,179000,0"});
    host.Frames(1, 200000);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"2,0,0,0"});
    host.Frames(1, 1000);
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, CountdownTakesOffTheGameLogicTimeAndStopsOnLeaving)
{
    host.kept.gameLogic.nElapsedTime = 30000;
    Load();
    host.EnterMap(380002);
    EXPECT_EQ(Panel().back(), "2, 1, 150000, 0");
    host.recorder.Clear();
    host.LeaveMap(380002);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"-1, 2, 38, 1", "2, 0, 0, 0"}));
    host.Frames(1, 1000);
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, LeavingAMapGroupClearsItsPanel)
{
    Load();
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
        EXPECT_EQ(TakePanel(), c.panel);
    }
}

TEST_F(PBufActivitiesTest, Group25TallyShowsTheTotalAgainstTheAnnouncedTarget)
{
    Load();
    host.EnterMap(250001);
    host.recorder.Clear();
    host.Event(2600, 1144, 500);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"12, 1, 500, 0, 0"});

    host.gameUI.SetState("loading");  // the panel is not up: the total still grows
    host.Event(2600, 1144, 100);
    EXPECT_TRUE(TakePanel().empty());
    host.gameUI.SetState("GAMEUI");   // the state name is compared ignoring case

    EXPECT_EQ(Notice(4, {1000}, {200}), 1);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 800, 1000, 0, 0"}));
    host.Event(2600, 1144, 50);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 850, 1000, 0, 0"}));

    // A notice without a target keeps the earlier one.
    Notice(4, {}, {10});
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 860, 1000, 0, 0"}));
    Notice(4, {0}, {});
    EXPECT_TRUE(TakePanel().empty());
}

TEST_F(PBufActivitiesTest, TalliesStopAtTheIntRangeInsteadOfWrapping)
{
    Load();
    host.EnterMap(250001);
    Notice(4, {1}, {2147483000});
    host.recorder.Clear();
    host.Event(2600, 1144, 1000);
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"12, 0, 0, 0, 0, 0", "4, 1, 2147483647, 1, 0, 0"}));
}

TEST_F(PBufActivitiesTest, Group37ExperienceOnlyAddsUp)
{
    Load();
    host.EnterMap(370001);
    host.recorder.Clear();
    host.Event(2600, 1144, 500);
    host.Event(2600, 1144, -5);
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, ItemEventsTakeTheirRangeAndSendTheirRequests)
{
    Load();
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
        EXPECT_EQ(Sent(3), c.szSent ? std::vector<std::string>{c.szSent} : std::vector<std::string>{});
    }
}

TEST_F(PBufActivitiesTest, TreeOfRow11AddsTheMarkerAndShowsItsValue)
{
    CPBufActivities& module = Load();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    EXPECT_EQ(StatusMsg(3304, 3), 0);
    EXPECT_EQ(statuses.added, std::vector<int>{45});
    EXPECT_EQ(module.GetTreeKind(), 11);
    EXPECT_EQ(TipIds(), std::vector<int>{55158});  // no value stored yet
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"16, 1, 11, 0"});

    StatusMsg(3304, 0);
    EXPECT_EQ(statuses.removed, std::vector<int>{45});
    EXPECT_EQ(Panel(), std::vector<std::string>{"16, 0, 11, 0"});
    EXPECT_EQ(module.GetTreeKind(), -1);
}

TEST_F(PBufActivitiesTest, TreeMessagesOfOthersOrOfOtherBlocksAreIgnored)
{
    CPBufActivities& module = Load();
    host.actorMgr.AddActor(77);
    EXPECT_EQ(StatusMsg(3304, 3, 77), 0);
    EXPECT_EQ(StatusMsg(3304, 3, 0), 0);
    EXPECT_EQ(StatusMsg(3304, 3, kPlayerId, 3), 1);
    EXPECT_EQ(StatusMsg(3182, 5), 0);  // a level no row has
    EXPECT_EQ(module.GetTreeKind(), -1);
    EXPECT_TRUE(host.actorMgr.mainActor.statusList.added.empty());
    EXPECT_TRUE(Panel().empty());
}

TEST_F(PBufActivitiesTest, SoldierStatusUsesItsOwnMarkerAndIsNotCounted)
{
    CPBufActivities& module = Load();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    StatusMsg(3181, 4);
    EXPECT_EQ(statuses.added, std::vector<int>{44});
    EXPECT_EQ(module.GetTreeCount(), 0);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"0, 1, 1, 0"});
    host.Event(2600, 1144, 70);  // experience while a plain row is current
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"1, 70, 0, 1"});
    StatusMsg(3181, 0);
    EXPECT_EQ(statuses.removed, std::vector<int>{44});
    EXPECT_EQ(Panel(), std::vector<std::string>{"0, 0, 1, 0"});
    EXPECT_EQ(module.GetTreeKind(), -1);
}

TEST_F(PBufActivitiesTest, TreeRepliesShowTheirTips)
{
    Load();
    host.actorMgr.AddActor(5).nGid = 0x100000002LL;
    host.actorMgr.actors[5]->strName = "Friend";
    // code 3 and value 0: the plain failure and the one for that code
    EXPECT_EQ(host.Message(15, {0x2d, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}), 1);
    EXPECT_EQ(TipIds(), (std::vector<int>{55151, 20426}));
    host.recorder.Clear();
    host.Message(15, {0x2d, 0x00, 0x03, 0x01, 0x00, 0x00, 0x00});
    EXPECT_EQ(TipIds(), std::vector<int>{55151});
    host.recorder.Clear();
    EXPECT_EQ(host.Message(15, BodyBuilder(10).U8(0, 45).U8(1, 2).I64(2, 0x100000002LL).Bytes()), 1);
    ASSERT_EQ(TipIds(), std::vector<int>{55152});
    EXPECT_NE(host.recorder.tips[0].strText.find("Friend"), std::string::npos);
    EXPECT_EQ(host.Message(15, {0x2e, 0x00}), 0);
}

TEST_F(PBufActivitiesTest, TreeRewardIsKeptUntilTheTreeIsCarried)
{
    Load();
    SimStatusList& statuses = host.actorMgr.mainActor.statusList;
    const std::vector<uint8_t> kReward = BodyBuilder(7).U8(0, 45).U8(1, 1).U8(2, 3).I32(3, 120).Bytes();
    EXPECT_EQ(host.Message(15, kReward), 1);  // no tree yet: the value is kept
    EXPECT_TRUE(Panel().empty());
    statuses.statuses[3304];
    StatusMsg(3304, 3);
    EXPECT_EQ(host.recorder.tips.size(), 1u);
    EXPECT_EQ(host.recorder.tips[0].nStringId, 55150);
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"16, 1, 11, 120"});

    host.Message(15, kReward);
    EXPECT_EQ(TipIds(), std::vector<int>{55150});
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"17, 120, 0, 11"});

    // The carried tree can be asked about.
    host.recorder.Clear();
    EXPECT_EQ(host.Event(2600, 1301, 66100), 1);
    EXPECT_EQ(Sent(3), std::vector<std::string>{"15 07 e8 0c"});
}

TEST_F(PBufActivitiesTest, LeavingTheActivityMapClearsTheTreePanel)
{
    Load();
    StatusMsg(3304, 2);
    host.recorder.Clear();
    EXPECT_EQ(host.Message(2708, {1}), 0);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"0, 0, 10, 0", "16, 0, 10, 0"}));
}

TEST_F(PBufActivitiesTest, ScriptReportNoticeShowsItsValuesAndIsStored)
{
    Load();
    host.actorMgr.nCurMapId = 280005;
    EXPECT_EQ(Notice(3, {1, 2, -5, 4}, {7}), 1);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"-1, 3, 28, 1", "12, 0, 0, 0, 0, 0", "5, 1, 2, 0, 7, 4"}));
    EXPECT_EQ(Field("lua_GetScriptReport()", "nType"), 3);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nCount1"), 4);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_2"), -5);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_4"), 0);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_0"), 7);

    // A missing value is traced for the server's sake.
    host.recorder.Clear();
    Notice(3, {0, 2, 3, 4}, {7});
    ASSERT_FALSE(host.recorder.lines.empty());
    bool bTraced = false;
    for (const std::string& strLine : host.recorder.lines)
        bTraced |= strLine.rfind("trace 3 GameLogic/Orvanet/CPBufActivities:818 ", 0) == 0;
    EXPECT_TRUE(bTraced);

    host.EnterMap(10);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nType"), 0);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_0"), 0);
}

TEST_F(PBufActivitiesTest, OtherNoticesAreOnlyStored)
{
    Load();
    EXPECT_EQ(Notice(9, {1, 2, 3, 4, 5}, {8, 9}), 0);
    EXPECT_EQ(Panel(), std::vector<std::string>{"-1, 3, 0, 1"});
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList1_4"), 5);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_1"), 9);
    EXPECT_EQ(Field("lua_GetScriptReport()", "nList2_2"), 0);  // the notice holds two
}

class PBufReportTest : public PBufActivitiesTest
{
protected:
    void SetUp() override
    {
        PBufActivitiesTest::SetUp();
        SimDataTable& items = host.resourceMgr.AddTable(2, 9 + 32);
        items.AddRecord(BodyBuilder(9).I32(0, 501).Text(9, "Apple").Bytes());
        items.AddRecord(BodyBuilder(9).I32(0, 502).Text(9, "Pear").Bytes());
    }

    // Message 43 with a report of that kind.
    int Report(int nKind, const BodyBuilder& report)
    {
        BodyBuilder body(3);
        body.U8(2, uint8_t(nKind));
        for (size_t i = 0; i < report.Size(); ++i)
            body.U8(3 + i, report.Bytes()[i]);
        return host.Message(43, body.Bytes());
    }

    static BodyBuilder HarvestReport()
    {
        BodyBuilder report(119);
        report.U8(0, 2).I32(1, 501).U8(5, 3).I32(6, 10).I32(10, 502).U8(14, 2).I32(15, -4);
        report.U8(82, 3).I32(83, 7001).U8(87, 5).I32(88, 0).U8(92, 9).I32(93, 7003).U8(97, 1);
        report.I16(113, -2).I32(115, 99);
        return report;
    }
};

TEST_F(PBufReportTest, HarvestReportFillsTheTableAndMakesItsRewardItems)
{
    Load();
    EXPECT_EQ(Report(22, HarvestReport()), 1);
    EXPECT_EQ(Panel(), (std::vector<std::string>{"3, 3, 0, 0", "3, 1, 0, 0"}));
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);  // the reward with type id 0 stays empty
    EXPECT_EQ(host.itemLogic.objects[0].nItemId, 7001);
    EXPECT_EQ(host.itemLogic.objects[0].props.at(2), 5);
    EXPECT_EQ(host.itemLogic.objects[1].nItemId, 7003);

    const std::string kCall = "lua_HaverstGetReport()";
    EXPECT_EQ(TextField(kCall, "szItem0"), "Apple x3");
    EXPECT_EQ(TextField(kCall, "szValue0"), "/C0230");
    EXPECT_EQ(TextField(kCall, "szValue1"), "/C05-8");
    EXPECT_EQ(TextField(kCall, "szItem2"), "--");
    EXPECT_EQ(Field(kCall, "nTotal"), 22);
    EXPECT_EQ(Field(kCall, "nValueA"), -2);
    EXPECT_EQ(Field(kCall, "nValueB"), 99);

    EXPECT_EQ(host.Draw(1402, 0), 1);
    EXPECT_EQ(host.itemLogic.objects[0].nIconDraws, 1);
    EXPECT_EQ(host.Tip(1402, 2), "item 7003");
    EXPECT_EQ(host.Tip(1402, 1), "");  // the empty slot
    EXPECT_EQ(host.Draw(1403, 0), 0);
}

TEST_F(PBufReportTest, ReportValuesAreSummedIn64Bits)
{
    Load();
    BodyBuilder report(119);
    report.U8(0, 2).I32(1, 501).U8(5, 255).I32(6, 2147483647).I32(10, 502).U8(14, 255).I32(15, 2147483647);
    Report(22, report);
    EXPECT_EQ(Field("lua_HaverstGetReport()", "nTotal"), 2.0 * 255 * 2147483647);
    EXPECT_EQ(TextField("lua_HaverstGetReport()", "szValue0"), "/C02547608329985");
}

TEST_F(PBufReportTest, ReportsCutShortReadAsZerosPastTheirEnd)
{
    Load();
    Report(22, HarvestReport());
    Report(23, HarvestReport());
    // A harvest report of three bytes: one row cut inside its item id.
    EXPECT_EQ(Report(22, BodyBuilder(3).U8(0, 1).U8(1, 0xf5).U8(2, 0x01)), 1);
    EXPECT_EQ(TextField("lua_HaverstGetReport()", "szItem0"), "Apple x0");
    EXPECT_EQ(Field("lua_HaverstGetReport()", "nTotal"), 0);
    EXPECT_EQ(Field("lua_HaverstGetReport()", "nValueB"), 0);
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueA"), 0);  // cleared with it
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);

    Report(23, HarvestReport());
    EXPECT_EQ(Report(23, BodyBuilder(1).U8(0, 1)), 1);  // the change report cut short
    EXPECT_EQ(TextField("lua_HaverstGetChgReport()", "szItem0"), "--");
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueB"), 0);
    EXPECT_EQ(Report(24, HarvestReport()), 0);
}

TEST_F(PBufReportTest, ChangeReportHasItsOwnValues)
{
    Load();
    BodyBuilder report(90);
    report.U8(0, 1).I32(1, 502).U8(5, 4).I32(6, 25).I32(82, 11).I32(86, 12);
    EXPECT_EQ(Report(23, report), 1);
    EXPECT_EQ(Panel(), std::vector<std::string>{"3, 2, 0, 0"});
    EXPECT_EQ(TextField("lua_HaverstGetChgReport()", "szItem0"), "Pear x4");
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nTotal"), 100);
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueA"), 11);
    EXPECT_EQ(Field("lua_HaverstGetChgReport()", "nValueB"), 12);
}

TEST_F(PBufReportTest, RewardItemsAreReleasedOnRelease)
{
    IModule* pModule = LoadAndInit(&CreatePBufActivities, "PBufActivities");
    Report(22, HarvestReport());
    host.Release(pModule);
    ASSERT_EQ(host.itemLogic.objects.size(), 2u);
    EXPECT_EQ(host.itemLogic.objects[0].nReleases, 1);
    EXPECT_EQ(host.itemLogic.objects[1].nReleases, 1);
}

class WorldCupTest : public PBufActivitiesTest
{
protected:
    void SetUp() override
    {
        PBufActivitiesTest::SetUp();
        host.kept.npcSystem.nCurNpcId = 1234;
        AddMatchDate(dates, 1, 1, 611);
        AddMatchDate(dates, 2, 1, 1015);
        AddMatchDate(dates, 3, 2, 1300);
        AddMatchDate(dates, 4, 6, 702);
        AddMatchDate(dates, 5, 7, 711);
        AddMatchDate(dates, 6, 6, 703);
        AddMatchDate(dates, 7, 7, 710);
    }

    // Result records of match id, team A, team B, score A, score B.
    static BodyBuilder Results(std::vector<std::vector<int>> records)
    {
        BodyBuilder data;
        data.U8(0, uint8_t(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
            for (size_t k = 0; k < 5; ++k)
                data.U8(1 + 5 * i + k, uint8_t(records[i][k]));
        return data;
    }

    void Apply(stWorldCupData& cup, int nOp, const BodyBuilder& data)
    {
        BodyBuilder reply(1);
        reply.U8(0, uint8_t(nOp));
        for (size_t i = 0; i < data.Size(); ++i)
            reply.U8(1 + i, data.Bytes()[i]);
        cup.OnReply(BodyReader(reply.Bytes().data(), reply.Size()), &dates);
    }

    SimDataTable& dates = host.resourceMgr.AddTable(57, 4);
};

TEST_F(WorldCupTest, ResultsGiveDatedMatchTextsAndPoints)
{
    stWorldCupData cup;
    Apply(cup, 5, Results({{1, 1, 2, 1, 1}}));
    ASSERT_EQ(cup.GetMatchTexts(1, 0).size(), 1u);
    // the opponent's name padded to 12 bytes of GBK
    EXPECT_EQ(cup.GetMatchTexts(1, 0)[0], "06月11日 平墨西哥" + std::string(6, ' ') + "  1:1");
    EXPECT_EQ(cup.FindTeam(1, 8)->nPoints, 1);
    EXPECT_EQ(cup.FindTeam(2, 8)->nPoints, 1);

    Apply(cup, 5, Results({{2, 3, 4, 2, 0}, {3, 3, 4, 1, 0}}));
    EXPECT_EQ(cup.GetMatchTexts(3, 0), std::vector<std::string>{"10月15日 胜法国" + std::string(8, ' ') + "  2:0"});
    EXPECT_EQ(cup.FindTeam(3, 8)->nPoints, 3);  // a month of 13 gives no match
    EXPECT_EQ(cup.FindTeam(4, 8)->nPoints, 0);
}

TEST_F(WorldCupTest, MatchDatesTakeTheWholeMonth)
{
    const struct { int nCode; bool bValid; int nMonth, nDay; } kCases[] = {
        {611, true, 6, 11}, {1015, true, 10, 15}, {1231, true, 12, 31},
        {1300, false, 0, 0}, {-611, false, 0, 0}, {15, false, 0, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nCode);
        SimDataTable table(4);
        AddMatchDate(table, 9, 3, c.nCode);
        stMatchDate date{};
        ASSERT_EQ(DecodeMatchDate(&table, 9, date), c.bValid);
        if (c.bValid) {
            EXPECT_EQ(date.nMonth, c.nMonth);
            EXPECT_EQ(date.nDay, c.nDay);
            EXPECT_EQ(date.nSlot, 2);
        }
    }
    stMatchDate date{};
    EXPECT_FALSE(DecodeMatchDate(&dates, 65, date));
    EXPECT_FALSE(DecodeMatchDate(nullptr, 1, date));
}

TEST_F(WorldCupTest, FinalFourFollowsTheSemiFinalsAndTheFinal)
{
    stWorldCupData cup;
    EXPECT_EQ(cup.GetFinalFour().nChampion, 0);
    // Semi-finals: 9 beats 2, 20 beats 30; the final and the match for third
    // place share the last slot: 20 beats 9, 30 beats 2.
    Apply(cup, 5, Results({{4, 9, 2, 1, 0}, {6, 30, 20, 0, 2}, {5, 20, 9, 2, 1}, {7, 30, 2, 1, 0}}));
    const ResultID places = cup.GetFinalFour();
    EXPECT_EQ(places.nChampion, 20);
    EXPECT_EQ(places.nRunnerUp, 9);
    EXPECT_EQ(places.nThird, 30);
    EXPECT_EQ(places.nFourth, 2);
}

TEST_F(WorldCupTest, PicksAreTheLatestAndPerStage)
{
    stWorldCupData cup;
    EXPECT_EQ(cup.GetLatestPick(), -1);
    Apply(cup, 2, BodyBuilder(4).U8(0, 5));
    EXPECT_EQ(cup.GetLatestPick(), 5);
    EXPECT_EQ(cup.GetPickForStage(4), 5);
    Apply(cup, 2, BodyBuilder(4).U8(0, 5).U8(1, 9));
    EXPECT_EQ(cup.GetLatestPick(), 9);
    EXPECT_EQ(cup.GetPickForStage(0), 5);
    EXPECT_EQ(cup.GetPickForStage(1), 9);
}

TEST_F(WorldCupTest, SupportRanksAreDense)
{
    Load();
    BodyBuilder support(128);
    support.I32(0, 10).I32(4, 10).I32(8, 7);
    EXPECT_EQ(WorldCupReply(6, support), 1);
    const struct { int nTeam, nSupport, nRank; } kCases[] = {{1, 10, 1}, {2, 10, 1}, {3, 7, 2}, {4, 0, 3}, {32, 0, 3}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nTeam);
        const std::string strCall = "lua_GetWorldCupData(6, " + std::to_string(c.nTeam) + ")";
        EXPECT_EQ(Field(strCall, "nSupport"), c.nSupport);
        EXPECT_EQ(Field(strCall, "nSupportRank"), c.nRank);
    }
}

TEST_F(WorldCupTest, PanelOpensWithTheChosenTeamAndTheSupportList)
{
    Load();
    host.CallLua("lua_SetWorldCupData", {6, 1, 0});  // group B, first team: id 5
    EXPECT_EQ(host.Event(2600, 1301, 66103), 1);
    ASSERT_EQ(host.recorder.sent.size(), 2u);
    EXPECT_EQ(Sent(10)[0], "31 01 d2 04 00 00 01 05 00 00 00");
    EXPECT_EQ(HexBytes(host.recorder.sent[1].body.data(), 5), "02 17 00 06 00");
    EXPECT_EQ(host.recorder.sent[1].nMsgId, 112);
}

TEST_F(WorldCupTest, SupportListIsAskedAtMostEvery15Seconds)
{
    Load();
    WorldCupReply(6, BodyBuilder(128));
    host.recorder.Clear();
    EXPECT_EQ(host.Event(3100, 9, 0, 166), 1);
    EXPECT_EQ(Sent(5), std::vector<std::string>{"112 02 17 00 05 00"});
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"8, 1, 0, 0, 0, 0"});

    // The daily list came today; its page waits for nothing.
    WorldCupReply(5, Results({}));
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"8,1,0,0,0,0"});
    host.Event(3100, 9, 0, 167);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"10, 1, 0, 0, 0, 0"});

    host.Frames(1, 15001);
    host.Event(3100, 9, 0, 166);
    EXPECT_EQ(Sent(5), std::vector<std::string>{"112 02 17 00 06 00"});
    EXPECT_TRUE(Panel().empty());
    EXPECT_EQ(host.Event(3100, 9, 0, 169), 0);
    EXPECT_EQ(host.Event(3100, 9, 0, 165), 1);
    EXPECT_EQ(Panel().back(), "7, 1, 0, 0, 0, 0");
}

TEST_F(WorldCupTest, DailyResultsAreAskedOncePerLocalDay)
{
    host.SetLocalTime({2010, 6, 5, 11, 23, 59, 0, 0});
    Load();
    WorldCupReply(5, Results({}));
    host.Event(3100, 9, 0, 167);
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(TakePanel(), std::vector<std::string>{"10, 1, 0, 0, 0, 0"});

    host.SetLocalTime({2010, 6, 6, 12, 0, 0, 0, 0});
    host.Event(3100, 9, 0, 168);
    EXPECT_EQ(Sent(5), std::vector<std::string>{"112 02 17 00 05 00"});
    EXPECT_TRUE(Panel().empty());  // the page waits for the reply
    host.recorder.Clear();
    WorldCupReply(5, Results({}));
    EXPECT_EQ(Panel(), std::vector<std::string>{"11,1,0,0,0,0"});
}

TEST_F(WorldCupTest, NpcOperationsGoThroughTheDialogue)
{
    Load();
    host.Event(2600, 1301, 66106);
    host.Event(2600, 1301, 66107);
    EXPECT_EQ(Sent(10), (std::vector<std::string>{"31 01 d2 04 00 00 02 00 00 00 00", "31 01 d2 04 00 00 03 00 00 00 00"}));
    EXPECT_EQ(TakePanel(), (std::vector<std::string>{"10, 0, 0, 0, 0, 0", "11, 0, 0, 0, 0, 0"}));
    host.manager.HideHostModule("NPCSystem");  // looked up at each request
    host.Event(2600, 1301, 66106);
    EXPECT_TRUE(host.recorder.sent.empty());
}

TEST_F(WorldCupTest, FailedReplyShowsItsTipAndChangesNothing)
{
    Load();
    host.CallLua("lua_SetWorldCupData", {7, 8});
    EXPECT_EQ(WorldCupReply(6, BodyBuilder(128).I32(0, 5), 3321), 0);
    EXPECT_EQ(TipIds(), std::vector<int>{3321});
    EXPECT_TRUE(Panel().empty());
    EXPECT_EQ(Field("lua_GetWorldCupData(6, 1)", "nSupport"), 0);
    EXPECT_EQ(host.Message(112, {4, 0, 0, 24, 0, 6}), 0);  // another activity
}

TEST_F(WorldCupTest, LuaDataDescribesGroupsPicksAndTheChosenTeam)
{
    Load();
    host.resourceMgr.AddTable(58, 33 + 256).AddRecord(BodyBuilder(33).U8(0, 2).Text(33, "desc").Bytes());
    WorldCupReply(5, Results({{1, 1, 2, 3, 0}}));
    WorldCupReply(2, BodyBuilder(4).U8(0, 2));

    EXPECT_EQ(TextField("lua_GetWorldCupData(0, 0)", "strGroupName"), "A组");
    EXPECT_EQ(TextField("lua_GetWorldCupData(0, 0)", "strTeamName1"), "墨西哥");
    EXPECT_EQ(Field("lua_GetWorldCupData(0, 0)", "nPoints0"), 3);
    EXPECT_EQ(host.EvalLua("lua_GetWorldCupData(0, 8)").eType, LuaValue::kNil);
    EXPECT_EQ(host.EvalLua("lua_GetWorldCupData(1)").eType, LuaValue::kNil);

    EXPECT_EQ(Field("lua_GetWorldCupData(3)", "nPlace"), 5);  // no semi-final yet
    EXPECT_EQ(Field("lua_GetWorldCupData(8)", "nLatestPick"), 2);
    EXPECT_EQ(TextField("lua_GetWorldCupData(8)", "strLatestPickName"), "墨西哥");
    EXPECT_NE(TextField("lua_GetWorldCupData(4)", "strStreamRet").find("败南非"), std::string::npos);

    EXPECT_EQ(Field("lua_GetWorldCupData(6, 2)", "nTeamId"), 2);
    EXPECT_EQ(TextField("lua_GetWorldCupData(6, 2)", "strCheckTeamDesc"), "墨西哥：desc");
    EXPECT_NE(TextField("lua_GetWorldCupData(6, 2)", "strResult").find("小组赛"), std::string::npos);

    // An unknown team is stored as chosen and reported as missing.
    const std::string kUnknown = "lua_GetWorldCupData(6, 40)";
    EXPECT_EQ(Field(kUnknown, "nTeamId"), -1);
    EXPECT_EQ(TextField(kUnknown, "strTeamName"), "");
    EXPECT_EQ(Field(kUnknown, "nSupportRank"), -1);
    EXPECT_EQ(TextField(kUnknown, "strCheckTeamDesc"), "");
    EXPECT_EQ(Field("lua_GetWorldCupData(8)", "nChosenTeam"), 40);
}

TEST_F(PBufActivitiesTest, WorksWithoutAnyHostModule)
{
    for (const char* szName : {"GameUI", "ActorSystem.ActorMgr", "LoginMgr", "ItemLogic", "ResourceMgr", "RemindSystem",
                               "GameLogic", "NPCSystem"})
        host.manager.HideHostModule(szName);
    Load();
    host.EnterMap(380001);
    host.Frames(2, 1000);
    StatusMsg(3304, 3);
    Notice(3, {1, 2, 3, 4}, {5});
    host.Message(43, {0, 0, 22, 1});
    host.Message(15, {45, 0, 3, 0, 0, 0, 0});
    EXPECT_EQ(host.Event(2600, 1301, 66101), 0);
    EXPECT_EQ(host.Event(3100, 9, 0, 166), 1);
    EXPECT_EQ(WorldCupReply(6), 1);
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.tips.empty());
}

}  // namespace
