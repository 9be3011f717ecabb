// Monotonic clock and sleeps of the host.
#pragma once
#include <cstdint>

// Microseconds on a monotonic clock with an arbitrary origin.
int64_t Host_ClockMicroseconds();
// Blocks the calling thread for about the given time (nothing for <= 0).
void Host_SleepMicroseconds(int64_t us);
