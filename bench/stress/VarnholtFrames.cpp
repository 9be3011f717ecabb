// Varnholt's frame time in a 1920 x 1080 window: the game run in-process on
// the window's GL device with its frames on a fake clock (so no frame waits
// for the next), timed by the wall clock and by the CPU time of all the
// process's threads (the rasteriser's too) over the main menu, the base by
// day and the base by night. The CPU time is the steadier figure on a
// machine that others load. With "count" every draw passes a counting device
// and the pixels each target, texture, blend and shader covered per frame
// are printed, biggest first. The main thread's own CPU time is printed
// too: the rest of a frame's wall time it spends waiting for the rasteriser
// and the X server.
//   brantle_varnholt_frames [frames] [count]
// Run it under xvfb-run with a screen of 1920 x 1080 (bench/varnholt_frames.sh).
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "../BenchVarnholtRun.h"
#include "CountingGpuDevice.h"
#include "Graphics/Graphics_Device.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GlGpuDevice.h"
#include "Host/Host_GlDevice.h"
#include "Support/Random.h"

namespace {

// randomize as the game calls it, with one seed for every run: every run
// rolls the same weather and crew, so two builds' frames can be compared.
void SameSeed(RValue* result, CInstance*, CInstance*, int32_t, RValue*)
{
    Random_Seed(4242);
    RValue_SetReal(result, 0);
}

CCountingGpuDevice* s_counter = nullptr;
IHostVideo* s_window = nullptr;

void PrintCounts(const char* phase, int frames)
{
    if (!s_counter) return;
    struct Row {
        CCountingGpuDevice::Key key;
        CCountingGpuDevice::Tally tally;
    };
    std::vector<Row> rows;
    double total = 0;
    for (const auto& [key, tally] : s_counter->Tallies()) {
        rows.push_back({key, tally});
        total += tally.pixels;
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.tally.pixels > b.tally.pixels; });
    std::printf("%s: %.2f Mpixels a frame (%.1f screens of 1920 x 1080)\n", phase, total / frames / 1e6,
                total / frames / (1920.0 * 1080.0));
    std::printf("  %10s %8s  %-6s %-12s %-12s %-5s %s\n", "kpx/frame", "calls", "kind", "target", "texture", "blend",
                "shader");
    static const char* kinds[] = {"draw", "clear", "copy"};
    for (size_t i = 0; i < rows.size() && i < 200; ++i) {
        const Row& r = rows[i];
        const auto ts = s_counter->TextureSize(r.key.target);
        const auto xs = s_counter->TextureSize(r.key.texture);
        char target[32], texture[32];
        std::snprintf(target, sizeof target, "%u:%dx%d", r.key.target, ts.first, ts.second);
        std::snprintf(texture, sizeof texture, "%u:%dx%d", r.key.texture, xs.first, xs.second);
        std::printf("  %10.1f %8.1f  %-6s %-12s %-12s %-5s %u\n", r.tally.pixels / frames / 1e3, r.tally.calls / frames,
                    kinds[r.key.kind], target, texture, r.key.blend ? "on" : "off", r.key.shader);
    }
}

double CpuMs(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID)
{
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// With VARNHOLT_FRAMES_PERF naming perf's control FIFO (perf record -D -1
// --control fifo:PATH), the night's timed frames alone are recorded. A FIFO
// nobody reads is left alone rather than waited on.
void PerfControl(const char* phase, const char* command)
{
    const char* fifo = std::getenv("VARNHOLT_FRAMES_PERF");
    if (!fifo || std::strcmp(phase, "base night") != 0) return;
    const int fd = open(fifo, O_WRONLY | O_NONBLOCK);
    if (fd < 0) return;
    const ssize_t written = write(fd, command, std::strlen(command));
    (void)written;
    close(fd);
}

void Measure(const char* phase, int frames)
{
    for (int i = 0; i < 20; ++i) Run_Frame();
    if (s_counter) s_counter->ResetTallies();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuMs();
    const double mainStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    PerfControl(phase, "enable\n");
    const uint64_t droppedStart = Host_GlDroppedClears();
    const uint64_t skippedStart = VertexBatch_SkippedQuads();
    for (int i = 0; i < frames; ++i) Run_Frame();
    std::vector<uint32_t> pixel;
    if (s_window) s_window->ReadPixels(0, 0, 1, 1, pixel);  // the last frame finished
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
    const double cpu = (CpuMs() - cpuStart) / frames;
    const double mainCpu = (CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainStart) / frames;
    PerfControl(phase, "disable\n");
    std::printf("%-12s %7.2f ms a frame (%.1f frames a second), %7.2f CPU ms a frame, over %d frames;"
                " %.1f clears a frame left out, %.1f invisible quads; main thread's CPU: %.2f ms a frame\n",
                phase, ms, 1000.0 / ms, cpu, frames, double(Host_GlDroppedClears() - droppedStart) / frames,
                double(VertexBatch_SkippedQuads() - skippedStart) / frames, mainCpu);
    PrintCounts(phase, frames);
    std::fflush(stdout);
    if (const char* folder = std::getenv("VARNHOLT_FRAMES_SHOTS"); folder && s_window) {
        // The window as shown, as a PPM picture named after the phase.
        std::vector<uint32_t> shot;
        if (s_window->ReadPixels(0, 0, 1920, 1080, shot) && shot.size() == size_t(1920) * 1080) {
            std::string name = std::string(folder) + "/" + phase + ".ppm";
            for (char& ch : name)
                if (ch == ' ') ch = '_';
            if (FILE* f = std::fopen(name.c_str(), "wb")) {
                std::fprintf(f, "P6\n1920 1080\n255\n");
                for (uint32_t p : shot) {
                    const unsigned char rgb[3] = {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
                    std::fwrite(rgb, 1, 3, f);
                }
                std::fclose(f);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 240;
    const bool count = argc > 2 && std::strcmp(argv[2], "count") == 0;
    if (count) {
        Graphics_SetDeviceMaker([] {
            auto counter = std::make_unique<CCountingGpuDevice>(GpuDevice_CreateGl(s_window));
            s_counter = counter.get();
            return std::unique_ptr<IGpuDevice>(std::move(counter));
        });
    }
    CBenchQuietConsoles quiet;
    varnholt_bench::CVarnholtRun run;
    run.beforeLoad = [] { Function_Replace("randomize", &SameSeed); };
    std::string why;
    if (!run.Open(why, /*window=*/true, &s_window) || !run.ToMenu()) {
        std::fprintf(stderr, "varnholt_frames: %s\n", why.empty() ? "the menu never came" : why.c_str());
        return 1;
    }
    Random_Seed(4242);
    for (int i = 0; i < 70; ++i) Run_Frame();  // the curtain lifts
    Measure("menu", frames);
    if (!run.ToGameRoom()) {
        std::fprintf(stderr, "varnholt_frames: the game room never came\n");
        return 1;
    }
    for (int i = 0; i < 200; ++i) Run_Frame();
    Measure("base day", frames);
    kit::Global(varnholt::var::time) = kit::Val(23).v;
    kit::ObjSet(varnholt::obj_lightning, varnholt::var::dayAlpha, kit::Val(0.8).v);
    Measure("base night", frames);
    Graphics_SetDeviceMaker(nullptr);
    return 0;
}
