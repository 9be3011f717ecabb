#include <benchmark/benchmark.h>

#include "Debug/Console.h"

// Cost of a console line that reaches no file and no terminal.
static void BM_QuietConsoleLine(benchmark::State& state)
{
    Console_SetLogFiles(nullptr, nullptr);
    for (auto _ : state) Console_Quiet()->Output("Process Chunk: %s   %d\n", "GEN8", 1234);
}
BENCHMARK(BM_QuietConsoleLine);
