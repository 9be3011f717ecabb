// Whole games run by the runner executable, headless: each archive holds one
// program in its first room's creation code, which prints its result and
// ends the game. The times include the runner's start-up, which
// BM_Game_Empty measures alone. With BRANTLE_BENCH_GAMES naming a folder the
// archives are only written there, for bench/vm_vs_lua.sh to time beside
// the same programs in Lua.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Code/VMGamePrograms.h"

namespace fs = std::filesystem;

namespace {

using namespace vmgames;

// Each program in its written encoding and in the converted one.
CGame LoopConverted() { return Converted(Loop()); }
// These are named functions because RunGame takes a plain function pointer, which an expression
// such as Converted(Fib()) cannot provide.
CGame FibConverted() { return Converted(Fib()); }
CGame ConcatConverted() { return Converted(Concat()); }
CGame ArraysConverted() { return Converted(Arrays()); }
CGame WithAllConverted() { return Converted(WithAll()); }
CGame CallLoopConverted() { return Converted(CallLoop()); }
CGame CallLoop3Converted() { return Converted(CallLoop3()); }
CGame TakConverted() { return Converted(Tak()); }
CGame StringNumbersConverted() { return Converted(StringNumbers()); }
CGame ArrayFillConverted() { return Converted(ArrayFill()); }
CGame MapNumbersConverted() { return Converted(MapNumbers()); }
CGame MapStringsConverted() { return Converted(MapStrings()); }
CGame ObjectsConverted() { return Converted(Objects()); }
CGame WordCountConverted() { return Converted(WordCount()); }
CGame MapIntConverted() { return Converted(MapInt()); }
// The Typed functions return the program as built, without Converted, so a Typed and a Converted
// function of the same stem differ only in encoding.
CGame ObjectsTyped() { return Objects(); }
CGame WordCountTyped() { return WordCount(); }
CGame MapIntTyped() { return MapInt(); }
CGame LoopTyped() { return Loop(); }
CGame FibTyped() { return Fib(); }
CGame ConcatTyped() { return Concat(); }
CGame ArraysTyped() { return Arrays(); }
CGame WithAllTyped() { return WithAll(); }
CGame CallLoopTyped() { return CallLoop(); }
CGame CallLoop3Typed() { return CallLoop3(); }
CGame TakTyped() { return Tak(); }
CGame StringNumbersTyped() { return StringNumbers(); }
CGame ArrayFillTyped() { return ArrayFill(); }
CGame MapNumbersTyped() { return MapNumbers(); }
CGame MapStringsTyped() { return MapStrings(); }

fs::path RunnerPath()
{
    char self[4096];
    // readlink writes no terminating zero, so one byte is held back for the one added below. If
    // the link cannot be read, the bare name is returned and the shell looks for it on its path.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return "brantle";
    self[n] = 0;
    return fs::path(self).parent_path() / "brantle";
}

// A file that cannot be opened gives an empty string, so a game that wrote no output ends up with
// an empty label.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes the game once, outside the timing, then times whole runs of the runner through the shell
// and labels the benchmark with the last line the game printed. The name also becomes part of the
// working folder and the name of a kept archive.
void RunGame(benchmark::State& state, const char* name, CGame (*build)())
{
    const fs::path dir = fs::temp_directory_path() / ("brantle_bench_" + std::to_string(getpid()) + "_" + name);
    // This creates dir along with its xdg subfolder, which the command passes as XDG_DATA_HOME to
    // keep the runner's data out of the user's own.
    fs::create_directories(dir / "xdg");
    const CArchiveWriter game = build().Write();
    const fs::path archive = dir / "game.win";
    if (!game.WriteFile(archive.string())) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    // A variable that is set but empty counts as unset, and the game runs as usual.
    if (const char* keep = std::getenv("BRANTLE_BENCH_GAMES"); keep && *keep) {
        // Only the archives are wanted: the script times the runs itself.
        fs::create_directories(keep);
        game.WriteFile((fs::path(keep) / (std::string(name) + ".win")).string());
        fs::remove_all(dir);
        state.SkipWithError("archive written, not run");
        return;
    }
    // The command changes into dir first, so game.win and out.txt can be relative names. After 300
    // seconds timeout ends the run with a non-zero status, which the loop below reports as a
    // failure.
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' timeout 300 '" +
                            RunnerPath().string() + "' -headless -game game.win -output out.txt >/dev/null 2>&1";
    std::string output;
    for (auto _ : state) {
        // The time covers the shell and the timeout program as well as the runner. BM_Game_Empty
        // carries the same overhead, so it can be subtracted.
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(cmd.c_str());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Leaving the loop by break still reaches the clean-up at the end, so the folder is
        // removed after a failed run too.
        if (status != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
        // Read after the clock has stopped. Each run replaces the text, so the label comes from
        // the last one.
        output = ReadFile(dir / "out.txt");
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    // Trailing line ends are gone by now, so the text after the last newline is the final printed
    // line: "a\n42\n" gives 42. With no newline left, the whole output is the label.
    const size_t lastLine = output.rfind('\n');
    state.SetLabel(lastLine == std::string::npos ? output : output.substr(lastLine + 1));
    fs::remove_all(dir);
}

} // namespace

// BRANTLE_GAME_BENCH(LoopConv, LoopConverted) defines BM_Game_LoopConv and passes "LoopConv" to
// RunGame. Manual time is needed because the work happens in a child process, whose CPU time is
// not the benchmark's own. Three fixed iterations keep slow games from being repeated many times.
#define BRANTLE_GAME_BENCH(name, build)                                                   \
    static void BM_Game_##name(benchmark::State& state) { RunGame(state, #name, &build); } \
    BENCHMARK(BM_Game_##name)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)

// The first argument must be unique, as it forms both the function name and the archive name.
// Renaming an entry also renames the .win file that BRANTLE_BENCH_GAMES collects.
BRANTLE_GAME_BENCH(Empty, Empty);
BRANTLE_GAME_BENCH(Loop, LoopTyped);
BRANTLE_GAME_BENCH(Fib, FibTyped);
BRANTLE_GAME_BENCH(Concat, ConcatTyped);
BRANTLE_GAME_BENCH(Arrays, ArraysTyped);
BRANTLE_GAME_BENCH(WithAll, WithAllTyped);
BRANTLE_GAME_BENCH(CallLoop, CallLoopTyped);
BRANTLE_GAME_BENCH(CallLoop3, CallLoop3Typed);
BRANTLE_GAME_BENCH(Tak, TakTyped);
// A Conv entry is meant to be read beside the entry of the same name without the suffix, which
// runs the same program unconverted.
BRANTLE_GAME_BENCH(LoopConv, LoopConverted);
BRANTLE_GAME_BENCH(FibConv, FibConverted);
BRANTLE_GAME_BENCH(ConcatConv, ConcatConverted);
BRANTLE_GAME_BENCH(ArraysConv, ArraysConverted);
BRANTLE_GAME_BENCH(WithAllConv, WithAllConverted);
BRANTLE_GAME_BENCH(CallLoopConv, CallLoopConverted);
BRANTLE_GAME_BENCH(CallLoop3Conv, CallLoop3Converted);
BRANTLE_GAME_BENCH(TakConv, TakConverted);
BRANTLE_GAME_BENCH(StrNum, StringNumbersTyped);
BRANTLE_GAME_BENCH(ArrayFill, ArrayFillTyped);
BRANTLE_GAME_BENCH(MapNum, MapNumbersTyped);
BRANTLE_GAME_BENCH(MapStr, MapStringsTyped);
BRANTLE_GAME_BENCH(StrNumConv, StringNumbersConverted);
BRANTLE_GAME_BENCH(ArrayFillConv, ArrayFillConverted);
BRANTLE_GAME_BENCH(MapNumConv, MapNumbersConverted);
BRANTLE_GAME_BENCH(MapStrConv, MapStringsConverted);
BRANTLE_GAME_BENCH(Objects, ObjectsTyped);
BRANTLE_GAME_BENCH(WordCount, WordCountTyped);
BRANTLE_GAME_BENCH(MapInt, MapIntTyped);
BRANTLE_GAME_BENCH(ObjectsConv, ObjectsConverted);
BRANTLE_GAME_BENCH(WordCountConv, WordCountConverted);
BRANTLE_GAME_BENCH(MapIntConv, MapIntConverted);
