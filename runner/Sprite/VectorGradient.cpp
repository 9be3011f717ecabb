// Gradient fills: the colour ramp between stops and the small textures the
// fills sample (a 256-pixel strip for linear, a 64 x 64 disc for radial).
#include <cmath>

#include "Graphics/TextureList.h"
#include "Sprite/VectorShapes.h"

// Only the first six values are read. The translation goes into the fourth row, so the row vector
// (x, y, 0, 1) times the result gives x' = m0 x + m1 y + m2 and y' = m3 x + m4 y + m5.
void VectorMatrix_Expand(const float m[9], float out[16])
{
    for (int i = 0; i < 16; ++i) out[i] = 0.0f;
    out[0] = m[0];
    out[1] = m[3];
    out[4] = m[1];
    out[5] = m[4];
    out[10] = 1.0f;
    out[12] = m[2];
    out[13] = m[5];
    out[15] = 1.0f;
}

// Finds the first later stop at or past the position and blends from the stop before it, so the
// stops must be in ascending ratio order. Positions outside the stops take the nearest end colour,
// and an empty list gives 0.
uint32_t VectorGradient_ColourAt(const VectorFillStyle& fill, int32_t a)
{
    if (a < 0) a = 0;
    if (a > 255) a = 255;
    const auto& stops = fill.stops;
    if (stops.empty()) return 0;
    if (uint32_t(a) < stops[0].ratio) return stops[0].colour;
    size_t k = 1;
    while (k < stops.size() && stops[k].ratio < uint32_t(a)) ++k;
    if (k >= stops.size()) return stops.back().colour;
    const uint32_t r0 = stops[k - 1].ratio, r1 = stops[k].ratio;
    // Weight of the later stop, 0 to 256. With ratios 0 and 255, position 128 gives 128 * 256 /
    // 255 = 128. Equal ratios would divide by zero, so they take the earlier stop.
    const uint32_t t = r1 == r0 ? 0 : (uint32_t(a) - r0) * 256 / (r1 - r0);
    const uint32_t c0 = stops[k - 1].colour, c1 = stops[k].colour;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t p = (c0 >> shift) & 0xFF, q = (c1 >> shift) & 0xFF;
        const uint32_t v = ((p * (256 - t)) >> 8) + ((q * t) >> 8);
        out |= (v & 0xFF) << shift;
    }
    return out;
}

void VectorGradient_CreateTexture(VectorFillStyle& fill)
{
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    if (fill.gradientKind == VectorGradient_Linear) {
        width = 256;
        height = 1;
        pixels.resize(256);
        for (int i = 0; i < 256; ++i) pixels[size_t(i)] = VectorGradient_ColourAt(fill, i);
    } else if (fill.gradientKind == VectorGradient_Radial) {
        width = height = 64;
        pixels.resize(64 * 64);
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c) {
                // Texel (31, 31) is the centre and a distance of 31 maps to 255. The corner (63,
                // 63) lies about 45 away, gives 372 and is clamped to the last position.
                const double d = std::sqrt(double((c - 31) * (c - 31) + (r - 31) * (r - 31)));
                pixels[size_t(r * 64 + c)] = VectorGradient_ColourAt(fill, int32_t(d / 31.0 * 255.0));
            }
    } else {
        return;
    }
    fill.textureId = TextureList_CreateFromPixels(width, height, pixels.data(), pixels.size() * 4);
    fill.texture = TextureList_IsValid(fill.textureId) ? TextureList_GetHandle(fill.textureId) : nullptr;
}
