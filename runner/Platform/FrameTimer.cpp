#include "Platform/FrameTimer.h"

#include "Platform/Timer.h"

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
        newTime = lastTime - int64_t((1.0 / targetRate) * -1000000.0);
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
