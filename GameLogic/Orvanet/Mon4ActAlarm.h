#pragma once
#include <cstddef>
#include "GameLogic/Shared/DateTime.h"

struct lua_State;

constexpr int kAlarmSlots = 1000;
constexpr int kMaxReminders = 5;
constexpr int kAlarmTextSize = 64;
// Bytes of a table-104 schedule record that are read: up to the first byte
// of the second text, which the record's end may cut.
constexpr size_t kScheduleReadSize = 98;

// One weekly alarm: a weekday, a time of day and up to five reminders.
struct stAlarmUnit
{
    int nScheduleId = -1;  // the table-104 schedule it came from; -1 for a player alarm
    int nWeekday = 0;      // 0 Sunday ... 6 Saturday
    int nTime = 0;         // hour * 100 + minute
    char szText[kAlarmTextSize] = {};
    int nRepeat = 3;
    int nInterval = 5;  // minutes between reminders
    unsigned char bEnabled = 1;
    int nMinLevel = 1;
    int nAckDate = 0;  // year * 10000 + month * 100 + day of the last acknowledgement
    int nState[kMaxReminders] = {};  // 0 not evaluated, 1 pending, 2 passed
    stDateTime stTimes[kMaxReminders];
    int nStatus = 3;  // 1 before the first reminder, 0 between, 2 after the last, 3 not evaluated
    int nIndex = -1;
    int nSerial = 0;
    char szText2[kAlarmTextSize] = {};

    // The reminders in use: nRepeat limited to 0..5.
    int Reminders() const;
};

// A day as nAckDate stores it: year * 10000 + month * 100 + day.
inline int DayKey(const stDateTime& date)
{
    return date.nYear * 10000 + date.nMon * 100 + date.nDay;
}

// The alarm list's state kept for the whole load of the library, as at load
// (for tests, which load it once for many module objects).
void ResetAlarmLoadState();

// Script functions of the alarm list.
int lua_Mon4Act_AlarmCommand(lua_State* L);
int lua_ResetAlarmInfo(lua_State* L);
