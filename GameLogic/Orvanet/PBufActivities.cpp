/*
 * Serves the activity panels: it answers the report widget's draw and tip callbacks and five Lua
 * calls by reaching the singleton, and turns map, experience, item and command events into UI
 * events that are comma-separated integer lists under kBufActivitiesEvent. OnInit must run first,
 * because it looks up the hosts and registers the callbacks and Lua functions under the module id
 * that OnRelease unregisters. Map entry arms state that later events read: the group-38 countdown
 * that Update runs down, and the experience tallies of groups 25 and 37 that OnExpGain fills. Item
 * and command events go through small row tables to handlers that ask for world-cup data or send
 * the message-43 enter request.
 */
#include "GameLogic/Orvanet/PBufActivities.h"

#include <strings.h>

#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/SharedRecords.h"
#include "GameLogic/Shared/UIContexts.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameLogic.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"

namespace {
// The only widget the three UI callbacks are registered for; ModuleOfReportCall rejects every
// other id.
constexpr int kReportWidget = 1402;
// 180000 ms is three minutes, the full group-38 countdown before the game's elapsed time is taken
// off.
constexpr int kCountdownMs = 180000;
// Item values outside 66100..66198 return 0 before the row table is searched.
constexpr int kFirstItemEvent = 66100;
constexpr int kLastItemEvent = 66198;

// Each Lua entry returns 0, pushing nothing, when there is no singleton.
int lua_HaverstGetReport(lua_State* L);
int lua_HaverstGetChgReport(lua_State* L);
int lua_GetScriptReport(lua_State* L);
int lua_GetWorldCupData(lua_State* L);
int lua_SetWorldCupData(lua_State* L);
int DrawReportItem(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
int GetReportItemTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);
int HasReportItemTip(void* pContext, IUIWindow* pWindow, intptr_t v1, intptr_t v2);

// Each row pairs a callback kind with its handler, all bound to the report widget.
const UICallbackRow kCallbacks[] = {
    {17, DrawReportItem, kReportWidget},
    {31, GetReportItemTip, kReportWidget},
    {10, HasReportItemTip, kReportWidget},
};

// The names the UI's Lua sees; OnInit registers them.
const LuaFunctionRow kLuaFunctions[] = {
    {"lua_HaverstGetReport", lua_HaverstGetReport},
    {"lua_HaverstGetChgReport", lua_HaverstGetChgReport},
    {"lua_GetScriptReport", lua_GetScriptReport},
    {"lua_GetWorldCupData", lua_GetWorldCupData},
    {"lua_SetWorldCupData", lua_SetWorldCupData},
};

int lua_HaverstGetReport(lua_State* L)
{
    CPBufActivities* pModule = CPBufActivities::GetSingletonPtr();
    return pModule ? pModule->PushHarvestReport(L, false) : 0;
}

int lua_HaverstGetChgReport(lua_State* L)
{
    CPBufActivities* pModule = CPBufActivities::GetSingletonPtr();
    return pModule ? pModule->PushHarvestReport(L, true) : 0;
}

int lua_GetScriptReport(lua_State* L)
{
    CPBufActivities* pModule = CPBufActivities::GetSingletonPtr();
    return pModule ? pModule->PushScriptReport(L) : 0;
}

int lua_GetWorldCupData(lua_State* L)
{
    CPBufActivities* pModule = CPBufActivities::GetSingletonPtr();
    return pModule ? pModule->PushWorldCupData(L) : 0;
}

int lua_SetWorldCupData(lua_State* L)
{
    CPBufActivities* pModule = CPBufActivities::GetSingletonPtr();
    return pModule ? pModule->SetWorldCupData(L) : 0;
}

// The module when a callback is for the report widget; null otherwise.
CPBufActivities* ModuleOfReportCall(const void* pContext, int nWidgetId)
{
    // A null context or another widget's id gives null, and the callback then returns 0 to decline
    // the call.
    return pContext != nullptr && nWidgetId == kReportWidget ? CPBufActivities::GetSingletonPtr() : nullptr;
}

int DrawReportItem(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    const stCellDrawCtx* pCtx = static_cast<const stCellDrawCtx*>(pContext);
    // A null context passes widget id 0, which fails the widget check, so pCtx is never
    // dereferenced while null.
    CPBufActivities* pModule = ModuleOfReportCall(pCtx, pCtx ? pCtx->nWidgetId : 0);
    if (pModule == nullptr)
        return 0;
    // The call still returns 1 when the cell has no item view, so the widget's cell is handled
    // even with nothing drawn.
    if (IItemIcon* pIcon = pModule->GetReportItemView(pCtx->nCellIndex))
        pIcon->DrawIcon(pCtx, 0, 0, 0, 0, 0, 0, 0);
    return 1;
}

int GetReportItemTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    stSlotTipCtx* pCtx = static_cast<stSlotTipCtx*>(pContext);
    CPBufActivities* pModule = ModuleOfReportCall(pCtx, pCtx ? pCtx->nWidgetId : 0);
    if (pModule == nullptr)
        return 0;
    // The view is handed the context, and its text is copied here as well.
    IItemIcon* pIcon = pModule->GetReportItemView(pCtx->nCellIndex);
    // Text is copied only when a view exists and gives non-null text.
    if (const char* szTip = pIcon ? pIcon->GetTipText(pCtx, 0, 0) : nullptr)
        SetSlotTipText(*pCtx, szTip);
    return 1;
}

int HasReportItemTip(void* pContext, IUIWindow*, intptr_t, intptr_t)
{
    stSlotTipCtx* pCtx = static_cast<stSlotTipCtx*>(pContext);
    if (ModuleOfReportCall(pCtx, pCtx ? pCtx->nWidgetId : 0) == nullptr)
        return 0;
    // Only bHasTip is set; the other two flags are cleared.
    pCtx->bFlag24 = 0;
    pCtx->bHasTip = 1;
    pCtx->bFlag26 = 0;
    return 1;
}

struct stGroupLeaveRow
{
    int nGroup;
    void (CPBufActivities::*pfn)();
};

struct stItemEventRow
{
    int nValue;
    // An item value maps to a member that is called with the row's fixed argument.
    void (CPBufActivities::*pfn)(int);
    int nArg;
};

struct stCommandRow
{
    // Matched against the event's nParam2, not nParam1.
    int nCommand;
    void (CPBufActivities::*pfn)(int);
    int nPage;
};
}  // namespace

BEGIN_EVENT_MAP(CPBufActivities)
EVENT_ROW(2, 1, OnInit)
EVENT_ROW(2, 4, OnRelease)
EVENT_ROW(2700, 29, OnRoleMsg)
EVENT_ROW(2600, 1144, OnExpGain)
EVENT_ROW(2200, 14, OnEnterMap)
EVENT_ROW(2200, 12, OnLeaveMap)
EVENT_ROW(2700, 43, OnProgressMsg)
EVENT_ROW(2700, 112, OnActivityMsg)
EVENT_ROW(2700, 155, OnNoticeMsg)
EVENT_ROW(2700, 155, OnReportMsg)
EVENT_ROW(2600, 1301, OnItemEvent)
EVENT_ROW(3100, 9, OnCommandEvent)
EVENT_ROW(2700, 15, OnMiscMsg)
EVENT_ROW(2700, 2708, OnLeaveActivityMsg)
END_EVENT_MAP()

MODULE_FACTORY IPBufActivities* CreatePBufActivities(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CPBufActivities>(pKernel, pOwner, szName);
}

CPBufActivities::CPBufActivities() = default;

CPBufActivities::~CPBufActivities()
{
    m_stReports.ReleaseItems();
}

int CPBufActivities::OnInit(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    // Any lookup may give null; later code checks m_pGameUI and m_pLoginMgr before use.
    m_pGameUI = LookUpHost<IGameUI>(m_pKernel, "GameUI");
    m_pActorMgr = LookUpHost<IActorMgr>(m_pKernel, "ActorSystem.ActorMgr");
    m_pLoginMgr = LookUpHost<ILoginMgr>(m_pKernel, "LoginMgr");
    m_pItemLogic = LookUpHost<IItemLogic>(m_pKernel, "ItemLogic");
    m_pResourceMgr = LookUpHost<IResourceMgr>(m_pKernel, "ResourceMgr");
    m_pRemindSystem = LookUpHost<IRemindSystem>(m_pKernel, "RemindSystem");
    RegisterUICallbacks(m_pGameUI, GetId(), kCallbacks);
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    return 0;
}

int CPBufActivities::OnRelease(const stEvent*)
{
    m_stReports.ReleaseItems();
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    return 0;
}

// The first value is the kind the panel reads: 2 is the countdown, 12 and 4 the group-25 tally,
// for example.
void CPBufActivities::Fire4(int a, int b, int c, int d)
{
    FireUIEvent(m_pGameUI, kBufActivitiesEvent, DECODED("%d, %d, %d, %d"), a, b, c, d);
}

void CPBufActivities::Fire5(int a, int b, int c, int d, int e)
{
    FireUIEvent(m_pGameUI, kBufActivitiesEvent, DECODED("%d, %d, %d, %d, %d"), a, b, c, d, e);
}

void CPBufActivities::Fire6(int a, int b, int c, int d, int e, int f)
{
    FireUIEvent(m_pGameUI, kBufActivitiesEvent, DECODED("%d, %d, %d, %d, %d, %d"), a, b, c, d, e, f);
}

bool CPBufActivities::InPanelState()
{
    const char* szState = m_pGameUI ? m_pGameUI->GetStateName() : nullptr;
    // The state name is compared without regard to case.
    return szState != nullptr && strcasecmp(szState, DECODED("GameUI")) == 0;
}

int CPBufActivities::Update(int nElapsedMs)
{
    // At zero or below the countdown is idle and nothing is fired.
    if (m_nCountdown <= 0)
        return 0;
    // The subtraction runs in 64 bits and is clamped, and it runs before the UI check, so time
    // passes even without a UI. Example: 1200 ms left and 500 elapsed gives 700 and fires
    // 2,1,700,0.
    m_nCountdown = ClampToInt(int64_t(m_nCountdown) - nElapsedMs);
    if (m_pGameUI == nullptr)
        return 0;
    if (m_nCountdown >= 0) {
        FireUIEvent(m_pGameUI, kBufActivitiesEvent, "%d,%d,%d,%d", 2, 1, m_nCountdown, 0);
    } else {
        // Example: 300 ms left and 500 elapsed gives -200, fires 2,0,0,0 and stores 0 so the next
        // frame returns early. A value of exactly 0 instead fires 2,1,0,0 and stops there.
        FireUIEvent(m_pGameUI, kBufActivitiesEvent, "%d,%d,%d,%d", 2, 0, 0, 0);
        m_nCountdown = 0;
    }
    return 0;
}

int CPBufActivities::OnEnterMap(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 1;
    const int nGroup = MapGroupOf(static_cast<int>(pEvent->nParam1));
    if (m_pGameUI == nullptr)
        return 0;
    // Every entry reports itself as -1,1,group,1 and clears the script notice before the group is
    // handled.
    Fire4(-1, 1, nGroup, 1);
    m_stScriptNotice = stScriptNotice();
    switch (nGroup) {
    case 38: {
        IGameLogic* pGameLogic = LookUpHost<IGameLogic>(m_pKernel, "GameLogic");
        // Example: 30000 ms elapsed gives 150000. Past 180000 the value is negative; it is fired
        // as is and Update then never counts it.
        m_nCountdown = ClampToInt(int64_t(kCountdownMs) - (pGameLogic ? pGameLogic->GetElapsedTime() : 0));
        Fire4(2, 1, m_nCountdown, 0);
        // Only group 38 returns 1 here.
        return 1;
    }
    case 25:
        // The tally is reset and then activated; bActive is what OnExpGain tests.
        m_stGroup25Exp = stExpTally();
        m_stGroup25Exp.bActive = true;
        break;
    case 37:
        m_stGroup37Exp = stExpSum();
        m_stGroup37Exp.bActive = true;
        break;
    }
    return 0;
}

int CPBufActivities::OnLeaveMap(const stEvent* pEvent)
{
    static const stGroupLeaveRow kLeaveRows[] = {
        {25, &CPBufActivities::LeaveGroup25}, {37, &CPBufActivities::LeaveGroup37},
        {13, &CPBufActivities::LeaveGroup13}, {47, &CPBufActivities::LeaveGroup47},
        {28, &CPBufActivities::LeaveGroup28},
    };
    if (pEvent == nullptr)
        return 1;
    const int nGroup = MapGroupOf(static_cast<int>(pEvent->nParam1));
    if (m_pGameUI == nullptr)
        return 0;
    Fire4(-1, 2, nGroup, 1);
    m_stScriptNotice = stScriptNotice();
    // Leaving group 38 stops the countdown and tells the panel to close it.
    if (nGroup == 38) {
        m_nCountdown = 0;
        Fire4(2, 0, 0, 0);
        return 1;
    }
    // Groups not in the table get only the generic -1,2,group,1 event.
    for (const stGroupLeaveRow& row : kLeaveRows)
        if (row.nGroup == nGroup)
            (this->*row.pfn)();
    return 0;
}

void CPBufActivities::LeaveGroup25()
{
    m_stGroup25Exp = stExpTally();
    Fire6(12, 0, 0, 0, 0, 0);
    Fire6(4, 0, 0, 0, 0, 0);
}

void CPBufActivities::LeaveGroup37()
{
    m_stGroup37Exp = stExpSum();
    Fire6(12, 0, 0, 0, 0, 0);
    Fire6(5, 0, 0, 0, 0, 0);
}

void CPBufActivities::LeaveGroup13()
{
    Fire6(13, 0, 0, 0, 0, 0);
}

void CPBufActivities::LeaveGroup47()
{
    Fire6(15, 0, 0, 0, 0, 0);
}

void CPBufActivities::LeaveGroup28()
{
    Fire4(3, 0, 0, 0);
    // Two kind-3 events, the second with 3 as its second value.
    Fire4(3, 3, 0, 0);
}

int CPBufActivities::OnLeaveActivityMsg(const stEvent*)
{
    if (m_pGameUI != nullptr) {
        Fire4(0, 0, m_nTreeKind, 0);
        Fire4(16, 0, m_nTreeKind, 0);
    }
    return 0;
}

int CPBufActivities::OnExpGain(const stEvent* pEvent)
{
    const int nExp = pEvent ? static_cast<int>(pEvent->nParam1) : 0;
    // Zero or negative experience, or a null event, is ignored.
    if (m_pGameUI == nullptr || nExp <= 0)
        return 0;
    // Tree kind -1 is skipped, as are kinds 5 to 12; kind 3 fires, kind 7 does not.
    if (m_nTreeKind != -1 && InPanelState() && (m_nTreeKind < 5 || m_nTreeKind > 12))
        Fire4(1, nExp, 0, m_nTreeKind);
    // Group 25 takes priority; group 37 counts only while group 25 is inactive, and its sum fires
    // nothing here.
    if (m_stGroup25Exp.bActive) {
        AddClamped(m_stGroup25Exp.nTotal, nExp);
        // Experience is added even outside the panel state; it is only not shown.
        if (!InPanelState())
            return 0;
        // Until the target is known the running total is sent as kind 12; after that the tally
        // shows only for a positive target.
        if (!m_stGroup25Exp.bTargetKnown)
            Fire5(12, 1, m_stGroup25Exp.nTotal, 0, 0);
        else if (m_stGroup25Exp.nTarget > 0)
            ShowGroup25Tally();
    } else if (m_stGroup37Exp.bActive) {
        AddClamped(m_stGroup37Exp.nTotal, nExp);
    }
    return 0;
}

void CPBufActivities::ShowGroup25Tally()
{
    Fire6(12, 0, 0, 0, 0, 0);
    Fire6(4, 1, m_stGroup25Exp.nTotal, m_stGroup25Exp.nTarget, 0, 0);
}

int CPBufActivities::OnItemEvent(const stEvent* pEvent)
{
    static const stItemEventRow kItemRows[] = {
        {66100, &CPBufActivities::QueryCarriedTree, 0}, {66101, &CPBufActivities::EnterActivity, 25},
        {66102, &CPBufActivities::EnterActivity, 37},   {66103, &CPBufActivities::OpenWorldCup, 0},
        {66106, &CPBufActivities::RequestNpcPage, 2},   {66107, &CPBufActivities::RequestNpcPage, 3},
        {66108, &CPBufActivities::EnterActivity, 28},
    };
    if (pEvent == nullptr || m_pGameUI == nullptr)
        return 0;
    const intptr_t nValue = pEvent->nParam1;
    if (nValue < kFirstItemEvent || nValue > kLastItemEvent)
        return 0;
    // A value inside the range with no row still returns 1; 66104 does nothing and returns 1.
    for (const stItemEventRow& row : kItemRows)
        if (row.nValue == nValue)
            (this->*row.pfn)(row.nArg);
    return 1;
}

void CPBufActivities::QueryCarriedTree(int)
{
    // The kind is bounds-checked before it indexes g_aTreeStatus.
    if (m_nTreeKind >= 0 && m_nTreeKind < kTreeKinds)
        SendTreeReq(g_aTreeStatus[m_nTreeKind].nStatusId);
}

void CPBufActivities::EnterActivity(int nActivity)
{
    SendEnterReq(nActivity);
}

void CPBufActivities::OpenWorldCup(int)
{
    RequestWorldCup(1, 0);
    // The support list is asked for afresh whenever the panel opens.
    m_mapRequestTime[6] = 0;
    RequestWorldCup(6, 0);
}

void CPBufActivities::RequestNpcPage(int nOp)
{
    RequestWorldCup(nOp, 0);
    // Operation 2 opens page kind 10, operation 3 kind 11.
    Fire6(nOp == 2 ? 10 : 11, 0, 0, 0, 0, 0);
}

int CPBufActivities::OnCommandEvent(const stEvent* pEvent)
{
    static const stCommandRow kCommandRows[] = {
        {165, &CPBufActivities::ShowCommandPage, 7},
        {166, &CPBufActivities::RequestSupportPage, 8},
        {167, &CPBufActivities::RequestDailyPage, 10},
        {168, &CPBufActivities::RequestDailyPage, 11},
    };
    // A null event or missing UI returns 1 here, unlike OnItemEvent, which returns 0.
    if (pEvent == nullptr || m_pGameUI == nullptr)
        return 1;
    for (const stCommandRow& row : kCommandRows) {
        // Only the first matching row runs; unknown commands return 0.
        if (row.nCommand == pEvent->nParam2) {
            (this->*row.pfn)(row.nPage);
            return 1;
        }
    }
    return 0;
}

void CPBufActivities::ShowCommandPage(int nPage)
{
    Fire6(nPage, 1, 0, 0, 0, 0);
}

void CPBufActivities::RequestSupportPage(int nPage)
{
    RequestWorldCup(5, 0);
    // The result of request 5 is ignored; the page shows only when request 6 returns 0, but it is
    // recorded either way.
    if (RequestWorldCup(6, 0) == 0)
        ShowCommandPage(nPage);
    m_nWorldCupPage = nPage;
}

void CPBufActivities::RequestDailyPage(int nPage)
{
    // The page shows only when request 5 returns 0, and m_nWorldCupPage is set either way.
    if (RequestWorldCup(5, 0) == 0)
        ShowCommandPage(nPage);
    m_nWorldCupPage = nPage;
}

int CPBufActivities::SendEnterReq(int nActivity)
{
    // Without a login manager nothing is sent and 1 is returned; a sent request returns 0.
    if (m_pLoginMgr == nullptr)
        return 1;
    // Message 43: enter the activity.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)                                    // 0 u8: 2, a request
        .U16(static_cast<uint16_t>(nActivity));  // 1 u16: the activity id
    req.Send(43);
    return 0;
}
