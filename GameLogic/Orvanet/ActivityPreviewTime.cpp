// The preview board's countdowns: the next opening of an activity from the
// opening-time text of its record, in the server clock's local time.
#include <algorithm>
#include <cstdio>
#include <string>
#include "GameLogic/Orvanet/ActivityPreview.h"
#include "GameLogic/Shared/BodyReader.h"
#include "GameLogic/Shared/DateTime.h"
#include "IActorMgr.h"

namespace {
constexpr size_t kPeriodOffset = 2;
constexpr size_t kBeginOffset = 3;
constexpr size_t kBeginWidth = 48;
constexpr int kStatusActivity = 3244;

enum ePeriod
{
    kPeriodStatus = 0,
    kPeriodDaily = 1,
    kPeriodWeekly = 2,
    kPeriodMonthly = 3,
    kPeriodFirstWeekday = 4,
};

int WeekdayOf(const stDateTime& day)
{
    return day.ToTm().tm_wday;
}

stDateTime At(stDateTime day, int nHour, int nMin)
{
    day.nHour = nHour;
    day.nMin = nMin;
    day.nSec = 0;
    return day;
}

// The first day of the month containing `day` plus nMonths.
stDateTime FirstOfMonth(const stDateTime& day, int nMonths)
{
    stDateTime first = day;
    const int nMonthIndex = day.nMon - 1 + nMonths;
    first.nYear = day.nYear + nMonthIndex / 12;
    first.nMon = nMonthIndex % 12 + 1;
    first.nDay = 1;
    first.nHour = first.nMin = first.nSec = 0;
    return first;
}

// The first day from `day` on with the weekday; a week at most.
stDateTime NextWeekday(stDateTime day, int nWeekday)
{
    for (int i = 0; i < 7 && WeekdayOf(day) != nWeekday; ++i)
        day.AddDaysAssign(1);
    return day;
}

// A target that cannot be a calendar time counts as no countdown.
int SecondsUntil(const stDateTime& target, const stDateTime& now)
{
    if (target.ToTime() == kInvalidTime || now.ToTime() == kInvalidTime)
        return 0;
    return static_cast<int>(target.DiffSeconds(now));
}

// The week that starts on the next Monday (at least a day ahead).
stDateTime NextWeeksDay(const stDateTime& today, int nWeekday)
{
    return NextWeekday(NextWeekday(today.AddDaysCopy(1), 1), nWeekday);
}
}  // namespace

int CActivityPreview::GetRemainSeconds(int nType, int nState) const
{
    const BodyReader record = Record(nType);
    if (record.Empty())
        return 0;
    const std::string strBegin = record.Text(kBeginOffset, kBeginWidth);
    stDateTime now;
    stDateTime today;
    if (!now.SetNow() || !today.SetToday())
        return 0;
    int a = 0;
    int b = 0;
    int c = 0;
    switch (record.U8(kPeriodOffset)) {
    case kPeriodStatus:
        return GetStatusRemainSeconds(nType, nState);
    case kPeriodDaily:
        if (std::sscanf(strBegin.c_str(), "#%d:%d", &a, &b) != 2)
            return 0;
        return SecondsUntil(At(today.AddDaysCopy(1), a, b), now);
    case kPeriodWeekly:
        if (std::sscanf(strBegin.c_str(), "#%d:%d:%d", &a, &b, &c) != 3 || a % 7 < 0)
            return 0;
        return SecondsUntil(At(NextWeeksDay(today, a % 7), b, c), now);
    case kPeriodMonthly: {
        if (std::sscanf(strBegin.c_str(), "#%d:%d:%d", &a, &b, &c) != 3 || a < 1 || a > 31)
            return 0;
        stDateTime target = FirstOfMonth(today, 1);
        target.nDay = a;
        return SecondsUntil(At(target, b, c), now);
    }
    case kPeriodFirstWeekday: {
        if (std::sscanf(strBegin.c_str(), "#%d:%d:%d", &a, &b, &c) != 3 || a < 0 || a > 6)
            return 0;
        stDateTime first;
        if (!first.SetFirstWeekdayOfMonth(a))
            return 0;
        stDateTime target = At(first, b, c);
        if (!now.IsEarlierThan(target))
            target = At(NextWeekday(FirstOfMonth(today, 1), a), b, c);
        return SecondsUntil(target, now);
    }
    default:
        return 0;
    }
}

// Type 0 runs on the player's status 3244: its time left, or the rest of the day.
int CActivityPreview::GetStatusRemainSeconds(int nType, int nState) const
{
    IActor* pMain = m_pActorMgr ? m_pActorMgr->GetMainActor() : nullptr;
    IStatusList* pStatuses = pMain ? pMain->GetStatusList() : nullptr;
    if (nType != 0 || pStatuses == nullptr)
        return 0;
    stDateTime now;
    stDateTime today;
    if (!now.SetNow() || !today.SetToday())
        return 0;
    const int nToMidnight = SecondsUntil(today.AddDaysCopy(1), now);
    IStatus* pStatus = pStatuses->FindStatus(kStatusActivity);
    if (pStatus == nullptr)
        return nToMidnight;
    const int nStatusSeconds = std::max(0, pStatus->GetRemainTime() / 1000);
    return nState == 2 ? std::max(nToMidnight, nStatusSeconds) : nStatusSeconds;
}
