/*
 * Checks that the simulated host's recorder, when set quiet, keeps no trace of a call while the
 * host still answers from its own state, and that repeated per-frame draws then allocate nothing.
 * The fixture makes a figure, a title picture, an item, a shown effect and an image while the
 * recorder runs, then clears the recorder so each test starts from an empty transcript. The tests
 * flip host.recorder.quiet around the calls they check. They measure what was kept through the sim
 * objects' counters and lists, the transcript in recorder.lines, the recorder's quiet-crossing
 * count and the global allocation count.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>
#include "AllocationCount.h"
#include "GameLogic/Shared/UIContexts.h"
#include "HostTest.h"
#include "IObjectFactory.h"
#include "hostsim/SimVelmark.h"

namespace {

// What the modules draw with, made while the host records: a figure whose
// class has frames for action 3, a title picture, an item, an effect on the
// screen and an image.
class QuietHostTest : public HostTest
{
protected:
    // The constructor does not check what it creates; the first test asserts every pointer before
    // its lambdas dereference them.
    QuietHostTest()
    {
        // This is set before CreateObject so the figure's class already answers for action 3; the
        // second test reads frame 0 of action 3 back as 120.
        host.manager.figures.AnswersOf("UIPicture").frameTimes[3] = {120};
        pFigure = host.manager.CreateObject("UIPicture");
        pTitle = FactoryObjectFace<ITitlePicture>(host.objFactory.Create("TitlePicture"));
        pItem = host.itemLogic.CreateItemObject(7005);
        pEffect = host.effectMgr.CreateEffect("TX60_31071.eff", 0, 1, 0, 0.0f, 100);
        // The id PlayEffect returns is kept in nShownEffect; later plays in the second test are
        // expected at nShownEffect + 1 and nShownEffect + 2.
        nShownEffect = host.effectMgr.PlayEffect(pEffect, 0, 0, 0);
        pImage = host.images.Create(&host.display, "ui/brick.gsa");
        // The same cell is drawn by both DrawCell and DrawIcon, so its rect and cell index are
        // fixed once here.
        cell.rect = {10, 20, 36, 40};
        cell.nCellIndex = 3;
        // Clearing after setup leaves in the transcript only what the test itself causes; the
        // second test compares the whole of recorder.lines with exactly two lines.
        host.recorder.Clear();
    }

    // This looks the figure up by pFigure's id and dereferences the result, so the figure must
    // still be known to the manager.
    SimFigure& Figure() { return *host.manager.figures.Find(pFigure->GetId()); }
    // The front records are taken as the ones the constructor made; the tests create more titles,
    // items and effects, and these accessors keep reading the first.
    SimTitlePicture& Title() { return host.objFactory.pictures.front(); }
    SimItemObject& Item() { return host.itemLogic.objects.front(); }
    SimEffect& Effect() { return host.effectMgr.effects.front(); }
    SimActor& Player() { return host.actorMgr.mainActor; }
    // The container at index 1 of the kept item system is used as the bag for every container row
    // and check.
    SimItemContainer& Bag() { return host.kept.itemSystem.containers[1]; }

    IAvatar* pFigure = nullptr;
    ITitlePicture* pTitle = nullptr;
    IItemObject* pItem = nullptr;
    IEffect* pEffect = nullptr;
    // This is the id under which the constructor's effect is shown, used by the MoveEffect and
    // RemoveEffect rows and as the base of the second test's expected ids.
    int nShownEffect = 0;
    IImage* pImage = nullptr;
    stCellDrawCtx cell{};
};

// A quiet host keeps nothing of what a call records, writes no transcript
// line and counts the call once; a loud one keeps it as the tests read it.
TEST_F(QuietHostTest, AQuietHostKeepsNothingOfACallThatALoudOneKeeps)
{
    // A null here stops the test before any row's lambda dereferences a missing object.
    ASSERT_TRUE(pFigure && pTitle && pItem && pEffect && pImage);
    SimVelmark velmark;
    IModuleGroup* pGroup = host.manager.GetModuleGroup("EffectSystem");
    // Action 3 has frames only because of the constructor's frameTimes entry, so this lookup is
    // expected to succeed.
    IActionFrames* pFrames = pFigure->GetActionFrames(3, 0);
    ASSERT_TRUE(pGroup && pFrames);
    stSlotTipCtx tip{};
    const stHeadTipsNode link{1, 2, "Mei"};
    // The buffer is 32 bytes so ReplaceText has room to put "Mei" in place of "{name}"; GetRecord
    // reads into the same buffer with 4.
    char szText[32] = "a {name}";
    // These are the output lists FindItems fills; their contents are not checked, only whether the
    // search was kept.
    std::vector<int> positions;
    std::vector<int> counts;
    Recorder& rec = host.recorder;
    // Counters are turned into size_t so each kept lambda returns the same type as the sizes it is
    // added to and compared with.
    const auto Count = [](auto nValue) { return static_cast<size_t>(nValue); };
    // Each row pairs a call with a measure of what the host kept from it; the measure must change
    // on a loud call, so a sum is used where a call can land in either of two lists.
    const struct
    {
        const char* szCall;
        std::function<void()> call;
        std::function<size_t()> kept;  // changes whenever the call is kept
    } kCases[] = {
        // figures
        {"CreateObject", [&] { host.manager.CreateObject("UIPicture"); }, [&] { return host.manager.figures.createdClasses.size(); }},
        {"DestroyObject", [&] { host.manager.DestroyObject(99); }, [&] { return host.manager.figures.destroyed.size(); }},
        {"SetModel", [&] { pFigure->SetModel(3001); }, [&] { return Figure().models.size() + Figure().calls.size(); }},
        {"SetPosition", [&] { pFigure->SetPosition(200, 320); }, [&] { return Figure().positions.size() + Figure().calls.size(); }},
        {"DrawFrame", [&] { pFigure->DrawFrame(0, 1, 3, 2, 90.0f); }, [&] { return Figure().frames.size() + Figure().calls.size(); }},
        {"ResetLook", [&] { pFigure->ResetLook(); }, [&] { return Figure().calls.size(); }},
        {"SetState", [&] { pFigure->SetState(2); }, [&] { return Figure().calls.size(); }},
        {"SetLook", [&] { pFigure->SetLook(1, 2); }, [&] { return Figure().calls.size(); }},
        {"AddEquip", [&] { pFigure->AddEquip(4, 5, 6, 7); }, [&] { return Figure().calls.size(); }},
        {"SetShowFlags", [&] { pFigure->SetShowFlags(1, 0, 1); }, [&] { return Figure().calls.size(); }},
        {"SetDirection", [&] { pFigure->SetDirection(45.0f); }, [&] { return Figure().calls.size(); }},
        {"Tick", [&] { pFigure->Tick(16); }, [&] { return Figure().calls.size(); }},
        {"action frames Reset", [&] { pFrames->Reset(); }, [&] { return Count(static_cast<SimActionFrames*>(pFrames)->nResets); }},
        // title pictures
        {"factory Create", [&] { host.objFactory.GetFactory()->Create("TitlePicture"); }, [&] { return host.objFactory.createdTypes.size(); }},
        {"factory Destroy", [&] { host.objFactory.GetFactory()->Destroy("TitlePicture", 9); }, [&] { return host.objFactory.destroyed.size(); }},
        {"DrawCell", [&] { pTitle->DrawCell(&cell, 1, 0, -1); }, [&] { return Title().drawnCells.size() + Title().drawArgs.size(); }},
        // item views and objects
        {"DrawIcon", [&] { pItem->GetIcon()->DrawIcon(&cell, 0, 5, 1583, 1, 0, 0, -2); },
         [&] { return Count(Item().nIconDraws) + Item().drawnAtX.size() + Count(Item().lastDrawArgs[1]); }},
        {"Operation12", [&] { pItem->GetTemplate(0)->GetPicture()->Operation12(0.5f); }, [&] { return Item().operation12.size(); }},
        {"GetTipText", [&] { pItem->GetIcon()->GetTipText(&tip, 0, 0); }, [&] { return Item().tipContexts.size(); }},
        {"Bind", [&] { pItem->GetIcon()->Bind(1, 3); }, [&] { return Item().binds.size(); }},
        {"GetRecord", [&] { pItem->GetRecord(szText, 4); }, [&] { return Count(Item().nRecordReads); }},
        {"SetSerial", [&] { pItem->SetSerial(1, 2); }, [&] { return Item().serials.size(); }},
        {"item Release", [&] { pItem->Release(); }, [&] { return Count(Item().nReleases); }},
        {"container SetItem", [&] { Bag().SetItem(2, pItem, 1); }, [&] { return Bag().puts.size(); }},
        {"container ClearSlot", [&] { Bag().ClearSlot(2); }, [&] { return Bag().cleared.size(); }},
        {"container Clear", [&] { Bag().Clear(); }, [&] { return Count(Bag().nClears); }},
        {"container SetSlotCount", [&] { Bag().SetSlotCount(40); }, [&] { return Bag().slotCounts.size(); }},
        {"container SetLocked", [&] { Bag().SetLocked(2, 1); }, [&] { return Bag().locks.size(); }},
        {"SetActivityState", [&] { host.itemLogic.SetActivityState(3); }, [&] { return host.itemLogic.activityStates.size(); }},
        {"SetActivityStateEx", [&] { host.itemLogic.SetActivityStateEx(3); }, [&] { return host.itemLogic.activityStatesEx.size(); }},
        {"GetItemName with values",
         [&] {
             // GetItemName takes the values by pointer, so they live in the lambda; the kept
             // measure is nNameFirst, which a loud call with 4 must change.
             const int nFirst = 4;
             const int nSecond = 5;
             host.itemLogic.GetItemName(7005, &nFirst, &nSecond);
         },
         [&] { return Count(host.itemLogic.nNameFirst); }},
        {"UseItem", [&] { host.itemLogic.UseItem(1, 3, 0, 0); }, [&] { return host.itemLogic.used.size(); }},
        {"UseItemAt", [&] { host.itemLogic.UseItemAt(1, 3, 1); }, [&] { return host.itemLogic.usedAt.size(); }},
        {"UseItemOfType", [&] { host.itemLogic.UseItemOfType(1, 7005, 1, 3, 0, 0, 0); }, [&] { return host.itemLogic.typeUses.size(); }},
        {"OnMarriageItem", [&] { host.itemLogic.OnMarriageItem(1, 2); }, [&] { return host.itemLogic.marriageItems.size(); }},
        {"GetUseInfo", [&] { host.itemLogic.GetUseInfo(pItem, 0); }, [&] { return host.itemLogic.useInfoAsks.size(); }},
        {"GetPicture", [&] { host.itemLogic.GetPicture(1, 42, true); }, [&] { return host.itemLogic.pictureAsks.size(); }},
        {"LocateItem",
         [&] {
             // Both are out-parameters whose values go unchecked; only the growth of locateCounts
             // shows the call was kept.
             int nFound = 0;
             int nSlot = 0;
             host.itemLogic.LocateItem(7005, 2, &nFound, &nSlot);
         },
         [&] { return host.itemLogic.locateCounts.size(); }},
        {"FindItems", [&] { host.itemLogic.FindItems(1, 2, positions, counts, 0, 0, 0); }, [&] { return host.itemLogic.searches.size(); }},
        {"ClearContainerSlot", [&] { host.itemLogic.ClearContainerSlot(1, 3); }, [&] { return host.itemLogic.cleared.size(); }},
        // effects
        {"CreateEffect", [&] { host.effectMgr.CreateEffect("fx.eff", 0, 0, 0, 0.0f, 100); }, [&] { return host.effectMgr.created.size(); }},
        {"PlayEffect", [&] { host.effectMgr.PlayEffect(pEffect, 5, 6, 0); }, [&] { return host.effectMgr.shown.size(); }},
        {"MoveEffect", [&] { host.effectMgr.MoveEffect(nShownEffect, 17, -3); }, [&] { return Count(host.effectMgr.ShownAs(nShownEffect)->nX); }},
        {"PlayEffect of nothing", [&] { host.effectMgr.PlayEffect(nullptr, 0, 0, 1); }, [&] { return Count(host.effectMgr.nPlaysOfNothing); }},
        {"MoveEffect of nothing", [&] { host.effectMgr.MoveEffect(-1, 17, -3); }, [&] { return host.effectMgr.movesOfNothing.size(); }},
        {"effect Release while playing", [&] { pEffect->Release(); }, [&] { return Effect().releasedWhilePlaying.size(); }},
        {"RemoveEffect", [&] { host.effectMgr.RemoveEffect(nShownEffect); }, [&] { return host.effectMgr.OnScreen().size(); }},
        {"effect Begin", [&] { pEffect->Begin(); }, [&] { return Count(Effect().nBegins); }},
        {"effect SetLayerPos", [&] { pEffect->SetLayerPos(0, 4, 5); }, [&] { return Count(Effect().nLayerMoves); }},
        {"effect Start", [&] { host.effectMgr.GetEffectFunc(pEffect)->Start(); }, [&] { return Count(host.effectMgr.funcs.front().nStarts); }},
        {"PlayOnSceneObject", [&] { host.effectBinder.PlayOnSceneObject(pEffect, 7001, 1, 0, 0, 0); }, [&] { return host.effectBinder.plays.size(); }},
        {"PlayOnFigure", [&] { host.figureEffect.PlayOnFigure(pEffect, 9001, 1, 0, 0, 0); }, [&] { return host.figureEffect.plays.size(); }},
        {"AttachEffect", [&] { host.actorAttach.AttachEffect(pEffect, 12); }, [&] { return host.actorAttach.attaches.size(); }},
        // characters
        {"actor manager SetMode", [&] { host.actorMgr.SetMode(2); }, [&] { return host.actorMgr.modes.size(); }},
        {"RefreshActor", [&] { host.actorMgr.RefreshActor(&Player()); }, [&] { return host.actorMgr.refreshed.size(); }},
        {"ApplyActorName", [&] { host.actorMgr.ApplyActorName(&Player()); }, [&] { return host.actorMgr.appliedNames.size(); }},
        {"SelectTarget", [&] { host.actorMgr.SelectTarget(5); }, [&] { return host.actorMgr.selectedTargets.size(); }},
        {"FocusActor", [&] { host.actorMgr.FocusActor(&Player(), 1, 0); }, [&] { return host.actorMgr.focuses.size(); }},
        {"SetVipLevel", [&] { Player().SetVipLevel(3); }, [&] { return Count(Player().nVipLevelSets); }},
        {"SetTitle", [&] { Player().SetTitle(8, "Hero"); }, [&] { return Count(Player().nTitleSets); }},
        {"actor SetMode", [&] { Player().SetMode(4); }, [&] { return Player().modes.size(); }},
        {"ShowLeaderMark", [&] { Player().ShowLeaderMark(1); }, [&] { return Player().leaderMarks.size(); }},
        {"appearance SetMode", [&] { Player().GetAppearance()->SetMode(1); }, [&] { return Player().appearance.modes.size(); }},
        {"GetAttachPoint", [&] { Player().model.GetAttachPoint(1, 2, 3, 4); }, [&] { return Player().model.queries.size(); }},
        {"AddStatus", [&] { Player().GetStatusList()->AddStatus(77, 0, 0, 0, 0); }, [&] { return Player().statusList.added.size(); }},
        {"RemoveStatus", [&] { Player().GetStatusList()->RemoveStatus(77); }, [&] { return Player().statusList.removed.size(); }},
        // services
        {"IsMemberGid", [&] { host.kept.teamLogic.team.IsMemberGid(1, 0); }, [&] { return Count(host.kept.teamLogic.team.nQuestions); }},
        {"IsReportReady", [&] { host.activity.reportGate.GetReportPanel()->IsReportReady(); },
         [&] { return Count(host.activity.reportGate.panel.nQuestions); }},
        {"CreateShortcut", [&] { host.shortcutMgr.CreateShortcut(5); }, [&] { return host.shortcutMgr.created.size(); }},
        {"ShowShortcut", [&] { host.shortcutMgr.ShowShortcut(1005); }, [&] { return host.shortcutMgr.shown.size(); }},
        {"RestoreShortcuts", [&] { host.shortcutMgr.RestoreShortcuts(); }, [&] { return Count(host.shortcutMgr.nRestores); }},
        {"exam Notify", [&] { host.kept.examNotifier.Notify(1, 2); }, [&] { return host.kept.examNotifier.notified.size(); }},
        {"ShareText", [&] { host.kept.zephTalk.ShareText(1, "shared", 6, "", 0); },
         [&] { return host.kept.zephTalk.shared.size() + host.kept.zephTalk.shares.size(); }},
        {"LoadTable", [&] { host.recordLoader.LoadTable("data/a.tbl"); }, [&] { return host.recordLoader.calls.size(); }},
        {"UnloadTable", [&] { host.recordLoader.UnloadTable("data/a.tbl"); }, [&] { return host.recordLoader.calls.size(); }},
        {"GetGlobalInt", [&] { host.gameUI.Script().GetGlobalInt("nLevel", nullptr); }, [&] { return host.gameUI.Script().globalIntAsks.size(); }},
        {"MessageBox", [&] { host.gameUI.MessageBox("sure?", "", 0, 5, 5, 1, 2, 0, ""); }, [&] { return host.gameUI.boxes.size(); }},
        {"RequestAppearance", [&] { velmark.RequestAppearance(1, 0, true); }, [&] { return velmark.appearanceRequests.size(); }},
        {"UnloadModule", [&] { host.manager.UnloadModule("Nobody", 99); }, [&] { return host.manager.unloads.size(); }},
        {"group GetModule", [&] { pGroup->GetModule("FigureEffect"); }, [&] { return host.manager.LookUps().size(); }},
        {"GetModule", [&] { host.manager.GetModule("Display"); }, [&] { return host.manager.LookUps().size(); }},
        {"GetModuleGroup", [&] { host.manager.GetModuleGroup("EffectSystem"); }, [&] { return host.manager.LookUps().size(); }},
        {"image Release", [&] { pImage->Release(); }, [&] { return Count(static_cast<SimImage*>(pImage)->nReleases); }},
        // texts, tips and what the transcript shows
        {"Print", [&] { host.infoSystem.Print("%d", 1); }, [&] { return host.infoSystem.printed.size(); }},
        {"PrintF", [&] { host.infoSystem.PrintF("%d", 1); }, [&] { return host.infoSystem.printed.size() + host.infoSystem.printedF.size(); }},
        {"PrintText", [&] { host.infoSystem.PrintText("text"); }, [&] { return host.infoSystem.printed.size(); }},
        {"PrintNotice", [&] { host.infoSystem.PrintNotice("notice"); }, [&] { return host.infoSystem.notices.size(); }},
        {"NotifyRole", [&] { host.infoSystem.NotifyRole(5, 1, 2); }, [&] { return host.infoSystem.roleNotices.size(); }},
        {"ReplaceText", [&] { host.infoSystem.ReplaceText(szText, sizeof(szText), "{name}", "Mei"); },
         [&] { return Count(host.infoSystem.nReplaceCalls); }},
        {"ShowTip", [&] { host.remind.ShowTip(12, 0); }, [&] { return rec.tips.size(); }},
        {"ShowTipText", [&] { host.remind.ShowTipText(1, 12, "%d", 3); }, [&] { return rec.tips.size(); }},
        {"ShowTipWithLink", [&] { host.remind.ShowTipWithLink(1, 12, &link, 0, "%s", "x"); }, [&] { return rec.tips.size(); }},
        {"ShowConfirm", [&] { host.remind.ShowConfirm(1, 12, nullptr, nullptr, 1, 2, 3, 4, "%s", "x"); }, [&] { return rec.confirms.size(); }},
        {"FireEvent", [&] { host.gameUI.FireEvent(621, "%d", 1); }, [&] { return rec.ui.size(); }},
        {"SendMessage", [&] { host.loginMgr.SendMessage(112, 0, 0, 0); }, [&] { return rec.sent.size(); }},
        {"sender Send", [&] { host.netSender.Send(3, 112, nullptr, 0, 0, 0); }, [&] { return rec.sent.size(); }},
        {"SendEvent", [&] { host.manager.SendEvent(9, 3500, 5, 0, 0, 0, 0, false); }, [&] { return rec.raised.size(); }},
        {"PostEvent", [&] { host.manager.PostEvent(9, 3500, 5, 0, 0, 0, 0); }, [&] { return rec.raised.size(); }},
        {"Log", [&] { host.kernel.GetLogger()->Log("c", "%s", "text"); }, [&] { return rec.logs.size(); }},
        {"Trace", [&] { host.kernel.GetTraceLog()->Trace(1, "f.cpp", 2, "%s", "text"); }, [&] { return rec.lines.size(); }},
        {"kernel Send", [&] { host.kernel.Send(9, 1, 2, 3, 4, 5, 6, 7, false); }, [&] { return rec.lines.size(); }},
        {"kernel Post", [&] { host.kernel.Post(9, 1, 2, 3, 4, 5, 6, 7); }, [&] { return rec.lines.size(); }},
        {"image made", [&] { host.images.Create(&host.display, "ui/wall.gsa"); }, [&] { return rec.lines.size(); }},
        {"grey image made", [&] { host.images.CreateGray(&host.display, "ui/wall.gsa", 100); }, [&] { return rec.lines.size(); }},
        // the display and images
        {"image Draw", [&] { pImage->Draw(1, 2, 0); }, [&] { return host.images.draws.size(); }},
        {"DrawText", [&] { host.display.DrawText(0, 0, 10, 10, "drawn", 12, 0, 0, 0); }, [&] { return host.display.texts.size(); }},
        {"FillRect", [&] { host.display.FillRect(0, 0, 10, 10, 0); }, [&] { return host.display.fills.size(); }},
        {"DrawLine", [&] { host.display.DrawLine(0, 0, 10, 10, 0); }, [&] { return host.display.lines.size(); }},
        {"BeginMask", [&] { host.display.BeginMask(0, 0, 10, 10); }, [&] { return host.display.masks.size(); }},
        {"DrawImageFile", [&] { host.display.DrawImageFile("icon/1.gsa", 0, 0, 0, 0, 0); }, [&] { return host.display.fileDraws.size(); }},
        {"Operation71", [&] { host.display.Operation71(1); }, [&] { return host.display.operation71.size(); }},
    };
    // Rows run in table order on the one fixture, and every loud call stays done for the rows
    // after it. A row can therefore depend on earlier rows: pEffect is released while playing
    // before RemoveEffect takes the shown effect off, and the item is released before it is put
    // into the bag.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.szCall);
        // All three baselines are taken before the quiet call so that any change it makes shows as
        // a difference.
        const size_t nKept = c.kept();
        const size_t nLines = rec.lines.size();
        const size_t nCrossings = rec.nQuietCrossings;
        // Quiet is on only around this one call, and is switched off before the checks, so the
        // loud call below records normally.
        rec.quiet = true;
        c.call();
        rec.quiet = false;
        EXPECT_EQ(c.kept(), nKept);
        // A quiet call must add no transcript line, in addition to leaving the kept measure
        // unchanged.
        EXPECT_EQ(rec.lines.size(), nLines);
        // The quiet call must be counted exactly once, neither missed nor counted twice.
        EXPECT_EQ(rec.nQuietCrossings, nCrossings + 1);
        // The loud repeat proves the measure can change at all; without it, a measure that never
        // moves would let the quiet check pass for nothing.
        c.call();
        EXPECT_NE(c.kept(), nKept);
    }
}

// What the modules read back, and what the host's later answers come from,
// is the host's whether it records or not.
TEST_F(QuietHostTest, AQuietHostAnswersFromWhatItHoldsAsALoudOneDoes)
{
    // Marking the file unplayable before going quiet lets the later play of cannot.eff be expected
    // to fail with -1.
    host.effectMgr.unplayable.insert("cannot.eff");
    // From here to the switch back, every call runs quiet, yet each answer must come from the
    // host's state.
    host.recorder.quiet = true;

    IEffect* pQuiet = host.effectMgr.CreateEffect("TX60_31184.eff", 0, 1, 0, 0.0f, 100);
    ASSERT_NE(pQuiet, nullptr);
    // The length is set after the effect exists, and GetLength still reads 2500, so the effect
    // answers with its file's current length.
    host.effectMgr.SetFileLength("TX60_31184.eff", 2500);
    EXPECT_EQ(pQuiet->GetLength(), 2500);
    EXPECT_NE(host.effectMgr.GetEffectFunc(pQuiet), nullptr);
    // Layer indices count from 0, giving 0 and then 1 while quiet.
    EXPECT_EQ(pQuiet->AddImageLayer(0, 1, 2, 1.0f, 1.0f, nullptr), 0);
    EXPECT_EQ(pQuiet->AddImageLayer(0, 3, 4, 1.0f, 1.0f, nullptr), 1);
    // The fixture's play holds nShownEffect, so this quiet play takes the next id, nShownEffect +
    // 1.
    EXPECT_EQ(host.effectMgr.PlayEffect(pQuiet, 0, 0, 0), nShownEffect + 1);
    // The failed play returns -1 and uses up no id: the next loud play below is expected at
    // nShownEffect + 2.
    EXPECT_EQ(host.effectMgr.PlayEffect(host.effectMgr.CreateEffect("cannot.eff", 0, 0, 0, 0.0f, 100), 0, 0, 0), -1);
    // Both return 1 here and the scene-object play returns 2 when repeated loud, so the play
    // counts keep running while the host is quiet.
    EXPECT_EQ(host.effectBinder.PlayOnSceneObject(pQuiet, 7001, 1, 0, 0, 0), 1);
    EXPECT_EQ(host.figureEffect.PlayOnFigure(pQuiet, 9001, 1, 0, 0, 0), 1);

    // A figure created quiet must still be registered, since the kernel finds it by its id.
    IAvatar* pQuietFigure = host.manager.CreateObject("UIPicture");
    ASSERT_NE(pQuietFigure, nullptr);
    EXPECT_EQ(host.kernel.GetAvatar(pQuietFigure->GetId()), pQuietFigure);
    // Action 3's first frame time is the 120 set in the constructor for this class.
    EXPECT_EQ(pQuietFigure->GetActionFrames(3, 0)->GetFrameTime(0), 120);
    IFactoryObject* pQuietTitle = host.objFactory.GetFactory()->Create("TitlePicture");
    ASSERT_NE(pQuietTitle, nullptr);
    // Handles count on across the quiet creation: this title gets 2 and the loud one made later
    // gets 3.
    EXPECT_EQ(pQuietTitle->GetHandle(), 2);

    // The icon is bound to slot 3 of container 1, which PutStack then fills, so the bound item is
    // the one in that slot.
    IItemIcon* pIcon = pItem->GetIcon();
    pIcon->Bind(1, 3);
    EXPECT_EQ(pIcon->GetBoundSlot(), 3);
    host.itemLogic.PutStack(1, 3, 7007, 2);
    EXPECT_EQ(pIcon->GetBoundItem(), host.itemLogic.GetItem(1, 3));
    // The 6 given to SetItem is read back through the item's GetProp(2), and the lock and slot
    // count through the bag's own fields.
    Bag().SetItem(4, pItem, 6);
    Bag().SetLocked(4, 1);
    Bag().SetSlotCount(30);
    EXPECT_EQ(Bag().GetItem(4), pItem);
    EXPECT_EQ(pItem->GetProp(2), 6);
    EXPECT_TRUE(Bag().locked.at(4));
    EXPECT_EQ(Bag().GetCount(), 30);
    // The level is read straight from the sim actor's field to show that the quiet call stored it.
    Player().SetVipLevel(4);
    EXPECT_EQ(Player().nVipLevel, 4);

    // and on from there once it records again
    host.recorder.quiet = false;
    // Once loud again, ids go on from the quiet ones: nShownEffect + 2 and a second scene-object
    // play.
    EXPECT_EQ(host.effectMgr.PlayEffect(pQuiet, 0, 0, 0), nShownEffect + 2);
    EXPECT_EQ(host.effectBinder.PlayOnSceneObject(pQuiet, 7001, 1, 0, 0, 0), 2);
    EXPECT_EQ(host.objFactory.GetFactory()->Create("TitlePicture")->GetHandle(), 3);
    // The figure made now gets the id after the quiet one, so ids are not reset by the quiet
    // stretch.
    EXPECT_EQ(host.manager.CreateObject("UIPicture")->GetId(), pQuietFigure->GetId() + 1);
    // The move must reach the effect shown under the new id and set its x to 8.
    host.effectMgr.MoveEffect(nShownEffect + 2, 8, 9);
    ASSERT_NE(host.effectMgr.ShownAs(nShownEffect + 2), nullptr);
    EXPECT_EQ(host.effectMgr.ShownAs(nShownEffect + 2)->nX, 8);
    // The test expects nothing still shown under the id of the quiet play once pQuiet is played
    // again under the next one.
    EXPECT_EQ(host.effectMgr.ShownAs(nShownEffect + 1), nullptr);
    // Only the two loud plays appear, and none of the quiet calls, the creations or the move does.
    // The "as 3" equals nShownEffect + 2, so the fixture's play had id 1.
    EXPECT_EQ(host.recorder.lines, (std::vector<std::string>{"effect play TX60_31184.eff as 3", "effect TX60_31184.eff on 7001"}));
}

// What a module draws every frame costs a quiet host no allocation, also one
// asked to show its draws.
TEST_F(QuietHostTest, AQuietHostsRepeatedDrawsAllocateNothing)
{
    // These are the calls a module repeats every frame; several use negative or fractional
    // arguments unlike the first test's rows.
    const struct
    {
        const char* szCall;
        std::function<void()> draw;
    } kDraws[] = {
        {"figure SetPosition", [&] { pFigure->SetPosition(200, -320); }},
        {"figure DrawFrame", [&] { pFigure->DrawFrame(0, -1, 3, 2, 90.5f); }},
        {"figure SetDirection", [&] { pFigure->SetDirection(90.0f); }},
        {"figure Tick", [&] { pFigure->Tick(16); }},
        {"title DrawCell", [&] { pTitle->DrawCell(&cell, 1, 0, -1); }},
        {"item DrawIcon", [&] { pItem->GetIcon()->DrawIcon(&cell, 0, 5, 1583, 1, 0, 0, -2); }},
        {"item Operation12", [&] { pItem->GetTemplate(0)->GetPicture()->Operation12(0.5f); }},
        {"effect MoveEffect", [&] { host.effectMgr.MoveEffect(nShownEffect, 17, -3); }},
        {"effect SetLayerPos", [&] { pEffect->SetLayerPos(0, 4, 5); }},
        {"image Draw", [&] { pImage->Draw(65, -50, 2); }},
        {"display DrawText", [&] { host.display.DrawText(10, 20, 170, 14, "Lv 3 ok and more", 12, 1, 0, 4); }},
        {"display Operation71", [&] { host.display.Operation71(1); }},
    };
    // An empty sink makes the host take its draw-showing path while throwing the text away, so
    // that path's allocations are counted too.
    host.recorder.drawSink = [](const std::string&) {};
    host.recorder.quiet = true;
    for (const auto& d : kDraws) {
        SCOPED_TRACE(d.szCall);
        // One call outside the count lets anything made only on first use happen before counting;
        // only the 100 repeats must allocate nothing.
        d.draw();
        // g_nAllocations is read before and after the repeats, and only the difference is checked.
        const long nBefore = g_nAllocations;
        for (int i = 0; i < 100; ++i)
            d.draw();
        EXPECT_EQ(g_nAllocations - nBefore, 0);
    }
}

}  // namespace
