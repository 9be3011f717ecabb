// Audio cost: one second of 48,000 Hz stereo output from many Ogg streams,
// their refills included (time per iteration is CPU per audio second), and
// how fast a whole Ogg sound decodes.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Mixer.h"
#include "Sound/OggAudio.h"

namespace {

// Both benchmarks run inside a CAudioBench, which makes a null device's context current and
// silences the output console while it lives. FixtureSound wraps a file's bytes in a sound record
// that points into the caller's vector, so the vector must stay unchanged while the record is in
// use. The voices benchmark plays that record through COggAudio on the sources of CBenchEngine and
// calls the mixer and the stream passes itself; the decode benchmark hands it to DecompressOgg. A
// file that cannot be opened reads as an empty vector, which FixtureSound turns into a skipped
// benchmark.
std::vector<uint8_t> ReadFixture(const char* name)
{
    std::ifstream in(std::string(BRANTLE_TEST_DATA) + "/ogg/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives COggAudio exactly one source per voice and calls every voice streaming; with no stream
// slots, there is no stream for it to free. The constructor generates the sources, so a context
// must be current before an engine is made.
class CBenchEngine final : public IOggEngine {
public:
    explicit CBenchEngine(int sources) : ids(static_cast<size_t>(sources)) { alGenSources(sources, ids.data()); }
    int SourceCount() override { return static_cast<int>(ids.size()); }
    ALuint SourceId(int index) override { return ids[static_cast<size_t>(index)]; }
    int VoiceCount() override { return static_cast<int>(ids.size()); }
    bool VoiceStreaming(int) override { return true; }
    void ReleaseVoice(int) override {}
    int StreamSlotCount() override { return 0; }
    SoundAsset* DeletedStream(int) override { return nullptr; }
    void FreeStream(int) override {}
    std::vector<ALuint> ids;
};

struct CAudioBench {
    CAudioBench() : saved(Console_Output())
    {
        // Silenced before the device opens, so that messages from the set-up are swallowed too;
        // saved already holds the console to put back.
        Console_SetOutput(&quiet);
        device = AL_OpenNullDevice(false);
        context = alcCreateContext(device);
        alcMakeContextCurrent(context);
    }
    ~CAudioBench()
    {
        // The context is detached before it is destroyed. The console is restored last, while
        // quiet still exists to take messages from the teardown.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        delete device;
        Console_SetOutput(saved);
    }
    DummyConsole quiet;
    tagIConsole* saved;
    ALCdevice_struct* device;
    ALContextRec* context;
};

// A sound record over an Ogg fixture's bytes; false (the benchmark skipped)
// when the fixture is missing.
bool FixtureSound(benchmark::State& state, const char* name, std::vector<uint8_t>& bytes, SoundAsset& sound)
{
    bytes = ReadFixture(name);
    if (bytes.empty()) {
        state.SkipWithError("fixture missing");
        return false;
    }
    sound.name = "bench";
    sound.data = bytes.data();
    sound.dataSize = static_cast<uint32_t>(bytes.size());
    return true;
}

void BM_OggVoicesPerAudioSecond(benchmark::State& state)
{
    const int voices = static_cast<int>(state.range(0));
    CAudioBench bench;
    std::vector<uint8_t> bytes;
    SoundAsset sound;
    if (!FixtureSound(state, "stereo_44100.ogg", bytes, sound)) return;
    {
        // Declared before audio, which is given its address, so that it is destroyed after it.
        CBenchEngine engine(voices);
        COggAudio audio;
        audio.Init(4, voices, &engine, false);
        for (int v = 0; v < voices; ++v) audio.PlaySound(v, &sound, true, 0.0f, 1, -1);
        // The streams open (headers and codebooks) before the clock runs.
        for (int t = 0; t < audio.threadCount; ++t) audio.threads[t].Pass();
        // Two samples a frame: 1,600 frames fill these 3,200 values exactly, so the frame counts
        // passed below must change together with this size.
        std::vector<int16_t> block(1600 * 2);
        for (auto _ : state) {
            // Thirty blocks of 1,600 frames: one second at 48,000 Hz, with a
            // pass of every streaming thread after each block.
            for (int b = 0; b < 30; ++b) {
                Mixer_MixBlock(bench.device, block.data(), 1600);
                Mixer_StepSources(bench.device, 1600);
                for (int t = 0; t < audio.threadCount; ++t) audio.threads[t].Pass();
            }
            benchmark::DoNotOptimize(block.data());
        }
        audio.Shutdown();
    }
    state.counters["voices"] = voices;
    // An iteration is one second of audio, so iterations per CPU second are audio seconds per CPU
    // second: 20 ms an iteration gives 50.
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OggVoicesPerAudioSecond)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_OggDecodeWhole(benchmark::State& state)
{
    CAudioBench bench;
    std::vector<uint8_t> bytes;
    SoundAsset sound;
    if (!FixtureSound(state, state.range(0) == 1 ? "mono_22050.ogg" : "stereo_44100.ogg", bytes, sound)) return;
    int64_t decoded = 0;
    for (auto _ : state) {
        ALuint buffer = DecompressOgg(&sound);
        ALint size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        // Counts the bytes of decoded samples in the buffer, not the Ogg bytes read, so the
        // reported throughput is that of the output.
        decoded += size;
        alDeleteBuffers(1, &buffer);
    }
    state.SetBytesProcessed(decoded);
    state.SetLabel(state.range(0) == 1 ? "mono" : "stereo");
}
BENCHMARK(BM_OggDecodeWhole)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace
