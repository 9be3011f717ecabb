#include <benchmark/benchmark.h>

#include "Code/GC.h"
#include "Code/PropertyMap.h"
#include "Code/ValueArray.h"
#include "Code/Variable_Access.h"
#include "Code/ZuObjectBase.h"

// Looking up a property by variable id in an object's map.
static void BM_PropertyMapGet(benchmark::State& state)
{
    const int32_t count = (int32_t)state.range(0);
    ZuObjectBase* object = ZuObjectBase_Alloc(0, VALUE_UNSET, false);
    for (int32_t i = 0; i < count; ++i) RValue_SetReal(object->FindMapSlot(100000 + i * 7), i);
    int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(object->GetSlot(100000 + (i % count) * 7));
        ++i;
    }
    ZuObjectBase_Dispose(object);
}
BENCHMARK(BM_PropertyMapGet)->Arg(8)->Arg(64)->Arg(1024);

// Writing a real through the variable writer, into a map-keeping object or
// one with a slot array.
static void WriteReals(benchmark::State& state, bool slotArray)
{
    const int32_t count = (int32_t)state.range(0);
    ZuObjectBase* object = ZuObjectBase_Alloc(count, VALUE_UNSET, slotArray);
    RValue value;
    RValue_SetReal(&value, 1.5);
    int32_t i = 0;
    for (auto _ : state) {
        Variable_Set(object, 100000 + (i % count), ARRAY_INDEX_NONE, &value);
        ++i;
    }
    ZuObjectBase_Dispose(object);
}

static void BM_PropertyMapSet(benchmark::State& state)
{
    WriteReals(state, false);
}
BENCHMARK(BM_PropertyMapSet)->Arg(8)->Arg(64)->Arg(1024);

// The same write into a slot array, for comparison.
static void BM_SlotArraySet(benchmark::State& state)
{
    WriteReals(state, true);
}
BENCHMARK(BM_SlotArraySet)->Arg(8)->Arg(64)->Arg(1024);
