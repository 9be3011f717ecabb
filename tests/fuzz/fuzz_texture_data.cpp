// Feeds arbitrary bytes to texture creation from data, through each path it
// takes (PNG, JPEG, GIF, DDS, "RAW " blocks), on the recording device: the
// first byte picks the path's signature, so every decoder sees most inputs.
// The created texture is read back and freed, in on-demand mode too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Debug/Console.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/RecordingGpuDevice.h"

namespace {

const std::vector<uint8_t> kSignatures[] = {
    {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A},
    {0xFF, 0xD8},
    {'G', 'I', 'F', '8', '9', 'a'},
    {'D', 'D', 'S', ' ', 124, 0, 0, 0},
    {'R', 'A', 'W', ' '},
    {},
};

CRecordingGpuDevice* Device()
{
    static CRecordingGpuDevice* device = [] {
        auto* d = new CRecordingGpuDevice;
        d->SetRecording(false);
        GpuCaps caps;
        caps.maxTextureWidth = caps.maxTextureHeight = 4096;
        d->SetCaps(caps);
        GpuDevice_Set(d);
        ImageCodec_SetPixelLimit(64u << 20);
        // Decoder complaints would be most of the run's time.
        static DummyConsole quiet;
        Console_SetOutput(&quiet);
        return d;
    }();
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRecordingGpuDevice* device = Device();
    if (size < 1) return 0;
    const std::vector<uint8_t>& signature = kSignatures[data[0] % 6];
    const bool onDemand = (data[0] & 0x80) != 0;
    // An exact-size heap copy, so any read past the end is caught.
    std::vector<uint8_t> bytes(signature);
    bytes.insert(bytes.end(), data + 1, data + size);
    auto* exact = new uint8_t[bytes.size() ? bytes.size() : 1];
    if (!bytes.empty()) std::memcpy(exact, bytes.data(), bytes.size());

    D3DTexture_SetOnDemand(onDemand);
    PlatformImageInfo info;
    PlatformTexture* t = D3DTexture_CreateFromData(exact, bytes.size(), &info, 0);
    delete[] exact;  // on demand the texture keeps its own copy
    if (t) {
        D3DTexture_SetStage(0, t);
        std::vector<uint32_t> out;
        if (t->texture && t->width > 0 && t->height > 0) device->ReadTexture(t->texture, 0, 0, 1, 1, out);
        D3DTexture_SetStage(0, nullptr);
        D3DTexture_Free(t);
    }
    return 0;
}
