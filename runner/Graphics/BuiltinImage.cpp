#include "Graphics/BuiltinImage.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "Graphics/BuiltinImage_Shapes.h"
#include "Graphics/OverlayFontImage.h"
#include "Graphics/Texture.h"
#include "Platform/MemoryManager.h"

namespace {

// The registered block, its size, the count of its images and their bytes
// added up, and the runner's own block once registered.
struct BuiltinBlockState {
    const uint8_t* block = nullptr;
    size_t size = 0;
    uint32_t count = 0;
    size_t imageBytes = 0;
    const uint8_t* runner = nullptr;
};

BuiltinBlockState s_builtin;

uint32_t Word(size_t at)
{
    uint32_t v = 0;
    std::memcpy(&v, s_builtin.block + at, 4);
    return v;
}

// The runner's block, in a chunk the system hands out zero-filled, so the
// pages of images never asked for are never touched.
struct RunnerBytes {
    uint8_t* bytes;
    size_t length;
    uint8_t* data() const { return bytes; }
    size_t size() const { return length; }
};

void Put(RunnerBytes& out, size_t at, uint32_t v)
{
    std::memcpy(out.data() + at, &v, 4);
}

// The runner's own block: image 0 is empty, images 1 to 14 are the particle
// shapes as "RAW " blocks of 0xAARRGGBB pixels, and image 15 is the overlay's
// font image, white texels whose alpha is the image's bit. The records are
// laid out once; an image's "RAW " header and pixels are written the first
// time someone asks for its bytes (most runs draw no particle and no
// overlay: the shapes were most of a small game's start-up, and then each
// header alone, one to a page, was a page fault).
constexpr uint32_t RunnerCount = 16;
constexpr int RunnerFontImage = 15;
static_assert(BuiltinShape_Count < RunnerFontImage, "shapes and the font image overlap");
constexpr uint32_t RawHeader = 16;

RunnerBytes& RunnerBlock()
{
    static RunnerBytes block = [] {
        constexpr uint32_t pixels = BuiltinShape_Size * BuiltinShape_Size;
        constexpr uint32_t imageBytes = RawHeader + pixels * 4;
        constexpr uint32_t fontBytes = RawHeader + uint32_t(OverlayFont_ImageWidth) * OverlayFont_ImageHeight * 4;
        const size_t first = 4 + size_t(RunnerCount) * 8;
        const size_t fontAt = first + size_t(BuiltinShape_Count) * imageBytes;
        RunnerBytes out{static_cast<uint8_t*>(MemoryManager_AllocChunk(fontAt + fontBytes)), fontAt + fontBytes};
        Put(out, 0, RunnerCount);
        for (uint32_t i = 0; i < RunnerCount; ++i) {
            Put(out, 4 + i * 8, 0);
            Put(out, 8 + i * 8, uint32_t(first));
        }
        for (uint32_t shape = 0; shape < BuiltinShape_Count; ++shape) {
            const size_t at = first + size_t(shape) * imageBytes;
            Put(out, 4 + (shape + 1) * 8, imageBytes);
            Put(out, 8 + (shape + 1) * 8, uint32_t(at));
        }
        Put(out, 4 + RunnerFontImage * 8, fontBytes);
        Put(out, 8 + RunnerFontImage * 8, uint32_t(fontAt));
        return out;
    }();
    return block;
}

// Fills the pixels of image `image` of the runner's block in place, once
// (textures may be made on more than one thread).
void MakeRunnerImage(int image)
{
    static std::once_flag made[RunnerCount];
    if (image <= 0 || uint32_t(image) >= RunnerCount) return;
    std::call_once(made[image], [image] {
        RunnerBytes& block = RunnerBlock();
        uint32_t offset = 0;
        std::memcpy(&offset, block.data() + 8 + size_t(image) * 8, 4);
        const bool font = image == RunnerFontImage;
        Put(block, offset, 0x20574152);  // "RAW "
        Put(block, offset + 4, font ? uint32_t(OverlayFont_ImageWidth) : uint32_t(BuiltinShape_Size));
        Put(block, offset + 8, font ? uint32_t(OverlayFont_ImageHeight) : uint32_t(BuiltinShape_Size));
        Put(block, offset + 12, 0);
        uint8_t* at = block.data() + offset + RawHeader;
        if (font) {
            for (int32_t y = 0; y < OverlayFont_ImageHeight; ++y)
                for (int32_t x = 0; x < OverlayFont_ImageWidth; ++x, at += 4) {
                    const uint32_t texel = OverlayFont_TexelSet(x, y) ? 0xFFFFFFFFu : 0x00FFFFFFu;
                    std::memcpy(at, &texel, 4);
                }
        } else if (image <= BuiltinShape_Count) {
            std::vector<uint32_t> pixels(size_t(BuiltinShape_Size) * BuiltinShape_Size);
            BuiltinImage_ShapePixels(image - 1, pixels.data());
            std::memcpy(at, pixels.data(), pixels.size() * 4);
        }
    });
}

} // namespace

void BuiltinImage_RegisterTable()
{
    const RunnerBytes& block = RunnerBlock();
    s_builtin.runner = block.data();
    BuiltinImages_Register(block.data(), block.size());
}

void BuiltinImages_Register(const uint8_t* block, size_t size)
{
    s_builtin.block = block;
    s_builtin.size = block ? size : 0;
    s_builtin.count = 0;
    s_builtin.imageBytes = 0;
    if (s_builtin.size < 4) return;
    // Only records that fit inside the block count.
    s_builtin.count = uint32_t(std::min<size_t>(Word(0), (s_builtin.size - 4) / 8));
    for (uint32_t i = 0; i < s_builtin.count; ++i) s_builtin.imageBytes += Word(4 + size_t(i) * 8);
}

const uint8_t* BuiltinImage_Data(int image, size_t* size)
{
    *size = 0;
    if (image < 0 || uint32_t(image) >= s_builtin.count) return nullptr;
    const size_t bytes = Word(4 + size_t(image) * 8), offset = Word(8 + size_t(image) * 8);
    if (offset > s_builtin.size || bytes > s_builtin.size - offset) return nullptr;
    if (s_builtin.block == s_builtin.runner) MakeRunnerImage(image);
    *size = bytes;
    return s_builtin.block + offset;
}

bool BuiltinImages_Contains(const void* address)
{
    const auto a = reinterpret_cast<uintptr_t>(address), start = reinterpret_cast<uintptr_t>(s_builtin.block);
    return s_builtin.block && a >= start && a - start < s_builtin.imageBytes;
}

PlatformTexture* BuiltinImage_CreateTexture(int image)
{
    size_t size = 0;
    const uint8_t* data = BuiltinImage_Data(image, &size);
    return D3DTexture_CreateFromData(data, size);
}
