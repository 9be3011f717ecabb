// Decoders and the PNG writer for images held in memory. Decoded pixels are
// 32-bit 0xAARRGGBB words (bytes blue, green, red, alpha in memory), rows top
// first, width × height with no padding.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedImage {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// Largest pixel block a decoder makes: the size of a block must fit a signed
// 32-bit count, as every caller's sizes are.
constexpr uint64_t ImageCodec_MaxPixelBytes = 0x7FFFFFFFu;
// True when width × height 32-bit pixels stay within the limit (both sides ≥ 1).
bool ImageCodec_SizeFits(uint64_t width, uint64_t height);
// Lowers the limit (never above ImageCodec_MaxPixelBytes): the fuzz harness
// keeps declared sizes from turning every input into a 2 GB allocation.
void ImageCodec_SetPixelLimit(uint64_t bytes);

// PNG: every image comes out as 8-bit BGRA (16-bit channels stripped, grey
// widened to three equal bytes, palettes and transparency chunks expanded to
// alpha). With useScale the image is halved while the texture global scale
// allows. False (and nothing in out) when the data are not a readable PNG.
bool PNG_Decode(const void* bytes, size_t size, DecodedImage& out, bool useScale);
// Receives a PNG's pixels a band of rows at a time (see PNG_DecodeInBands).
class IPngBandSink {
public:
    // The image's size, before any row; false stops the decode.
    virtual bool Begin(int width, int height) = 0;
    // count rows from row first, width × count pixels, top first; valid
    // only during the call.
    virtual void Rows(int first, int count, const uint32_t* pixels) = 0;

protected:
    ~IPngBandSink() = default;
};
// The pixels of PNG_Decode (never scaled) handed on in bands of a few rows,
// top to bottom, so that no whole-image block is made for images read in one
// pass. False when the data are not a readable PNG or Begin refused; bands
// handed on before a fault found further down stay handed on.
bool PNG_DecodeInBands(const void* bytes, size_t size, IPngBandSink& sink);
// The size only (divided by the texture global scale when useScale is set);
// false with −1 and −1 when the data are not a readable PNG.
bool PNG_ReadSize(const void* bytes, size_t size, int* width, int* height, bool useScale);
// Decodes into the module's image, replacing any earlier one; the pixels
// stay valid until PNG_FreeImage or the next decode. Null with −1, −1 on failure.
uint32_t* PNG_DecodeImage(const void* bytes, size_t size, int* width, int* height, bool useScale);
void PNG_FreeImage();

// JPEG (grey, RGB or four-component files); false for anything libjpeg refuses.
bool JPEG_Decode(const void* bytes, size_t size, DecodedImage& out);
// GIF: the first frame on the logical screen; false when unreadable or when
// there is no colour map at all.
bool GIF_Decode(const void* bytes, size_t size, DecodedImage& out);
// DDS of DXT1 to DXT5 blocks, level 0 only, decoded to 0xAARRGGBB.
bool DDS_Decode(const void* bytes, size_t size, DecodedImage& out);
// Any of the formats above, told apart by their first bytes; useScale
// halves the image as the texture global scale asks.
bool Image_Decode(const void* bytes, size_t size, DecodedImage& out, bool useScale = false);
// Halves the image while the texture global scale allows (both sides ≥ 2).
void Image_ApplyGlobalScale(DecodedImage& image);
// Memory-manager block of width × height pixels (null on failure).
uint32_t* JPEG_DecodeImage(const void* bytes, size_t size, int* width, int* height);
uint32_t* GIF_DecodeImage(const void* bytes, size_t size, int* width, int* height);

// Encodes pixels (bytes red, green, blue, alpha as the caller gives them) as
// an 8-bit RGBA PNG; false when libpng refuses (the console says why).
bool PNG_Encode(const void* pixels, int width, int height, std::vector<uint8_t>& out);
// Writes the PNG to the save area; true only when the file was written there.
bool write_png_file(const char* name, const void* pixels, int width, int height);

// 2 × 2 box reduction (target may be the source).
void Image_HalveInPlace(int targetWidth, int targetHeight, uint32_t* target, int sourceWidth,
                        int sourceHeight, const uint32_t* source);
