/*
 * Measures what it costs to compare and to add dynamically typed values, with one operand pairing
 * per benchmark. Operands are built once before the timed loop, and results pass through
 * DoNotOptimize so the compiler cannot discard the work. String operands own text, so they are
 * released after their loop.
 */
#include <benchmark/benchmark.h>

#include "Code/MathEpsilon.h"
#include "Code/RValue.h"
#include "Code/Value_BinaryOps.h"
#include "Code/Value_Compare.h"

namespace {

RValue MakeInt32(int32_t v)
{
    RValue value;
    value.v64 = 0;
    value.v32 = v;
    value.flags = 0;
    value.kind = VALUE_INT32;
    return value;
}

} // namespace

// Relational test of two reals, the common loop condition.
static void BM_ValueCompareReals(benchmark::State& state)
{
    RValue a, b;
    RValue_SetReal(&a, 12.5);
    RValue_SetReal(&b, 100.0);
    for (auto _ : state) {
        // Handing over the address makes the compiler assume a may have changed, so the comparison
        // cannot be computed once and reused across iterations.
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(Value_Compare(&a, &b, Math_GetEpsilon()));
    }
}
BENCHMARK(BM_ValueCompareReals);

// A real against an int32 (single-precision path).
static void BM_ValueCompareRealInt32(benchmark::State& state)
{
    RValue a, b = MakeInt32(100);
    RValue_SetReal(&a, 12.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(Value_Compare(&a, &b, Math_GetEpsilon()));
    }
}
BENCHMARK(BM_ValueCompareRealInt32);

static void BM_ValueCompareStrings(benchmark::State& state)
{
    RValue a, b;
    a.flags = b.flags = 0;
    // Both strings share the 13 characters "player_score_" and first differ at 'h' against 'l', so
    // a left-to-right comparison passes the whole prefix before it can decide.
    RValue_InitString(&a, "player_score_high");
    RValue_InitString(&b, "player_score_low");
    for (auto _ : state) benchmark::DoNotOptimize(Value_Compare(&a, &b, Math_GetEpsilon()));
    RValue_Release(&a);
    RValue_Release(&b);
}
BENCHMARK(BM_ValueCompareStrings);

static void BM_ValueAddReals(benchmark::State& state)
{
    RValue a, b, sum;
    RValue_SetReal(&a, 1.25);
    RValue_SetReal(&b, 2.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&a);
        RValue_Add(&sum, &a, &b);
        benchmark::DoNotOptimize(sum.val);
    }
}
BENCHMARK(BM_ValueAddReals);

// Joining two short strings: a new text record per addition.
static void BM_ValueAddStrings(benchmark::State& state)
{
    RValue a, b, sum;
    a.flags = b.flags = 0;
    RValue_InitString(&a, "Score: ");
    RValue_InitString(&b, "12345");
    for (auto _ : state) {
        RValue_Add(&sum, &a, &b);
        benchmark::DoNotOptimize(sum.pStr);
        // Released in every iteration, or the joined texts would pile up; the timing therefore
        // includes the release.
        RValue_Release(&sum);
    }
    RValue_Release(&a);
    RValue_Release(&b);
}
BENCHMARK(BM_ValueAddStrings);
