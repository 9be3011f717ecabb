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

// How often, in microseconds, the spin of a wait takes the host's events
// after the first time.
constexpr int64_t kPumpInterval = 250;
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

    // The spin takes the host's waiting events as it begins and then only
    // as often as new ones can come in, not at every clock reading: a pump
    // costs far more than a reading, and two readings lie microseconds apart.
    MessagePump_Process();
    int64_t now = Timer_GetMicroseconds();
    int64_t pumped = now;
    while (now >= start && now < start + t) {
        if (now - pumped >= kPumpInterval) {
            MessagePump_Process();
            pumped = now;
        }
        now = Timer_GetMicroseconds();
    }
    return uint32_t(uint64_t(now));
}

void Timer_Sleep(int64_t microseconds)
{
    Timer_Wait(microseconds);
}
