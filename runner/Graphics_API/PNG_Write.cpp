/*
 * Encodes 32-bit pixels as a PNG in memory through libpng, and can store the result as a save
 * file. libpng takes the image through a table of row pointers and hands its output to a callback
 * that appends to the caller's vector. An error jumps back into PNG_Encode, which prints the stage
 * it had reached and frees the write state.
 */
#include <csetjmp>
#include <png.h>

#include "Debug/Console.h"
#include "Graphics_API/ImageCodec.h"
#include "IO/LoadSave.h"

namespace {

void WriteBytes(png_structp png, png_bytep data, png_size_t count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void Flush(png_structp) {}

void OnError(png_structp png, png_const_charp)
{
    // An error handler must not return to libpng; this lands at the setjmp in PNG_Encode.
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

} // namespace

bool PNG_Encode(const void* pixels, int width, int height, std::vector<uint8_t>& out)
{
    // Negative sides become 0 before widening, so -1 is not turned into a huge unsigned size.
    if (!pixels || !ImageCodec_SizeFits(uint64_t(width < 0 ? 0 : width), uint64_t(height < 0 ? 0 : height)))
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) {
        OutputConsoleOutput("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        OutputConsoleOutput("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Built before setjmp, so the jump back never skips its destructor.
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(width) * 4);
    // Volatile because it changes between setjmp and the jump, after which a plain local would be
    // indeterminate.
    const char* volatile stage = "[write_png_file] Error during init_io\n";
    if (setjmp(png_jmpbuf(png))) {
        OutputConsoleOutput("%s", stage);
        png_destroy_write_struct(&png, &info);
        return false;
    }
    out.clear();
    png_set_write_fn(png, &out, WriteBytes, Flush);
    stage = "[write_png_file] Error during writing header\n";
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    stage = "[write_png_file] Error during writing bytes\n";
    png_write_image(png, rows.data());
    stage = "[write_png_file] Error during end of write\n";
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool write_png_file(const char* name, const void* pixels, int width, int height)
{
    std::vector<uint8_t> bytes;
    if (!name || !PNG_Encode(pixels, width, height, bytes)) return false;
    // True only when the whole file reached the save area.
    return LoadSave_WriteSaveFile(name, bytes.data(), bytes.size());
}
