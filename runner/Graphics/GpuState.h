// The cache of GPU render and sampler states.
// Start-up and shutdown steps; empty until the module is built.
#pragma once

class CGpuState {
public:
    static void SetFilterAllSamplers(bool linear);
    static void InvalidateAll();
    static void Reset();
};

bool TextureFilter_GetCached();
