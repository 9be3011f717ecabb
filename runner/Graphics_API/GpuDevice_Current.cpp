#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace {
// Until a real device is installed drawing goes nowhere, cheaply: the
// default keeps buffers and textures but records no calls.
CRecordingGpuDevice& DefaultDevice()
{
    static CRecordingGpuDevice device = [] {
        CRecordingGpuDevice d;
        d.SetRecording(false);
        return d;
    }();
    return device;
}

IGpuDevice* s_device = nullptr;
} // namespace

IGpuDevice* GpuDevice_Get()
{
    return s_device ? s_device : &DefaultDevice();
}

void GpuDevice_Set(IGpuDevice* device)
{
    s_device = device;
}

bool GpuDevice_IsInstalled()
{
    return s_device != nullptr;
}
