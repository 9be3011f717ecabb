// A frame of 100,000 sprite-sized quads (six 24-byte vertices each, one
// texture) reserved, written and flushed, then the frame end: into the
// recording device and into the GL device on Mesa (EGL, off-screen), for
// each vertex buffer method. A variant switches between two textures every
// 100 quads, as interleaved sprites of two pages do.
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

void DrawFrame(const PlatformTexture* a, const PlatformTexture* b, int switchEvery)
{
    for (int q = 0; q < kQuads; ++q) {
        const PlatformTexture* t = (switchEvery > 0 && (q / switchEvery) % 2) ? b : a;
        auto* v = static_cast<QuadVertex*>(VertexBatch_Reserve(4, t, 24, 6));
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

void Run(benchmark::State& state, IGpuDevice* device)
{
    const int method = int(state.range(0));
    const int switchEvery = int(state.range(1));
    GpuDevice_Set(device);
    VertexBatch_FreeAll();
    VertexBatch_SetMethod(method);
    CGpuState::Reset();
    PlatformTexture a, b;
    a.texture = device->CreateTexture(64, 64, false);
    b.texture = device->CreateTexture(64, 64, false);
    auto frame = [&] {
        VertexBatch_ResetDrawCalls();
        device->BeginFrame();
        DrawFrame(&a, &b, switchEvery);
        VertexBatch_EndFrame();
        device->Present();
    };
    // Pool buffers rest five frames: the first frames make the pool.
    for (int i = 0; i < 6; ++i) frame();
    uint64_t drawCalls = 0;
    for (auto _ : state) {
        frame();
        drawCalls += VertexBatch_DrawCalls();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws/frame"] = double(drawCalls) / double(std::max<int64_t>(state.iterations(), 1));
    VertexBatch_FreeAll();
    VertexBatch_SetMethod(VertexBufferMethod_Ring);
    device->ReleaseTexture(a.texture);
    device->ReleaseTexture(b.texture);
    GpuDevice_Set(nullptr);
}

void BM_VertexBatch_Recording(benchmark::State& state)
{
    // The call list is off: it would copy every frame's vertices once more
    // and measure the recorder instead of the batch.
    CRecordingGpuDevice device;
    device.SetRecording(false);
    Run(state, &device);
}

void BM_VertexBatch_Gl(benchmark::State& state)
{
    CBenchGl gl;
    if (!gl.Open(state, 640, 480)) return;
    Run(state, gl.device.get());
}

// Arguments: vertex buffer method (0 ring, 1 pool, 2 collected vertices),
// quads between texture switches (0: one texture).
void Methods(benchmark::internal::Benchmark* b)
{
    for (int method : {0, 1, 2})
        for (int every : {0, 100}) b->Args({method, every});
    b->ArgNames({"method", "switch"})->Unit(benchmark::kMillisecond);
}

} // namespace

BENCHMARK(BM_VertexBatch_Recording)->Apply(Methods);
BENCHMARK(BM_VertexBatch_Gl)->Apply(Methods)->Iterations(10);
