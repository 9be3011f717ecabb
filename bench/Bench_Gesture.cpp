// One gesture frame with ten touches held long enough that every track's
// sample ring is full: the tracks are sampled, ten drags and the pair tests
// of pinch and rotation (45 pairs, each walking up to 63 samples) run.
#include <benchmark/benchmark.h>

#include "Archive/GameHeader.h"
#include "IO/Gesture.h"
#include "IO/Input_State.h"
#include "Platform/Timer.h"

namespace {
int64_t s_clock = 1000000;
int64_t Clock()
{
    return s_clock;
}
void Sleep(int64_t us)
{
    s_clock += us;
}
} // namespace

static void BM_GestureFrameTenTouchesFullRings(benchmark::State& state)
{
    Archive_SetNewerFormat(true);
    Timer_SetSource(&Clock, &Sleep);
    Timer_Init();
    IO_InitState();
    IO_Update(); // the first update seeds the message copy
    for (int d = 0; d < 10; ++d) IO_OnTouchDown(d, 50 + 60 * d, 200);
    // Each touch wobbles a pixel a frame, so nothing moves far enough for a
    // pinch and the drags keep sending dragging events.
    int frame = 0;
    auto step = [&frame] {
        for (int d = 0; d < 10; ++d) IO_OnTouchMove(d, 50 + 60 * d + (frame & 1), 200);
        ++frame;
        IO_Update();
        Gesture_ProcessFrame();
        s_clock += 16667;
    };
    for (int k = 0; k < 80; ++k) step();
    for (auto _ : state) step();
    state.counters["tracks"] = double(Gesture_TrackCount());
    state.counters["live_gestures"] = double(Gesture_LiveCount());
    Gesture_ResetAll();
    IO_ResetAllForTests();
    Timer_SetSource(nullptr, nullptr);
    Timer_Init();
    Archive_SetNewerFormat(false);
}
BENCHMARK(BM_GestureFrameTenTouchesFullRings);
