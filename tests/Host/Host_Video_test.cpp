/*
 * Draws into off-screen frames and reads the pixels back to check clearing, bounds, resizing and
 * closing. Each test opens its own device through OpenHeadless, so no size or colour carries over
 * from one to the next. Colours are 32-bit values with alpha in the top byte, then red, green and
 * blue, and are compared channel by channel.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Host/Host_Video.h"

namespace Host_Video_test {

namespace {

// Shift 24 picks alpha, 16 red, 8 green and 0 blue: 0xFF3366CC at shift 16 gives 0x33.
int Channel(uint32_t argb, int shift)
{
    return int((argb >> shift) & 0xFF);
}

// Colours may round by one step on the way through the float clear colour.
void ExpectColourNear(uint32_t expected, uint32_t actual)
{
    for (int shift : {24, 16, 8, 0})
        EXPECT_NEAR(Channel(expected, shift), Channel(actual, shift), 1)
            << std::hex << "expected 0x" << expected << " got 0x" << actual;
}

// Returns null both when no device can be made and when it does not open, so callers assert the
// result before using it.
std::unique_ptr<IHostVideo> OpenHeadless(int width, int height)
{
    auto video = Host_CreateVideo(true);
    if (!video) return nullptr;
    HostVideoConfig config;
    config.width = width;
    config.height = height;
    config.headless = true;
    if (!video->Open(config)) return nullptr;
    return video;
}

} // namespace

TEST(HostVideoEgl, ClearReadsBackTheColourEverywhere)
{
    auto video = OpenHeadless(64, 32);
    ASSERT_TRUE(video) << "no off-screen GL context (EGL on Mesa)";
    EXPECT_FALSE(video->HasWindow());
    EXPECT_TRUE(video->MakeCurrent());
    // In GL, framebuffer 0 is the window's own; an off-screen frame has to be another one.
    EXPECT_NE(video->DefaultFramebuffer(), 0u);

    video->Clear(0xFF3366CCu);
    video->Present();
    std::vector<uint32_t> pixels;
    // Read after Present, so the frame has to keep its contents through it.
    ASSERT_TRUE(video->ReadPixels(0, 0, 64, 32, pixels));
    ASSERT_EQ(pixels.size(), 64u * 32u);
    ExpectColourNear(0xFF3366CCu, pixels.front());
    ExpectColourNear(0xFF3366CCu, pixels.back());

    // A translucent clear keeps its alpha in the RGBA8 frame.
    video->Clear(0x80102030u);
    // The vector still holds 2048 pixels from the first read and has to shrink to the one asked
    // for.
    ASSERT_TRUE(video->ReadPixels(10, 5, 1, 1, pixels));
    ASSERT_EQ(pixels.size(), 1u);
    ExpectColourNear(0x80102030u, pixels[0]);
}

TEST(HostVideoEgl, ReadPixelsRejectsRectanglesOutsideTheFrame)
{
    auto video = OpenHeadless(16, 8);
    ASSERT_TRUE(video);
    video->Clear(0xFF000000u);
    struct Case {
        int x, y, w, h;
    };
    // Negative origins, empty sizes and edges one past the frame, such as 15 + 2 = 17 on a width
    // of 16. In the last two, 1 + 0x7FFFFFFF does not fit in an int, so a plain sum of origin and
    // size could not be relied on to refuse them.
    const Case bad[] = {
        {-1, 0, 1, 1}, {0, -1, 1, 1}, {0, 0, 0, 1},  {0, 0, 1, 0},       {0, 0, -4, 1},
        {15, 0, 2, 1}, {0, 7, 1, 2},  {16, 0, 1, 1}, {0, 0, 17, 8},      {0, 0, 16, 9},
        {1, 0, 0x7FFFFFFF, 1},        {0, 1, 1, 0x7FFFFFFF},
    };
    for (const Case& c : bad) {
        std::vector<uint32_t> out;
        EXPECT_FALSE(video->ReadPixels(c.x, c.y, c.w, c.h, out))
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
    }
    std::vector<uint32_t> out;
    // The last pixel and the whole frame are the largest reads that still fit, so the bounds must
    // not be too strict either.
    EXPECT_TRUE(video->ReadPixels(15, 7, 1, 1, out));
    EXPECT_TRUE(video->ReadPixels(0, 0, 16, 8, out));
}

// Growing the frame rebuilds the target: the new corner answers, and reads
// are bounded by the new size.
TEST(HostVideoEgl, SetSizeRebuildsTheFrame)
{
    auto video = OpenHeadless(8, 8);
    ASSERT_TRUE(video);
    video->SetSize(20, 10);
    int w = 0, h = 0;
    video->GetSize(w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    video->Clear(0xFF00FF00u);
    std::vector<uint32_t> out;
    // Pixel (19, 9) lies outside the old 8x8 frame, so it can only come from the rebuilt one.
    ASSERT_TRUE(video->ReadPixels(19, 9, 1, 1, out));
    ExpectColourNear(0xFF00FF00u, out[0]);
    EXPECT_FALSE(video->ReadPixels(20, 0, 1, 1, out));

    // A size no frame can have keeps the old one.
    video->SetSize(0, -5);
    video->GetSize(w, h);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(h, 10);
    // A refused size must leave the device open as well as its size unchanged.
    EXPECT_TRUE(video->IsOpen());
}

TEST(HostVideoEgl, ClosedDeviceReadsNothing)
{
    auto video = OpenHeadless(8, 8);
    ASSERT_TRUE(video);
    video->Close();
    EXPECT_FALSE(video->IsOpen());
    std::vector<uint32_t> out;
    // The rectangle would fit the 8x8 frame, so only the closed state can be the reason for the
    // refusal.
    EXPECT_FALSE(video->ReadPixels(0, 0, 1, 1, out));
}

}  // namespace Host_Video_test
