// The packer's stages on the game's own content: painting, placing pages,
// PNG pages, font rasterising and Vorbis encoding. The pack runs in every
// build that touches content, so its time is build time.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "pack/Art.h"
#include "pack/FontRaster.h"
#include "pack/Manifest.h"
#include "pack/Pages.h"
#include "pack/Sound.h"

namespace {

// Runs each stage of the packer over the same content and reports how much it produced beside the
// time. The manifest is loaded once, on first use, and shared by all the benchmarks. Painted
// pictures feed the placing, placements feed the composing, and composed pages feed the PNG
// encoder; a benchmark of a later stage prepares its input before its loop, so that only its own
// stage is timed.
const pack::Manifest& Content()
{
    static pack::Manifest manifest = [] {
        pack::Manifest m;
        std::string error;
        pack::Manifest_Load(BRANTLE_CONTENT "/manifest", m, error);
        return m;
    }();
    return manifest;
}

std::vector<pack::Picture> AllSpriteFrames()
{
    // Sprite frames come first, in manifest order, then the backgrounds. Placing and composing
    // must be given the same list.
    std::vector<pack::Picture> pictures;
    for (const pack::SpriteEntry& s : Content().sprites)
        for (int f = 0; f < s.frames; ++f) pictures.push_back(pack::Art_PaintSpriteFrame(s, f));
    for (const pack::BackgroundEntry& b : Content().backgrounds) pictures.push_back(pack::Art_PaintBackground(b));
    return pictures;
}

void BM_Pack_PaintAllArt(benchmark::State& state)
{
    size_t pixels = 0;
    for (auto _ : state) {
        auto pictures = AllSpriteFrames();
        // Starting again in each iteration makes the counter describe one pass: two 32 × 32
        // pictures would give 2,048 pixels however often the loop runs.
        pixels = 0;
        for (const auto& p : pictures) pixels += size_t(p.width) * size_t(p.height);
        benchmark::DoNotOptimize(pictures);
    }
    state.counters["Mpixels"] = double(pixels) / 1e6;
}
BENCHMARK(BM_Pack_PaintAllArt)->Unit(benchmark::kMillisecond);

void BM_Pack_PlaceAndComposePages(benchmark::State& state)
{
    const auto pictures = AllSpriteFrames();
    int pages = 0;
    for (auto _ : state) {
        // A new list for each iteration keeps the placements of the last pass out of this one.
        std::vector<pack::Placement> placements;
        pack::Pages_Place(pictures, Content().texturePage, 2, placements, pages);
        benchmark::DoNotOptimize(pack::Pages_Compose(pictures, placements, pages));
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_Pack_PlaceAndComposePages)->Unit(benchmark::kMillisecond);

void BM_Pack_PngEncodePages(benchmark::State& state)
{
    const auto pictures = AllSpriteFrames();
    std::vector<pack::Placement> placements;
    int count = 0;
    pack::Pages_Place(pictures, Content().texturePage, 2, placements, count);
    const auto pages = pack::Pages_Compose(pictures, placements, count);
    size_t bytes = 0;
    for (auto _ : state) {
        // Holds the encoded size of one pass over the pages, not a sum over the iterations.
        bytes = 0;
        for (const auto& p : pages) bytes += pack::Png_Encode(p).size();
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_Pack_PngEncodePages)->Unit(benchmark::kMillisecond);

void BM_Pack_RasteriseFonts(benchmark::State& state)
{
    size_t glyphs = 0;
    for (auto _ : state) {
        glyphs = 0;
        for (const pack::FontEntry& f : Content().fonts) {
            // Each font gets its own raster, so its glyph count can be added without counting
            // earlier fonts again.
            pack::RasterFont raster;
            std::string error;
            pack::Font_Rasterise(f, Content().glyphRanges, "/usr/share/fonts/truetype/dejavu", raster, error);
            glyphs += raster.glyphs.size();
        }
    }
    state.counters["glyphs"] = double(glyphs);
}
BENCHMARK(BM_Pack_RasteriseFonts)->Unit(benchmark::kMillisecond);

void BM_Pack_SynthesiseAndEncodeSounds(benchmark::State& state)
{
    // Unlike the other totals this one is never reset, because the rate divides it by the time of
    // all iterations: 3 passes over 10 seconds of sound in 6 seconds give 30 / 6 = 5.
    double seconds = 0;
    for (auto _ : state) {
        for (const pack::SoundEntry& s : Content().sounds) {
            std::vector<float> samples;
            std::string error;
            pack::Sound_Synthesise(s, samples, error);
            // The second argument differs from sound to sound but is the same in every run, so the
            // work repeats exactly.
            benchmark::DoNotOptimize(pack::Sound_EncodeOgg(samples, 1000 + s.index));
            seconds += s.seconds;
        }
    }
    // Seconds of sound made per second of packing (summed over iterations).
    state.counters["audio_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Pack_SynthesiseAndEncodeSounds)->Unit(benchmark::kMillisecond);

} // namespace
