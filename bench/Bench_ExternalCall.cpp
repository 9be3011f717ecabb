// One call of a library function of four real arguments: through the DLL
// call table as external_call makes it (values converted, the prepared call
// form), beside a plain C call of the same function through its address.
#include <benchmark/benchmark.h>

#include "Extension/DLL_Table.h"
#include "Host/Host_Library.h"

namespace {

using Add4 = double (*)(double, double, double, double);

int32_t DefinedAdd4()
{
    static const int32_t id = [] {
        const int32_t kinds[DLL_KindSlots] = {};
        return DLL_Define(BRANTLE_TESTLIB, "tl_add4", 0, 4, kinds, false);
    }();
    return id;
}

} // namespace

static void BM_ExternalCallFourReals(benchmark::State& state)
{
    const int32_t id = DefinedAdd4();
    if (id < 0) {
        state.SkipWithError("test library not loaded");
        return;
    }
    RValue arguments[4];
    for (int i = 0; i < 4; ++i) RValue_SetReal(&arguments[i], i + 0.5);
    RValue result;
    RValue_SetReal(&result, 0.0);
    for (auto _ : state) {
        ExternalCall_Invoke(id, 4, arguments, &result);
        benchmark::DoNotOptimize(result.val);
    }
}
BENCHMARK(BM_ExternalCallFourReals);

static void BM_DirectCallFourReals(benchmark::State& state)
{
    HostLibrary* library = Host_LibraryOpen(BRANTLE_TESTLIB);
    auto add4 = reinterpret_cast<Add4>(Host_LibrarySymbol(library, "tl_add4"));
    if (!add4) {
        state.SkipWithError("test library not loaded");
        return;
    }
    double a = 0.5, b = 1.5, c = 2.5, d = 3.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(add4);
        benchmark::DoNotOptimize(add4(a, b, c, d));
    }
    Host_LibraryClose(library);
}
BENCHMARK(BM_DirectCallFourReals);
