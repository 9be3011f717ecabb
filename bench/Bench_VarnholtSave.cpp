// Varnholt's saved game in-process: save_game and load_game in the game
// room with eight crew members, one call per iteration.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchGame.h"
#include "BenchVarnholtRun.h"

namespace {

using namespace varnholt;

// The game room with its crew of three and five more beside them.
bool EightMembers(varnholt_bench::CVarnholtRun& run)
{
    if (!run.ToGameRoom()) return false;
    Run_Frame();
    RValue result{};
    kit::Ctx c(nullptr, nullptr, 0, &result);
    for (int k = 0; k < 5; ++k) c.Call(fn::instance_create, {7000 + 100 * k, 2770, obj_parent_character});
    int n = 0;
    for (kit::With w(c, obj_parent_character); w.Valid(); w.Next()) ++n;
    RValue_Release(&result);
    return n == 8;
}

// Runs the script as obj_game_control, as its Step does.
void AsGameControl(int script)
{
    RValue result{};
    kit::Ctx c(nullptr, nullptr, 0, &result);
    for (kit::With w(c, obj_game_control); w.Valid(); w.Next()) c.Script(script);
    RValue_Release(&result);
}

void Bench(benchmark::State& state, int script)
{
    CBenchQuietConsoles quiet;
    varnholt_bench::CVarnholtRun run;
    std::string why;
    if (!run.Open(why) || !run.ToMenu() || !EightMembers(run)) {
        state.SkipWithError(why.empty() ? "no game room with eight members" : why.c_str());
        return;
    }
    AsGameControl(scr::save_game);  // the file load_game reads
    for (auto _ : state) AsGameControl(script);
}

} // namespace

void BM_VarnholtSaveGame(benchmark::State& state) { Bench(state, scr::save_game); }
BENCHMARK(BM_VarnholtSaveGame)->Unit(benchmark::kMicrosecond);

void BM_VarnholtLoadGame(benchmark::State& state) { Bench(state, scr::load_game); }
BENCHMARK(BM_VarnholtLoadGame)->Unit(benchmark::kMicrosecond);
