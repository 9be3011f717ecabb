// Legacy 3D on the recording device (0) and the GL device on llvmpipe (1):
// the first draw of a 10,000-triangle model (replay, recording and upload)
// against its later draws from static buffers, and one 100,000-vertex
// primitive built vertex by vertex each frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/Model3D.h"
#include "Graphics/Primitive3D.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_Video.h"

namespace {

constexpr int kTriangles = 10000;
constexpr int kPrimitiveVertices = 100000;

// The device of a run: recording (nothing kept) or GL off screen.
class CBenchDevice {
public:
    // Argument 0 picks the recording device, anything else GL. On false the run has already been
    // marked as skipped, and the caller must return without entering its loop.
    bool Open(benchmark::State& state)
    {
        if (state.range(0) == 0) {
            m_recording.SetRecording(false);
            GpuDevice_Set(&m_recording);
        } else {
            m_video = Host_CreateVideo(true);
            HostVideoConfig config;
            config.width = 256, config.height = 256, config.headless = true;
            if (!m_video || !m_video->Open(config)) {
                state.SkipWithError("no off-screen GL context");
                return false;
            }
            m_gl = GpuDevice_CreateGl(m_video.get());
            if (!m_gl) {
                state.SkipWithError("no GL device");
                return false;
            }
            GpuDevice_Set(m_gl.get());
        }
        // Batches, GPU state, colour and the open primitive are global and outlive a run, so they
        // are reset once the new device is in place. The identity matrices let the benchmarks give
        // positions directly in clip space.
        VertexBatch_FreeAll();
        CGpuState::Reset();
        Draw_ResetColour();
        Primitive_Reset();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        for (GpuTransformKind k : {GpuTransform_World, GpuTransform_View, GpuTransform_Projection})
            GpuDevice_Get()->SetTransform(k, identity);
        return true;
    }
    // Waits for the device to finish what was drawn (a one-pixel read).
    void Finish()
    {
        std::vector<uint32_t> pixel;
        // GL may return from a draw before the work is done; reading a pixel back forces it to
        // complete, so the clocks cover the drawing and not just its submission.
        GpuDevice_Get()->ReadTexture(0, 0, 0, 1, 1, pixel);
    }
    // Models, batches and textures are released while the device is still set. The global pointer
    // is cleared next, before the members it may point to are destroyed.
    ~CBenchDevice()
    {
        Model3D_FreeAll();
        VertexBatch_FreeAll();
        TextureList_FreeAll();
        GpuDevice_Set(nullptr);
    }

private:
    CRecordingGpuDevice m_recording;
    // Must stay declared before m_gl: members are destroyed in reverse order, so the GL device
    // goes before the video host it was created from.
    std::unique_ptr<IHostVideo> m_video;
    std::unique_ptr<IGpuDevice> m_gl;
};

// A triangle list of small triangles spread over clip space.
void FillModel(Model3D& model)
{
    // The first value, 4, is the primitive kind, the same one that Primitive_Begin gets below for
    // a triangle list; the other nine start at 0.
    double values[10] = {4};
    model.AddCommand(Model3D_Begin, values);
    for (int i = 0; i < kTriangles * 3; ++i) {
        const int t = i / 3, corner = i % 3;
        // Triangles sit on a 100 by 100 grid with a spacing of 0.02. Triangle 250 is in column 50,
        // row 2, so its corners are (0, -0.96), (0.02, -0.96) and (0, -0.94).
        values[0] = (t % 100) / 50.0 - 1.0 + (corner == 1 ? 0.02 : 0.0);
        values[1] = (t / 100) / 50.0 - 1.0 + (corner == 2 ? 0.02 : 0.0);
        values[2] = 0.5;
        model.AddCommand(Model3D_Vertex, values);
    }
    model.AddCommand(Model3D_End, values);
}

void BM_ModelFirstAndLaterDraws(benchmark::State& state)
{
    CBenchDevice device;
    if (!device.Open(state)) return;
    // Declared after the device, so it is destroyed first, while the device is still set.
    Model3D model;
    using Clock = std::chrono::steady_clock;
    double first = 0, later = 0;
    constexpr int kLater = 10;
    for (auto _ : state) {
        state.PauseTiming();
        // Emptying and refilling the model makes the next draw a first draw again; the timer is
        // paused so that building the command list is not counted.
        model.Clear();
        FillModel(model);
        state.ResumeTiming();
        const auto t0 = Clock::now();
        model.Draw(0, 0, 0, -1);
        device.Finish();
        const auto t1 = Clock::now();
        // The ten draws share one Finish, so each carries only a tenth of the cost of the read,
        // while the first draw carries a whole one.
        for (int i = 0; i < kLater; ++i) model.Draw(0, 0, 0, -1);
        device.Finish();
        const auto t2 = Clock::now();
        first += std::chrono::duration<double, std::milli>(t1 - t0).count();
        later += std::chrono::duration<double, std::milli>(t2 - t1).count() / kLater;
    }
    const double n = double(state.iterations());
    state.counters["first_ms"] = first / n;
    state.counters["later_ms"] = later / n;
    state.counters["first/later"] = later > 0 ? first / later : 0;
}
BENCHMARK(BM_ModelFirstAndLaterDraws)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_Primitive100kVertices(benchmark::State& state)
{
    CBenchDevice device;
    if (!device.Open(state)) return;
    for (auto _ : state) {
        GpuDevice_Get()->BeginFrame();
        Primitive_Begin(4, -1);
        for (int i = 0; i < kPrimitiveVertices; ++i) {
            const int t = i / 3;
            // The row wraps after 100, because 100,000 vertices make over 33,000 triangles and the
            // grid has 10,000 places; triangle 10,000 lands on triangle 0 again.
            Primitive_Vertex(float((t % 100) / 50.0 - 1.0 + (i % 3 == 1 ? 0.02 : 0.0)),
                             float((t / 100 % 100) / 50.0 - 1.0 + (i % 3 == 2 ? 0.02 : 0.0)), 0.5f);
        }
        Primitive_Submit();
        // The flush has to come before Finish, so that the read waits for this frame's vertices
        // and not just for earlier work.
        VertexBatch_Flush();
        VertexBatch_EndFrame();
        device.Finish();
    }
    state.counters["vertices/s"] =
        benchmark::Counter(double(state.iterations()) * kPrimitiveVertices, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Primitive100kVertices)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
