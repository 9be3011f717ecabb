// Bitmap items of vector sprites: JPEG (alone, completed by shared tables,
// or with a compressed alpha plane), PNG, GIF, 8-bit palette and raw RGBA
// images, decoded into one texture each.
#include <zlib.h>

#include <cstring>
#include <vector>

#include "Graphics/TextureList.h"
#include "Graphics_API/ImageCodec.h"
#include "Sprite/VectorShapes.h"

namespace {

uint32_t Argb(const uint8_t* rgba)
{
    return uint32_t(rgba[3]) << 24 | uint32_t(rgba[0]) << 16 | uint32_t(rgba[1]) << 8 | uint32_t(rgba[2]);
}

// The tables stream ends with an end-of-image marker and the image starts
// with a start-of-image marker; dropped where they meet, the two read as one
// stream.
bool DecodeJpegWithTables(const uint8_t* tables, size_t tablesLength, const uint8_t* data, size_t length,
                          DecodedImage& out)
{
    if (!tables || tablesLength == 0) return JPEG_Decode(data, length, out);
    std::vector<uint8_t> joined(tables, tables + tablesLength);
    size_t skip = 0;
    if (joined.size() >= 2 && joined[joined.size() - 2] == 0xFF && joined.back() == 0xD9 && length >= 2 &&
        data[0] == 0xFF && data[1] == 0xD8) {
        joined.resize(joined.size() - 2);
        skip = 2;
    }
    joined.insert(joined.end(), data + skip, data + length);
    return JPEG_Decode(joined.data(), joined.size(), out);
}

// Inflates exactly `size` bytes of alpha; false when the stream is damaged
// or holds fewer bytes. Bytes past the image are never produced.
bool InflateAlpha(const uint8_t* data, size_t length, uint8_t* alpha, size_t size)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return false;
    zs.next_in = const_cast<uint8_t*>(data);
    zs.avail_in = uInt(length);
    zs.next_out = alpha;
    zs.avail_out = uInt(size);
    int ret = Z_OK;
    while (zs.avail_out > 0 && ret == Z_OK) ret = inflate(&zs, Z_NO_FLUSH);
    inflateEnd(&zs);
    return zs.avail_out == 0 && (ret == Z_OK || ret == Z_STREAM_END);
}

bool Fail(const char** reason, const char* why)
{
    *reason = why;
    return false;
}

// Palette image: one index byte per pixel in rows padded to 4 bytes, a
// palette of RGBA entries. Every index must name an entry.
bool DecodePalette(uint32_t width, uint32_t height, const uint32_t lengths[3], const uint8_t* const blocks[3],
                   DecodedImage& out, const char** reason)
{
    const uint64_t stride = (uint64_t(width) + 3) & ~uint64_t(3);
    if (stride * height > lengths[0]) return Fail(reason, "palette image smaller than its size");
    const uint32_t entries = lengths[2] / 4;
    std::vector<uint32_t> palette(entries);
    for (uint32_t i = 0; i < entries; ++i) palette[i] = Argb(blocks[2] + size_t(i) * 4);
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t index = blocks[0][size_t(y * stride) + x];
            if (index >= entries) return Fail(reason, "palette index outside the palette");
            out.pixels[size_t(y) * width + x] = palette[index];
        }
    return true;
}

bool DecodeRaw(uint32_t width, uint32_t height, const uint32_t lengths[3], const uint8_t* const blocks[3],
               DecodedImage& out, const char** reason)
{
    if (uint64_t(width) * height * 4 > lengths[0]) return Fail(reason, "raw image smaller than its size");
    out.width = int(width);
    out.height = int(height);
    out.pixels.resize(size_t(width) * height);
    for (size_t i = 0; i < out.pixels.size(); ++i) out.pixels[i] = Argb(blocks[0] + i * 4);
    return true;
}

} // namespace

VectorBitmapResult VectorBitmap_Decode(VectorItem& item, uint32_t format, uint32_t width, uint32_t height,
                                       const uint32_t lengths[3], const uint8_t* const blocks[3],
                                       const uint8_t* tables, size_t tablesLength, const char** reason)
{
    DecodedImage image;
    bool decoded = false;
    switch (format) {
    case 0: decoded = DecodeJpegWithTables(tables, tablesLength, blocks[0], lengths[0], image); break;
    case 1: decoded = JPEG_Decode(blocks[0], lengths[0], image); break;
    case 2:
        decoded = JPEG_Decode(blocks[0], lengths[0], image);
        if (decoded) {
            const size_t count = image.pixels.size();
            std::vector<uint8_t> alpha(count);
            if (count > 0 && !InflateAlpha(blocks[1], lengths[1], alpha.data(), count)) {
                *reason = "alpha plane does not cover the image";
                return VectorBitmap_Damaged;
            }
            for (size_t i = 0; i < count; ++i) image.pixels[i] = (image.pixels[i] & 0xFFFFFFu) | uint32_t(alpha[i]) << 24;
        }
        break;
    case 3: decoded = PNG_Decode(blocks[0], lengths[0], image, false); break;
    case 4: decoded = GIF_Decode(blocks[0], lengths[0], image); break;
    case 5:
    case 8:
    case 6:
    case 7:
    case 9: {
        if (width == 0 || height == 0 || !ImageCodec_SizeFits(width, height)) break;
        const bool ok = (format == 5 || format == 8) ? DecodePalette(width, height, lengths, blocks, image, reason)
                                                      : DecodeRaw(width, height, lengths, blocks, image, reason);
        if (!ok) return VectorBitmap_Damaged;
        decoded = true;
        break;
    }
    default: break;
    }
    if (!decoded || image.width <= 0 || image.height <= 0) return VectorBitmap_Done;
    item.width = image.width;
    item.height = image.height;
    item.textureId = TextureList_CreateFromPixels(image.width, image.height, image.pixels.data(),
                                                  image.pixels.size() * 4);
    item.texture = TextureList_IsValid(item.textureId) ? TextureList_GetHandle(item.textureId) : nullptr;
    return VectorBitmap_Done;
}
