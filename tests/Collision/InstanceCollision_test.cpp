// Bounding boxes of instances and their point, rectangle, ellipse, line and
// instance tests, against boxes and precise masks.
#include "Collision/CollisionFixture.h"
#include "Object/Collision_Geometry.h"

#include <cmath>

namespace InstanceCollision_test {

using archive::ObjectDesc;

namespace {

// Checks the box an instance computes from its position, scale, angle and sprite, then the hit
// tests that build on that box. Tests load objects through LoadShapes, place instances with At and
// read the edges through Box, which brings them up to date first. Edges are inclusive pixels, so a
// 16-pixel sprite at 10 covers 10 to 25. Code that writes scale or angle directly has to mark the
// bounds dirty. The last test calls the geometry helpers without a game.
class BoundingBoxes : public CCollisionGame {
protected:
    // 0 square sprite, 1 precise diagonal, 2 no sprite.
    void LoadShapes(bool tree = false, bool rounded = false)
    {
        LoadWithSprites({ObjectDesc{.name = "square", .sprite = 0}, ObjectDesc{.name = "diagonal", .sprite = 1},
                         ObjectDesc{.name = "bare"}},
                        {}, tree, rounded);
    }
    // Edges come back as left, top, right, bottom. EnsureBoundingBox has to run first, because the
    // fields may still hold values from before the last change.
    static std::vector<int32_t> Box(CInstance* i)
    {
        i->EnsureBoundingBox();
        return {i->m_bboxLeft, i->m_bboxTop, i->m_bboxRight, i->m_bboxBottom};
    }
};

} // namespace

TEST_F(BoundingBoxes, PositionsRoundOrTruncateByTheOptions)
{
    struct Case {
        float x;
        bool tree, rounded;
        int32_t left, right;
    } cases[] = {
        {10.5f, false, false, 10, 25},  // ties go to even
        {10.5f, true, false, 10, 25},   // truncation
        {10.7f, false, false, 11, 26},
        {10.7f, true, false, 10, 25},
        {10.7f, true, true, 11, 26},  // the rounded-bounds option wins over the tree
    };
    for (const Case& c : cases) {
        SetOptions(c.tree, c.rounded);
        // The objects load once, on the first pass, while sprites is still null; later passes just
        // switch the option flags. Each case creates a new instance, so its box is worked out
        // under the flags just set.
        if (!sprites) LoadShapes(c.tree, c.rounded);
        CInstance* i = At(0, c.x, 3);
        EXPECT_EQ(Box(i), (std::vector<int32_t>{c.left, 3, c.right, 18})) << c.x << " tree " << c.tree;
    }
}

TEST_F(BoundingBoxes, MirroredRotatedAndSpriteless)
{
    LoadShapes();
    CInstance* mirrored = At(0, 20, 0);
    mirrored->m_imageXScale = -1;
    mirrored->MarkBoundsDirty();
    // With scale -1 the 16 columns run left from x: 20 - 16 = 4 up to 19, so column 20 itself is
    // outside.
    EXPECT_EQ(Box(mirrored), (std::vector<int32_t>{4, 0, 19, 15}));

    // A quarter turn counter-clockwise on screen: the sprite rises above y.
    CInstance* turned = At(0, 100, 100);
    turned->m_imageAngle = 90;
    turned->MarkBoundsDirty();
    // The local corner (16, 0) lands at (100, 84) and (0, 16) at (116, 100), so the inclusive box
    // is 100 to 115 by 84 to 99.
    EXPECT_EQ(Box(turned), (std::vector<int32_t>{100, 84, 115, 99}));

    CInstance* bare = At(2, 3.9f, -2.7f);
    // Without a sprite the box is the single pixel at the position cut toward zero, even with both
    // options off, where a sprite's box would round 3.9 to 4.
    EXPECT_EQ(Box(bare), (std::vector<int32_t>{3, -2, 3, -2}));
    EXPECT_EQ(bare->m_preciseCollisions, 0);
    EXPECT_EQ(At(1, 0, 0)->m_preciseCollisions, 0);  // not computed yet
}

TEST_F(BoundingBoxes, ShapeTestsAgainstBoxesAndMasks)
{
    LoadShapes();
    CInstance* square = At(0, 10, 10);   // box 10..25
    CInstance* diag = At(1, 40, 40);     // box 40..43, pixels on the diagonal
    // A rectangle hits this one with or without precision, while a point at its exact position
    // misses.
    CInstance* bare = At(2, 60.5f, 60.5f);  // box 60..60, no sprite
    enum Shape { Point, Rect, Ellipse, Line };
    // Points use x1 and y1 and leave the second pair at 0. The two ellipses near the box corner
    // (10, 10) differ by their integer centre and radius: 0 to 12 gives 6 and 6, and 16/36 + 16/36
    // is under 1; 0 to 11 gives 5 and 5, and 25/25 + 25/25 is 2.
    struct Case {
        const char* what;
        CInstance* inst;
        Shape shape;
        float x1, y1, x2, y2;
        bool precise, hit;
    } cases[] = {
        {"point on right", square, Point, 25, 10, 0, 0, false, true},
        {"point on right + 1", square, Point, 26, 10, 0, 0, false, false},
        {"point just inside", square, Point, 25.99f, 12, 0, 0, false, true},
        {"point left of box", square, Point, 9.99f, 12, 0, 0, false, false},
        {"rect touching corner", square, Rect, 0, 0, 10, 10, false, true},
        {"rect right of box", square, Rect, 26, 0, 30, 30, false, false},
        {"rect corners reversed", square, Rect, 30, 30, 20, 20, false, true},
        {"ellipse short of box", square, Ellipse, 0, 0, 9, 9, false, false},
        {"ellipse reaching corner", square, Ellipse, 0, 0, 12, 12, false, true},
        {"ellipse missing corner", square, Ellipse, 0, 0, 11, 11, false, false},
        {"ellipse thinner than a pixel", square, Ellipse, 15, 0, 15.2f, 40, false, true},
        {"diagonal line through", square, Line, 0, 0, 30, 30, false, true},
        {"line beside", square, Line, 0, 30, 9, 40, false, false},
        {"vertical line above", square, Line, 12, 0, 12, 5, false, false},
        {"vertical line into box", square, Line, 12, 0, 12, 11, false, true},
        {"line below box", square, Line, 0, 27, 40, 26, false, false},
        {"line reversed", square, Line, 30, 30, 0, 0, false, true},
        {"mask pixel", diag, Point, 40, 40, 0, 0, true, true},
        {"mask hole", diag, Point, 41, 40, 0, 0, true, false},
        {"mask hole without precision", diag, Point, 41, 40, 0, 0, false, true},
        {"rect on hole", diag, Rect, 41, 40, 41, 40, true, false},
        {"rect on pixel", diag, Rect, 40, 41, 41, 42, true, true},
        {"ellipse on pixel", diag, Ellipse, 39, 39, 41, 41, true, true},
        {"line over pixel", diag, Line, 40, 41, 43, 41, true, true},
        {"line over holes", diag, Line, 42, 41, 43, 41, true, false},
        {"point without sprite", bare, Point, 60.5f, 60.5f, 0, 0, false, false},
        {"rect without sprite", bare, Rect, 55, 55, 65, 65, false, true},
        {"rect without sprite, precise", bare, Rect, 55, 55, 65, 65, true, true},
    };
    for (const Case& c : cases) {
        bool hit = false;
        switch (c.shape) {
        case Point:
            hit = c.inst->CollidePoint(c.x1, c.y1, c.precise);
            break;
        case Rect:
            hit = c.inst->CollideRectangle(c.x1, c.y1, c.x2, c.y2, c.precise);
            break;
        case Ellipse:
            hit = c.inst->CollideEllipse(c.x1, c.y1, c.x2, c.y2, c.precise);
            break;
        case Line:
            hit = c.inst->CollideLine(c.x1, c.y1, c.x2, c.y2, c.precise);
            break;
        }
        EXPECT_EQ(hit, c.hit) << c.what;
    }
}

TEST_F(BoundingBoxes, InstancePairsAndDestroyedInstances)
{
    LoadShapes();
    CInstance* a = At(0, 0, 0);
    CInstance* b = At(0, 15, 15);   // corners share one pixel
    CInstance* c = At(0, 16, 0);    // edge to edge: no shared pixel
    CInstance* d = At(1, 12, 12);   // diagonal pixels 12..15 inside a's box
    CInstance* e = At(1, 14, -2);   // box 14..17 x -2..1 overlaps a's box
    // Precision is requested, but neither sprite is precise, so the shared corner pixel (15, 15)
    // of the boxes decides.
    EXPECT_TRUE(a->CollideInstance(b, true));
    EXPECT_FALSE(a->CollideInstance(c, false));
    EXPECT_TRUE(a->CollideInstance(d, true));
    EXPECT_FALSE(a->CollideInstance(a, false));
    // e's pixels (14,-2), (15,-1), (16,0), (17,1) all miss a's box.
    EXPECT_TRUE(a->CollideInstance(e, false));
    EXPECT_FALSE(a->CollideInstance(e, true));
    // Setting the flag by hand is enough: b's box of 15 to 30 still covers (16, 16), yet each test
    // below must report a miss.
    b->m_destroyed = 1;
    EXPECT_FALSE(a->CollideInstance(b, false));
    EXPECT_FALSE(b->CollidePoint(16, 16, false));
    EXPECT_FALSE(b->CollideRectangle(0, 0, 100, 100, false));
}

TEST(CollisionGeometry, EllipseContainsPointWithIntegerCentreAndRadii)
{
    // Centre and radii are 5, and the rim belongs to the ellipse: (5, 0) gives 25/25 = 1. The
    // point (9, 1) gives 16/25 + 16/25 = 1.28 and falls outside.
    EXPECT_TRUE(Geometry_EllipseContainsPoint({0, 0, 10, 10}, 5, 0));
    EXPECT_TRUE(Geometry_EllipseContainsPoint({0, 0, 10, 10}, 10, 5));
    EXPECT_FALSE(Geometry_EllipseContainsPoint({0, 0, 10, 10}, 9, 1));
    // 0..11: centre 5, radius 5 (both halves round toward zero).
    EXPECT_FALSE(Geometry_EllipseContainsPoint({0, 0, 11, 11}, 11, 5));
    // A zero radius holds nothing, not even its centre.
    EXPECT_FALSE(Geometry_EllipseContainsPoint({4, 0, 5, 10}, 4, 5));
    EXPECT_EQ(Collision_RoundToInt(2.5), 2);
    EXPECT_EQ(Collision_RoundToInt(3.5), 4);
    EXPECT_EQ(Collision_TruncToInt(-2.7), -2);
    // Too large a value is clamped to the int32 range and NaN becomes 0; a plain cast of either
    // would be undefined behaviour in C++.
    EXPECT_EQ(Collision_RoundToInt(1e300), INT32_MAX);
    EXPECT_EQ(Collision_TruncToInt(std::nan("")), 0);
}

}  // namespace InstanceCollision_test
