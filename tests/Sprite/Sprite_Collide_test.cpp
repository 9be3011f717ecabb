#include <gtest/gtest.h>

#include "Sprite/CSprite.h"
#include "Sprite/SpriteMaskUtil.h"

namespace Sprite_Collide_test {

namespace {

const std::vector<std::string> Diagonal{"#...", ".#..", "..#.", "...#"};
// An 8 x 8 frame whose top half is solid, origin in the middle.
const std::vector<std::string> TopHalf{"########", "########", "########", "########",
                                       "........", "........", "........", "........"};

// The box of an unrotated, unscaled sprite at x, y.
IntRect BoxAt(const CSprite& s, int32_t x, int32_t y)
{
    return IntRect{x - s.m_xOrigin, y - s.m_yOrigin, x - s.m_xOrigin + s.m_width - 1,
                   y - s.m_yOrigin + s.m_height - 1};
}

} // namespace

TEST(SpriteCollide, PointMapsThroughOriginScaleAndAngle)
{
    CTestSprite row = MakeSprite({{".#.."}});
    struct Case {
        int32_t px;
        float xscale, angle;
        bool hit;
    };
    const Case cases[] = {
        {11, 1, 0, true},
        {10, 1, 0, false},
        {9, 1, 0, false},        // column -1: outside the frame
        {13, 2, 0, true},        // 3 right at scale 2: floor(1.5) = column 1
        {11, 2, 0, false},       // floor(0.5) = column 0
        {9, -1, 0, true},        // mirrored: 1 left is column 1
        {13, 2, 0.00005f, true}, // a tiny angle takes the unrotated path
    };
    for (const Case& c : cases)
        EXPECT_EQ(row->CollidePoint(0, {0, 0, 0, 0}, 10, 5, c.xscale, 1, c.angle, c.px, 5), c.hit)
            << c.px << " scale " << c.xscale;

    // Rotations turn counter-clockwise on screen: the solid top half lies
    // left of the origin at 90 degrees and below it at 180.
    CTestSprite half = MakeSprite({TopHalf}, 4, 4);
    struct Turn {
        float angle;
        int32_t dx, dy;
        bool hit;
    };
    const Turn turns[] = {
        {0, 0, -2, true},   {0, 0, 2, false},  {90, -2, 0, true},   {90, 2, 0, false},
        {180, 0, 2, true},  {180, 0, -2, false}, {-90, 2, 0, true}, {270, 2, 1, true},
    };
    for (const Turn& t : turns)
        EXPECT_EQ(half->CollidePoint(0, {}, 50, 50, 1, 1, t.angle, 50 + t.dx, 50 + t.dy), t.hit)
            << t.angle << " at " << t.dx << "," << t.dy;
}

TEST(SpriteCollide, FramesWithoutMasksOrWithoutFrames)
{
    // Precise but without masks: the box answer stands.
    CTestSprite none = MakeSprite({}, 0, 0, 1, 4, 4);
    const IntRect box = BoxAt(*none.get(), 0, 0);
    EXPECT_TRUE(none->CollidePoint(0, box, 0, 0, 1, 1, 0, 100, 100));
    EXPECT_TRUE(none->CollideRectangle(0, box, 0, 0, 1, 1, 0, {2, 2, 3, 3}));
    EXPECT_TRUE(none->CollideEllipse(0, box, 0, 0, 1, 1, 0, {0, 0, 3, 3}));
    EXPECT_TRUE(none->CollideLine(0, box, 0, 0, 1, 1, 0, 0, 0, 3, 2));

    // No frames: nothing is ever hit, masks or not.
    CTestSprite empty = MakeSprite({Diagonal}, 0, 0, 0);
    CTestSprite other = MakeSprite({Diagonal});
    EXPECT_FALSE(empty->CollidePoint(0, box, 0, 0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(empty->CollideRectangle(0, box, 0, 0, 1, 1, 0, box));
    EXPECT_FALSE(empty->CollideEllipse(0, box, 0, 0, 1, 1, 0, box));
    EXPECT_FALSE(empty->CollideLine(0, box, 0, 0, 1, 1, 0, 0, 0, 3, 2));
    EXPECT_FALSE(empty->CollideSprite(0, box, 0, 0, 1, 1, 0, other.get(), 0, box, 0, 0, 1, 1, 0));
    EXPECT_FALSE(other->CollideSprite(0, box, 0, 0, 1, 1, 0, empty.get(), 0, box, 0, 0, 1, 1, 0));
    EXPECT_FALSE(other->CollideSprite(0, box, 0, 0, 1, 1, 0, nullptr, 0, box, 0, 0, 1, 1, 0));
}

TEST(SpriteCollide, RectangleWalksTheOverlapOnly)
{
    CTestSprite s = MakeSprite({Diagonal});
    const IntRect box = BoxAt(*s.get(), 10, 20);
    struct Case {
        IntRect rect;
        float xscale;
        bool hit;
    };
    const Case cases[] = {
        {{10, 20, 10, 20}, 1, true},
        {{11, 20, 13, 20}, 1, false},   // the rest of the top row
        {{12, 20, 13, 21}, 1, false},
        {{11, 21, 11, 21}, 1, true},
        {{0, 0, 9, 100}, 1, false},     // entirely left of the box
        {{11, 23, 12, 23}, 2, false},   // scale 2: columns 0 on row 3
        {{16, 23, 17, 23}, 2, true},    // floor(6 / 2) = column 3 on row 3
    };
    for (const Case& c : cases) {
        IntRect b = box;
        if (c.xscale != 1) b.right = 10 + 7;
        EXPECT_EQ(s->CollideRectangle(0, b, 10, 20, c.xscale, 1, 0, c.rect), c.hit)
            << c.rect.left << "," << c.rect.top << " scale " << c.xscale;
    }
}

TEST(SpriteCollide, EllipseSkipsPixelsOutsideIt)
{
    CTestSprite corner = MakeSprite({{"#...", "....", "....", "...."}});
    const IntRect box = BoxAt(*corner.get(), 10, 20);
    // The corner pixel lies outside the inscribed ellipse but inside the rectangle.
    EXPECT_TRUE(corner->CollideRectangle(0, box, 10, 20, 1, 1, 0, box));
    EXPECT_FALSE(corner->CollideEllipse(0, box, 10, 20, 1, 1, 0, box));

    CTestSprite d = MakeSprite({Diagonal});
    EXPECT_TRUE(d->CollideEllipse(0, box, 10, 20, 1, 1, 0, box));
    // Less than two pixels wide: the horizontal semi-axis is 0. The centre
    // column (11) is tested, the column beside it (12) is skipped even where
    // its pixel is solid.
    EXPECT_TRUE(d->CollideEllipse(0, box, 10, 20, 1, 1, 0, {11, 20, 12, 23}));
    EXPECT_FALSE(d->CollideEllipse(0, box, 10, 20, 1, 1, 0, {11, 22, 12, 24}));
}

TEST(SpriteCollide, LinesSteepShallowAndStraight)
{
    CTestSprite s = MakeSprite({Diagonal});
    const IntRect box = BoxAt(*s.get(), 10, 20);
    struct Case {
        int32_t x1, y1, x2, y2;
        bool hit;
    };
    const Case cases[] = {
        {10, 21, 13, 21, true},   // horizontal: the row as a rectangle
        {12, 20, 12, 21, false},  // vertical
        {10, 20, 13, 23, true},   // along the diagonal
        {10, 23, 13, 21, false},  // shallow, below it
        {10, 21, 11, 23, false},  // steep, below it
        {11, 20, 12, 23, true},   // steep, crossing it at row 21 (x = 11.33)
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->CollideLine(0, box, 10, 20, 1, 1, 0, c.x1, c.y1, c.x2, c.y2), c.hit)
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;

    // The same lines through a sprite turned by 180 degrees about its
    // centre pixel: the diagonal maps onto itself.
    CTestSprite c = MakeSprite({Diagonal}, 2, 2);
    EXPECT_TRUE(c->CollideLine(0, {0, 0, 4, 4}, 2, 2, 1, 1, 180, 0, 1, 4, 3));
}

TEST(SpriteCollide, SpriteAgainstSprite)
{
    CTestSprite a = MakeSprite({Diagonal});
    CTestSprite b = MakeSprite({Diagonal});
    auto hit = [&](int32_t bx, int32_t by) {
        return a->CollideSprite(0, BoxAt(*a.get(), 0, 0), 0, 0, 1, 1, 0, b.get(), 0, BoxAt(*b.get(), bx, by),
                                bx, by, 1, 1, 0);
    };
    EXPECT_TRUE(hit(0, 0));
    EXPECT_FALSE(hit(1, 0));  // parallel diagonals never meet
    EXPECT_TRUE(hit(2, 2));
    EXPECT_FALSE(hit(4, 4));  // boxes apart

    // Scaled placements truncate toward zero: one pixel left of an instance
    // at scale 2 is column 0 (trunc of -0.5), while unscaled it is column -1.
    CTestSprite dot = MakeSprite({{"#"}});
    CTestSprite pin = MakeSprite({{"#"}});
    const IntRect left{9, 0, 9, 0};
    EXPECT_TRUE(dot->CollideSprite(0, left, 10, 0, 2, 1, 0, pin.get(), 0, left, 9, 0, 1, 1, 0));
    EXPECT_FALSE(dot->CollideSprite(0, left, 10, 0, 1, 1, 0, pin.get(), 0, left, 9, 0, 1, 1, 0));
    // Turned placements test inside the frame before truncating.
    EXPECT_FALSE(dot->CollideSprite(0, left, 10, 0, 2, 1, 0.5f, pin.get(), 0, left, 9, 0, 1, 1, 0));

    // A sprite without masks is solid over its whole frame.
    CTestSprite solid = MakeSprite({}, 0, 0, 1, 2, 2);
    const IntRect wide{0, 0, 5, 5};
    EXPECT_TRUE(solid->CollideSprite(0, wide, 0, 0, 1, 1, 0, pin.get(), 0, wide, 1, 1, 1, 1, 0));
    EXPECT_FALSE(solid->CollideSprite(0, wide, 0, 0, 1, 1, 0, pin.get(), 0, wide, 2, 2, 1, 1, 0));

    // Turned by 180 about its centre, the top half lies below the origin.
    CTestSprite half = MakeSprite({TopHalf}, 4, 4);
    const IntRect around{40, 40, 60, 60};
    EXPECT_TRUE(half->CollideSprite(0, around, 50, 50, 1, 1, 180, pin.get(), 0, around, 50, 52, 1, 1, 0));
    EXPECT_FALSE(half->CollideSprite(0, around, 50, 50, 1, 1, 180, pin.get(), 0, around, 50, 47, 1, 1, 0));
}

TEST(SpriteCollide, EachFrameUsesItsMask)
{
    CTestSprite s = MakeSprite({{"#.", ".."}, {"..", ".#"}});
    const IntRect box = BoxAt(*s.get(), 0, 0);
    struct Case {
        int32_t frame, px, py;
        bool hit;
    };
    const Case cases[] = {
        {0, 0, 0, true}, {0, 1, 1, false}, {1, 1, 1, true}, {1, 0, 0, false},
        {-1, 1, 1, true}, {2, 0, 0, true}, {-2, 0, 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(s->CollidePoint(c.frame, box, 0, 0, 1, 1, 0, c.px, c.py), c.hit) << "frame " << c.frame;
}

TEST(SpriteCollide, ZeroScalesNeverHitOrCrash)
{
    CTestSprite s = MakeSprite({Diagonal});
    const IntRect box{-10, -10, 10, 10};
    for (float scale : {0.0f, -0.0f}) {
        EXPECT_FALSE(s->CollidePoint(0, box, 0, 0, scale, 1, 0, 1, 1));
        EXPECT_FALSE(s->CollideRectangle(0, box, 0, 0, scale, scale, 30, box));
        CTestSprite dot = MakeSprite({{"#"}});
        EXPECT_FALSE(s->CollideSprite(0, box, 0, 0, scale, 1, 0, dot.get(), 0, box, 1, 1, 1, 1, 0));
    }
}

}  // namespace Sprite_Collide_test
