#include "Platform/Timer.h"

#include "Host/Host_Clock.h"
#include "Platform/MessagePump.h"

namespace {
// The clock and sleep in use (the host's unless a test set its own), the
// time the run started, and the margin a wait spins rather than sleeps.
struct TimerState {
    TimerClockFn clock = &Host_ClockMicroseconds;
    TimerSleepFn sleep = &Host_SleepMicroseconds;
    int64_t start = 0;
    int64_t sleepMargin = Host_DefaultSleepMargin();
};

constinit TimerState s_timer;
} // namespace

void Timer_SetSource(TimerClockFn clock, TimerSleepFn sleep)
{
    s_timer.clock = clock ? clock : &Host_ClockMicroseconds;
    s_timer.sleep = sleep ? sleep : &Host_SleepMicroseconds;
}

void Timer_Init()
{
    s_timer.start = s_timer.clock();
}

int64_t Timer_GetMicroseconds()
{
    return s_timer.clock() - s_timer.start;
}

void Timer_SetSleepMargin(int64_t milliseconds)
{
    s_timer.sleepMargin = milliseconds;
}

int64_t Timer_GetSleepMargin()
{
    return s_timer.sleepMargin;
}

uint32_t Timer_Wait(int64_t t)
{
    if (t <= 0) return 0;
    if (t > 2999999) t = 3000000;
    const int64_t start = Timer_GetMicroseconds();

    // Sleep through the bulk of the wait, leaving the margin to the spin so
    // that a late wake-up of the system sleep does not make the frame late.
    int64_t coarseMs = (t - s_timer.sleepMargin * 1000) / 1000;
    if (coarseMs < 0) coarseMs = 0;
    if (coarseMs != 0) s_timer.sleep(coarseMs * 1000);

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
