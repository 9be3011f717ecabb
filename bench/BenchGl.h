// The off-screen GL device (EGL on Mesa) of the benchmarks that measure the
// real device rather than the recording one.
#pragma once
#include <benchmark/benchmark.h>

#include <memory>

#include "Graphics_API/GlGpuDevice.h"
#include "Host/Host_Video.h"

struct CBenchGl {
    // Declared in this order so the device goes before its context.
    std::unique_ptr<IHostVideo> video;
    std::unique_ptr<IGpuDevice> device;

    // False, with the benchmark skipped and the reason given, when there is
    // no off-screen context or no device on it.
    bool Open(benchmark::State& state, int width, int height)
    {
        video = Host_CreateVideo(true);
        HostVideoConfig config;
        config.width = width, config.height = height, config.headless = true;
        if (!video || !video->Open(config)) {
            state.SkipWithError("no off-screen GL context");
            return false;
        }
        device = GpuDevice_CreateGl(video.get());
        if (!device) {
            state.SkipWithError("no GL device");
            return false;
        }
        return true;
    }
};
