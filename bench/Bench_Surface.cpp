// Read-back on the off-screen GL device at 1280 x 720: a frame of 1,000
// surface_getpixel calls (each a GPU round trip for one pixel), against one
// read of the same 1,000 pixels as a block; and one screen_save of the whole
// 1280 x 720 frame (read, colour swap, PNG encode, file write).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <unistd.h>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "Function/Function_Groups.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Host/Host_Video.h"
#include "IO/Runner_Directories.h"
#include "Platform/MemoryManager.h"

namespace {

// Each benchmark here constructs one of these to get a headless 1280 x 720 graphics device with
// the graphics built-ins registered and a frame open, and must check ok before using it. The
// set-up chain stops at the first step that fails, and the destructor ends the frame and shuts
// graphics down only if the whole chain succeeded. The built-ins are then found by name and called
// through Call, the way a script would reach them, while the block read goes straight to the
// texture.
struct OffScreen {
    std::unique_ptr<IHostVideo> video;
    bool ok = false;
    OffScreen()
    {
        video = Host_CreateVideo(true);
        HostVideoConfig config;
        config.width = 1280, config.height = 720, config.headless = true;
        ok = video && video->Open(config) && GR_D3D_Init(video.get(), 1280, 720, 0);
        if (!ok) return;
        Code_Function_Free();
        Function_Graphics_Register();
        Screen_BeginFrame();
    }
    ~OffScreen()
    {
        if (ok) {
            Screen_EndFrame(false);
            Graphics_Shutdown();
        }
        Code_Function_Free();
    }
};

// The pointers are taken only once args is complete, so they stay valid through the call. The
// result starts as real 0 and is read back as a number. Nothing is released here: a caller passing
// a string releases it.
double Call(int32_t id, std::vector<RValue> args)
{
    std::vector<RValue*> pointers;
    for (RValue& a : args) pointers.push_back(&a);
    RValue result;
    RValue_SetReal(&result, 0);
    Builtin_CallById(nullptr, nullptr, &result, int32_t(args.size()), id, pointers.data());
    return result.val;
}

RValue Real(double d)
{
    RValue v;
    RValue_SetReal(&v, d);
    return v;
}

void BM_SurfaceGetPixelFrame(benchmark::State& state)
{
    OffScreen gl;
    if (!gl.ok) return state.SkipWithError("no off-screen GL context");
    const int s = SurfaceTable_Create(256, 256, -1);
    int32_t getpixel = -1;
    Builtin_FindByName("surface_getpixel", &getpixel);
    double sum = 0;
    for (auto _ : state) {
        // The 1,000 pixels fill rows 0 to 2 and part of row 3; the last, i = 999, is (231, 3).
        // Building the argument values is part of the measured cost.
        for (int i = 0; i < 1000; ++i) sum += Call(getpixel, {Real(s), Real(i % 256), Real(i / 256)});
    }
    benchmark::DoNotOptimize(sum);
    state.counters["calls/s"] = benchmark::Counter(double(state.iterations()) * 1000, benchmark::Counter::kIsRate);
}

// The same 1,000 pixels as one block: what a script gains by reading a
// buffer (buffer_get_surface) instead of pixel by pixel.
void BM_SurfaceBlockRead(benchmark::State& state)
{
    OffScreen gl;
    if (!gl.ok) return state.SkipWithError("no off-screen GL context");
    const int s = SurfaceTable_Create(256, 256, -1);
    PlatformTexture* t = TextureList_GetHandle(SurfaceTable_GetTexture(s));
    for (auto _ : state) {
        // Four full rows are 1,024 pixels, the smallest whole-row block that covers the 1,000 read
        // singly. The caller owns the returned block and frees it on each pass.
        uint32_t* block = D3DTexture_ReadPixels(t, 0, 0, 256, 4);
        benchmark::DoNotOptimize(block);
        MemoryManager_Free(block);
    }
}

void BM_ScreenSave1280x720(benchmark::State& state)
{
    OffScreen gl;
    if (!gl.ok) return state.SkipWithError("no off-screen GL context");
    // The process id in the name keeps runs at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("brantle_bench_surface_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Runner_SetSaveDirectory(dir.string() + "/");
    int32_t save = -1;
    Builtin_FindByName("screen_save", &save);
    RValue name;
    RValue_SetString(&name, "shot.png");
    // The frame is one flat colour, which PNG compresses very well, so a detailed picture would
    // take longer to encode.
    Screen_Clear(0xFF336699u, 1.0f, 0, 7);
    for (auto _ : state) Call(save, {name});
    RValue_Release(&name);
    // Counts raw pixels, not the size of the file: 1280 x 720 x 4 is about 3.69 MB per save.
    state.counters["MB/s"] = benchmark::Counter(double(state.iterations()) * 1280 * 720 * 4 / 1e6,
                                                benchmark::Counter::kIsRate);
    std::filesystem::remove_all(dir);
}

} // namespace

// Wall-clock time is used because waiting for the GPU or the disk hardly shows up as CPU time.
BENCHMARK(BM_SurfaceGetPixelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SurfaceBlockRead)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_ScreenSave1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
