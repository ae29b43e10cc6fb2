#include "GameLogic/Orvanet/Survivor.h"

#include <strings.h>
#include <algorithm>
#include <climits>
#include <lua.hpp>
#include "GameLogic/Orvanet/MessageRoute.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/MiscMessage.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IEffectMgr.h"
#include "IFigureEffectMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "IShortcutMgr.h"
#include "ISync.h"
#include "StringDecoder.h"

namespace {
constexpr int kPeriodSeconds = 1800;
constexpr int kReviveItem = 20747027;
constexpr int kLeaveTip = 31312;
constexpr size_t kGameStateLength = 6;

// Message 112 on the survival map, by activity_msg::kCategory: 1 statistics,
// 2 counts, 3 countdown. Offsets from body byte 0; each type's fields start at
// byte 3, and bytes 1-2 (activity_msg::kResult) are not read.
// Type 1: the statistics.
namespace survivor_stats {
constexpr size_t kPoints1 = 3;        // u16: points; with kPoints2 the stage progress
constexpr size_t kPoints2 = 5;        // u16: points
constexpr size_t kPart1 = 7;          // u16: shown summed with kPart2
constexpr size_t kPart2 = 9;          // u16
constexpr size_t kTime2 = 11;         // i32: a negative value is kept as 0
constexpr size_t kKeyTimeValue = 15;  // i32: not 0 announces key time; a negative value is kept as 0
constexpr size_t kFlag = 19;          // i8
}  // namespace survivor_stats

// Type 2: the counts.
namespace survivor_counts {
constexpr size_t kCount = 3;   // i32: its rise between two deaths makes the best run
constexpr size_t kCount2 = 7;  // i32
}  // namespace survivor_counts

// Type 3: the countdown of the kPeriodSeconds period.
namespace survivor_countdown {
constexpr size_t kStartTime = 3;    // i32: when the period began, server seconds (ISync clock); -1 the full period is left
constexpr size_t kKeyTimeFlag = 7;  // u8: 1 key time, else not
}  // namespace survivor_countdown

// Message 15, sub-command 8 (misc_msg): a death notice, taken only with
// MiscResult 0.
namespace death_notice {
constexpr size_t kActorId = 1;  // i32: the actor that died
constexpr size_t kKind = 5;     // u8: 2 for the notice we take; others ignored
}  // namespace death_notice

// Message 29: an actor to refresh.
namespace role_refresh {
constexpr size_t kActorId = 0;  // i32: 0 the player's actor
}

// UI events.
constexpr int kOpenReviveDlg = 90;      // "OpenReviveDlg"
constexpr int kEnterMapEvent = 365;     // "OnSurvivorEnterMap"
constexpr int kKeyTimeEvent = 366;      // "OnSurvivorKeyTime"
constexpr int kLeaveMapEvent = 367;     // "OnSurvivorLeaveMap"

int lua_IsActive(lua_State* L)
{
    CSurvivor* pModule = CSurvivor::GetSingletonPtr();
    lua_pushnumber(L, pModule != nullptr && pModule->IsInSurvivorMap() ? 1 : 0);
    return 1;
}

int PushTableOrNil(lua_State* L, int (CSurvivor::*pfnPush)(lua_State*))
{
    CSurvivor* pModule = CSurvivor::GetSingletonPtr();
    if (pModule == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    return (pModule->*pfnPush)(L);
}

int lua_GetStageStats(lua_State* L)
{
    return PushTableOrNil(L, &CSurvivor::PushStageStats);
}

int lua_GetStatistics(lua_State* L)
{
    return PushTableOrNil(L, &CSurvivor::PushStatistics);
}

int lua_Command(lua_State* L)
{
    if (CSurvivor* pModule = CSurvivor::GetSingletonPtr())
        pModule->RunCommand(LuaArgInt(L, 1));
    return 0;
}

int lua_GetKeyTimeFlag(lua_State* L)
{
    CSurvivor* pModule = CSurvivor::GetSingletonPtr();
    lua_pushnumber(L, pModule ? pModule->GetKeyTimeFlag() : 0);
    return 1;
}

const LuaFunctionRow kLuaFunctions[] = {
    {DECODED("lua_Survivor_IsActive"), lua_IsActive},
    {DECODED("lua_Survivor_GetStageStats"), lua_GetStageStats},
    {DECODED("lua_Survivor_GetStatistics"), lua_GetStatistics},
    {DECODED("lua_Survivor_Command"), lua_Command},
    {DECODED("lua_Survivor_GetKeyTimeFlag"), lua_GetKeyTimeFlag},
};

// Survival maps are 6 and 30 within a group; ids up to 10000 have no group.
int SurvivalMapOf(int nMapId)
{
    const int nSub = nMapId > 10000 ? nMapId % 10000 : 0;
    return (nSub == 6 || nSub == 30) ? nSub : 0;
}

int ClampToInt(int64_t nValue)
{
    return static_cast<int>(std::clamp<int64_t>(nValue, INT_MIN, INT_MAX));
}
}  // namespace

MODULE_FACTORY ISurvivor* CreateSurvivor(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CSurvivor>(pKernel, pOwner, szName);
}

BEGIN_EVENT_MAP(CSurvivor)
EVENT_ROW(2, 1, OnInit)
EVENT_ROW(2, 4, OnRelease)
EVENT_ROW(2700, 112, OnActivityMsg)
EVENT_ROW(3900, 2, OnTipButton)
EVENT_ROW(2700, 15, OnMiscMsg)
EVENT_ROW(2600, 1155, OnActorValueChanged)
EVENT_ROW(3500, 103, OnMapEvent)
EVENT_ROW(2700, 2708, OnLeaveActivityMsg)
EVENT_ROW(2700, 29, OnRoleMsg)
END_EVENT_MAP()

const CSurvivor::CommandRoute CSurvivor::kCommandRoutes[] = {
    {0, &CSurvivor::SendJoinRequest},
    {1, &CSurvivor::AskToLeave},
    {2, &CSurvivor::SendLeaveRequest},
};

const CSurvivor::ReplyRoute CSurvivor::kReplyRoutes[] = {
    {1, &CSurvivor::ReadStatistics},
    {2, &CSurvivor::ReadCounts},
    {3, &CSurvivor::ReadCountdown},
};

int CSurvivor::OnInit(const stEvent*)
{
    IModuleManager* pManager = m_pKernel ? m_pKernel->GetModuleManager() : nullptr;
    if (pManager == nullptr)
        return 0;
    m_szGameState = DECODED("GameUI");
    LookUpHostModules(pManager);
    RegisterLuaFunctions(m_pGameUI, GetId(), kLuaFunctions);
    m_pResourceMgr = HostFace<IResourceMgr>(pManager->GetModule(DECODED("ResourceMgr")));
    m_pShortcutMgr = HostFace<IShortcutMgr>(pManager->GetModule(DECODED("ShortcutMgr")));
    if (m_pResourceMgr != nullptr && m_pShortcutMgr != nullptr)
        LoadStageTable();
    return 0;
}

void CSurvivor::LookUpHostModules(IModuleManager* pManager)
{
    m_pScript = HostFace<IScript>(pManager->GetModule(DECODED("Script")));
    m_pRemindSystem = HostFace<IRemindSystem>(pManager->GetModule(DECODED("RemindSystem")));
    m_pActorMgr = HostFace<IActorMgr>(pManager->GetModule(DECODED("ActorSystem.ActorMgr")));
    m_pItemLogic = HostFace<IItemLogic>(pManager->GetModule(DECODED("ItemLogic")));
    m_pLoginMgr = HostFace<ILoginMgr>(pManager->GetModule(DECODED("LoginMgr")));
    m_pEffectMgr = HostFace<IEffectMgr>(pManager->GetModule(DECODED("EffectMgr")));
    IModuleGroup* pGroup = pManager->GetModuleGroup(DECODED("EffectSystem"));
    m_pFigureEffect = pGroup ? HostFace<IFigureEffectMgr>(pGroup->GetModule(DECODED("FigureEffect"))) : nullptr;
    m_pSync = HostFace<ISync>(pManager->GetModule(DECODED("Sync")));
    m_pGameUI = HostFace<IGameUI>(pManager->GetModule(DECODED("GameUI")));
}

int CSurvivor::OnRelease(const stEvent*)
{
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    return 0;
}

int CSurvivor::Update(int)
{
    if (m_nMode == kEntering && m_bTimeReceived && IsUIInGameState()) {
        EnterSurvivalMode();
        m_nMode = kIdle;
        m_bTimeReceived = false;
    } else if (m_nMode == kLeaving && IsUIInGameState()) {
        LeaveSurvivalMode();
        m_nMode = kIdle;
    }
    return 0;
}

bool CSurvivor::IsUIInGameState()
{
    const char* szState = m_pGameUI ? m_pGameUI->GetStateName() : nullptr;
    return szState != nullptr && m_szGameState != nullptr && strncasecmp(szState, m_szGameState, kGameStateLength) == 0;
}

// Every step needs its host module; the first one missing ends the work.
void CSurvivor::EnterSurvivalMode()
{
    RefreshStage();
    if (m_pItemLogic == nullptr)
        return;
    m_pItemLogic->SetActivityState(1);
    m_pItemLogic->SetActivityStateEx(1);
    if (m_pGameUI == nullptr)
        return;
    FireUIEvent(m_pGameUI, kEnterMapEvent, "%s", "");
    FireUIEvent(m_pGameUI, kKeyTimeEvent, DECODED("%d, %d"), 2, m_nCountdown);
    if (m_pActorMgr == nullptr)
        return;
    m_pActorMgr->SetMode(0);
    const int nCount = m_pActorMgr->GetActorCount(1, 0, 0);
    for (int i = 0; i < nCount; ++i)
        if (IActor* pActor = m_pActorMgr->GetActorAt(i))
            pActor->SetMode(0);
}

void CSurvivor::LeaveSurvivalMode()
{
    if (m_pShortcutMgr == nullptr)
        return;
    m_pShortcutMgr->RestoreShortcuts();
    if (m_pItemLogic == nullptr)
        return;
    m_pItemLogic->SetActivityState(0);
    m_pItemLogic->SetActivityStateEx(0);
    IActor* pPlayer = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    IActorAppearance* pAppearance = pPlayer ? pPlayer->GetAppearance() : nullptr;
    if (pAppearance == nullptr)
        return;
    pAppearance->SetMode(1);
    if (m_pGameUI == nullptr)
        return;
    FireUIEvent(m_pGameUI, kLeaveMapEvent, "%s", "");
    m_nSurvivorMap = 0;
    m_stStats = stSurvivorStats();
}

// Whatever map comes next, a change while on the survival map only leaves it.
int CSurvivor::OnMapEvent(const stEvent* pEvent)
{
    if (pEvent == nullptr)
        return 0;
    if (m_bInMap) {
        m_nMode = kLeaving;
        m_bInMap = false;
        m_nSurvivorMap = 0;
        return 0;
    }
    const int nSurvivalMap = SurvivalMapOf(static_cast<int>(pEvent->nParam2));
    if (nSurvivalMap == 0)
        return 0;
    m_bInMap = true;
    m_nMode = kEntering;
    m_nSurvivorMap = nSurvivalMap;
    if (m_pActorMgr != nullptr)
        m_pActorMgr->RefreshActor(m_pActorMgr->GetMainActor());
    return 0;
}

int CSurvivor::OnLeaveActivityMsg(const stEvent*)
{
    m_nMode = kLeaving;
    m_bInMap = false;
    m_nSurvivorMap = 0;
    return 0;
}

int CSurvivor::OnTipButton(const stEvent* pEvent)
{
    if (pEvent != nullptr && pEvent->nParam1 == kLeaveTip && pEvent->nParam2 == 1)
        SendLeaveRequest();
    return 0;
}

int CSurvivor::OnActivityMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!m_bInMap || body.Empty())
        return 0;
    for (const ReplyRoute& route : kReplyRoutes)
        if (route.nType == body.U8(activity_msg::kCategory))
            return (this->*route.pfnHandle)(body);
    return 1;
}

int CSurvivor::ReadStatistics(const BodyReader& body)
{
    using namespace survivor_stats;
    m_stStats.nPoints1 = body.U16(kPoints1);
    m_stStats.nPoints2 = body.U16(kPoints2);
    m_stStats.nPart1 = body.U16(kPart1);
    m_stStats.nPart2 = body.U16(kPart2);
    m_stStats.nTime2 = std::max(0, body.I32(kTime2));
    m_stStats.nKeyTimeValue = std::max(0, body.I32(kKeyTimeValue));
    m_stStats.nFlag = body.I8(kFlag);
    RefreshStage();
    if (m_pGameUI != nullptr) {
        FireStatisticsUpdate();
        if (body.I32(kKeyTimeValue) != 0)
            FireUIEvent(m_pGameUI, kKeyTimeEvent, DECODED("%d"), 1);
    }
    return 1;
}

int CSurvivor::ReadCounts(const BodyReader& body)
{
    m_stStats.nCount = body.I32(survivor_counts::kCount);
    m_stStats.nCount2 = body.I32(survivor_counts::kCount2);
    UpdateBestRun();
    FireStatisticsUpdate();
    return 1;
}

// The start comes from the server: the difference is taken in 64 bits, so a
// far-off start cannot overflow, and clamped to what the script can hold.
int CSurvivor::ReadCountdown(const BodyReader& body)
{
    m_nKeyTimeFlag = body.U8(survivor_countdown::kKeyTimeFlag) == 1 ? 1 : 0;
    const int nStart = body.I32(survivor_countdown::kStartTime);
    if (m_pSync == nullptr)
        return 0;
    int nNow = 0;
    int nMicroseconds = 0;
    m_pSync->GetServerTime(&nNow, &nMicroseconds);
    m_nCountdown = nStart == -1 ? kPeriodSeconds : ClampToInt(kPeriodSeconds - (int64_t(nNow) - nStart));
    if (m_nCountdown <= 0)
        if (ITraceLog* pTrace = m_pKernel ? m_pKernel->GetTraceLog() : nullptr)
            pTrace->Trace(2, "Survivor", 344, DECODED("survivor countdown over: %d"), m_nCountdown);
    m_bTimeReceived = true;
    return 1;
}

int CSurvivor::OnMiscMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (!m_bInMap || m_pActorMgr == nullptr)
        return 0;
    using namespace death_notice;
    if (MiscResult(body) != 0 || body.U8(misc_msg::kSubCommand) != 8 || body.U8(kKind) != 2)
        return 0;
    IActor* pActor = m_pActorMgr->GetActor(body.I32(kActorId));
    if (pActor != nullptr && pActor->IsMainPlayer())
        OnDeathNotice();
    return 0;
}

void CSurvivor::OnDeathNotice()
{
    if (m_pItemLogic == nullptr)
        return;
    int nSlot = -1;
    if (m_pItemLogic->FindItemOfType(kReviveItem, 0, &nSlot)) {
        if (m_pGameUI == nullptr || m_pActorMgr == nullptr || m_pActorMgr->GetMainActor() == nullptr || m_pLoginMgr == nullptr)
            return;
        FireUIEvent(m_pGameUI, kOpenReviveDlg, DECODED("%d"), 0);
        // Message 15: the revive request.
        Request req(m_pLoginMgr, Request::kKeepRest);
        req.U8(3);  // 0 u8: sub-command 3, revive
        req.Send(15);
    } else {
        ++m_stStats.nNoReviveCount;
    }
    CloseRun();
}

// Counts come from the server: the rise is taken in 64 bits and clamped.
void CSurvivor::UpdateBestRun()
{
    m_stStats.nBestRun = std::max(m_stStats.nBestRun, ClampToInt(int64_t(m_stStats.nCount) - m_stStats.nRunBase));
}

void CSurvivor::CloseRun()
{
    UpdateBestRun();
    m_stStats.nRunBase = m_stStats.nCount;
    if (m_pGameUI != nullptr)
        FireStatisticsUpdate();
}

int CSurvivor::OnRoleMsg(const stEvent* pEvent)
{
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty() || m_pActorMgr == nullptr)
        return 0;
    const int nActorId = body.I32(role_refresh::kActorId);
    IActor* pActor = nActorId == 0 ? m_pActorMgr->GetMainActor() : m_pActorMgr->GetActor(nActorId);
    if (pActor != nullptr && pActor->IsMainPlayer() && m_bInMap) {
        RefreshStage();
        if (m_pGameUI != nullptr)
            FireStatisticsUpdate();
    }
    return 0;
}

int CSurvivor::OnActorValueChanged(const stEvent*)
{
    if (!m_bInMap)
        return 0;
    RefreshStage();
    FireStatisticsUpdate();
    return 0;
}

void CSurvivor::RunCommand(int nCommand)
{
    for (const CommandRoute& route : kCommandRoutes)
        if (route.nCommand == nCommand) {
            (this->*route.pfnRun)();
            return;
        }
}

// Message 43: join the survival map the player is on.
void CSurvivor::SendJoinRequest()
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(2)                                         // 0 u8: 2, a request
        .U16(static_cast<uint16_t>(m_nSurvivorMap));  // 1 u16: activity, the survival map id mod 10000
    req.Send(43);
}

void CSurvivor::AskToLeave()
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(kLeaveTip, 0);
}

// Message 112: leave the survival map.
void CSurvivor::SendLeaveRequest()
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(1)   // 0 u8: 1
        .U8(1); // 1 u8: 1, leave
    req.Send(112);
}
