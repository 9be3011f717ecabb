#include "Host/Host_Clock.h"

#include <cerrno>
#include <time.h>

int64_t Host_ClockMicroseconds()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void Host_SleepMicroseconds(int64_t us)
{
    if (us <= 0) return;
    // To a deadline on the monotonic clock, so that a signal that interrupts
    // the sleep does not stretch it when it is resumed.
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    deadline.tv_sec += time_t(us / 1000000);
    deadline.tv_nsec += long((us % 1000000) * 1000);
    if (deadline.tv_nsec >= 1000000000L) {
        deadline.tv_nsec -= 1000000000L;
        ++deadline.tv_sec;
    }
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}
