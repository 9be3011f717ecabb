// A frame of 100,000 quads with the blend mode toggled (normal / additive)
// every 10 quads, through the state cache and the batch: into the recording
// device and into the GL device on Mesa (EGL, off-screen). Reports frames
// per second, draw calls and device state writes per frame (counted on one
// recorded frame; the cache writes the same states whatever the device).
#include <benchmark/benchmark.h>

#include "BenchGl.h"

#include <memory>

#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_Video.h"

namespace {

constexpr int kQuads = 100000;
constexpr int kToggleEvery = 10;

void DrawFrame(const PlatformTexture* texture)
{
    for (int q = 0; q < kQuads; ++q) {
        if (q % kToggleEvery == 0) Blend_SetMode((q / kToggleEvery) % 2);
        auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(4, texture, 24, 6));
        const float x = float(q % 640), y = float((q / 640) % 480);
        v[0] = {x, y, 0, 0xFFFFFFFFu, 0, 0};
        v[1] = {x + 16, y, 0, 0xFFFFFFFFu, 1, 0};
        v[2] = {x + 16, y + 16, 0, 0xFFFFFFFFu, 1, 1};
        v[3] = v[2];
        v[4] = {x, y + 16, 0, 0xFFFFFFFFu, 0, 1};
        v[5] = v[0];
    }
    VertexBatch_Flush();
}

void Frame(IGpuDevice* device, const PlatformTexture* texture)
{
    VertexBatch_ResetDrawCalls();
    device->BeginFrame();
    CGpuState::InvalidateAll();  // as every step begins
    DrawFrame(texture);
    VertexBatch_EndFrame();
    device->Present();
}

// Draw calls and state writes of one frame, on a recording device.
void CountOneFrame(benchmark::State& state)
{
    CRecordingGpuDevice recorder;
    GpuDevice_Set(&recorder);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    PlatformTexture texture;
    texture.texture = recorder.CreateTexture(64, 64, false);
    Frame(&recorder, &texture);
    recorder.ClearCalls();
    Frame(&recorder, &texture);
    state.counters["draws/frame"] = double(recorder.Draws().size());
    state.counters["state writes/frame"] =
        double(recorder.CallsNamed("SetRenderState").size() + recorder.CallsNamed("SetSamplerState").size());
    VertexBatch_FreeAll();
    GpuDevice_Set(nullptr);
}

void Run(benchmark::State& state, IGpuDevice* device)
{
    CountOneFrame(state);
    GpuDevice_Set(device);
    VertexBatch_FreeAll();
    VertexBatch_SetMethod(VertexBufferMethod_Ring);
    CGpuState::Reset();
    PlatformTexture texture;
    texture.texture = device->CreateTexture(64, 64, false);
    for (int i = 0; i < 3; ++i) Frame(device, &texture);
    for (auto _ : state) Frame(device, &texture);
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    VertexBatch_FreeAll();
    device->ReleaseTexture(texture.texture);
    CGpuState::Reset();
    GpuDevice_Set(nullptr);
}

void BM_GpuState_BlendToggle_Recording(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    Run(state, &device);
}

void BM_GpuState_BlendToggle_Gl(benchmark::State& state)
{
    CBenchGl gl;
    if (!gl.Open(state, 640, 480)) return;
    Run(state, gl.device.get());
}

} // namespace

BENCHMARK(BM_GpuState_BlendToggle_Recording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GpuState_BlendToggle_Gl)->Unit(benchmark::kMillisecond)->Iterations(5);
