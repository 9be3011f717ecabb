// The cache of GPU render and sampler states.
// Start-up and shutdown steps; empty until the module is built.
#pragma once
#include <cstdint>

class CGpuState {
public:
    static void SetFilterAllSamplers(bool linear);
    static void InvalidateAll();
    static void Reset();
    // A render state to hand to the device at the next apply; the batch
    // pending until then is drawn with the state it was begun with.
    static void SetRenderState(uint32_t state, uint32_t value);
    // True while a change waits to be applied.
    static bool AnyPending();
    // Hands the pending changes to the device and clears the flag.
    static void ApplyDirty();
};

bool TextureFilter_GetCached();
