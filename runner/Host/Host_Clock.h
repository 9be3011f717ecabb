// Monotonic clock and sleeps of the host.
#pragma once
#include <cstdint>

// Microseconds on a monotonic clock with an arbitrary origin.
int64_t Host_ClockMicroseconds();
// Blocks the calling thread for about the given time (nothing for <= 0).
void Host_SleepMicroseconds(int64_t us);
// The part of a frame wait, in whole milliseconds, to spin on the clock
// rather than sleep, so that a sleep that wakes late does not make the frame
// late: as much as this host's sleep oversleeps, rounded up. The sleep wakes
// late by its timer slack (50 us) plus the scheduler's latency: tens of
// microseconds on an idle machine, rarely near a millisecond. One
// millisecond, the smallest margin there is, covers it; a longer margin only
// spins the processor for nothing. (A constant: a record that starts with it
// is set before any code runs.)
constexpr int64_t Host_DefaultSleepMargin()
{
    return 1;
}
