// Drawing and measuring with the default font into the recording device:
// glyph quads, alignment, the transformed variants, missing characters and
// the gradient of the coloured forms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "Font/CFontBR.h"
#include "Font/Font_Table.h"
#include "Font/Text.h"
#include "Graphics/BuiltinImage.h"
#include "Graphics/Draw_State.h"
#include "Graphics/GraphicsFixture.h"
#include "Graphics/PlatformTexture.h"
#include "Graphics/Quad_Vertex.h"
#include "Graphics/TexQuad.h"
#include "Graphics/TextureList.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"
#include "Font/Font.h"

namespace Text_Draw_test {

namespace {

// Text is drawn through the real batching code into a device that records its calls, and the
// vertices that come out are compared with positions, texture coordinates and colours worked out
// by hand. A test sets the drawing state, calls a Text function, then reads the result through
// Drawn, or through Corners where only positions matter. Both empty the recording, so a second
// call sees only what was drawn since the first. Font, sprite and texture tables are shared by the
// whole process, so the fixture clears them around every test.
class TextDrawTest : public CGraphicsTest {
protected:
    void SetUp() override
    {
        CGraphicsTest::SetUp();
        BuiltinImage_RegisterTable();
        Text_Shutdown();
        Font_ResetAll();
        Draw_SetDepth(0.0f);
    }
    // The base fixture comes up first and goes down last, so the fonts, sprites and textures are
    // released while it is still set up.
    void TearDown() override
    {
        Text_Shutdown();
        Font_ResetAll();
        Sprite_Reset();
        TextureList_FreeAll();
        CGraphicsTest::TearDown();
    }
    std::vector<QuadVertex> Drawn()
    {
        // Quads wait in the batch until it is flushed; without this the recording would lack the
        // latest ones.
        VertexBatch_Flush();
        std::vector<QuadVertex> out;
        // One draw call may hold several quads and one text may take several calls, so the vertex
        // bytes are joined in call order.
        for (const GpuCall& d : m_device.Draws()) {
            const size_t n = d.bytes.size() / sizeof(QuadVertex);
            const size_t at = out.size();
            out.resize(at + n);
            std::memcpy(out.data() + at, d.bytes.data(), n * sizeof(QuadVertex));
        }
        m_device.ClearCalls();
        return out;
    }
    // The top-left corner of each quad drawn.
    std::vector<std::pair<float, float>> Corners()
    {
        std::vector<std::pair<float, float>> out;
        const std::vector<QuadVertex> v = Drawn();
        // Six vertices make a quad and the first is its top-left corner. An incomplete group at
        // the end is left out.
        for (size_t i = 0; i + 6 <= v.size(); i += 6) out.emplace_back(v[i].x, v[i].y);
        return out;
    }
};

// "F" is 7 pixels wide in the default font; its lines are 15 high.
TEST_F(TextDrawTest, MeasuresWithTheDefaultFont)
{
    EXPECT_EQ(Text_GetHeight("", -1, -1), 0);
    EXPECT_EQ(Text_GetHeight(nullptr, -1, -1), 0);
    EXPECT_EQ(Text_GetHeight("F", -1, -1), 15);
    // The separation counts between lines and the last line adds its own height: 20 + 15 = 35.
    // With -1 the step is the font's 15, which gives 30.
    EXPECT_EQ(Text_GetHeight("x#y", 20, -1), 35);
    EXPECT_EQ(Text_GetHeight("x#y", -1, -1), 30);
    EXPECT_EQ(Text_GetWidth("F", -1, -1), 7);
    // The widest line counts, not the sum: "FF" is 14 and "F" is 7.
    EXPECT_EQ(Text_GetWidth("FF#F", -1, -1), 14);
    EXPECT_EQ(Text_GetWidth(nullptr, -1, -1), 0);
}

TEST_F(TextDrawTest, AGlyphIsOneQuadWidenedByHalfATexel)
{
    Draw_SetColour(0x0000FF);
    Draw_SetAlpha(0.5f);
    Text_Draw(10, 20, "F", -1, -1);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // The glyph's box is 7 x 13 texels at (63, 32). Half a unit is added on each side, so x runs
    // from 10 - 0.5 to 10 + 7 + 0.5, and the texture coordinates widen by the same amount.
    const float left = 9.5f, top = 19.5f, right = 17.5f, bottom = 33.5f;
    const float corners[6][2] = {{left, top}, {right, top}, {right, bottom}, {right, bottom}, {left, bottom}, {left, top}};
    const float u0 = 62.5f / 256, v0 = 31.5f / 128, u1 = 70.5f / 256, v1 = 45.5f / 128;
    const float uv[6][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u1, v1}, {u0, v1}, {u0, v0}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(v[i].x, corners[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, corners[i][1]) << i;
        EXPECT_FLOAT_EQ(v[i].u, uv[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].v, uv[i][1]) << i;
        // Script colours keep red in the low byte while vertices keep it in bits 16 to 23, so
        // 0x0000FF becomes 0xFF0000. Alpha 0.5 is 127.5 of 255, cut to 0x7F.
        EXPECT_EQ(v[i].colour, 0x7FFF0000u) << i;
    }
}

// Glyphs are quads like any other: text and an image of the font's own
// page drawn between runs of it extend one batch, one draw call.
TEST_F(TextDrawTest, TextAndQuadsOfItsPageShareOneBatch)
{
    // This first run only gets the font's texture bound, so that its slot in the list can be
    // found; its calls are cleared before the counted drawing.
    Text_Draw(10, 20, "FF", -1, -1);
    VertexBatch_Flush();
    const GpuTexture fontTexture = m_device.BoundTexture(0);
    int page = -1;
    for (int id = 0; id < TextureList_SlotCount(); ++id)
        if (const PlatformTexture* t = TextureList_GetHandle(id); t && t->texture == fontTexture) page = id;
    ASSERT_GE(page, 0) << "the font's texture is in the list";
    m_device.ClearCalls();

    Text_Draw(10, 20, "FF", -1, -1);
    ASSERT_TRUE(TexQuad_Draw(page, 50, 50));
    Text_Draw(10, 40, "F", -1, -1);
    VertexBatch_Flush();
    const auto draws = m_device.Draws();
    ASSERT_EQ(draws.size(), 1u);
    // Two glyphs, the image and one more glyph are four quads of six vertices.
    EXPECT_EQ(draws[0].bytes.size(), 4 * 6 * sizeof(QuadVertex));
}

TEST_F(TextDrawTest, VerticalAndHorizontalAlignment)
{
    Text_SetVAlign(1);
    Text_Draw(100, 100, "F#F#F", 15, -1);
    const auto middle = Corners();
    ASSERT_EQ(middle.size(), 3u);
    EXPECT_FLOAT_EQ(middle[0].second, 100 - 22 - 0.5f) << "trunc(45 / 2)";
    EXPECT_FLOAT_EQ(middle[1].second, 100 - 7 - 0.5f);
    Text_SetVAlign(2);
    Text_Draw(100, 100, "F#F#F", 15, -1);
    // Bottom alignment moves up by the full 45, so the first line starts at 54.5.
    EXPECT_FLOAT_EQ(Corners()[0].second, 100 - 45 - 0.5f);

    Text_SetVAlign(0);
    // The width 7 is halved to 3 for centring and taken whole for right alignment. An unknown
    // value such as 7 draws as left.
    const struct {
        int32_t halign;
        float left;
    } cases[] = {{1, 100 - 3 - 0.5f}, {2, 100 - 7 - 0.5f}, {0, 100 - 0.5f}, {7, 100 - 0.5f}};
    for (const auto& c : cases) {
        Text_SetHAlign(c.halign);
        Text_Draw(100, 100, "F", -1, -1);
        EXPECT_FLOAT_EQ(Corners().at(0).first, c.left) << c.halign;
    }
}

// Unlike the plain form, half of 45 is not truncated here: the first line starts 22.5 back, at 77
// after the half-texel widening. Turned by 90 degrees, the second line lies 15 further along x, at
// 92.
TEST_F(TextDrawTest, TransformedMiddleStartsHalfTheLinesBackAlongTheirDirection)
{
    Text_SetVAlign(1);
    Text_DrawTransformed(100, 100, "F#F#F", 15, -1, 1, 1, 0);
    auto c = Corners();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_FLOAT_EQ(c[0].second, 100 - 22.5f - 0.5f);
    // Turned a quarter: the lines step along +x.
    Text_DrawTransformed(100, 100, "F#F#F", 15, -1, 1, 1, 90);
    c = Corners();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_NEAR(c[0].first, 100 - 22.5f - 0.5f, 1e-3);
    EXPECT_NEAR(c[0].second, 100 - 0.5f, 1e-3);
    EXPECT_NEAR(c[1].first, 100 - 7.5f - 0.5f, 1e-3);
}

// The literal is split before the last F because F is a hex digit and would otherwise be read as
// part of the \x80 escape.
TEST_F(TextDrawTest, MissingCharactersDrawNothingAndDoNotAdvance)
{
    // U+0100 and anything above 136: the default font has no U+25AF either.
    Text_Draw(0, 0, "F\xC4\x80\xC8\x80" "F", -1, -1);
    const auto c = Corners();
    ASSERT_EQ(c.size(), 2u);
    EXPECT_FLOAT_EQ(c[1].first, 7 - 0.5f);
    EXPECT_EQ(Text_GetWidth("F\xC4\x80", -1, -1), 7);
}

TEST_F(TextDrawTest, TheSpaceBoxSamplesOnlyClearTexels)
{
    const CFontBR* font = Text_CreateDefaultFont();
    ASSERT_TRUE(font);
    Text_Draw(0, 0, " ", -1, -1);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    // Every texel the widened box can reach, clamped to the image, is clear.
    const int x0 = int(std::floor(v[0].u * 256)), x1 = std::min(255, int(std::ceil(v[2].u * 256)));
    const int y0 = int(std::floor(v[0].v * 128)), y1 = int(std::ceil(v[2].v * 128));
    size_t size = 0;
    const uint8_t* raw = BuiltinImage_Data(15, &size);
    // The pixels follow a 16-byte header, four bytes each with alpha last. The size is checked
    // before the loop indexes into them.
    ASSERT_EQ(size, 16u + 256 * 128 * 4);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) EXPECT_EQ(raw[16 + (y * 256 + x) * 4 + 3], 0) << x << ", " << y;
}

// A sprite font of one 4 x 4 frame per character.
int32_t SpriteFont(const char* characters, int frames, int32_t separation)
{
    std::vector<uint32_t> strip(size_t(4 * frames) * 4, 0xFFFFFFFFu);
    const int32_t id = Sprite_CreateEmpty();
    // ASSERT_TRUE needs a function returning void, so a failed load is reported here but does not
    // stop the test.
    EXPECT_TRUE(Sprite_Get(id)->LoadFromPixels(strip.data(), 4 * frames, 4, frames, false, false, false, 0, 0, true));
    return Font_AddSpriteExt(id, characters, false, separation);
}

TEST_F(TextDrawTest, ARunOfWidthZeroTakesTheFirstColours)
{
    // Every glyph advances 0: the gradient fraction would divide by 0.
    Text_SetFont(SpriteFont("ab", 2, -4));
    // Each frame is 4 wide and the separation is -4, so the advance is 0.
    ASSERT_EQ(Text_GetWidth("ab", -1, -1), 0);
    Text_DrawColoured(0, 0, "ab", -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 1);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    for (size_t i = 0; i < v.size(); ++i) {
        // The colours go clockwise from the top left, so the left edge has the first at the top
        // and the fourth, white, at the bottom. A y of 2 parts the top and bottom vertices of a
        // 4-high glyph.
        const bool top = v[i].y < 2;
        EXPECT_EQ(v[i].colour, top ? 0xFFFF0000u : 0xFFFFFFFFu) << i;
    }
}

TEST_F(TextDrawTest, ColouredRunsSpreadTheGradientOverTheWholeRun)
{
    // The run is 14 wide and the glyphs meet at 7, a fraction of one half; 0xFE halves exactly to
    // 0x7F.
    Text_DrawColoured(0, 0, "FF", -1, -1, 0x000000, 0x0000FE, 0x0000FE, 0x000000, 1);
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 12u);
    // Top left of the first glyph is c1, top right of the second c2; they
    // meet halfway.
    EXPECT_EQ(v[0].colour & 0xFFFFFF, 0x000000u);
    EXPECT_EQ(v[1].colour & 0xFF0000, 0x7F0000u);
    EXPECT_EQ(v[6].colour & 0xFF0000, 0x7F0000u);
    EXPECT_EQ(v[7].colour & 0xFFFFFF, 0xFE0000u);
}

} // namespace

}  // namespace Text_Draw_test
