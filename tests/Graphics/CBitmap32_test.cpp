/*
 * Checks CBitmap32 on images small enough to work out by hand, from construction, resizing and
 * bounds to background removal, edge smoothing, alpha masks and gradients, and then its exchange
 * of pixels with TBitmap. Fill and gradient colours carry red in the lowest byte, while SetPixel
 * and Pixel use 0xAARRGGBB words, so red and blue change places between a colour passed in and the
 * pixel read back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "Graphics/CBitmap32.h"
#include "Platform/BitmapLoader.h"
#include "Platform/MemoryStream.h"
#include "Platform/TBitmap.h"

namespace CBitmap32_test {

namespace {

constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00;  // engine colours

// The constructor's fill is opaque, so colour 0 alone would give 0xFF000000. Writing 0 to each
// pixel clears the alpha too.
CBitmap32 Transparent(int w, int h)
{
    CBitmap32 b(w, h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, 0);
    return b;
}

TEST(CBitmap32, Constructors)
{
    // Sides below 1 are raised to 1, and the colour 0x030201 reads back with its bytes reversed
    // and full alpha.
    CBitmap32 tiny(0, -5, 0x030201);
    EXPECT_TRUE(tiny.IsValid());
    EXPECT_EQ(tiny.GetWidth(), 1);
    EXPECT_EQ(tiny.GetHeight(), 1);
    EXPECT_EQ(tiny.Pixel(0, 0), 0xFF010203u);

    CBitmap32 source(4, 3, kRed);
    source.SetPixel(2, 1, 0x12345678);
    // A region is valid only if it lies wholly inside the 4 × 3 source: 1 + 3 = 4 just fits, 2 + 3
    // = 5 does not. In the valid case the marked pixel (2, 1) moves to (2 - 1, 1 - 1) = (1, 0).
    struct Case { int x, y, w, h; bool valid; } cases[] = {
        {1, 1, 3, 2, true}, {2, 1, 3, 1, false}, {0, 1, 1, 3, false},
        {-1, 0, 2, 2, false}, {0, -1, 2, 2, false}, {1, 1, -1, 1, false}, {1, 1, 1, -1, false},
    };
    for (const Case& c : cases) {
        CBitmap32 sub(source, c.x, c.y, c.w, c.h);
        EXPECT_EQ(sub.IsValid(), c.valid) << c.x << "," << c.y << " " << c.w << "x" << c.h;
        if (c.valid) {
            EXPECT_EQ(sub.Pixel(1, 0), 0x12345678u);
        }
    }
    CBitmap32 copy(source);
    EXPECT_EQ(copy.Pixel(2, 1), 0x12345678u);
}

TEST(CBitmap32, ResizeIsNearestNeighbourAndIgnoresEmptySides)
{
    CBitmap32 b(4, 4, 0);
    // Each pixel holds its own index, so a result names the source pixel it came from. Halving
    // reads every second one: (1, 1) comes from (2, 2), which is 2 * 4 + 2 = 10.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) b.SetPixel(x, y, uint32_t(y * 4 + x));
    b.Resize(2, 2);
    ASSERT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(b.Pixel(0, 0), 0u);
    EXPECT_EQ(b.Pixel(1, 0), 2u);
    EXPECT_EQ(b.Pixel(0, 1), 8u);
    EXPECT_EQ(b.Pixel(1, 1), 10u);
    for (auto size : {std::pair{0, 2}, std::pair{2, 0}, std::pair{-3, -3}}) {
        b.Resize(size.first, size.second);
        EXPECT_EQ(b.GetWidth(), 2);
        EXPECT_EQ(b.GetHeight(), 2);
    }
}

TEST(CBitmap32, OpaqueBounds)
{
    CBitmap32 one = Transparent(10, 10);
    // An alpha of 1 is enough to count. The bounds are inclusive, so a single pixel has equal left
    // and right.
    one.SetPixel(5, 7, 0x01000000);
    std::unique_ptr<CBitmap32Bounds> b(one.GetOpaqueBounds());
    EXPECT_EQ((std::vector<int>{b->left, b->top, b->right, b->bottom}), (std::vector<int>{5, 7, 5, 7}));
    std::unique_ptr<CBitmap32Bounds> none(Transparent(10, 10).GetOpaqueBounds());
    // With nothing visible the box comes back inverted, left 9 beyond right 0, which is how a
    // caller can tell it is empty.
    EXPECT_EQ((std::vector<int>{none->left, none->top, none->right, none->bottom}), (std::vector<int>{9, 9, 0, 0}));
}

TEST(CBitmap32, RemoveBackgroundBleedsVisibleColoursIntoTheKey)
{
    // Magenta background, bottom-left pixel included; one blue pixel.
    CBitmap32 b(3, 2, 0xFF00FF);
    b.SetPixel(1, 0, 0xFF0000FF);
    b.RemoveBackground();
    EXPECT_EQ(b.Pixel(1, 0), 0xFF0000FFu);
    EXPECT_EQ(b.Pixel(0, 0), 0x000000FFu);  // took its right neighbour's colour
    EXPECT_EQ(b.Pixel(2, 0), 0x000000FFu);  // its left
    EXPECT_EQ(b.Pixel(1, 1), 0x000000FFu);  // the one above
    // Only the alpha is checked here; the colour this pixel ends up with is left open.
    EXPECT_EQ(b.Pixel(0, 1) >> 24, 0u);
}

TEST(CBitmap32, SmoothEdgesTakesThirtyTwoPerTransparentNeighbour)
{
    // A 2 × 2 opaque square in the middle of a 4 × 4 transparent frame: each
    // square pixel has five transparent neighbours among its eight.
    CBitmap32 b = Transparent(4, 4);
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) b.SetPixel(x, y, 0xFFFFFFFF);
    // Five transparent neighbours take 5 * 32 = 160 from 255, leaving 95, which is 0x5F. The
    // colour bits stay as they were.
    b.SmoothEdges();
    for (int y = 1; y < 3; ++y)
        for (int x = 1; x < 3; ++x) EXPECT_EQ(b.Pixel(x, y), 0x5FFFFFFFu) << x << "," << y;
}

TEST(CBitmap32, SetAlphaFromBitmapKeepsTheLowerAlpha)
{
    CBitmap32 b(2, 1, 0);
    b.SetPixel(1, 0, 0x10000000);
    CBitmap32 mask(3, 3, 0x302010);  // grey level (0x10 + 0x20 + 0x30) / 3 = 0x20
    b.SetAlphaFromBitmap(&mask);
    // The first pixel drops from 0xFF to the mask's 0x20, while the second keeps its own lower
    // 0x10.
    EXPECT_EQ(b.Pixel(0, 0), 0x20000000u);
    EXPECT_EQ(b.Pixel(1, 0), 0x10000000u);
}

TEST(CBitmap32, Gradients)
{
    CBitmap32 h(2, 1, kRed, kGreen, 0);
    EXPECT_EQ(h.Pixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(h.Pixel(1, 0), 0xFF808000u);  // the mid colour; c2 itself is never reached
    CBitmap32 v(1, 4, 0, 0xFFFFFF, 1);
    // Row 3 of 4 is three quarters of the way: 255 * 3 / 4 = 191, or 0xBF.
    EXPECT_EQ(v.Pixel(0, 3), 0xFFBFBFBFu);
    // Kind 4 climbs towards c2 and returns to c1 within the width, so both end pixels are black.
    CBitmap32 dbl(4, 1, 0, 0xFFFFFF, 4);
    EXPECT_EQ(dbl.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(dbl.Pixel(1, 0), 0xFF808080u);
    EXPECT_EQ(dbl.Pixel(3, 0), 0xFF000000u);
    // Ellipse: the corners keep c1, the centre is the innermost ring.
    CBitmap32 e(8, 8, 0, 0xFFFFFF, 3);
    EXPECT_EQ(e.Pixel(0, 0), 0xFF000000u);
    EXPECT_EQ(e.Pixel(4, 4), 0xFFBFBFBFu);
    // For kind 9 neither colour is used and the pixel is opaque black.
    CBitmap32 other(2, 2, kRed, kGreen, 9);
    EXPECT_EQ(other.Pixel(1, 1), 0xFF000000u);
}

TEST(TBitmap, LoaderBlocksRoundTripThroughCBitmap32)
{
    const uint32_t pixels[] = {0x80112233, 0xFF445566, 0x00778899, 0x01ABCDEF};
    std::unique_ptr<BitmapLoader> loader(BitmapLoader_Create(pixels, 2, 2));
    ASSERT_EQ(loader->GetCount(), 1);
    EXPECT_EQ(loader->GetBitmap(1), nullptr);
    std::unique_ptr<TBitmap> bitmap(static_cast<TBitmap*>(loader->GetBitmap(0)));
    EXPECT_EQ(bitmap->GetFormat(), 7);
    EXPECT_EQ(bitmap->GetWidth(), 2);

    // The last flag decides about alpha: true keeps the stored value, false forces 0xFF, so
    // 0x00778899 becomes 0xFF778899.
    CBitmap32 keep(bitmap.get(), false, false, true);
    EXPECT_EQ(keep.Pixel(0, 0), 0x80112233u);
    CBitmap32 opaque(bitmap.get(), false, false, false);
    EXPECT_EQ(opaque.Pixel(0, 1), 0xFF778899u);

    // A copy of a runner-made block keeps its pixels at +52.
    TBitmap copy;
    copy.CopyFrom(bitmap.get());
    uint8_t* row = nullptr;
    int pitch = 0;
    copy.Lock(1, &row, &pitch);
    EXPECT_EQ(pitch, 8);
    // Byte 4 of row 1 is the lowest byte of pixel (1, 1), 0x01ABCDEF, stored in little-endian
    // order.
    EXPECT_EQ(row[4], 0xEF);

    std::unique_ptr<TBitmap> back(keep.ToTBitmap());
    CBitmap32 again(back.get(), false, false, true);
    EXPECT_EQ(again.Pixel(1, 1), 0x01ABCDEFu);
}

TEST(TBitmap, TwentyFourBitImagesBecomeOpaqueAndOtherFormatsInvalid)
{
    TBitmap rgb;
    rgb.SetFormat(6);
    rgb.SetWidth(2);
    rgb.SetHeight(1);
    uint8_t* row = nullptr;
    int pitch = 0;
    rgb.Lock(0, &row, &pitch);
    EXPECT_EQ(pitch, 6);
    // Bytes run blue, green, red, so the second pixel 44 55 66 reads as 0x665544.
    const uint8_t bgr[] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    std::memcpy(row, bgr, sizeof bgr);
    CBitmap32 opaque(&rgb, false, false, false);
    ASSERT_TRUE(opaque.IsValid());
    EXPECT_EQ(opaque.Pixel(1, 0), 0xFF665544u);
    // Alpha can only be kept from a 32-bit image.
    EXPECT_FALSE(CBitmap32(&rgb, false, false, true).IsValid());

    TBitmap grey;
    grey.SetFormat(3);
    grey.SetWidth(4);
    grey.SetHeight(1);
    grey.Lock(0, &row, &pitch);
    EXPECT_FALSE(CBitmap32(&grey, false, false, false).IsValid());
}

TEST(TBitmap, ReadsABmpFileBottomRowFirst)
{
    // 2 × 2, 32 bits, bottom row first in the file.
    std::vector<uint8_t> file(54 + 16, 0);
    // The pixels start at 54, after a 14-byte file header and a 40-byte info header. Then come
    // width and height 2, one plane and 32 bits. Writing only the low byte of each field is enough
    // for values this small.
    file[0] = 'B', file[1] = 'M', file[10] = 54, file[14] = 40, file[18] = 2, file[22] = 2, file[26] = 1, file[28] = 32;
    // A row takes 2 * 4 = 8 bytes, so the second row in the file starts at 62.
    file[54] = 0xAA;  // bottom-left
    file[62] = 0xBB;  // top-left
    MemoryStream stream(0);
    stream.Write(file.data(), int64_t(file.size()));
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    TBitmap b;
    b.LoadFromStream(&stream);
    uint8_t* row = nullptr;
    int pitch = 0;
    ASSERT_EQ(b.GetHeight(), 2);
    b.Lock(0, &row, &pitch);
    EXPECT_EQ(row[0], 0xBB);
    // A header whose pixels would run past the file leaves the bitmap empty.
    file[18] = 200;
    MemoryStream bad(0);
    bad.Write(file.data(), int64_t(file.size()));
    bad.SetPosition(0);
    // Loads into the bitmap that already holds an image, so the null block also shows that the old
    // pixels are gone.
    b.LoadFromStream(&bad);
    EXPECT_EQ(b.Block(), nullptr);
}

} // namespace

}  // namespace CBitmap32_test
