#include <benchmark/benchmark.h>

#include <string>

#include "Support/TextEdit.h"

namespace {

// string_replace_all's text edit over a text of n matches: linear in the text.
void BM_StringReplaceAll(benchmark::State& state)
{
    std::string text;
    for (int64_t i = 0; i < state.range(0); ++i) text += "ab";
    for (auto _ : state) {
        std::string result = Text_ReplaceAll(text.c_str(), "a", "xyz");
        benchmark::DoNotOptimize(result.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StringReplaceAll)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace
