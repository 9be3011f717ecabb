// A million script_execute calls of a three-argument script that adds its
// arguments: the cost of the dispatch by index, the argument copies and the
// argument_count save around each run, beside the same million runs of the
// script by index without the builtin.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/CCode.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Format.h"
#include "Function/Function_Groups.h"
#include "Script/Script_Table.h"

namespace {

constexpr int kCalls = 1000000;

uint32_t Make(uint32_t top, uint32_t t1, uint32_t t2, uint32_t low16)
{
    return (top << 24) | (t2 << 20) | (t1 << 16) | (low16 & 0xFFFF);
}
constexpr uint32_t kRef = 0x20000000u | 0x80000000u;  // immediate scope, no index

// return argument0 + argument1 + argument2
std::vector<uint32_t> AddThree()
{
    const auto pushArg = [](uint32_t n) { return std::vector<uint32_t>{Make(0xC0, VMT_VAR, 0, uint16_t(-13)), kRef | n}; };
    std::vector<uint32_t> c;
    for (uint32_t n : {0u, 1u}) {
        const std::vector<uint32_t> p = pushArg(n);
        c.insert(c.end(), p.begin(), p.end());
    }
    c.push_back(Make(0x0C, VMT_VAR, VMT_VAR, 0));
    const std::vector<uint32_t> p = pushArg(2);
    c.insert(c.end(), p.begin(), p.end());
    c.push_back(Make(0x0C, VMT_VAR, VMT_VAR, 0));
    c.push_back(Make(0x9C, VMT_VAR, 0, 0));
    return c;
}

// Script 0 is scr_add3.
void MakeScript()
{
    // The code buffer reads the words in place: they outlive the script.
    static const std::vector<uint32_t> words = AddThree();
    Script_SetNames({"scr_add3"});
    auto* code = new CCode(-1, false);
    code->m_bytecode = new VMBuffer(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4));
    code->m_name = "scr_add3";
    Script_Get(0)->m_code = code;
}

void PerCall(benchmark::State& state)
{
    state.counters["time_per_call"] =
        benchmark::Counter(double(kCalls) * double(state.iterations()), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}

} // namespace

static void BM_ScriptExecuteMillionCalls(benchmark::State& state)
{
    Code_Function_Free();
    Function_Script_Register();
    MakeScript();

    int32_t id = -1;
    Builtin_FindByName("script_execute", &id);
    RValue values[4];
    for (int i = 0; i < 4; ++i) RValue_SetReal(&values[i], i == 0 ? 0 : i);  // script 0; 1, 2, 3
    RValue* args[4] = {&values[0], &values[1], &values[2], &values[3]};
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kCalls; ++i) {
            RValue result;
            RValue_SetUndefined(&result);
            Builtin_CallById(nullptr, nullptr, &result, 4, id, args);
            sum += result.val;
            RValue_Release(&result);
        }
        benchmark::DoNotOptimize(sum);
        if (sum != 6.0 * kCalls) state.SkipWithError("wrong sum");
    }
    PerCall(state);
    Script_FreeTable();
    Code_Function_Free();
}
BENCHMARK(BM_ScriptExecuteMillionCalls)->Unit(benchmark::kMillisecond);

static void BM_ScriptRunByIndexMillionCalls(benchmark::State& state)
{
    MakeScript();
    RValue values[3];
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < kCalls; ++i) {
            // The run takes the arguments over, so each call gets fresh ones.
            for (int k = 0; k < 3; ++k) RValue_SetReal(&values[k], k + 1);
            RValue result;
            RValue_SetUndefined(&result);
            Script_RunByIndex(0, nullptr, nullptr, 3, &result, values);
            sum += result.val;
            RValue_Release(&result);
        }
        benchmark::DoNotOptimize(sum);
        if (sum != 6.0 * kCalls) state.SkipWithError("wrong sum");
    }
    PerCall(state);
    Script_FreeTable();
}
BENCHMARK(BM_ScriptRunByIndexMillionCalls)->Unit(benchmark::kMillisecond);
