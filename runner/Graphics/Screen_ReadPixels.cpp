/*
 * Copies pixels from the frame or from the texture bound as target 0, and turns them into bitmaps,
 * single colours or PNG files. Screen_ReadPixels does the clipping and the device read for all of
 * them; each caller passes its own screen size, be it view bounds, render size or client size.
 * Callers must use the width and height written back, not the ones they asked for.
 */
#include <algorithm>
#include <cstring>
#include <vector>

#include "Graphics/Display_State.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"

namespace {
const char* const kSource = "Files/Graphics/ReadBack";
}

uint32_t* Screen_ReadPixels(int screenWidth, int screenHeight, int x, int y, int* width, int* height)
{
    if (!width || !height || !GpuDevice_IsInstalled()) return nullptr;
    // A negative start moves to 0 without shortening the size: x = -10 with width 100 reads
    // columns 0 to 99.
    x = std::max(x, 0), y = std::max(y, 0);
    // The subtraction is done in 64 bits. Width 100 at x = 600 on a 640 wide screen leaves 40; a
    // start past the edge goes negative and is refused below.
    int64_t w = std::min<int64_t>(*width, int64_t(screenWidth) - x);
    int64_t h = std::min<int64_t>(*height, int64_t(screenHeight) - y);
    if (w <= 0 || h <= 0) return nullptr;

    // The frame, unless a texture is bound as target 0.
    PlatformTexture* target = RenderTarget_Current(0);
    GpuTexture source = 0;
    int sourceWidth = Display_GetState().backBufferWidth, sourceHeight = Display_GetState().backBufferHeight;
    if (target) {
        D3DTexture_EnsureCreated(target);
        if (!target->texture) return nullptr;
        source = target->texture;
        sourceWidth = target->width, sourceHeight = target->height;
    }
    // Clipped a second time because the bound texture may be smaller than the screen size the
    // caller gave.
    w = std::min<int64_t>(w, int64_t(sourceWidth) - x);
    h = std::min<int64_t>(h, int64_t(sourceHeight) - y);
    if (w <= 0 || h <= 0 || !ImageCodec_SizeFits(uint64_t(w), uint64_t(h))) return nullptr;
    *width = int(w), *height = int(h);

    // Without this, draws still waiting in the batch would be missing from the pixels.
    VertexBatch_Flush();
    std::vector<uint32_t> rows;
    // The row count is checked as well, since the copy below reads w * h words from the vector.
    if (!GpuDevice_Get()->ReadTexture(source, x, y, int(w), int(h), rows) || rows.size() < size_t(w) * size_t(h))
        return nullptr;
    auto* block = static_cast<uint32_t*>(MemoryManager_Alloc(size_t(w) * size_t(h) * 4, kSource, 0, false));
    if (block) std::memcpy(block, rows.data(), size_t(w) * size_t(h) * 4);
    return block;
}

TBitmap* Screen_GrabBitmap(int x, int y, int width, int height)
{
    const DisplayState& d = Display_GetState();
    const int64_t viewWidth = int64_t(d.boundsRight) - d.boundsLeft, viewHeight = int64_t(d.boundsBottom) - d.boundsTop;
    x = std::max(x, 0), y = std::max(y, 0);
    const int64_t w = std::min<int64_t>(width, viewWidth - x), h = std::min<int64_t>(height, viewHeight - y);
    if (w < 1 || h < 1 || !ImageCodec_SizeFits(uint64_t(w), uint64_t(h))) return nullptr;
    TBitmap* bitmap = TBitmap_Create();
    bitmap->SetFormat(7);
    bitmap->SetWidth(int(w));
    bitmap->SetHeight(int(h));
    int readWidth = int(w), readHeight = int(h);
    // The read also clips to its source and may give fewer pixels than the bitmap has, so the copy
    // steps through the block by readWidth, not w.
    uint32_t* block = Screen_ReadPixels(int(viewWidth), int(viewHeight), x, y, &readWidth, &readHeight);
    if (block) {
        for (int r = 0; r < readHeight; ++r) {
            uint8_t* row = nullptr;
            if (!bitmap->Lock(r, &row, nullptr)) break;
            std::memcpy(row, block + size_t(r) * size_t(readWidth), size_t(readWidth) * 4);
        }
        MemoryManager_Free(block);
    }
    return bitmap;
}

uint32_t Screen_GetPixel(int x, int y)
{
    // A negative coordinate reads column or row 0, as the read clamps it; one past the right or
    // bottom edge gives 0.
    int width = 1, height = 1;
    uint32_t* block = Screen_ReadPixels(Display_GetState().renderWidth, Display_GetState().renderHeight, x, y,
                                        &width, &height);
    if (!block) return 0;
    uint32_t pixel = block[0];
    MemoryManager_Free(block);
    Image_SwapRedBlue(&pixel, 1);
    return pixel;
}

void Screen_SaveToPng(const char* name, int x, int y, int w, int h)
{
    if (!name) return;
    const DisplayState& d = Display_GetState();
    // The parameters w and h are overwritten with the size actually read, and the pixel count and
    // the PNG follow them.
    uint32_t* block = Screen_ReadPixels(d.clientWidth, d.clientHeight, x, y, &w, &h);
    if (!block) return;
    const size_t count = size_t(w) * size_t(h);
    // Both steps work in place: 0x80112233 becomes 0x80332211, then 0xFF332211.
    Image_SwapRedBlue(block, count);
    Image_SetOpaque(block, count);
    write_png_file(name, block, w, h);
    MemoryManager_Free(block);
}
