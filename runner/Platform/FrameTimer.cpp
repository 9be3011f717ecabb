#include "Platform/FrameTimer.h"

#include <algorithm>

#include "Platform/Timer.h"
#include "Platform/WholeNumber.h"

namespace {

// A day, in microseconds.
constexpr int64_t kLongestFrame = int64_t(86400) * 1000000;

} // namespace

void FrameTimer::Reset()
{
    accumulated = 0;
    lastDelta = 0;
    paused = 0;
    lastTime = targetRate > 0.0 ? Timer_GetMicroseconds() : 0;
}

void FrameTimer::SetFps(double rate)
{
    targetRate = rate;
    Reset();
}

void FrameTimer::Update()
{
    int64_t newTime;
    if (targetRate > 0.0)
        // A rate so small that a frame would last longer than the clock's
        // range (a damaged game speed) takes the longest frame the clock
        // can add.
        newTime = lastTime + std::min(WholeNumber_Int64(1000000.0 / targetRate), kLongestFrame);
    else
        newTime = Timer_GetMicroseconds();
    lastDelta = newTime - lastTime;
    if (!paused) accumulated += lastDelta;
    lastTime = newTime;
}

double FrameTimer::GetFps() const
{
    if (targetRate > 0.0) return targetRate;
    if (lastDelta > 0) return 1000000.0 / double(lastDelta);
    return 30.0;
}
