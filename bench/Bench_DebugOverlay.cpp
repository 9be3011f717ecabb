// One frame of the debug overlay with every part shown, into the recording
// device: 200 timing markers (a busy frame), the bars, the frame-rate line
// and the banner; and the audio source view over many playing sources.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Graphics/DebugOverlay.h"
#include "Graphics/GpuState.h"
#include "Graphics/TimingBar.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Option/Switches.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"

namespace {

void BM_OverlayFrame(benchmark::State& state)
{
    CRecordingGpuDevice device;
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    DebugOverlay_Reset();
    const int saved = Switches_Get().debugOverlay;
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

// The audio view of N playing sources, four queued buffers each: a text row
// and four boxes per source, every frame.
void BM_OverlayAudioView(benchmark::State& state)
{
    CRecordingGpuDevice device;
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    DebugOverlay_Reset();
    auto* alDevice = new ALCdevice_null;
    ALCdevice_SetupSpeakers(alDevice);
    ALContextRec* context = alcCreateContext(alDevice);
    alcMakeContextCurrent(context);
    static std::vector<int16_t> samples(4096, 0);
    const int count = int(state.range(0));
    std::vector<ALuint> sources(size_t(count), 0);
    alGenSources(count, sources.data());
    for (ALuint s : sources) {
        ALuint buffers[4] = {};
        alGenBuffers(4, buffers);
        for (ALuint b : buffers) alBufferData(b, AL_FORMAT_MONO16, samples.data(), int32_t(samples.size() * 2), 22050);
        alSourceQueueBuffers(s, 4, buffers);
        alSourcePlay(s);
    }
    const int saved = Switches_Get().debugOverlay;
    Switches_SetDebugOverlay(DebugOverlay_Audio);
    for (auto _ : state) {
        DebugOverlay_BeginFrame();
        DebugOverlay_EndFrame();
        VertexBatch_Flush();
    }
    state.counters["sources"] = count;
    state.counters["sources/s"] = benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    Switches_SetDebugOverlay(saved);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    delete alDevice;
    DebugOverlay_Reset();
    VertexBatch_FreeAll();
    CGpuState::Reset();
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_OverlayAudioView)->Arg(16)->Arg(128);

} // namespace
