// Camera lookups by id and legacy tile queries at growing table sizes: a
// lookup must not cost more as the camera table grows (it is searched, not
// walked), and a camera update is a fixed amount of matrix work.
#include <benchmark/benchmark.h>

#include "Room/Camera.h"
#include "Room/GameRoom.h"

namespace {

// Alternating ids defeat the remembered last index, so every lookup searches.
void BM_CameraLookupById(benchmark::State& state)
{
    const int count = int(state.range(0));
    CCameraManager::Clear();
    for (int i = 0; i < count; ++i) CCameraManager::Create();
    // Holes in the middle, as scripts leave them.
    for (int i = 1; i < count; i += 7) CCameraManager::Destroy(i);
    int32_t id = 0;
    for (auto _ : state) {
        id = (id + count / 2 + 3) % count;
        benchmark::DoNotOptimize(CCameraManager::GetById(id));
    }
    state.counters["cameras"] = CCameraManager::Count();
    CCameraManager::Clear();
}
BENCHMARK(BM_CameraLookupById)->Arg(16)->Arg(1024)->Arg(65536);

void BM_CameraRebuildAndBounds(benchmark::State& state)
{
    CCameraManager::Clear();
    CViewCamera* c = CCameraManager::Create();
    c->viewW = 320;
    c->viewH = 240;
    c->angle = 15;
    float x = 0;
    float bounds[5];
    for (auto _ : state) {
        x += 1;
        if (x > 1000) x = 0;
        c->viewX = x;
        c->dirty = true;
        c->Update();
        c->GetViewBounds(bounds);
        benchmark::DoNotOptimize(bounds);
    }
    CCameraManager::Clear();
}
BENCHMARK(BM_CameraRebuildAndBounds);

// tile_layer_find over a room of n tiles on ten depths: one pass over the list.
void BM_TileLayerFind(benchmark::State& state)
{
    const int count = int(state.range(0));
    CGameRoom room;
    for (int i = 0; i < count; ++i) {
        RoomTile t;
        t.x = float((i * 37) % 2000);
        t.y = float((i * 91) % 2000);
        t.width = t.height = 32;
        t.depth = float(i % 10);
        room.AddTile(t);
    }
    float px = 0;
    for (auto _ : state) {
        px = px > 1990 ? 0 : px + 13;
        benchmark::DoNotOptimize(room.FindTileAt(3, px, 1000));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TileLayerFind)->Arg(100)->Arg(10000);

} // namespace
