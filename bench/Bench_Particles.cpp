// A system of 100,000 particles stepped and drawn once per iteration into
// the recording device: the cost per particle of the ageing, motion and
// look passes, and of writing its six vertices into the batch. Dead
// particles are replaced by a stream so the count stays level.
#include <benchmark/benchmark.h>

#include "Graphics/BuiltinImage.h"
#include "Graphics/GpuState.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Particle/Particle.h"
#include "Particle/Particle_Draw.h"
#include "Particle/Particle_Shape.h"
#include "Particle/Particle_System.h"
#include "Particle/Particle_Types.h"

namespace {

// Keep this a multiple of 100: the stream rate is this count divided by 100 in integers, so
// 100,050 would still give 1,000 a step and settle at 100,000.
constexpr int kParticles = 100000;

struct ParticleScene {
    int32_t system = -1, type = -1;

    ParticleScene()
    {
        Particle_Init();
        system = ParticleSystem_Create(-1, true);
        type = ParticleType_Create();
        ParticleType_SetShape(type, ParticleShape_Disk);
        ParticleType_SetSize(type, 0.1f, 0.3f, 0.001f, 0.05f);
        ParticleType_SetSpeed(type, 1, 3, -0.01f, 0.2f);
        ParticleType_SetDirection(type, 0, 360, 0.5f, 5);
        ParticleType_SetOrientation(type, 0, 360, 2, 0, true);
        ParticleType_SetGravity(type, 0.05f, 270);
        ParticleType_SetColour3(type, 0xFF0000, 0x00FF00, 0x0000FF);
        ParticleType_SetAlpha3(type, 1, 0.6f, 0);
        // Lives of 100 steps: a stream of 1,000 a step keeps 100,000 alive.
        ParticleType_SetLife(type, 100, 100);
        const int32_t e = ParticleEmitter_Create(system);
        ParticleEmitter_SetRegion(system, e, 0, 1280, 0, 720, ParticleRegion_Rectangle, ParticleDistribution_Linear);
        ParticleEmitter_SetStream(system, e, type, kParticles / 100);
        // Each pass adds another 1,000 particles, so the slow filling happens here and the timed
        // loops start near the full count instead of measuring a growing system.
        for (int i = 0; i < 100; ++i) ParticleSystem_Update(system);
    }
    ~ParticleScene() { Particle_Init(); }
};

void BM_ParticleUpdate(benchmark::State& state)
{
    ParticleScene scene;
    for (auto _ : state) ParticleSystem_Update(scene.system);
    state.counters["particles"] = ParticleSystem_ParticleCount(scene.system);
    // The inverted rate is time divided by particles: 10 iterations in 20 ms are 1,000,000
    // updates, so 20 ns each. It divides by the nominal count, which the particles counter lets a
    // reader check.
    state.counters["ns/particle"] = benchmark::Counter(double(state.iterations()) * kParticles,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleUpdate)->Unit(benchmark::kMillisecond);

void BM_ParticleDraw(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    GpuDevice_Set(&device);
    VertexBatch_FreeAll();
    CGpuState::Reset();
    BuiltinImage_RegisterTable();
    Particle_CreateTextures();
    {
        // The inner block destroys the scene before the shape textures, the batches and the device
        // pointer are given up below.
        ParticleScene scene;
        // No update runs between frames, so every iteration draws the same particles and the
        // figure holds the drawing cost alone.
        for (auto _ : state) {
            device.BeginFrame();
            ParticleSystem_Draw(scene.system);
            VertexBatch_EndFrame();
            device.Present();
        }
        state.counters["particles"] = ParticleSystem_ParticleCount(scene.system);
    }
    state.counters["ns/particle"] = benchmark::Counter(double(state.iterations()) * kParticles,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    Particle_FreeShapeTextures();
    VertexBatch_FreeAll();
    // The device is a local, so the global pointer must be cleared before returning, but after the
    // freeing calls that may still use it.
    GpuDevice_Set(nullptr);
}
BENCHMARK(BM_ParticleDraw)->Unit(benchmark::kMillisecond);

} // namespace
