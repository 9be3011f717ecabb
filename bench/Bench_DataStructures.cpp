#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DataStructures/DS_KeyMap.h"
#include "DataStructures/DS_List.h"
#include "Support/Random.h"

namespace {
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

// The list sort is an insertion sort: quadratic on random input.
void BM_ListSortRandom(benchmark::State& state)
{
    for (auto _ : state) {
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
}
BENCHMARK(BM_ListSortRandom)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
} // namespace
