/*
 * Decodes the first image of a DXT1 to DXT5 DDS file into 0xAARRGGBB pixels. DDS_Decode checks the
 * header, dimensions and data length, then walks the 4x4 blocks row by row. ColourBlock fills
 * sixteen texels per block, and for kinds above 1 an alpha function then replaces their top bytes.
 * The image is built locally and moved out at the end, so a failed decode leaves the caller's
 * image untouched.
 */
#include <cstring>

#include "Graphics_API/ImageCodec.h"

namespace {

constexpr size_t kHeaderBytes = 128;  // magic and the 124-byte header

uint32_t Word(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t Expand565(uint32_t c)
{
    const uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // The top bits are repeated in the low ones so that full scale is reached: 31 becomes 248 | 7
    // = 255, and 0 stays 0.
    return (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

uint32_t Blend(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t div)
{
    // Channels are divided with truncation: 255 and 0 at weights 2 and 1 over 3 give 170. The top
    // byte stays 0 for the caller to fill.
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((a >> shift & 0xFF) * wa + (b >> shift & 0xFF) * wb) / div) << shift;
    return out;
}

// The 16 colours of a colour block (alpha bytes set to 0xFF, or 0 for the
// transparent entry of a three-colour DXT1 block).
void ColourBlock(const uint8_t* b, bool threeColourAllowed, uint32_t out[16])
{
    const uint32_t c0 = b[0] | b[1] << 8, c1 = b[2] | b[3] << 8;
    uint32_t palette[4];
    palette[0] = 0xFF000000u | Expand565(c0);
    palette[1] = 0xFF000000u | Expand565(c1);
    // The order of the two raw endpoints selects the mode; equal endpoints fall into the
    // three-colour one when it is allowed.
    if (c0 > c1 || !threeColourAllowed) {
        palette[2] = 0xFF000000u | Blend(palette[0], palette[1], 2, 1, 3);
        palette[3] = 0xFF000000u | Blend(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = 0xFF000000u | Blend(palette[0], palette[1], 1, 1, 2);
        palette[3] = 0;
    }
    const uint32_t indices = Word(b + 4);
    for (int i = 0; i < 16; ++i) out[i] = palette[(indices >> (2 * i)) & 3];
}

void ExplicitAlpha(const uint8_t* b, uint32_t px[16])
{
    for (int i = 0; i < 16; ++i) {
        // Two texels share a byte, the even one in the low half. Multiplying by 17 widens four
        // bits to eight: 0xA becomes 0xAA.
        const uint32_t a = (b[i / 2] >> (4 * (i & 1))) & 0xF;
        px[i] = (px[i] & 0xFFFFFF) | (a * 17) << 24;
    }
}

void InterpolatedAlpha(const uint8_t* b, uint32_t px[16])
{
    uint32_t a[8] = {b[0], b[1]};
    if (a[0] > a[1]) {
        // With endpoints 255 and 0 the six steps run from 218 down to 36.
        for (int i = 1; i < 7; ++i) a[i + 1] = ((7 - i) * a[0] + i * a[1]) / 7;
    } else {
        for (int i = 1; i < 5; ++i) a[i + 1] = ((5 - i) * a[0] + i * a[1]) / 5;
        a[6] = 0, a[7] = 255;
    }
    uint64_t bits = 0;
    // The 3-bit indices cross byte borders, so all 48 bits are gathered before any is picked out.
    for (int i = 0; i < 6; ++i) bits |= uint64_t(b[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) px[i] = (px[i] & 0xFFFFFF) | a[(bits >> (3 * i)) & 7] << 24;
}

} // namespace

bool DDS_Decode(const void* bytes, size_t size, DecodedImage& out)
{
    const auto* d = static_cast<const uint8_t*>(bytes);
    if (!d || size < kHeaderBytes || std::memcmp(d, "DDS ", 4) != 0 || Word(d + 4) != 124) return false;
    const uint32_t h = Word(d + 12), w = Word(d + 16), fourCC = Word(d + 84);
    int kind = 0;
    // Read little-endian, the digit lands in the top byte, so "DXT3" gives kind 3.
    if (fourCC >= 0x31545844u && fourCC <= 0x35545844u)  // "DXT1" .. "DXT5"
        kind = int(fourCC >> 24) - '0';
    if (kind == 0 || !ImageCodec_SizeFits(w, h)) return false;
    // Edge blocks are stored whole: a width of 5 takes two blocks.
    const uint64_t blocksX = (uint64_t(w) + 3) / 4, blocksY = (uint64_t(h) + 3) / 4;
    const uint64_t blockBytes = kind == 1 ? 8 : 16;
    // The loop below does no bounds checks of its own and relies on this one. The subtraction
    // cannot wrap, since size was checked against the header above.
    if (blocksX * blocksY * blockBytes > size - kHeaderBytes) return false;
    DecodedImage image;
    image.width = int(w), image.height = int(h);
    image.pixels.resize(size_t(w) * size_t(h));
    const uint8_t* block = d + kHeaderBytes;
    for (uint64_t by = 0; by < blocksY; ++by) {
        for (uint64_t bx = 0; bx < blocksX; ++bx, block += blockBytes) {
            uint32_t px[16];
            if (kind == 1) {
                ColourBlock(block, true, px);
            } else {
                // The alpha half comes first in a 16-byte block. Colours must be decoded before
                // alpha, because the alpha functions keep the colour bits already in px.
                ColourBlock(block + 8, false, px);
                if (kind <= 3) ExplicitAlpha(block, px);
                else InterpolatedAlpha(block, px);
            }
            for (int i = 0; i < 16; ++i) {
                const uint64_t x = bx * 4 + uint64_t(i % 4), y = by * 4 + uint64_t(i / 4);
                // Texels of edge blocks that lie outside the image are dropped.
                if (x < w && y < h) image.pixels[size_t(y * w + x)] = px[i];
            }
        }
    }
    out = std::move(image);
    return true;
}
