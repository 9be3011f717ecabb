/*
 * Repacks engine colours for the device, swaps alpha bytes, blends two colours per channel and
 * scales a vector. No state is kept; both blends share one template, each in its own precision.
 */
#include "Graphics_API/Colour_Pack.h"

#include <cmath>

uint32_t Colour_AlphaToByte(float alpha)
{
    // Written as a negated test so that NaN also gives 0 instead of reaching the integer
    // conversion.
    if (!(alpha > 0.0f)) return 0;
    if (alpha > 1.0f) alpha = 1.0f;
    return uint32_t(alpha * 255.0f);
}

uint32_t Colour_ToD3D(uint32_t colour, uint32_t alpha)
{
    // Red and blue change places: 0x00112233 with alpha 0x80 gives 0x80332211.
    return (alpha << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}

uint32_t Colour_WithAlpha(uint32_t colour, uint32_t alpha)
{
    return (colour & 0xFFFFFF) | (alpha << 24);
}

namespace {
template <typename T>
uint32_t Mix(uint32_t c1, uint32_t c2, T f)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const T a = T((c1 >> shift) & 0xFF), b = T((c2 >> shift) & 0xFF);
        // lrint rounds half to even under the default rounding mode.
        const long v = std::lrint(b * f + a * (T(1) - f));
        // A factor outside 0..1 can overshoot; unclamped, the excess bits would spill into
        // neighbouring channels.
        out |= uint32_t(v < 0 ? 0 : v > 255 ? 255 : v) << shift;
    }
    return out;
}
} // namespace

uint32_t Colour_Merge(uint32_t colour1, uint32_t colour2, float f)
{
    return Mix<float>(colour1, colour2, f);
}

uint32_t Colour_Lerp(uint32_t colour1, uint32_t colour2, double t)
{
    return Mix<double>(colour1, colour2, t);
}

void Vec3_Normalise(float v[3])
{
    const float inv = 1.0f / std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] *= inv, v[1] *= inv, v[2] *= inv;
}
