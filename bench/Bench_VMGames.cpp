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

#include "Code/VMAssembler.h"
#include "archive/ArchiveChunks.h"
#include "archive/ArchiveRooms.h"

using namespace archive;
namespace fs = std::filesystem;

namespace {

constexpr uint32_t kNoIndex = 0x80000000u;
constexpr uint32_t kScopeInWord = 0x20000000u;
constexpr int16_t kLocal = -7, kGlobal = -5, kArgument = -13;
enum Compare : uint16_t { LT = 1, LE = 2 };

// One code entry and the names its instructions refer to.
struct CEntry {
    explicit CEntry(std::string entryName, uint16_t argumentCount = 0)
        : name(std::move(entryName)), arguments(argumentCount)
    {
    }
    std::string name;
    uint16_t arguments = 0;
    vmasm::Asm a;
    std::vector<std::pair<size_t, std::string>> variables;  // word of the instruction, variable
    std::vector<std::pair<size_t, std::string>> functions;
    std::vector<std::pair<size_t, std::string>> strings;  // word of the operand, text

    size_t Word() const { return a.words.size(); }
    CEntry& Ref(uint32_t top, uint32_t t1, uint32_t t2, int16_t scope, const std::string& var, uint32_t bits)
    {
        variables.emplace_back(Word(), var);
        a.Word(vmasm::Asm::Make(top, t1, t2, uint16_t(scope))).Word(bits);
        return *this;
    }
    CEntry& Read(int16_t scope, const std::string& var)
    {
        return Ref(0xC0, vmasm::V, 0, scope, var, kNoIndex | kScopeInWord);
    }
    CEntry& Write(int16_t scope, const std::string& var)
    {
        return Ref(0x45, vmasm::V, vmasm::V, scope, var, kNoIndex | kScopeInWord);
    }
    // The array index lies on top of the stack.
    CEntry& ReadAt(int16_t scope, const std::string& var) { return Ref(0xC0, vmasm::V, 0, scope, var, kScopeInWord); }
    CEntry& WriteAt(int16_t scope, const std::string& var)
    {
        return Ref(0x45, vmasm::V, vmasm::V, scope, var, kScopeInWord);
    }
    CEntry& Arg(int32_t n)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::V, 0, uint16_t(kArgument))).Word(kNoIndex | kScopeInWord | uint32_t(n));
        return *this;
    }
    // A real value entry.
    CEntry& Num(int16_t v)
    {
        a.PushI(v).Conv(vmasm::I, vmasm::V);
        return *this;
    }
    // An integer entry: the right side of `x + 1`, `i < n`.
    CEntry& Int(int32_t v)
    {
        if (v >= -32768 && v <= 32767) a.PushI(int16_t(v));
        else a.PushInt(v);
        return *this;
    }
    CEntry& Str(const std::string& text)
    {
        a.Word(vmasm::Asm::Make(0xC0, vmasm::S, 0, 0));
        strings.emplace_back(Word(), text);
        a.Word(0);
        return *this;
    }
    CEntry& Op(uint32_t opcode, uint32_t top, uint32_t below, uint16_t mode = 0)
    {
        a.Word(vmasm::Asm::Make(opcode, top, below, uint16_t(mode << 8)));
        return *this;
    }
    CEntry& Call(const std::string& function, uint16_t argc)
    {
        functions.emplace_back(Word(), function);
        a.Word(vmasm::Asm::Make(0xD9, vmasm::I, 0, argc)).Word(0);
        return *this;
    }
    CEntry& Pop()
    {
        a.Popz(vmasm::V);
        return *this;
    }
    // Prints the value on top, then ends the game.
    CEntry& PrintAndEnd()
    {
        Call("show_debug_message", 1).Pop().Call("game_end", 0).Pop();
        a.Exit();
        return *this;
    }
    // local += 1
    CEntry& Increment(int16_t scope, const std::string& var)
    {
        Read(scope, var).Int(1).Op(0x0C, vmasm::I, vmasm::V);
        return Write(scope, var);
    }
    // while (scope.var < limit) { body }
    template <typename Body>
    CEntry& While(int16_t scope, const std::string& var, uint16_t compare, int32_t limit, Body body)
    {
        const std::string n = std::to_string(Word());
        a.Label("top" + n);
        Read(scope, var).Int(limit).Op(0x15, vmasm::I, vmasm::V, compare);
        a.BrFalse("end" + n);
        body(*this);
        a.Br("top" + n).Label("end" + n);
        return *this;
    }
};

struct VarDecl {
    const char* name;
    int32_t scope;
    int32_t slot;
};
// Locals of the creation code, globals, and one instance variable.
constexpr VarDecl kVariables[] = {
    {"s", -7, 0}, {"i", -7, 1}, {"r", -7, 2}, {"g_list", -5, 0}, {"g_total", -5, 1}, {"hp", -1, 0},
};

class CGame {
public:
    CEntry main{"brl_RoomCC_first_Create"};
    std::deque<CEntry> scripts;  // named brl_Script_<name>, called by <name>

    CEntry& Script(const std::string& name, uint16_t arguments)
    {
        scripts.emplace_back(name, arguments);
        return scripts.back();
    }

    CArchiveWriter Write() const
    {
        HeaderDesc h;
        h.majorVersion = 2;
        h.roomOrder = {0};
        CArchiveWriter w = MinimalArchive(h);
        std::vector<const CEntry*> entries{&main};
        std::vector<std::optional<ScriptDesc>> records;
        for (const CEntry& e : scripts) {
            records.push_back(ScriptDesc{e.name, uint32_t(entries.size())});
            entries.push_back(&e);
        }
        w.Chunk("SCPT").Data().clear();
        WriteScripts(w, records);
        std::vector<CodeDesc> code;
        for (const CEntry* e : entries) {
            const std::vector<uint8_t> bytes = e->a.Build();
            std::vector<uint32_t> words(bytes.size() / 4);
            std::memcpy(words.data(), bytes.data(), bytes.size());
            const bool isMain = e == &main;
            code.push_back(CodeDesc{isMain ? e->name : "brl_Script_" + e->name, words, uint16_t(isMain ? 3 : 0),
                                    e->arguments});
        }
        const std::vector<Label> starts = WriteCode(w, code, true);
        std::map<std::string, std::vector<Label>> varRefs, funcRefs;
        for (size_t k = 0; k < entries.size(); ++k) {
            for (auto& [word, var] : entries[k]->variables) varRefs[var].push_back(starts[k] + 4 * word);
            for (auto& [word, f] : entries[k]->functions) funcRefs[f].push_back(starts[k] + 4 * word);
        }
        std::vector<VariableDesc> vars;
        for (const VarDecl& d : kVariables) vars.push_back(VariableDesc{d.name, d.scope, d.slot, varRefs[d.name]});
        WriteVariables(w, vars, true, {2, 1, 3});
        std::vector<FunctionDesc> funcs;
        for (auto& [name, refs] : funcRefs) funcs.push_back(FunctionDesc{name, refs});
        WriteFunctions(w, funcs, true, {{main.name, {"s", "i", "r"}}});

        w.Chunk("OBJT").Data().clear();
        WriteObjects(w, {ObjectDesc{.name = "obj_a"}});
        RoomDesc room{.name = "first", .creationCode = 0, .format = 2};
        w.Chunk("ROOM").Data().clear();
        WriteRooms(w, {room});

        for (const CEntry* e : entries)
            for (auto& [word, text] : e->strings) w.AddString(text);
        w.Build();
        for (size_t k = 0; k < entries.size(); ++k)
            for (auto& [word, text] : entries[k]->strings) {
                const Label at = starts[k] + 4 * word;
                const_cast<CChunk*>(at.chunk)->PatchU32(at.position + at.offset, uint32_t(w.StringIndex(text)));
            }
        return w;
    }
};

using vmasm::I;
using vmasm::S;
using vmasm::V;

// s = 0; i = 1; while (i <= 10000000) { s += i; i += 1 }
CGame Loop()
{
    CGame g;
    g.main.Num(0).Write(kLocal, "s").Num(1).Write(kLocal, "i");
    g.main.While(kLocal, "i", LE, 10000000, [](CEntry& e) {
        e.Read(kLocal, "s").Read(kLocal, "i").Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2); fib(27)
CGame Fib()
{
    CGame g;
    CEntry& f = g.Script("scr_fib", 1);
    f.Arg(0).Int(2).Op(0x15, I, V, LT);
    f.a.BrFalse("recurse");
    f.Arg(0).a.Ret(V);
    f.a.Label("recurse");
    f.Arg(0).Int(1).Op(0x0D, I, V).Call("scr_fib", 1);
    f.Arg(0).Int(2).Op(0x0D, I, V).Call("scr_fib", 1).Op(0x0C, V, V).a.Ret(V);
    g.main.Num(27).Call("scr_fib", 1).PrintAndEnd();
    return g;
}

// s = ""; i = 0; while (i < 20000) { s += "ab"; i += 1 }; string_length(s)
CGame Concat()
{
    CGame g;
    g.main.Str("").a.Conv(S, V);
    g.main.Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, 20000, [](CEntry& e) {
        e.Read(kLocal, "s").Str("ab").a.Conv(S, V);
        e.Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").Call("string_length", 1).PrintAndEnd();
    return g;
}

// i = 0; while (i < 100000) { g_list[i] = i; i += 1 }
// s = 0; i = 0; while (i < 100000) { s += g_list[i]; i += 1 }
CGame Arrays()
{
    CGame g;
    g.main.Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, 100000, [](CEntry& e) {
        e.Read(kLocal, "i").Read(kLocal, "i").a.Conv(V, I);
        e.WriteAt(kGlobal, "g_list").Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, 100000, [](CEntry& e) {
        e.Read(kLocal, "s").Read(kLocal, "i").a.Conv(V, I);
        e.ReadAt(kGlobal, "g_list").Op(0x0C, V, V).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

// 10,000 instances of obj_a; 100 times: with (all) g_total += 1
CGame WithAll()
{
    CGame g;
    g.main.Num(0).Write(kGlobal, "g_total").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, 10000, [](CEntry& e) {
        e.Num(0).Num(0).Num(0).Num(0).Call("instance_create_depth", 4).Pop();
        e.Increment(kLocal, "i");
    });
    g.main.Num(0).Write(kLocal, "r");
    g.main.While(kLocal, "r", LT, 100, [](CEntry& e) {
        const std::string n = std::to_string(e.Word());
        e.Int(-3);
        e.a.PushEnv("end" + n).Label("body" + n);
        e.Increment(kGlobal, "g_total");
        e.a.Label("end" + n).PopEnv("body" + n);
        e.Increment(kLocal, "r");
    });
    g.main.Read(kGlobal, "g_total").PrintAndEnd();
    return g;
}

// add(a, b) = a + b; s = 0; i = 0; while (i < 1000000) { s = add(s, i); i += 1 }
CGame CallLoop()
{
    CGame g;
    g.Script("scr_add", 2).Arg(0).Arg(1).Op(0x0C, V, V).a.Ret(V);
    g.main.Num(0).Write(kLocal, "s").Num(0).Write(kLocal, "i");
    g.main.While(kLocal, "i", LT, 1000000, [](CEntry& e) {
        e.Read(kLocal, "i").Read(kLocal, "s").Call("scr_add", 2).Write(kLocal, "s");
        e.Increment(kLocal, "i");
    });
    g.main.Read(kLocal, "s").PrintAndEnd();
    return g;
}

CGame Empty()
{
    CGame g;
    g.main.Call("game_end", 0).Pop();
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

std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void RunGame(benchmark::State& state, const char* name, CGame (*build)())
{
    const fs::path dir = fs::temp_directory_path() / ("brantle_bench_" + std::to_string(getpid()) + "_" + name);
    fs::create_directories(dir / "xdg");
    const CArchiveWriter game = build().Write();
    const fs::path archive = dir / "game.win";
    if (!game.WriteFile(archive.string())) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    if (const char* keep = std::getenv("BRANTLE_BENCH_GAMES"); keep && *keep) {
        // Only the archives are wanted: the script times the runs itself.
        fs::create_directories(keep);
        game.WriteFile((fs::path(keep) / (std::string(name) + ".win")).string());
        fs::remove_all(dir);
        state.SkipWithError("archive written, not run");
        return;
    }
    const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "xdg").string() + "' timeout 300 '" +
                            RunnerPath().string() + "' -headless -game game.win -output out.txt >/dev/null 2>&1";
    std::string output;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(cmd.c_str());
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (status != 0) {
            state.SkipWithError("the game did not exit cleanly");
            break;
        }
        output = ReadFile(dir / "out.txt");
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    const size_t lastLine = output.rfind('\n');
    state.SetLabel(lastLine == std::string::npos ? output : output.substr(lastLine + 1));
    fs::remove_all(dir);
}

} // namespace

#define BRANTLE_GAME_BENCH(name, build)                                                   \
    static void BM_Game_##name(benchmark::State& state) { RunGame(state, #name, &build); } \
    BENCHMARK(BM_Game_##name)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond)

BRANTLE_GAME_BENCH(Empty, Empty);
BRANTLE_GAME_BENCH(Loop, Loop);
BRANTLE_GAME_BENCH(Fib, Fib);
BRANTLE_GAME_BENCH(Concat, Concat);
BRANTLE_GAME_BENCH(Arrays, Arrays);
BRANTLE_GAME_BENCH(WithAll, WithAll);
BRANTLE_GAME_BENCH(CallLoop, CallLoop);
