// More distinct characters in one frame than the glyph cache has cells: each
// refill of a cell used this frame sends the pending quads first, so every
// glyph reads back with its own bitmap (EGL on Mesa).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Font_TexturePageSize.h"
#include "Font/Text.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GpuState.h"
#include "Graphics/TextureList.h"
#include "Graphics/VertexBatch.h"
#include "Graphics/GlDeviceFixture.h"
#include "IO/FileAreaFixture.h"

namespace GlyphCache_Gl_test {

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 400, kHeight = 32;
constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

class GlyphCacheGlTest : public CGlDeviceFixture<fa::FileAreaTest> {
protected:
    void SetUp() override
    {
        fa::FileAreaTest::SetUp();
        ASSERT_TRUE(fs::exists(kDejaVu)) << "fonts-dejavu-core is missing";
        fs::copy_file(kDejaVu, game / "DejaVuSans.ttf");
        ASSERT_NO_FATAL_FAILURE(OpenDevice(kWidth, kHeight));
        Draw_SetAlpha(1.0f);
        Draw_SetColour(0xFFFFFF);
        Draw_SetDepth(0.0f);
        Font_ResetAll();
    }
    void TearDown() override
    {
        Text_Shutdown();
        Font_ResetAll();
        Font_SetTexturePageSize(1024);
        CloseDevice();
        fa::FileAreaTest::TearDown();
    }
    // The frame after drawing the text with a font whose cache has that side.
    std::vector<uint32_t> Draw(int32_t cacheSide, uint32_t* flushes)
    {
        Font_SetTexturePageSize(cacheSide);
        const int32_t index = Font_AddFile("DejaVuSans.ttf", 12, false, false, 32, 127);
        Text_SetFont(index);
        m_device->BeginFrame();
        SetOrthoProjection(kWidth, kHeight);
        m_device->Clear(GpuClear_Target | GpuClear_Depth, 0xFF000000u, 1.0f, 0);
        Text_Draw(2, 4, kText, -1, -1);
        VertexBatch_Flush();
        VertexBatch_EndFrame();
        *flushes = Font_Get(index)->Cache().FlushCount();
        std::vector<uint32_t> frame;
        EXPECT_TRUE(m_device->ReadTexture(0, 0, 0, kWidth, kHeight, frame));
        return frame;
    }
};

TEST_F(GlyphCacheGlTest, RefillsWithinAFrameKeepEveryGlyphsOwnBitmap)
{
    uint32_t roomy = 0, churned = 0;
    const std::vector<uint32_t> reference = Draw(1024, &roomy);
    const std::vector<uint32_t> small = Draw(128, &churned);
    EXPECT_EQ(roomy, 0u);
    const CFontBR* f = Font_Get(1);
    ASSERT_TRUE(f);
    ASSERT_LT(f->Cache().CellCount(), 26);
    EXPECT_GE(churned, uint32_t(26 - f->Cache().CellCount()));
    int lit = 0, wrong = 0;
    for (size_t i = 0; i < reference.size(); ++i) {
        lit += reference[i] != 0xFF000000u;
        wrong += reference[i] != small[i];
    }
    EXPECT_GT(lit, 100);
    EXPECT_EQ(wrong, 0);
}

} // namespace

}  // namespace GlyphCache_Gl_test
