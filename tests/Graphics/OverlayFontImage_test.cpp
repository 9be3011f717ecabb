/*
 * Checks the overlay font's table of character boxes against its bitmap. Ten boxes are compared
 * with fixed numbers, and then the whole table from 32 to 136 is tested for legal heights, for
 * staying inside the image and for not overlapping. A last pass goes the other way, from the inked
 * texels back to the boxes, so that ink outside them is found as well.
 */
#include <gtest/gtest.h>

#include "Graphics/OverlayFontImage.h"

namespace OverlayFontImage_test {

namespace {

struct BoxRow {
    int c, x, y, w, h;
};

// Boxes that layout and the overlay rely on.
constexpr BoxRow kFixed[] = {
    {32, 255, 2, 7, 13}, {33, 7, 2, 7, 13},   {35, 24, 2, 12, 13}, {37, 48, 2, 15, 13},
    {48, 0, 17, 11, 13}, {65, 14, 32, 11, 13}, {80, 1, 48, 11, 15}, {96, 1, 65, 9, 14},
    {97, 11, 65, 9, 14}, {136, 134, 103, 13, 13},
};

// The table starts at character 32, so 65 is row 33. The index is not checked; callers stay within
// 32 to 136.
const uint8_t* Box(int c)
{
    return g_OverlayFontBoxes[c - 32];
}

// The right and bottom edges are exclusive, so neighbouring boxes may touch without sharing a
// texel.
bool Inside(const uint8_t* b, int x, int y)
{
    return x >= b[0] && x < b[0] + b[2] && y >= b[1] && y < b[1] + b[3];
}

TEST(OverlayFontImage, FixedBoxesHoldAndCarryInk)
{
    for (const BoxRow& r : kFixed) {
        const uint8_t* b = Box(r.c);
        EXPECT_EQ(b[0], r.x) << r.c;
        EXPECT_EQ(b[1], r.y) << r.c;
        EXPECT_EQ(b[2], r.w) << r.c;
        EXPECT_EQ(b[3], r.h) << r.c;
        if (r.c == 32) continue;
        int ink = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) ink += OverlayFont_TexelSet(x, y);
        EXPECT_GT(ink, 0) << "character " << r.c << " has no ink in its box";
    }
    EXPECT_EQ(Box(64)[3], 13);
    // The space's box runs past the right edge: what it could sample is clear.
    for (int y = 2; y < 15; ++y) EXPECT_FALSE(OverlayFont_TexelSet(255, y));
}

TEST(OverlayFontImage, BoxesAreDisjointAndHoldEveryInkedTexel)
{
    for (int c = 32; c <= 136; ++c) {
        const uint8_t* a = Box(c);
        EXPECT_TRUE(a[3] == 13 || a[3] == 14 || a[3] == 15) << c;
        // The space starts at 255 and is 7 wide, ending at 262, so it is exempt from the limit of
        // 256.
        if (c != 32) {
            EXPECT_LE(a[0] + a[2], 256) << c;
        }
        EXPECT_LE(a[1] + a[3], 128) << c;
        // Starting at c + 1 compares a pair once and never a box with itself.
        for (int d = c + 1; d <= 136; ++d) {
            const uint8_t* b = Box(d);
            const bool overlap = a[0] < b[0] + b[2] && b[0] < a[0] + a[2] && a[1] < b[1] + b[3] && b[1] < a[1] + a[3];
            EXPECT_FALSE(overlap) << c << " and " << d;
        }
    }
    // No ink strays outside the boxes, so no glyph shows a piece of another.
    int stray = 0;
    for (int y = 0; y < OverlayFont_ImageHeight; ++y)
        for (int x = 0; x < OverlayFont_ImageWidth; ++x) {
            if (!OverlayFont_TexelSet(x, y)) continue;
            bool found = false;
            // The space is left out, so ink in its box would count as stray.
            for (int c = 33; c <= 136 && !found; ++c) found = Inside(Box(c), x, y);
            stray += !found;
        }
    EXPECT_EQ(stray, 0);
}

} // namespace

}  // namespace OverlayFontImage_test
