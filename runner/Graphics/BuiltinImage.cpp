#include "Graphics/BuiltinImage.h"

#include <algorithm>
#include <cstring>

#include "Graphics/Texture.h"

namespace {

const uint8_t* s_block = nullptr;
size_t s_size = 0;
uint32_t s_count = 0;
size_t s_imageBytes = 0;

uint32_t Word(size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, s_block + at, 4);
    return v;
}

// The runner's images are not part of this build yet: its block holds none.
const uint8_t kRunnerBlock[4] = {0, 0, 0, 0};

} // namespace

void BuiltinImage_RegisterTable()
{
    BuiltinImages_Register(kRunnerBlock, sizeof kRunnerBlock);
}

void BuiltinImages_Register(const uint8_t* block, size_t size)
{
    s_block = block;
    s_size = block ? size : 0;
    s_count = 0;
    s_imageBytes = 0;
    if (s_size < 4) return;
    // Only records that fit inside the block count.
    s_count = uint32_t(std::min<size_t>(Word(0), (s_size - 4) / 8));
    for (uint32_t i = 0; i < s_count; ++i) s_imageBytes += Word(4 + size_t(i) * 8);
}

const uint8_t* BuiltinImage_Data(int image, size_t* size)
{
    *size = 0;
    if (image < 0 || uint32_t(image) >= s_count) return nullptr;
    const size_t bytes = Word(4 + size_t(image) * 8), offset = Word(8 + size_t(image) * 8);
    if (offset > s_size || bytes > s_size - offset) return nullptr;
    *size = bytes;
    return s_block + offset;
}

bool BuiltinImages_Contains(const void* address)
{
    const auto a = reinterpret_cast<uintptr_t>(address), start = reinterpret_cast<uintptr_t>(s_block);
    return s_block && a >= start && a - start < s_imageBytes;
}

PlatformTexture* BuiltinImage_CreateTexture(int image)
{
    size_t size = 0;
    const uint8_t* data = BuiltinImage_Data(image, &size);
    return D3DTexture_CreateFromData(data, size);
}
