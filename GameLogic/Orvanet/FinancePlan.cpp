// The finance plan: its time windows, counters, rebates, purchase and
// script functions.
#include "GameLogic/Orvanet/FinancePlan.h"

#include <cstdarg>
#include <cstdio>
#include <lua.hpp>
#include "GameLogic/Orvanet/Orvanet.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/Registration.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/ScriptTable.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IItemLogic.h"
#include "IItemSystem.h"
#include "INetwork.h"
#include "platform/Platform.h"

namespace {
constexpr int kActivityId = 109;
constexpr int kActivityMsg = 112;
constexpr int kPurchaseMsg = 31;
constexpr int kPurchaseSendKind = 10;
constexpr int kRequestCategory = 2;
constexpr int kCounterPrestige = 0;
constexpr int kFirstPlanCounter = 1;
constexpr int kFirstRebateCounter = 6;
constexpr int kLastRebateCounter = 10;
constexpr int kPeriods = 7;
constexpr int kShopContainer = 117;
constexpr int kItemRecordSize = 257;
constexpr int kPageEvent = 547;
constexpr const char kTestMarker[] = "#ZQRUNX#";
constexpr int kOtherPagesStart = 1212010000;
constexpr int kOtherPagesEnd = 1212290000;
constexpr int kFullRateStart = 1212210000;
constexpr int kFullRateEnd = 1512300000;
constexpr float kFullRate = 1.6f;
constexpr float kBaseRate = 1.4f;

// The rate climbs through 15 to 20 December 2012 by the hour.
struct stRateRamp
{
    double dBase;
    double dStep;
};
constexpr stRateRamp kRateRamp[] = {
    {1.4, 0.05}, {1.45, 0.05}, {1.5, 0.04}, {1.54, 0.03}, {1.57, 0.02}, {1.59, 0.01},
};
constexpr int kRampFirstDay = 15;
constexpr int kRampLastDay = 20;

// Message 112, category 19 reply of counter kind 2: the counters; offsets from
// its byte 3 (activity_msg::kCounterKind). Another kind or activity reads no entry,
// but the page event still goes out.
namespace counter_reply {
constexpr size_t kKind = 0;        // u8: kCounterReplyKind
constexpr size_t kActivityId = 1;  // u16: the activity, 109 for ours
constexpr size_t kCount = 3;       // u8: entries, kEntrySize bytes each from kEntries; one the body cuts short is not read
constexpr size_t kEntries = 4;
constexpr size_t kEntrySize = 5;
constexpr size_t kCounterId = 0;   // in an entry, u8: 0 prestige, 1..5 plan bought, 6..10 rebates of plans 1..5; others skipped
// in an entry, i32, by kCounterId: 0 the prestige; 1..5 non-zero when that plan was bought (0 changes
// nothing); 6..10 bit j set when plan (id - 5)'s rebate of period j + 1 was claimed
constexpr size_t kValue = 1;
}  // namespace counter_reply

// The marker is looked up at every test, so it can be dropped in while the client runs.
bool IsTestMode()
{
    return platform::MarkerFileExists(kTestMarker);
}

int ArgCount(lua_State* L)
{
    return lua_gettop(L);
}

// Seconds of a time key; 0 for no key at all.
uint32_t KeySeconds(int nKey)
{
    stDateTime date;
    date.FromTimeKey(nKey);
    return date.ToTime();
}

const LuaFunctionRow kLuaFunctions[] = {
    {"lua_BuyTicket", &CFinancePlan::lua_BuyTicket},
    {"lua_OnShowMainDlg", &CFinancePlan::lua_OnShowMainDlg},
    {"lua_GetBounsRate", &CFinancePlan::lua_GetBounsRate},
    {"lua_GetNewInfo", &CFinancePlan::lua_GetNewInfo},
    {"lua_GetBounsItemInfo", &CFinancePlan::lua_GetBounsItemInfo},
    {"lua_RequesRewardStat", &CFinancePlan::lua_RequesRewardStat},
    {"lua_financePlanGetBouns", &CFinancePlan::lua_financePlanGetBouns},
    {"lua_CanShowFinancePlanWidget", &CFinancePlan::lua_CanShowFinancePlanWidget},
    {"lua_GetFinancePlanBounsRate", &CFinancePlan::lua_GetFinancePlanBounsRate},
    {"lua_getPrestige", &CFinancePlan::lua_getPrestige},
};
}  // namespace

const CFinancePlan::stPlanRow CFinancePlan::kPlanRows[kTicketCount] = {
    {1, 6, 20747564, 81162061, 5, 5000},
    {2, 7, 20747563, 81162060, 10, 10000},
    {3, 8, 20747562, 81162059, 30, 30000},
    {4, 9, 20747561, 81162058, 60, 60000},
    {5, 10, 20747560, 81162057, 100, 100000},
    {-1, -1, 21902555, 81162062, 205, 205000},
};

CFinancePlan::CFinancePlan() = default;

CFinancePlan::~CFinancePlan()
{
    SaveNews();
}

void CFinancePlan::Init()
{
    COrvanet* pCore = COrvanet::GetSingletonPtr();
    if (pCore == nullptr)
        return;
    m_pGameUI = pCore->GetGameUI();
    m_pItemLogic = pCore->GetItemLogic();
    m_pDisplay = pCore->GetDisplay();
    m_pEffectMgr = pCore->GetEffectMgr();
    m_pInfoSystem = pCore->GetInfoSystem();
    m_pFileSystem = pCore->GetFileSystem();
    if (m_pGameUI != nullptr) {
        m_pScript = m_pGameUI->GetScript();
        RegisterLuaFunctions(m_pGameUI, pCore->GetId(), kLuaFunctions, "CFinancePlan");
    }
    ReadTimeKeys();
    LoadNews();
}

// A global the script does not define leaves its key 0: that window stays shut.
void CFinancePlan::ReadTimeKeys()
{
    if (m_pScript == nullptr)
        return;
    m_pScript->GetGlobalInt("gFPBuyPageStartTime", &m_nBuyPageStart);
    m_pScript->GetGlobalInt("gFPGetBounsPageStartTime", &m_nBonusPageStart);
    m_pScript->GetGlobalInt("gFPGetBounsPageEndTime", &m_nBonusPageEnd);
    m_pScript->GetGlobalInt("gFPCelebrityPageStartTime", &m_nCelebrityStart);
    m_pScript->GetGlobalInt("gFPCelebrityPageEndTime", &m_nCelebrityEnd);
    m_PeriodBounds[0] = m_nBonusPageStart;
    m_PeriodBounds[kPeriods] = m_nBonusPageEnd;
    for (int i = 1; i < kPeriods; ++i) {
        char szName[32];
        std::snprintf(szName, sizeof(szName), "gFPPhase%dStartTime", i);
        m_pScript->GetGlobalInt(szName, &m_PeriodBounds[i]);
    }
}

// ---- Time windows ----

// Both ends are strict; a window with an unset bound never opens.
bool CFinancePlan::IsWithin(int nStartKey, int nEndKey) const
{
    if (IsTestMode())
        return true;
    stDateTime now;
    if (nStartKey == 0 || nEndKey == 0 || !now.SetNow())
        return false;
    const uint32_t uNow = now.ToTime();
    return KeySeconds(nStartKey) < uNow && uNow < KeySeconds(nEndKey);
}

bool CFinancePlan::CanShowWidget(int nPage) const
{
    switch (nPage) {
    case 0: return IsWithin(m_nBuyPageStart, m_nBonusPageStart);
    case 1: return IsWithin(m_nBonusPageStart, m_nBonusPageEnd);
    case 2: return IsWithin(m_nBonusPageStart, m_nCelebrityStart);
    case 3: return IsWithin(m_nCelebrityStart, m_nCelebrityEnd);
    default: return IsWithin(kOtherPagesStart, kOtherPagesEnd);
    }
}

int CFinancePlan::GetCurrentPeriod() const
{
    for (int p = 1; p <= kPeriods; ++p)
        if (IsWithin(m_PeriodBounds[p - 1], m_PeriodBounds[p]))
            return p;
    return -1;
}

// Worked out in double, handed on as the float the dialog has always shown.
float CFinancePlan::GetBonusRate() const
{
    if (IsWithin(kFullRateStart, kFullRateEnd))
        return kFullRate;
    stDateTime now;
    if (now.SetNow() && now.nYear == 2012 && now.nMon == 12 && now.nDay >= kRampFirstDay && now.nDay <= kRampLastDay) {
        const stRateRamp& ramp = kRateRamp[now.nDay - kRampFirstDay];
        return static_cast<float>(ramp.dBase + now.nHour * ramp.dStep / 24);
    }
    return kBaseRate;
}

void CFinancePlan::Trace(const char* szFormat, ...) const
{
    if (m_pInfoSystem == nullptr || !IsTestMode())
        return;
    char szText[512];
    va_list args;
    va_start(args, szFormat);
    FormatGbkTextV(szText, szFormat, args);
    va_end(args);
    m_pInfoSystem->PrintF("%s", szText);
}

// ---- Counters ----

// Entries a short reply does not hold whole are not there: read as zeros
// they would reset the prestige.
void CFinancePlan::OnCounterMsg(const BodyReader& reply)
{
    namespace layout = counter_reply;
    if (reply.U8(layout::kKind) == kCounterReplyKind && reply.U16(layout::kActivityId) == kActivityId) {
        const int nCount = reply.U8(layout::kCount);
        Trace("本次收到存储计数器值%d项(Time:%u)，分别为：", nCount, platform::GetTickCount());
        bool bPurchase = false;
        const size_t nEntrySize = layout::kEntrySize;
        for (size_t i = 0, nAt = layout::kEntries; i < static_cast<size_t>(nCount) && nAt + nEntrySize <= reply.Size();
             ++i, nAt += nEntrySize)
            ReadCounter(reply.U8(nAt + layout::kCounterId), reply.I32(nAt + layout::kValue), bPurchase);
        if (bPurchase)
            RequestRebates();
    }
    FirePageEvent();
}

void CFinancePlan::ReadCounter(int nId, int nValue, bool& bPurchase)
{
    Trace("%d，%d;", nId, nValue);
    if (nId == kCounterPrestige) {
        m_nPrestige = nValue;
    } else if (nId >= kFirstPlanCounter && nId <= kPlanCount) {
        if (nValue == 0)
            return;
        m_bBought = true;
        stFinancePlanEntry& plan = m_Plans[nId];
        plan.nTicketItemId = kPlanRows[nId - 1].nTicketItemId;
        plan.nRebateCounterId = kPlanRows[nId - 1].nRebateCounterId;
        bPurchase = true;
    } else if (nId >= kFirstRebateCounter && nId <= kLastRebateCounter) {
        ReadRebates(nId - kFirstRebateCounter + 1, nValue);
    }
}

// Bit j: period j + 1's rebate was claimed.
void CFinancePlan::ReadRebates(int nPlan, int nValue)
{
    stFinancePlanEntry& plan = m_Plans[nPlan];
    if (m_pItemLogic != nullptr) {
        const char* szName = m_pItemLogic->GetItemTypeName(plan.nTicketItemId);
        Trace("收到%s的返利信息，每期的领取情况为:", szName ? szName : "");
    }
    for (int j = 0; j < kPeriods; ++j) {
        const uint8_t uClaimed = (static_cast<uint32_t>(nValue) >> j) & 1u;
        Trace("%d，%d;", j + 1, uClaimed);
        plan.claimed[j] = uClaimed;
    }
}

// Which page the dialog opens on: 0 the purchase, 1 the rebates, 2 the plans bought.
void CFinancePlan::FirePageEvent()
{
    const bool bFirstPeriod = IsWithin(m_nBonusPageStart, m_PeriodBounds[1]);
    if (!m_bBought)
        FireUIEvent(m_pGameUI, kPageEvent, "%d", bFirstPeriod ? 0 : 1);
    else if (!m_Plans.empty())
        FireUIEvent(m_pGameUI, kPageEvent, "%d", 2);
    else if (bFirstPeriod)
        FireUIEvent(m_pGameUI, kPageEvent, "%d", 0);
}

// ---- Requests ----

// Message 112, category 19: asks for the counters. Counter queries and claims
// write only their own bytes.
void CFinancePlan::SendCounterQuery(const std::vector<int>& ids)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kKeepRest);
    req.U8(kCategoryCounters)                   // 0, u8
        .U8(kRequestCategory)                   // 1, u8
        .U16(kActivityId)                       // 2, u16
        .U8(static_cast<uint8_t>(ids.size()));  // 4, u8: entries, 5 bytes each from 5
    for (int nId : ids)
        req.U8(static_cast<uint8_t>(nId))  // 5 + 5i, u8: the counter
            .I32(0);                       // 6 + 5i, i32: 0
    req.Send(kActivityMsg);
}

void CFinancePlan::RequestRebates()
{
    if (!IsWithin(m_nBuyPageStart, m_nBonusPageEnd) || m_Plans.empty())
        return;
    std::vector<int> ids;
    for (const auto& [nPlan, plan] : m_Plans)
        ids.push_back(plan.nRebateCounterId);
    SendCounterQuery(ids);
}

void CFinancePlan::RequestRewardStat()
{
    if (!IsWithin(m_nBuyPageStart, m_nBonusPageEnd))
        return;
    m_Plans.clear();
    SendCounterQuery({kCounterPrestige});
    std::vector<int> plans;
    for (int i = 0; i < kPlanCount; ++i)
        plans.push_back(kPlanRows[i].nPlan);
    SendCounterQuery(plans);
}

// The plan at that position in plan order, among the first five.
const CFinancePlan::stFinancePlanEntry* CFinancePlan::PlanAt(int nPosition) const
{
    int nAt = 0;
    for (const auto& [nPlan, plan] : m_Plans) {
        if (nAt == kPlanCount)
            break;
        if (nAt++ == nPosition)
            return &plan;
    }
    return nullptr;
}

void CFinancePlan::GetBonus(int nPosition)
{
    if (nPosition < 0 || nPosition >= static_cast<int>(m_Plans.size()))
        return;
    const stFinancePlanEntry* pPlan = PlanAt(nPosition);
    if (pPlan != nullptr && pPlan->nRebateCounterId != 0)
        ClaimRebate(pPlan->nRebateCounterId);
}

// Message 112 to activity 109: claims a rebate.
void CFinancePlan::ClaimRebate(int nCounterId)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kKeepRest);
    req.U8(kRequestCategory)                    // 0, u8
        .U16(kActivityId)                       // 1, u16
        .U8(1)                                  // 3, u8: the claim
        .U8(static_cast<uint8_t>(nCounterId));  // 4, u8: the rebate's counter
    req.Send(kActivityMsg);
    RequestRebates();
}

// Message 31: buys tickets. The purchase clears the whole buffer and goes
// through the second sender.
void CFinancePlan::SendBuyTicket(int nPurchaseId, int nCount)
{
    Request req(COrvanet::GetSingletonPtr()->GetLoginMgr(), Request::kClearAll);
    req.U8(100)            // 0, u8
        .I32(0)            // 1, i32
        .U8(41)            // 5, u8
        .U8(31)            // 6, u8
        .I32(11620)        // 7, i32
        .At(13)
        .U8(1)             // 13, u8
        .At(15)
        .I32(nPurchaseId)  // 15, i32: the plan's purchase id
        .At(31)
        .I32(nCount)       // 31, i32: tickets to buy
        .I32(0);           // 35, i32
    req.SendVia(COrvanet::GetSingletonPtr()->GetNetSender(), kPurchaseSendKind, kPurchaseMsg);
}

// The tickets on show in container 117, one a slot; the container keeps them.
void CFinancePlan::ShowMainDlg()
{
    IItemSystem* pItems = m_pItemLogic ? m_pItemLogic->GetItemSystem() : nullptr;
    IItemContainer* pContainer = pItems ? pItems->GetContainer(kShopContainer, 0) : nullptr;
    if (pContainer == nullptr)
        return;
    pContainer->Clear();
    pContainer->SetSlotCount(kTicketCount);
    for (int r = 0; r < kTicketCount; ++r) {
        IItemObject* pItem = m_pItemLogic->CreateItemObject(kPlanRows[r].nTicketItemId);
        if (pItem == nullptr)
            continue;
        uint8_t record[kItemRecordSize] = {};
        pItem->GetRecord(record, kItemRecordSize);
        const BodyReader words(record, sizeof(record));
        pItem->SetSerial(words.I32(0), words.I32(4));
        pContainer->SetItem(r, pItem, 1);
    }
}

// An entry that only a rebate counter made has no plan row: it gives nothing,
// as claiming skips it.
int CFinancePlan::PushBonusItemInfo(lua_State* L, int nPosition) const
{
    const int p = GetCurrentPeriod();
    const stFinancePlanEntry* pPlan = PlanAt(nPosition);
    const int nRow = pPlan ? pPlan->nRebateCounterId - kFirstRebateCounter : -1;
    if (p < 1 || p > kPeriods || nRow < 0 || nRow >= kPlanCount)
        return 0;
    stDateTime start;
    start.FromTimeKey(m_PeriodBounds[p - 1]);
    stDateTime end;
    end.FromTimeKey(m_PeriodBounds[p]);
    end.FromTime(static_cast<int32_t>(end.ToTime() - 86400));
    char szInterval[255];
    std::snprintf(szInterval, sizeof(szInterval), "%d.%d.%d-%d.%d.%d", start.nYear, start.nMon, start.nDay, end.nYear,
                  end.nMon, end.nDay);
    char szName[512] = {};
    if (const char* szItemName = m_pItemLogic->GetItemName(kPlanRows[nRow].nTicketItemId))
        CopyGbkText(szName, sizeof(szName), szItemName);
    const double dFactor = p == 1 ? 1.0 : static_cast<double>(0.1f);

    ScriptTable table(m_pScript, L);
    table.Text(szName, "Tpye");
    table.Number(p, "times");
    table.Double(dFactor * kPlanRows[nRow].nGold, "gold");
    table.Text(szInterval, "timeInterval");
    table.Number(pPlan->claimed[p - 1] == 0 ? 1 : 0, "canGet");
    return table.Result();
}

// ---- Script functions ----

int CFinancePlan::lua_BuyTicket(lua_State* L)
{
    if (ArgCount(L) != 1) {
        lua_pushnil(L);
        return 1;
    }
    const int nRow = LuaArgInt(L, 1);
    CFinancePlan* pPlan = GetSingletonPtr();
    if (pPlan != nullptr && nRow >= 0 && nRow < kTicketCount)
        pPlan->SendBuyTicket(kPlanRows[nRow].nPurchaseId, 1);
    return 0;
}

int CFinancePlan::lua_OnShowMainDlg(lua_State*)
{
    if (CFinancePlan* pPlan = GetSingletonPtr())
        pPlan->ShowMainDlg();
    return 0;
}

int CFinancePlan::lua_GetBounsRate(lua_State* L)
{
    CFinancePlan* pPlan = GetSingletonPtr();
    if (pPlan == nullptr)
        return 0;
    lua_pushnumber(L, static_cast<double>(pPlan->GetBonusRate()));
    return 1;
}

int CFinancePlan::lua_GetNewInfo(lua_State* L)
{
    CFinancePlan* pPlan = GetSingletonPtr();
    if (pPlan == nullptr)
        return 0;
    for (int nOffset = 0; nOffset < 3; ++nOffset) {
        const char* szLine = pPlan->GetNews(nOffset);
        lua_pushstring(L, szLine ? szLine : "");
    }
    return 3;
}

int CFinancePlan::lua_GetBounsItemInfo(lua_State* L)
{
    CFinancePlan* pPlan = GetSingletonPtr();
    if (pPlan == nullptr || pPlan->m_pScript == nullptr || pPlan->m_pItemLogic == nullptr || ArgCount(L) != 1)
        return 0;
    return pPlan->PushBonusItemInfo(L, LuaArgInt(L, 1));
}

int CFinancePlan::lua_RequesRewardStat(lua_State*)
{
    if (CFinancePlan* pPlan = GetSingletonPtr())
        pPlan->RequestRewardStat();
    return 0;
}

int CFinancePlan::lua_financePlanGetBouns(lua_State* L)
{
    if (ArgCount(L) != 1) {
        lua_pushnil(L);
        return 1;
    }
    if (CFinancePlan* pPlan = GetSingletonPtr())
        pPlan->GetBonus(LuaArgInt(L, 1));
    return 0;
}

int CFinancePlan::lua_CanShowFinancePlanWidget(lua_State* L)
{
    CFinancePlan* pPlan = GetSingletonPtr();
    if (pPlan == nullptr || ArgCount(L) != 1)
        return 0;
    lua_pushinteger(L, pPlan->CanShowWidget(LuaArgInt(L, 1)) ? 1 : 0);
    return 1;
}

int CFinancePlan::lua_GetFinancePlanBounsRate(lua_State* L)
{
    lua_pushinteger(L, 1);
    return 1;
}

int CFinancePlan::lua_getPrestige(lua_State* L)
{
    CFinancePlan* pPlan = GetSingletonPtr();
    if (pPlan == nullptr)
        return 0;
    lua_pushinteger(L, pPlan->m_nPrestige);
    return 1;
}
