// The platform clock: milliseconds and UTC calendar time, real or virtual.
#pragma once

#include <cstdint>

namespace tavplat {

// In virtual mode (headless runs) time only moves when Sleep is called, so scripted
// runs are deterministic and take no wall time. Switching resets the virtual clock.
void UseVirtualClock(bool on);
bool IsVirtualClock();

// Milliseconds since the clock started; wraps around after about 49.7 days.
uint32_t GetTickCount();
// Waits (real mode) or advances the virtual clock by ms.
void Sleep(uint32_t ms);

struct SystemTime {
    int year, month, day, dayOfWeek, hour, minute, second;
};
// UTC wall time; in virtual mode a fixed start (2001-01-01 00:00:00, a Monday) plus the
// virtual milliseconds.
SystemTime GetSystemTimeUtc();
// The same in the user's time zone (names of files the user saves); in virtual mode the
// same as GetSystemTimeUtc.
SystemTime GetSystemTimeLocal();

}  // namespace tavplat
