// The device side of a texture, as the texture list and the draw batch see
// it: the device texture and its size.
#pragma once
#include <cstdint>

#include "Graphics_API/GpuDevice.h"

struct PlatformTexture {
    int format = 6;            // 6: 32-bit ARGB
    int width = 0, height = 0; // of the device texture
    uint32_t flags = 0;
    GpuTexture texture = 0;    // 0 until made or after a failed creation
};

// Binds a texture (null: none) to a sampler stage of the device.
void D3DTexture_SetStage(int stage, const PlatformTexture* texture);
