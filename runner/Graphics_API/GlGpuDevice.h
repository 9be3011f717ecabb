// The GPU device on the host's GL backend.
#pragma once
#include <memory>

#include "Graphics_API/GpuDevice.h"

class IHostVideo;

// Null when the video device has no usable GL context.
std::unique_ptr<IGpuDevice> GpuDevice_CreateGl(IHostVideo* video);
