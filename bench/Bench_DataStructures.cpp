/*
 * Times string-keyed and real-keyed maps, and lists, with up to 100,000 entries: filling, lookup,
 * sorting and a full walk over the keys. String keys are built once before the timed loop and
 * released after it, so their cost stays out of the figures. The sort and walk benchmarks run at
 * 1,000, 10,000 and 100,000 entries and report that size, from which the library fits a growth
 * curve.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "Support/Random.h"

namespace {
// Keys are distinct, "key_0" up to "key_" and count - 1. The caller must pass them to ReleaseAll
// when done.
std::vector<RValue> MakeKeys(int count)
{
    std::vector<RValue> keys(count);
    for (int i = 0; i < count; ++i) {
        RValue_SetUndefined(&keys[i]);
        RValue_InitString(&keys[i], ("key_" + std::to_string(i)).c_str());
    }
    return keys;
}

void ReleaseAll(std::vector<RValue>& values)
{
    for (RValue& v : values) RValue_Release(&v);
}

void BM_MapAddStringKeys(benchmark::State& state)
{
    std::vector<RValue> keys = MakeKeys((int)state.range(0));
    RValue value;
    RValue_SetReal(&value, 1.0);
    for (auto _ : state) {
        // A fresh map per iteration, so growth from empty and the map's destruction are both
        // timed.
        CDS_KeyMap map;
        for (const RValue& k : keys) map.Add(&k, &value);
        benchmark::DoNotOptimize(map.Size());
    }
    ReleaseAll(keys);
}
BENCHMARK(BM_MapAddStringKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MapFindStringKeys(benchmark::State& state)
{
    std::vector<RValue> keys = MakeKeys((int)state.range(0));
    RValue value;
    RValue_SetReal(&value, 1.0);
    CDS_KeyMap map;
    // Filled before timing starts, with the same keys the loop looks up, so every lookup is for a
    // key that was added.
    for (const RValue& k : keys) map.Add(&k, &value);
    for (auto _ : state)
        for (const RValue& k : keys) benchmark::DoNotOptimize(map.Find(&k));
    ReleaseAll(keys);
}
BENCHMARK(BM_MapFindStringKeys)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ListAdd(benchmark::State& state)
{
    RValue value;
    RValue_SetReal(&value, 1.0);
    for (auto _ : state) {
        CDS_List list;
        for (int i = 0; i < state.range(0); ++i) list.Add(&value);
        benchmark::DoNotOptimize(list.Size());
    }
}
BENCHMARK(BM_ListAdd)->Arg(100000)->Unit(benchmark::kMillisecond);

// Random reals sort in n log n; the complexity line shows the fit.
void BM_ListSortRandom(benchmark::State& state)
{
    for (auto _ : state) {
        // Sorting reorders the list in place, so each iteration needs a new unsorted one, filled
        // with the clock stopped. Reseeding with 1 gives every iteration the same sequence.
        state.PauseTiming();
        Random_Seed(1);
        CDS_List list;
        RValue value;
        for (int i = 0; i < state.range(0); ++i) {
            RValue_SetReal(&value, Random_Real(1.0));
            list.Add(&value);
        }
        state.ResumeTiming();
        list.Sort(1);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListSortRandom)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNLogN);

// A full walk with ds_map_find_first / ds_map_find_next: linear in the keys.
void BM_MapWalkStringKeys(benchmark::State& state)
{
    std::vector<RValue> keys = MakeKeys((int)state.range(0));
    RValue value;
    RValue_SetReal(&value, 1.0);
    CDS_KeyMap map;
    for (const RValue& k : keys) map.Add(&k, &value);
    for (auto _ : state) {
        int visited = 0;
        // FindNext takes a key, not a position, so each step must find its place again from the
        // current entry's key. The total stays linear only if that costs about the same at any map
        // size.
        for (KeyMapEntry* e = map.FindFirst(); e; e = map.FindNext(&e->key)) ++visited;
        benchmark::DoNotOptimize(visited);
    }
    state.SetComplexityN(state.range(0));
    ReleaseAll(keys);
}
BENCHMARK(BM_MapWalkStringKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same walk over real keys (whole numbers, as ids and grid positions
// are): also linear.
void BM_MapWalkRealKeys(benchmark::State& state)
{
    RValue value;
    RValue_SetReal(&value, 1.0);
    CDS_KeyMap map;
    for (int i = 0; i < state.range(0); ++i) {
        RValue key;
        RValue_SetReal(&key, double(i));
        map.Add(&key, &value);
    }
    for (auto _ : state) {
        int visited = 0;
        for (KeyMapEntry* e = map.FindFirst(); e; e = map.FindNext(&e->key)) ++visited;
        benchmark::DoNotOptimize(visited);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MapWalkRealKeys)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
} // namespace
