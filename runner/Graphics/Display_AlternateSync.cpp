/*
 * Paces frames under vertical sync by sleeping for part of the frame before the present.
 * Display_AlternateSyncWait takes the refresh period from the first adapter, asks
 * AlternateSync_Wait for a sleep, then lets AlternateSync_Presented store the time and the new
 * drift for the next frame. Times are in microseconds.
 */
#include "Graphics/Display_AlternateSync.h"

#include <algorithm>

#include "Graphics/Display_Adapters.h"
#include "Graphics/Display_State.h"
#include "Platform/Timer.h"

namespace {

// The presentation clock and the game's frame rate it paces.
struct AlternateSyncState {
    AlternateSyncClock clock;
    double frameRate = 60.0;
};

AlternateSyncState s_sync;

double RefreshPeriod()
{
    const std::vector<AdapterRecord>& adapters = Display_GetAdapters();
    if (adapters.empty() || adapters[0].desktopRefreshRate <= 0) return 16666.667;
    const double period = 1e6 / adapters[0].desktopRefreshRate;
    // An interlaced mode halves the period: 30 Hz gives 16666.67 instead of 33333.33.
    return adapters[0].interlaced ? period / 2 : period;
}
} // namespace

int64_t AlternateSync_Wait(const AlternateSyncClock& clock, int64_t now, int64_t frameTime, double period)
{
    const int64_t last = clock.lastPresent < 0 ? now : clock.lastPresent;
    const int64_t elapsed = now - last;
    if (elapsed - clock.drift >= frameTime) return 0;
    // The sleep ends nine tenths of a refresh early: with a frame time of 33333, a period of
    // 16666.667, 5000 elapsed and no drift it is about 33333 - 15000 - 5000 = 13333.
    const double wait = double(frameTime) - 0.9 * period - double(elapsed) + double(clock.drift);
    return int64_t(std::clamp(wait, 0.0, 1000000.0));
}

void AlternateSync_Presented(AlternateSyncClock& clock, int64_t now, int64_t frameTime, double period)
{
    const int64_t previous = clock.lastPresent;
    clock.lastPresent = now;
    if (previous < 0) return;
    const int64_t p = int64_t(period);
    // Short frames raise the drift and long ones lower it, by at most one refresh either way, so
    // one long stall is not made up over many frames.
    clock.drift = std::clamp(clock.drift + frameTime - (now - previous), -p, p);
}

void Display_SetFrameRate(double framesPerSecond)
{
    // Zero, negative and not-a-number rates are ignored, so the frame time never divides by 0.
    if (framesPerSecond > 0) s_sync.frameRate = framesPerSecond;
}

void Display_AlternateSyncWait()
{
    const DisplayState& d = Display_GetState();
    if (!d.alternateSync || !d.vsync || d.resetCountdown == 1) return;
    const double period = RefreshPeriod();
    const int64_t frameTime = int64_t(1e6 / s_sync.frameRate);
    // The raster-status spin for the last tenth of a refresh has no
    // counterpart here: the swap itself waits for the refresh.
    const int64_t wait = AlternateSync_Wait(s_sync.clock, Timer_GetMicroseconds(), frameTime, period);
    if (wait > 0) Timer_Sleep(wait);
    AlternateSync_Presented(s_sync.clock, Timer_GetMicroseconds(), frameTime, period);
}

void Display_ResetAlternateSync()
{
    s_sync = AlternateSyncState{};
}
