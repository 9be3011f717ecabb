/*
 * Converts colours between packed channels and byte-sized hue, saturation and value, and blends
 * two colours by a factor. Both HSV directions work in floats with hue in degrees, then return to
 * bytes through the same rounding helper. The functions keep no state, and the packed colours they
 * return have a zero top byte.
 */
#include "Graphics/Colour_Hsv.h"

#include <cmath>

namespace {

// The integer part of x + 0.5, limited to a byte.
uint8_t ToByte(double x)
{
    const double v = std::floor(x + 0.5);
    // Written as a negation so that NaN also ends here, before the cast to a byte.
    if (!(v >= 0.0)) return 0;
    return v >= 255.0 ? 255 : uint8_t(v);
}

} // namespace

uint32_t Colour_FromBytes(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

HsvBytes Colour_ToHsv(uint32_t colour)
{
    const float r = float((colour & 0xFF) / 255.0);
    const float g = float(((colour >> 8) & 0xFF) / 255.0);
    const float b = float(((colour >> 16) & 0xFF) / 255.0);
    const float mx = std::fmax(r, std::fmax(g, b));
    const float mn = std::fmin(r, std::fmin(g, b));
    const float delta = mx - mn;
    float s = 0.0f, h = 0.0f;
    if (mx != 0.0f) {
        s = delta / mx;
        // Greys have no spread between channels; skipping them avoids dividing by a zero delta and
        // leaves hue 0.
        if (s != 0.0f) {
            if (r == mx) h = float(double(g - b) * 60.0 / delta);
            else if (g == mx) h = float(double(b - r) * 60.0 / delta + 120.0);
            else h = float(double(r - g) * 60.0 / delta + 240.0);
            // Magenta, red and blue full, gives -60 here, becomes 300 degrees and is stored as
            // byte 213.
            if (h < 0.0f) h += 360.0f;
        }
    }
    return HsvBytes{ToByte(double(h) * 255.0 / 360.0), ToByte(double(s) * 255.0), ToByte(double(mx) * 255.0)};
}

uint32_t Colour_FromHsv(HsvBytes hsv)
{
    float hue = float(double(hsv.hue) * 360.0 / 255.0);
    // Hue 255 becomes exactly 360; unwrapped, it would reach the default case with f = 0 and turn
    // full red into magenta.
    if (hue == 360.0f) hue = 0.0f;
    const float s = float(hsv.saturation / 255.0);
    const float v = float(hsv.value / 255.0);
    float r = v, g = v, b = v;
    if (s != 0.0f) {
        const float sector = hue / 60.0f;
        const int i = int(sector);
        const float f = sector - float(i);
        const float p = (1.0f - s) * v;
        const float q = (1.0f - f * s) * v;
        const float t = (1.0f - (1.0f - f) * s) * v;
        switch (i) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
        }
    }
    return Colour_FromBytes(ToByte(double(r) * 255.0), ToByte(double(g) * 255.0), ToByte(double(b) * 255.0));
}

uint32_t Colour_Mix(uint32_t colour1, uint32_t colour2, float f)
{
    const double g = double(1.0f - f);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const double a = double((colour1 >> shift) & 0xFF), b = double((colour2 >> shift) & 0xFF);
        // nearbyint rounds half to even under the default rounding mode; a
        // value far outside the int range keeps only what its low bits say.
        const double v = std::nearbyint(a * g + b * double(f));
        // Converting NaN or a value beyond int64_t is undefined, hence the 0. Mixing 0 and 200 by
        // 1.5 gives 300, which keeps 44.
        const int64_t n = std::isfinite(v) && std::fabs(v) < 9.0e18 ? int64_t(v) : 0;
        out |= uint32_t(uint64_t(n) & 0xFF) << shift;
    }
    return out;
}
