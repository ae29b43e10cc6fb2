/*
 * Tests the achievement module as the host sees it: what Init looks up, subscribes to and
 * registers with the UI, and how the module behaves when Init fails or it is released. Most tests
 * cover the queue that holds new-title messages until the script allows the next popup. Others
 * check each event row's result and lookup by name through the module manager. The rest check that
 * a profiler library beside the module's library is loaded, marking frames and list drawing, only
 * when the EnableProfile marker file exists.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Velmark/Profiler.h"
#include "HostFace.h"
#include "IActorMgr.h"
#include "IEffectMgr.h"
#include "ISync.h"
#include "Velmark/BodyBuilder.h"
#include "Velmark/TitleFixture.h"

namespace {

// Adds a builder for subtype messages about title 7 with a mark in the last byte, and a reader for
// that byte in the held copies.
class VelmarkTest : public TitleHostTest
{
protected:
    // The one title LoadWithPopupTitle puts in the table.
    static constexpr int kPopupTitle = 7;

    // A message 108 of a subtype about a title the table has, so a new one shows
    // its popup; received with nLen bytes, the last byte tells the messages apart.
    int TitleMessage(int nSubtype, uint8_t uMark, size_t nLen = 15)
    {
        BodyBuilder body(nLen);
        body.I32(2, nSubtype).I32(6, kPopupTitle).U8(nLen - 1, uMark);
        return host.Message(108, body.Bytes());
    }
    IModule* LoadWithPopupTitle()
    {
        AddTitle({.nId = kPopupTitle, .nCategory = 2});
        return Load();
    }
    // The held copy is kNewTitleCopySize bytes, so byte nLen − 1 is still where TitleMessage put
    // the mark.
    uint8_t HeldMark(size_t nIndex, size_t nLen = 15) { return Module().GetNewTitleQueue()[nIndex][nLen - 1]; }
};

TEST_F(VelmarkTest, InitLooksUpItsHostModulesSubscribesItsRowsAndAsksForTheRankTexts)
{
    IModule* pModule = host.Load(&CreateVelmarkModule, "Velmark");
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(host.Init(pModule), 0);
    // Look-ups appear in the order Init makes them, and RecordLoader is looked up twice.
    EXPECT_EQ(host.manager.LookUps(), (std::vector<std::string>{
        "LoginMgr", "ActorSystem.ActorMgr", "GameUI", "ActorSystem.RoleData", "Display", "ActorSystem.ObjFactory",
        "Script", "UISystem.PopupHold", "EffectMgr", "ActorSystem.ActorAttach", "Screen", "RemindSystem", "Sync",
        "RecordLoader", "RecordLoader", "ResourceMgr", "FamilySystem.Family", "InfoSystem"}));

    std::vector<std::pair<int, int>> rows;
    for (const auto& sub : host.manager.Subscriptions())
        rows.emplace_back(sub.nCategory, sub.nEventId);
    // Each pair is a category and an event id. Category 2 has two rows and 2700 has ten, among
    // them message 108.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{
        {2, 1}, {2, 4}, {2700, 15}, {2700, 3}, {2700, 108}, {2700, 61},
        {2700, 157}, {2700, 163}, {2700, 32}, {2700, 112}, {2700, 49}, {2700, 50}}));

    // the actor manager, the effect manager and the server clock are second faces
    EXPECT_EQ(Module().GetActorMgr(), HostFace<IActorMgr>(host.actorMgr.AsModule()));
    EXPECT_EQ(Module().GetEffectMgr(), HostFace<IEffectMgr>(host.effectMgr.AsModule()));
    EXPECT_EQ(Module().GetSync(), HostFace<ISync>(host.sync.AsModule()));

    const int nId = Module().GetId();
    // These are the script functions Init registers under the module's id, in registration order.
    EXPECT_EQ(host.gameUI.LuaNamesOf(nId), (std::vector<std::string>{
        "lua_Ranking_SetCurListType", "lua_Ranking_GetListInfo", "lua_Ranking_GetSelfRankText",
        "lua_Ranking_RequestRefresh", "lua_Repu_SelectCategory", "lua_Title_SelectCategory", "lua_Title_SetCurTitle", "lua_Title_ExtendItem",
        "lua_Achieve_ShowAchievePoints", "lua_Title_SetTitleTabParams", "lua_Title_AllowNewTitlePopup",
        "lua_Title_GetCurTitleId", "lua_Title_RequestOwnerRecords", "lua_Achieve_GetHonorData",
        "SC_IsContorlKeyDown", "SC_SendTitleRefLink", "lua_GetRankSelNameAndGid", "lua_Ranking_GetNearTabInfo",
        "lua_JoinFamily", "lua_JoinFamilyWithCheck", "lua_AskForOtherHistoryByGid", "lua_GetFirstRankTab"}));
    std::vector<std::pair<int, int>> callbacks;
    for (const auto& cb : host.gameUI.Callbacks())
        callbacks.emplace_back(cb.nKind, cb.nFilter);
    // Nine callbacks as kind and filter pairs. Kind 17 covers six widgets, including the 77, 78,
    // 1501 and 1500 drawn in the profiler test.
    EXPECT_EQ(callbacks, (std::vector<std::pair<int, int>>{{31, 77}, {17, 77}, {17, 78}, {17, 1221}, {17, 1225}, {17, 1501}, {17, 1500}, {22, 109}, {10, 77}}));
    // Init's single send is 157 02, and it logs nothing.
    EXPECT_EQ(SentLines(), std::vector<std::string>{"157 02"});
    EXPECT_TRUE(host.recorder.logs.empty());
}

TEST_F(VelmarkTest, WithoutAModuleManagerInitFailsWithOneAssertionLineAndRegistersNothing)
{
    // With no module manager, Init returns 1 and logs one assertion line before any look-up.
    host.kernel.SetHasModuleManager(false);
    IModule* pModule = host.Load(&CreateVelmarkModule, "Velmark");
    ASSERT_NE(pModule, nullptr);
    EXPECT_EQ(host.Init(pModule), 1);
    ASSERT_EQ(host.recorder.logs.size(), 1u);
    EXPECT_EQ(host.recorder.logs[0].strText, "Assert File:GameLogic/Velmark/Velmark Line:109");
    EXPECT_TRUE(host.manager.LookUps().empty());
    EXPECT_TRUE(host.gameUI.LuaNamesOf(pModule->GetId()).empty());
    EXPECT_TRUE(host.recorder.sent.empty());
    // the module still answers its interface and runs its frames
    EXPECT_STREQ(static_cast<IVelmark*>(pModule)->GetTitleName(5), "");
    // Frames still run though Init stopped early.
    host.Frames(2, 16);
}

TEST_F(VelmarkTest, ReleaseDropsTheScriptFunctions)
{
    IModule* pModule = Load();
    const int nId = pModule->GetId();
    // After release the names are gone from the UI, and evaluating one in Lua gives nil, so the
    // script can no longer reach the module.
    host.Release(pModule);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(nId).empty());
    EXPECT_EQ(host.EvalLua("lua_Title_AllowNewTitlePopup").eType, LuaValue::kNil);
}

TEST_F(VelmarkTest, NewTitlesWaitForTheScriptAndLeaveOnePerAllowanceInArrivalOrder)
{
    LoadWithPopupTitle();
    TitleMessage(3, 0xA1);
    EXPECT_TRUE(Module().GetNewTitleQueue().empty());  // the first one went to the title tab at once
    // With no allowance yet, the next two messages wait in arrival order.
    TitleMessage(3, 0xA2);
    TitleMessage(3, 0xA3);
    ASSERT_EQ(Module().GetNewTitleQueue().size(), 2u);

    host.Frames(3, 16);
    EXPECT_EQ(Module().GetNewTitleQueue().size(), 2u);  // not allowed yet

    // One allowance releases one message, the oldest, 0xA2, within three frames, and 0xA3 stays.
    host.CallLua("lua_Title_AllowNewTitlePopup");
    host.Frames(3, 16);
    ASSERT_EQ(Module().GetNewTitleQueue().size(), 1u);
    EXPECT_EQ(HeldMark(0), 0xA3);

    host.CallLua("lua_Title_AllowNewTitlePopup");
    host.Frames(1, 16);
    EXPECT_TRUE(Module().GetNewTitleQueue().empty());

    // the release used the allowance: the next new title waits again
    TitleMessage(3, 0xA4);
    EXPECT_EQ(Module().GetNewTitleQueue().size(), 1u);
}

// A flood of new titles the script never allows keeps the newest 256.
TEST_F(VelmarkTest, AFloodOfNewTitlesKeepsTheNewestInABoundedQueue)
{
    constexpr int kFlood = 100000;
    LoadWithPopupTitle();
    TitleMessage(3, 0xA0);  // shown at once
    // Each flood message carries i at offset 10, so the ends of the queue show which ones were
    // kept.
    for (int i = 0; i < kFlood; ++i)
        host.Message(108, BodyBuilder(15).I32(2, 3).I32(10, i).Bytes());
    // One log line for the whole flood of 100000, not one per drop.
    EXPECT_EQ(LogCount("GameLogic/Velmark/Velmark Line:216"), 1);
    const auto& queue = Module().GetNewTitleQueue();
    ASSERT_EQ(queue.size(), 256u);
    // The front is 100000 − 256 = 99744 and the back is 99999, so the oldest were dropped first.
    EXPECT_EQ(BodyReader(queue.front().data(), queue.front().size()).I32(10), kFlood - 256);
    EXPECT_EQ(BodyReader(queue.back().data(), queue.back().size()).I32(10), kFlood - 1);
}

TEST_F(VelmarkTest, OtherTitleMessagesAreNeverHeld)
{
    LoadWithPopupTitle();
    // The first new title shows at once, so later subtype-3 messages would queue, and no other
    // subtype is queued.
    TitleMessage(3, 0xA1);
    for (int nSubtype : {1, 2, 4, 5, 6, 7, 8, 0}) {
        SCOPED_TRACE(nSubtype);
        TitleMessage(nSubtype, 0xB0);
        EXPECT_TRUE(Module().GetNewTitleQueue().empty());
    }
    // An empty message 108 returns 0 and queues nothing.
    EXPECT_EQ(host.Message(108, nullptr, 0), 0);
    EXPECT_TRUE(Module().GetNewTitleQueue().empty());
}

TEST_F(VelmarkTest, AHeldNewTitleCopiesWhatWasReceivedAndZerosTheRest)
{
    LoadWithPopupTitle();
    TitleMessage(3, 0xA1);
    BodyBuilder body(15);
    body.U8(0, 0x11).I32(2, 3).U8(14, 0xEE);
    host.Message(108, body.Bytes());  // 15 bytes where a full message has 8,709

    ASSERT_EQ(Module().GetNewTitleQueue().size(), 1u);
    const std::vector<uint8_t>& held = Module().GetNewTitleQueue()[0];
    // The copy is always kNewTitleCopySize bytes: the 15 received bytes at the front and zeros
    // after them.
    ASSERT_EQ(held.size(), CVelmark::kNewTitleCopySize);
    EXPECT_TRUE(std::equal(body.Bytes().begin(), body.Bytes().end(), held.begin()));
    EXPECT_TRUE(std::all_of(held.begin() + 15, held.end(), [](uint8_t u) { return u == 0; }));

    // a body longer than the copy keeps its first 8,709 bytes
    BodyBuilder longBody(9000);
    // Byte 8708 is the last one kept and byte 8709 the first one dropped, so the copy ends in
    // 0x5A.
    longBody.I32(2, 3).U8(8708, 0x5A).U8(8709, 0x77);
    host.Message(108, longBody.Bytes());
    ASSERT_EQ(Module().GetNewTitleQueue().size(), 2u);
    EXPECT_EQ(Module().GetNewTitleQueue()[1].size(), CVelmark::kNewTitleCopySize);
    EXPECT_EQ(Module().GetNewTitleQueue()[1].back(), 0x5A);
}

// Only a shown popup asks the script for the next one: a new title that shows
// none must not keep the later ones waiting.
TEST_F(VelmarkTest, ANewTitleThatShowsNoPopupDoesNotHoldBackTheNextGain)
{
    for (int nId : {11, 12, 13})
        AddTitle({.nId = nId, .nCategory = 2, .attrs = {{{5, 100}, {0, 0}, {0, 0}}}});
    Load();
    FullList(0, {});
    const struct { const char* szCase; std::vector<uint8_t> body; bool bHostHolds; int nGained; } kCases[] = {
        {"a head the tab ignores", BodyBuilder(15).U8(0, 1).I32(2, 3).I32(6, 11).Bytes(), false, 11},
        {"a title without a table record", BodyBuilder(15).I32(2, 3).I32(6, 99).Bytes(), false, 12},
        {"that title held by the host first", BodyBuilder(15).I32(2, 3).I32(6, 99).Bytes(), true, 13},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCase);
        // The host holds popups only while the first message arrives, and releases them before the
        // gain.
        host.popupHold.bHolding = c.bHostHolds;
        host.Message(108, c.body);
        host.popupHold.bHolding = false;
        host.recorder.Clear();
        const int nLifeBefore = Tab().OwnedAttr().Sum(5);
        // The gain must show its popup within 100 frames, without waiting for an allowance the
        // script gives only after a popup.
        Gain(c.nGained, 100, 0);
        host.Frames(100, 16);
        EXPECT_EQ(Fired(245).size(), 1u);
        EXPECT_TRUE(Module().HasTitle(c.nGained));
        // The title's 100 of attribute 5 reaches the owned sum.
        EXPECT_EQ(Tab().OwnedAttr().Sum(5), nLifeBefore + 100);
        const auto posts = AttrPosts();
        ASSERT_FALSE(posts.empty());
        EXPECT_EQ(posts.back().nEventId, 4);  // the gain reached the host
        host.CallLua("lua_Title_AllowNewTitlePopup");  // the script is done with the popup
    }
}

// The flag falls before the popup goes out, so the script's allowance from
// inside its popup handler stands.
TEST_F(VelmarkTest, AScriptThatAllowsFromItsPopupHandlerSeesEachNewTitleAtOnce)
{
    LoadWithPopupTitle();
    host.RunLua("function OnGetNewTitle() lua_Title_AllowNewTitlePopup() end");
    for (uint8_t uMark : {0xA1, 0xA2, 0xA3})
        TitleMessage(3, uMark);
    EXPECT_TRUE(Module().GetNewTitleQueue().empty());
    // All three fire event 245 and none waits in the queue.
    EXPECT_EQ(Fired(245).size(), 3u);
}

TEST_F(VelmarkTest, EachEventRowAnswersItsResult)
{
    Load();
    host.recorder.Clear();
    // Each row gives a message id, its body and the result it must return. 112 with no body is the
    // only row that returns 1.
    const struct { int nMsgId; std::vector<uint8_t> body; int nResult; } kCases[] = {
        {15, {20, 0, 0}, 0},
        {3, {1}, 0},
        {61, {1, 2, 3}, 0},
        {163, {0, 0, 1, 0, 0, 0}, 0},
        {112, {}, 1},           // no body ends the walk
        {112, {8, 0, 0}, 0},
        {49, {0, 0, 13}, 0},
        {50, {0, 0, 26, 7}, 0},
        {32, {}, 0},
        {157, {}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.nMsgId);
        EXPECT_EQ(host.Message(c.nMsgId, c.body), c.nResult);
    }
    // None of these sends anything, and only event 343 fires, with empty text.
    EXPECT_TRUE(host.recorder.sent.empty());
    EXPECT_EQ(FiredLines(), std::vector<std::string>{"343 "});  // the points block changed
}

TEST_F(VelmarkTest, WithoutAUIModuleActivityRepliesEndTheWalkAndNothingIsRegistered)
{
    // With GameUI hidden, Init registers no script functions and message 112 returns 1 even with a
    // body.
    host.manager.HideHostModule("GameUI");
    Load();
    EXPECT_EQ(host.Message(112, {8, 0, 0}), 1);
    EXPECT_TRUE(host.gameUI.LuaNamesOf(Module().GetId()).empty());
}

// Another module reaches the achievement module by name only, as the Orvanet modules do.
TEST_F(VelmarkTest, AnotherModuleFindsVelmarkThroughTheHostsModuleManager)
{
    Load();
    // The module is found by name through the module manager and cast to IVelmark through
    // HostFace, and it is the same object as Module().
    IVelmark* pVelmark = HostFace<IVelmark>(host.manager.GetModule("Velmark"));
    ASSERT_NE(pVelmark, nullptr);
    EXPECT_EQ(static_cast<IModule*>(pVelmark), static_cast<IModule*>(&Module()));
    EXPECT_STREQ(pVelmark->GetName(), "Velmark");
    EXPECT_EQ(pVelmark->HasCurTitle(), 0);
    EXPECT_STREQ(pVelmark->GetCurTitleName(), "");
    EXPECT_EQ(pVelmark->GetTitleOwnerData(), 0);
    EXPECT_EQ(pVelmark->GetRankText(0, 0), "#43#44#45#46#47#48#49#50#51#52#53");
    EXPECT_EQ(pVelmark->GetRankText(7, 0), "");
    // RequestAppearance sends message 163 after Init's 157.
    pVelmark->RequestAppearance(7, 0, true);
    EXPECT_EQ(SentLines(), (std::vector<std::string>{"157 02", "163 01 00 00 00 01 07"}));
}

// Reads the lines of profile.log in the working directory; a missing file gives an empty list,
// since the stream fails to open and getline stops at once.
std::vector<std::string> ProfileLines()
{
    std::vector<std::string> lines;
    std::ifstream file("profile.log");
    for (std::string strLine; std::getline(file, strLine);)
        lines.push_back(strLine);
    return lines;
}

TEST_F(VelmarkTest, WithTheMarkerTheProfilerBesideTheModulesLibraryMarksEachFrame)
{
    const std::filesystem::path library(ProfilerLibraryPath());
    ASSERT_TRUE(library.is_absolute());
    ASSERT_TRUE(std::filesystem::exists(library));
    // The empty marker file EnableProfile in the working directory turns profiling on.
    std::ofstream("EnableProfile") << "";
    // a copy in the working directory must never be the one taken
    std::filesystem::copy_file(library, workDir.Path() / "libProfile.so");

    Load();
    host.Frames(2, 16);
    const std::string strFolder = library.parent_path().string();
    // Each line starts with the library's folder, so the library beside the module's library wrote
    // it, not the copy. There is one Begin and End pair per Update.
    EXPECT_EQ(ProfileLines(), (std::vector<std::string>{
        strFolder + " Begin CVelmark.Update", strFolder + " End CVelmark.Update",
        strFolder + " Begin CVelmark.Update", strFolder + " End CVelmark.Update"}));
}

TEST_F(VelmarkTest, DrawingOfTheListWidgetsIsProfiledAndOtherWidgetsAreNot)
{
    const std::filesystem::path library(ProfilerLibraryPath());
    std::ofstream("EnableProfile") << "";
    Load();
    host.Draw(77, 0);
    host.Draw(78, 0);
    host.Draw(1501, 0);
    host.Draw(1500, 0);
    // Widget 109 is drawn through its kind-22 callback with a custom buffer item.
    stCustomBufferItem item{109};
    host.gameUI.InvokeCallback(22, 109, &item, &host.WidgetWindow(109));
    stCellDrawCtx other{};
    other.nWidgetId = 1502;
    // Widget 1502 and a null context both return 0 and write no profile lines.
    EXPECT_EQ(CVelmark::OnDrawItem(&other, nullptr, 0, 0), 0);
    EXPECT_EQ(CVelmark::OnDrawItem(nullptr, nullptr, 0, 0), 0);
    const std::string strFolder = library.parent_path().string();
    EXPECT_EQ(ProfileLines(), (std::vector<std::string>{
        strFolder + " Begin CVelmark::m_RepuTab.OnDrawItem", strFolder + " End CVelmark::m_RepuTab.OnDrawItem",
        strFolder + " Begin CVelmark::m_RepuTab.OnDrawItem", strFolder + " End CVelmark::m_RepuTab.OnDrawItem",
        strFolder + " Begin CVelmark::m_RankingLogic.OnDrawItem", strFolder + " End CVelmark::m_RankingLogic.OnDrawItem",
        strFolder + " Begin CVelmark::m_RankingLogic.OnDrawItem", strFolder + " End CVelmark::m_RankingLogic.OnDrawItem",
        strFolder + " Begin CVelmark::DrawCustomBuffer", strFolder + " End CVelmark::DrawCustomBuffer"}));
}

TEST_F(VelmarkTest, WithoutTheMarkerTheProfilerIsNeverLoaded)
{
    // A copy sits in the working directory, but without the marker neither it nor the original is
    // loaded.
    std::filesystem::copy_file(ProfilerLibraryPath(), workDir.Path() / "libProfile.so");
    LoadWithPopupTitle();
    TitleMessage(3, 0xA1);
    TitleMessage(3, 0xA2);
    host.CallLua("lua_Title_AllowNewTitlePopup");
    host.Frames(2, 16);
    EXPECT_TRUE(Module().GetNewTitleQueue().empty());
    EXPECT_FALSE(std::filesystem::exists("profile.log"));
    for (const std::filesystem::path& path : {std::filesystem::path(ProfilerLibraryPath()), workDir.Path() / "libProfile.so"}) {
        SCOPED_TRACE(path);
        // dlopen with RTLD_NOLOAD returns null when the library is not already loaded in the
        // process.
        EXPECT_EQ(dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    }
}

}  // namespace
