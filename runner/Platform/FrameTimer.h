// A frame timer: the game speed of newer-format games (the game timer) and
// the timers of room layers. With a rate it advances by exactly one frame
// period per update; without one it follows the clock.
#pragma once
#include <cstdint>

class FrameTimer {
public:
    void Reset();
    void SetFps(double rate);
    void Update();
    double GetFps() const;

    int64_t accumulated = 0;   // microseconds summed while not paused
    int64_t lastTime = 0;      // clock at the last update (0 without a rate)
    uint8_t paused = 0;
    double targetRate = 0.0;   // frames per second; 0 or less: none
    int64_t lastDelta = 0;     // microseconds between the last two updates
};
