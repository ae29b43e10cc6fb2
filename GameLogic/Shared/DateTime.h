#pragma once
#include <cstdint>
#include <ctime>
#include "ISync.h"

// A calendar time read as local standard time. The server clock it reads is
// one pointer for the whole library, the one the last module to initialise
// handed in; it is forgotten once every module that handed it has released.
struct stDateTime
{
    int nYear = 0;
    int nMon = 0;
    int nDay = 0;
    int nHour = 0;
    int nMin = 0;
    int nSec = 0;

    // Stores the library-wide server clock; always true.
    static bool SetClock(ISync* pClock);
    // A module that handed this clock in releases; the last one forgets it.
    static void ReleaseClock(ISync* pClock);

    void Clear() { *this = stDateTime(); }
    // Stores the six fields as given.
    stDateTime& Set(int nYear, int nMon, int nDay, int nHour, int nMin, int nSec);
    // The server clock's local date and time; false (unchanged) without a clock.
    bool SetNow();
    // As SetNow at 00:00:00.
    bool SetToday();
    bool FromTime(int32_t nSeconds);
    // The same for a count beyond 32 bits; false (unchanged) when local time cannot hold it.
    bool FromTime64(int64_t nSeconds);
    bool FromTimeKey(int nKey);
    // (year - 2000) * 100000000 + month * 1000000 + day * 10000 + hour * 100 + minute, wrapped to 32 bits.
    int MakeTimeKey() const;
    // Seconds since 1970 of the fields; 4294967295 for a date that cannot be converted.
    uint32_t ToTime() const;
    std::tm ToTm() const;
    // The weekday of the fields' date (0 = Sunday), worked out without the C library.
    int Weekday() const;
    bool IsEarlierThan(const stDateTime& other) const { return ToTime() < other.ToTime(); }
    bool IsLaterThan(const stDateTime& other) const { return other.ToTime() < ToTime(); }
    bool IsNotLaterThan(const stDateTime& other) const { return !IsLaterThan(other); }
    bool IsNotEarlierThan(const stDateTime& other) const { return !IsEarlierThan(other); }
    uint32_t DiffSeconds(const stDateTime& other) const;
    // Whole days between the two dates' local midnights, the time of day ignored; never negative.
    int DaysBetween(const stDateTime& other) const;
    // This date moved by n days at 00:00:00, into out.
    void AddDays(int nDays, stDateTime& out) const;
    stDateTime AddDaysCopy(int nDays) const;
    stDateTime& AddDaysAssign(int nDays);
    stDateTime SubDays(int nDays) const { return AddDaysCopy(-nDays); }
    // The first day of the clock's month with weekday w (0 = Sunday).
    bool SetFirstWeekdayOfMonth(int nWeekday);
};

constexpr uint32_t kInvalidTime = 4294967295u;

// The seconds of a server clock; 0 without one. Inline: modules ask it every frame.
inline int ServerSeconds(ISync* pSync)
{
    if (pSync == nullptr)
        return 0;
    int nSeconds = 0;
    int nMicroseconds = 0;
    pSync->GetServerTime(&nSeconds, &nMicroseconds);
    return nSeconds;
}
