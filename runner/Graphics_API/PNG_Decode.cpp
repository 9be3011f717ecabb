#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <png.h>

#include "Debug/Console.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/TextureGlobalScale.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size, position;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t count)
{
    auto* s = static_cast<Source*>(png_get_io_ptr(png));
    if (count > s->size - s->position) png_error(png, "read past the end of the data");
    std::memcpy(out, s->data + s->position, count);
    s->position += count;
}

void OnError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Rows decoded at a time when an image is handed on in bands.
constexpr int kBandRows = 64;

// One decode: its own libpng state, destroyed on every path out.
class CPngReader {
public:
    CPngReader(const void* bytes, size_t size) : m_source{static_cast<const uint8_t*>(bytes), size, 0} {}
    ~CPngReader() { png_destroy_read_struct(&m_png, m_info ? &m_info : nullptr, nullptr); }

    // Reads the header and asks for 8-bit BGRA; false when not a PNG.
    bool ReadHeader(int& width, int& height)
    {
        if (!m_source.data || m_source.size < 8 || png_sig_cmp(m_source.data, 0, 8) != 0) {
            OutputConsoleOutput("Not a PNG\n");
            return false;
        }
        m_png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
        if (!m_png) return false;
        m_info = png_create_info_struct(m_png);
        if (!m_info) return false;
        if (setjmp(png_jmpbuf(m_png))) return Failed();
        m_source.position = 8;
        png_set_read_fn(m_png, &m_source, ReadBytes);
        png_set_sig_bytes(m_png, 8);
        png_read_info(m_png, m_info);
        const int type = png_get_color_type(m_png, m_info);
        png_set_expand(m_png);  // palettes, low-bit grey and transparency chunks
        png_set_strip_16(m_png);
        if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(m_png);
        png_set_bgr(m_png);
        if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(m_png, m_info, PNG_INFO_tRNS))
            png_set_filler(m_png, 0xFF, PNG_FILLER_AFTER);
        m_passes = png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
        const png_uint_32 w = png_get_image_width(m_png, m_info), h = png_get_image_height(m_png, m_info);
        if (!ImageCodec_SizeFits(w, h) || png_get_rowbytes(m_png, m_info) != size_t(w) * 4) return Failed();
        width = int(w), height = int(h);
        return true;
    }

    bool ReadPixels(uint32_t* pixels, int width, int height)
    {
        std::vector<png_bytep> rows(static_cast<size_t>(height));
        for (int y = 0; y < height; ++y) rows[size_t(y)] = reinterpret_cast<png_bytep>(pixels + size_t(y) * size_t(width));
        if (setjmp(png_jmpbuf(m_png))) return Failed();
        png_read_image(m_png, rows.data());
        return true;
    }

    // Whether rows come out one after another in a single pass (false for
    // interlaced images, whose rows are only whole after the last pass).
    bool RowsInOrder() const { return m_passes == 1; }

    // The next count rows, top first; only for images read in one pass.
    bool ReadRows(uint32_t* pixels, int width, int count)
    {
        png_bytep rows[kBandRows];
        if (count > kBandRows) return false;
        for (int y = 0; y < count; ++y) rows[y] = reinterpret_cast<png_bytep>(pixels + size_t(y) * size_t(width));
        if (setjmp(png_jmpbuf(m_png))) return Failed();
        png_read_rows(m_png, rows, nullptr, png_uint_32(count));
        return true;
    }

private:
    bool Failed()
    {
        OutputConsoleOutput("ReadPNG :: a PNG error occured\n");
        return false;
    }

    Source m_source;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
    int m_passes = 1;
};

// The image of PNG_DecodeImage, replaced by each decode.
DecodedImage s_image;

} // namespace

bool PNG_Decode(const void* bytes, size_t size, DecodedImage& out, bool useScale)
{
    int w = 0, h = 0;
    DecodedImage image;
    {
        CPngReader reader(bytes, size);
        if (!reader.ReadHeader(w, h)) return false;
        image.pixels.resize(size_t(w) * size_t(h));
        if (!reader.ReadPixels(image.pixels.data(), w, h)) return false;
    }
    image.width = w, image.height = h;
    if (useScale) Image_ApplyGlobalScale(image);
    out = std::move(image);
    return true;
}

bool PNG_DecodeInBands(const void* bytes, size_t size, IPngBandSink& sink)
{
    int w = 0, h = 0;
    CPngReader reader(bytes, size);
    if (!reader.ReadHeader(w, h)) return false;
    if (!reader.RowsInOrder()) {
        // Interlaced: the whole image first, then handed on as one band.
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        if (!reader.ReadPixels(pixels.data(), w, h) || !sink.Begin(w, h)) return false;
        sink.Rows(0, h, pixels.data());
        return true;
    }
    if (!sink.Begin(w, h)) return false;
    std::vector<uint32_t> band(size_t(w) * size_t(std::min(h, kBandRows)));
    for (int y = 0; y < h; y += kBandRows) {
        const int count = std::min(kBandRows, h - y);
        if (!reader.ReadRows(band.data(), w, count)) return false;
        sink.Rows(y, count, band.data());
    }
    return true;
}

bool PNG_ReadSize(const void* bytes, size_t size, int* width, int* height, bool useScale)
{
    int w = 0, h = 0;
    CPngReader reader(bytes, size);
    if (!reader.ReadHeader(w, h)) {
        *width = *height = -1;
        return false;
    }
    // The size the decode would give: halved while the scale allows.
    for (int s = useScale ? TextureGlobalScale_Get() : 1; s >= 2 && w >= 2 && h >= 2; s /= 2) w /= 2, h /= 2;
    *width = w, *height = h;
    return true;
}

uint32_t* PNG_DecodeImage(const void* bytes, size_t size, int* width, int* height, bool useScale)
{
    PNG_FreeImage();
    if (!PNG_Decode(bytes, size, s_image, useScale)) {
        *width = *height = -1;
        return nullptr;
    }
    *width = s_image.width, *height = s_image.height;
    return s_image.pixels.data();
}

void PNG_FreeImage()
{
    s_image = DecodedImage{};
}
