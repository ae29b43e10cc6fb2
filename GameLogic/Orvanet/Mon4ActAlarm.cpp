/*
 * Keeps the activity panel's weekly alarm list. Units come from a pool capped at kAlarmSlots, are
 * placed in the first empty slot of m_ActiveAlarms and go back to a hole in m_FreeAlarms when
 * removed. The list loads from the alarm file, then merges table records whose schedule id is
 * above the stored highest id, and is saved back whole. ScanAlarms compares each active unit's
 * reminder times with now and queues reminders as they pass. The queue shows its front, and
 * NextReminder moves on to the next entry.
 */
#include "GameLogic/Orvanet/Mon4Act.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <span>
#include <utility>
#include <vector>
#include "IActorMgr.h"
#include "IFileSystem.h"
#include "IGameUI.h"
#include "IInfoSystem.h"
#include "IRemindSystem.h"
#include "IResourceMgr.h"
#include "StringDecoder.h"
#include "GameLogic/Orvanet/AlarmFile.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/HostAccess.h"
#include "GameLogic/Shared/HostTables.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kAlarmUIEvent = 584;
constexpr int kLevelAttr = 103;
constexpr int kSunday = 0;
constexpr int kMonday = 1;
constexpr intptr_t kReminderEventParam = static_cast<intptr_t>(0xa631be58u);
const char* const kAlarmNoticeWidget = DECODED("UI.gameui.AllGetSomethingDlg.AlarmNotice");

// Serials stay unique for the whole load; the scan remembers the weekday across module objects.
int s_nNextSerial = 1;
int s_nLastWeekday = -1;

// The weekdays a schedule names; empty or non-numeric pieces name none.
std::vector<int> ScheduleWeekdays(const std::string& strDays)
{
    std::vector<int> weekdays;
    size_t nStart = 0;
    while (nStart < strDays.size()) {
        size_t nEnd = strDays.find(',', nStart);
        if (nEnd == std::string::npos)
            nEnd = strDays.size();
        const std::string strPiece = strDays.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        char* pEnd = nullptr;
        // Only a leading number counts. For example, "1,3abc,x,7" yields {1, 3}: "x" converts
        // nothing and 7 is out of range.
        const long nDay = std::strtol(strPiece.c_str(), &pEnd, 10);
        if (pEnd != strPiece.c_str() && nDay >= 0 && nDay <= 6)
            weekdays.push_back(static_cast<int>(nDay));
    }
    return weekdays;
}
}  // namespace

void ResetAlarmLoadState()
{
    s_nNextSerial = 1;
    s_nLastWeekday = -1;
}

int stAlarmUnit::Reminders() const
{
    // For example, nRepeat 7 gives 5 reminders and -2 gives none, so stTimes and nState are never
    // indexed past their five entries.
    return std::clamp(nRepeat, 0, kMaxReminders);
}

int lua_Mon4Act_AlarmCommand(lua_State* L)
{
    CMon4Act* pModule = CMon4Act::GetSingletonPtr();
    // With no module object, nothing is pushed.
    return pModule ? pModule->RunAlarmCommand(L) : 0;
}

int lua_ResetAlarmInfo(lua_State*)
{
    if (CMon4Act* pModule = CMon4Act::GetSingletonPtr())
        pModule->ResetAlarms();
    return 0;
}

const stAlarmUnit* CMon4Act::AlarmAt(int nSlot) const
{
    // A slot outside 0..kAlarmSlots-1 reads as empty and is not an error.
    return nSlot >= 0 && nSlot < kAlarmSlots ? m_ActiveAlarms[nSlot] : nullptr;
}

stAlarmUnit* CMon4Act::UnitAt(int nSlot)
{
    return nSlot >= 0 && nSlot < kAlarmSlots ? m_ActiveAlarms[nSlot] : nullptr;
}

// A unit given back first, else a new one while fewer than the slots exist.
stAlarmUnit* CMon4Act::TakeFreeUnit()
{
    // Null entries are holes. Taking a unit leaves a hole in its place, and RemoveAlarm later
    // fills such a hole.
    auto itFree = std::find_if(m_FreeAlarms.begin(), m_FreeAlarms.end(), [](stAlarmUnit* p) { return p != nullptr; });
    if (itFree != m_FreeAlarms.end())
        return std::exchange(*itFree, nullptr);
    // The pool never grows past kAlarmSlots units. Once that many exist, only returned units can
    // be reused.
    if (m_AlarmPool.size() >= kAlarmSlots)
        return nullptr;
    return m_AlarmPool.emplace_back(std::make_unique<stAlarmUnit>()).get();
}

int CMon4Act::AddAlarm(const stAlarmUnit& source)
{
    // as many units as slots: a unit to spare means a slot to spare
    auto itSlot = std::find(m_ActiveAlarms.begin(), m_ActiveAlarms.end(), nullptr);
    // A unit is taken only when an empty slot exists, so a full list takes nothing from the pool.
    stAlarmUnit* pUnit = itSlot != m_ActiveAlarms.end() ? TakeFreeUnit() : nullptr;
    if (pUnit == nullptr)
        return -1;
    *pUnit = source;
    *itSlot = pUnit;
    // For example, filling slot 4 while m_nSlotsInUse is 2 raises it to 5. It never drops on
    // removal.
    m_nSlotsInUse = std::max(m_nSlotsInUse, static_cast<size_t>(itSlot - m_ActiveAlarms.begin()) + 1);
    // The slot and serial copied from source are overwritten, so a unit read from the file or
    // table gets its position here.
    pUnit->nIndex = static_cast<int>(itSlot - m_ActiveAlarms.begin());
    pUnit->nSerial = s_nNextSerial++;
    ComputeAlarmTimes(*pUnit);
    return pUnit->nIndex;
}

int CMon4Act::RemoveAlarm(int nSlot)
{
    stAlarmUnit* pUnit = UnitAt(nSlot);
    if (pUnit == nullptr)
        return -1;
    // The slot is cleared before its reminders are dropped from the queue. The returned number is
    // the unit's position in the free list.
    m_ActiveAlarms[nSlot] = nullptr;
    ForgetQueuedReminders(pUnit);
    auto itFree = std::find(m_FreeAlarms.begin(), m_FreeAlarms.end(), nullptr);
    if (itFree == m_FreeAlarms.end())
        return -1;
    *itFree = pUnit;
    return static_cast<int>(itFree - m_FreeAlarms.begin());
}

// A removed unit goes back to the pool and may carry another alarm soon, so
// its waiting reminders go with it. The front is already on screen; closing
// the dialog drops it.
void CMon4Act::ForgetQueuedReminders(const stAlarmUnit* pUnit)
{
    // With fewer than two entries there is nothing waiting besides the reminder already shown.
    if (m_ReminderQueue.size() < 2)
        return;
    m_ReminderQueue.erase(std::remove(m_ReminderQueue.begin() + 1, m_ReminderQueue.end(), pUnit), m_ReminderQueue.end());
}

int CMon4Act::CountAlarms() const
{
    return static_cast<int>(std::count_if(m_ActiveAlarms.begin(), m_ActiveAlarms.end(), [](stAlarmUnit* p) { return p != nullptr; }));
}

void CMon4Act::FreeAllAlarms()
{
    m_ReminderQueue.clear();
    std::fill(m_ActiveAlarms.begin(), m_ActiveAlarms.end(), nullptr);
    std::fill(m_FreeAlarms.begin(), m_FreeAlarms.end(), nullptr);
    // The pool is cleared only after both lists are emptied, so no list keeps a pointer to a
    // destroyed unit.
    m_AlarmPool.clear();
    m_nSlotsInUse = 0;
}

bool CMon4Act::IsAlarmActive(const stAlarmUnit& unit)
{
    IActor* pActor = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    // Level attribute 103 must reach nMinLevel. Without a main actor, every alarm counts as
    // inactive.
    return pActor != nullptr && pActor->GetAttr(kLevelAttr, 0) >= unit.nMinLevel && unit.bEnabled == 1;
}

// The date of the weekday in the current week, which runs from Monday to Sunday.
bool CMon4Act::FindWeekDate(int nWeekday, stDateTime& date)
{
    if (nWeekday < 0 || nWeekday > 6)
        return false;
    stDateTime today;
    if (!today.SetToday())
        return false;
    // For example, on a Thursday (tm_wday 4), stepping back 3 days finds Monday. Weekday 0
    // (Sunday) then adds (0+6)%7 = 6 days, and weekday 3 (Wednesday) adds 2.
    for (int nBack = 0; nBack < 7; ++nBack) {
        const stDateTime monday = today.SubDays(nBack);
        if (monday.ToTm().tm_wday == kMonday) {
            date = monday.AddDaysCopy((nWeekday + 6) % 7);
            return true;
        }
    }
    return false;
}

void CMon4Act::ComputeAlarmTimes(stAlarmUnit& unit)
{
    stDateTime day;
    if (!FindWeekDate(unit.nWeekday, day))
        return;
    // For example, nTime 1830 gives 18:30 and 705 gives 07:05.
    day.nHour = unit.nTime / 100;
    day.nMin = unit.nTime % 100;
    const int64_t nFirst = day.ToTime();
    for (int k = 0; k < unit.Reminders(); ++k) {
        // Intervals come from the file or the table: keep the sum in 64 bits and in the clock's range.
        const int64_t nInstant = nFirst + int64_t(k) * unit.nInterval * 60;
        unit.stTimes[k].FromTime(static_cast<int32_t>(std::clamp<int64_t>(nInstant, 0, INT32_MAX)));
    }
}

void CMon4Act::AddScheduleRecord(const BodyReader& record, int nId)
{
    int nHour = 0;
    int nMinute = 0;
    // Bytes 84..91 hold "H:M" text. For example, "7:5" stores nTime 705, while out-of-range or
    // malformed text drops the whole record.
    const std::string strTime = record.Text(84, 8);
    if (std::sscanf(strTime.c_str(), "%d:%d", &nHour, &nMinute) != 2 || nHour < 0 || nHour > 23 || nMinute < 0 ||
        nMinute > 59)
        return;
    // Each weekday named in bytes 68..83 makes its own alarm. For example, "1,5" adds two units
    // with the same schedule id.
    for (const int nWeekday : ScheduleWeekdays(record.Text(68, 16))) {
        stAlarmUnit unit;
        unit.nScheduleId = nId;
        unit.bEnabled = record.U8(92);
        unit.nRepeat = record.I8(93);
        unit.nInterval = record.I8(94);
        unit.nMinLevel = record.I16(95);
        record.CopyText(4, kAlarmTextSize, unit.szText, kAlarmTextSize);
        record.CopyText(97, kAlarmTextSize, unit.szText2, kAlarmTextSize);
        unit.nWeekday = nWeekday;
        unit.nTime = nHour * 100 + nMinute;
        // Disabled records are never stored, so a record enabled later is not picked up once
        // m_nMaxIndex has passed its id.
        if (unit.bEnabled == 1)
            AddAlarm(unit);
    }
}

void CMon4Act::MergeAlarmSchedule(int nMinId)
{
    ForEachRecord(m_pAlarmTable, [this, nMinId](const void* pRecord) {
        const BodyReader record = ReadRecord(m_pAlarmTable, pRecord);
        const int nId = record.I32(0);
        // The highest id is raised even for records that add nothing, such as ones with a bad
        // time, so they are not merged again.
        if (nId < nMinId)
            return;
        m_nMaxIndex = std::max(m_nMaxIndex, nId);
        AddScheduleRecord(record, nId);
    });
}

bool CMon4Act::AlarmFileExists()
{
    return m_pFileSystem != nullptr && m_pFileSystem->Exists(kAlarmFilePath, 3);
}

int CMon4Act::LoadAlarmFile()
{
    if (!AlarmFileExists())
        return -1;
    IFileStream* pStream = m_pFileSystem->Open(kAlarmFilePath, 1);
    if (pStream == nullptr)
        return -1;
    stAlarmFileHeader header;
    if (!ReadAlarmFileHeader(pStream, header)) {
        pStream->Close();
        return -1;
    }
    if (header.bHasSwitch)
        m_nAlarmSwitch = header.nSwitch;
    // Reading stops at the first record that fails. Records before it stay, and additions refused
    // by a full list are ignored.
    for (int i = 0; i < header.nCount; ++i) {
        stAlarmUnit unit;
        if (!ReadAlarmRecord(pStream, header.nVersion, unit))
            break;
        AddAlarm(unit);
    }
    pStream->Close();
    if (header.bHasMaxIndex) {
        m_nMaxIndex = header.nMaxIndex;
        // A stored highest id of INT_MAX leaves nothing newer to merge.
        if (header.nMaxIndex < INT_MAX)
            MergeAlarmSchedule(header.nMaxIndex + 1);
    } else {
        // A file without a stored highest id takes table records from id 33 on.
        MergeAlarmSchedule(33);
    }
    return 0;
}

int CMon4Act::SaveAlarmFile()
{
    if (m_pFileSystem == nullptr)
        return -1;
    // Inactive units are saved too: one above the player's level must still be
    // there when the player reaches it, since the merge never brings it back.
    std::vector<const stAlarmUnit*> saved;
    for (const stAlarmUnit* pUnit : m_ActiveAlarms)
        if (pUnit != nullptr)
            saved.push_back(pUnit);
    std::vector<uint8_t> image;
    // Only filled slots are written, in slot order. On reload AddAlarm packs them into the first
    // slots and gives them new serials.
    AppendAlarmFileHeader(image, m_nAlarmSwitch, static_cast<int>(saved.size()), m_nMaxIndex);
    for (const stAlarmUnit* pUnit : saved)
        AppendAlarmRecord(image, *pUnit);
    return WriteFileReplacing(m_pFileSystem, kAlarmFilePath, image) ? 0 : -1;
}

void CMon4Act::LoadAlarmsAtRoleReady()
{
    // A file that loads but holds no alarms is treated as missing. The list is rebuilt from the
    // whole table, saved, and the notice is shown.
    if (AlarmFileExists() && LoadAlarmFile() == 0 && CountAlarms() > 0)
        return;
    MergeAlarmSchedule(0);
    SaveAlarmFile();
    ShowWindow(kAlarmNoticeWidget, true);
}

void CMon4Act::ResetAlarms()
{
    // Empty slots return -1 here and are left as they are.
    for (int nSlot = 0; nSlot < kAlarmSlots; ++nSlot)
        RemoveAlarm(nSlot);
    MergeAlarmSchedule(0);
    SaveAlarmFile();
    ShowWindow(kAlarmNoticeWidget, true);
}

void CMon4Act::ScanAlarms()
{
    stDateTime now;
    if (!now.SetNow())
        return;
    // now is converted once for all the comparisons of the scan
    const uint32_t uNow = m_nSlotsInUse > 0 ? now.ToTime() : kInvalidTime;
    // This is true while a reminder time is still ahead.
    const auto isBefore = [uNow](const stDateTime& when) { return uNow < when.ToTime(); };
    // slots past the highest one ever used hold nothing
    for (stAlarmUnit* pUnit : std::span(m_ActiveAlarms).first(m_nSlotsInUse)) {
        if (pUnit == nullptr || !IsAlarmActive(*pUnit))
            continue;
        const int nReminders = pUnit->Reminders();
        for (int k = 0; k < nReminders; ++k) {
            if (isBefore(pUnit->stTimes[k])) {
                pUnit->nState[k] = 1;
                continue;
            }
            // A reminder is queued only when it passes from pending to passed. A reminder first
            // evaluated after its time (state 0) never fires, and neither does one acknowledged
            // today or one whose switch is off. The state becomes passed in every case, so a muted
            // reminder does not fire later.
            if (pUnit->nState[k] == 1 && pUnit->nAckDate != DayKey(now) && m_nAlarmSwitch == 1)
                QueueReminder(pUnit);
            pUnit->nState[k] = 2;
        }
        // For example, with nRepeat 3: before stTimes[0] gives 1, before stTimes[2] gives 0, and
        // otherwise 2.
        if (pUnit->nRepeat >= 1 && pUnit->nRepeat <= kMaxReminders) {
            if (isBefore(pUnit->stTimes[0]))
                pUnit->nStatus = 1;
            else if (isBefore(pUnit->stTimes[nReminders - 1]))
                pUnit->nStatus = 0;
            else
                pUnit->nStatus = 2;
        }
    }

    const int nWeekday = now.Weekday();
    // The rollover is seen only if this load scanned on a Sunday, since s_nLastWeekday starts at
    // -1. Times are then moved into the new Monday-to-Sunday week.
    if (nWeekday == kMonday && s_nLastWeekday == kSunday) {
        for (stAlarmUnit* pUnit : std::span(m_ActiveAlarms).first(m_nSlotsInUse)) {
            if (pUnit == nullptr)
                continue;
            ComputeAlarmTimes(*pUnit);
            // Monday 00:00 has passed before any scan of the new week could see it pending.
            if (pUnit->nWeekday == kMonday && pUnit->nTime == 0) {
                QueueReminder(pUnit);
                // Marked as passed so the next scan, which sees 00:00 already behind it, does not
                // queue this reminder again.
                pUnit->nState[0] = 2;
            }
        }
    }
    s_nLastWeekday = nWeekday;
}

// Queued before it is shown, so a script that closes the dialog at once
// drops this reminder and not the next one.
void CMon4Act::QueueReminder(stAlarmUnit* pUnit)
{
    m_ReminderQueue.push_back(pUnit);
    // Only an entry reaching an empty queue is shown at once. Later ones wait for NextReminder.
    if (m_ReminderQueue.size() == 1)
        ShowReminder(*pUnit);
}

void CMon4Act::ShowReminder(const stAlarmUnit& unit)
{
    SendEvent(4200, 16, kReminderEventParam, 0, 0, 0, false);
    if (m_pGameUI == nullptr)
        return;
    FireUIEvent(m_pGameUI, kAlarmUIEvent, "%d,%d,%d,'%s','%s'", 1, unit.nIndex, unit.nSerial, unit.szText, unit.szText2);
    char szNotice[260];
    // The chat notice carries only the first text and is cut to fit 260 bytes.
    std::snprintf(szNotice, sizeof(szNotice), "小闹钟提示：%s", unit.szText);
    if (m_pInfoSystem != nullptr)
        m_pInfoSystem->PrintNotice(szNotice);
}

void CMon4Act::NextReminder()
{
    if (m_ReminderQueue.empty())
        return;
    // The front is the reminder that was on screen. Once it is dropped, the next one, if any, is
    // shown.
    m_ReminderQueue.pop_front();
    if (!m_ReminderQueue.empty())
        ShowReminder(*m_ReminderQueue.front());
}
