#include "Function/Function_Sprite.h"
#include "Graphics/Graphics3D.h"
#include "Sprite/SpriteDrawFixture.h"
#include "archive/VectorBlock.h"
#include "Sprite/Sprite_Add.h"
#include "Sprite/Sprite_Table.h"

namespace Sprite_Draw_test {

namespace {

constexpr double White = 0xFFFFFF;

// Frame arguments: negative frames come from image_index (floored by the
// handlers, truncated by the typed entries), others wrap modulo the count.
TEST_F(CSpriteDrawTest, FrameArgumentsPickTheFrame)
{
    Load({Sprite("spr_three", 8, 8, 0, 0, 3)});
    CInstance* self = Self();
    struct Case {
        const char* what;
        double frame, imageIndex;
        bool ext;
        int expected;
    };
    const Case cases[] = {
        {"frame -1, image_index 2.7", -1, 2.7, false, 2},
        {"frame 7 of 3", 7, 0, false, 1},
        {"ext handler floors -0.5 to -1: the last frame", -1, -0.5, true, 2},
    };
    for (const Case& c : cases) {
        self->m_imageIndex = float(c.imageIndex);
        if (c.ext)
            Call("draw_sprite_ext", {N(0), N(c.frame), N(10), N(10), N(1), N(1), N(0), N(White), N(1)}, self);
        else
            Call("draw_sprite", {N(0), N(c.frame), N(10), N(10)}, self);
        EXPECT_EQ(DrawnFrame(), c.expected) << c.what;
    }
    self->m_imageIndex = -0.5f;
    draw_sprite_ext_direct(self, 0, -1, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 0) << "the typed entry truncates -0.5 to 0";
    Sprite_Get(0)->DrawExt(-2, 10, 10, 1, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 1);
}

// Radius 10 at 25 pixels left of the view: drawn when the scale makes the
// reach 30, skipped at 20 unless 3D mode or the no-culling switch is on.
TEST_F(CSpriteDrawTest, CullingUsesTheRadiusTimesTheLargerScale)
{
    Load({Sprite("spr_r10", 12, 16, 6, 8, 1)});
    CSprite* s = Sprite_Get(0);
    ASSERT_EQ(s->m_boundingRadius, 10);
    s->DrawExt(0, -25, 50, 3, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 0);
    s->DrawExt(0, -25, 50, 2, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), -1);
    s->DrawExt(0, -25, 50, 1, -2, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), -1) << "the y scale counts by its size too";

    Graphics_Set3DMode(true);
    s->DrawExt(0, -25, 50, 2, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 0) << "3D mode";
    Graphics_Reset3DMode();
    Sprite_SetNoCulling(true);
    s->DrawExt(0, -25, 50, 2, 1, 0, 0xFFFFFF, 1);
    EXPECT_EQ(DrawnFrame(), 0) << "no-culling switch";
    Sprite_SetNoCulling(false);

    // Plain drawing culls by the radius alone.
    s->Draw(0, -9, 50);
    EXPECT_EQ(DrawnFrame(), 0);
    s->Draw(0, -11, 50);
    EXPECT_EQ(DrawnFrame(), -1);
    // A skeleton sprite is never culled (it has no drawer yet, so nothing
    // reaches the batch either way, but nothing fails).
}

// A new origin moves where the sprite lands: culling must follow it.
TEST_F(CSpriteDrawTest, SetOffsetRecomputesTheRadius)
{
    Load({Sprite("spr_r10", 12, 16, 6, 8, 1)});
    Call("sprite_set_offset", {N(0), N(-30), N(8)});
    EXPECT_EQ(Sprite_Get(0)->m_boundingRadius, 43);
    // At x = -35 the frame covers -5 .. 7: on screen.
    Call("draw_sprite", {N(0), N(0), N(-35), N(50)});
    const std::vector<QuadVertex> v = Drawn();
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0].x, -5.0f);
}

TEST_F(CSpriteDrawTest, MissingSpritesUnsupportedKindsAndMissingEntriesReport)
{
    archive::SpriteDesc vector;
    vector.name = "spr_vector";
    vector.extended = true;
    vector.kind = 1;
    vector.shapeBlock = archive::VecBlock_Write(archive::VecBlock{});
    archive::SpriteDesc holes = Sprite("spr_holes", 8, 8, 0, 0, 1);
    holes.frames.push_back(archive::Label{});  // frame 1 has no entry
    Load({holes, vector});

    draw_sprite_direct(nullptr, 7, 0, 10, 10);
    EXPECT_TRUE(Reported("Trying to draw non-existing sprite."));
    EXPECT_EQ(DrawnFrame(), -1);

    Error_ResetState();
    Call("draw_sprite_part", {N(1), N(0), N(0), N(0), N(4), N(4), N(10), N(10)});
    EXPECT_TRUE(Reported("draw_sprite_part: not supported for vector sprites"));

    Call("draw_sprite", {N(0), N(1), N(10), N(10)});
    EXPECT_EQ(DrawnFrame(), -1);
    EXPECT_EQ(m_console.text, "Error attempting to draw sprite spr_holes\n");

    // A sprite without frames draws nothing and says nothing.
    m_console.text.clear();
    Sprite_Get(Sprite_CreateEmpty())->Draw(0, 10, 10);
    EXPECT_EQ(DrawnFrame(), -1);
    EXPECT_EQ(m_console.text, "");

    // Stretched to a width of 0 draws nothing.
    Call("draw_sprite_stretched", {N(0), N(0), N(10), N(10), N(0), N(8)});
    EXPECT_EQ(DrawnFrame(), -1);
}

} // namespace

}  // namespace Sprite_Draw_test
