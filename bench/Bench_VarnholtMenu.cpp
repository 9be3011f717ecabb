// Varnholt's main menu run in-process on the off-screen GL device, its code
// linked, frames on a fake clock so no frame waits: the time of one menu
// frame on the main page and on the settings page, and the time to reach
// the menu's first frame from a loaded archive (the nine text tables read
// and the twelve language fonts added by the texts object's Create); and the
// time of one frame of the easing room, entered from the menu.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchGame.h"
#include "BenchVarnholtRun.h"
#include "Run/Run_Frame.h"
#include "Run/Run_RoomRequests.h"
#include "Run/Run_Room.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace {

using CMenuRun = varnholt_bench::CVarnholtRun;

// One menu frame: step, draw, present. Argument 0 the main page, 1 the
// settings page.
void BM_VarnholtMenuFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    CMenuRun run;
    std::string why;
    if (!run.Open(why) || !run.ToMenu()) {
        state.SkipWithError(why.empty() ? "the menu never came" : why.c_str());
        return;
    }
    if (state.range(0) == 1) {
        RValue on;
        RValue_SetReal(&on, 1);
        kit::ObjSet(varnholt::obj_mainmenu, varnholt::var::settingsOn, on);
        for (int i = 0; i < 60; ++i) Run_Frame();  // the page slides in
    }
    for (auto _ : state) Run_Frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VarnholtMenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From a loaded archive to the menu's first frame: the set-up room, the
// logos skipped by the fake clock's frames, the texts object's tables and
// fonts, the first menu frame.
void BM_VarnholtMenuFirstFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<CMenuRun>();
        std::string why;
        const bool open = run->Open(why);
        state.ResumeTiming();
        if (!open || !run->ToMenu()) {
            state.SkipWithError(why.empty() ? "the menu never came" : why.c_str());
            break;
        }
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_VarnholtMenuFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of the easing room: the eases, the cycles, the two physics
// blocks with their world, the frame-rate text. Entered from the menu and run
// for two seconds first, so the blocks have landed and bounce on their
// alarms during the measure.
void BM_VarnholtEasingRoomFrame(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    CMenuRun run;
    std::string why;
    if (!run.Open(why) || !run.ToMenu()) {
        state.SkipWithError(why.empty() ? "the menu never came" : why.c_str());
        return;
    }
    Run_GotoRoom(varnholt::rm_twines);
    for (int i = 0; i < 120; ++i) Run_Frame();
    if (Run_CurrentRoomIndex() != varnholt::rm_twines) {
        state.SkipWithError("the easing room never came");
        return;
    }
    for (auto _ : state) Run_Frame();
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VarnholtEasingRoomFrame)->Unit(benchmark::kMicrosecond);

} // namespace
