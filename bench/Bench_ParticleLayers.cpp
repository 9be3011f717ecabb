// Particle systems as layer elements of a newer-format room: the room's end
// and start taking every system off its layer and putting it back, and a
// system moved between depths, with 1,000 and 10,000 systems over 100
// layers. The cost per system should stay level as the count grows.
#include <benchmark/benchmark.h>

#include <memory>

#include "Archive/GameHeader.h"
#include "Particle/Particle.h"
#include "Particle/Particle_System.h"
#include "Room/GameRoom.h"
#include "Room/Layer.h"

namespace {

struct LayeredSystems {
    std::unique_ptr<CGameRoom> room = std::make_unique<CGameRoom>();

    explicit LayeredSystems(int systems)
    {
        Archive_SetNewerFormat(true);
        Particle_Init();
        Room_SetCurrent(room.get());
        int32_t layers[100];
        for (int i = 0; i < 100; ++i) layers[i] = Layer_Create(room.get(), i * 10, nullptr)->id;
        for (int i = 0; i < systems; ++i) ParticleSystem_Create(i % 2 ? layers[i % 100] : -1, true);
    }
    ~LayeredSystems()
    {
        Particle_Init();
        Room_SetCurrent(nullptr);
        Layer_FreeAll(room.get());
        Archive_SetNewerFormat(false);
    }
};

void BM_ParticleLayers_RoomEndAndStart(benchmark::State& state)
{
    const int systems = int(state.range(0));
    LayeredSystems scene(systems);
    for (auto _ : state) {
        Particle_RoomEnd();
        Particle_RoomStart();
    }
    state.counters["ns/system"] = benchmark::Counter(double(state.iterations()) * systems,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleLayers_RoomEndAndStart)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ParticleLayers_SetDepth(benchmark::State& state)
{
    LayeredSystems scene(int(state.range(0)));
    float depth = 0;
    for (auto _ : state) {
        ParticleSystem_SetDepth(0, depth);
        depth = depth >= 990 ? 0 : depth + 10;
    }
}
BENCHMARK(BM_ParticleLayers_SetDepth)->Arg(1000)->Arg(10000);

} // namespace
