#include <gtest/gtest.h>

#include "Sprite/CSprite.h"
#include "Sprite/SpriteMaskUtil.h"
#include "Sprite/SpriteTestUtil.h"

namespace Sprite_Masks_test {

using Rows = std::vector<std::string>;

TEST(SpriteMasks, PackedBitsUnpackMostSignificantFirst)
{
    // Bytes 0xA0 and 0x50 for a 4 x 2 mask.
    CTestSprite s = MakeSprite({{"#.#.", ".#.#"}});
    EXPECT_EQ(s.packed, (std::vector<uint8_t>{0xA0, 0x50}));
    s->UnpackMasks();
    ASSERT_TRUE(s->m_masksReady);
    EXPECT_EQ(s->m_maskCount, 1);
    EXPECT_EQ(s->m_masks[0].size, 8u);
    EXPECT_EQ(MaskRows(*s.get(), 0), (Rows{"#.#.", ".#.#"}));

    // Rows wider than a byte, several masks one after another.
    const Rows a{"#........#", ".#.......#"}, b{"..........", "#########."};
    CTestSprite m = MakeSprite({a, b}, 0, 0, 3);
    m->UnpackMasks();
    EXPECT_EQ(MaskRows(*m.get(), 0), a);
    EXPECT_EQ(MaskRows(*m.get(), 1), b);
    EXPECT_FALSE(m->m_oneMaskPerFrame);  // 2 masks for 3 frames
    // Frames pick masks modulo the count, negatives wrapped.
    EXPECT_EQ(m->MaskForFrame(1), &m->m_masks[1]);
    EXPECT_EQ(m->MaskForFrame(2), &m->m_masks[0]);
    EXPECT_EQ(m->MaskForFrame(-1), &m->m_masks[1]);
    // Unpacked once: a second call leaves the same masks.
    const CollisionMask* first = m->m_masks;
    m->UnpackMasks();
    EXPECT_EQ(m->m_masks, first);
}

TEST(SpriteMasks, RunLengthMasksAreCutAtTheFrame)
{
    CTestSprite s = MakeSprite({}, 0, 0, 2, 3, 2);
    // 0x82: three solid; 0x01: two empty; 0x80: one solid. The second mask's
    // single run of 128 solid pixels is cut at 6.
    const uint8_t first[] = {0x82, 0x01, 0x80}, second[] = {0xFF};
    const uint8_t* runs[] = {first, second};
    const int32_t counts[] = {3, 1};
    s->SetMasksFromRuns(runs, counts, 2);
    ASSERT_TRUE(s->m_masksReady);
    EXPECT_EQ(MaskRows(*s.get(), 0), (Rows{"###", "..#"}));
    EXPECT_EQ(MaskRows(*s.get(), 1), (Rows{"###", "###"}));

    // Only precise sprites take them; the masks already made are dropped.
    s->m_precise = false;
    s->SetMasksFromRuns(runs, counts, 2);
    EXPECT_FALSE(s->m_masksReady);
    EXPECT_EQ(s->m_masks, nullptr);
}

TEST(SpriteMasks, PreciseChangeDropsMasksUntilTheNextTest)
{
    CTestSprite s = MakeSprite({{"#."}});
    s->UnpackMasks();
    s->SetPrecise(true);  // unchanged: masks stay
    EXPECT_TRUE(s->m_masksReady);
    s->SetPrecise(false);
    EXPECT_FALSE(s->m_precise);
    EXPECT_FALSE(s->m_masksReady);
    // Archive masks come back from the packed bits on the next test.
    EXPECT_TRUE(s->CollidePoint(0, {0, 0, 1, 0}, 0, 0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(s->CollidePoint(0, {0, 0, 1, 0}, 0, 0, 1, 1, 0, 1, 0));
    EXPECT_TRUE(s->m_masksReady);
}

TEST(SpriteBoundingBox, ModesAndSetters)
{
    CTestSprite s = MakeSprite({}, 0, 0, 2, 32, 16);
    s->m_bboxLeft = 3, s->m_bboxTop = 4, s->m_bboxRight = 20, s->m_bboxBottom = 10;

    // Automatic on frames without pixels here keeps the stored box.
    s->ComputeBoundingBox();
    EXPECT_EQ(s->m_bboxRight, 20);
    EXPECT_EQ(s->m_boundingRadius, 36);  // ceil(sqrt(32^2 + 16^2)) = ceil(35.78)

    for (int32_t ignored : {3, -1, 0}) {
        s->SetBBoxMode(ignored);
        EXPECT_EQ(s->m_bboxMode, 0);
        EXPECT_EQ(s->m_bboxRight, 20);
    }
    s->SetManualBBox({1, 1, 2, 2});  // not in manual mode
    EXPECT_EQ(s->m_bboxLeft, 3);

    s->SetBBoxMode(SpriteBBox_Full);
    EXPECT_EQ(s->m_bboxLeft, 0);
    EXPECT_EQ(s->m_bboxTop, 0);
    EXPECT_EQ(s->m_bboxRight, 31);
    EXPECT_EQ(s->m_bboxBottom, 15);

    s->SetBBoxMode(SpriteBBox_Manual);
    EXPECT_EQ(s->m_bboxRight, 31);  // manual keeps the box it had
    s->SetManualBBox({-5, -5, 1000, 1000});
    EXPECT_EQ(s->m_bboxLeft, -5);
    EXPECT_EQ(s->m_bboxBottom, 1000);

    // Opaque frames take the full box in automatic mode; no frames, none.
    s->SetBBoxMode(SpriteBBox_Automatic);
    s->m_transparent = false;
    s->ComputeBoundingBox();
    EXPECT_EQ(s->m_bboxRight, 31);
    s->m_transparent = true;
    s->m_frameCount = 0;
    s->ComputeBoundingBox();
    EXPECT_EQ(s->m_bboxLeft, 0);
    EXPECT_EQ(s->m_bboxRight, 0);
    EXPECT_EQ(s->m_bboxBottom, 0);
}

TEST(SpriteMasks, ArchiveMasksUnpackFromTheRecord)
{
    archive::SpriteDesc d;
    d.name = "spr_ring";
    d.width = 9;
    d.height = 3;
    d.frames = {archive::Label{}, archive::Label{}};
    d.precise = true;
    d.masks = {archive::MaskFromRows({".#######.", "#.......#", ".#######."}),
               archive::MaskFromRows({"#........", ".........", "........#"})};
    CSpriteTableFixture t({d});
    ASSERT_TRUE(t.result);
    CSprite* s = Sprite_Get(0);
    EXPECT_TRUE(s->CollidePoint(1, {0, 0, 8, 2}, 0, 0, 1, 1, 0, 8, 2));
    EXPECT_FALSE(s->CollidePoint(0, {0, 0, 8, 2}, 0, 0, 1, 1, 0, 8, 2));
    EXPECT_TRUE(s->m_oneMaskPerFrame);
    EXPECT_EQ(MaskRows(*s, 0), (Rows{".#######.", "#.......#", ".#######."}));
}

}  // namespace Sprite_Masks_test
