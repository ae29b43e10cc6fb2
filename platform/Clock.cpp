/*
 * Time services that prefer the host's hooks when present. The tick count and wall time come from
 * the host or fall back to the system clocks, while Sleep, Yield and local time use the system
 * directly.
 */
#include <sched.h>
#include <time.h>

#include <cerrno>

#include "platform/Platform.h"

namespace platform {

namespace {
uint32_t MonotonicMilliseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    const uint64_t uMs = uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
    return static_cast<uint32_t>(uMs);  // wraps like the machine's tick count
}

using TickSource = uint32_t (*)();

TickSource FindTickSource()
{
    const host_hooks::stPlatformHooks* pHooks = GetHostHooks();
    return pHooks != nullptr && pHooks->pfnTickCount != nullptr ? pHooks->pfnTickCount : &MonotonicMilliseconds;
}
}  // namespace

// Modules read the tick every frame: the source is chosen once, as the hooks
// never change.
uint32_t GetTickCount()
{
    static const TickSource s_pfnSource = FindTickSource();
    return s_pfnSource();
}

int64_t GetWallTime()
{
    const host_hooks::stPlatformHooks* pHooks = GetHostHooks();
    if (pHooks != nullptr && pHooks->pfnWallTime != nullptr)
        return pHooks->pfnWallTime();
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // Returns seconds since the Unix epoch; the hooks are checked on every call, unlike the tick
    // source.
    return ts.tv_sec;
}

void Sleep(unsigned nMs)
{
    if (nMs == 0) {
        Yield();
        return;
    }
    // For example, 1500 ms becomes 1 s and 500,000,000 ns.
    timespec left{static_cast<time_t>(nMs / 1000), static_cast<long>(nMs % 1000) * 1000000L};
    // An interrupted sleep leaves the remaining time in left and resumes with it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void Yield()
{
    sched_yield();
}

SystemTime GetLocalTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    SystemTime st{};
    // tm counts years from 1900 and months from 0, and its day of week is 0 for Sunday.
    st.nYear = local.tm_year + 1900;
    st.nMonth = local.tm_mon + 1;
    st.nDayOfWeek = local.tm_wday;
    st.nDay = local.tm_mday;
    st.nHour = local.tm_hour;
    st.nMinute = local.tm_min;
    st.nSecond = local.tm_sec;
    // Milliseconds come from the same clock read as the seconds.
    st.nMilliseconds = static_cast<int>(ts.tv_nsec / 1000000);
    return st;
}

}  // namespace platform
