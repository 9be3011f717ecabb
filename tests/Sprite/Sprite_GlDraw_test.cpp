// Sprites drawn on the GL device (EGL on Mesa) and read back: a two-frame
// run-time sprite with origin (2, 2), drawn plainly and mirrored.
#include <gtest/gtest.h>

#include <vector>

#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/Transform.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"
#include "Sprite/CSprite.h"

namespace Sprite_GlDraw_test {

namespace {

constexpr int kWidth = 64, kHeight = 48;
// Pixels are 0xAARRGGBB words with full alpha, and the same constants serve as the input strip and
// as the values expected on read-back.
constexpr uint32_t Red = 0xFFFF0000u, Green = 0xFF00FF00u, Black = 0xFF000000u;

class SpriteGlTest : public CGlDeviceFixture<> {
protected:
    void SetUp() override
    {
        // A fatal failure inside OpenDevice returns only from that function; the wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kWidth, kHeight));
        Draw_SetAlpha(1.0f);
        Draw_SetDepth(0.0f);
        Draw_SetCullRect({0, 0, kWidth, kHeight});
        Graphics_ClearTransformsDirty();
    }
    void TearDown() override
    {
        // The sprite is destroyed while the device is still open; after CloseDevice its destructor
        // would have no device to work with.
        m_sprite.reset();
        Draw_SetCullRect({0, 0, 1024, 768});
        CloseDevice();
    }
    std::unique_ptr<CSprite> m_sprite;
};

TEST_F(SpriteGlTest, FramesLandAroundTheOriginPlainAndMirrored)
{
    // A strip of two 4 x 4 frames: red, then green.
    std::vector<uint32_t> strip(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) strip[size_t(y) * 8 + size_t(x)] = x < 4 ? Red : Green;
    m_sprite = std::make_unique<CSprite>();
    ASSERT_TRUE(m_sprite->LoadFromPixels(strip.data(), 8, 4, 2, false, false, false, 2, 2, true));

    m_device->BeginFrame();
    SetOrthoProjection(kWidth, kHeight);
    m_device->Clear(GpuClear_Target | GpuClear_Depth, Black, 1.0f, 0);
    m_sprite->Draw(0, 10, 10);                                 // covers 8 .. 11
    // The origin lies in the middle of the 4-pixel frame, so an x scale of -1 flips its edges from
    // -2 and +2 to +2 and -2: the quad still runs from 28 to 32.
    m_sprite->DrawExt(1, 30, 10, -1, 1, 0, 0xFFFFFF, 1.0f);    // mirrored: 28 .. 31
    VertexBatch_Flush();
    VertexBatch_EndFrame();

    std::vector<uint32_t> frame;
    ASSERT_TRUE(m_device->ReadTexture(0, 0, 0, kWidth, kHeight, frame));
    auto at = [&](int x, int y) { return frame[size_t(y) * kWidth + size_t(x)]; };
    struct Probe {
        int x, y;
        uint32_t expected;
    };
    // Opposite corners of each sprite and pixels just outside its edges, so that a shift by a
    // single pixel fails.
    const Probe probes[] = {{8, 8, Red},    {11, 11, Red},   {7, 8, Black},  {12, 11, Black}, {8, 7, Black},
                            {8, 12, Black}, {28, 8, Green},  {31, 11, Green}, {27, 8, Black}, {32, 11, Black}};
    for (const Probe& p : probes)
        EXPECT_EQ(at(p.x, p.y), p.expected) << "pixel (" << p.x << ", " << p.y << ")";
}

} // namespace

}  // namespace Sprite_GlDraw_test
