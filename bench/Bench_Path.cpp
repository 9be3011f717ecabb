// Following a long smooth path: the point at a fraction of the length must
// not cost more as the path grows (the polyline is searched, not walked).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Archive/ArchiveReader.h"
#include "Path/MotionPath.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

using namespace archive;

namespace {

void BM_PathPositionOnALongPath(benchmark::State& state)
{
    const int points = int(state.range(0));
    PathDesc d{.name = "long", .kind = 1, .precision = 8};
    for (int i = 0; i < points; ++i) d.points.push_back({float(i * 50), float((i % 2) * 200), 100});
    CArchiveWriter w = MinimalArchive();
    WritePaths(w, {d});
    const std::vector<uint8_t> bytes = w.Build();
    const CArchiveReader a(bytes.data(), bytes.size());
    uint32_t record = 0;
    a.U32(w.OffsetOf(w.Chunk("PATH").At(0)) + 4, &record);
    CMotionPath path;
    if (!path.LoadFromChunk(a, record)) {
        state.SkipWithError("path did not load");
        return;
    }
    float t = 0, x = 0, y = 0, speed = 0;
    for (auto _ : state) {
        t += 0.000123f;
        if (t >= 1) t = 0;
        path.GetPosition(t, &x, &y, &speed);
        benchmark::DoNotOptimize(x);
    }
    state.counters["internal"] = path.GetInternalCount();
}
BENCHMARK(BM_PathPositionOnALongPath)->Arg(16)->Arg(1024)->Arg(16384);

} // namespace
