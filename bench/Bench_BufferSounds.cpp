// Play queues: n buffers queued from a script buffer and a queue freed with
// all of them still waiting, which settles each one (its buffer sound freed,
// its playback event posted and delivered). Time per queue; the per-buffer
// figure should stay flat as n grows.
#include <benchmark/benchmark.h>

#include "Buffer/Buffer_Table.h"
#include "Debug/Console.h"
#include "IO/AsyncRequest.h"
#include "Option/GameOptions.h"
#include "Sound/AL.h"
#include "Sound/AL_Device.h"
#include "Sound/Audio_System.h"
#include "Sound/BufferSound.h"

namespace {

struct CQueueRig {
    CQueueRig() : saved(Console_Output())
    {
        Console_SetOutput(&quiet);
        device = AL_OpenNullDevice(false);
        context = alcCreateContext(device);
        alcMakeContextCurrent(context);
        Options_Get().flag[2] = 1;
        Audio_Init();
        buffer = Buffer_Create(1600, 1, 1);
    }
    ~CQueueRig()
    {
        Audio_Reset();
        Buffer_Delete(buffer);
        Options_Get().flag[2] = 0;
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        Console_SetOutput(saved);
    }
    DummyConsole quiet;
    tagIConsole* saved;
    ALCdevice_struct* device;
    ALContextRec* context;
    int buffer = -1;
};

void BM_PlayQueueFreedWithQueuedBuffers(benchmark::State& state)
{
    CQueueRig rig;
    const int64_t n = state.range(0);
    for (auto _ : state) {
        const int32_t queue = Audio_CreatePlayQueue(4, 8000, 0);
        for (int64_t i = 0; i < n; ++i) Audio_QueueBufferSound(queue, rig.buffer, 0, 0);
        Audio_FreePlayQueue(queue);
        AsyncRequests_Pump();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_PlayQueueFreedWithQueuedBuffers)->Arg(64)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
