// Games of the object model's standard library run by the runner executable
// headless: a sort of 10^5 numbers with a script comparator, a split and
// join of about 1 MB of text, and a global pattern replace over it. With
// BRANTLE_BENCH_GAMES naming a folder the archives are only written there,
// for bench/library_vs_lua.sh to time beside the same programs in Lua 5.4
// (bench/lua/LibSort.lua, LibSplitJoin.lua, LibReplace.lua).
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

// while (b < count) { body; b += 1 }
template <class Body>
void Loop(Code& m, double count, const std::string& name, Body body)
{
    m.Num(0).Set("b");
    m.e.a.Label(name + "top");
    m.Get("b").Num(count);
    m.e.a.Set(1, vmasm::V, vmasm::V).BrFalse(name + "end");
    body(m);
    m.Get("b").Num(1).e.Add();
    m.Set("b");
    m.e.a.Br(name + "top");
    m.e.a.Label(name + "end");
}

void PrintAndEnd(Code& m)
{
    m.Call("show_debug_message", 1).Pop().Call("game_end", 0).Pop();
}

// a = "lorem,ipsum,dolor,sit,amet," doubled 15 times (about 885 KB)
void BigText(Code& m)
{
    m.Str("lorem,ipsum,dolor,sit,amet,").Set("a");
    Loop(m, 15, "text", [](Code& c) { c.Get("a").Get("a").e.Add(); c.Set("a"); });
}

// a = []; 10^5 times a.push(Math.random()); a.sort(function (x, y) { return x - y }); print(a.length)
Game Sort()
{
    Game g;
    Code cmp = g.Script("cmp", 2);
    cmp.e.Arg(0);
    cmp.e.Arg(1);
    cmp.e.a.Op(OP_SUB, vmasm::V, vmasm::V);
    cmp.Ret();
    Code m = g.Main();
    m.Call("@@NewArray@@", 0).Set("a");
    Loop(m, 100000, "fill", [](Code& c) {
        c.G("Math").G("Math").Prop("random").CallValue(0);
        c.Get("a").Get("a").Prop("push").CallValue(1).Pop();
    });
    m.ScriptRef(g.ScriptId("cmp")).Get("a").Get("a").Prop("sort").CallValue(1).Pop();
    m.Get("a").Prop("length");
    PrintAndEnd(m);
    return g;
}

// pieces = new String(text).split(","); print(pieces.join(",").length)
Game SplitJoin()
{
    Game g;
    Code m = g.Main();
    BigText(m);
    m.Get("a").G("String").Call("@@new@@", 2).Set("c");
    m.Str(",").Get("c").Get("c").Prop("split").CallValue(1).Set("d");
    m.Str(",").Get("d").Get("d").Prop("join").CallValue(1).Set("e");
    m.Get("e").G("String").Call("@@new@@", 2).Prop("length");
    PrintAndEnd(m);
    return g;
}

// print(new String(text).replace(/[aeiou]+/g, "#").length)
Game Replace()
{
    Game g;
    Code m = g.Main();
    BigText(m);
    m.Get("a").G("String").Call("@@new@@", 2).Set("c");
    m.Str("g").Str("[aeiou]+").G("RegExp").Call("@@new@@", 3).Set("d");
    m.Str("#").Get("d").Get("c").Get("c").Prop("replace").CallValue(2).Set("e");
    m.Get("e").G("String").Call("@@new@@", 2).Prop("length");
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

void RunGame(benchmark::State& state, const char* name, Game (*build)())
{
    const archive::CArchiveWriter game = build().Write();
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

static void BM_Game_LibSort(benchmark::State& state)
{
    RunGame(state, "LibSort", &Sort);
}
BENCHMARK(BM_Game_LibSort)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_Game_LibSplitJoin(benchmark::State& state)
{
    RunGame(state, "LibSplitJoin", &SplitJoin);
}
BENCHMARK(BM_Game_LibSplitJoin)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

static void BM_Game_LibReplace(benchmark::State& state)
{
    RunGame(state, "LibReplace", &Replace);
}
BENCHMARK(BM_Game_LibReplace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
