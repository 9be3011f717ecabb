// Monotonic clock and sleeps of the host.
#pragma once
#include <cstdint>

// Microseconds on a monotonic clock with an arbitrary origin.
int64_t Host_ClockMicroseconds();
// Blocks the calling thread for about the given time (nothing for <= 0).
void Host_SleepMicroseconds(int64_t us);
// The part of a frame wait, in whole milliseconds, to spin on the clock
// rather than sleep, so that a sleep that wakes late does not make the frame
// late: as much as this host's sleep oversleeps, rounded up.
int64_t Host_DefaultSleepMargin();
