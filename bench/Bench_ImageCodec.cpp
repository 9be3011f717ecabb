// A 2048 × 2048 texture page as an archive holds it: PNG decode alone, and
// decode plus upload into a texture (recording device, and the GL device on
// Mesa when an off-screen context opens). Then the run-time sprite path's
// background removal with edge smoothing on a 512 × 512 image.
#include <benchmark/benchmark.h>

#include "BenchGl.h"

#include <memory>

#include "Graphics/CBitmap32.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/RecordingGpuDevice.h"
#include "Host/Host_Video.h"
#include "archive/ArchiveImages.h"

namespace {

constexpr int kPage = 2048;

// Sprite-like content: opaque blocks of a few colours on a transparent field.
const std::vector<uint8_t>& PagePng()
{
    static const std::vector<uint8_t> png = [] {
        std::vector<uint32_t> p(size_t(kPage) * kPage, 0);
        for (int y = 0; y < kPage; ++y)
            for (int x = 0; x < kPage; ++x)
                if ((x / 64 + y / 64) % 3 != 0) p[size_t(y) * kPage + size_t(x)] = 0xFF000000u | uint32_t(x * 7 ^ y * 13);
        return ArchiveImage_Png(kPage, kPage, p);
    }();
    return png;
}

void BM_PngDecodePage(benchmark::State& state)
{
    const auto& png = PagePng();
    for (auto _ : state) {
        DecodedImage image;
        benchmark::DoNotOptimize(PNG_Decode(png.data(), png.size(), image, false));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPage * kPage * 4);
    state.counters["png_bytes"] = double(png.size());
}
BENCHMARK(BM_PngDecodePage)->Unit(benchmark::kMillisecond);

void DecodeAndUpload(benchmark::State& state, IGpuDevice* device)
{
    const auto& png = PagePng();
    GpuDevice_Set(device);
    for (auto _ : state) {
        PlatformTexture* t = D3DTexture_CreateFromData(png.data(), png.size(), nullptr, 0);
        benchmark::DoNotOptimize(t);
        D3DTexture_Free(t);
    }
    GpuDevice_Set(nullptr);
    state.SetBytesProcessed(int64_t(state.iterations()) * kPage * kPage * 4);
}

void BM_PageDecodeUploadRecording(benchmark::State& state)
{
    CRecordingGpuDevice device;
    device.SetRecording(false);
    DecodeAndUpload(state, &device);
}
BENCHMARK(BM_PageDecodeUploadRecording)->Unit(benchmark::kMillisecond);

void BM_PageDecodeUploadGl(benchmark::State& state)
{
    CBenchGl gl;
    if (!gl.Open(state, 64, 64)) return;
    DecodeAndUpload(state, gl.device.get());
}
BENCHMARK(BM_PageDecodeUploadGl)->Unit(benchmark::kMillisecond);

void BM_RemoveBackgroundSmooth512(benchmark::State& state)
{
    CBitmap32 source(512, 512, 0xFF00FF);  // magenta key
    for (int y = 64; y < 448; ++y)
        for (int x = 64; x < 448; ++x)
            if ((x - 256) * (x - 256) + (y - 256) * (y - 256) < 180 * 180) source.SetPixel(x, y, 0xFF3060A0u);
    for (auto _ : state) {
        CBitmap32 b(source);
        b.RemoveBackground();
        b.SmoothEdges();
        benchmark::DoNotOptimize(b.GetPixelBlock().pixels);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * 512 * 512);
}
BENCHMARK(BM_RemoveBackgroundSmooth512)->Unit(benchmark::kMillisecond);

} // namespace
