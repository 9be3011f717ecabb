#include "Animation/Kit/SkSkeletonBounds.h"

#include <gtest/gtest.h>

#include "SkKitFixture.h"

namespace SkSkeletonBounds_test {

namespace {

// The fixture's 20 x 20 box round the root, skeleton at (100, 50): the
// polygon spans (90, 40) to (110, 60).
TEST(SkSkeletonBounds, PolygonsNamesBoxAndHitTests)
{
    KitSkeleton kit;
    ASSERT_TRUE(kit.skeleton) << kit.error;
    SkSkeleton& skeleton = *kit.skeleton;
    skeleton.x = 100;
    skeleton.y = 50;
    skeleton.UpdateWorldTransform();
    SkSkeletonBounds bounds;
    bounds.Update(skeleton, true);
    ASSERT_EQ(bounds.Count(), 1);
    EXPECT_EQ(bounds.polygons[0].Count(), 4);
    EXPECT_EQ(bounds.boundingBoxes[0]->name, "box");
    EXPECT_FLOAT_EQ(bounds.minX, 90);
    EXPECT_FLOAT_EQ(bounds.minY, 40);
    EXPECT_FLOAT_EQ(bounds.maxX, 110);
    EXPECT_FLOAT_EQ(bounds.maxY, 60);

    const struct {
        float x1, y1, x2, y2;
        bool contains, crosses;  // the first point; the segment
    } cases[] = {
        {100, 50, 120, 50, true, true},
        {95, 45, 105, 55, true, false},   // wholly inside: no edge crossed
        {80, 50, 120, 50, false, true},   // through
        {111, 50, 130, 70, false, false}, // outside
        {89, 30, 89, 70, false, false},   // beside an edge
        {80, 30, 90, 40, false, true},    // ends on a corner
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
        EXPECT_EQ(bounds.ContainsPoint(c.x1, c.y1) != nullptr, c.contains);
        EXPECT_EQ(bounds.AabbContainsPoint(c.x1, c.y1), c.contains);
        EXPECT_EQ(bounds.IntersectsSegment(c.x1, c.y1, c.x2, c.y2) != nullptr, c.crosses);
    }

    // Hidden, the box is gone: nothing hits and the box is empty.
    ASSERT_TRUE(skeleton.SetAttachment("hit", ""));
    bounds.Update(skeleton, true);
    EXPECT_EQ(bounds.Count(), 0);
    EXPECT_FALSE(bounds.ContainsPoint(100, 50));
    EXPECT_FALSE(bounds.AabbContainsPoint(0, 0));
    EXPECT_EQ(bounds.maxX, 0);
}

TEST(SkSkeletonBounds, ConcavePolygonsUseTheEvenOddRule)
{
    // An L: the square (0,0)-(20,20) without its top-right quarter.
    SkPolygon l;
    l.vertices = {0, 0, 20, 0, 20, 10, 10, 10, 10, 20, 0, 20};
    EXPECT_TRUE(SkPolygon_ContainsPoint(l, 5, 15));
    EXPECT_TRUE(SkPolygon_ContainsPoint(l, 15, 5));
    EXPECT_FALSE(SkPolygon_ContainsPoint(l, 15, 15));  // the notch
    EXPECT_TRUE(SkPolygon_IntersectsSegment(l, 15, 15, 15, 5));
    EXPECT_FALSE(SkPolygon_IntersectsSegment(l, 12, 12, 18, 18));
    SkPolygon empty;
    EXPECT_FALSE(SkPolygon_ContainsPoint(empty, 0, 0));
    EXPECT_FALSE(SkPolygon_IntersectsSegment(empty, 0, 0, 1, 1));
}

}  // namespace

}  // namespace SkSkeletonBounds_test
