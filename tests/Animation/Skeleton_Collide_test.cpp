// Collision tests against a skeleton's bounding polygons: a 20 x 20 square
// around the root, posed at (100, 100).
#include "Animation/Kit/SkSkeleton.h"
#include "Animation/SkeletonFixture.h"
#include "Object/Collision_Tree.h"

namespace Skeleton_Collide_test {

namespace {

constexpr float X = 100, Y = 100;

class CSkeletonCollideTest : public CSkeletonTest {
protected:
    CSkeletonInstance* Posed(const SkeletonParts& p = {})
    {
        LoadSkeleton(p);
        CSkeletonInstance* r = Record();
        r->Pose(0, X, Y, 1, 1, 0, nullptr);
        return r;
    }
};

TEST_F(CSkeletonCollideTest, PointsLinesAndRectanglesMeetThePolygonEdges)
{
    CSkeletonInstance* r = Posed();
    struct Case {
        const char* what;
        float x1, y1, x2, y2;
        bool point, line, rectangle;
    };
    const Case cases[] = {
        {"inside, touching nothing", 95, 95, 105, 105, true, false, false},
        {"across the left edge", 85, 95, 95, 105, false, true, true},
        {"wholly outside", 120, 120, 130, 130, false, false, false},
        {"around the whole square", 80, 80, 120, 120, false, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r->CollidePoint(0, X, Y, 1, 1, 0, c.x1, c.y1), c.point) << c.what;
        EXPECT_EQ(r->CollideLine(0, X, Y, 1, 1, 0, c.x1, c.y1, c.x2, c.y2), c.line) << c.what;
        EXPECT_EQ(r->CollideRectangle(0, X, Y, 1, 1, 0, c.x1, c.y1, c.x2, c.y2), c.rectangle) << c.what;
    }
    IntRect box;
    ASSERT_TRUE(r->GetBoundingBox(&box, 0, X, Y, 1, 1, 0));
    EXPECT_EQ(box.left, 90);
    EXPECT_EQ(box.top, 90);
    EXPECT_EQ(box.right, 110);
    EXPECT_EQ(box.bottom, 110);
}

// Skeleton units grow upwards and the room's y downwards: a box above the
// root is hit above the instance, also in a run that has drawn no skeleton
// yet (the kit's y-down switch left as a fresh process has it).
TEST_F(CSkeletonCollideTest, ABoxAboveTheRootIsHitAboveTheInstanceBeforeAnythingIsDrawn)
{
    SkBone_SetYDown(0);
    CSkeletonInstance* r = Posed({.boxUp = 20});
    EXPECT_TRUE(r->CollidePoint(0, X, Y, 1, 1, 0, X, Y - 20));
    EXPECT_FALSE(r->CollidePoint(0, X, Y, 1, 1, 0, X, Y + 20));
    IntRect box;
    ASSERT_TRUE(r->GetBoundingBox(&box, 0, X, Y, 1, 1, 0));
    EXPECT_EQ(box.top, 70);
    EXPECT_EQ(box.bottom, 90);
}

// No bounding box: nothing collides and there is no box.
TEST_F(CSkeletonCollideTest, WithoutABoundingBoxNothingCollides)
{
    CSkeletonInstance* r = Posed({.box = false});
    IntRect box{1, 2, 3, 4};
    EXPECT_FALSE(r->GetBoundingBox(&box, 0, X, Y, 1, 1, 0));
    EXPECT_EQ(box.left, 1);
    EXPECT_FALSE(r->CollidePoint(0, X, Y, 1, 1, 0, X, Y));
    EXPECT_FALSE(r->CollideRectangle(0, X, Y, 1, 1, 0, 0, 0, 200, 200));
    EXPECT_FALSE(r->CollideEllipse(0, X, Y, 1, 1, 0, IntRect{0, 0, 200, 200}));
    float v[4];
    EXPECT_FALSE(r->GetMinMax(&v[0], &v[1], &v[2], &v[3]));
}

// The ellipse in a rectangle tests the points of its overlap with the box
// that lie in the ellipse; a rectangle of no width tests its centre line
// (a zero radius is worked out in floating point).
TEST_F(CSkeletonCollideTest, EllipsesTestTheirInsideOnly)
{
    CSkeletonInstance* r = Posed();
    struct Case {
        const char* what;
        IntRect rect;
        bool hit;
    };
    const Case cases[] = {
        {"centred on the square", {90, 90, 110, 110}, true},
        {"box corner only inside the rectangle, not the ellipse", {108, 108, 128, 128}, false},
        {"reaching in from the left", {80, 95, 95, 105}, true},
        {"no width: its centre line crosses the square", {100, 50, 100, 150}, true},
        {"no width, left of the square", {85, 50, 85, 150}, false},
        {"no height", {50, 100, 150, 100}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(r->CollideEllipse(0, X, Y, 1, 1, 0, c.rect), c.hit) << c.what;
}

// Against a sprite without masks every pixel of its frame box in the
// overlap counts; with a mask only its set pixels do.
TEST_F(CSkeletonCollideTest, SpritesOfferTheirFrameBoxOrTheirMask)
{
    archive::SpriteDesc plain = SkeletonSpriteDesc(SkeletonJson(), SkeletonAtlas());
    archive::SpriteDesc dot = Sprite("spr_dot", 4, 4, 0, 0, 1);
    dot.masks = {archive::MaskFromRows({"....", "....", "....", "...#"})};
    archive::SpriteDesc block = Sprite("spr_block", 4, 4, 0, 0, 1);
    Load({plain, dot, block});
    Self()->m_spriteIndex = 0;
    CSkeletonInstance* r = Record();
    r->Pose(0, X, Y, 1, 1, 0, nullptr);
    CSprite* masked = Sprite_Get(1);
    CSprite* unmasked = Sprite_Get(2);
    // A 4 x 4 sprite at (108, 108) overlaps the square's corner; the mask's
    // one pixel sits at (111, 111), outside it.
    const IntRect box{108, 108, 111, 111};
    EXPECT_TRUE(r->CollideSprite(0, X, Y, 1, 1, 0, unmasked, box, 0, 108, 108, 1, 1, 0));
    EXPECT_FALSE(r->CollideSprite(0, X, Y, 1, 1, 0, masked, box, 0, 108, 108, 1, 1, 0));
    const IntRect inside{96, 96, 99, 99};
    EXPECT_TRUE(r->CollideSprite(0, X, Y, 1, 1, 0, masked, inside, 0, 96, 96, 1, 1, 0));
    EXPECT_FALSE(r->CollideSprite(0, X, Y, 1, 1, 0, nullptr, inside, 0, 96, 96, 1, 1, 0));
}

// Two skeletons meet when an edge of one crosses the other's polygons.
TEST_F(CSkeletonCollideTest, SkeletonsMeetAtCrossingEdges)
{
    CSkeletonInstance* r = Posed();
    CSkeletonInstance other;
    other.InitFromSprite(Sprite_Get(0)->m_skeleton);
    EXPECT_TRUE(r->CollideSkeleton(0, X, Y, 1, 1, 0, &other, 0, 115, 105, 1, 1, 0));
    EXPECT_FALSE(r->CollideSkeleton(0, X, Y, 1, 1, 0, &other, 0, 125, 105, 1, 1, 0));
    EXPECT_FALSE(r->CollideSkeleton(0, X, Y, 1, 1, 0, &other, 0, 100, 100, 0.5f, 0.5f, 0))
        << "a square wholly inside the other crosses no edge";
}

// Instances with skeleton sprites take their box from the posed polygons
// and answer the instance tests through them.
TEST_F(CSkeletonCollideTest, InstancesTestThroughTheirSkeleton)
{
    LoadSkeleton();
    CInstance* self = Self();
    self->m_x = X;
    self->m_y = Y;
    DrawSelf();
    Drawn();
    self->MarkBoundsDirty();
    self->EnsureBoundingBox();
    EXPECT_EQ(self->m_bboxLeft, 90);
    EXPECT_EQ(self->m_bboxBottom, 110);
    EXPECT_TRUE(self->CollidePoint(105, 95, false));
    EXPECT_FALSE(self->CollideRectangle(95, 95, 105, 105, false));
    EXPECT_TRUE(self->CollideLine(80, 100, 120, 100, false));
}

} // namespace

}  // namespace Skeleton_Collide_test
