// An empty frame on the off-screen device at 1280 x 720: begin the scene,
// clear the view port, end the scene, present. Reports frames per second,
// with a plain back buffer (argument 0) and a 4-sample one (argument 4).
#include <benchmark/benchmark.h>

#include <memory>

#include "Graphics/Display.h"
#include "Graphics/Display_State.h"
#include "Graphics/Graphics_Device.h"
#include "Host/Host_Video.h"

namespace {

void BM_EmptyFrame(benchmark::State& state)
{
    std::unique_ptr<IHostVideo> video = Host_CreateVideo(true);
    HostVideoConfig config;
    config.width = 1280, config.height = 720, config.headless = true;
    if (!video || !video->Open(config) || !GR_D3D_Init(video.get(), 1280, 720, 0)) {
        state.SkipWithError("no off-screen GL context");
        return;
    }
    const int samples = int(state.range(0));
    Display_SetAntialias(samples);
    if (!Display_ApplyChange() || Display_GetState().antialias != samples) {
        Graphics_Shutdown();
        state.SkipWithError("the device offers no such sample count");
        return;
    }
    for (auto _ : state) {
        Screen_BeginFrame();
        Screen_Clear(0xFF000000u, 1.0f, 0, 7);
        Screen_EndFrame(true);
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Graphics_Shutdown();
}

} // namespace

BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(4)->Unit(benchmark::kMicrosecond)->UseRealTime();
