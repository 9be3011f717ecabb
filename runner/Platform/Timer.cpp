#include "Platform/Timer.h"

#include "Host/Host_Clock.h"
#include "Platform/MessagePump.h"

namespace {
TimerClockFn s_clock = &Host_ClockMicroseconds;
TimerSleepFn s_sleep = &Host_SleepMicroseconds;
int64_t s_start = 0;
int64_t s_sleepMargin = Host_DefaultSleepMargin();
} // namespace

void Timer_SetSource(TimerClockFn clock, TimerSleepFn sleep)
{
    s_clock = clock ? clock : &Host_ClockMicroseconds;
    s_sleep = sleep ? sleep : &Host_SleepMicroseconds;
}

void Timer_Init()
{
    s_start = s_clock();
}

int64_t Timer_GetMicroseconds()
{
    return s_clock() - s_start;
}

void Timer_SetSleepMargin(int64_t milliseconds)
{
    s_sleepMargin = milliseconds;
}

int64_t Timer_GetSleepMargin()
{
    return s_sleepMargin;
}

uint32_t Timer_Wait(int64_t t)
{
    if (t <= 0) return 0;
    if (t > 2999999) t = 3000000;
    const int64_t start = Timer_GetMicroseconds();

    // Sleep through the bulk of the wait, leaving the margin to the spin so
    // that a late wake-up of the system sleep does not make the frame late.
    int64_t coarseMs = (t - s_sleepMargin * 1000) / 1000;
    if (coarseMs < 0) coarseMs = 0;
    if (coarseMs != 0) s_sleep(coarseMs * 1000);

    int64_t now;
    for (;;) {
        MessagePump_Process();
        now = Timer_GetMicroseconds();
        if (now < start || now >= start + t) break;
    }
    return uint32_t(uint64_t(now));
}

void Timer_Sleep(int64_t microseconds)
{
    Timer_Wait(microseconds);
}
