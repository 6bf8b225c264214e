/*
 * Gives a millisecond tick count, a sleep and the calendar time, either from the host or from a
 * virtual clock that moves only when Sleep is called, so Sleep never waits and each run sees the
 * same times.
 */
#include "platform/Clock.h"

#include <atomic>
#include <ctime>
#include <thread>

namespace tavplat {

namespace {

std::atomic<bool> g_virtual{false};
std::atomic<uint64_t> g_virtualMs{0};

// 2001-01-01 00:00:00 UTC: the fixed date a virtual clock starts from.
constexpr time_t kVirtualEpoch = 978307200;

uint64_t MonotonicMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

}  // namespace

void UseVirtualClock(bool on)
{
    g_virtual = on;
    // Switching either way restarts the virtual count at zero, which puts the virtual calendar
    // back at its start date.
    g_virtualMs = 0;
}

bool IsVirtualClock()
{
    return g_virtual;
}

uint32_t GetTickCount()
{
    return uint32_t(g_virtual ? g_virtualMs.load() : MonotonicMs());
}

void Sleep(uint32_t ms)
{
    if (g_virtual)
        g_virtualMs += ms;
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

SystemTime CalendarTime(bool local)
{
    time_t now = g_virtual ? kVirtualEpoch + time_t(g_virtualMs.load() / 1000) : time(nullptr);
    tm t{};
    // A virtual clock has no time zone, so its local time equals UTC.
    if (local && !g_virtual)
        localtime_r(&now, &t);
    else
        gmtime_r(&now, &t);
    return SystemTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday,
                      t.tm_hour,        t.tm_min,     t.tm_sec};
}

}  // namespace

SystemTime GetSystemTimeUtc()
{
    return CalendarTime(false);
}

SystemTime GetSystemTimeLocal()
{
    return CalendarTime(true);
}

}  // namespace tavplat
