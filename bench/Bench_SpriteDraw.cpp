// 100,000 DrawExt calls of one run-time sprite into the recording device,
// every other one placed far outside the view so culling drops it: the cost
// per call of frame choice, culling and the page-quad emitter.
#include <benchmark/benchmark.h>

#include <memory>

#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/TextureList.h"
#include "Graphics/TexturePageItem.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Sprite/CSprite.h"

namespace {

constexpr int kCalls = 100000;

void BM_SpriteDrawExt_HalfCulled(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    Draw_SetCullRect({0, 0, 1280, 720});
    Graphics_ClearTransformsDirty();

    // A run-time sprite: 26 x 37 frames with owned page entries.
    std::vector<uint32_t> strip(26 * 2 * 37, 0xFFFFFFFFu);
    auto sprite = std::make_unique<CSprite>();
    sprite->LoadFromPixels(strip.data(), 52, 37, 2, false, false, false, 13, 18, true);

    uint64_t quads = 0;
    for (auto _ : state) {
        VertexBatch_ResetDrawCalls();
        device.BeginFrame();
        for (int i = 0; i < kCalls; ++i) {
            const float x = (i & 1) ? -5000.0f : float(i % 1280);
            sprite->DrawExt(i, x, float(i % 720), 1.5f, 1.5f, float(i % 360), 0xFFFFFF, 1.0f);
        }
        VertexBatch_EndFrame();
        device.Present();
        quads += kCalls / 2;
    }
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()) * kCalls, benchmark::Counter::kIsRate);
    state.counters["ns/call"] = benchmark::Counter(double(state.iterations()) * kCalls,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    sprite.reset();
    TextureList_FreeAll();
    VertexBatch_FreeAll();
    Draw_SetCullRect({0, 0, 1024, 768});
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_SpriteDrawExt_HalfCulled)->Unit(benchmark::kMillisecond);

} // namespace
