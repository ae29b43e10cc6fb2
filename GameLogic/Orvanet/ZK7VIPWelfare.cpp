#include <algorithm>
#include <cstdio>
#include <lua.hpp>
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IResourceMgr.h"

// The daily and timed welfares of table 99, their claims and cooldowns.
namespace {
// Table 99 record, as read.
constexpr size_t kWelfareRecordSize = 96;
constexpr size_t kNameOffset = 1;
constexpr size_t kTextWidth = 32;
constexpr size_t kValuesOffset = 33;
constexpr int kValueLevels = 6;
constexpr size_t kCooldownOffset = 57;
constexpr size_t kUnitOffset = 59;
constexpr size_t kDailyOffset = 91;
constexpr size_t kStatusOffset = 92;

constexpr int64_t kMsPerHour = 3600000;
constexpr int kNoticeMs = 30000;
constexpr int kWelfareAutoFight = 5;
constexpr int kWelfareCoins = 6;

// Message 162, type 2, sub-type 1: one claim, offsets from the payload's first
// byte (body byte 3); kValue is read only when the result is 0.
namespace welfare_claim {
constexpr size_t kWelfareId = 1;  // i8: welfare of table 99
constexpr size_t kValue = 2;      // u16, by kWelfareId: 6 the coins, 5 today's auto-fight seconds; others not read
}  // namespace welfare_claim

// Message 162, type 2, sub-type 2: the welfare states, offsets from the
// payload's first byte (body byte 3); read only when the result is 0.
namespace welfare_states {
constexpr size_t kCount = 1;      // i8: entries; a negative count is none
constexpr size_t kEntries = 2;    // kEntrySize bytes each
constexpr size_t kEntrySize = 5;
// In an entry, from its first byte:
constexpr size_t kWelfareId = 0;  // i8: welfare of table 99
// i32, by the daily flag of kWelfareId's table-99 record: a daily welfare's is not
// 0 when claimed today; a timed one's is its claim time in server seconds (ISync clock)
constexpr size_t kValue = 1;
}  // namespace welfare_states

// The text of CountDownText; the next call overwrites it.
char s_szCountDown[100];

BodyReader WelfareRecord(const stWelfare& welfare)
{
    return BodyReader(welfare.pRecord, kWelfareRecordSize);
}

bool IsDaily(const BodyReader& record)
{
    return record.U8(kDailyOffset) != 0;
}

// The record's value for a VIP level; 0 above the levels it has.
int WelfareValue(const BodyReader& record, int nLevel)
{
    if (nLevel < 0 || nLevel >= kValueLevels)
        return 0;
    return record.I32(kValuesOffset + 4 * size_t(nLevel));
}
}  // namespace

int CZK7VIP::ClampMs(int64_t nMs)
{
    if (nMs < 0)
        return 0;
    return nMs > INT32_MAX ? INT32_MAX : static_cast<int>(nMs);
}

bool CZK7VIP::PollSecondBegins(int& nAccMs, int nElapsedMs)
{
    // Only the position inside the second matters, so a long wait never overflows.
    const int64_t nTotal = int64_t(nAccMs) + nElapsedMs;
    const bool bBegins = nTotal / 1000 != nAccMs / 1000;
    nAccMs = static_cast<int>(nTotal % 1000);
    return bBegins;
}

const char* CZK7VIP::CountDownText(int& nCounter, int nStep)
{
    if (nCounter <= 0 && nStep >= 1)
        return nullptr;
    const int nOld = nCounter;
    nCounter = ClampMs(int64_t(nCounter) - nStep);
    if (nCounter / 1000 == nOld / 1000)
        return nullptr;
    std::snprintf(s_szCountDown, sizeof(s_szCountDown), "%02d:%02d:%02d", nCounter / 3600000, nCounter / 60000 % 60,
                  nCounter / 1000 % 60);
    return s_szCountDown;
}

int CZK7VIP::GetMsToMidnight()
{
    if (m_pSync == nullptr)
        return 0;
    stDateTime now;
    now.FromTime(GetServerTime());
    const int nSeconds = now.nHour * 3600 + now.nMin * 60 + now.nSec;
    return (86400 - nSeconds) * 1000;
}

void CZK7VIP::LoadWelfares()
{
    m_Welfares.clear();
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kWelfareTable, kWelfareRecordSize);
    ForEachRecord(pTable, [this](const void* pRecord) {
        stWelfare welfare;
        welfare.pRecord = static_cast<const uint8_t*>(pRecord);
        m_Welfares.push_back(welfare);
    });
}

bool CZK7VIP::FindWelfareTableValue(int nId, int nLevel, int& nValue)
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kWelfareTable, kWelfareRecordSize);
    const uint8_t uKey = static_cast<uint8_t>(nId);
    const BodyReader record(pTable ? pTable->Find(&uKey, 1) : nullptr, kWelfareRecordSize);
    if (record.Empty() || nLevel < 0 || nLevel >= kValueLevels)
        return false;
    nValue = WelfareValue(record, nLevel);
    return true;
}

int CZK7VIP::FindWelfare(int nId)
{
    for (size_t i = 0; i < m_Welfares.size(); ++i)
        if (WelfareRecord(m_Welfares[i]).U8(0) == nId)
            return static_cast<int>(i);
    return -1;
}

void CZK7VIP::GetWelfare(int nIndex)
{
    if (nIndex < 0 || nIndex >= static_cast<int>(m_Welfares.size()))
        return;
    // Message 162: claim the welfare.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupWelfare)                                  // 0 u8: group 2
        .U8(1)                                             // 1 u8: operation 1, claim
        .U8(WelfareRecord(m_Welfares[size_t(nIndex)]).U8(0));  // 2 u8: the welfare id
    req.Send(kVipMsg);
}

int CZK7VIP::PushVipFreeData(lua_State* L)
{
    if (m_pScript == nullptr)
        return 0;
    const int nLevel = GetLevelValue(1);
    lua_createtable(L, 0, 2);
    m_pScript->SetNumberField(L, "nWel", static_cast<int>(m_Welfares.size()), -1);
    lua_createtable(L, static_cast<int>(m_Welfares.size()), 0);
    for (size_t i = 0; i < m_Welfares.size(); ++i) {
        const BodyReader record = WelfareRecord(m_Welfares[i]);
        lua_createtable(L, 0, 5);
        m_pScript->SetStringField(L, "szName", record.Text(kNameOffset, kTextWidth).c_str(), -1);
        m_pScript->SetNumberField(L, "nValue", WelfareValue(record, nLevel), -1);
        m_pScript->SetStringField(L, "szUnit", record.Text(kUnitOffset, kTextWidth).c_str(), -1);
        lua_pushboolean(L, m_Welfares[i].bCanGet);
        lua_setfield(L, -2, "bCanGet");
        for (int nMin = 0; nMin < kValueLevels; ++nMin) {
            if (WelfareValue(record, nMin) != 0) {
                m_pScript->SetNumberField(L, "nMinGetLevel", nMin, -1);
                break;
            }
        }
        lua_rawseti(L, -2, static_cast<int>(i));
    }
    lua_setfield(L, -2, "Welfare");
    return 1;
}

void CZK7VIP::OnWelfareMsg(const BodyReader& payload, int nResult)
{
    static const ReplyRow kSubTypes[] = {
        {1, &CZK7VIP::OnWelfareClaimed},
        {2, &CZK7VIP::OnWelfareStates},
    };
    RouteReply(kSubTypes, payload.U8(vip_reply::kSubType), payload, nResult);
}

// Cooldown hours of up to 32767 pass the int range in milliseconds.
int CZK7VIP::GetWelfareCooldownMs(const BodyReader& record)
{
    return ClampMs(record.I16(kCooldownOffset) * kMsPerHour);
}

void CZK7VIP::OnWelfareClaimed(const BodyReader& payload, int nResult)
{
    const int nIndex = FindWelfare(payload.I8(welfare_claim::kWelfareId));
    if (nIndex < 0 || nResult != 0)
        return;
    stWelfare& welfare = m_Welfares[size_t(nIndex)];
    const BodyReader record = WelfareRecord(welfare);
    welfare.bCanGet = 0;
    welfare.nTimeLeft = IsDaily(record) ? GetMsToMidnight() : GetWelfareCooldownMs(record);
    const int nValue = payload.U16(welfare_claim::kValue);
    switch (record.U8(0)) {
    case kWelfareCoins:
        m_nCoin = nValue;
        FireCoinText();
        break;
    case kWelfareAutoFight:
        m_nAutoFightMax = m_nAutoFightLeft = m_nAutoFightShown = nValue;
        m_nAutoFightStart = GetServerTime();
        break;
    }
    FireVipText(4);
}

void CZK7VIP::OnWelfareStates(const BodyReader& payload, int nResult)
{
    if (nResult != 0)
        return;
    // only the entries wholly received; a negative count is none
    const int nCount = payload.I8(welfare_states::kCount);
    const size_t nEntries =
        nCount > 0 ? std::min(size_t(nCount), payload.EntriesFrom(welfare_states::kEntries, welfare_states::kEntrySize)) : 0;
    for (size_t i = 0; i < nEntries; ++i) {
        const BodyReader entry = payload.From(welfare_states::kEntries + welfare_states::kEntrySize * i);
        const int nIndex = FindWelfare(entry.I8(welfare_states::kWelfareId));
        if (nIndex < 0)
            continue;
        stWelfare& welfare = m_Welfares[size_t(nIndex)];
        const BodyReader record = WelfareRecord(welfare);
        const int nValue = entry.I32(welfare_states::kValue);
        if (IsDaily(record)) {
            // A daily welfare not claimed today keeps its state.
            if (nValue != 0) {
                welfare.nTimeLeft = GetMsToMidnight();
                if (welfare.nTimeLeft > 0)
                    welfare.bCanGet = 0;
            }
        } else {
            const int64_t nReady = int64_t(record.I16(kCooldownOffset)) * 3600 + nValue;
            welfare.nTimeLeft = ClampMs((nReady - GetServerTime()) * 1000);
            welfare.bCanGet = 0;
        }
    }
}

void CZK7VIP::OnWelfareStatusEnded(int nStatusId)
{
    bool bChanged = false;
    for (stWelfare& welfare : m_Welfares) {
        if (WelfareRecord(welfare).I32(kStatusOffset) == nStatusId) {
            welfare.bCanGet = 1;
            bChanged = true;
        }
    }
    if (bChanged)
        FireVipText(4);
}

void CZK7VIP::OnWelfareStatusChanged(IActor* pActor, int nStatusId)
{
    bool bChanged = false;
    for (stWelfare& welfare : m_Welfares) {
        if (WelfareRecord(welfare).I32(kStatusOffset) != nStatusId)
            continue;
        IStatusList* pStatuses = pActor->GetStatusList();
        IStatus* pStatus = pStatuses ? pStatuses->FindStatus(nStatusId) : nullptr;
        welfare.bCanGet = 0;
        welfare.nTimeLeft = pStatus ? pStatus->GetRemainTime() : 0;
        bChanged = true;
    }
    if (bChanged)
        FireVipText(4);
}

void CZK7VIP::UpdateWelfares(int nElapsedMs)
{
    if (m_pGameUI == nullptr)
        return;
    for (size_t i = 0; i < m_Welfares.size(); ++i) {
        stWelfare& welfare = m_Welfares[i];
        if (welfare.bCanGet)
            continue;
        if (const char* szText = CountDownText(welfare.nTimeLeft, nElapsedMs)) {
            // A daily welfare follows the clock to midnight.
            if (IsDaily(WelfareRecord(welfare))) {
                const int nToMidnight = GetMsToMidnight();
                if (nToMidnight > kNoticeMs && welfare.nTimeLeft > kNoticeMs)
                    welfare.nTimeLeft = nToMidnight;
            }
            FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, '%s'", 3, static_cast<int>(i), szText);
        }
        if (welfare.nTimeLeft < 1) {
            welfare.bCanGet = 1;
            FireVipText(4);
        }
    }
}
