/*
 * Builds small encoded images in memory, runs them through the PNG, JPEG, GIF and DDS decoders,
 * and compares the resulting 0xAARRGGBB words with values worked out by hand or with a second
 * decode. The encoded bytes come from the fixture writers, from Dds below or from PNG_Encode, and
 * the pixels land in a DecodedImage or in a bare block. Damaged inputs are cut or patched from a
 * good image, so that one property at a time is wrong. The PNG size tests also depend on the
 * global texture scale, which counts only for calls that pass the scale flag. The last test covers
 * the colour packing helpers.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "Graphics_API/Colour_Pack.h"
#include "Graphics_API/ImageCodec.h"
#include "Graphics_API/TextureGlobalScale.h"
#include "ImageFixtures.h"
#include "IO/FileAreaFixture.h"
#include "Platform/MemoryManager.h"

namespace ImageCodec_test {

namespace {

// Makes n opaque pixels that differ from their neighbours, so a shifted or swapped pixel shows: i
// = 3 gives 0xFF301803. For larger i the channel values run over into the next channel, but alpha
// stays 0xFF because the parts are joined with OR.
std::vector<uint32_t> Ramp(int n)
{
    std::vector<uint32_t> p;
    for (int i = 0; i < n; ++i) p.push_back(0xFF000000u | uint32_t(i * 16) << 16 | uint32_t(i * 8) << 8 | uint32_t(i));
    return p;
}

// A failed decode is recorded without stopping the test, and the image is returned as the decoder
// left it, so the caller's own comparison still runs.
DecodedImage DecodePng(const std::vector<uint8_t>& png, bool useScale = false)
{
    DecodedImage image;
    EXPECT_TRUE(PNG_Decode(png.data(), png.size(), image, useScale));
    return image;
}

// Sets the IHDR size of a PNG and mends the chunk's CRC.
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t w, uint32_t h)
{
    // PNG numbers are big-endian. The width sits at byte 16, after the 8-byte signature, the
    // 4-byte chunk length and the 4-byte chunk type; the height follows at 20.
    for (int i = 0; i < 4; ++i) {
        png[16 + size_t(i)] = uint8_t(w >> (24 - 8 * i));
        png[20 + size_t(i)] = uint8_t(h >> (24 - 8 * i));
    }
    // The CRC covers the chunk type and its 13 data bytes, 17 in all from byte 12, and is stored
    // right behind them at 29. Without the new value a decoder could refuse the file for its
    // checksum, and the size check would go untested.
    const uint32_t crc = uint32_t(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
    return png;
}

TEST(PngDecode, GlobalScaleHalvesWhileBothSidesAllow)
{
    // The scale is halved away step by step along with both sides, and the halving stops once a
    // side is 1: at scale 4, 8 × 2 becomes 4 × 1 and stays there, while 4 × 4 goes through 2 × 2
    // to 1 × 1.
    struct Case { int scale, w, h, outW, outH; } cases[] = {
        {2, 4, 2, 2, 1}, {4, 4, 4, 1, 1}, {4, 8, 2, 4, 1}, {2, 1, 1, 1, 1}, {1, 4, 4, 4, 4},
    };
    for (const Case& c : cases) {
        // The decoder takes the scale from this global setting, not from an argument, so each case
        // has to set it before decoding.
        TextureGlobalScale_Set(c.scale);
        const auto png = fixture::PngArgb(c.w, c.h, Ramp(c.w * c.h));
        const DecodedImage image = DecodePng(png, true);
        EXPECT_EQ(image.width, c.outW) << c.scale << " " << c.w << "x" << c.h;
        EXPECT_EQ(image.height, c.outH);
        int w = 0, h = 0;
        // Reading only the size must give the same scaled numbers as a full decode, or a caller
        // that reserves space from it would get the wrong amount.
        EXPECT_TRUE(PNG_ReadSize(png.data(), png.size(), &w, &h, true));
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        // Without the flag the scale does not apply.
        EXPECT_EQ(DecodePng(png, false).width, c.w);
    }
    // A 2 × 2 block is averaged per channel, alpha included.
    TextureGlobalScale_Set(2);
    const DecodedImage half = DecodePng(fixture::PngArgb(2, 2, {0xFF000000, 0xFF000004, 0x00000008, 0x0000000C}), true);
    ASSERT_EQ(half.pixels.size(), 1u);
    // The mean is cut, not rounded: alpha (255 + 255 + 0 + 0) / 4 = 127.5 gives 0x7F. Blue is (0 +
    // 4 + 8 + 12) / 4 = 6.
    EXPECT_EQ(half.pixels[0], 0x7F000006u);
}

TEST(PngDecode, EveryLayoutComesOutAsEightBitBgra)
{
    // Grey: three equal bytes and alpha 255; low-bit grey is widened.
    fixture::PngDesc grey;
    grey.width = 2, grey.colourType = PNG_COLOR_TYPE_GRAY, grey.rows = {0x40, 0xC0};
    EXPECT_EQ(DecodePng(fixture::Png(grey)).pixels, (std::vector<uint32_t>{0xFF404040, 0xFFC0C0C0}));
    fixture::PngDesc grey2;
    // 0x1B is 00 01 10 11 in binary, leftmost pixel in the high bits. Widening multiplies by 85,
    // so 1 becomes 0x55 and 3 becomes 0xFF.
    grey2.width = 4, grey2.colourType = PNG_COLOR_TYPE_GRAY, grey2.bitDepth = 2, grey2.rows = {0x1B};  // 0 1 2 3
    EXPECT_EQ(DecodePng(fixture::Png(grey2)).pixels,
              (std::vector<uint32_t>{0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}));

    // Palette with tRNS 0 for index 5: alpha 0 exactly where index 5 is used.
    fixture::PngDesc pal;
    pal.width = 3, pal.colourType = PNG_COLOR_TYPE_PALETTE;
    for (int i = 0; i < 8; ++i) pal.palette.push_back(png_color{uint8_t(i * 30), uint8_t(i), 7});
    // Six entries for eight colours: index 7 has no tRNS value and must come out opaque. Index 5
    // keeps its colour (150, 5, 7) under alpha 0, hence 0x00960507 below.
    pal.transparency = {255, 255, 255, 255, 255, 0};
    pal.rows = {5, 2, 7};
    EXPECT_EQ(DecodePng(fixture::Png(pal)).pixels, (std::vector<uint32_t>{0x00960507, 0xFF3C0207, 0xFFD20707}));

    // 16-bit channels give the pixels of the 8-bit twin.
    fixture::PngDesc deep;
    deep.width = 2, deep.colourType = PNG_COLOR_TYPE_RGB, deep.bitDepth = 16;
    // Big-endian pairs, so the first sample is 0x1234 and comes out as 0x12, the value its 8-bit
    // twin holds.
    deep.rows = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0x00, 0x00, 0x80, 0x01};
    fixture::PngDesc twin;
    twin.width = 2, twin.colourType = PNG_COLOR_TYPE_RGB, twin.rows = {0x12, 0x56, 0x9A, 0xFF, 0x00, 0x80};
    EXPECT_EQ(DecodePng(fixture::Png(deep)).pixels, DecodePng(fixture::Png(twin)).pixels);
    // Pins the twin to literal values, since the comparison above would also hold if both decodes
    // were wrong in the same way.
    EXPECT_EQ(DecodePng(fixture::Png(twin)).pixels, (std::vector<uint32_t>{0xFF12569A, 0xFFFF0080}));
}

TEST(PngDecode, RefusesWhatIsNotAWholeReadablePng)
{
    const auto good = fixture::PngArgb(3, 3, Ramp(9));
    // Signature and IHDR take 33 bytes, so the 40-byte prefix has a readable size but breaks off
    // in the header of the next chunk. The width 0x40000000 at four bytes a pixel makes a row of
    // 2^32 bytes, which is 0 in 32-bit arithmetic.
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {1, 2, 3, 4, 5, 6, 7, 8, 9},
        std::vector<uint8_t>(good.begin(), good.begin() + 40),     // cut in the image data
        WithSize(good, 1000000, 1000000),                          // a pixel block past 2 GB
        WithSize(good, 0x40000000u, 2),
    };
    for (const auto& b : bad) {
        DecodedImage image;
        EXPECT_FALSE(PNG_Decode(b.data(), b.size(), image, false)) << b.size();
        int w = 0, h = 0;
        // The pointer form reports failure by null and by -1 in both sizes. They start at 0 here,
        // so the checks show that the call wrote them.
        EXPECT_EQ(PNG_DecodeImage(b.data(), b.size(), &w, &h, false), nullptr);
        EXPECT_EQ(w, -1);
        EXPECT_EQ(h, -1);
    }
}

TEST(PngDecode, EachDecodeGivesItsOwnImage)
{
    // An image not freed before the next decode must not come back again.
    const auto a = fixture::PngArgb(1, 1, {0xFF112233});
    const auto b = fixture::PngArgb(2, 1, {0xFF445566, 0xFF778899});
    int w = 0, h = 0;
    // The first image is deliberately left unfreed. The second has another width and other
    // colours, so getting the first one again would fail the checks.
    ASSERT_NE(PNG_DecodeImage(a.data(), a.size(), &w, &h, false), nullptr);
    const uint32_t* p = PNG_DecodeImage(b.data(), b.size(), &w, &h, false);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(p[1], 0xFF778899u);
    // Takes no pointer: the decoder keeps track of the block itself, unlike the JPEG block further
    // down, which the caller frees. p must not be read after this.
    PNG_FreeImage();
}

// Collects the bands of a decode into one image, noting each band's rows.
struct CBandCollector final : IPngBandSink {
    // Has to run before Rows, which writes into the storage sized here and uses the stored width.
    bool Begin(int w, int h) override
    {
        image.width = w, image.height = h;
        // The filler makes rows that were never delivered differ from the reference decode.
        image.pixels.assign(size_t(w) * size_t(h), 0xDEADBEEF);
        return true;
    }
    void Rows(int first, int count, const uint32_t* pixels) override
    {
        bands.push_back({first, count});
        // Places the band by its first row, counted in pixels, so the image is right only if first
        // and count are.
        std::copy(pixels, pixels + size_t(count) * size_t(image.width), image.pixels.begin() + ptrdiff_t(first) * image.width);
    }
    DecodedImage image;
    std::vector<std::pair<int, int>> bands;
};

TEST(PngDecode, BandsGiveTheWholeImageTopToBottom)
{
    struct Case {
        int width, height, colourType;
        bool interlaced;
    };
    // Heights around the band size, palette and grey layouts, interlaced images.
    const Case cases[] = {
        {3, 1, PNG_COLOR_TYPE_RGBA, false},   {5, 64, PNG_COLOR_TYPE_RGB, false},
        {7, 65, PNG_COLOR_TYPE_RGBA, false},  {2, 200, PNG_COLOR_TYPE_GRAY, false},
        {9, 130, PNG_COLOR_TYPE_PALETTE, false}, {6, 70, PNG_COLOR_TYPE_RGBA, true},
        {3, 5, PNG_COLOR_TYPE_PALETTE, true},
    };
    // The heights matter because a band of a non-interlaced image may hold at most 64 rows: 64 can
    // fit in one band, 65 needs a second, and 200 needs at least four.
    for (const Case& c : cases) {
        fixture::PngDesc d;
        d.width = c.width, d.height = c.height, d.colourType = c.colourType, d.interlaced = c.interlaced;
        const int channels = c.colourType == PNG_COLOR_TYPE_RGBA ? 4 : c.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1;
        // i * 37 alone would repeat every 256 bytes. The i / 7 term breaks that: byte 0 is 0 and
        // byte 256 is 36, so rows put in the wrong place are easier to notice.
        for (int i = 0; i < c.width * c.height * channels; ++i) d.rows.push_back(uint8_t(i * 37 + i / 7));
        if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
            // All 256 entries are needed because the row bytes serve as indices and may take any
            // value.
            for (int i = 0; i < 256; ++i) d.palette.push_back(png_color{uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
            d.transparency = {0, 128, 255, 7};
        }
        const auto png = fixture::Png(d);
        CBandCollector bands;
        ASSERT_TRUE(PNG_DecodeInBands(png.data(), png.size(), bands)) << c.width << "x" << c.height;
        EXPECT_EQ(bands.image.pixels, DecodePng(png).pixels) << c.width << "x" << c.height;
        // Each band must start where the one before ended, and the last must end at the height.
        // This catches a row delivered twice, which the pixel comparison would miss.
        int next = 0;
        for (const auto& [first, count] : bands.bands) {
            EXPECT_EQ(first, next);
            EXPECT_GT(count, 0);
            // Interlaced rows are filled in over several passes, so the limit of 64 rows is not
            // asked of them.
            if (!c.interlaced) {
                EXPECT_LE(count, 64);
            }
            next = first + count;
        }
        EXPECT_EQ(next, c.height);
    }
}

TEST(PngDecode, BandsStopAtABrokenImage)
{
    // Not a PNG, a size past the limit: refused before any band, Begin not called.
    const auto good = fixture::PngArgb(4, 200, Ramp(800));
    for (const auto& b : {std::vector<uint8_t>{1, 2, 3}, WithSize(good, 1000000, 1000000)}) {
        CBandCollector bands;
        EXPECT_FALSE(PNG_DecodeInBands(b.data(), b.size(), bands));
        // Only Begin sets the collector's width, so 0 shows it was not called.
        EXPECT_EQ(bands.image.width, 0);
        EXPECT_TRUE(bands.bands.empty());
    }
    // Cut part way through the image data: false, and no band past the cut.
    std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(good.size() / 2));
    CBandCollector bands;
    EXPECT_FALSE(PNG_DecodeInBands(cut.data(), cut.size(), bands));
    int rows = 0;
    // Bands may already have arrived when the decode returns false, so a sink cannot take received
    // rows as proof of a whole image.
    for (const auto& band : bands.bands) rows += band.second;
    EXPECT_LT(rows, 200);
}

TEST(PngEncode, WrittenPngDecodesToTheSamePixels)
{
    // The writer takes bytes R, G, B, A; the decoder gives 0xAARRGGBB words.
    const uint8_t rgba[] = {1, 2, 3, 4, 250, 251, 252, 253, 0, 0, 0, 0, 9, 8, 7, 255};
    std::vector<uint8_t> png;
    ASSERT_TRUE(PNG_Encode(rgba, 2, 2, png));
    // Bytes 1, 2, 3, 4 become 0x04010203: alpha moves to the top, and colours come back unchanged
    // even under a low alpha, so nothing is premultiplied.
    EXPECT_EQ(DecodePng(png).pixels, (std::vector<uint32_t>{0x04010203, 0xFDFAFBFC, 0x00000000, 0xFF090807}));
}

// The base fixture supplies the save folder that the test reads back from.
class WritePngFile : public fa::FileAreaTest {};

TEST_F(WritePngFile, TrueOnlyWhenTheFileReachedTheSaveArea)
{
    const uint8_t rgba[] = {10, 20, 30, 255};
    ASSERT_TRUE(write_png_file("shots/one.png", rgba, 1, 1));
    // Reads the file straight from the save folder, which proves where a relative name ends up,
    // subfolder included.
    const std::string bytes = fa::ReadAll(save / "shots" / "one.png");
    DecodedImage image;
    ASSERT_TRUE(PNG_Decode(bytes.data(), bytes.size(), image, false));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF0A141E}));
    // A name outside both areas is refused, and so is a size of nothing.
    EXPECT_FALSE(write_png_file("/nonexistent-area/one.png", rgba, 1, 1));
    EXPECT_FALSE(write_png_file("empty.png", rgba, 0, 1));
    // The refused size must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(save / "empty.png"));
}

TEST(JpegDecode, ComponentsMapToOpaqueBgra)
{
    // A single flat colour leaves JPEG almost nothing to lose, so a tolerance of 2 per channel
    // covers the rounding of the colour conversion. The top byte is 0 here, yet the decoded alpha
    // must be 255.
    std::vector<uint32_t> flat(64, 0x00C08040);
    DecodedImage image;
    auto rgb = fixture::Jpeg(8, 8, flat);
    ASSERT_TRUE(JPEG_Decode(rgb.data(), rgb.size(), image));
    ASSERT_EQ(image.width, 8);
    for (uint32_t p : image.pixels) {
        EXPECT_EQ(p >> 24, 0xFFu);
        EXPECT_NEAR(int(p >> 16 & 0xFF), 0xC0, 2);
        EXPECT_NEAR(int(p >> 8 & 0xFF), 0x80, 2);
        EXPECT_NEAR(int(p & 0xFF), 0x40, 2);
    }
    auto grey = fixture::Jpeg(8, 8, std::vector<uint32_t>(64, 0x70), 1);
    ASSERT_TRUE(JPEG_Decode(grey.data(), grey.size(), image));
    // Grey has no colour conversion, so the flat value is expected exactly, copied to all three
    // channels.
    EXPECT_EQ(image.pixels[0], 0xFF707070u);

    int w = 0, h = 0;
    uint32_t* block = JPEG_DecodeImage(grey.data(), grey.size(), &w, &h);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block[63], 0xFF707070u);
    // The block belongs to the caller and goes back through the memory manager.
    MemoryManager_Free(block);
}

TEST(JpegDecode, BadOrTruncatedFilesNeverEndTheProcess)
{
    std::vector<uint32_t> noise;
    // Scrambled values compress badly, which makes the entropy-coded part long enough for a cut at
    // three quarters to fall inside it. The shift leaves 24 bits, as the fixture's 0x00RRGGBB form
    // needs.
    for (uint32_t i = 0; i < 64 * 64; ++i) noise.push_back((i * 2654435761u) >> 8);
    auto good = fixture::Jpeg(64, 64, noise, 3, 90);
    DecodedImage image;
    // Cut in the entropy-coded data: the source ends it with an end-of-image
    // marker, so the image comes out whole in size.
    std::vector<uint8_t> cut(good.begin(), good.begin() + ptrdiff_t(good.size() * 3 / 4));
    ASSERT_TRUE(JPEG_Decode(cut.data(), cut.size(), image));
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 64);
    // Garbage after the start marker is an error that returns.
    const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0x01, 0x02, 0x03, 0x04};
    // libjpeg's standard error handler exits the process, so getting false back shows that the
    // decoder handles the error itself.
    EXPECT_FALSE(JPEG_Decode(junk.data(), junk.size(), image));
    EXPECT_FALSE(JPEG_Decode(good.data(), 2, image));
    int w = 0, h = 0;
    EXPECT_EQ(JPEG_DecodeImage(junk.data(), junk.size(), &w, &h), nullptr);
}

TEST(GifDecode, FirstFrameOnTheScreen)
{
    // The colours read 0xFF0A141E, 0xFF28323C, 0xFF46505A and 0xFF010203 in the expected pixels.
    const std::vector<GifColorType> map = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {1, 2, 3}};
    struct Case {
        const char* what;
        fixture::GifDesc image;
        std::vector<uint32_t> pixels;
    };
    fixture::GifDesc clear;
    // A control extension is written that names index 1, but its transparency bit is 0, so index 1
    // must stay opaque. The keyed copy differs only in that bit.
    clear.globalMap = map, clear.indices = {0, 1, 2, 3}, clear.controlFlags = 0, clear.transparentIndex = 1;
    fixture::GifDesc keyed = clear;
    keyed.controlFlags = 1;
    fixture::GifDesc inner;  // a 1 × 1 frame at (1, 0) of a 2 × 2 screen
    // Screen pixels outside the frame are expected as 0, and the decoded size is that of the
    // screen.
    inner.globalMap = map, inner.left = 1, inner.width = 1, inner.height = 1, inner.indices = {2};
    fixture::GifDesc localOnly;
    localOnly.localMap = map, localOnly.indices = {3, 2, 1, 0};
    fixture::GifDesc beyond;  // indices past a two-entry map
    // GIF codes start at two bits even for a two-colour map, so indices 2 and 3 can be stored.
    // They are expected as transparent 0.
    beyond.globalMap = {{1, 1, 1}, {2, 2, 2}}, beyond.indices = {0, 1, 2, 3};
    const Case cases[] = {
        {"transparency bit clear", clear, {0xFF0A141E, 0xFF28323C, 0xFF46505A, 0xFF010203}},
        {"transparency bit set", keyed, {0xFF0A141E, 0x00000000, 0xFF46505A, 0xFF010203}},
        {"frame smaller than screen", inner, {0, 0xFF46505A, 0, 0}},
        {"local map only", localOnly, {0xFF010203, 0xFF46505A, 0xFF28323C, 0xFF0A141E}},
        {"index beyond the map", beyond, {0xFF010101, 0xFF020202, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto gif = fixture::Gif(c.image);
        DecodedImage image;
        ASSERT_TRUE(GIF_Decode(gif.data(), gif.size(), image)) << c.what;
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_EQ(image.pixels, c.pixels) << c.what;
    }
    // Interlaced rows come back in screen order.
    fixture::GifDesc tall;
    tall.screenWidth = 1, tall.screenHeight = 5, tall.width = 1, tall.height = 5, tall.interlaced = true;
    // The five rows are stored in the order 0, 4, 2, 1, 3. A decoder that ignored the interlace
    // flag would return the colours of indices 0, 0, 2, 1, 3.
    tall.globalMap = map, tall.indices = {0, 1, 2, 3, 0};
    const auto interlaced = fixture::Gif(tall);
    DecodedImage rows;
    ASSERT_TRUE(GIF_Decode(interlaced.data(), interlaced.size(), rows));
    EXPECT_EQ(rows.pixels, (std::vector<uint32_t>{0xFF0A141E, 0xFF28323C, 0xFF46505A, 0xFF010203, 0xFF0A141E}));

    fixture::GifDesc none;
    none.indices = {0, 0, 0, 0};
    const auto noMap = fixture::Gif(none);
    DecodedImage image;
    EXPECT_FALSE(GIF_Decode(noMap.data(), noMap.size(), image));
    const auto gif = fixture::Gif(clear);
    // The signature and screen descriptor take 13 bytes, so 12 end inside the descriptor.
    EXPECT_FALSE(GIF_Decode(gif.data(), 12, image));
}

// Builds a DDS file from the 4-byte magic, a 124-byte header and the raw blocks. Just the header
// size, height, width, pixel-format size and four-character code are filled in; everything else
// stays 0. fourCC must have at least four characters.
std::vector<uint8_t> Dds(uint32_t w, uint32_t h, const char* fourCC, std::vector<uint8_t> blocks)
{
    std::vector<uint8_t> d(128 + blocks.size(), 0);
    std::memcpy(d.data(), "DDS ", 4);
    std::copy(blocks.begin(), blocks.end(), d.begin() + 128);
    d[4] = 124;
    // Writes a 32-bit number low byte first, as DDS stores it.
    auto put = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) d[at + size_t(i)] = uint8_t(v >> (8 * i)); };
    put(12, h), put(16, w);
    put(76, 32);
    std::memcpy(d.data() + 84, fourCC, 4);
    return d;
}

TEST(DdsDecode, BlocksDecodeToArgb)
{
    // Colour 0 pure red, colour 1 pure blue; indices 0, 1, 2, 3 along the first row.
    const std::vector<uint8_t> colour = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
    DecodedImage image;
    auto dxt1 = Dds(4, 4, "DXT1", colour);
    ASSERT_TRUE(DDS_Decode(dxt1.data(), dxt1.size(), image));
    // 0xE4 holds the indices 0, 1, 2, 3 from its low bits up. Index 2 is two thirds red and one
    // third blue, 0xAA and 0x55, and index 3 the reverse.
    EXPECT_EQ(std::vector<uint32_t>(image.pixels.begin(), image.pixels.begin() + 4),
              (std::vector<uint32_t>{0xFFFF0000, 0xFF0000FF, 0xFFAA0055, 0xFF5500AA}));
    // A three-colour DXT1 block (colour 0 ≤ colour 1): index 3 is transparent black.
    auto three = Dds(2, 1, "DXT1", {0x1F, 0x00, 0x00, 0xF8, 0x0C, 0, 0, 0});
    // 0x0C gives pixel 0 index 0 and pixel 1 index 3. The 2 × 1 image also shows that a block is
    // cropped to the image size.
    ASSERT_TRUE(DDS_Decode(three.data(), three.size(), image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFF0000FF, 0}));
    // DXT5: alpha 255 and 0 interpolated in eight steps; index 1 gives 0.
    std::vector<uint8_t> dxt5Block = {255, 0, 0x08, 0, 0, 0, 0, 0};
    // The eight alpha bytes come before the colour block. Alpha indices are three bits, low first,
    // so 0x08 gives pixel 0 index 0 (255) and pixel 1 index 1 (0).
    dxt5Block.insert(dxt5Block.end(), colour.begin(), colour.end());
    auto dxt5 = Dds(2, 1, "DXT5", dxt5Block);
    ASSERT_TRUE(DDS_Decode(dxt5.data(), dxt5.size(), image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFF0000, 0x000000FF}));
    // DXT3: four-bit alpha per pixel.
    std::vector<uint8_t> dxt3Block = {0x5F, 0, 0, 0, 0, 0, 0, 0};
    dxt3Block.insert(dxt3Block.end(), colour.begin(), colour.end());
    auto dxt3 = Dds(2, 1, "DXT3", dxt3Block);
    ASSERT_TRUE(DDS_Decode(dxt3.data(), dxt3.size(), image));
    // The low nibble belongs to the first pixel: F gives 0xFF, and 5 gives 5 × 17 = 0x55.
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFF0000, 0x550000FF}));

    auto cut = Dds(8, 8, "DXT1", colour);  // four blocks needed, one given
    EXPECT_FALSE(DDS_Decode(cut.data(), cut.size(), image));
    auto other = Dds(4, 4, "ATI2", colour);
    EXPECT_FALSE(DDS_Decode(other.data(), other.size(), image));
}

TEST(ColourPack, Table)
{
    EXPECT_EQ(Colour_AlphaToByte(1.5f), 255u);
    // 0.5 × 255 = 127.5 is cut to 127, and values outside 0 to 1 are clamped.
    EXPECT_EQ(Colour_AlphaToByte(0.5f), 127u);
    EXPECT_EQ(Colour_AlphaToByte(-1.0f), 0u);
    // Swaps the first and third colour bytes and puts alpha on top, whereas Colour_WithAlpha below
    // keeps the byte order and replaces the old top byte.
    EXPECT_EQ(Colour_ToD3D(0x030201, 4), 0x04010203u);
    EXPECT_EQ(Colour_WithAlpha(0xAA030201, 4), 0x04030201u);
    EXPECT_EQ(Colour_Merge(0x0000FF, 0x00FF00, 0.5f), 0x008080u);
    EXPECT_EQ(Colour_Merge(0x000001, 0x000002, 0.5f), 0x000002u);  // 1.5 to even
    // 255 × 0.25 = 63.75 rounds to 64, or 0x40, so the amount counts from the first colour towards
    // the second.
    EXPECT_EQ(Colour_Lerp(0x000000, 0xFFFFFF, 0.25), 0x404040u);
    float v[3] = {3, 0, 4};
    Vec3_Normalise(v);
    EXPECT_FLOAT_EQ(v[0], 0.6f);
    EXPECT_FLOAT_EQ(v[2], 0.8f);
}

} // namespace

}  // namespace ImageCodec_test
