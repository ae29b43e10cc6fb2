/*
 * Manages kProxySlotCount slots (stActStunt), each naming a table 98 activity that the server runs
 * for the player for a set time. The script names a slot and starts it, which sends message 162
 * operation 1. Replies arrive through OnProxyMsg, which routes them by sub-type, and the handlers
 * find their slot by activity id and running flag; OnProxyList fills slots from the server's list.
 * Each tick, UpdateProxySlots counts down every running slot, drops speed-up near the end, shows
 * the price and polls once time runs out. Stop and speed-up first show a confirm box with
 * OnConfirm as its handler, and StopConfirmed and SpeedUpConfirmed send those requests.
 */
#include <algorithm>
#include <cstring>
#include <lua.hpp>
#include <string>
#include "GameLogic/Orvanet/ZK7VIP.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/Request.h"
#include "GameLogic/Shared/UIEvent.h"
#include "IActorMgr.h"
#include "IGameUI.h"
#include "IItemLogic.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"

// The activity proxy: up to three activities of table 98 that the server runs
// for the player, optionally with double experience and repeated.
namespace {
constexpr int kActivityTable = 98;
// A table 98 record is 38 bytes: an i16 id at byte 0, a 32-byte name from byte 2, an i16 minimum
// level at byte 35 and a u8 double-experience flag at byte 37.
constexpr size_t kActivityRecordSize = 38;
constexpr size_t kActNameOffset = 2;
constexpr size_t kActNameWidth = 32;
constexpr size_t kMinLevelOffset = 35;
constexpr size_t kDoubleXPOffset = 37;

// A started proxy is given 7200 s (2 hours) from the start reply, and a sped-up one 1800 s from
// the speed-up reply, both measured on GetServerTime.
constexpr int kProxySeconds = 7200;
constexpr int kSpedUpSeconds = 1800;
constexpr int kSpeedUpLimit = 1860;  // no speed-up in the last 31 minutes
constexpr int kSpeedUpPricePerMinute = 150;
constexpr int kStopBox = 55326;
constexpr int kSpeedUpBox = 55336;
constexpr int kTipTextId = 53000;

// Request operations of group 1.
constexpr uint8_t kOpStart = 1;
// Indexed by the nKind of SendProxyRequest: 0 is stop, 1 is speed up and 2 is poll. This file
// passes only those three kinds.
constexpr const uint8_t kProxyOps[] = {2, 3, 8};  // stop, speed up, poll

constexpr size_t kListMax = 3;

// Message 162, type 1, sub-types 1 to 3: offsets from the payload's first
// byte (body byte 3); read only when the result is 0.
namespace proxy_reply {
constexpr size_t kActivityId = 1;  // i16: the proxy's activity of table 98
constexpr size_t kDoubleXP = 3;    // u8: sub-type 1, 1 double experience
}  // namespace proxy_reply

// Message 162, type 1, sub-type 4: the running proxies, offsets from the
// payload's first byte (body byte 3); read only when the result is 0.
namespace proxy_list {
constexpr size_t kCount = 1;      // u8: entries; at most kListMax, and only those received whole, are taken
constexpr size_t kEntries = 2;    // kEntrySize bytes each
constexpr size_t kEntrySize = 7;
// In an entry, from its first byte:
constexpr size_t kActivityId = 0;  // i16: activity of table 98
constexpr size_t kEndTime = 2;     // i32: when the proxy ends, server seconds (ISync clock)
constexpr size_t kDoubleXP = 6;    // u8: 1 double experience
}  // namespace proxy_list

// The buffer is zeroed first, so every byte after the copied text is 0.
void CopyName(char (&szName)[32], const char* szText)
{
    std::memset(szName, 0, sizeof(szName));
    CopyGbkText(szName, sizeof(szName), szText);
}
}  // namespace

// Returns the slot to the free state, where activity id 0 is what FindProxySlotOf(0) looks for.
// nEndTime and szName keep their values.
void stActStunt::Reset()
{
    nTimeLeft = kFullTimeMs;
    bDoubleXP = 0;
    bRepeat = 0;
    bRunning = 0;
    bCanSpeedUp = 1;
    nActId = 0;
    nPollMs = 0;
}

// Compares up to 32 characters of the name against each record and uses only the first match.
// nKind 0 returns the activity id, and any other value returns the double-experience byte; no
// match gives 0.
int CZK7VIP::FindActivity(const char* szName, int nKind)
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kActivityTable, kActivityRecordSize);
    int nFound = 0;
    bool bDone = false;
    ForEachRecord(pTable, [&](const void* pRecord) {
        const BodyReader record(pRecord, kActivityRecordSize);
        if (bDone || std::strncmp(szName, record.Text(kActNameOffset, kActNameWidth).c_str(), kActNameWidth) != 0)
            return;
        nFound = nKind == 0 ? record.I16(0) : record.U8(kDoubleXPOffset);
        bDone = true;
    });
    return nFound;
}

// Copies the name of the first record with this id, and returns false when there is none.
bool CZK7VIP::CopyActivityName(int nActId, char* szName, size_t nSize)
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kActivityTable, kActivityRecordSize);
    bool bFound = false;
    ForEachRecord(pTable, [&](const void* pRecord) {
        const BodyReader record(pRecord, kActivityRecordSize);
        if (bFound || record.I16(0) != nActId)
            return;
        record.CopyText(kActNameOffset, kActNameWidth, szName, nSize);
        bFound = true;
    });
    return bFound;
}

// OnProxyStarted looks among slots that are not running, while the end and speed-up replies look
// among running ones. Two slots with the same id therefore stay apart by their running state.
int CZK7VIP::FindProxySlot(int nActId, bool bRunning)
{
    for (int i = 0; i < kProxySlotCount; ++i)
        if (m_ProxySlots[i].nActId == nActId && (m_ProxySlots[i].bRunning != 0) == bRunning)
            return i;
    return -1;
}

// Matches any running state, so an id of 0 finds the first reset slot.
int CZK7VIP::FindProxySlotOf(int nActId)
{
    for (int i = 0; i < kProxySlotCount; ++i)
        if (m_ProxySlots[i].nActId == nActId)
            return i;
    return -1;
}

// Needs an in-range slot and a non-empty name. Double experience is refused, with a tip, when the
// table's flag for that name is 0. An unknown name gives id 0, and that id is sent.
void CZK7VIP::StartProxy(int nSlot, const char* szName, bool bDoubleXP)
{
    if (m_pLoginMgr == nullptr || nSlot < 0 || nSlot >= kProxySlotCount || szName == nullptr || *szName == '\0')
        return;
    const int nActId = FindActivity(szName, 0);
    if (bDoubleXP && FindActivity(szName, 1) == 0) {
        if (m_pRemindSystem != nullptr)
            m_pRemindSystem->ShowTipText(0, kTipTextId, "%s", "本活动不能使用双倍经验");
        return;
    }
    stActStunt& slot = m_ProxySlots[nSlot];
    // The slot is prepared before the reply arrives: it gets the id and is left not running, so
    // OnProxyStarted can find it.
    slot.nActId = nActId;
    slot.bRunning = 0;
    // When OnProxyEnded restarts a slot with the slot's own name, the copy onto itself is skipped.
    if (slot.szName != szName)
        CopyName(slot.szName, szName);
    // Message 162: start the proxy.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupProxy)                      // 0 u8: group 1
        .U8(kOpStart)                        // 1 u8: operation 1, start
        .I16(static_cast<int16_t>(nActId))   // 2 i16: activity of table 98
        .U8(bDoubleXP ? 1 : 0);              // 4 u8: 1 double experience
    req.Send(kVipMsg);
}

void CZK7VIP::SetProxyName(int nSlot, const char* szName)
{
    if (nSlot < 0 || nSlot >= kProxySlotCount || szName == nullptr)
        return;
    CopyName(m_ProxySlots[nSlot].szName, szName);
    // The id follows the name, and an unknown name gives 0, which makes the slot look free to
    // FindProxySlotOf(0).
    m_ProxySlots[nSlot].nActId = FindActivity(szName, 0);
}

void CZK7VIP::SetProxyRepeat(int nSlot, bool bOn)
{
    if (nSlot >= 0 && nSlot < kProxySlotCount)
        m_ProxySlots[nSlot].bRepeat = bOn ? 1 : 0;
}

void CZK7VIP::SetProxyDoubleXP(int nSlot, bool bOn)
{
    if (nSlot >= 0 && nSlot < kProxySlotCount)
        m_ProxySlots[nSlot].bDoubleXP = bOn ? 1 : 0;
}

void CZK7VIP::AskStopProxy(int nSlot)
{
    // The slot goes into the confirm box's parameter unchecked; SendProxyRequest checks its range
    // later.
    if (m_pRemindSystem != nullptr)
        m_pRemindSystem->ShowConfirm(12, kStopBox, nullptr, &CZK7VIP::OnConfirm, nSlot, 0, 0, 0, nullptr);
}

void CZK7VIP::AskSpeedUpProxy(int nSlot)
{
    if (nSlot < 0 || nSlot >= kProxySlotCount || m_pRemindSystem == nullptr)
        return;
    // The box appears only when at least 1860 s remain. An end 1900 s away shows it, and one 1800
    // s away shows nothing.
    if (int64_t(m_ProxySlots[nSlot].nEndTime) - GetServerTime() >= kSpeedUpLimit)
        m_pRemindSystem->ShowConfirm(12, kSpeedUpBox, nullptr, &CZK7VIP::OnConfirm, nSlot, 0, 0, 0, nullptr);
}

void CZK7VIP::SendProxyRequest(int nKind, int nSlot)
{
    if (m_pLoginMgr == nullptr || nSlot < 0 || nSlot >= kProxySlotCount)
        return;
    stActStunt& slot = m_ProxySlots[nSlot];
    // Stopping clears repeat so that the end reply resets the slot instead of starting it again.
    if (nKind == 0)
        slot.bRepeat = 0;
    // Message 162: stop, speed up or poll the slot's proxy.
    Request req(m_pLoginMgr, Request::kKeepRest);
    req.U8(kGroupProxy)                           // 0 u8: group 1
        .U8(kProxyOps[nKind])                     // 1 u8: the operation
        .I16(static_cast<int16_t>(slot.nActId));  // 2 i16: activity of table 98
    req.Send(kVipMsg);
}

void CZK7VIP::StopConfirmed(int nSlot)
{
    SendProxyRequest(0, nSlot);
}

// Silver notes for each started minute before the last 31; far end times pass the int range.
int64_t CZK7VIP::GetSpeedUpPrice(const stActStunt& slot, int64_t nNow)
{
    // For example, with 3000 s left the price is ((3000 − 1860) / 60 + 1) × 150 = (19 + 1) × 150 =
    // 3000. With 1800 s left it is (−60 / 60 + 1) × 150 = 0.
    return ((slot.nEndTime - nNow - kSpeedUpLimit) / 60 + 1) * kSpeedUpPricePerMinute;
}

void CZK7VIP::SpeedUpConfirmed(int nSlot)
{
    if (nSlot < 0 || nSlot >= kProxySlotCount)
        return;
    const int64_t nPrice = GetSpeedUpPrice(m_ProxySlots[nSlot], GetServerTime());
    // The price checks run only when item logic and the remind system both exist; without them the
    // request is sent unchecked.
    if (m_pItemLogic != nullptr && m_pRemindSystem != nullptr) {
        // A price of 0 or less means the end is too near, and the request is refused with a tip.
        if (nPrice <= 0) {
            m_pRemindSystem->ShowTipText(0, kTipTextId, "%s", "在活动结束前30分钟及以内，无法加速活动");
            return;
        }
        if (nPrice > int64_t(m_pItemLogic->GetSilverNotes())) {
            m_pRemindSystem->ShowTipText(0, kTipTextId, "%s", "银票不足，无法加速活动");
            return;
        }
    }
    SendProxyRequest(1, nSlot);
}

void CZK7VIP::OnProxyMsg(const BodyReader& payload, int nResult)
{
    static const ReplyRow kSubTypes[] = {
        {1, &CZK7VIP::OnProxyStarted},     {2, &CZK7VIP::OnProxyEnded},       {3, &CZK7VIP::OnProxySpedUp},
        {4, &CZK7VIP::OnProxyList},        {5, &CZK7VIP::OnAutoFightStarted}, {6, &CZK7VIP::OnAutoFightStopped},
        {7, &CZK7VIP::OnAutoFightState},
    };
    // Sub-types 5 to 7 go to the auto-fight handlers in ZK7VIPAutoFight.cpp.
    RouteReply(kSubTypes, payload.U8(vip_reply::kSubType), payload, nResult);
}

void CZK7VIP::OnProxyStarted(const BodyReader& payload, int nResult)
{
    if (nResult == 0) {
        const int nActId = payload.I16(proxy_reply::kActivityId);
        // Prefers the slot StartProxy prepared (same id, not running), and otherwise takes the
        // first slot that is not running. If every slot is running, the reply changes nothing but
        // the UI is still redrawn.
        int nSlot = FindProxySlot(nActId, false);
        if (nSlot < 0) {
            for (nSlot = 0; nSlot < kProxySlotCount && m_ProxySlots[nSlot].bRunning; ++nSlot) {}
        }
        if (nSlot < kProxySlotCount) {
            stActStunt& slot = m_ProxySlots[nSlot];
            slot.nActId = nActId;
            slot.bRunning = 1;
            // The end time is counted from the local server clock when the reply arrives; it is
            // not read from the reply.
            slot.nEndTime = GetServerTime() + kProxySeconds;
            slot.bDoubleXP = payload.U8(proxy_reply::kDoubleXP) == 1 ? 1 : 0;
        }
    }
    // The script redraws the slots also when the start failed.
    FireVipText(2);
}

void CZK7VIP::OnProxyEnded(const BodyReader& payload, int nResult)
{
    if (nResult != 0)
        return;
    const int nSlot = FindProxySlot(payload.I16(proxy_reply::kActivityId), true);
    if (nSlot >= 0) {
        stActStunt& slot = m_ProxySlots[nSlot];
        // A repeating slot is restarted at once with its own name and without double experience.
        // The next start reply finds it as a not-running slot with the same id.
        if (slot.bRepeat) {
            slot.bRunning = 0;
            slot.nTimeLeft = stActStunt::kFullTimeMs;
            slot.bCanSpeedUp = 1;
            slot.bDoubleXP = 0;
            StartProxy(nSlot, slot.szName, false);
        } else {
            slot.Reset();
        }
    }
    FireVipText(2);
}

void CZK7VIP::OnProxySpedUp(const BodyReader& payload, int nResult)
{
    // A failed reply or an unknown id returns with no UI event.
    const int nSlot = nResult == 0 ? FindProxySlot(payload.I16(proxy_reply::kActivityId), true) : -1;
    if (nSlot < 0)
        return;
    stActStunt& slot = m_ProxySlots[nSlot];
    slot.nEndTime = GetServerTime() + kSpedUpSeconds;
    // nTimeLeft is set in milliseconds directly. The event that follows is the same one
    // UpdateProxySlot fires when speed-up becomes unavailable.
    slot.nTimeLeft = kSpedUpSeconds * 1000;
    slot.bCanSpeedUp = 0;
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, %d", 10, nSlot, 0);
}

void CZK7VIP::OnProxyList(const BodyReader& payload, int nResult)
{
    if (nResult != 0)
        return;
    // at most three, and only those wholly received
    const size_t nCount = std::min({size_t{payload.U8(proxy_list::kCount)},
                                    payload.EntriesFrom(proxy_list::kEntries, proxy_list::kEntrySize), kListMax});
    for (size_t i = 0; i < nCount; ++i) {
        const BodyReader entry = payload.From(proxy_list::kEntries + proxy_list::kEntrySize * i);
        // An entry goes to the slot that already has its id, or else to the first free slot (id
        // 0). With neither, the entry is dropped.
        int nSlot = FindProxySlotOf(entry.I16(proxy_list::kActivityId));
        if (nSlot < 0)
            nSlot = FindProxySlotOf(0);
        if (nSlot >= 0)
            FillProxySlot(m_ProxySlots[nSlot], entry);
    }
}

void CZK7VIP::FillProxySlot(stActStunt& slot, const BodyReader& entry)
{
    slot.nActId = entry.I16(proxy_list::kActivityId);
    slot.bDoubleXP = entry.U8(proxy_list::kDoubleXP) == 1 ? 1 : 0;
    char szName[sizeof(slot.szName)];
    // The name is taken from table 98 when the id is found; otherwise the slot keeps its old name.
    if (CopyActivityName(slot.nActId, szName, sizeof(szName)))
        CopyName(slot.szName, szName);
    // For example, an end 100 s ahead makes the slot running with nTimeLeft at 100000 ms.
    const int64_t nLeft = int64_t(entry.I32(proxy_list::kEndTime)) - GetServerTime();
    if (nLeft <= 0) {
        // An ended proxy keeps its running state until the server ends it.
        slot.nTimeLeft = 0;
        return;
    }
    slot.bRunning = 1;
    slot.nTimeLeft = ClampMs(nLeft * 1000);
    slot.nEndTime = entry.I32(proxy_list::kEndTime);
}

// Moves running slots at indices of nUsable or more down into non-running slots below nUsable,
// scanning from the highest index. For example, with nUsable 2 and slots [running, free, running],
// slot 2 is copied to slot 1 and reset. The loop stops once no free slot is left below nUsable.
void CZK7VIP::CompactProxySlots()
{
    const int nUsable = GetVipLevelInfo(kInfoProxySlots, GetLevelValue(1));
    int nTarget = 0;
    for (int j = kProxySlotCount - 1; j >= nUsable && nTarget < nUsable; --j) {
        if (!m_ProxySlots[j].bRunning)
            continue;
        while (nTarget < nUsable && m_ProxySlots[nTarget].bRunning)
            ++nTarget;
        if (nTarget >= nUsable)
            break;
        // The whole struct is copied, including its name, end time and poll counter, before the
        // source is reset.
        m_ProxySlots[nTarget++] = m_ProxySlots[j];
        m_ProxySlots[j].Reset();
    }
}

// Returns one table. Act holds the names of activities whose minimum level is at most
// GetLevelValue(0), and nAct counts them. StartedAct holds one table of name and flags per slot.
// nSubNumb is the larger of the running count and the usable slots. Slots are compacted first so
// that running ones sit at usable indices.
int CZK7VIP::PushActStuntData(lua_State* L)
{
    IDataTable* pTable = GetCheckedTable(m_pResourceMgr, kActivityTable, kActivityRecordSize);
    if (m_pScript == nullptr || pTable == nullptr)
        return 0;
    CompactProxySlots();
    lua_createtable(L, 0, 4);
    const int nLevel = GetLevelValue(0);
    int nActs = 0;
    lua_createtable(L, 0, 0);
    ForEachRecord(pTable, [&](const void* pRecord) {
        const BodyReader record(pRecord, kActivityRecordSize);
        if (record.I16(kMinLevelOffset) > nLevel)
            return;
        const std::string strName = record.Text(kActNameOffset, kActNameWidth);
        lua_pushlstring(L, strName.data(), strName.size());
        // Act and StartedAct are indexed from 0, so scripts use nAct to know how many activities
        // there are.
        lua_rawseti(L, -2, nActs++);
    });
    lua_setfield(L, -2, "Act");
    m_pScript->SetNumberField(L, "nAct", nActs, -1);
    int nRunning = 0;
    lua_createtable(L, kProxySlotCount, 0);
    for (int i = 0; i < kProxySlotCount; ++i) {
        const stActStunt& slot = m_ProxySlots[i];
        nRunning += slot.bRunning ? 1 : 0;
        lua_createtable(L, 0, 5);
        m_pScript->SetStringField(L, "szActName", slot.szName, -1);
        const std::pair<const char*, uint8_t> kFlags[] = {
            {"bDoubleXP", slot.bDoubleXP},
            {"bRepeatExe", slot.bRepeat},
            {"bCanAcce", slot.bCanSpeedUp},
            {"bDoing", slot.bRunning},
        };
        for (const auto& [szKey, uFlag] : kFlags) {
            lua_pushboolean(L, uFlag);
            lua_setfield(L, -2, szKey);
        }
        lua_rawseti(L, -2, i);
    }
    lua_setfield(L, -2, "StartedAct");
    const int nUsable = GetVipLevelInfo(kInfoProxySlots, GetLevelValue(1));
    // For example, 3 running slots with 2 usable gives 3, so every running slot stays visible.
    m_pScript->SetNumberField(L, "nSubNumb", nRunning > nUsable ? nRunning : nUsable, -1);
    return 1;
}

void CZK7VIP::UpdateProxySlots(int nElapsedMs)
{
    if (m_pGameUI == nullptr)
        return;
    for (int i = 0; i < kProxySlotCount; ++i)
        if (m_ProxySlots[i].bRunning)
            UpdateProxySlot(i, nElapsedMs);
}

// A null countdown text means no display update. Once nTimeLeft is below 1, the slot is polled
// once a second. Otherwise the countdown is resynced to nEndTime, and the price is clamped to the
// range 0 to INT32_MAX for the UI.
void CZK7VIP::UpdateProxySlot(int nSlot, int nElapsedMs)
{
    stActStunt& slot = m_ProxySlots[nSlot];
    const char* szText = CountDownText(slot.nTimeLeft, nElapsedMs);
    if (szText == nullptr) {
        // A finished proxy is asked after once a second until the server ends or restarts it.
        if (slot.nTimeLeft < 1 && PollSecondBegins(slot.nPollMs, nElapsedMs))
            SendProxyRequest(2, nSlot);
        return;
    }
    const int64_t nNow = GetServerTime();
    const int64_t nLeft = slot.nEndTime - nNow;
    // Speed-up is switched off once, when less than 1860 s remain, and the UI gets the event a
    // single time.
    if (slot.bCanSpeedUp && nLeft < kSpeedUpLimit) {
        slot.bCanSpeedUp = 0;
        FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, %d", 10, nSlot, 0);
    }
    // In the last 10 s the local countdown runs alone, without being resynced to nEndTime.
    if (nLeft > 10)
        slot.nTimeLeft = ClampMs(nLeft * 1000);
    int64_t nPrice = GetSpeedUpPrice(slot, nNow);
    if (nPrice < 0)
        nPrice = 0;
    FireUIEvent(m_pGameUI, kVipTextEvent, "%d, %d, '%s', %d", 1, nSlot, szText,
                nPrice > INT32_MAX ? INT32_MAX : static_cast<int>(nPrice));
}
