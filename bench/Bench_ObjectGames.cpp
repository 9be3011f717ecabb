// Games of the object model run by the runner executable headless: property
// reads and writes, and method calls, a million of each, in two encodings of
// the loop's integer constants: typed integers with integer-to-value
// operators and compares, and reals converted to values with value-to-value
// ones ("Conv"). With
// BRANTLE_BENCH_GAMES naming a folder the archives are only written there,
// for bench/vm_vs_lua.sh to time beside the same programs in Lua tables
// (bench/lua/Props.lua, bench/lua/Methods.lua).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Javascript/ObjectGameWriter.h"

namespace fs = std::filesystem;
using namespace objgame;

namespace {

constexpr int32_t kCount = 1000000;

// A number constant as a value: a typed integer converted, or a real.
void Constant(Code& m, int32_t v, bool typed)
{
    if (typed) {
        m.e.Int(v);
        m.e.a.Conv(vmasm::I, vmasm::V);
    } else {
        m.Num(v);
    }
}

// while (b < count) { body; b += 1 }
template <class Body>
void Loop(Code& m, bool typed, Body body)
{
    Constant(m, 0, typed);
    m.Set("b");
    m.e.a.Label("top");
    m.Get("b");
    if (typed) {
        m.e.Int(kCount);
        m.e.a.Set(1, vmasm::I, vmasm::V).BrFalse("end");
    } else {
        m.Num(kCount);
        m.e.a.Set(1, vmasm::V, vmasm::V).BrFalse("end");
    }
    body(m);
    m.Get("b");
    if (typed) {
        m.e.Int(1);
        m.e.a.Op(OP_ADD, vmasm::I, vmasm::V);
    } else {
        m.Num(1).e.Add();
    }
    m.Set("b");
    m.e.a.Br("top");
    m.e.a.Label("end");
}

void PrintAndEnd(Code& m)
{
    m.Call("show_debug_message", 1).Pop().Call("game_end", 0).Pop();
}

// o = { x: 0 }; while (i < n) { o.x = o.x + i; i += 1 } print(o.x)
Game Props(bool typed)
{
    Game g;
    g.properties = {"x"};
    Code m = g.Main();
    Constant(m, 0, typed);
    m.Str("x").Call("@@NewObject@@", 2).Set("a");
    Loop(m, typed, [](Code& c) {
        c.Get("a").Prop("x").Get("b").e.Add();
        c.Get("a").SetProp("x");
    });
    m.Get("a").Prop("x");
    PrintAndEnd(m);
    return g;
}

// o = { v: 0, add: function (n) { this.v = this.v + n } }; o.add(i) n times
Game Methods(bool typed)
{
    Game g;
    g.properties = {"v", "add"};
    Code add = g.Script("scr_add", 1);
    add.Call("@@This@@", 0).Prop("v").e.Arg(0);
    add.e.Add();
    add.Call("@@This@@", 0).SetProp("v");
    Code m = g.Main();
    m.ScriptRef(g.ScriptId("scr_add")).Str("add");
    Constant(m, 0, typed);
    m.Str("v").Call("@@NewObject@@", 4).Set("a");
    Loop(m, typed, [](Code& c) { c.Get("b").Method("a", "add", 1).Pop(); });
    m.Get("a").Prop("v");
    PrintAndEnd(m);
    return g;
}

fs::path RunnerPath()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "brantle";
    self[n] = 0;
    return fs::path(self).parent_path() / "brantle";
}

void RunGame(benchmark::State& state, const char* name, Game (*build)(bool), bool typed)
{
    const archive::CArchiveWriter game = build(typed).Write();
    if (const char* keep = std::getenv("BRANTLE_BENCH_GAMES"); keep && *keep) {
        fs::create_directories(keep);
        game.WriteFile((fs::path(keep) / (std::string(name) + ".win")).string());
        state.SkipWithError("archive written, not run");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / ("brantle_bench_" + std::to_string(getpid()) + "_" + name);
    fs::create_directories(dir / "xdg");
    game.WriteFile((dir / "game.win").string());
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() +
                            "' timeout 300 '" + RunnerPath().string() +
                            "' -headless -game game.win -output out.txt >/dev/null 2>&1";
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(cmd.c_str());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (status != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
    }
    fs::remove_all(dir);
}

} // namespace

static void BM_Game_Props(benchmark::State& state)
{
    RunGame(state, "Props", &Props, true);
}
BENCHMARK(BM_Game_Props)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_Game_PropsConv(benchmark::State& state)
{
    RunGame(state, "PropsConv", &Props, false);
}
BENCHMARK(BM_Game_PropsConv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_Game_Methods(benchmark::State& state)
{
    RunGame(state, "Methods", &Methods, true);
}
BENCHMARK(BM_Game_Methods)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_Game_MethodsConv(benchmark::State& state)
{
    RunGame(state, "MethodsConv", &Methods, false);
}
BENCHMARK(BM_Game_MethodsConv)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
