// The audio system's per-frame cost and its voice allocation: Audio_Tick
// over a full pool of 128 looping voices, plain or spread over 32 emitters
// (time per frame), and a play into a full pool, which scans every voice
// for one to steal (time per play).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Debug/Console.h"
#include "Option/GameOptions.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Audio.h"
#include "Sound/Audio_System.h"

namespace {

void Put(std::vector<uint8_t>& v, uint32_t value)
{
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(value >> (8 * i)));
}

// SOND with one plain sound on AUDO entry 0, then AUDO with a short WAVE.
struct CSoundImage {
    CSoundImage()
    {
        Put(image, 1);
        Put(image, 8);
        for (uint32_t word : {0u, 101u, 0u, 0u, 0u}) Put(image, word);
        float gain = 1.0f;
        uint32_t bits = 0;
        std::memcpy(&bits, &gain, 4);
        Put(image, bits);
        Put(image, 0);
        Put(image, 0);
        Put(image, 0);
        sondSize = image.size();
        Put(image, 1);
        Put(image, uint32_t(image.size() + 4));
        std::vector<uint8_t> wave = {'R', 'I', 'F', 'F'};
        Put(wave, 36 + 800);
        for (char c : std::string("WAVEfmt ")) wave.push_back(uint8_t(c));
        Put(wave, 16);
        Put(wave, 1 | (1u << 16));
        Put(wave, 22050);
        Put(wave, 44100);
        Put(wave, 2 | (16u << 16));
        for (char c : std::string("data")) wave.push_back(uint8_t(c));
        Put(wave, 800);
        wave.resize(wave.size() + 800, 0);
        Put(image, uint32_t(wave.size()));
        image.insert(image.end(), wave.begin(), wave.end());
    }
    std::vector<uint8_t> image;
    size_t sondSize = 0;
};

// A started system on a null device whose clock never runs, with 128
// looping voices at priority 1 (on that many emitters in turn, when any).
struct CAudioRig {
    explicit CAudioRig(int emitters = 0) : saved(Console_Output())
    {
        Console_SetOutput(&quiet);
        device = AL_OpenNullDevice(false);
        context = alcCreateContext(device);
        alcMakeContextCurrent(context);
        Options_Get().flag[2] = 1;
        Archive_SetCurrent(sounds.image.data(), sounds.image.size());
        Audio_Load(sounds.image.data(), sounds.sondSize, sounds.image.data());
        Audio_WAVs(sounds.image.data() + sounds.sondSize, sounds.image.size() - sounds.sondSize,
                   sounds.image.data(), 0);
        Audio_Init();
        Audio_PrepareSounds();
        for (int i = 0; i < emitters; ++i) Audio_CreateEmitter();
        for (int i = 0; i < 128; ++i) {
            if (emitters > 0)
                Audio_PlaySound(i % emitters, 0, 1, 1.0f);
            else
                Audio_PlaySimpleSound(0, 1.0f, 1);
        }
    }
    ~CAudioRig()
    {
        Audio_Reset();
        Options_Get().flag[2] = 0;
        Archive_SetCurrent(nullptr, 0);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        Console_SetOutput(saved);
    }
    CSoundImage sounds;
    DummyConsole quiet;
    tagIConsole* saved;
    ALCdevice_struct* device;
    ALContextRec* context;
};

void BM_AudioTickFullPool(benchmark::State& state)
{
    CAudioRig rig(int(state.range(0)));
    for (auto _ : state) Audio_Tick();
    state.counters["voices"] = double(Audio_Voices().size());
}
BENCHMARK(BM_AudioTickFullPool)->Arg(0)->Arg(32)->Unit(benchmark::kMicrosecond);

// Each play at a higher priority steals the lowest voice; the priorities
// rise so every play finds one.
void BM_AudioPlayStealsFromFullPool(benchmark::State& state)
{
    CAudioRig rig;
    float priority = 2.0f;
    int64_t refused = 0;
    for (auto _ : state) {
        if (Audio_PlaySimpleSound(0, priority, 1) < 0) ++refused;
        priority += 1.0f;
    }
    state.counters["refused"] = double(refused);
}
BENCHMARK(BM_AudioPlayStealsFromFullPool)->Unit(benchmark::kMicrosecond);

} // namespace
