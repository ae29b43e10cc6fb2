/*
 * Routes the host's events to the reputation tab, the title tab, the achievement points and the
 * ranking logic, and exposes their data through forwarding accessors. OnInit looks up the host
 * modules by name, then initialises the title tab, then registers the script functions and UI
 * callbacks, and initialises the ranking logic last; OnRelease unregisters them and destroys the
 * title pictures. A new-title message passes only while the popup allowance is set, and passing
 * one clears it. Other new-title messages are copied into a capped queue, which
 * ShowOldestHeldTitle drains oldest first. The static draw and tip callbacks find the module
 * through its singleton and pick their target by widget id.
 */
#include "GameLogic/Velmark/Velmark.h"

#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "HostFace.h"
#include "IActorAttach.h"
#include "IActorMgr.h"
#include "IDataTable.h"
#include "IDisplay.h"
#include "IEffectMgr.h"
#include "IGameUI.h"
#include "INetwork.h"
#include "IObjectFactory.h"
#include "IPopupHold.h"
#include "IRecordLoader.h"
#include "IRemindSystem.h"
#include "IRoleData.h"
#include "IScreen.h"
#include "ISync.h"
#include "StringDecoder.h"

namespace {
// The same subtype value as title_message's "a title gained", the one kind of message 108 that the
// popup allowance governs.
constexpr int kTitleSubtypeNew = 3;
constexpr uint8_t kMiscRepuChange = 20;  // message 15 sub-command: a reputation change

// Message 49: the head the zone ranks share with the channel's other replies.
namespace zone_rank_head {
constexpr size_t kResult = 0;       // i16: 0 ok; any other result is dropped here
constexpr size_t kSubtype = 2;      // u8: 13 the zone ranks; other subtypes are not ours
constexpr size_t kPayload = 3;      // subtype 13: the zone ranks (zone_ranks, FurtherRankLists.cpp)
}  // namespace zone_rank_head

// Sets the module's popup allowance for the next new title and returns no values to the script.
int lua_Title_AllowNewTitlePopup(lua_State*)
{
    if (CVelmark* pModule = CVelmark::GetSingletonPtr())
        pModule->AllowNewTitlePopup();
    return 0;
}

// The first fourteen are registered under names stored scrambled, decoded when the table is built.
const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_Ranking_SetCurListType"), lua_Ranking_SetCurListType},
    {DECODED("lua_Ranking_GetListInfo"), lua_Ranking_GetListInfo},
    {DECODED("lua_Ranking_GetSelfRankText"), lua_Ranking_GetSelfRankText},
    {DECODED("lua_Ranking_RequestRefresh"), lua_Ranking_RequestRefresh},
    {DECODED("lua_Repu_SelectCategory"), lua_Repu_SelectCategory},
    {DECODED("lua_Title_SelectCategory"), lua_Title_SelectCategory},
    {DECODED("lua_Title_SetCurTitle"), lua_Title_SetCurTitle},
    {DECODED("lua_Title_ExtendItem"), lua_Title_ExtendItem},
    {DECODED("lua_Achieve_ShowAchievePoints"), lua_Achieve_ShowAchievePoints},
    {DECODED("lua_Title_SetTitleTabParams"), lua_Title_SetTitleTabParams},
    {DECODED("lua_Title_AllowNewTitlePopup"), lua_Title_AllowNewTitlePopup},
    {DECODED("lua_Title_GetCurTitleId"), lua_Title_GetCurTitleId},
    {DECODED("lua_Title_RequestOwnerRecords"), lua_Title_RequestOwnerRecords},
    {DECODED("lua_Achieve_GetHonorData"), lua_Achieve_GetHonorData},
    {"SC_IsContorlKeyDown", SC_IsContorlKeyDown},
    {"SC_SendTitleRefLink", SC_SendTitleRefLink},
    {"lua_GetRankSelNameAndGid", lua_GetRankSelNameAndGid},
    {"lua_Ranking_GetNearTabInfo", lua_Ranking_GetNearTabInfo},
    {"lua_JoinFamily", lua_JoinFamily},
    {"lua_JoinFamilyWithCheck", lua_JoinFamilyWithCheck},
    {"lua_AskForOtherHistoryByGid", lua_AskForOtherHistoryByGid},
    {"lua_GetFirstRankTab", lua_GetFirstRankTab},
};

// Each row gives a callback code, the static handler and the widget it serves. The code-17 rows
// cover the same widgets as kDrawRoutes, so every draw callback has a route to take.
const UICallbackRow kUICallbacks[] = {
    {31, &CVelmark::GetSlotTip, CRepuTab::kListWidget},
    {17, &CVelmark::OnDrawItem, CRepuTab::kListWidget},
    {17, &CVelmark::OnDrawItem, CRepuTab::kIconWidget},
    {17, &CVelmark::OnDrawItem, 1221},
    {17, &CVelmark::OnDrawItem, 1225},
    {17, &CVelmark::OnDrawItem, CRankingListView::kListWidget},
    {17, &CVelmark::OnDrawItem, CRankingListView::kNearWidget},
    {22, &CVelmark::DrawCustomBuffer, CAppearanceCache::kFigureWidget},
    {10, &CVelmark::HasSlotTip, CRepuTab::kListWidget},
};

// Owner-drawn widgets, the member that draws them and the profiling scope around it.
struct stDrawRoute
{
    // Compared with the cell's widget id; the first matching row wins.
    int nWidgetId;
    // The profiling scope name, held open only while the draw runs.
    const char* szScope;
    void (*pfnDraw)(CVelmark& module, const stCellDrawCtx& cell, IUIWindow* pWindow);
};
void DrawRepuTab(CVelmark& module, const stCellDrawCtx& cell, IUIWindow*)
{
    module.GetRepuTab().OnDrawItem(module, cell);
}
void DrawTitleTab(CVelmark& module, const stCellDrawCtx& cell, IUIWindow*)
{
    module.GetTitleTab().OnDrawItem(cell);
}
void DrawRankingLists(CVelmark& module, const stCellDrawCtx& cell, IUIWindow* pWindow)
{
    module.GetRankingLogic().OnDrawItem(cell, pWindow);
}
// Both title widgets, the picture list and the new-title popup, go to the same member, which tells
// them apart by the cell.
const stDrawRoute kDrawRoutes[] = {
    {CRepuTab::kListWidget, "CVelmark::m_RepuTab.OnDrawItem", DrawRepuTab},
    {CRepuTab::kIconWidget, "CVelmark::m_RepuTab.OnDrawItem", DrawRepuTab},
    {1221, "CVelmark::m_TitleTab.OnDrawItem", DrawTitleTab},
    {1225, "CVelmark::m_TitleTab.OnDrawItem", DrawTitleTab},
    {CRankingListView::kListWidget, "CVelmark::m_RankingLogic.OnDrawItem", DrawRankingLists},
    {CRankingListView::kNearWidget, "CVelmark::m_RankingLogic.OnDrawItem", DrawRankingLists},
};

// Each half is cast to unsigned first, so a negative low word is not sign-extended over the high
// word. For example, low -1 and high 0 give 4294967295, and low 5 and high 1 give 4294967301.
int64_t GidOf(int nLow, int nHigh)
{
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(nHigh)) << 32 | static_cast<uint32_t>(nLow));
}
}  // namespace

// Rows with 2700 carry server message numbers; the two rows with 2 are the module's init and
// release steps.
BEGIN_EVENT_MAP(CVelmark)
    EVENT_ROW(2, 1, OnInit)
    EVENT_ROW(2, 4, OnRelease)
    EVENT_ROW(2700, 15, OnRepuUpdate)
    EVENT_ROW(2700, 3, OnRepuRefresh)
    EVENT_ROW(2700, 108, OnTitleMessage)
    EVENT_ROW(2700, 61, OnHonorMessage)
    EVENT_ROW(2700, 157, OnRankListMessage)
    EVENT_ROW(2700, 163, OnAppearanceMessage)
    EVENT_ROW(2700, 32, OnTextCommand)
    EVENT_ROW(2700, 112, OnActivityMessage)
    EVENT_ROW(2700, 49, OnZoneRankMessage)
    EVENT_ROW(2700, 50, OnFamilyMessage)
END_EVENT_MAP()

MODULE_FACTORY IVelmark* CreateVelmark(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CVelmark>(pKernel, pOwner, szName);
}

// Returns 1, after an assert log, when the kernel or its module manager is missing. In that case
// no host module is looked up and nothing is registered.
int CVelmark::OnInit(const stEvent*)
{
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    if (pManager == nullptr) {
        LogAssert(m_pKernel, "GameLogic/Velmark/Velmark", 109);
        return 1;
    }
    // Must come first: the title tab's Init takes its tables and effect manager from the module,
    // and the registrations below use m_pGameUI.
    LookUpHostModules(pManager);
    m_TitleTab.Init();
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    RegisterUICallbacks(m_pGameUI, GetId(), kUICallbacks);
    m_RankingLogic.Init(*this);
    return 0;
}

// Each host interface is looked up by its module name through HostFace, one after the other, with
// no check between them.
void CVelmark::LookUpHostModules(IModuleManager* pManager)
{
    m_pLoginMgr = HostFace<ILoginMgr>(pManager->GetModule(DECODED("LoginMgr")));
    m_pActorMgr = HostFace<IActorMgr>(pManager->GetModule(DECODED("ActorSystem.ActorMgr")));
    m_pGameUI = HostFace<IGameUI>(pManager->GetModule(DECODED("GameUI")));
    m_pRepuSource = HostFace<IRoleData>(pManager->GetModule(DECODED("ActorSystem.RoleData")));
    m_pDisplay = HostFace<IDisplay>(pManager->GetModule(DECODED("Display")));
    m_pObjFactory = HostFace<IObjFactoryHost>(pManager->GetModule(DECODED("ActorSystem.ObjFactory")));
    m_pScript = HostFace<IScript>(pManager->GetModule(DECODED("Script")));
    m_pPopupHold = HostFace<IPopupHold>(pManager->GetModule(DECODED("UISystem.PopupHold")));
    m_pEffectMgr = HostFace<IEffectMgr>(pManager->GetModule(DECODED("EffectMgr")));
    m_pActorAttach = HostFace<IActorAttach>(pManager->GetModule(DECODED("ActorSystem.ActorAttach")));
    m_pScreen = HostFace<IScreen>(pManager->GetModule(DECODED("Screen")));
    m_pRemindSystem = HostFace<IRemindSystem>(pManager->GetModule(DECODED("RemindSystem")));
    m_pSync = HostFace<ISync>(pManager->GetModule(DECODED("Sync")));
}

int CVelmark::OnRelease(const stEvent*)
{
    // Removes everything registered under this module's id; it is skipped when no UI was found at
    // init.
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    m_TitleTab.ReleasePictures();
    return 0;
}

// The read size is the record size of the table: 1234 bytes for the title table and 30 for the
// level table.
IDataTable* CVelmark::LoadTable(const char* szName, size_t nReadSize)
{
    return LoadCheckedTable(LookUpHost<IRecordLoader>(m_pKernel, DECODED("RecordLoader")), szName, nReadSize);
}

IDataTable* CVelmark::LoadTitleTable()
{
    return LoadTable(DECODED("ResBin\\Title\\title_config.bin"), title_config::kRecordSize);
}

IDataTable* CVelmark::LoadTitleLevelTable()
{
    return LoadTable(DECODED("ResBin\\Title\\title_level.bin"), title_level::kRecordSize);
}

int CVelmark::OnRepuUpdate(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // Only a successful misc message whose sub-command is a reputation change refreshes the
    // reputation tab.
    if (MiscResult(body) == 0 && body.U8(misc_msg::kSubCommand) == kMiscRepuChange)
        m_RepuTab.OnRepuMessage(*this);
    return 0;
}

// The role data is ready.
int CVelmark::OnRepuRefresh(const stEvent*)
{
    // Skipped while the role-data module is missing, since the reputation tab has nothing to read.
    if (m_pRepuSource != nullptr)
        m_RepuTab.OnRepuMessage(*this);
    return 0;
}

int CVelmark::OnTitleMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    // An empty body is dropped before any field is read.
    if (body.Empty())
        return 0;
    // Only the subtype is checked here; the title tab itself drops messages with a non-zero
    // result.
    if (body.I32(title_message::kSubtype) != kTitleSubtypeNew) {
        ShowTitleMessage(body);
        return 0;
    }
    // With the allowance set, the message goes out at once and does not wait behind any queued
    // copies.
    if (m_bAllowPopup) {
        ShowNewTitle(body);
        return 0;
    }
    // A new title may be far shorter than the copy: what was received, then zeros.
    std::vector<uint8_t> copy(kNewTitleCopySize);
    // The body is copied into a fixed-size buffer; it is held by value, because the event's own
    // buffer does not outlive this call.
    body.Copy(0, copy.data(), copy.size());
    // Room is made against the cap before the push, with the module's file name and line passed
    // along for its log.
    m_NewTitleQueueCap.MakeRoom(m_NewTitleQueue, m_pKernel, "GameLogic/Velmark/Velmark", 216);
    m_NewTitleQueue.push_back(std::move(copy));
    return 0;
}

void CVelmark::ShowTitleMessage(const BodyReader& body)
{
    m_TitleTab.OnTitleMessage(body);
}

// Cleared before the hand-over, so the script may allow the next popup from
// its popup handler; given back when no popup came of it, as then the script
// is never asked.
void CVelmark::ShowNewTitle(const BodyReader& body)
{
    m_bAllowPopup = false;
    // False also covers a message the tab drops, such as one with a non-zero result. The allowance
    // is then restored, so the next new title is not held back needlessly.
    if (!m_TitleTab.OnTitleMessage(body))
        m_bAllowPopup = true;
}

int CVelmark::OnHonorMessage(const stEvent* pEvent)
{
    return m_AchievePoints.OnHonorMessage(*this, pEvent);
}

int CVelmark::OnRankListMessage(const stEvent* pEvent)
{
    return m_RankingLogic.OnRankList(pEvent);
}

int CVelmark::OnAppearanceMessage(const stEvent* pEvent)
{
    return m_RankingLogic.OnAppearanceReply(pEvent);
}

int CVelmark::OnTextCommand(const stEvent* pEvent)
{
    return m_RankingLogic.OnTextCommand(pEvent);
}

int CVelmark::OnActivityMessage(const stEvent* pEvent)
{
    return m_RankingLogic.GetFurtherLists().OnActivityReply(pEvent);
}

// Only successful zone replies reach the lists, whether or not a tip service is there.
int CVelmark::OnZoneRankMessage(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!body.Empty() && body.I16(zone_rank_head::kResult) == 0 && body.U8(zone_rank_head::kSubtype) == 13)
        m_RankingLogic.GetFurtherLists().OnZoneRanks(body.From(zone_rank_head::kPayload));
    return 0;
}

int CVelmark::OnFamilyMessage(const stEvent* pEvent)
{
    return m_RankingLogic.GetFurtherLists().OnFamilyMessage(pEvent);
}

int CVelmark::UpdateProfiled(int nElapsedMs)
{
    // The scope spans the whole update of the parts; the result is always 0.
    CProfileScope scope(m_Profiler, "CVelmark.Update");
    UpdateParts(nElapsedMs);
    return 0;
}

void CVelmark::ShowOldestHeldTitle()
{
    // Moved out before the pop, which would otherwise destroy it. The queue must not be empty. The
    // copy then goes through ShowNewTitle, so it consumes the allowance like a live message.
    const std::vector<uint8_t> oldest = std::move(m_NewTitleQueue.front());
    m_NewTitleQueue.pop_front();
    ShowNewTitle(BodyReader(oldest.data(), oldest.size()));
}

int CVelmark::HasCurTitle()
{
    // Converts the tab's flag to the 0 or 1 the host interface returns.
    return m_TitleTab.HasCurTitle() ? 1 : 0;
}

const char* CVelmark::GetCurTitleName()
{
    return m_TitleTab.GetCurTitleName();
}

const char* CVelmark::GetTitleName(int nTitleId)
{
    return m_TitleTab.GetTitleName(nTitleId);
}

const char* CVelmark::GetTitleDesc(int nTitleId)
{
    return m_TitleTab.GetTitleDesc(nTitleId);
}

int CVelmark::PostTitleAttributes()
{
    return m_TitleTab.PostTitleAttributes();
}

const void* CVelmark::GetAchievePoints()
{
    return m_AchievePoints.Block();
}

// The count kept under key 0 of the owned lists, the same value that UI event 244 shows first.
int CVelmark::GetTitleOwnerData()
{
    return m_TitleTab.GetOwnedPoints();
}

bool CVelmark::HasTitle(int nTitleId)
{
    return m_TitleTab.OwnsTitle(nTitleId);
}

std::string CVelmark::GetTitleNameString(int nTitleId)
{
    // Copies the name into a string, so the text outlives the tab's buffer, which the next name
    // lookup overwrites.
    return m_TitleTab.GetTitleName(nTitleId);
}

std::string CVelmark::GetTitleDescText(int nTitleId, int nOwnerCount)
{
    // Copied as with the name, since the tip buffer is reused by every GetTipText call.
    return m_TitleTab.GetTipText(nTitleId, nOwnerCount);
}

bool CVelmark::IsTitleFieldEqual(int nTitleId, int nValue)
{
    // Forwards to the owner-count test with the value unchanged.
    return m_TitleTab.HasOwnerCount(nTitleId, nValue);
}

bool CVelmark::IsTitleFlagSet(int nTitleId)
{
    // True when the title-table record has its listed flag set.
    return m_TitleTab.IsTitleListed(nTitleId);
}

void CVelmark::RequestAppearance(int nGidLow, int nGidHigh, bool bSend)
{
    const int64_t nGid = GidOf(nGidLow, nGidHigh);
    // A gid of 0 is never queued.
    if (nGid == 0)
        return;
    m_RankingLogic.QueueAppearance(nGid);
    // With bSend false the gid only waits in the queue, so a caller may queue several and send
    // them with one request.
    if (bSend)
        m_RankingLogic.SendAppearanceRequest();
}

std::string CVelmark::GetRankText(int nGidLow, int nGidHigh)
{
    // The gid is rebuilt from its two halves exactly as RequestAppearance builds it.
    return m_RankingLogic.GetRankText(GidOf(nGidLow, nGidHigh));
}

void CVelmark::ApplyCurTitleToActor()
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pActor == nullptr)
        return;
    // GetCurTitleId gives 0 until the full title list has arrived, so the actor carries no title
    // before then.
    const int nTitleId = m_TitleTab.GetCurTitleId();
    pActor->SetTitle(nTitleId, m_TitleTab.GetTitleDesc(nTitleId));
    // Refreshed after SetTitle, so the actor shows the new title.
    m_pActorMgr->RefreshActor(pActor);
}

// The context is the cell being drawn. A widget with no route draws nothing, and the result is 0
// in every case.
int CVelmark::OnDrawItem(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    CVelmark* pModule = GetSingletonPtr();
    if (pContext == nullptr || pModule == nullptr)
        return 0;
    const auto& cell = *static_cast<const stCellDrawCtx*>(pContext);
    for (const stDrawRoute& route : kDrawRoutes) {
        if (route.nWidgetId == cell.nWidgetId) {
            CProfileScope scope(pModule->m_Profiler, route.szScope);
            route.pfnDraw(*pModule, cell, pWindow);
            break;
        }
    }
    return 0;
}

int CVelmark::DrawCustomBuffer(void* pContext, IUIWindow* pWindow, intptr_t, intptr_t)
{
    CVelmark* pModule = GetSingletonPtr();
    const auto* pItem = static_cast<const stCustomBufferItem*>(pContext);
    // Missing inputs give 1; another widget gives 0 without drawing.
    if (pItem == nullptr || pWindow == nullptr || pModule == nullptr)
        return 1;
    if (pItem->nCtrlId != CAppearanceCache::kFigureWidget)
        return 0;
    // The scope covers only the ranking logic's drawing of the figure widget.
    CProfileScope scope(pModule->m_Profiler, "CVelmark::DrawCustomBuffer");
    pModule->m_RankingLogic.DrawCustomBuffer(pWindow, pItem);
    return 0;
}

namespace {
// The reputation list's tip callbacks answer only for its widget.
int CallRepuTip(void* pContext, void (CRepuTab::*pfnTip)(stSlotTipCtx&) const)
{
    // Returns 1 only after the tip member has run for the reputation list widget. Any other
    // widget, or a missing context or module, gives 0.
    CVelmark* pModule = CVelmark::GetSingletonPtr();
    auto* pTip = static_cast<stSlotTipCtx*>(pContext);
    if (pTip == nullptr || pModule == nullptr || pTip->nWidgetId != CRepuTab::kListWidget)
        return 0;
    (pModule->GetRepuTab().*pfnTip)(*pTip);
    return 1;
}
}  // namespace

int CVelmark::HasSlotTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    // Answers whether the reputation list has a tip for the slot in the context.
    return CallRepuTip(pContext, &CRepuTab::HasSlotTip);
}

int CVelmark::GetSlotTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    // Fills the tip context through the reputation tab's GetSlotTip.
    return CallRepuTip(pContext, &CRepuTab::GetSlotTip);
}
