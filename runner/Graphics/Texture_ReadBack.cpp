/*
 * Moves 32-bit pixels between textures and memory, and from one texture to another. Each transfer
 * first makes sure the device texture exists, cuts the rectangle to what the texture holds and
 * flushes the vertex batch, so that earlier drawing keeps its place in the order. Reading and
 * writing share one clipping helper, while copying clips against both textures at once. Two small
 * helpers rework pixel blocks in place.
 */
#include "Graphics/ReadBack.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Graphics/PlatformTexture.h"
#include "Graphics/VertexBatch.h"
#include "Graphics_API/GpuDevice.h"
#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"

namespace {

const char* const kSource = "Files/Graphics/ReadBack";

// The part of the texture a rectangle from (x, y) covers, after negative
// corners count as 0.
struct Part {
    // n counts the columns and c the rows that remain after clipping.
    int x = 0, y = 0, n = 0, c = 0;
};

// A negative corner moves to 0 without shrinking the size: x = -4 and width 10 on a 64-wide
// texture give columns 0 to 9. The result may be 0 or negative when the corner lies past the edge,
// so callers test it.
Part Clip(const PlatformTexture* t, int x, int y, int width, int height)
{
    Part p;
    p.x = std::max(x, 0), p.y = std::max(y, 0);
    p.n = int(std::min<int64_t>(width, int64_t(t->width) - p.x));
    p.c = int(std::min<int64_t>(height, int64_t(t->height) - p.y));
    return p;
}

} // namespace

// The block keeps the requested width as its row length, with the clipped pixels at its top left.
// Asking for 10×10 at (60, 0) on a 64×64 texture copies 4 pixels a row, and the rows start 10
// pixels apart.
uint32_t* D3DTexture_ReadPixels(PlatformTexture* t, int x, int y, int width, int height)
{
    if (!t || width <= 0 || height <= 0 || !ImageCodec_SizeFits(uint64_t(width), uint64_t(height))) return nullptr;
    D3DTexture_EnsureCreated(t);
    const Part p = Clip(t, x, y, width, height);
    if (p.n <= 0 || p.c <= 0 || !t->texture) return nullptr;
    // Drawing still in the batch would otherwise be missing from the pixels read.
    VertexBatch_Flush();
    std::vector<uint32_t> rows;
    // A result shorter than the clipped part counts as a failure, as the row copies below would
    // run past its end.
    if (!GpuDevice_Get()->ReadTexture(t->texture, p.x, p.y, p.n, p.c, rows) ||
        rows.size() < size_t(p.n) * size_t(p.c))
        return nullptr;
    const size_t w = size_t(width);
    auto* block = static_cast<uint32_t*>(MemoryManager_Alloc(w * size_t(height) * 4, kSource, 0, true));
    if (!block) return nullptr;
    for (int r = 0; r < p.c; ++r)
        std::memcpy(block + size_t(r) * w, rows.data() + size_t(r) * size_t(p.n), size_t(p.n) * 4);
    return block;
}

uint32_t* Texture_ReadPixels(PlatformTexture* t, int x, int y, int width, int height)
{
    return D3DTexture_ReadPixels(t, x, y, width, height);
}

void Texture_WritePixels(const uint32_t* block, PlatformTexture* t, int x, int y, int width, int height)
{
    if (!block || !t || width < 1 || height < 1) return;
    D3DTexture_EnsureCreated(t);
    const Part p = Clip(t, x, y, width, height);
    if (p.n <= 0 || p.c <= 0 || !t->texture) return;
    VertexBatch_Flush();
    // The caller's rows are width pixels apart; they are packed to p.n pixels here because the
    // upload is given no row length.
    std::vector<uint32_t> rows(size_t(p.n) * size_t(p.c));
    for (int r = 0; r < p.c; ++r)
        std::memcpy(rows.data() + size_t(r) * size_t(p.n), block + size_t(r) * size_t(width), size_t(p.n) * 4);
    GpuDevice_Get()->UploadTexture(t->texture, p.x, p.y, p.n, p.c, rows.data());
    if (t->renderTarget) {
        t->flags |= PlatformTexture_Stale;
    } else if (t->pixels && t->format != 11) {
        // The pixel copy is what the texture is made again from.
        for (int r = 0; r < p.c; ++r)
            std::memcpy(t->pixels + (size_t(p.y + r) * size_t(t->width) + size_t(p.x)) * 4,
                        rows.data() + size_t(r) * size_t(p.n), size_t(p.n) * 4);
    }
}

bool Texture_CopyRect(PlatformTexture* dst, int x, int y, PlatformTexture* src, int sx, int sy, int w, int h)
{
    if (!dst || !src) return false;
    D3DTexture_EnsureCreated(dst);
    D3DTexture_EnsureCreated(src);
    if (!dst->texture || !src->texture) return false;
    // In 64 bits the sums below cannot overflow. With x = 0, sx = -3 and w = 10 the first step
    // gives W = 7, X = 3 and SX = 0, so each pixel still lands where it would have without
    // clipping.
    int64_t X = x, Y = y, SX = sx, SY = sy, W = w, H = h;
    // A source corner before the texture moves the destination the other way.
    if (SX < 0) W += SX, X -= SX, SX = 0;
    if (SY < 0) H += SY, Y -= SY, SY = 0;
    // A destination corner before the texture skips that much of the source.
    if (X < 0) W += X, SX -= X, X = 0;
    if (Y < 0) H += Y, SY -= Y, Y = 0;
    // Both rectangles get this one size, so the stretch copy never scales.
    W = std::min({W, int64_t(dst->width) - X, int64_t(src->width) - SX});
    H = std::min({H, int64_t(dst->height) - Y, int64_t(src->height) - SY});
    if (W <= 0 || H <= 0) return false;
    VertexBatch_Flush();
    IGpuDevice* device = GpuDevice_Get();
    const GpuRect from{int(SX), int(SY), int(SX + W), int(SY + H)};
    const GpuRect to{int(X), int(Y), int(X + W), int(Y + H)};
    bool ok = false;
    if (src != dst) {
        ok = device->StretchCopy(src->texture, from, dst->texture, to);
    } else {
        // A blit within one framebuffer is undefined where the rectangles
        // overlap: the pixels go out to a temporary and back.
        const GpuTexture temporary = device->CreateTexture(int(W), int(H), true);
        if (!temporary) return false;
        const GpuRect whole{0, 0, int(W), int(H)};
        // The second copy runs only if the first worked; the temporary is released either way.
        ok = device->StretchCopy(src->texture, from, temporary, whole) &&
             device->StretchCopy(temporary, whole, dst->texture, to);
        device->ReleaseTexture(temporary);
    }
    dst->flags |= PlatformTexture_Stale;
    return ok;
}

// Green and alpha stay in place: 0xFF112233 becomes 0xFF332211, and a second call restores it.
void Image_SwapRedBlue(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        pixels[i] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

// Only the alpha byte changes: 0x00123456 becomes 0xFF123456.
void Image_SetOpaque(uint32_t* pixels, size_t count)
{
    for (size_t i = 0; i < count; ++i) pixels[i] |= 0xFF000000u;
}
