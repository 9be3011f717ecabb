/*
 * Calls the geometry builtins by name with plain numbers and compares the results exactly, so the
 * expected values also fix rounding, the direction of y and what happens on a shared edge. Most
 * tests use the common builtin fixture under a local alias. The last one does without it: it
 * empties the builtin table, registers just the shape tests and looks at the entries by position,
 * so it must empty the table again when done.
 */
#include "BuiltinFixture.h"
#include <array>

#include "Support/Geometry.h"

namespace Function_Geometry_test {

using namespace vt;

namespace {
using GeometryBuiltins = CBuiltinTest;
} // namespace

TEST_F(GeometryBuiltins, DistancesDirectionsComponents)
{
    EXPECT_EQ(Num("point_distance", {R(0), R(0), R(3), R(4)}), 5);
    // The result passes through single precision: 0.1 comes back as the nearest float, widened to
    // double.
    EXPECT_EQ(Num("point_distance", {R(0), R(0), R(0.1), R(0)}), 0.10000000149011612);
    EXPECT_EQ(Num("point_distance_3d", {R(0), R(0), R(0), R(2), R(3), R(6)}), 7);
    // Angles run counter-clockwise while y grows downwards, so the step (1, 1) points to 315 and
    // (1, -1) to 45. Two equal points give 0.
    const std::pair<std::array<double, 4>, double> directions[] = {
        {{0, 0, 1, 1}, 315}, {{0, 0, 1, -1}, 45}, {{5, 5, 5, 5}, 0}, {{0, 0, 0, 10}, 270}, {{0, 0, 0, -10}, 90},
        {{0, 0, -1, 0}, 180},
    };
    for (auto [p, expected] : directions)
        EXPECT_EQ(Num("point_direction", {R(p[0]), R(p[1]), R(p[2]), R(p[3])}), expected);
    EXPECT_EQ(Num("lengthdir_x", {R(1), R(60)}), 0.4999999701976776);
    EXPECT_EQ(Num("lengthdir_x", {R(3), R(0)}), 3);
    // A cosine taken from a rounded pi leaves a tiny residue at 90 degrees, so an exact 0 means it
    // is rounded away, while the small error at 60 degrees above is kept.
    EXPECT_EQ(Num("lengthdir_x", {R(10), R(90)}), 0);
    EXPECT_EQ(Num("lengthdir_y", {R(10), R(90)}), -10);
}

TEST_F(GeometryBuiltins, DotProductsAndAngleDifference)
{
    EXPECT_EQ(Num("dot_product", {R(1), R(2), R(3), R(4)}), 11);
    EXPECT_EQ(Num("dot_product_3d", {R(1), R(2), R(3), R(4), R(5), R(6)}), 32);
    EXPECT_EQ(Num("dot_product_normalised", {R(2), R(0), R(0), R(5)}), 0);
    EXPECT_EQ(Num("dot_product_normalized", {R(2), R(0), R(7), R(0)}), 1);
    EXPECT_EQ(Num("dot_product_3d_normalised", {R(0), R(0), R(2), R(0), R(0), R(-3)}), -1);
    // The first angle minus the second, brought into one turn around zero: 350 - 10 = 340 becomes
    // -20. A half turn comes out as -180, not 180.
    const std::tuple<double, double, double> angles[] = {
        {350, 10, -20}, {10, 350, 20}, {0, 720, 0}, {-170, 170, 20}, {180, 0, -180},
    };
    for (auto [a, b, expected] : angles) EXPECT_EQ(Num("angle_difference", {R(a), R(b)}), expected) << a << " " << b;
}

TEST_F(GeometryBuiltins, PointTests)
{
    EXPECT_EQ(Num("point_in_rectangle", {R(10), R(10), R(10), R(10), R(20), R(20)}), 1);
    // The corners are not sorted: with the larger one first, even a point in the middle is
    // outside.
    EXPECT_EQ(Num("point_in_rectangle", {R(15), R(15), R(20), R(20), R(10), R(10)}), 0);
    // 3 * 3 + 4 * 4 equals 5 * 5, so a point exactly on the circle counts as inside.
    EXPECT_EQ(Num("point_in_circle", {R(3), R(4), R(0), R(0), R(5)}), 1);
    EXPECT_EQ(Num("point_in_circle", {R(3), R(4.1), R(0), R(0), R(5)}), 0);
    EXPECT_EQ(Num("point_in_triangle", {R(1), R(1), R(0), R(0), R(10), R(0), R(0), R(10)}), 1);
    EXPECT_EQ(Num("point_in_triangle", {R(0), R(5), R(0), R(0), R(10), R(0), R(0), R(10)}), 1);  // first vertex's edge
    EXPECT_EQ(Num("point_in_triangle", {R(5), R(5), R(0), R(0), R(10), R(0), R(0), R(10)}), 0);  // far edge
    EXPECT_EQ(Num("point_in_triangle", {R(20), R(1), R(0), R(0), R(10), R(0), R(0), R(10)}), 0);
}

TEST_F(GeometryBuiltins, RectangleTests)
{
    // Source rectangle first, destination second. The answer is 0 for no contact, 1 for a source
    // wholly inside and 2 for an overlap.
    auto RR = [&](std::array<double, 8> v) {
        std::vector<RValue> a;
        for (double d : v) a.push_back(R(d));
        return Num("rectangle_in_rectangle", a);
    };
    // Sharing the single corner (10, 10) is already an overlap.
    EXPECT_EQ(RR({0, 0, 10, 10, 10, 10, 20, 20}), 2);
    EXPECT_EQ(RR({2, 2, 3, 3, 0, 0, 5, 5}), 1);
    // Here swapped corners are accepted, unlike in point_in_rectangle, and a source equal to the
    // destination counts as inside.
    EXPECT_EQ(RR({5, 5, 0, 0, 0, 0, 5, 5}), 1);
    EXPECT_EQ(RR({0, 0, 1, 1, 2, 2, 3, 3}), 0);
    EXPECT_EQ(RR({-5, -5, 50, 50, 0, 0, 5, 5}), 2);  // destination inside the source

    // A triangle wholly inside the rectangle gives 0, whereas a rectangle inside the source gave 2
    // above.
    EXPECT_EQ(Num("rectangle_in_triangle", {R(0), R(0), R(100), R(100), R(40), R(40), R(50), R(40), R(40), R(50)}), 0);
    EXPECT_EQ(Num("rectangle_in_triangle", {R(1), R(1), R(2), R(2), R(0), R(0), R(10), R(0), R(0), R(10)}), 1);
    // The corner (4, 4) is inside because 4 + 4 is less than 10; (8, 8) is not, so the two
    // overlap.
    EXPECT_EQ(Num("rectangle_in_triangle", {R(4), R(4), R(8), R(8), R(0), R(0), R(10), R(0), R(0), R(10)}), 2);

    EXPECT_EQ(Num("rectangle_in_circle", {R(-1), R(-1), R(1), R(1), R(0), R(0), R(10)}), 1);
    // The corners are about 1.41 from the centre, outside the radius of 1, yet the circle lies
    // within the rectangle, so this is an overlap.
    EXPECT_EQ(Num("rectangle_in_circle", {R(-1), R(-1), R(1), R(1), R(0), R(0), R(1)}), 2);
    EXPECT_EQ(Num("rectangle_in_circle", {R(5), R(5), R(6), R(6), R(0), R(0), R(1)}), 0);
}

TEST(Geometry, TestsAreRegisteredWithFlagOne)
{
    // The count and the positions below hold only if registration starts from an empty table.
    Code_Function_Free();
    Function_Geometry_RegisterTests();
    ASSERT_EQ(Builtin_GetCount(), 6);
    EXPECT_STREQ(Builtin_GetEntry(0)->name, "point_in_rectangle");
    EXPECT_EQ(Builtin_GetEntry(4)->argumentCount, 10);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Builtin_GetEntry(i)->flag, 1);
    Code_Function_Free();
}

}  // namespace Function_Geometry_test
