#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace {
// Until a real device is installed drawing goes nowhere, cheaply: the
// default keeps buffers and textures but records no calls. It is never
// destroyed: tables torn down when the process ends (the script vertex
// buffers, for one) release what they still hold through the current
// device, and a default device made after such a table would otherwise be
// gone before it.
CRecordingGpuDevice& DefaultDevice()
{
    static CRecordingGpuDevice* const device = [] {
        auto* d = new CRecordingGpuDevice;
        d->SetRecording(false);
        return d;
    }();
    return *device;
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
