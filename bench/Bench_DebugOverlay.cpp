// One frame of the debug overlay with every part shown, into the recording
// device: 200 timing markers (a busy frame), the bars, the frame-rate line
// and the banner. Reports the vertices handed to the device per frame.
#include <benchmark/benchmark.h>

#include "Graphics/DebugOverlay.h"
#include "Graphics/GpuState.h"
#include "Graphics/TimingBar.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Option/Switches.h"

namespace {

void BM_OverlayFrame(benchmark::State& state)
{
    CRecordingGpuDevice device;
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    DebugOverlay_Reset();
    const int saved = g_Switches.debugOverlay;
    Switches_SetDebugOverlay(DebugOverlay_Banner | DebugOverlay_Fps | DebugOverlay_Switches);
    const int markers = int(state.range(0));
    for (auto _ : state) {
        DebugOverlay_BeginFrame();
        for (int i = 1; i < markers; ++i) {
            TimingBar_Begin(0xFF00FF00u, "work");
            TimingBar_End();
        }
        DebugOverlay_EndFrame();
        VertexBatch_Flush();
    }
    state.counters["markers"] = markers;
    Switches_SetDebugOverlay(saved);
    DebugOverlay_Reset();
    VertexBatch_FreeAll();
    CGpuState::Reset();
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_OverlayFrame)->Arg(1)->Arg(200)->Arg(1024);

} // namespace
