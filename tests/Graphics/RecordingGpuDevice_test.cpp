#include <gtest/gtest.h>

#include <vector>

#include "Graphics_API/RecordingGpuDevice.h"

namespace RecordingGpuDevice_test {

namespace {

// Textures live in memory: uploads, read-backs and copies work as on a GPU,
// and rectangles outside a texture are refused.
TEST(RecordingGpuDevice, TexturePixelsLiveInMemory)
{
    CRecordingGpuDevice device;
    GpuCaps caps;
    caps.maxTextureWidth = caps.maxTextureHeight = 64;
    device.SetCaps(caps);
    EXPECT_EQ(device.CreateTexture(65, 8, false), 0u) << "beyond the maximum size";
    EXPECT_EQ(device.CreateTexture(0, 8, false), 0u);

    const GpuTexture t = device.CreateTexture(4, 2, false);
    const uint32_t pixels[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(device.UploadTexture(t, 0, 0, 4, 2, pixels));
    const uint32_t patch[2] = {90, 91};
    ASSERT_TRUE(device.UploadTexture(t, 2, 1, 2, 1, patch));
    std::vector<uint32_t> out;
    ASSERT_TRUE(device.ReadTexture(t, 0, 0, 4, 2, out));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 90, 91}));
    for (auto [x, y, w, h] : {std::tuple{-1, 0, 1, 1}, {0, 0, 5, 1}, {3, 1, 2, 1}, {0, 0, 0, 1}, {1, 1, 0x7FFFFFFF, 1}}) {
        EXPECT_FALSE(device.ReadTexture(t, x, y, w, h, out));
        EXPECT_FALSE(device.UploadTexture(t, x, y, w, h, pixels));
    }

    // Copies stretch by the nearest pixel; the frame is texture 0.
    device.SetFrameSize(8, 4);
    ASSERT_TRUE(device.StretchCopy(t, GpuRect{0, 0, 2, 1}, 0, GpuRect{0, 0, 4, 2}));
    ASSERT_TRUE(device.ReadTexture(0, 0, 0, 4, 2, out));
    EXPECT_EQ(out, (std::vector<uint32_t>{1, 1, 2, 2, 1, 1, 2, 2}));
    EXPECT_FALSE(device.StretchCopy(t, GpuRect{0, 0, 5, 1}, 0, GpuRect{0, 0, 4, 2}));

    // A clear fills the render target; other textures keep their pixels.
    device.Clear(GpuClear_Target, 0xFF112233u, 1.0f, 0);
    ASSERT_TRUE(device.ReadTexture(0, 7, 3, 1, 1, out));
    EXPECT_EQ(out[0], 0xFF112233u);
    ASSERT_TRUE(device.ReadTexture(t, 0, 0, 1, 1, out));
    EXPECT_EQ(out[0], 1u);
    EXPECT_FALSE(device.SetRenderTarget(0, t)) << "not made as a render target";
}

TEST(RecordingGpuDevice, DrawsKeepTheirBytesAndMapsStayInsideTheBuffer)
{
    CRecordingGpuDevice device;
    const GpuBuffer b = device.CreateVertexBuffer(48, true);
    EXPECT_EQ(device.MapVertexBuffer(b, 40, 16, GpuMap_None), nullptr);
    EXPECT_EQ(device.MapVertexBuffer(b, 49, 0, GpuMap_None), nullptr);
    auto* p = static_cast<uint8_t*>(device.MapVertexBuffer(b, 0, 48, GpuMap_Discard));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(device.MapVertexBuffer(b, 0, 48, GpuMap_Discard), nullptr) << "already mapped";
    for (int i = 0; i < 48; ++i) p[i] = uint8_t(i);
    device.UnmapVertexBuffer(b);
    device.SetStreamSource(b, 16, 16);
    device.DrawPrimitive(2, 0, 1);
    // A draw past the end of the buffer keeps only what lies inside it.
    device.DrawPrimitive(4, 1, 1);
    const auto draws = device.Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].bytes.size(), 32u);
    EXPECT_EQ(draws[0].bytes.front(), 16);
    EXPECT_EQ(draws[1].bytes.size(), 16u);
}

} // namespace

}  // namespace RecordingGpuDevice_test
