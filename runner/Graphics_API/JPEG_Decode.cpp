/*
 * Decodes JPEG data in memory through libjpeg, one scanline at a time, into 0xAARRGGBB pixels. A
 * libjpeg error jumps out of the library back into Decode, which cleans up and returns false.
 * JPEG_Decode hands out the pixel vector, while JPEG_DecodeImage copies it into a memory-manager
 * block.
 */
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "Graphics_API/ImageCodec.h"
#include "Platform/MemoryManager.h"

namespace {

// libjpeg's own error exit ends the process; this one returns to the decoder.
struct ErrorManager {
    // Must stay the first member: libjpeg only knows the address of base, and OnError casts that
    // address back to the whole struct.
    jpeg_error_mgr base;
    jmp_buf jump;
};

void OnError(j_common_ptr info)
{
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Replaces libjpeg's default, which prints messages to stderr.
void OnMessage(j_common_ptr) {}

bool Decode(const void* bytes, size_t size, DecodedImage& out)
{
    if (!bytes || size == 0) return false;
    // Zeroed so that the destroy call after a jump finds nothing to free if creation itself
    // failed.
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnError;
    errors.base.output_message = OnMessage;
    // Declared before setjmp, so a jump skips neither constructor and the return after it still
    // frees both vectors.
    DecodedImage image;
    std::vector<uint8_t> row;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // The memory source ends a truncated file with an end-of-image marker
    // instead of reading past the buffer.
    jpeg_mem_src(&info, static_cast<const unsigned char*>(bytes), static_cast<unsigned long>(size));
    int header;
    // With FALSE a stream of tables alone is no error: libjpeg keeps the tables and the loop reads
    // on for an image that uses them.
    while ((header = jpeg_read_header(&info, FALSE)) == JPEG_HEADER_TABLES_ONLY) {}
    // The declared size is checked before decompression starts and before the pixel block is
    // allocated.
    if (header != JPEG_HEADER_OK || !ImageCodec_SizeFits(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_start_decompress(&info);
    const int w = int(info.output_width), h = int(info.output_height), n = info.output_components;
    image.width = w, image.height = h;
    image.pixels.assign(size_t(w) * size_t(h), 0);
    row.resize(size_t(w) * size_t(n));
    while (info.output_scanline < info.output_height) {
        // Taken before the read, which advances output_scanline.
        const size_t y = info.output_scanline;
        JSAMPROW rows[1] = {row.data()};
        if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
        uint32_t* p = image.pixels.data() + y * size_t(w);
        const uint8_t* s = row.data();
        for (int x = 0; x < w; ++x, s += n) {
            // Grey is repeated into all three colours, and RGB 10, 20, 30 becomes 0xFF0A141E. With
            // four components the fourth becomes alpha.
            if (n == 1) p[x] = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[0]) << 8 | s[0];
            else if (n == 3) p[x] = 0xFF000000u | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
            else if (n == 4) p[x] = uint32_t(s[3]) << 24 | uint32_t(s[0]) << 16 | uint32_t(s[1]) << 8 | s[2];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // The caller's image is replaced only here, so a failed decode leaves it as it was.
    out = std::move(image);
    return true;
}

} // namespace

bool JPEG_Decode(const void* bytes, size_t size, DecodedImage& out)
{
    return Decode(bytes, size, out);
}

uint32_t* JPEG_DecodeImage(const void* bytes, size_t size, int* width, int* height)
{
    DecodedImage image;
    // On failure width and height are left untouched.
    if (!JPEG_Decode(bytes, size, image)) return nullptr;
    const size_t bytesNeeded = image.pixels.size() * 4;
    auto* block = static_cast<uint32_t*>(MemoryManager_Alloc(bytesNeeded, "Files/Graphics_API/JPEG_Main", 0, false));
    std::copy(image.pixels.begin(), image.pixels.end(), block);
    *width = image.width, *height = image.height;
    return block;
}
