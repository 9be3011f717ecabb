/*
 * Copies a rectangle of a surface's pixels into a new bitmap, through a temporary block of four
 * bytes a pixel. A rectangle inside the texture is read in one go; one that crosses an edge is
 * clipped, read and placed in a zeroed block. The block is then copied row by row into the bitmap
 * and freed. A null result means there is no device, texture or block, or that the size was
 * refused.
 */
#include <algorithm>
#include <cstring>

#include "Debug/Console.h"
#include "Graphics/AppSurface_Direct.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/ReadBack.h"
#include "Graphics/Surface.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"
#include "Platform/TBitmap.h"

TBitmap* SurfaceTable_GrabBitmap(int id, int x, int y, int width, int height)
{
    if (!GpuDevice_IsInstalled()) return nullptr;
    // Only builtins grab: a game grabbing the application surface reads it.
    AppSurface_NoteId(id);
    const SurfaceRecord* record = SurfaceTable_Get(id);
    PlatformTexture* texture = record ? TextureList_GetHandle(record->texture) : nullptr;
    if (!texture) return nullptr;
    // Sizes come from scripts: the block is refused before anything is made.
    if (width < 1 || height < 1 || !ImageCodec_SizeFits(uint64_t(width), uint64_t(height))) return nullptr;
    // Drawing still waiting in the batch must reach the surface before its pixels are read.
    VertexBatch_Flush();
    D3DTexture_EnsureCreated(texture);
    // The sums are made in 64 bits because x + width could overflow an int for large script
    // values.
    const bool inside = x >= 0 && y >= 0 && int64_t(x) + width <= texture->width &&
                        int64_t(y) + height <= texture->height;
    if (!inside)
        DebugConsoleOutput("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x,
                           y, width, height);
    const size_t w = size_t(width), h = size_t(height);
    uint32_t* block = nullptr;
    if (inside) {
        block = D3DTexture_ReadPixels(texture, x, y, width, height);
    } else {
        // Only the part inside the texture is read; it lands at its own
        // offset within the rectangle and the rest stays zero.
        const int64_t left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
        const int64_t right = std::min<int64_t>(int64_t(x) + width, texture->width);
        const int64_t bottom = std::min<int64_t>(int64_t(y) + height, texture->height);
        block = static_cast<uint32_t*>(MemoryManager_Alloc(w * h * 4, "Files/Graphics/Surface", 0, true));
        // A rectangle wholly outside leaves right <= left or bottom <= top, and the block stays
        // zero.
        if (block && right > left && bottom > top) {
            uint32_t* part = D3DTexture_ReadPixels(texture, int(left), int(top), int(right - left), int(bottom - top));
            if (part) {
                const size_t pw = size_t(right - left);
                // With x = -10 and width 50, left is 0 and right 40 on a wide enough texture: 40
                // pixels of each row land from column 10 on.
                for (int64_t r = 0; r < bottom - top; ++r)
                    std::memcpy(block + size_t(top - y + r) * w + size_t(left - x), part + size_t(r) * pw, pw * 4);
                MemoryManager_Free(part);
            }
        }
    }
    if (!block) return nullptr;
    TBitmap* bitmap = TBitmap_Create();
    bitmap->SetFormat(7);
    bitmap->SetWidth(width);
    bitmap->SetHeight(height);
    for (size_t r = 0; r < h; ++r) {
        uint8_t* row = nullptr;
        if (!bitmap->Lock(int(r), &row, nullptr)) break;
        std::memcpy(row, block + r * w, w * 4);
    }
    MemoryManager_Free(block);
    return bitmap;
}
