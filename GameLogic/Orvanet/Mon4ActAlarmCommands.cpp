/*
 * Serves the alarm panel's Lua calls: RunAlarmCommand reads a command number from argument 1 and
 * routes it to a helper that reads the current date, lists one weekday's alarms, or edits the
 * alarm set. Times are kept as the hour times 100 plus the minute. Deleting, shifting, adding and
 * switching each end with SaveAlarmFile, while acknowledging only marks the unit in memory.
 * Commands 1, 2 and 10 push their own result, and every other command leaves nil as the single
 * return value.
 */
#include "GameLogic/Orvanet/Mon4Act.h"

#include <algorithm>
#include <cstdio>
#include "IGameUI.h"
#include "IRemindSystem.h"
#include "GameLogic/Shared/GbkText.h"
#include "GameLogic/Shared/LuaArgs.h"
#include "GameLogic/Shared/UIEvent.h"

namespace {
constexpr int kAlarmUIEvent = 584;
constexpr int kMaxPerWeekday = 36;
constexpr int kAddArgCount = 11;
const char* const kWeekdayNames[7] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};

// A day's minute moved by five, wrapping within the same weekday.
int ShiftedTime(int nTime, bool bLater)
{
    // The HHMM value becomes minutes of the day so the five-minute step can wrap: 2358 shifted
    // later is 1438 minutes, which is not below 1435, so it becomes 3 and returns 3 (00:03); 0002
    // shifted earlier becomes 1437 and returns 2357.
    int nMinutes = nTime / 100 * 60 + nTime % 100;
    if (bLater)
        nMinutes = nMinutes < 1435 ? nMinutes + 5 : nMinutes - 1435;
    else
        nMinutes = nMinutes > 4 ? nMinutes - 5 : nMinutes + 1435;
    return nMinutes / 60 * 100 + nMinutes % 60;
}

// Orders by status first and then by time, so ListAlarms groups alarms of equal status and shows
// each group in time order.
bool CompareAlarms(const stAlarmUnit* pLeft, const stAlarmUnit* pRight)
{
    if (pLeft->nStatus != pRight->nStatus)
        return pLeft->nStatus < pRight->nStatus;
    return pLeft->nTime < pRight->nTime;
}
}  // namespace

int CMon4Act::RunAlarmCommand(lua_State* L)
{
    switch (LuaArgInt(L, 1)) {
    case 1: return PushNowTable(L);
    case 2: return ListAlarms(L, LuaArgInt(L, 2));
    case 3: DeleteAlarm(LuaArgInt(L, 2)); break;
    case 4: ShiftAlarm(LuaArgInt(L, 2), true); break;
    case 5: ShiftAlarm(LuaArgInt(L, 2), false); break;
    case 6: AddAlarmsFromUI(L); break;
    case 7: NextReminder(); break;
    case 8: AckAlarm(LuaArgInt(L, 2), LuaArgInt(L, 3)); break;
    case 9: SetAlarmSwitch(LuaArgInt(L, 2)); break;
    case 10:
        lua_pushinteger(L, m_nAlarmSwitch);
        return 1;
    default: break;
    }
    // Reached by unknown commands and by the commands that have no value to return.
    lua_pushnil(L);
    return 1;
}

int CMon4Act::PushNowTable(lua_State* L)
{
    IScript* pScript = m_pGameUI ? m_pGameUI->GetScript() : nullptr;
    if (pScript == nullptr) {
        lua_pushnil(L);
        return 1;
    }
    stDateTime now;
    now.SetNow();
    // nWDay counts from Sunday as 0, like tm_wday.
    lua_createtable(L, 0, 7);
    const struct { const char* szKey; int nValue; } kFields[] = {
        {"nYear", now.nYear}, {"nMon", now.nMon}, {"nDay", now.nDay}, {"nHour", now.nHour},
        {"nMin", now.nMin},   {"nSec", now.nSec}, {"nWDay", now.ToTm().tm_wday},
    };
    for (const auto& field : kFields)
        pScript->SetNumberField(L, field.szKey, field.nValue, -1);
    return 1;
}

int CMon4Act::ListAlarms(lua_State* L, int nWeekday)
{
    IScript* pScript = m_pGameUI ? m_pGameUI->GetScript() : nullptr;
    stDateTime day;
    // Weekday 7 stands for today; if today cannot be set, 7 stays out of range and nil is pushed.
    if (nWeekday == 7 && day.SetToday())
        nWeekday = day.ToTm().tm_wday;
    if (pScript == nullptr || nWeekday < 0 || nWeekday > 6 || !FindWeekDate(nWeekday, day)) {
        lua_pushnil(L);
        return 1;
    }
    std::vector<const stAlarmUnit*> listed;
    // Only alarms whose first computed time falls on the date FindWeekDate found for that weekday
    // are listed.
    for (const stAlarmUnit* pUnit : m_ActiveAlarms)
        if (pUnit != nullptr && IsAlarmActive(*pUnit) && DayKey(pUnit->stTimes[0]) == DayKey(day))
            listed.push_back(pUnit);
    std::stable_sort(listed.begin(), listed.end(), CompareAlarms);

    // The table holds one size field plus four fields per alarm, and the item keys are numbered
    // from 0.
    lua_createtable(L, 0, 1 + 4 * static_cast<int>(listed.size()));
    pScript->SetNumberField(L, "nSize", static_cast<int>(listed.size()), -1);
    char szKey[255];
    for (size_t i = 0; i < listed.size(); ++i) {
        const int n = static_cast<int>(i);
        std::snprintf(szKey, sizeof(szKey), "item%d_nIdxInVec", n);
        pScript->SetNumberField(L, szKey, listed[i]->nIndex, -1);
        std::snprintf(szKey, sizeof(szKey), "item%d_nAlarmTime", n);
        pScript->SetNumberField(L, szKey, listed[i]->nTime, -1);
        std::snprintf(szKey, sizeof(szKey), "item%d_nAlarmText", n);
        pScript->SetStringField(L, szKey, listed[i]->szText, -1);
        std::snprintf(szKey, sizeof(szKey), "item%d_nAlarmStatus", n);
        pScript->SetNumberField(L, szKey, listed[i]->nStatus, -1);
    }
    return 1;
}

void CMon4Act::DeleteAlarm(int nSlot)
{
    // An empty slot returns before the save, so the file is left as it was.
    if (AlarmAt(nSlot) == nullptr)
        return;
    RemoveAlarm(nSlot);
    SaveAlarmFile();
}

void CMon4Act::ShiftAlarm(int nSlot, bool bLater)
{
    stAlarmUnit* pUnit = UnitAt(nSlot);
    if (pUnit == nullptr || !IsAlarmActive(*pUnit))
        return;
    pUnit->nTime = ShiftedTime(pUnit->nTime, bLater);
    // The acknowledgement is cleared and the fire times are recomputed from the new time before
    // saving, so the stored times never keep the old minute.
    pUnit->nAckDate = 0;
    ComputeAlarmTimes(*pUnit);
    SaveAlarmFile();
}

int CMon4Act::CountActiveOnWeekday(int nWeekday)
{
    return static_cast<int>(std::count_if(m_ActiveAlarms.begin(), m_ActiveAlarms.end(), [&](stAlarmUnit* p) {
        return p != nullptr && p->nWeekday == nWeekday && IsAlarmActive(*p);
    }));
}

void CMon4Act::AddAlarmsFromUI(lua_State* L)
{
    // Argument layout: 1 the command, 2 to 8 the flags for Sunday to Saturday (1 chooses the day),
    // 9 the hour, 10 the minute, 11 the text.
    if (lua_gettop(L) != kAddArgCount)
        return;
    bool bChosen[7] = {};
    for (int nDay = 0; nDay < 7; ++nDay)
        bChosen[nDay] = LuaArgInt(L, 2 + nDay) == 1;
    const int nHour = LuaArgInt(L, 9);
    const int nMinute = LuaArgInt(L, 10);
    if (std::none_of(bChosen, bChosen + 7, [](bool b) { return b; }) || nHour < 0 || nHour > 23 || nMinute < 0 ||
        nMinute > 59 || !lua_isstring(L, 11))
        return;
    // Every chosen day is checked before any alarm is added, so one chosen day already holding 36
    // active alarms refuses the whole request and nothing is added.
    for (int nDay = 0; nDay < 7; ++nDay) {
        if (bChosen[nDay] && CountActiveOnWeekday(nDay) >= kMaxPerWeekday) {
            if (m_pRemind != nullptr)
                m_pRemind->ShowTipText(0, 55373, "%s %d", kWeekdayNames[nDay], kMaxPerWeekday);
            return;
        }
    }
    const char* szText = LuaArgText(L, 11);
    for (int nDay = 0; nDay < 7; ++nDay) {
        if (!bChosen[nDay])
            continue;
        stAlarmUnit unit;
        unit.nWeekday = nDay;
        // Each chosen day gets its own unit with the same time and text; 7:05 is stored as 705.
        unit.nTime = nHour * 100 + nMinute;
        CopyGbkText(unit.szText, sizeof(unit.szText), szText);
        AddAlarm(unit);
    }
    SaveAlarmFile();
    if (m_pRemind != nullptr)
        m_pRemind->ShowTip(55372, 0);
}

void CMon4Act::AckAlarm(int nSlot, int nSerial)
{
    stAlarmUnit* pUnit = UnitAt(nSlot);
    // The serial must match as well, so a stale serial leaves the unit unmarked.
    if (pUnit == nullptr || !IsAlarmActive(*pUnit) || pUnit->nSerial != nSerial)
        return;
    stDateTime today;
    today.SetToday();
    pUnit->nAckDate = DayKey(today);
}

void CMon4Act::SetAlarmSwitch(int nSwitch)
{
    m_nAlarmSwitch = nSwitch;
    // Pending reminders are dropped whatever the new value, and the UI then gets event 584 with
    // kind 2 and the new switch.
    m_ReminderQueue.clear();
    SaveAlarmFile();
    FireUIEvent(m_pGameUI, kAlarmUIEvent, "%d,%d", 2, nSwitch);
}
