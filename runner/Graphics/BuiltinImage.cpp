#include "Graphics/BuiltinImage.h"

#include <algorithm>
#include <cstring>

#include "Graphics/OverlayFontImage.h"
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

// The runner's block: images 0 to 14 are not part of this build yet (empty
// records); image 15 is the overlay's font image as a "RAW " block of white
// texels whose alpha is the image's bit.
constexpr uint32_t kRunnerImages = 16;
constexpr int kOverlayFontImage = 15;
constexpr size_t kRecords = 4 + kRunnerImages * 8;
constexpr size_t kFontImageBytes = 16 + size_t(OverlayFont_ImageWidth) * OverlayFont_ImageHeight * 4;
uint8_t s_runnerBlock[kRecords + kFontImageBytes];

void PutWord(uint8_t* at, uint32_t v)
{
    std::memcpy(at, &v, 4);
}

void BuildRunnerBlock()
{
    uint8_t* b = s_runnerBlock;
    PutWord(b, kRunnerImages);
    for (uint32_t i = 0; i < kRunnerImages; ++i) {
        const bool font = int(i) == kOverlayFontImage;
        PutWord(b + 4 + i * 8, font ? uint32_t(kFontImageBytes) : 0);
        PutWord(b + 8 + i * 8, uint32_t(kRecords));
    }
    uint8_t* raw = b + kRecords;
    std::memcpy(raw, "RAW ", 4);
    PutWord(raw + 4, OverlayFont_ImageWidth);
    PutWord(raw + 8, OverlayFont_ImageHeight);
    PutWord(raw + 12, 0);
    uint8_t* texel = raw + 16;
    for (int32_t y = 0; y < OverlayFont_ImageHeight; ++y)
        for (int32_t x = 0; x < OverlayFont_ImageWidth; ++x, texel += 4)
            PutWord(texel, OverlayFont_TexelSet(x, y) ? 0xFFFFFFFFu : 0x00FFFFFFu);
}

} // namespace

void BuiltinImage_RegisterTable()
{
    if (std::memcmp(s_runnerBlock + kRecords, "RAW ", 4) != 0) BuildRunnerBlock();
    BuiltinImages_Register(s_runnerBlock, sizeof s_runnerBlock);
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
