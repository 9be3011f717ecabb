// The bytecode VM on two classic loads, for comparison with other script
// VMs: a loop of 10 million additions over locals, and a recursive fib(27)
// through script calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "Code/CCode.h"
#include "Code/VM.h"
#include "Code/VMBuffer.h"
#include "Code/VM_Format.h"
#include "Script/Script_Table.h"

namespace {
// Both programs are assembled by hand as 32-bit words, wrapped in a VMBuffer and run by
// VM_RunCode, with no compiler involved. Make packs an instruction, Add appends words, and Branch
// fills in a jump once its target is known. Each benchmark compares the returned value with the
// known answer, so a wrong encoding shows as an error and not as a fast time.
constexpr uint32_t kCount = 10000000;

// The second type sits above the first: Make(0x15, 2, 5, 0x100) gives 0x15520100. The mask keeps a
// negative low half, such as -7 as 0xFFF9, out of the type bits.
uint32_t Make(uint32_t top, uint32_t t1, uint32_t t2, uint32_t low16)
{
    return (top << 24) | (t2 << 20) | (t1 << 16) | (low16 & 0xFFFF);
}
constexpr uint32_t kRef = 0x20000000u | 0x80000000u;  // immediate scope, no index

void Add(std::vector<uint32_t>& code, std::initializer_list<uint32_t> words)
{
    for (uint32_t w : words) code.push_back(w);
}

// The distance is counted in words from the branch itself and kept to 23 bits. The jump back from
// word 26 to word 8 is -18, stored as 0x7FFFEE; the exit from 13 to 27 is 14.
void Branch(std::vector<uint32_t>& code, uint32_t top, size_t at, size_t target)
{
    code[at] = (top << 24) | (uint32_t(int32_t(target) - int32_t(at)) & 0x7FFFFFu);
}

// local0 = 0; local1 = 0; while (local1 < 10000000) { local0 = local0 + 1; local1 = local1 + 1 }
std::vector<uint32_t> AdditionLoop()
{
    std::vector<uint32_t> c = {
        Make(0x84, VMT_IMM, 0, 0), Make(0x07, VMT_INT, VMT_VAR, 0), Make(0x45, VMT_VAR, VMT_VAR, uint16_t(-7)), kRef | 100000,
        Make(0x84, VMT_IMM, 0, 0), Make(0x07, VMT_INT, VMT_VAR, 0), Make(0x45, VMT_VAR, VMT_VAR, uint16_t(-7)), kRef | 100001,
    };
    const size_t loop = c.size();
    // The limit takes a word of its own because 10,000,000 does not fit in the 16 bits that hold
    // the small constants.
    Add(c, {Make(0xC0, VMT_VAR, 0, uint16_t(-7)), kRef | 100001, Make(0xC0, VMT_INT, 0, 0), kCount,
                       Make(0x15, VMT_INT, VMT_VAR, 1 << 8)});
    const size_t exitBranch = c.size();
    // Holds the place of the exit branch. Its target is known only after the body is written, and
    // leaving the word out would shift every later position.
    c.push_back(0);
    Add(c, {Make(0xC0, VMT_VAR, 0, uint16_t(-7)), kRef | 100000, Make(0x84, VMT_IMM, 0, 1),
                       Make(0x0C, VMT_INT, VMT_VAR, 0), Make(0x45, VMT_VAR, VMT_VAR, uint16_t(-7)),
                       kRef | 100000,
                       Make(0xC0, VMT_VAR, 0, uint16_t(-7)), kRef | 100001, Make(0x84, VMT_IMM, 0, 1),
                       Make(0x0C, VMT_INT, VMT_VAR, 0), Make(0x45, VMT_VAR, VMT_VAR, uint16_t(-7)), kRef | 100001});
    const size_t back = c.size();
    c.push_back(0);
    const size_t end = c.size();
    Add(c, {Make(0xC0, VMT_VAR, 0, uint16_t(-7)), kRef | 100000, Make(0x9C, VMT_VAR, 0, 0)});
    Branch(c, 0xB8, exitBranch, end);
    Branch(c, 0xB6, back, loop);
    return c;
}

// scr_fib(n): n < 2 ? n : scr_fib(n - 1) + scr_fib(n - 2)
std::vector<uint32_t> Fib()
{
    const uint32_t arg0 = kRef | 0;
    std::vector<uint32_t> c = {Make(0xC0, VMT_VAR, 0, uint16_t(-13)), arg0, Make(0x84, VMT_IMM, 0, 2),
                               Make(0x15, VMT_INT, VMT_VAR, 1 << 8)};
    const size_t bf = c.size();
    c.push_back(0);
    Add(c, {Make(0xC0, VMT_VAR, 0, uint16_t(-13)), arg0, Make(0x9C, VMT_VAR, 0, 0)});
    const size_t rec = c.size();
    // The first call's result waits on the stack while the second call runs, and 0x0C then adds
    // the two. The id 100000 after each 0xD9 has to reach this same script, which BM_VMFib27 puts
    // at index 0.
    Add(c, {Make(0xC0, VMT_VAR, 0, uint16_t(-13)), arg0, Make(0x84, VMT_IMM, 0, 1),
                       Make(0x0D, VMT_INT, VMT_VAR, 0), Make(0xD9, VMT_INT, 0, 1), 100000,
                       Make(0xC0, VMT_VAR, 0, uint16_t(-13)), arg0, Make(0x84, VMT_IMM, 0, 2),
                       Make(0x0D, VMT_INT, VMT_VAR, 0), Make(0xD9, VMT_INT, 0, 1), 100000,
                       Make(0x0C, VMT_VAR, VMT_VAR, 0), Make(0x9C, VMT_VAR, 0, 0)});
    Branch(c, 0xB8, bf, rec);
    return c;
}

} // namespace

static void BM_VMAdditionLoop10M(benchmark::State& state)
{
    std::vector<uint32_t> words = AdditionLoop();
    CCode code(-1, false);
    code.m_bytecode = new VMBuffer(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4));
    code.m_name = "bench_loop";
    // One slot each for the variables 100000 and 100001 that the loop uses.
    code.m_locals = 2;
    for (auto _ : state) {
        RValue result;
        RValue_SetUndefined(&result);
        VM_RunCode(&code, nullptr, nullptr, &result, nullptr, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(&result);
        // Equality is exact, as a double holds every whole number up to this count. The result is
        // reset on each pass, so an old sum cannot satisfy the test.
        if (result.val != double(kCount)) state.SkipWithError("wrong sum");
    }
}
BENCHMARK(BM_VMAdditionLoop10M)->Unit(benchmark::kMillisecond);

static void BM_VMFib27(benchmark::State& state)
{
    std::vector<uint32_t> words = Fib();
    Script_SetNames({"scr_fib"});
    auto* fib = new CCode(-1, false);
    fib->m_bytecode = new VMBuffer(reinterpret_cast<const uint8_t*>(words.data()), int32_t(words.size() * 4));
    fib->m_name = "scr_fib";
    // The code must be in the table before the run, since the recursive calls find it there and
    // not through the pointer given to VM_RunCode.
    Script_Get(0)->m_code = fib;
    RValue n;
    RValue_SetReal(&n, 27);
    for (auto _ : state) {
        RValue result;
        RValue_SetUndefined(&result);
        // For n = 27 this makes 635,621 calls in all, counting the outer one.
        VM_RunCode(fib, nullptr, nullptr, &result, nullptr, 1, &n, nullptr);
        benchmark::DoNotOptimize(&result);
        if (result.val != 196418.0) state.SkipWithError("wrong fib");
    }
    Script_FreeTable();
}
BENCHMARK(BM_VMFib27)->Unit(benchmark::kMillisecond);
