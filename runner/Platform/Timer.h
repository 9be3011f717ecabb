// The microsecond clock that all timing of the runner uses, the frame wait
// (a coarse sleep followed by spinning on the clock while pumping messages)
// and plain sleeps.
#pragma once
#include <cstdint>

// Source of raw clock readings and of the coarse sleep; tests replace them.
using TimerClockFn = int64_t (*)();
using TimerSleepFn = void (*)(int64_t microseconds);

// Replaces the clock and sleep (null restores the host's); call Timer_Init after.
void Timer_SetSource(TimerClockFn clock, TimerSleepFn sleep);
void Timer_Init();
// Microseconds since Timer_Init.
int64_t Timer_GetMicroseconds();
// Waits for the given time (at most three seconds); returns the low 32 bits
// of the last clock reading.
uint32_t Timer_Wait(int64_t microseconds);
void Timer_Sleep(int64_t microseconds);

// The part of a wait, in milliseconds, that is spun rather than slept; the
// default is the host's (Host_DefaultSleepMargin).
void Timer_SetSleepMargin(int64_t milliseconds);
int64_t Timer_GetSleepMargin();
