// Small encoded images written in the test, in the exact shapes a decoder
// must handle (grey, palette with transparency, 16-bit channels, GIF frames).
#pragma once
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <string>
#include <vector>

namespace fixture {

// Describes one PNG for the writer below. The length of rows must be a multiple of height, because
// the bytes per row are found by division; an empty palette or transparency leaves its chunk out.
struct PngDesc {
    int width = 1, height = 1;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    std::vector<uint8_t> rows;            // height rows of packed samples, big-endian for 16 bits
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;    // tRNS alpha per palette index
    bool interlaced = false;
};

inline std::vector<uint8_t> Png(const PngDesc& s)
{
    std::vector<uint8_t> out;
    // No error handlers are given and no jump point is set, so the description must be one that
    // libpng accepts: an error would end the test program.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out,
                     [](png_structp p, png_bytep d, png_size_t n) {
                         // libpng takes a plain function pointer, so the lambda captures nothing
                         // and gets the output vector back through the io pointer.
                         auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
                         v->insert(v->end(), d, d + n);
                     },
                     nullptr);
    png_set_IHDR(png, info, png_uint_32(s.width), png_uint_32(s.height), s.bitDepth, s.colourType,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
    if (!s.transparency.empty())
        png_set_tRNS(png, info, s.transparency.data(), int(s.transparency.size()), nullptr);
    // Writes what was set on info so far, so the palette and transparency have to be set before
    // this call.
    png_write_info(png, info);
    // Taken from the data, not from the width, so packed samples work too: four 2-bit pixels are
    // one byte.
    const size_t rowBytes = s.rows.size() / size_t(s.height);
    // Gives 7 passes for Adam7 and 1 otherwise. Every row is passed in each pass, and libpng picks
    // out the pixels belonging to it.
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < s.height; ++y) png_write_row(png, s.rows.data() + size_t(y) * rowBytes);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG of 0xAARRGGBB pixels.
inline std::vector<uint8_t> PngArgb(int width, int height, const std::vector<uint32_t>& argb)
{
    PngDesc s;
    s.width = width, s.height = height;
    // PNG stores alpha last: 0xFF112233 becomes the bytes 11 22 33 FF.
    for (uint32_t p : argb) {
        s.rows.push_back(uint8_t(p >> 16));
        s.rows.push_back(uint8_t(p >> 8));
        s.rows.push_back(uint8_t(p));
        s.rows.push_back(uint8_t(p >> 24));
    }
    return Png(s);
}

// A baseline JPEG of 0x00RRGGBB pixels (grey when components is 1).
inline std::vector<uint8_t> Jpeg(int width, int height, const std::vector<uint32_t>& rgb, int components = 3,
                                 int quality = 100)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the output with malloc and enlarges it
    // as needed.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = JDIMENSION(width), c.image_height = JDIMENSION(height);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space, so that is set first. They also reset the
    // quality, so jpeg_set_quality comes after.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(size_t(width) * size_t(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = rgb[size_t(y * width + x)];
            // Grey input uses just the low byte of each pixel.
            if (components == 1) row[size_t(x)] = uint8_t(p);
            else {
                row[size_t(x) * 3] = uint8_t(p >> 16);
                row[size_t(x) * 3 + 1] = uint8_t(p >> 8);
                row[size_t(x) * 3 + 2] = uint8_t(p);
            }
        }
        JSAMPROW r[1] = {row.data()};
        jpeg_write_scanlines(&c, r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // The pointer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not release this buffer, hence the free below.
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

// Describes a GIF with one frame placed on a screen. By default the frame fills a 2 × 2 screen,
// and there is neither a map nor a control extension.
struct GifDesc {
    int screenWidth = 2, screenHeight = 2;
    int left = 0, top = 0, width = 2, height = 2;
    std::vector<GifColorType> globalMap, localMap;  // sizes must be powers of two
    std::vector<uint8_t> indices;                   // width × height
    int controlFlags = -1;                          // -1: no graphics-control extension
    int transparentIndex = 0;
    bool interlaced = false;                        // rows stored in the four-pass order
};

inline std::vector<uint8_t> Gif(const GifDesc& s)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* g = EGifOpen(&out,
                              [](GifFileType* f, const GifByteType* d, int n) {
                                  auto* v = static_cast<std::vector<uint8_t>*>(f->UserData);
                                  v->insert(v->end(), d, d + n);
                                  // giflib takes any other count as a failed write.
                                  return n;
                              },
                              &error);
    // giflib copies the maps it is given, so these objects stay owned here and are freed at the
    // end; freeing null is harmless.
    ColorMapObject* global = s.globalMap.empty()
                                 ? nullptr
                                 : GifMakeMapObject(int(s.globalMap.size()), s.globalMap.data());
    ColorMapObject* local = s.localMap.empty() ? nullptr : GifMakeMapObject(int(s.localMap.size()), s.localMap.data());
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, s.screenWidth, s.screenHeight, 8, 0, global);
    if (s.controlFlags >= 0) {
        // The four bytes are the flags, a two-byte delay and the transparent index. The extension
        // applies to the image after it, so it is written before the image descriptor.
        const GifByteType gce[4] = {GifByteType(s.controlFlags), 0, 0, GifByteType(s.transparentIndex)};
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, gce);
    }
    EGifPutImageDesc(g, s.left, s.top, s.width, s.height, s.interlaced, local);
    std::vector<int> order;
    if (s.interlaced) {
        // Start row and step of each GIF pass. A height of 5 gives the order 0, 4, 2, 1, 3. giflib
        // writes lines as they come, so the reordering has to happen here.
        const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < s.height; y += step[pass]) order.push_back(y);
    } else {
        for (int y = 0; y < s.height; ++y) order.push_back(y);
    }
    std::vector<GifPixelType> line(size_t(s.width));
    for (int y : order) {
        // EGifPutLine wants a writable line, so each row is copied out of the constant
        // description.
        std::memcpy(line.data(), s.indices.data() + size_t(y) * size_t(s.width), size_t(s.width));
        EGifPutLine(g, line.data(), s.width);
    }
    // Closing writes the trailer, so out is complete only after this.
    EGifCloseFile(g, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

} // namespace fixture
