// 10,000 mixed shapes a frame (filled rectangles, circles, lines and health
// bars) into the recording device: the cost per shape of the emitters, and
// the vertices and batches each frame hands to the device. On the
// off-screen GL device (llvmpipe), fills alone against fills mixed with
// lines and outlines, where every switch between the two changes the pixel
// shift the device sends.
#include <benchmark/benchmark.h>

#include "BenchGl.h"

#include <memory>
#include <vector>

#include "Graphics/Draw_Shapes.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_Video.h"

namespace {

constexpr int kShapes = 10000;

void BM_MixedShapes(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(true);
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    Draw_ResetColour();
    Draw_InitCirclePrecision();

    auto frame = [&device] {
        device.BeginFrame();
        for (int i = 0; i < kShapes; ++i) {
            const float x = float(i % 1280), y = float(i % 720);
            switch (i & 3) {
            case 0: Draw_Rectangle(x, y, x + 8, y + 6, false); break;
            case 1: Draw_Circle(x, y, 6, false); break;
            case 2: Draw_Line(x, y, x + 10, y + 4); break;
            default:
                Draw_Healthbar(x, y, x + 30, y + 4, float(i % 101), 0x202020, 0x0000FF, 0x00FFFF, 0x00FF00, 0,
                               true, true);
                break;
            }
        }
        VertexBatch_EndFrame();
        device.Present();
    };
    // One recorded frame gives the figures; the timed frames record nothing.
    frame();
    uint64_t vertices = 0, batches = 0;
    for (const GpuCall& c : device.Draws()) {
        ++batches;
        const double primitives = c.op == "DrawPrimitive" ? c.args[2] : c.args[1];
        vertices += GpuPrimitive_VertexCount(int(c.args[0]), uint32_t(primitives));
    }
    device.ClearCalls();
    device.SetRecording(false);
    for (auto _ : state) frame();
    const double frames = double(state.iterations());
    state.counters["ns/shape"] = benchmark::Counter(frames * kShapes,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["vertices/frame"] = double(vertices);
    state.counters["batches/frame"] = double(batches);
    TextureList_FreeAll();
    VertexBatch_FreeAll();
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_MixedShapes)->Unit(benchmark::kMillisecond);

// 1,000 shapes a frame into a 1280 x 720 frame: fills only (argument 0),
// or fills alternating with lines and outlines (1).
void BM_MixedShapesGl(benchmark::State& state)
{
    const bool outlines = state.range(0) != 0;
    CBenchGl gl;
    if (!gl.Open(state, 1280, 720)) return;
    GpuDevice_Set(gl.device.get());
    VertexBatch_FreeAll();
    CGpuState::Reset();
    Draw_ResetColour();
    Draw_InitCirclePrecision();
    constexpr int kGlShapes = 1000;
    for (auto _ : state) {
        gl.device->BeginFrame();
        for (int i = 0; i < kGlShapes; ++i) {
            const float x = float(i % 1280), y = float(i % 720);
            switch (i & 3) {
            case 0: Draw_Rectangle(x, y, x + 8, y + 6, false); break;
            case 1: Draw_Circle(x, y, 6, outlines); break;
            case 2:
                if (outlines) Draw_Line(x, y, x + 10, y + 4);
                else Draw_Rectangle(x, y, x + 10, y + 1, false);
                break;
            default: Draw_Rectangle(x, y, x + 8, y + 6, outlines); break;
            }
        }
        VertexBatch_EndFrame();
        std::vector<uint32_t> pixel;
        gl.device->ReadTexture(0, 0, 0, 1, 1, pixel);  // waits for the frame
    }
    state.counters["per shape"] = benchmark::Counter(double(state.iterations()) * kGlShapes,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    TextureList_FreeAll();
    VertexBatch_FreeAll();
    GpuDevice_Set(nullptr);
    gl.device.reset();
}
BENCHMARK(BM_MixedShapesGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
