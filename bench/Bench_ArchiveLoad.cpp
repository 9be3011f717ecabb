// Load time of a written archive with 10,000 records of each kind the loader
// reads itself: scripts, global scripts, option constants, texture pages,
// textures, code entries with their variable and function references.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Archive/GameArchive.h"
#include "Code/CCode.h"
#include "Main/Runner.h"
#include "Run/GameArchive_Load.h"
#include "Script/Script_Table.h"
#include "archive/ArchiveChunks.h"

#include "BenchGame.h"

using namespace archive;

namespace {

// BigArchive builds the image once, before the timed loop, and each pass loads a fresh copy of it
// through BenchGame_Load. The records are tied together by index: script i and function i share
// the name scr_i, and variable i and function i both refer to places inside code entry i. A pass
// also times Script_Prepare and the freeing of the script table and game data, so the next pass
// starts from an empty game.
constexpr int kRecords = 10000;

std::string Name(const char* prefix, int i)
{
    std::string name(prefix);
    name += std::to_string(i);
    return name;
}

std::vector<uint8_t> BigArchive()
{
    OptionsDesc o;
    for (int i = 0; i < kRecords; ++i) {
        o.constants.push_back({Name("c", i), std::to_string(i)});
    }
    CArchiveWriter w = MinimalArchive({}, o);
    // Empties what the minimal archive put in these two chunks, so that WriteScripts and
    // WriteTexturePages below start from nothing.
    w.Chunk("SCPT").Data().clear();
    w.Chunk("TPAG").Data().clear();
    std::vector<std::optional<ScriptDesc>> scripts;
    std::vector<uint32_t> globals;
    std::vector<PageItemDesc> pages;
    std::vector<TextureDesc> textures;
    std::vector<CodeDesc> code;
    for (int i = 0; i < kRecords; ++i) {
        scripts.push_back(ScriptDesc{Name("scr_", i), uint32_t(i)});
        globals.push_back(uint32_t(i));
        // Spreads the items over 100 pages: items 0, 100, 200 and so on share page 0, which makes
        // 100 items a page.
        pages.push_back(PageItemDesc{.page = int16_t(i % 100)});
        textures.push_back(TextureDesc{0, 0, {0x89, 'P', 'N', 'G'}});
        code.push_back(CodeDesc{Name("brl_Script_scr_", i), {0xC0050000u, 0, 0xD9020000u, 0}, 0, 0});
    }
    WriteScripts(w, scripts);
    WriteGlobalScripts(w, {});
    WriteTexturePages(w, pages);
    WriteTextures(w, textures, false);
    std::vector<Label> starts = WriteCode(w, code, true);
    std::vector<VariableDesc> vars;
    std::vector<FunctionDesc> funcs;
    for (int i = 0; i < kRecords; ++i) {
        // The variable's reference is the start of the entry; the function's lies 8 bytes on, at
        // the third of its four 32-bit words.
        vars.push_back(VariableDesc{Name("v", i), -1, i, {starts[size_t(i)]}, 0});
        funcs.push_back(FunctionDesc{Name("scr_", i), {starts[size_t(i)] + 8}});
    }
    WriteVariables(w, vars, true, {0, uint32_t(kRecords), 0});
    WriteFunctions(w, funcs, true);
    return w.Build();
}

void BM_LoadArchive(benchmark::State& state)
{
    CBenchQuietConsoles quiet;
    Runner_SetGameChangeWithExit(true);
    const std::vector<uint8_t> archive = BigArchive();
    for (auto _ : state) {
        // The loader patches the image in place: every pass loads a fresh copy.
        state.PauseTiming();
        std::vector<uint8_t> image = archive;
        state.ResumeTiming();
        benchmark::DoNotOptimize(BenchGame_Load(image));
        benchmark::DoNotOptimize(Script_Prepare());
        Script_FreeTable();
        // The local vector owns the bytes and releases them as the pass ends, so the global
        // pointer is dropped first.
        GameArchive_Get().image = nullptr;
        GameData_Free();
    }
    state.counters["bytes"] = double(archive.size());
}
BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond);

} // namespace
