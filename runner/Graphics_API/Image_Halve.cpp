/*
 * Shrinks images by averaging four source pixels into one, repeated as far as the global scale
 * allows, and holds the byte limit that image sizes are checked against.
 */
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/TextureGlobalScale.h"

namespace {
uint64_t s_pixelLimit = ImageCodec_MaxPixelBytes;
}

bool ImageCodec_SizeFits(uint64_t width, uint64_t height)
{
    // Bounding the width first keeps it below 2^29, so the product with a 32-bit height cannot
    // wrap.
    return width >= 1 && height >= 1 && width <= s_pixelLimit / 4 && width * height <= s_pixelLimit / 4;
}

void ImageCodec_SetPixelLimit(uint64_t bytes)
{
    s_pixelLimit = bytes < ImageCodec_MaxPixelBytes ? bytes : ImageCodec_MaxPixelBytes;
}

void Image_HalveInPlace(int targetWidth, int targetHeight, uint32_t* target, int sourceWidth,
                        int sourceHeight, const uint32_t* source)
{
    if (targetWidth < 1 || targetHeight < 1) return;
    // Steps are 16.16 fixed point. Going from 5 columns to 2 gives 163840 (2.5), so x = 1 starts
    // at source column 2. 64 bits are needed because a width of 32768 already overflows an int
    // here.
    const int64_t stepX = int64_t(sourceWidth) * 65536 / targetWidth;
    const int64_t stepY = int64_t(sourceHeight) * 65536 / targetHeight;
    for (int y = 0; y < targetHeight; ++y) {
        const int64_t sy = (int64_t(y) * stepY) >> 16;
        // On the last row or column the pixel is its own neighbour, so nothing past the edge is
        // read.
        const int64_t sy1 = sy + 1 < sourceHeight ? sy + 1 : sy;
        for (int x = 0; x < targetWidth; ++x) {
            const int64_t sx = (int64_t(x) * stepX) >> 16;
            const int64_t sx1 = sx + 1 < sourceWidth ? sx + 1 : sx;
            const uint32_t p[4] = {source[sy * sourceWidth + sx], source[sy * sourceWidth + sx1],
                                   source[sy1 * sourceWidth + sx], source[sy1 * sourceWidth + sx1]};
            uint32_t out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                // Each byte is averaged separately, rounding down: 255, 255, 255 and 0 give 765 /
                // 4 = 191.
                for (uint32_t v : p) sum += (v >> shift) & 0xFF;
                out |= (sum / 4) << shift;
            }
            // Target pixel (x, y) lies at or before the source pixels it reads,
            // so halving in place never reads a pixel already written.
            target[int64_t(y) * targetWidth + x] = out;
        }
    }
}

void Image_ApplyGlobalScale(DecodedImage& image)
{
    int w = image.width, h = image.height;
    // A scale of 4 takes 10 × 6 to 5 × 3 and then 2 × 1.
    for (int s = TextureGlobalScale_Get(); s >= 2 && w >= 2 && h >= 2; s /= 2) {
        Image_HalveInPlace(w / 2, h / 2, image.pixels.data(), w, h, image.pixels.data());
        w /= 2, h /= 2;
    }
    // Each pass packs its rows without padding at the front, so cutting the tail leaves exactly
    // the final image.
    image.pixels.resize(size_t(w) * size_t(h));
    image.width = w, image.height = h;
}
