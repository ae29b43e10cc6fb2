/*
 * Holds the activity's fixed sign-in and exam dates as constants built at load, and turns a moment
 * into the week's experience coefficient, which lua_GetExpCoeff hands to Lua.
 */
#include "GameLogic/Orvanet/Mon4ActCalendar.h"

#include <lua.hpp>

namespace {
constexpr int kWorkdays = 5;
constexpr float kWorkdayCoeffs[kWorkdays] = {0.6f, 0.9f, 0.6f, 0.9f, 1.0f};

stDateTime Date(int nYear, int nMon, int nDay, int nHour = 0)
{
    return stDateTime().Set(nYear, nMon, nDay, nHour, 0, 0);
}

stExamSession Session(const stDateTime& day)
{
    // A session runs from 19:00 to 21:00 on its own day.
    stExamSession session{day, day};
    session.stStart.nHour = 19;
    session.stEnd.nHour = 21;
    return session;
}

// The last four sessions fall weekly from August 5.
stExamSession WeeklySession(int nWeek)
{
    return Session(Date(2012, 8, 5).AddDaysCopy(7 * nWeek));
}

// The boost runs over the turn of July and August, in any year.
bool IsBoostDay(const stDateTime& now)
{
    return (now.nMon == 7 && (now.nDay <= 7 || now.nDay >= 29)) || now.nMon == 8;
}
}  // namespace

// Built in this order at load; the end dates count their first day in.
const stDateTime stSignBegin = Date(2013, 7, 4);
const stDateTime stRepSignBegin = Date(2013, 7, 5);
// Adding the day count and taking one off makes the end the last counted day, with the begin as
// day one; each end reads a begin defined above it.
const stDateTime stRepSignEnd = stRepSignBegin.AddDaysCopy(kRepSignDays).SubDays(1);
const stDateTime stSignEnd = stSignBegin.AddDaysCopy(kSignDays).SubDays(1);
const stExamSession stExamSessions[kExamSessionCount] = {
    Session(Date(2012, 7, 22)), Session(Date(2012, 7, 29)), WeeklySession(0),
    WeeklySession(1),           WeeklySession(2),           WeeklySession(3),
};

const stDateTime stExamFirstDay = Date(2012, 7, 19);
const stDateTime stExamOverDay = Date(2012, 8, 31);

float ExpCoeffAt(const stDateTime& now)
{
    float coeffs[kWorkdays];
    float fFull = 9.0f;
    const bool bBoost = IsBoostDay(now);
    for (int i = 0; i < kWorkdays; ++i)
        coeffs[i] = bBoost ? kWorkdayCoeffs[i] + 0.2f : kWorkdayCoeffs[i];
    if (bBoost)
        fFull = 10.0f;

    const int nWeekday = now.ToTm().tm_wday;
    const int nDay = nWeekday == 0 ? 7 : nWeekday - 1;  // Monday 0 ... Friday 4, Saturday 5, Sunday 7
    // Saturday and Sunday both return the full value, 9 outside a boost and 10 in one.
    if (nDay >= kWorkdays)
        return fFull;
    float fBase = 5.0f;
    // The base adds the coefficients of the workdays already gone, then the current day's share by
    // hour: Wednesday at 12:00 outside a boost is 5 + 0.6 + 0.9 + 12 × 0.6 / 24 = 6.8.
    for (int i = 0; i < nDay; ++i)
        fBase += coeffs[i];
    // Days 4 and 5 of July replace the accumulated base with fixed values, though the hourly share
    // is still added.
    if (now.nMon == 7 && now.nDay == 4)
        fBase = 5.0f;
    else if (now.nMon == 7 && now.nDay == 5)
        fBase = 7.0f;
    return fBase + static_cast<float>(now.nHour) * coeffs[nDay] / 24.0f;
}

int lua_GetExpCoeff(lua_State* L)
{
    stDateTime now;
    now.SetNow();
    lua_pushnumber(L, static_cast<lua_Number>(ExpCoeffAt(now)));
    return 1;
}
