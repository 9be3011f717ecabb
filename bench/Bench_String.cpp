#include <benchmark/benchmark.h>

#include <string>

#include "Code/RValue.h"
#include "Function/Function_String.h"

namespace {

// string_replace_all over a text of n matches: linear in the text.
void BM_StringReplaceAll(benchmark::State& state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "ab";
    RValue args[3];
    RValue_SetUndefined(&args[0]);
    RValue_SetUndefined(&args[1]);
    RValue_SetUndefined(&args[2]);
    RValue_InitString(&args[0], text.c_str());
    RValue_InitString(&args[1], "a");
    RValue_InitString(&args[2], "xyz");
    for (auto _ : state) {
        RValue result;
        RValue_SetUndefined(&result);
        F_StringReplaceAll(&result, nullptr, nullptr, 3, args);
        benchmark::DoNotOptimize(result.pStr);
        RValue_Release(&result);
    }
    state.SetComplexityN(state.range(0));
    for (RValue& a : args) RValue_Release(&a);
}
BENCHMARK(BM_StringReplaceAll)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
