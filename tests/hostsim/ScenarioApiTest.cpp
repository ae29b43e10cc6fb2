/*
 * Drives the simulated host through Lua chunks that call the host table, then reads each result
 * back through the same interfaces the game modules use: item logic, actor manager, UI, team
 * logic, resources and others. The fixture registers the scenario API in SetUp, so every chunk
 * passed to RunLua can reach host.set, host.actor, host.window_rect and the other setters. RunLua
 * returning false marks a call the API rejected; the error then shows up in the recorder's lines
 * and in the UI's Lua error count. Several tests share g_answers, which they clear first and which
 * the UI callbacks below append to as the scenario clicks, answers or draws.
 */
#include <gtest/gtest.h>

#include "GameLogic/Shared/UIContexts.h"
#include "HostFace.h"
#include "HostTest.h"
#include "hostsim/ScenarioApi.h"

// How the image library's stand-in makes an image.
extern "C" IImage* HostCreateIImageByPath(IDisplay* pDisplay, const char* szPath, int, int, int);

namespace {

// gtest builds a new fixture for every test, so the scenario API is registered again before each
// test body. Any chunk that touches the host table needs this registration in place first.
class ScenarioApiTest : public HostTest
{
protected:
    void SetUp() override { RegisterScenarioApi(host); }
};

// Keeps the first parameter and the body of every event that reaches it.
class ParamListener : public IEventListener
{
public:
    // The test subscribes the listener itself through host.manager.Subscribe, so these two report
    // 0 and do nothing.
    int RegisterEvents(IModuleManager*) override { return 0; }
    int UnregisterEvents(IModuleManager*) override { return 0; }
    // Runs once per delivered event and pushes to both vectors, so index i of params and index i
    // of bodyLens always describe the same event.
    int OnEvent(const stEvent* pEvent) override
    {
        params.push_back(pEvent->nParam1);
        bodyLens.push_back(pEvent->nBodyLen);
        return 0;
    }
    std::vector<intptr_t> params;
    std::vector<size_t> bodyLens;
};

// The third argument of host.message becomes the event's first parameter, and it is 0 when left
// out, as the second call shows. The body length follows the string: 'abc' gives 3, 'de' gives 2,
// and '' gives 0. Three calls therefore give three entries in call order.
TEST_F(ScenarioApiTest, AMessageCarriesTheFirstEventParameterTheScenarioGives)
{
    ParamListener listener;
    host.manager.Subscribe(2700, 32, 9, &listener);
    ASSERT_TRUE(host.RunLua("host.message(32, 'abc', 24301) host.message(32, 'de') host.message(32, '', -2)"));
    EXPECT_EQ(listener.params, (std::vector<intptr_t>{24301, 0, -2}));
    EXPECT_EQ(listener.bodyLens, (std::vector<size_t>{3, 2, 0}));
}

// Each name given to host.set lands in a different module. 'level' is read back as attribute 103
// of the main actor, while host.attr writes an attribute by its number directly, here 104. 'busy'
// 1 makes IsBusy true, 'normal_scene' 0 makes IsInNormalScene false, and 'auto_fight' 1 makes the
// auto-fight runner report that it is running.
TEST_F(ScenarioApiTest, TheValuesModulesReadAreSettableByName)
{
    ASSERT_TRUE(host.RunLua("host.set('gold', 5000) host.set('level', 75) host.set('gid', 4242) host.set('map', 40050001)"
                            " host.set('actor_flag', 3) host.set('busy', 1) host.set('normal_scene', 0) host.set('auto_fight', 1)"
                            " host.set('family', 99) host.set('message_first', 7) host.set('message_second', 8)"
                            " host.set('silver', 6000) host.set('money', 7000) host.attr(104, 12)"));
    // gold, silver and money are three balances the modules read apart
    EXPECT_EQ(host.itemLogic.GetGold(), 5000u);
    EXPECT_EQ(host.itemLogic.GetSilverNotes(), 6000u);
    EXPECT_EQ(host.itemLogic.GetMoney(), 7000u);
    IActor* pActor = host.actorMgr.GetMainActor();
    EXPECT_EQ(pActor->GetAttr(103, 0), 75);
    EXPECT_EQ(pActor->GetAttr(104, 0), 12);
    EXPECT_EQ(pActor->GetGid(), 4242);
    EXPECT_TRUE(pActor->IsBusy());
    EXPECT_EQ(host.actorMgr.GetCurMapId(), 40050001);
    EXPECT_EQ(host.actorMgr.GetActorFlag(), 3);
    EXPECT_FALSE(host.actorMgr.IsInNormalScene());
    EXPECT_TRUE(host.autoFight.IsRunning());
    EXPECT_EQ(host.kept.family.GetFamilyId(), 99);
    int nFirst = 0;
    int nSecond = 0;
    // GetMessageValues fills both out parameters: the first comes from 'message_first' and the
    // second from 'message_second'.
    host.itemLogic.GetMessageValues(&nFirst, &nSecond);
    EXPECT_EQ(std::make_pair(nFirst, nSecond), std::make_pair(7, 8));

}

// A misspelt name fails the chunk and counts exactly one Lua error. The last transcript line both
// names the bad value and lists every name that host.set accepts.
TEST_F(ScenarioApiTest, AnUnknownHostValueIsAnErrorNamingItAndListingTheValidNames)
{
    EXPECT_FALSE(host.RunLua("host.set('silvr', 1)"));
    EXPECT_EQ(host.gameUI.LuaErrors(), 1);
    const std::string strError = host.recorder.lines.back();
    EXPECT_NE(strError.find("no host value named 'silvr'"), std::string::npos) << strError;
    // Each accepted name must appear with a space before it and a comma after it, so the list is
    // comma separated. player_actor is matched by a preceding comma instead of a following one.
    for (const char* szName : {"gold", "level", "gid", "map", "actor_flag", "busy", "normal_scene", "auto_fight", "family",
                               "message_first", "message_second", "silver", "money", "x", "y", "tile_x", "tile_y",
                               "gender", "head", "free_head_change", "appearance_flag", "camp", "group", "class",
                               "target", "report_ready", "state_ok", "screen_width", "screen_height", "client_width",
                               "client_height", "elapsed_time", "map_width", "map_height", "popup_hold", "npc",
                               "enter_id", "buddy_first", "buddy_second", "team_mode", "team_size",
                               "status_add_result", "status_remove_result", "disk_space"})
        EXPECT_NE(strError.find(std::string(" ") + szName + ","), std::string::npos) << szName << ": " << strError;
    EXPECT_NE(strError.find(", player_actor"), std::string::npos) << strError;
}

// host.reputation takes an id, a value, an optional category and an optional record. Ids are
// listed in the order they were first given. The second call for id 7 replaces its value (1500
// becomes 1600), its category (2 becomes 1) and its record ('ab' becomes 'cd'). It does not add a
// second entry.
TEST_F(ScenarioApiTest, AReputationGivesTheCharacterDataItsValueCategoryAndRecord)
{
    ASSERT_TRUE(host.RunLua("host.reputation(7, 1500, 2, 'ab')"
                            " host.reputation(3, 40)"
                            " host.reputation(7, 1600, 1, 'cd')"  // the same id again: changed, not added
                            " host.reputation(120, 9, 10)"));     // outside the value block: no value
    std::vector<int> ids;
    host.roleData.GetRepuIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{7, 3, 120}));
    EXPECT_EQ(host.roleData.GetRepuValues()[7], 1600);
    // host.reputation(3, 40) gave no category and no record, so the category reads 0 and the
    // record reads nullptr.
    EXPECT_EQ(host.roleData.GetRepuValues()[3], 40);
    EXPECT_EQ(host.roleData.GetRepuCategory(7), 1);
    EXPECT_EQ(host.roleData.GetRepuCategory(3), 0);
    // Id 120 has no value but keeps its category of 10: the category is stored even when the value
    // is not.
    EXPECT_EQ(host.roleData.GetRepuCategory(120), 10);
    // Only the first two bytes are compared, because the stored record runs on past 'cd' as
    // padding.
    const auto* pRecord = static_cast<const char*>(host.roleData.GetRepuRecord(7));
    ASSERT_NE(pRecord, nullptr);
    EXPECT_EQ(std::string(pRecord, 2), "cd");
    EXPECT_EQ(host.roleData.records[7].size(), 1552u);  // padded: the module reads the whole record
    EXPECT_EQ(host.roleData.GetRepuRecord(3), nullptr);
}

TEST_F(ScenarioApiTest, ThePlayersCharacterIsSettable)
{
    ASSERT_TRUE(host.RunLua("host.set('x', 120) host.set('y', 340) host.set('tile_x', 12) host.set('tile_y', 34)"
                            " host.set('gender', 2) host.set('head', 5) host.set('free_head_change', 1)"
                            " host.set('appearance_flag', 3) host.set('camp', 4) host.set('group', 6) host.set('class', 7)"
                            " host.player_name('Lin')"));
    IActor* pActor = host.actorMgr.GetMainActor();
    int nX = 0;
    int nY = 0;
    // Position and tile position are stored apart: x/y and tile_x/tile_y each read back their own
    // pair. The same nX and nY are reused for both reads.
    pActor->GetPosition(nX, nY);
    EXPECT_EQ(std::make_pair(nX, nY), std::make_pair(120, 340));
    pActor->GetTilePos(nX, nY);
    EXPECT_EQ(std::make_pair(nX, nY), std::make_pair(12, 34));
    EXPECT_EQ(pActor->GetGender(), 2);
    EXPECT_EQ(pActor->GetHeadId(), 5);
    EXPECT_EQ(pActor->GetFreeHeadChange(), 1);
    EXPECT_EQ(pActor->GetAppearanceFlag(), 3);
    EXPECT_EQ(pActor->GetCamp(), 4);
    EXPECT_EQ(pActor->GetGroupNo(), 6);
    EXPECT_EQ(pActor->GetActorClass(), 7);
    EXPECT_STREQ(pActor->GetName(), "Lin");
}

// host.item_count sets a type's total rather than adding to it. Type 601 is given 3 and then 5,
// and counts 5. A count of 0 for a type never held (603) leaves nothing in the bag. Each type gets
// its own slot, so 601 and 602 end up in different slots.
TEST_F(ScenarioApiTest, AnItemCountPutsThatManyOfTheTypeInTheBagAsAStackInASlotOfItsOwn)
{
    ASSERT_TRUE(host.RunLua("host.item_count(601, 3) host.item_count(602, 1) host.item_count(601, 5) host.item_count(603, 0)"));
    EXPECT_EQ(host.itemLogic.CountItemsOfType(601), 5);
    EXPECT_EQ(host.itemLogic.CountItemsOfType(602), 1);
    int nSlot601 = -1;
    int nSlot602 = -1;
    EXPECT_TRUE(host.itemLogic.FindItemOfType(601, 0, &nSlot601));
    EXPECT_TRUE(host.itemLogic.FindItemOfType(602, 0, &nSlot602));
    EXPECT_NE(nSlot601, nSlot602);
    EXPECT_FALSE(host.itemLogic.FindItemOfType(603, 0, nullptr));
    // the stack is in the bag's slot the type is found in
    IItemObject* pStack = host.itemLogic.GetItem(1, nSlot601);
    ASSERT_NE(pStack, nullptr);
    EXPECT_EQ(pStack->GetTypeId(), 601);
    EXPECT_EQ(pStack->GetProp(2), 5);

    // Setting the count to 0 removes the stack: the type is no longer counted or found, and its
    // former slot is empty.
    ASSERT_TRUE(host.RunLua("host.item_count(601, 0)"));
    EXPECT_EQ(host.itemLogic.CountItemsOfType(601), 0);
    EXPECT_FALSE(host.itemLogic.FindItemOfType(601, 0, nullptr));
    EXPECT_EQ(host.itemLogic.GetItem(1, nSlot601), nullptr);
    // A negative count is rejected and the chunk fails.
    EXPECT_FALSE(host.RunLua("host.item_count(601, -1)"));
}

// host.wall_time returns the value it sets, so the Lua variable wall holds the same number that
// HookWallTime later reports. host.key accepts either a boolean or a number. For key 16, the later
// call with 0 wins over the earlier call with 1, so key 16 reads as not pressed.
TEST_F(ScenarioApiTest, TheWallClockTheCursorAndTheKeysAreSettable)
{
    ASSERT_TRUE(host.RunLua("wall = host.wall_time(1715738400) host.cursor(30, 40) host.key(17, true) host.key(16, 1)"
                            " host.key(16, 0)"));
    EXPECT_EQ(host.EvalLua("wall").dNumber, 1715738400);
    EXPECT_EQ(SimHost::HookWallTime(), 1715738400);
    int nX = 0;
    int nY = 0;
    ASSERT_TRUE(SimHost::HookCursorPos(&nX, &nY));
    EXPECT_EQ(std::make_pair(nX, nY), std::make_pair(30, 40));
    EXPECT_NE(SimHost::HookKeyState(17), 0);
    EXPECT_EQ(SimHost::HookKeyState(16), 0);
}

// host.item_template gives a type its sub-kind: 801 gets 33 and 802 gets 34. host.hold_item takes
// a container, slot, type and count. CountItems asks for sub-kind 33 in container 1 and adds 801's
// two stacks: 2 + 3 = 5. FindItem for sub-kind 34 answers slot 6, where the 802 stack sits.
// Holding type 0 with count 0 at 117/0 empties the slot filled just before.
TEST_F(ScenarioApiTest, HeldItemsAreFoundInTheirSlotsAndCountedByTheirTemplatesSubKind)
{
    ASSERT_TRUE(host.RunLua("host.item_template(801, 33, 250) host.item_template(802, 34)"
                            " host.hold_item(1, 4, 801, 2) host.hold_item(1, 9, 801, 3) host.hold_item(1, 6, 802, 7)"
                            " host.hold_item(117, 0, 802, 1) host.hold_item(117, 0, 0, 0)"));
    IItemObject* pItem = host.itemLogic.GetItem(1, 9);
    ASSERT_NE(pItem, nullptr);
    EXPECT_EQ(pItem->GetTypeId(), 801);
    EXPECT_EQ(pItem->GetProp(2), 3);
    EXPECT_EQ(host.itemLogic.CountItems(1, 0, 33, 0, 0), 5);
    EXPECT_EQ(host.itemLogic.FindItem(1, 0, 34, 0), 6);
    EXPECT_EQ(host.itemLogic.GetItem(117, 0), nullptr);  // emptied again
    // what the bag holds is counted and found by type as well
    EXPECT_EQ(host.itemLogic.CountItemsOfType(801), 5);
    int nSlot = -1;
    EXPECT_TRUE(host.itemLogic.FindItemOfType(801, 0, &nSlot));
    // Slot 4 is both the lower slot holding 801 and the first one filled, so either rule yields 4.
    EXPECT_EQ(nSlot, 4);
    // As with item_count, a negative count fails the chunk.
    EXPECT_FALSE(host.RunLua("host.hold_item(1, 1, 801, -1)"));
}

TEST_F(ScenarioApiTest, CharactersInTheSceneAndTheTargetAreSettable)
{
    // host.actor takes an actor id, a gid, a name and an optional kind, and the kind is 1 when
    // left out. 'target' is set by actor id, so 42 resolves to Mei. The gid lookup for 9002 shows
    // that Boar keeps the kind 2 it was given.
    ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei') host.actor(43, 9002, 'Boar', 2) host.set('target', 42)"));
    IActor* pTarget = host.actorMgr.GetActor(host.actorMgr.GetTargetActorId());
    ASSERT_NE(pTarget, nullptr);
    EXPECT_STREQ(pTarget->GetName(), "Mei");
    EXPECT_EQ(pTarget->GetGid(), 9001);
    EXPECT_EQ(pTarget->GetKind(), 1);
    EXPECT_EQ(host.actorMgr.GetActorByGid(9002, 0)->GetKind(), 2);
}

// No team exists until the first mate is added. host.team_mate takes a gid, a name, a level,
// whether the mate may be chosen, and an actor id. The first mate becomes the leader, and members
// are indexed in the order added, so index 1 is Mei.
TEST_F(ScenarioApiTest, TeamMatesPutThePlayerInAValidTeamListedInOrder)
{
    EXPECT_EQ(host.kept.teamLogic.GetTeam(), nullptr);
    ASSERT_TRUE(host.RunLua("host.team_mate(7001, 'Lin', 60, true, 31) host.team_mate(7002, 'Mei', 55, false, 32)"
                            " host.team_mate(7003, 'Bo')"));
    ITeam* pTeam = host.kept.teamLogic.GetTeam();
    ASSERT_NE(pTeam, nullptr);
    EXPECT_TRUE(pTeam->IsValid());
    EXPECT_STREQ(pTeam->GetLeaderName(), "Lin");
    ASSERT_EQ(pTeam->GetMemberCount(), 3);
    EXPECT_STREQ(pTeam->GetMember(1)->GetName(), "Mei");
    EXPECT_EQ(pTeam->GetMember(1)->GetLevel(), 55);
    // found by the actor ids given; a mate without one by none
    EXPECT_TRUE(pTeam->FindMember(31)->MayChoose());
    EXPECT_FALSE(pTeam->FindMember(32)->MayChoose());
    EXPECT_EQ(pTeam->FindMember(7001), nullptr);
    EXPECT_TRUE(pTeam->IsMemberGid(7003, 0));
    // No 'team_size' has been set, so the size equals the three mates added.
    EXPECT_EQ(host.kept.teamLogic.GetTeamSize(), 3);
}

// One host.item_name call answers all four name lookups for id 50001, including the overload with
// out parameters. An id that was never named gives nullptr.
TEST_F(ScenarioApiTest, AnItemNameIsTheNameTheHostGivesThatItemWhicheverWayItIsAsked)
{
    ASSERT_TRUE(host.RunLua("host.item_name(50001, 'Jade')"));
    EXPECT_STREQ(host.itemLogic.GetItemName(50001), "Jade");
    int nFirst = 1;
    int nSecond = 2;
    EXPECT_STREQ(host.itemLogic.GetItemName(50001, &nFirst, &nSecond), "Jade");
    EXPECT_STREQ(host.itemLogic.GetTemplateName(50001), "Jade");
    EXPECT_STREQ(host.itemLogic.GetItemTypeName(50001), "Jade");
    EXPECT_EQ(host.itemLogic.GetItemName(50002), nullptr);
}

// With the recorder quiet, the modules are still served: the image is created and reports the
// width 50 set in the sizes map, and the effect plays with 1. Yet no transcript, UI, sent, log,
// raised, text or draw record grows. The Lua handler OnBrickDig is never run, so handled stays nil
// after event 621 is fired.
TEST_F(ScenarioApiTest, AQuietHostServesTheModulesButKeepsAndFormatsNothing)
{
    ASSERT_TRUE(host.RunLua("function OnBrickDig() handled = true end"));
    host.images.sizes["wall.gsa"] = {50, 40};
    host.recorder.quiet = true;

    host.gameUI.FireEvent(621, "%d", 1);
    host.loginMgr.SendMessage(112, 0, 0, 0);
    host.kernel.GetLogger()->Log("c", "%s", "text");
    host.manager.PostEvent(9, 3500, 5, 0, 0, 0, 0);
    host.display.DrawText(0, 0, 10, 10, "drawn", 12, 0, 0, 0);
    IImage* pImage = HostCreateIImageByPath(&host.display, "wall.gsa", 0, 0, 0);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pImage->GetWidth(), 50);
    pImage->Draw(1, 2, 0);
    IEffect* pEffect = host.effectMgr.CreateEffect("fx.eff", 0, 0, 0, 0, 0);
    EXPECT_EQ(host.effectMgr.PlayEffect(pEffect, 0, 0, 0), 1);

    EXPECT_TRUE(host.recorder.lines.empty());
    EXPECT_TRUE(host.recorder.ui.empty());
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_TRUE(host.recorder.logs.empty());
    EXPECT_TRUE(host.recorder.raised.empty());
    EXPECT_TRUE(host.display.texts.empty());
    EXPECT_TRUE(host.images.draws.empty());
    EXPECT_EQ(host.EvalLua("handled").eType, LuaValue::kNil);
    // The expected crossing count is tied to the exact calls made above, so adding or removing a
    // host call in this test changes it.
    EXPECT_EQ(host.recorder.nQuietCrossings, 9u);
}

}  // namespace

namespace {

// What the player's answers reached: "<kind> <values>" lines.
std::vector<std::string> g_answers;

// Each Keep callback casts the context to the struct that matches the kind of callback it was
// registered for, appends one line to g_answers, and returns 1 to the UI.
int KeepClick(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    const auto* pClick = static_cast<const stCellClickCtx*>(pContext);
    g_answers.push_back("click " + std::to_string(pClick->nWidgetId) + " " + std::to_string(pClick->nCellIndex));
    return 1;
}

int KeepItemClick(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    const auto* pClick = static_cast<const stItemClickCtx*>(pContext);
    g_answers.push_back("item " + std::to_string(pClick->nContainerId) + " " + std::to_string(pClick->nSlot));
    return 1;
}

int KeepBoxAnswer(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    const auto* pAnswer = static_cast<const stMsgBoxAnswerCtx*>(pContext);
    g_answers.push_back("box " + std::to_string(pAnswer->nBoxId) + " " + std::to_string(pAnswer->IsConfirmed()) + " " +
                        std::to_string(pAnswer->nValue1));
    return 1;
}

// Confirmation answers reach this plain function with the answer byte, the string id and the first
// extra value given to ShowConfirm.
void KeepConfirmAnswer(void*, unsigned char cAnswer, int nStringId, int a, int, int, int)
{
    g_answers.push_back("confirm " + std::to_string(nStringId) + " " + std::to_string(cAnswer) + " " + std::to_string(a));
}

// The registrations pair kind 13 with cell clicks on widget 1943, kind 15 with item clicks on
// container 1, and kind 33 with message-box answers. Only the last box shown (id 54) and the last
// confirmation shown (string 55323) are answered. The box is answered twice, and both answers
// reach box 54 with its value 2, so an answered box stays answerable.
TEST_F(ScenarioApiTest, TheScenarioClicksCellsAndItemsAndAnswersTheLastBoxAndConfirmationShown)
{
    g_answers.clear();
    host.gameUI.RegisterCallback(13, &KeepClick, 5, 1943, 0, 0, 0);
    host.gameUI.RegisterCallback(15, &KeepItemClick, 5, 1, 0, 0, 0);
    host.gameUI.RegisterCallback(33, &KeepBoxAnswer, 5, 0, 0, 0, 0);
    // Nothing has been shown yet, so the box answer returns 0 and the confirm answer returns
    // false. No callback runs, which is why the final list holds no entry for these calls.
    ASSERT_TRUE(host.RunLua("unanswered = {host.answer_msgbox(1), host.answer_confirm(1)}"));
    EXPECT_EQ(host.EvalLua("tostring(unanswered[1]) .. ',' .. tostring(unanswered[2])").strText, "0,false");

    host.gameUI.MessageBox("first", "", 0, 53, 0, 1, 0, 0, "");
    host.gameUI.MessageBox("second", "", 0, 54, 0, 2, 0, 0, "");
    // The fifth argument (1 here, 2 in the next call) is the value that the confirm callback later
    // receives as a.
    host.remind.ShowConfirm(12, 55322, nullptr, &KeepConfirmAnswer, 1, 0, 0, 0, nullptr);
    host.remind.ShowConfirm(12, 55323, nullptr, &KeepConfirmAnswer, 2, 0, 0, 0, nullptr);
    ASSERT_TRUE(host.RunLua("host.click(1943, 4) host.click_item(1, 9) host.answer_msgbox(1) host.answer_msgbox(0)"
                            " host.answer_confirm(1)"));
    EXPECT_EQ(g_answers, (std::vector<std::string>{"click 1943 4", "item 1 9", "box 54 1 2", "box 54 0 2",
                                                   "confirm 55323 1 2"}));
}

// Keeps what a draw callback was handed; widget 1675's owner takes its
// cells (1), another draws and answers 0, as the achievement module's rows do.
int KeepDraw(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    const auto* pCell = static_cast<const stCellDrawCtx*>(pContext);
    const stUIRect& r = pCell->rect;
    // The window name shows which window the draw hands over: each widget has its own window,
    // named widget. followed by the widget's id.
    g_answers.push_back("draw " + std::to_string(pCell->nWidgetId) + " " + std::to_string(pCell->nCellIndex) + " state " +
                        std::to_string(pCell->uState) + " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
                        std::to_string(r.w) + "x" + std::to_string(r.h) + " in " + pWindow->GetName());
    return pCell->nWidgetId == 1675 ? 1 : 0;
}

// The cell's rectangle is its widget window's, 0,0,0,0 until set; a
// selected cell carries state bit 4, as the host passes it.
TEST_F(ScenarioApiTest, ADrawHandsTheCallbacksTheWidgetWindowsRectangleTheCellAndItsState)
{
    // host.draw takes a widget, a cell and an optional state, and the state is 0 when left out.
    // Widget 1675's window was given a rectangle, so both of its draws carry 100,200 60x60. Widget
    // 1501's window was never given one, so its draw carries zeros. The Lua results 1,1,0 are the
    // callback's own returns, passed back to the scenario.
    g_answers.clear();
    host.gameUI.RegisterCallback(17, &KeepDraw, 5, 0, 0, 0, 0);
    ASSERT_TRUE(host.RunLua("host.window_rect('widget.1675', 100, 200, 60, 60)"
                            " answers = {host.draw(1675, 1, 4), host.draw(1675, 2), host.draw(1501, 0)}"));
    EXPECT_EQ(g_answers, (std::vector<std::string>{"draw 1675 1 state 4 at 100,200 60x60 in widget.1675",
                                                   "draw 1675 2 state 0 at 100,200 60x60 in widget.1675",
                                                   "draw 1501 0 state 0 at 0,0 0x0 in widget.1501"}));
    EXPECT_EQ(host.EvalLua("table.concat(answers, ',')").strText, "1,1,0");
}

// host.window_var takes a path, a property id, a value and an optional index. A number and a
// string are each read back through the matching field of stUIVar. For property 34 the index 2 is
// given, and it must be passed again in nValue to read the same entry back.
TEST_F(ScenarioApiTest, AWindowsPropertiesRectangleAndBoundsAreSettableApart)
{
    ASSERT_TRUE(host.RunLua("host.window_var('Root.Panel', 10, 2.5) host.window_var('Root.Panel', 12, 'Lin')"
                            " host.window_var('Root.Panel', 34, 140, 2)"
                            " host.window_rect('Root.Panel', 10, 20, 300, 400)"
                            " host.window_bounds('Root.Panel', 1, 2, 3, 4)"));
    IUIWindow* pWindow = host.gameUI.FindWindow("Root.Panel");
    ASSERT_NE(pWindow, nullptr);
    stUIVar number;
    number.nVarId = 10;
    pWindow->GetVar(number);
    EXPECT_EQ(number.dValue, 2.5);
    stUIVar text;
    text.nVarId = 12;
    pWindow->GetVar(text);
    EXPECT_EQ(text.strValue, "Lin");
    stUIVar width;
    width.nVarId = 34;
    width.nValue = 2;
    pWindow->GetVar(width);
    EXPECT_EQ(width.dValue, 140);
    // the rectangle answers GetRect and GetArea, the bounds GetBounds alone
    stUIRect rect;
    pWindow->GetRect(rect);
    EXPECT_EQ(std::vector<int>({rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{10, 20, 300, 400}));
    int nLeft = 0;
    int nTop = 0;
    int nWidth = 0;
    int nHeight = 0;
    pWindow->GetArea(nLeft, nTop, nWidth, nHeight);
    EXPECT_EQ(std::vector<int>({nLeft, nTop, nWidth, nHeight}), (std::vector<int>{10, 20, 300, 400}));
    stUIRect bounds;
    pWindow->GetBounds(bounds);
    EXPECT_EQ(std::vector<int>({bounds.x, bounds.y, bounds.w, bounds.h}), (std::vector<int>{1, 2, 3, 4}));
    // A rectangle with only three numbers is rejected.
    EXPECT_FALSE(host.RunLua("host.window_rect('Root.Panel', 1, 2, 3)"));
}

// A name sets the focus window, nil clears it, and a later name replaces the earlier one.
TEST_F(ScenarioApiTest, TheFocusWindowIsSettableByNameOrAbsent)
{
    ASSERT_TRUE(host.RunLua("host.focus_window('Root.Chat.Input')"));
    ASSERT_NE(host.gameUI.GetFocusWindow(), nullptr);
    EXPECT_STREQ(host.gameUI.GetFocusWindow()->GetName(), "Root.Chat.Input");
    ASSERT_TRUE(host.RunLua("host.focus_window(nil)"));
    EXPECT_EQ(host.gameUI.GetFocusWindow(), nullptr);
    ASSERT_TRUE(host.RunLua("host.focus_window('Root.Mail')"));
    ASSERT_NE(host.gameUI.GetFocusWindow(), nullptr);
    EXPECT_STREQ(host.gameUI.GetFocusWindow()->GetName(), "Root.Mail");
}

// host.status takes a status id, a value, a remaining time and an optional actor id, and the
// player carries the status when no actor id is given. A status given to Mei is not on the player,
// and the player's status is not on Mei.
TEST_F(ScenarioApiTest, AStatusIsCarriedByThePlayerOrByACharacterInTheScene)
{
    ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei') host.status(310, 7, 60000) host.status(311, 2, 500, 42)"));
    IStatusList* pPlayers = host.actorMgr.GetMainActor()->GetStatusList();
    ASSERT_NE(pPlayers, nullptr);
    EXPECT_TRUE(pPlayers->TestStatus(310));
    EXPECT_FALSE(pPlayers->TestStatus(311));
    IStatus* pStatus = pPlayers->FindStatus(310);
    ASSERT_NE(pStatus, nullptr);
    EXPECT_EQ(pStatus->GetValue(), 7);
    EXPECT_EQ(pStatus->GetRemainTime(), 60000);
    IStatusList* pMeis = host.actorMgr.GetActor(42)->GetStatusList();
    EXPECT_FALSE(pMeis->TestStatus(310));
    ASSERT_NE(pMeis->FindStatus(311), nullptr);
    EXPECT_EQ(pMeis->FindStatus(311)->GetValue(), 2);
    EXPECT_EQ(pMeis->FindStatus(311)->GetRemainTime(), 500);
    EXPECT_FALSE(host.RunLua("host.status(312, 1, 0, 77)"));  // no character 77 in the scene
}

// host.participant_text stores text by index, so index 4, never set, gives nullptr.
TEST_F(ScenarioApiTest, TheFamilysRecordThePlayersEntryAndTheParticipantTextsAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.family_record('Jade') host.family_self('Lin') host.participant_text(3, 'West gate')"));
    IFamilyData* pData = host.kept.family.GetFamilyData();
    ASSERT_NE(pData, nullptr);
    const auto* pFamily = static_cast<const char*>(pData->GetFamilyRecord());
    EXPECT_EQ(std::string(pFamily, 4), "Jade");
    // the rest of the record is zero, and as long as the modules read it
    EXPECT_EQ(host.kept.family.familyRecord.size(), SimFamily::kFamilyValueOffset + 4);
    EXPECT_EQ(pFamily[SimFamily::kFamilyValueOffset], 0);
    const auto* pSelf = static_cast<const char*>(pData->GetSelf()->GetRecord());
    // The fourth byte compared is the zero padding after 'Lin', so the name is terminated inside
    // the record.
    EXPECT_EQ(std::string(pSelf, 4), std::string("Lin\0", 4));
    EXPECT_EQ(host.kept.family.selfRecord.size(), SimFamily::kSelfValueOffset + 4);
    EXPECT_STREQ(host.kept.participant.GetMapGroupText(3), "West gate");
    EXPECT_EQ(host.kept.participant.GetMapGroupText(4), nullptr);
    // a record longer than the modules read is kept whole
    ASSERT_TRUE(host.RunLua("host.family_self(string.rep('x', 100))"));
    EXPECT_EQ(host.kept.family.selfRecord.size(), 100u);
}

// host.item_record stores a record under a type; host.locate_item stores the pair that LocateItem
// returns; host.found_item adds a position and a count under a pair of numbers (58, 245).
// host.attr_name names attribute 4 only, so attribute 5 gives nullptr.
TEST_F(ScenarioApiTest, ItemRecordsLookupsAndAttributeNamesAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.attr_name(4, 'Strength') host.item_record(20747564, 'rec')"
                            " host.locate_item(20747699, 2, 9)"
                            " host.found_item(58, 245, 7, 3) host.found_item(58, 245, 9, 1) host.found_item(58, 247, 2, 5)"));
    EXPECT_STREQ(host.itemLogic.GetAttrName(4), "Strength");
    EXPECT_EQ(host.itemLogic.GetAttrName(5), nullptr);

    IItemObject* pItem = host.itemLogic.CreateItemObject(20747564);
    ASSERT_NE(pItem, nullptr);
    char record[4] = {'-', '-', '-', '-'};
    pItem->GetRecord(record, sizeof(record));
    // GetRecord copies only the three stored bytes, with no terminator, so the fourth byte of the
    // buffer keeps its '-'.
    EXPECT_EQ(std::string(record, 4), "rec-");

    int nFound = 0;
    int nSlot = 0;
    EXPECT_TRUE(host.itemLogic.LocateItem(20747699, 1, &nFound, &nSlot));
    EXPECT_EQ(std::make_pair(nFound, nSlot), std::make_pair(2, 9));
    EXPECT_FALSE(host.itemLogic.LocateItem(20747700, 1, &nFound, &nSlot));

    std::vector<int> positions;
    std::vector<int> counts;
    // The two entries under (58, 245) come back in the order they were given: positions 7 then 9,
    // counts 3 then 1. Entry (58, 247) is held apart, and a pair with no entries, (58, 246),
    // answers -1.
    EXPECT_EQ(host.itemLogic.FindItems(58, 245, positions, counts, 1, 2, 1), 2);
    EXPECT_EQ(positions, (std::vector<int>{7, 9}));
    EXPECT_EQ(counts, (std::vector<int>{3, 1}));
    EXPECT_EQ(host.itemLogic.FindItems(58, 246, positions, counts, 1, 2, 1), -1);
}

// The fifth argument of host.actor is the template id, so Boar carries 79 and Mei, given none,
// carries 0. Templates and map records are keyed by id, and map record 6 was never set.
TEST_F(ScenarioApiTest, ActorTemplatesAndMapRecordsAreSettableAndACharacterCarriesItsTemplate)
{
    ASSERT_TRUE(host.RunLua("host.actor_template(79, 'tpl') host.map_record(5, 'map')"
                            " host.actor(42, 9001, 'Boar', 2, 79) host.actor(43, 9002, 'Mei')"));
    IActor* pBoar = host.actorMgr.GetActor(42);
    ASSERT_NE(pBoar, nullptr);
    EXPECT_EQ(pBoar->GetTemplateId(), 79);
    EXPECT_EQ(host.actorMgr.GetActor(43)->GetTemplateId(), 0);
    const auto* pTemplate = static_cast<const char*>(host.resourceMgr.GetActorTemplate(79));
    ASSERT_NE(pTemplate, nullptr);
    // The fourth byte is zero padding, because the stored template is longer than the three bytes
    // given.
    EXPECT_EQ(std::string(pTemplate, 4), std::string("tpl\0", 4));
    const auto* pMap = static_cast<const char*>(host.resourceMgr.GetMapRecord(5));
    ASSERT_NE(pMap, nullptr);
    EXPECT_EQ(std::string(pMap, 3), "map");
    EXPECT_EQ(host.resourceMgr.GetMapRecord(6), nullptr);
    // the modules read single bytes well inside: the rest is there, zero
    EXPECT_EQ(host.resourceMgr.actorTemplates[79].size(), SimResourceMgr::kScenarioRecordSize);
    EXPECT_EQ(host.resourceMgr.mapRecords[5][35], 0);
}

// Role ids here exceed 32 bits and are still matched exactly. host.role_by_pair is keyed by the
// ordered pair, so (4, 3) finds nothing. host.pet(nil) clears the current pet, and 'report_ready'
// switches the report panel's answer both ways.
TEST_F(ScenarioApiTest, TheInfoSystemsRolesArePetsAndTheReportPanelAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.role_text(900000000001, 'Lin of the West') host.role_by_name('Lin', 900000000001)"
                            " host.role_by_pair(3, 4, 900000000002) host.pet(12) host.set('report_ready', 1)"));
    EXPECT_STREQ(host.infoSystem.GetRoleText(900000000001), "Lin of the West");
    EXPECT_EQ(host.infoSystem.GetRoleText(900000000002), nullptr);
    bool bFlag = true;
    EXPECT_EQ(host.infoSystem.GetRoleIdByName("Lin", &bFlag, 0), 900000000001);
    EXPECT_EQ(host.infoSystem.GetRoleIdByPair(3, 4, &bFlag), 900000000002);
    EXPECT_EQ(host.infoSystem.GetRoleIdByPair(4, 3, &bFlag), 0);
    ASSERT_NE(host.activity.petLogic.GetCurPet(), nullptr);
    EXPECT_EQ(host.activity.petLogic.GetCurPet()->GetId(), 12);
    ASSERT_NE(host.activity.reportGate.GetReportPanel(), nullptr);
    EXPECT_TRUE(host.activity.reportGate.GetReportPanel()->IsReportReady());
    ASSERT_TRUE(host.RunLua("host.pet(nil) host.set('report_ready', 0)"));
    EXPECT_EQ(host.activity.petLogic.GetCurPet(), nullptr);
    EXPECT_FALSE(host.activity.reportGate.GetReportPanel()->IsReportReady());
}

// host.picture ties an id to an image path, and host.image_size gives that path its size. Kinds 1
// and 6 both get the same image, whatever the third argument is. An id whose file is marked
// missing, or an id never given a picture, yields nullptr.
TEST_F(ScenarioApiTest, APictureIsAnImageOfItsFileThatTheHostHoldsWhateverKindIsAsked)
{
    host.images.missing.insert("lost.gsa");
    ASSERT_TRUE(host.RunLua("host.image_size('head42.gsa', 48, 40) host.picture(42, 'head42.gsa') host.picture(43, 'lost.gsa')"));
    for (int nKind : {1, 6}) {
        SCOPED_TRACE(nKind);
        auto* pPicture = static_cast<SimImage*>(host.itemLogic.GetPicture(nKind, 42, nKind == 1));
        ASSERT_NE(pPicture, nullptr);
        EXPECT_EQ(pPicture->strPath, "head42.gsa");
        EXPECT_EQ(std::make_pair(pPicture->nWidth, pPicture->nHeight), std::make_pair(48, 40));
    }
    EXPECT_EQ(host.itemLogic.GetPicture(1, 43, true), nullptr);  // its file cannot be loaded
    EXPECT_EQ(host.itemLogic.GetPicture(1, 44, true), nullptr);
    // no module made it: the transcript shows none
    for (const std::string& strLine : host.recorder.lines)
        EXPECT_EQ(strLine.find("image"), std::string::npos) << strLine;
}

// host.status_param takes a status, an index, a value and an optional actor id. Indices never set
// read 0. host.state takes a state, an on flag (boolean or number) and an optional actor id, and
// the later call for state 8 turns it off. host.state_test fixes what TestState answers, and 1 is
// the answer where nothing was set. 'state_ok' 0 reaches only the player's CheckState, while Mei
// keeps true.
TEST_F(ScenarioApiTest, StatusParametersStatesAndStateTestsAreSettableForThePlayerOrACharacter)
{
    ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei') host.status(310, 1) host.status_param(310, 2, 77)"
                            " host.status(311, 1, 0, 42) host.status_param(311, 0, 5, 42)"
                            " host.state(7, true) host.state(10, 1, 42) host.state(8, 1) host.state(8, false)"
                            " host.state_test(4, 0) host.state_test(4, 2, 42) host.set('state_ok', 0)"));
    IActor* pPlayer = host.actorMgr.GetMainActor();
    IActor* pMei = host.actorMgr.GetActor(42);
    IStatusList* pPlayers = pPlayer->GetStatusList();
    IStatusList* pMeis = pMei->GetStatusList();
    EXPECT_EQ(pPlayers->FindStatus(310)->GetParam(2), 77);
    EXPECT_EQ(pPlayers->FindStatus(310)->GetParam(0), 0);
    EXPECT_EQ(pMeis->FindStatus(311)->GetParam(0), 5);
    // Each state is set for one character only: 7 is in for the player alone, and 10 is in for Mei
    // alone.
    const struct
    {
        IStatusList* pList;
        int nState;
        bool bIn;
        int nTestAnswer;
    } kCases[] = {
        {pPlayers, 7, true, 1},  {pPlayers, 10, false, 1}, {pPlayers, 8, false, 1}, {pPlayers, 4, false, 0},
        {pMeis, 7, false, 1},    {pMeis, 10, true, 1},     {pMeis, 4, false, 2},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string(c.pList == pPlayers ? "player" : "Mei") + " state " + std::to_string(c.nState));
        EXPECT_EQ(c.pList->HasState(c.nState), c.bIn);
        EXPECT_EQ(c.pList->TestState(c.nState, 0, 0, 0, 0), c.nTestAnswer);
    }
    EXPECT_FALSE(pPlayer->CheckState());
    EXPECT_TRUE(pMei->CheckState());
    // Setting a parameter on a status the player does not carry fails the chunk.
    EXPECT_FALSE(host.RunLua("host.status_param(399, 0, 1)"));  // a status the player does not carry
}

// host.window_checked accepts a boolean or a number, and the later call wins, so Root.Vote.2 ends
// up unchecked.
TEST_F(ScenarioApiTest, AWindowsFlagsAndCheckedStateAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.window_flags('Root.Slot', 0x24) host.window_checked('Root.Vote.1', true)"
                            " host.window_checked('Root.Vote.2', 1) host.window_checked('Root.Vote.2', 0)"));
    EXPECT_EQ(host.gameUI.FindWindow("Root.Slot")->GetFlags(), 0x24u);
    EXPECT_TRUE(host.gameUI.FindWindow("Root.Vote.1")->IsChecked());
    EXPECT_FALSE(host.gameUI.FindWindow("Root.Vote.2")->IsChecked());
}

// Before anything is set, actor id 5 resolves to nothing. After 'player_actor' is set to 5,
// GetActor(5) returns the main actor itself, and that actor reports id 5.
TEST_F(ScenarioApiTest, TheActorIdOfThePlayerIsSettable)
{
    EXPECT_EQ(host.actorMgr.GetActor(5), nullptr);
    ASSERT_TRUE(host.RunLua("host.set('player_actor', 5)"));
    EXPECT_EQ(host.actorMgr.GetActor(5), host.actorMgr.GetMainActor());
    EXPECT_EQ(host.actorMgr.GetMainActor()->GetId(), 5);
}

// Each size lands in its own module: the screen module, the game logic's client size and the map
// info. host.screen_rect sets the screen info's rectangle. Each row compares what was read against
// what was set, so a mismatch names its own row.
TEST_F(ScenarioApiTest, TheScreenClientAndMapSizesTheElapsedTimeAndThePopupHoldAreSettableApart)
{
    ASSERT_TRUE(host.RunLua("host.set('screen_width', 1600) host.set('screen_height', 900)"
                            " host.set('client_width', 1280) host.set('client_height', 720)"
                            " host.set('map_width', 2048) host.set('map_height', 512) host.set('elapsed_time', 33)"
                            " host.set('popup_hold', 1) host.screen_rect(10, 20, 800, 600)"));
    int nScreenWidth = 0;
    int nScreenHeight = 0;
    host.screen.GetScreenSize(&nScreenWidth, &nScreenHeight);
    int nClientWidth = 0;
    int nClientHeight = 0;
    host.kept.gameLogic.GetClientSize(nClientWidth, nClientHeight);
    const stMapInfo* pMap = host.kept.gameMap.GetMapInfo();
    ASSERT_NE(pMap, nullptr);
    const stUIRect* pRect = host.kept.screenInfo.GetScreenRect();
    const struct
    {
        const char* szWhat;
        std::vector<int> read;
        std::vector<int> set;
    } kCases[] = {
        {"screen size", {nScreenWidth, nScreenHeight}, {1600, 900}},
        {"client size", {nClientWidth, nClientHeight}, {1280, 720}},
        {"map size", {pMap->nWidth, pMap->nHeight}, {2048, 512}},
        {"screen rectangle", {pRect->x, pRect->y, pRect->w, pRect->h}, {10, 20, 800, 600}},
        {"elapsed time", {host.kept.gameLogic.GetElapsedTime()}, {33}},
        {"popup hold", {host.popupHold.IsHolding() ? 1 : 0}, {1}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(c.read, c.set);
    }
}

// host.map_position(x, y, answer) is keyed by the ordered pair, so Query(50, 40) answers 0. An
// item without a model also answers 0.
TEST_F(ScenarioApiTest, TheLoginModulesNamesAndModelsThePositionQueryAndTheServicesValuesAreSettableApart)
{
    ASSERT_TRUE(host.RunLua("host.kind_name(3, 'K') host.zone_name(3, 'Z') host.server_name(3, 'S') host.item_model(50001, 12)"
                            " host.map_position(40, 50, 18) host.set('npc', 77) host.set('enter_id', 88)"
                            " host.set('buddy_first', 2) host.set('buddy_second', 5)"));
    // one number, three names: each list answers its own
    EXPECT_STREQ(host.loginMgr.GetKindName(3), "K");
    EXPECT_STREQ(host.loginMgr.GetZoneName(3), "Z");
    EXPECT_STREQ(host.loginMgr.GetServerName(3), "S");
    EXPECT_EQ(host.loginMgr.GetItemModel(50001), 12);
    EXPECT_EQ(host.loginMgr.GetItemModel(50002), 0);
    EXPECT_EQ(host.positionQuery.Query(40, 50), 18);
    EXPECT_EQ(host.positionQuery.Query(50, 40), 0);
    EXPECT_EQ(host.kept.npcSystem.GetCurNpcId(), 77);
    EXPECT_EQ(host.kept.estimation.GetEnterId(), 88);
    EXPECT_EQ(std::make_pair(host.kept.bosomBuddy.GetFirstCount(), host.kept.bosomBuddy.GetSecondCount()), std::make_pair(2, 5));
}

// An image with no frame count set reports 1. A file marked missing cannot be created. A frame
// count of 0 is rejected.
TEST_F(ScenarioApiTest, ImageFrameCountsAndFilesThatCannotBeLoadedAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.image_frames('spark.gsa', 6) host.missing_image('lost.gsa')"));
    IImage* pSpark = host.images.Create(&host.display, "spark.gsa");
    ASSERT_NE(pSpark, nullptr);
    EXPECT_EQ(pSpark->GetFrameCount(), 6);
    EXPECT_EQ(host.images.Create(&host.display, "plain.gsa")->GetFrameCount(), 1);
    EXPECT_EQ(host.images.Create(&host.display, "lost.gsa"), nullptr);
    EXPECT_FALSE(host.RunLua("host.image_frames('spark.gsa', 0)"));
}

// host.gender_lock_text sets the main actor's gender lock text.
TEST_F(ScenarioApiTest, TheTeamsModeAndSizeAndTheGenderLockTextAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.team_mate(7001, 'Lin') host.team_mate(7002, 'Mei')"));
    EXPECT_EQ(host.kept.teamLogic.GetTeamSize(), 2);  // the mates' number until one is set
    ASSERT_TRUE(host.RunLua("host.set('team_mode', 3) host.set('team_size', 5) host.gender_lock_text('locked')"));
    EXPECT_EQ(host.kept.teamLogic.GetTeamMode(), 3);
    EXPECT_EQ(host.kept.teamLogic.GetTeamSize(), 5);
    EXPECT_STREQ(host.actorMgr.GetMainActor()->GetGenderLockText(), "locked");
}

// host.actor_set writes one named value of a scene character chosen by actor id, and
// host.actor_attr writes one numbered attribute. Both leave the player's own values untouched.
TEST_F(ScenarioApiTest, ASceneCharactersValuesAndAttributesAreSettableByName)
{
    ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mei')"
                            " host.actor_set(42, 'x', 120) host.actor_set(42, 'y', 340) host.actor_set(42, 'tile_x', 12)"
                            " host.actor_set(42, 'tile_y', 34) host.actor_set(42, 'visible', 0) host.actor_set(42, 'busy', 1)"
                            " host.actor_set(42, 'state_ok', 0) host.actor_set(42, 'map', 7) host.actor_set(42, 'camp', 2)"
                            " host.actor_set(42, 'group', 3) host.actor_set(42, 'class', 4) host.actor_set(42, 'gender', 2)"
                            " host.actor_attr(42, 103, 61)"));
    IActor* pMei = host.actorMgr.GetActor(42);
    int nX = 0;
    int nY = 0;
    pMei->GetPosition(nX, nY);
    int nTileX = 0;
    int nTileY = 0;
    pMei->GetTilePos(nTileX, nTileY);
    EXPECT_EQ((std::vector<int>{nX, nY, nTileX, nTileY}), (std::vector<int>{120, 340, 12, 34}));
    EXPECT_FALSE(pMei->IsVisible());
    EXPECT_TRUE(pMei->IsBusy());
    EXPECT_FALSE(pMei->CheckState());
    EXPECT_EQ((std::vector<int>{pMei->GetMapId(), pMei->GetCamp(), pMei->GetGroupNo(), pMei->GetActorClass(), pMei->GetGender()}),
              (std::vector<int>{7, 2, 3, 4, 2}));
    EXPECT_EQ(pMei->GetAttr(103, 0), 61);
    // the player's character keeps its own
    EXPECT_TRUE(host.actorMgr.GetMainActor()->IsVisible());
    EXPECT_NE(host.actorMgr.GetMainActor()->GetAttr(103, 0), 61);
    // An unknown name fails the chunk with an error that names it, and an actor id not in the
    // scene fails as well.
    EXPECT_FALSE(host.RunLua("host.actor_set(42, 'hp', 1)"));
    EXPECT_NE(host.recorder.lines.back().find("no character value named 'hp'"), std::string::npos);
    EXPECT_FALSE(host.RunLua("host.actor_attr(43, 103, 1)"));  // no character 43
}

// AddStatus and RemoveStatus return whatever was set, here 0 and -1, whatever status is passed.
TEST_F(ScenarioApiTest, WhatAddingOrRemovingAStatusAnswersIsSettable)
{
    ASSERT_TRUE(host.RunLua("host.set('status_add_result', 0) host.set('status_remove_result', -1)"));
    IStatusList* pStatuses = host.actorMgr.GetMainActor()->GetStatusList();
    EXPECT_EQ(pStatuses->AddStatus(53, 0, 0, 0, 0), 0);
    EXPECT_EQ(pStatuses->RemoveStatus(53), -1);
}

// Operation91 answers true only for paths given to host.full_size_image. With 'disk_space' at 4, a
// 6-byte write takes only 4.
TEST_F(ScenarioApiTest, TheDiskSpaceAndTheImagesTheDisplayKeepsAtTheirOwnSizeAreSettable)
{
    ASSERT_TRUE(host.RunLua("host.set('disk_space', 4) host.full_size_image('map.gsa')"));
    EXPECT_TRUE(host.display.Operation91("map.gsa"));
    EXPECT_FALSE(host.display.Operation91("icon.gsa"));
    IFileStream* pStream = host.fileSystem.Open("disk_space_probe.bin", 2);
    ASSERT_NE(pStream, nullptr);
    EXPECT_EQ(pStream->Write("abcdef", 6), 4);  // the disk takes 4 bytes more
    pStream->Close();
}

}  // namespace

namespace {
// The display's size and the screen module's size are separate: the screen module keeps 1024x768
// while the display reports what was set. 'map' sets the actor manager's current map and
// 'player_map' sets the main actor's own map. 'send_result' is what both the shared-buffer send
// and the second sender return.
TEST_F(ScenarioApiTest, TheDisplaysSizeThePlayersOwnMapAndTheSendResultAreSettableApartFromTheirLookAlikes)
{
    ASSERT_TRUE(host.RunLua("host.set('display_width', 1600) host.set('display_height', 900) host.set('map', 3001)"
                            " host.set('player_map', 4002) host.set('send_result', 0)"));
    int nScreenWidth = 0;
    int nScreenHeight = 0;
    host.screen.GetScreenSize(&nScreenWidth, &nScreenHeight);
    const size_t nSentBefore = host.recorder.sent.size();
    const int nSendAnswer = host.loginMgr.SendMessage(112, 10000, 0, 0);
    const int nSecondSenderAnswer = host.netSender.Send(1, 112, host.loginMgr.GetSendBuffer(), 1, -1, -1);
    const struct
    {
        const char* szWhat;
        int nRead;
        int nSet;
    } kCases[] = {
        {"display width", host.display.GetScreenWidth(), 1600},
        {"display height", host.display.GetScreenHeight(), 900},
        {"the screen module's width, apart", nScreenWidth, 1024},
        {"the screen module's height, apart", nScreenHeight, 768},
        {"the player's own map", host.actorMgr.GetMainActor()->GetMapId(), 4002},
        {"the actor manager's map, apart", host.actorMgr.GetCurMapId(), 3001},
        {"a send of the shared buffer", nSendAnswer, 0},
        {"a send of the second sender", nSecondSenderAnswer, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(c.nRead, c.nSet);
    }
    // what the modules asked to send stays in the record, sent or not
    EXPECT_EQ(host.recorder.sent.size(), nSentBefore + 2);
}

// Each case runs a chunk against a reset team and then checks whether a team is handed out,
// whether it is valid, and how many members it has. 'team_valid' 0 makes the team invalid whether
// it comes before or after a mate. 'team_valid' 1 alone yields a valid team with no members, and
// an empty chunk yields no team at all.
TEST_F(ScenarioApiTest, ATeamMayBeHandedOutInvalidWithOrWithoutMates)
{
    const struct
    {
        const char* szChunk;
        bool bTeam;
        bool bValid;
        int nMembers;
    } kCases[] = {
        {"", false, false, 0},
        {"host.team_mate(7001, 'Lin')", true, true, 1},
        {"host.set('team_valid', 0)", true, false, 0},
        {"host.team_mate(7001, 'Lin') host.set('team_valid', 0)", true, false, 1},
        {"host.set('team_valid', 0) host.team_mate(7001, 'Lin')", true, false, 1},
        {"host.set('team_valid', 1)", true, true, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szChunk);
        // All cases share one host, so the team and the in-team flag are reset each pass. Without
        // this, a mate or validity flag from an earlier case would carry into the next.
        host.kept.teamLogic.team = SimTeam();
        host.kept.teamLogic.bInTeam = false;
        ASSERT_TRUE(host.RunLua(c.szChunk));
        ITeam* pTeam = host.kept.teamLogic.GetTeam();
        ASSERT_EQ(pTeam != nullptr, c.bTeam);
        // GetTeamState is non-null exactly when GetTeam is.
        EXPECT_EQ(host.kept.teamLogic.GetTeamState() != nullptr, c.bTeam);
        if (pTeam != nullptr) {
            EXPECT_EQ(pTeam->IsValid(), c.bValid);
            EXPECT_EQ(pTeam->GetMemberCount(), c.nMembers);
        }
    }
}

// Before anything is set, the path is found. host.missing_window then hides only that exact path,
// so a longer path that begins with it is still found.
TEST_F(ScenarioApiTest, TheUIFindsNoWindowAtAMissingPathAndStillFindsOthers)
{
    ASSERT_NE(host.gameUI.FindWindow("UI.gameui.koi"), nullptr);
    ASSERT_TRUE(host.RunLua("host.missing_window('UI.gameui.koi')"));
    EXPECT_EQ(host.gameUI.FindWindow("UI.gameui.koi"), nullptr);
    EXPECT_NE(host.gameUI.FindWindow("UI.gameui.koishare"), nullptr);
}

// host.actor's kind 5 and template 3 stay on the monster, which is visible by default, while
// 'kind', 'visible' and 'template_id' reach only the player.
TEST_F(ScenarioApiTest, ThePlayersKindVisibilityAndTemplateAreSettableApartFromASceneCharacters)
{
    ASSERT_TRUE(host.RunLua("host.actor(42, 9001, 'Mon', 5, 3) host.set('kind', 2) host.set('visible', 0)"
                            " host.set('template_id', 8)"));
    IActor* pPlayer = host.actorMgr.GetMainActor();
    IActor* pMonster = host.actorMgr.GetActor(42);
    const struct
    {
        const char* szWhat;
        int nRead;
        int nSet;
    } kCases[] = {
        {"the player's kind", pPlayer->GetKind(), 2},
        {"the player's visibility", pPlayer->IsVisible(), 0},
        {"the player's template", pPlayer->GetTemplateId(), 8},
        {"the monster's kind", pMonster->GetKind(), 5},
        {"the monster's visibility", pMonster->IsVisible(), 1},
        {"the monster's template", pMonster->GetTemplateId(), 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szWhat);
        EXPECT_EQ(c.nRead, c.nSet);
    }
}

// Both windows start with the same rectangle. Only UI.a, marked by host.window_position_var, has
// property 34 tied to its position: setting index 0 to 98 moves the left edge from 100 to 98, and
// index 1 reads the top, 200. UI.b keeps its left at 100 after the same write.
TEST_F(ScenarioApiTest, AWindowsPositionPropertyMovesItsRectangleWhereAnotherWindowKeepsALayout)
{
    ASSERT_TRUE(host.RunLua("host.window_rect('UI.a', 100, 200, 30, 40) host.window_position_var('UI.a')"
                            " host.window_rect('UI.b', 100, 200, 30, 40)"));
    for (const char* szPath : {"UI.a", "UI.b"}) {
        SCOPED_TRACE(szPath);
        IUIWindow* pWindow = host.gameUI.FindWindow(szPath);
        stUIVar left;
        left.nVarId = 34;
        left.nValue = 0;
        left.dValue = 98;
        pWindow->SetVar(left);
        stUIVar top;
        top.nVarId = 34;
        top.nValue = 1;
        pWindow->GetVar(top);
        int nLeft = 0;
        int nTop = 0;
        int nWidth = 0;
        int nHeight = 0;
        pWindow->GetArea(nLeft, nTop, nWidth, nHeight);
        const bool bPosition = std::string(szPath) == "UI.a";
        EXPECT_EQ(nLeft, bPosition ? 98 : 100);
        if (bPosition) {
            EXPECT_EQ(top.dValue, 200.0);
        }
    }
}

// host.focus_bounds sets the bounds of the current focus window, and the window keeps the name
// given by host.focus_window.
TEST_F(ScenarioApiTest, TheFocusWindowsBoundsAreSettableApartFromItsName)
{
    ASSERT_TRUE(host.RunLua("host.focus_window('milky') host.focus_bounds(5, 6, 640, 480)"));
    IUIWindow* pFocus = host.gameUI.GetFocusWindow();
    ASSERT_NE(pFocus, nullptr);
    stUIRect bounds;
    pFocus->GetBounds(bounds);
    EXPECT_EQ((std::vector<int>{bounds.x, bounds.y, bounds.w, bounds.h}), (std::vector<int>{5, 6, 640, 480}));
    EXPECT_STREQ(pFocus->GetName(), "milky");
}
}  // namespace
