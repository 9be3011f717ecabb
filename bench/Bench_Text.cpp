// Text: a wrapped 1,000-character paragraph drawn with draw_text_ext every
// frame into the recording device; font_add of a font file (character map
// walk, glyph metrics and the kerning scan); glyph-cache refills when a
// frame draws more distinct characters than the cache has cells.
#include <benchmark/benchmark.h>

#include <string>

#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Font_TexturePageSize.h"
#include "Font/Text.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "IO/Runner_Directories.h"

namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/truetype/dejavu/";

// Device, batch and fonts as a fresh process has them; the font folder is
// the save area so that font files are found there.
struct TextBench {
    CRecordingGpuDevice device;
    TextBench()
    {
        device.SetRecording(false);
        GpuDevice_Set(&device);
        VertexBatch_FreeAll();
        CGpuState::Reset();
        BuiltinImage_RegisterTable();
        Font_ResetAll();
        Runner_SetSaveDirectory(kFontFolder);
    }
    ~TextBench()
    {
        Text_Shutdown();
        Font_ResetAll();
        Font_SetTexturePageSize(1024);
        Runner_SetSaveDirectory("");
        TextureList_FreeAll();
        VertexBatch_FreeAll();
        GpuDevice_Set(nullptr);
    }
};

std::string Paragraph()
{
    const std::string words[] = {"lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit"};
    std::string text;
    for (size_t i = 0; text.size() < 1000; ++i) text += words[i % 8] + (i % 37 == 36 ? "#" : " ");
    text.resize(1000);
    return text;
}

void BM_DrawTextExt_WrappedParagraph(benchmark::State& state)
{
    TextBench b;
    const std::string text = Paragraph();
    for (auto _ : state) {
        b.device.BeginFrame();
        Text_Draw(8, 8, text.c_str(), -1, 300);
        VertexBatch_EndFrame();
        b.device.Present();
    }
    state.counters["chars/s"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
    state.counters["lines"] = double(Text_GetHeight(text.c_str(), -1, 300) / Text_ResolveFont()->GetHeight());
}
BENCHMARK(BM_DrawTextExt_WrappedParagraph)->Unit(benchmark::kMicrosecond);

void BM_FontAdd_DejaVuSans(benchmark::State& state)
{
    TextBench b;
    int64_t glyphs = 0, pairs = 0;
    for (auto _ : state) {
        const int32_t index =
            Font_AddFile("DejaVuSans.ttf", 12, false, false, int32_t(state.range(0)), int32_t(state.range(1)));
        state.PauseTiming();
        CFontBR* f = Font_Get(index);
        glyphs = f->m_glyphCount;
        pairs = 0;
        for (int32_t i = 0; i < f->m_glyphCount; ++i) pairs += f->m_glyphs[i]->Get(FontGlyph::KerningCount);
        Font_Delete(index);
        state.ResumeTiming();
    }
    state.counters["glyphs"] = double(glyphs);
    state.counters["kerning pairs"] = double(pairs);
}
// Kerning pairs are gathered among first..last: the declared range, then the
// widest a font file can have.
BENCHMARK(BM_FontAdd_DejaVuSans)->Args({32, 127})->Args({0, 255})->Unit(benchmark::kMillisecond);

void BM_GlyphCache_RefillChurn(benchmark::State& state)
{
    TextBench b;
    Font_SetTexturePageSize(128);
    const int32_t index = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127);
    Text_SetFont(index);
    const CFontBR* f = Font_Get(index);
    const char* text = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (auto _ : state) {
        b.device.BeginFrame();
        Text_Draw(0, 0, text, -1, -1);
        VertexBatch_EndFrame();
        b.device.Present();
    }
    state.counters["cells"] = double(f->Cache().CellCount());
    state.counters["refills/s"] = benchmark::Counter(double(state.iterations()) * 52, benchmark::Counter::kIsRate);
    state.counters["flushes/frame"] = double(f->Cache().FlushCount()) / double(state.iterations());
}
BENCHMARK(BM_GlyphCache_RefillChurn)->Unit(benchmark::kMicrosecond);

} // namespace
