// The font builtins on sprite fonts: characters from the character table,
// the replace and delete checks, and what a deleted font answers.
#include <string>
#include <vector>

#include "Font/CFontBR.h"
#include "Font/Font.h"
#include "Font/Font_Table.h"
#include "Font/Font_TexturePageSize.h"
#include "Font/Text.h"
#include "Function/BuiltinFixture.h"
#include "Graphics/TextureList.h"
#include "Sprite/CSprite.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace Function_Font_test {

namespace {

class FontBuiltinTest : public CBuiltinTest {
protected:
    void SetUp() override
    {
        CBuiltinTest::SetUp();
        Function_Font_Register();
        Function_Text_Register();
        Font_ResetAll();
    }
    void TearDown() override
    {
        Text_Shutdown();
        Font_ResetAll();
        Sprite_Reset();
        TextureList_FreeAll();
        CBuiltinTest::TearDown();
    }
    // A sprite of frames 2 pixels high, frame f being f + 1 pixels wide at
    // its left (the rest clear), in frames of 8 pixels.
    static int32_t Sprite(int frames)
    {
        std::vector<uint32_t> strip(size_t(8 * frames) * 2, 0);
        for (int f = 0; f < frames; ++f)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x <= f % 8; ++x) strip[size_t(y) * size_t(8 * frames) + size_t(f * 8 + x)] = ~0u;
        const int32_t id = Sprite_CreateEmpty();
        EXPECT_TRUE(Sprite_Get(id)->LoadFromPixels(strip.data(), 8 * frames, 2, frames, false, false, false, 0, 0, true));
        return id;
    }
    static int32_t FrameOf(CFontBR* f, uint16_t c)
    {
        const FontGlyph* g = f->FindGlyph(c);
        return g && g->Char() == c ? g->Get(FontGlyph::Width) : -1;
    }
};

TEST_F(FontBuiltinTest, SpriteFontsTakeTheirCharactersFromTheTable)
{
    const int32_t sprite = Sprite(96);
    const int32_t from32 = int32_t(Num("font_add_sprite", {R(sprite), R(32), R(0), R(1)}));
    CFontBR* f = Font_Get(from32);
    ASSERT_TRUE(f);
    EXPECT_EQ(FrameOf(f, 32), 0);
    EXPECT_EQ(FrameOf(f, 'A'), 'A' - 32);
    EXPECT_EQ(FrameOf(f, 127), 95);
    EXPECT_EQ(f->m_glyphCount, 96) << "a space among them: none appended";
    EXPECT_EQ(f->GetAdvance('A'), 8 + 1);

    // From 100: frames 0..27 are 100..127, every later frame "?".
    CFontBR* g = Font_Get(int32_t(Num("font_add_sprite", {R(sprite), R(100), R(0), R(0)})));
    ASSERT_TRUE(g);
    EXPECT_EQ(FrameOf(g, 100), 0);
    EXPECT_EQ(FrameOf(g, 127), 27);
    EXPECT_GE(FrameOf(g, '?'), 28);
    EXPECT_EQ(FrameOf(g, 'A'), -1);
    EXPECT_EQ(FrameOf(g, 128), -1);
    EXPECT_EQ(Num("font_get_first", {R(2)}), -1);
    EXPECT_EQ(Num("font_add_sprite", {R(99), R(32), R(0), R(0)}), -1);
    EXPECT_TRUE(LastReportHas("Trying to create font from non-existing sprite."));
}

TEST_F(FontBuiltinTest, SpriteFontStringsAndTheirSpace)
{
    const int32_t sprite = Sprite(3);
    // Longer than the frames: only three are kept; no space: one as wide as
    // the widest glyph is appended.
    CFontBR* f = Font_Get(int32_t(Num("font_add_sprite_ext", {R(sprite), S("abcd"), R(0), R(2)})));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->m_glyphCount, 4);
    EXPECT_EQ(FrameOf(f, 'd'), -1);
    EXPECT_EQ(f->GetAdvance('c'), 10) << "the sprite's width and the separation";
    EXPECT_EQ(f->GetAdvance(' '), 10);
    // The only space lies past the frames: no space glyph.
    CFontBR* g = Font_Get(int32_t(Num("font_add_sprite_ext", {R(sprite), S("abc "), R(0), R(0)})));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->m_glyphCount, 3);
    EXPECT_EQ(g->FindGlyph(' '), nullptr);
    // A U+25AF glyph stands in for characters the font lacks.
    CFontBR* h = Font_Get(int32_t(Num("font_add_sprite_ext", {R(sprite), S("a\xE2\x96\xAF"), R(0), R(-3)})));
    ASSERT_TRUE(h);
    EXPECT_EQ(FrameOf(h, 0x25AF), 1);
    EXPECT_EQ(h->GetAdvance('z'), 5);
    EXPECT_EQ(g->GetAdvance('z'), 0);
    EXPECT_EQ(Num("font_get_first", {R(2)}), 32);
}

TEST_F(FontBuiltinTest, ReplaceAndDeleteCheckTheirIndices)
{
    const int32_t sprite = Sprite(4);
    const int32_t font = int32_t(Num("font_add_sprite", {R(sprite), R(65), R(0), R(0)}));
    EXPECT_EQ(Num("font_replace_sprite", {R(5), R(sprite), R(48), R(0), R(0)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to replace non-existing font."));
    EXPECT_EQ(Num("font_replace_sprite", {R(font), R(77), R(48), R(0), R(0)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to replace font from non-existing sprite."));
    // The replacement takes its characters directly, not through the table.
    EXPECT_EQ(Num("font_replace_sprite", {R(font), R(sprite), R(200), R(0), R(0)}), 1);
    EXPECT_EQ(FrameOf(Font_Get(font), 203), 3);
    EXPECT_EQ(Num("font_replace_sprite_ext", {R(font), R(sprite), S("xy"), R(0), R(0)}), 1);
    EXPECT_EQ(FrameOf(Font_Get(font), 'y'), 1);
    EXPECT_EQ(Text("font_get_name", {R(font)}), "__newfont0");

    EXPECT_EQ(Num("font_delete", {R(font)}), 1);
    EXPECT_EQ(Num("font_exists", {R(font)}), 0);
    EXPECT_EQ(Num("font_get_size", {R(font)}), 0);
    EXPECT_EQ(Num("font_get_first", {R(font)}), -1);
    EXPECT_EQ(Num("font_get_last", {R(font)}), -1);
    EXPECT_EQ(Text("font_get_name", {R(font)}), "<undefined>");
    EXPECT_EQ(Text("font_get_fontname", {R(font)}), "");
    EXPECT_EQ(Num("font_delete", {R(font)}), 0);
    EXPECT_TRUE(LastReportHas("Trying to delete non-existing font."));
    // Indices never shift: the next font takes the next slot.
    EXPECT_EQ(Num("font_add_sprite", {R(sprite), R(65), R(0), R(0)}), 1);
}

TEST_F(FontBuiltinTest, SwitchesAndTextState)
{
    EXPECT_EQ(Num("font_add_get_enable_aa", {}), 1);
    Call("font_add_enable_aa", {R(0)});
    EXPECT_EQ(Num("font_add_get_enable_aa", {}), 0);
    Call("font_set_dynamic_texture_size", {R(256)});
    EXPECT_EQ(Num("font_get_dynamic_texture_size", {}), 256);
    Font_SetFileAntialias(true);
    Font_SetTexturePageSize(1024);

    const struct {
        double value;
        int32_t kept;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        Call("draw_set_halign", {R(c.value)});
        Call("draw_set_valign", {R(c.value)});
        EXPECT_EQ(Text_GetHAlign(), c.kept) << c.value;
        EXPECT_EQ(Text_GetVAlign(), c.kept) << c.value;
    }
    // A font that does not exist makes the default font current.
    Call("draw_set_font", {R(7)});
    EXPECT_EQ(Text_GetFont(), -1);
    EXPECT_EQ(Num("string_height", {S("x")}), 15);
    EXPECT_EQ(Num("string_height_ext", {S("x#y"), R(20), R(-1)}), 35);
    EXPECT_EQ(Num("string_width", {R(12)}), Num("string_width", {S("12")}));
}

} // namespace

}  // namespace Function_Font_test
