// Grid paths on a 1,000 x 1,000 grid of walls with alternating gaps, corner
// to corner, beside a plain A* (4 neighbours, Manhattan distance, binary
// heap) on the same cells as the limit. The wave visits every reachable cell
// and resets them afterwards, so it should stay within a small factor of A*.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <queue>
#include <vector>

#include "Motion/MotionGrid.h"
#include "Path/MotionPath.h"

namespace {

constexpr int32_t kSide = 1000, kCell = 4;

// Every 20th column a wall with one gap, at the bottom and top in turn.
bool Walled(int32_t h, int32_t v)
{
    if (h % 20 != 10) return false;
    return (h / 20) % 2 == 0 ? v != kSide - 1 : v != 0;
}

int32_t MakeGrid()
{
    const int32_t id = Grid_Create(0, 0, kSide, kSide, kCell, kCell);
    CGrid* grid = Grid_Get(id);
    for (int32_t h = 0; h < kSide; ++h)
        for (int32_t v = 0; v < kSide; ++v)
            if (Walled(h, v)) grid->AddCell(h, v);
    return id;
}

void BM_GridPath(benchmark::State& state)
{
    const int32_t id = MakeGrid();
    CGrid* grid = Grid_Get(id);
    const bool diagonal = state.range(0) != 0;
    CMotionPath path;
    const int32_t far = kSide * kCell - 1;
    for (auto _ : state) {
        const bool found = grid->FindPath(&path, 1, 1, far, far, diagonal);
        if (!found) state.SkipWithError("no path");
        benchmark::DoNotOptimize(found);
    }
    state.counters["points"] = path.GetPointCount();
    Grid_Destroy(id);
}
BENCHMARK(BM_GridPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The limit: A* over the same forbidden cells, path length only.
void BM_PlainAStar(benchmark::State& state)
{
    const int32_t id = MakeGrid();
    const CGrid* grid = Grid_Get(id);
    std::vector<uint8_t> blocked(size_t(kSide) * kSide);
    for (int32_t h = 0; h < kSide; ++h)
        for (int32_t v = 0; v < kSide; ++v) blocked[size_t(h) * kSide + size_t(v)] = grid->GetCell(h, v) == -1;
    std::vector<int32_t> cost(blocked.size());
    int32_t length = 0;
    for (auto _ : state) {
        std::fill(cost.begin(), cost.end(), INT32_MAX);
        using Entry = std::pair<int32_t, int32_t>;  // estimate, cell
        std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
        const int32_t goal = (kSide - 1) * kSide + (kSide - 1);
        auto estimate = [](int32_t cell) { return (kSide - 1 - cell / kSide) + (kSide - 1 - cell % kSide); };
        cost[0] = 0;
        open.push({estimate(0), 0});
        length = -1;
        while (!open.empty()) {
            const auto [f, cell] = open.top();
            open.pop();
            if (cell == goal) {
                length = cost[size_t(cell)];
                break;
            }
            if (f - estimate(cell) > cost[size_t(cell)]) continue;  // stale entry
            const int32_t h = cell / kSide, v = cell % kSide;
            const int32_t next[4][2] = {{h - 1, v}, {h + 1, v}, {h, v - 1}, {h, v + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= kSide || n[1] < 0 || n[1] >= kSide) continue;
                const int32_t c = n[0] * kSide + n[1];
                if (blocked[size_t(c)] || cost[size_t(cell)] + 1 >= cost[size_t(c)]) continue;
                cost[size_t(c)] = cost[size_t(cell)] + 1;
                open.push({cost[size_t(c)] + estimate(c), c});
            }
        }
        if (length < 0) state.SkipWithError("no path");
        benchmark::DoNotOptimize(length);
    }
    state.counters["steps"] = length;
    Grid_Destroy(id);
}
BENCHMARK(BM_PlainAStar)->Unit(benchmark::kMillisecond);

} // namespace
