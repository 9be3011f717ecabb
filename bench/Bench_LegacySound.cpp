// The legacy sound system's frame step: every loaded sound fading while its
// four sources play, for a growing number of sounds (time per frame; the
// work is linear in sounds x sources).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Debug/Console.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/LegacySound.h"

namespace {

void Put(std::vector<uint8_t>& v, uint32_t value)
{
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(value >> (8 * i)));
}

std::vector<uint8_t> ShortWave()
{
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
    return wave;
}

void BM_LegacySoundTick(benchmark::State& state)
{
    DummyConsole quiet;
    tagIConsole* saved = Console_Output();
    Console_SetOutput(&quiet);
    ALCdevice_struct* device = AL_OpenNullDevice(false);
    ALContextRec* context = alcCreateContext(device);
    alcMakeContextCurrent(context);
    const std::vector<uint8_t> wave = ShortWave();
    const int sounds = int(state.range(0));
    for (int i = 0; i < sounds; ++i) {
        const int32_t slot = LegacySlot_Alloc(0, wave.data(), wave.size(), "bench");
        for (int k = 0; k < 4; ++k) LegacySound_Play("bench.wav", slot, true);
    }
    int frame = 0;
    for (auto _ : state) {
        // A new fade every 1,000 frames keeps every sound fading.
        if (frame++ % 1000 == 0)
            for (int32_t slot = 0; slot < sounds; ++slot)
                LegacySound_SetVolume(slot, (frame / 1000) % 2 ? 1.0 : 0.0, 100000);
        SoundHardware_Tick();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * sounds);
    LegacySlots_Free();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    Console_SetOutput(saved);
}
BENCHMARK(BM_LegacySoundTick)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMicrosecond);

} // namespace
