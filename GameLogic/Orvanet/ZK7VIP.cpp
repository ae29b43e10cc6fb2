/*
 * Keeps the player's VIP state in step with the host and the server and answers the module's Lua
 * and UI queries. Host values 1160 and 1161 set the vitality and the end time, and RefreshVip
 * turns them into a level through the thresholds of table 73, then updates the actor, the UI text,
 * the wish cooldown and the lapsed-day count. Message 162 replies enter OnVipMsg, which shows any
 * failure tip and then routes the payload by its reply type. The per-frame Update drives the
 * countdowns, the VIP expiry, the vitality decay and the day's turn. OnInit must look up the host
 * modules first, because every later step reads those pointers.
 */
#include "GameLogic/Orvanet/ZK7VIP.h"

#include <cstdio>
#include <lua.hpp>
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IAutoFight.h"
#include "IDisplay.h"
#include "IGameUI.h"
#include "IImage.h"
#include "IItemLogic.h"
#include "INetwork.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "ISync.h"

namespace {
constexpr int kVipTable = 73;
constexpr int kViewTable = 100;
constexpr int kThresholdKey = 3128;
constexpr int kProxySlotsKey = 3129;
constexpr int kWishCooldownKey = 3127;
constexpr int kLevelCount = 150;
// An 8-byte head, then one int per level: 8 + 4 * 150 = 608 bytes.
constexpr size_t kVipRecordSize = 8 + 4 * kLevelCount;
constexpr int kViewTextCount = 6;
constexpr size_t kViewTextSize = 1024;
// A leading byte, then six fixed 1024-byte text fields: 1 + 6 * 1024 = 6145 bytes.
constexpr size_t kViewRecordSize = 1 + kViewTextCount * kViewTextSize;
constexpr int kSecondsPerDay = 86400;
// Vitality removed for each whole day after the VIP end time.
constexpr int kDailyDecay = 10;
constexpr int kMaxVipDays = 32767;  // the request carries the days in 16 bits
// Gold needed per VIP day; 30 days need 3000.
constexpr int kGoldPerDay = 100;
constexpr int kTipTextId = 53000;
constexpr int kStopAutoFight = 6;

// A negative host value is not stored; its row still ends the walk.
bool ReadHostValue(const stEvent* pEvent, int& nValue)
{
    // A rejected value leaves nValue untouched, so the caller skips its refresh.
    if (pEvent == nullptr || pEvent->nParam1 < 0)
        return false;
    nValue = static_cast<int>(pEvent->nParam1);
    return true;
}

// The local midnight after t, in the same seconds; 0 when t has no local date.
int64_t NextMidnight(int64_t nTime)
{
    stDateTime date;
    date.FromTime(static_cast<int32_t>(nTime));
    // Moving to 23:59:59 of the same date and adding one second gives the next midnight; any time
    // on a date maps to the following 00:00:00.
    date.nHour = 23;
    date.nMin = 59;
    date.nSec = 59;
    const uint32_t uLastSecond = date.ToTime();
    return uLastSecond == kInvalidTime ? 0 : int64_t(uLastSecond) + 1;
}
}  // namespace

// Each row routes an event of that group and id to its handler.
BEGIN_EVENT_MAP(CZK7VIP)
EVENT_ROW(2, 1, OnInit)
EVENT_ROW(2, 4, OnRelease)
EVENT_ROW(3300, 5, OnItemUsed)
EVENT_ROW(3300, 12, OnBagChanged)
EVENT_ROW(2600, 1818, OnActorStatusEnded)
EVENT_ROW(2600, 1817, OnActorStatusChanged)
EVENT_ROW(2600, 1816, OnActorStatusChanged)
EVENT_ROW(2700, 162, OnVipMsg)
EVENT_ROW(2600, 1160, OnHostValue1160)
EVENT_ROW(2600, 1161, OnHostValue1161)
EVENT_ROW(2600, 1162, OnHostValue1162)
EVENT_ROW(2900, 21, OnRefreshEvent)
EVENT_ROW(3500, 103, OnSceneEvent103)
EVENT_ROW(2700, 3, OnRoleDataReady)
EVENT_ROW(3500, 101, OnSceneEvent101)
EVENT_ROW(3100, 9, OnCommandEvent)
EVENT_ROW(3300, 20, OnItemMoved)
EVENT_ROW(2600, 1132, OnHostValue1132)
EVENT_ROW(2600, 1163, OnHostValue1163)
END_EVENT_MAP()

MODULE_FACTORY IZK7VIP* CreateZK7VIP(IKernel* pKernel, IModuleManager* pOwner, const char* szName)
{
    return CreateModule<CZK7VIP>(pKernel, pOwner, szName);
}

CZK7VIP::CZK7VIP()
{
    // Every submission cell starts at bag slot -1 rather than the 0 that value-initialising would
    // give.
    for (int& nSlot : m_SubmitSlots)
        nSlot = -1;
}

int CZK7VIP::OnInit(const stEvent*)
{
    // Must come first: the image, the tables and the clock below need the pointers it stores.
    LookUpHostModules();
    RegisterScripting();
    if (m_pDisplay != nullptr)
        m_pItemFrame = CreateIImageByPath(m_pDisplay, "res/uires/TypeUI/ItemFrame/Item_40_40.gsa", 0, 0, 0);
    LoadWelfares();
    LoadViewRecord();
    // Without the clock the next midnight stays 0.
    if (m_pSync != nullptr)
        m_nNextMidnight = NextMidnight(GetServerTime());
    return 0;
}

void CZK7VIP::LookUpHostModules()
{
    // The host sees every look-up in this order, also of the modules the
    // services here never call.
    m_pGameUI = LookUpHost<IGameUI>(m_pKernel, "GameUI");
    m_pActorMgr = LookUpHost<IActorMgr>(m_pKernel, "ActorSystem.ActorMgr");
    m_pItemLogic = LookUpHost<IItemLogic>(m_pKernel, "ItemLogic");
    m_pItemSystem = LookUpHostModule(m_pKernel, "ItemSystem");
    m_pRemindSystem = LookUpHost<IRemindSystem>(m_pKernel, "RemindSystem");
    m_pResourceMgr = LookUpHost<IResourceMgr>(m_pKernel, "ResourceMgr");
    // The results of these look-ups are not kept.
    LookUpHostModule(m_pKernel, "EffectMgr");
    LookUpHostModule(m_pKernel, "InfoSystem");
    m_pLoginMgr = LookUpHost<ILoginMgr>(m_pKernel, "LoginMgr");
    m_pDisplay = LookUpHost<IDisplay>(m_pKernel, "Display");
    m_pScript = LookUpHost<IScript>(m_pKernel, "Script");
    m_pSync = LookUpHost<ISync>(m_pKernel, "Sync");
    m_pAutoFight = LookUpHost<IAutoFight>(m_pKernel, "ActorSystem.AutoFight");
    LookUpHostModule(m_pKernel, "InputMgr");
}

void CZK7VIP::LoadViewRecord()
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kViewTable, kViewRecordSize);
    // Cleared first, so a missing or empty table leaves null, which PushVipViewData checks.
    m_pViewRecord = nullptr;
    if (pTable != nullptr && pTable->GetCount() > 0)
        m_pViewRecord = static_cast<const uint8_t*>(pTable->GetByIndex(0));
}

int CZK7VIP::OnRelease(const stEvent*)
{
    if (m_pGameUI != nullptr)
        m_pGameUI->UnregisterAll(GetId());
    return 0;
}

void CZK7VIP::ShowTipText(const char* szText)
{
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTipText(0, kTipTextId, "%s", szText);
}

// The kinds of "OnSetVipText" that carry nothing but the kind.
void CZK7VIP::FireVipText(int nKind)
{
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d", nKind);
}

IActor* CZK7VIP::EventMainPlayer(const stEvent* pEvent)
{
    if (pEvent == nullptr || m_pActorMgr == nullptr)
        return nullptr;
    IActor* pActor = m_pActorMgr->GetActor(static_cast<int>(pEvent->nParam1));
    // Any actor other than the main player yields null.
    return pActor != nullptr && pActor->IsMainPlayer() ? pActor : nullptr;
}

int CZK7VIP::OnVipMsg(const stEvent* pEvent)
{
    // Types missing from this table reach no handler.
    static const ReplyRow kReplies[] = {
        {1, &CZK7VIP::OnProxyMsg},
        {2, &CZK7VIP::OnWelfareMsg},
        {3, &CZK7VIP::OnShopMsg},
        {4, &CZK7VIP::OnVipResultMsg},
    };
    const BodyReader body = BodyReader::FromEvent(pEvent);
    if (body.Empty())
        return 0;
    const int nResult = body.I16(vip_reply::kResult);
    // A failure tip is shown here, but the handler still runs and receives the result to decide
    // for itself.
    if (nResult != 0 && m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowTip(nResult, 0);
    RouteReply(kReplies, body.I8(vip_reply::kType), body.From(vip_reply::kPayload), nResult);
    return 0;
}

void CZK7VIP::RouteReply(const ReplyRow* pRows, size_t nCount, int nType, const BodyReader& payload, int nResult)
{
    for (size_t i = 0; i < nCount; ++i) {
        // Linear search; the first row of a matching type wins.
        if (pRows[i].nType == nType) {
            (this->*pRows[i].pfn)(payload, nResult);
            return;
        }
    }
}

void CZK7VIP::OnVipResultMsg(const BodyReader& payload, int nResult)
{
    // Only a successful reply shows a tip; sub-types other than 1 and 2 show none.
    if (nResult != 0 || m_pRemindSystem == nullptr)
        return;
    switch (payload.U8(vip_reply::kSubType)) {
    case 1: m_pRemindSystem->ShowTip(55377, 0); break;
    case 2: m_pRemindSystem->ShowTip(55376, 0); break;
    }
}

int CZK7VIP::OnHostValue1160(const stEvent* pEvent)
{
    if (ReadHostValue(pEvent, m_nVitality))
        RefreshVip();
    return 1;
}

int CZK7VIP::OnHostValue1161(const stEvent* pEvent)
{
    if (ReadHostValue(pEvent, m_nVipEndTime))
        RefreshVip();
    return 1;
}

int CZK7VIP::OnHostValue1162(const stEvent* pEvent)
{
    if (ReadHostValue(pEvent, m_nCoin))
        FireCoinText();
    return 1;
}

int CZK7VIP::OnRefreshEvent(const stEvent*)
{
    // A refresh clears the coins and the used free refresh, then updates the coin text.
    m_nCoin = 0;
    m_bFreeRefreshUsed = 0;
    FireCoinText();
    return 0;
}

int CZK7VIP::OnSceneEvent103(const stEvent*)
{
    // Fishing ends before auto-fight is stopped.
    EndFish();
    StopRunningAutoFight();
    return 0;
}

int CZK7VIP::OnRoleDataReady(const stEvent*)
{
    StopRunningAutoFight();
    return 0;
}

int CZK7VIP::OnSceneEvent101(const stEvent*)
{
    StopRunningAutoFight();
    return 0;
}

int CZK7VIP::OnHostValue1163(const stEvent*)
{
    SendStopAutoFight();
    return 0;
}

void CZK7VIP::StopRunningAutoFight()
{
    if (m_pAutoFight == nullptr || !m_pAutoFight->IsRunning())
        return;
    // The local event goes out before the server is told to stop.
    PostEvent(4500, 3, 0, 0, 0, 0);
    SendStopAutoFight();
}

// Message 162: stop auto-fight.
void CZK7VIP::SendStopAutoFight()
{
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupProxy)        // 0 u8: group 1
        .U8(kStopAutoFight);   // 1 u8: operation 6, stop auto-fight
    req.Send(kVipMsg);
}

// Empty when the table or the record is missing.
BodyReader CZK7VIP::FindVipRecord(int nKey)
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kVipTable, kVipRecordSize);
    // Looks the record up by its int key; an empty reader when the table is missing.
    return pTable ? BodyReader(pTable->Find(&nKey, sizeof(nKey)), kVipRecordSize) : BodyReader();
}

int CZK7VIP::GetVipLevelInfo(int nKind, int nValue)
{
    switch (nKind) {
    case kInfoLevel:
    case kInfoPayDays:
    case kInfoVitalityLevel: return GetThresholdInfo(nKind, nValue);
    // Proxy slots per level start at byte 8, wish cooldowns at byte 4.
    case kInfoProxySlots: return GetLevelEntry(kProxySlotsKey, 8, nValue);
    // Levels of 0 or below have no wish cooldown.
    case kInfoWishCooldown: return nValue > 0 ? GetLevelEntry(kWishCooldownKey, 4, nValue) : 0;
    default: return 0;
    }
}

int CZK7VIP::GetThresholdInfo(int nKind, int nValue)
{
    const BodyReader record = FindVipRecord(kThresholdKey);
    if (record.Empty())
        return 0;
    // The level is the number of thresholds the value has reached.
    int nLevel = 0;
    int64_t nMissing = 0;
    // Counts the thresholds the value has reached. With thresholds 0, 100, 300 and a value of 150,
    // the walk stops at 300: level 2, missing 150. Once every threshold is reached, the level is
    // 150 and nothing is missing.
    for (; nLevel < kLevelCount; ++nLevel) {
        const int nThreshold = record.I32(8 + 4 * size_t(nLevel));
        if (nThreshold > nValue) {
            nMissing = int64_t(nThreshold) - nValue;
            break;
        }
    }
    switch (nKind) {
    // The vitality level is reported as 0 once the end time is reached.
    case kInfoLevel: return GetServerTime() >= m_nVipEndTime ? 0 : nLevel;
    // Missing vitality in tens: 150 missing gives 15.
    case kInfoPayDays: return static_cast<int>(nMissing / 10);
    default: return nLevel;
    }
}

// One int per VIP level from nFirstOffset; 0 for a level outside the record.
int CZK7VIP::GetLevelEntry(int nKey, size_t nFirstOffset, int nLevel)
{
    // Keeps the offset inside the record: levels 0..149 only.
    if (nLevel < 0 || nLevel >= kLevelCount)
        return 0;
    return FindVipRecord(nKey).I32(nFirstOffset + 4 * size_t(nLevel));
}

int CZK7VIP::GetLevelValue(int nKind)
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pActor == nullptr)
        return 0;
    switch (nKind) {
    // Kind 0 reads attribute 103 of the main actor.
    case 0: return pActor->GetAttr(103, 0);
    case 1: return m_nVipLevel;
    default: return 0;
    }
}

void CZK7VIP::RefreshVip()
{
    // The level comes from the vitality and is forced to 0 once the end time has passed.
    m_nVipLevel = GetVipLevelInfo(kInfoLevel, m_nVitality);
    if (IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr)
        pActor->SetVipLevel(m_nVipLevel);
    FireVipText(0);
    RefreshWishCooldown();
    const int64_t nNow = GetServerTime();
    // Whole days since the end, rounded down: 2.5 days gives 2. DecayLapsedVitality counts only
    // the days beyond this.
    m_nLapsedDays = nNow > m_nVipEndTime ? (nNow - m_nVipEndTime) / kSecondsPerDay : 0;
}

void CZK7VIP::OpenVip(int nDays)
{
    // The day count must fit the request's 16-bit field.
    if (nDays < 1 || nDays > kMaxVipDays)
        return;
    // 32767 * 100 still fits in 32 bits. Without the item logic, the gold check is skipped.
    if (m_pItemLogic != nullptr && m_pItemLogic->GetGold() < uint32_t(nDays) * kGoldPerDay) {
        ShowTipText("金子不足，无法开通MeruviaVIP");
        return;
    }
    const int64_t nNow = GetServerTime();
    // A renewal extends from the later of the current end time and now.
    const int64_t nBase = m_nVipEndTime > nNow ? m_nVipEndTime : nNow;
    // The end time is kept in an int, so a renewal past INT32_MAX is refused. For example, 3 days
    // add 259200 seconds to the base.
    if (nBase + int64_t(nDays) * kSecondsPerDay > INT32_MAX) {
        ShowTipText("VIP续期超出上限，续费失败");
        return;
    }
    // Message 162: buy or renew VIP days.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupVip)                        // 0 u8: group 4
        .I16(static_cast<int16_t>(nDays));   // 1 i16: the days
    req.Send(kVipMsg);
}

int CZK7VIP::PushVipLevelData(lua_State* L)
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    if (pActor == nullptr || m_pScript == nullptr)
        return 0;
    // Built from the fields: the text is GBK whatever the C library's locale.
    stDateTime end;
    end.FromTime(m_nVipEndTime);
    char szEndTime[64];
    std::snprintf(szEndTime, sizeof(szEndTime), "%d年%02d月%02d日%02d时%02d分", end.nYear, end.nMon, end.nDay, end.nHour,
                  end.nMin);
    const char* szName = pActor->GetName();
    // Seven fields, matching the setters below.
    lua_createtable(L, 0, 7);
    m_pScript->SetStringField(L, "szName", szName ? szName : "", -1);
    m_pScript->SetNumberField(L, "nVitality", m_nVitality, -1);
    m_pScript->SetStringField(L, "szEndTime", szEndTime, -1);
    m_pScript->SetNumberField(L, "szPayDay", GetVipLevelInfo(kInfoPayDays, m_nVitality), -1);
    // 1 once the end time has been reached.
    m_pScript->SetNumberField(L, "bDue", GetServerTime() >= m_nVipEndTime ? 1 : 0, -1);
    m_pScript->SetNumberField(L, "nVipLevel", GetVipLevelInfo(kInfoLevel, m_nVitality), -1);
    m_pScript->SetNumberField(L, "nVipVitalityLevel", GetVipLevelInfo(kInfoVitalityLevel, m_nVitality), -1);
    return 1;
}

int CZK7VIP::PushVipViewData(lua_State* L, int nIndex)
{
    // Only the six view texts 0..5 exist.
    if (m_pScript == nullptr || m_pViewRecord == nullptr || nIndex < 0 || nIndex >= kViewTextCount)
        return 0;
    // A text filling its whole field has no terminator in the record.
    const BodyReader record(m_pViewRecord, kViewRecordSize);
    // One byte larger than a field, so that a full 1024-byte text still ends in a terminator.
    char szView[kViewTextSize + 1];
    // Text n starts after the leading byte: index 2 starts at byte 2049.
    record.CopyText(1 + kViewTextSize * size_t(nIndex), kViewTextSize, szView, sizeof(szView));
    lua_createtable(L, 0, 1);
    m_pScript->SetStringField(L, "szView", szView, -1);
    return 1;
}

void CZK7VIP::UpdateCountDowns(int nElapsedMs)
{
    UpdateFishingClock(nElapsedMs);
    UpdateProxySlots(nElapsedMs);
    UpdateWelfares(nElapsedMs);
}

void CZK7VIP::UpdateVip(int nElapsedMs, int64_t nNow)
{
    // While a level is held, the wish gift counts down and the end time is checked. Once the end
    // passes, RefreshVip drops the level to 0, so later frames go to decay instead.
    if (m_nVipLevel > 0) {
        UpdateWish(nElapsedMs);
        if (m_nVipEndTime - nNow < 0)
            RefreshVip();
        return;
    }
    DecayLapsedVitality(nNow);
}

// Before the end date the day count is negative and must never decay; after
// it each lapsed day removes the vitality once.
void CZK7VIP::DecayLapsedVitality(int64_t nNow)
{
    // Example: the end time was 3 days and 1 hour ago and 1 day is already counted. That makes 3
    // days, a decay of (3 - 1) * 10 = 20, and a vitality of 15 falls to 0. RefreshVip then stores
    // 3, so those days never decay twice.
    if (m_nVitality <= 0 || nNow <= m_nVipEndTime)
        return;
    const int64_t nDays = (nNow - m_nVipEndTime) / kSecondsPerDay;
    if (nDays <= m_nLapsedDays)
        return;
    const int64_t nDecay = (nDays - m_nLapsedDays) * kDailyDecay;
    // The comparison happens in 64 bits, so a large day count cannot wrap the vitality below 0.
    m_nVitality = nDecay >= m_nVitality ? 0 : static_cast<int>(m_nVitality - nDecay);
    RefreshVip();
}

void CZK7VIP::StartNewDay(int64_t nNow)
{
    // Stored before anything else, so the next frame does not start the day again.
    m_nNextMidnight = NextMidnight(nNow);
    ClearAutoFightDay();
    // The new day grants no time until it is claimed: a running auto-fight ends with the old day.
    if (m_pAutoFight != nullptr && m_pAutoFight->IsRunning())
        SendStopAutoFight();
}
