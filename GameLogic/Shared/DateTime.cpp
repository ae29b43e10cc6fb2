/*
 * Implements stDateTime's conversions between the six fields and seconds through C library local
 * time, plus time keys, weekday arithmetic and day shifts. One static clock pointer with a holder
 * count serves the whole library. SetNow and SetToday read through it and fail without one. ToTime
 * maps unconvertible dates to kInvalidTime, and the comparisons and DiffSeconds build on it. Day
 * shifts work from local midnight in 32-bit seconds.
 */
#include "GameLogic/Shared/DateTime.h"

#include "ISync.h"

namespace {
// One clock for the whole library, kept while a module that handed it in is
// there: the host's clock goes with the host.
ISync* s_pClock = nullptr;
// Counts SetClock calls with the current clock. Setting A twice gives 2; then setting B gives 1.
int s_nClockHolders = 0;

void FromTm(const std::tm& tm, stDateTime& out)
{
    // tm counts years from 1900 and months from 0.
    out.nYear = tm.tm_year + 1900;
    out.nMon = tm.tm_mon + 1;
    out.nDay = tm.tm_mday;
    out.nHour = tm.tm_hour;
    out.nMin = tm.tm_min;
    out.nSec = tm.tm_sec;
}

std::tm LocalTm(int64_t nSeconds)
{
    const time_t t = static_cast<time_t>(nSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// mktime of the fields as local standard time.
int64_t MakeLocal(int nYear, int nMon, int nDay, int nHour, int nMin, int nSec)
{
    std::tm tm{};
    tm.tm_year = nYear - 1900;
    tm.tm_mon = nMon - 1;
    tm.tm_mday = nDay;
    tm.tm_hour = nHour;
    tm.tm_min = nMin;
    tm.tm_sec = nSec;
    // With tm_isdst forced to 0, mktime reads the fields as standard time even in a
    // daylight-saving period, and normalises out-of-range fields, so January 32 becomes February
    // 1.
    tm.tm_isdst = 0;
    return static_cast<int64_t>(std::mktime(&tm));
}

bool ReadClock(int32_t& nSeconds)
{
    if (s_pClock == nullptr)
        return false;
    int nSec = 0;
    int nMicro = 0;
    // Microseconds are dropped.
    s_pClock->GetServerTime(&nSec, &nMicro);
    nSeconds = nSec;
    return true;
}
}  // namespace

bool stDateTime::SetClock(ISync* pClock)
{
    if (pClock != s_pClock)
        s_nClockHolders = 0;
    s_pClock = pClock;
    if (pClock != nullptr)
        ++s_nClockHolders;
    return true;
}

void stDateTime::ReleaseClock(ISync* pClock)
{
    // A release for any other or a null clock does nothing. The pointer is cleared only when the
    // count reaches zero.
    if (pClock != nullptr && pClock == s_pClock && --s_nClockHolders == 0)
        s_pClock = nullptr;
}

stDateTime& stDateTime::Set(int nNewYear, int nNewMon, int nNewDay, int nNewHour, int nNewMin, int nNewSec)
{
    nYear = nNewYear;
    nMon = nNewMon;
    nDay = nNewDay;
    nHour = nNewHour;
    nMin = nNewMin;
    nSec = nNewSec;
    return *this;
}

bool stDateTime::SetNow()
{
    int32_t nSeconds = 0;
    if (!ReadClock(nSeconds))
        return false;
    return FromTime(nSeconds);
}

bool stDateTime::SetToday()
{
    if (!SetNow())
        return false;
    // Without a clock, SetNow has failed and the fields stay untouched.
    nHour = nMin = nSec = 0;
    return true;
}

bool stDateTime::FromTime(int32_t nSeconds)
{
    FromTm(LocalTm(nSeconds), *this);
    return true;
}

bool stDateTime::FromTime64(int64_t nSeconds)
{
    const time_t t = static_cast<time_t>(nSeconds);
    std::tm tm{};
    if (localtime_r(&t, &tm) == nullptr)
        return false;
    FromTm(tm, *this);
    return true;
}

bool stDateTime::FromTimeKey(int nKey)
{
    // Example: key 212250930 gives year 2 + 2000 = 2002, month 12, day 25, 09:30, seconds 0.
    nYear = nKey / 100000000 + 2000;
    nMon = nKey % 100000000 / 1000000;
    nDay = nKey % 1000000 / 10000;
    nHour = nKey % 10000 / 100;
    nMin = nKey % 100;
    nSec = 0;
    return true;
}

int stDateTime::MakeTimeKey() const
{
    // Years from 2022 do not fit: the key wraps, computed without signed overflow.
    const int64_t nKey = int64_t(nYear - 2000) * 100000000 + int64_t(nMon) * 1000000 + int64_t(nDay) * 10000 +
                         int64_t(nHour) * 100 + nMin;
    return static_cast<int>(static_cast<uint32_t>(nKey));
}

uint32_t stDateTime::ToTime() const
{
    const int64_t nTime = MakeLocal(nYear, nMon, nDay, nHour, nMin, nSec);
    // glibc converts dates before 1970; such dates stay unconvertible here.
    if (nTime < 0 || nTime > int64_t(UINT32_MAX))
        return kInvalidTime;
    return static_cast<uint32_t>(nTime);
}

std::tm stDateTime::ToTm() const
{
    return LocalTm(ToTime());
}

// Days since 1970-01-01 (a Thursday) of the proleptic Gregorian date.
int stDateTime::Weekday() const
{
    // Years start in March so the leap day ends the year, and an era of 400 years is 146097 days.
    // 719468 moves 0000-03-01 to 1970-01-01. Example: 1970-01-01 gives nDays 0, so (0 + 4) % 7 =
    // 4, Thursday.
    const int64_t nMarchYear = nYear - (nMon <= 2 ? 1 : 0);
    const int64_t nEra = (nMarchYear >= 0 ? nMarchYear : nMarchYear - 399) / 400;
    const int64_t nYearOfEra = nMarchYear - nEra * 400;
    const int64_t nDayOfYear = (153 * (nMon + (nMon > 2 ? -3 : 9)) + 2) / 5 + nDay - 1;
    const int64_t nDayOfEra = nYearOfEra * 365 + nYearOfEra / 4 - nYearOfEra / 100 + nDayOfYear;
    const int64_t nDays = nEra * 146097 + nDayOfEra - 719468;
    return static_cast<int>(((nDays + 4) % 7 + 7) % 7);
}

uint32_t stDateTime::DiffSeconds(const stDateTime& other) const
{
    // The unsigned difference read as signed, then made absolute: 100 against 160 gives -60,
    // returned as 60.
    const int32_t nDiff = static_cast<int32_t>(ToTime() - other.ToTime());
    return nDiff < 0 ? 0u - static_cast<uint32_t>(nDiff) : static_cast<uint32_t>(nDiff);
}

int stDateTime::DaysBetween(const stDateTime& other) const
{
    const int64_t nMine = MakeLocal(nYear, nMon, nDay, 0, 0, 0);
    const int64_t nOther = MakeLocal(other.nYear, other.nMon, other.nDay, 0, 0, 0);
    const int64_t nDiff = nMine < nOther ? nOther - nMine : nMine - nOther;
    // Both midnights are standard time, so whole days are exact multiples of 86400 and the
    // division truncates nothing.
    return static_cast<int>(nDiff / 86400);
}

void stDateTime::AddDays(int nDays, stDateTime& out) const
{
    const int64_t nMidnight = MakeLocal(nYear, nMon, nDay, 0, 0, 0);
    // 32-bit seconds, as the stored dates are
    const int32_t nMoved = static_cast<int32_t>(static_cast<uint32_t>(nMidnight) + static_cast<uint32_t>(nDays) * 86400u);
    FromTm(LocalTm(nMoved), out);
    out.nHour = out.nMin = out.nSec = 0;
}

stDateTime stDateTime::AddDaysCopy(int nDays) const
{
    stDateTime moved;
    AddDays(nDays, moved);
    return moved;
}

stDateTime& stDateTime::AddDaysAssign(int nDays)
{
    AddDays(nDays, *this);
    return *this;
}

bool stDateTime::SetFirstWeekdayOfMonth(int nWeekday)
{
    if (nWeekday < 0 || nWeekday > 6)
        return false;
    stDateTime first;
    // The month comes from the server clock, so this fails without one. Of days 1 to 7 one always
    // has the weekday, and on failure the fields stay as they were.
    if (!first.SetToday())
        return false;
    first.nDay = 1;
    for (int i = 0; i < 7; ++i) {
        const stDateTime day = first.AddDaysCopy(i);
        if (day.ToTm().tm_wday == nWeekday) {
            *this = day;
            return true;
        }
    }
    return false;
}
