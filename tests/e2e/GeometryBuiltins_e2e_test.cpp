// The geometry builtins as a game meets them: distances, directions, dot
// products, angle differences and the point and rectangle tests, called by
// a written game with ordinary and edge arguments (zero-length vectors,
// bounds given backwards, points on an edge); every answer is printed as it
// is and with 17 decimals.
#include <limits>

#include "e2e/BuiltinCalls.h"

namespace GeometryBuiltins_e2e_test {

using namespace archive;

namespace {

// Builds one written game that calls geometry builtins over tables of arguments, runs it once and
// compares its whole print with a fixed text. Each row becomes script calls through Show, and each
// call adds two lines to the print: the plain answer and the one with 17 decimals. Nothing is
// checked on the way, so the order of tables, rows and calls is the order of the expected text.
// The call with a wrong argument type ends the game and therefore has to come last.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Inherits the call builder, so a test can mix Show with the plain Text, Nums, Call and Print
// steps on one object.
struct CGeometryCalls : CBuiltinCalls {

    // Prints name(args) as it is and with 17 decimals.
    CGeometryCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // With 17 decimals the rounding of the arithmetic shows: the normalised product that
        // prints as 1.00 is 0.99999992993576681 underneath. NaN and inf come out as
        // 0.00000000000000000 in this form, so the plain line is the one that tells them apart
        // from zero.
        ShowWithDecimals(name, args, 17);
        // Returns the derived type; a reference to the base would end the chain, as Show is not
        // known there.
        return *this;
    }
};

} // namespace

TEST(GeometryBuiltinsRun, MeasuresAndTestsAnswerAsBefore)
{
    CGeometryCalls k;
    // The expected text starts after this mark, which keeps the start-up output of the run out of
    // the comparison.
    k.Text("@mark").Print();
    // Rows are x1, y1, x2, y2. From (0,0) to (3,4) the distance is 5 and the direction 306.87,
    // since y grows downwards and angles turn the other way. A zero vector has no normalised
    // product and prints NaN. Between -1e20 and 1e20 the squared distance 4e40 is beyond single
    // precision, hence inf. The infinite x answers like a 0: distance 1, direction 270.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {0, 0, 3, 4}, {1.5, -2.25, 1.5, -2.25}, {0.1, 0.2, 0.3, 0.4}, {-1e20, 0, 1e20, 0}, {0, 0, kInf, 1}}) {
        k.Show("point_distance", p).Show("point_direction", p).Show("dot_product", p);
        k.Show("dot_product_normalised", p).Show("dot_product_normalized", p);
    }
    // Rows are two points of three coordinates. (1,2,2) lies 3 from the origin, and equal points
    // (1,2,3) give distance 0 but a dot product of 14.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {0, 0, 0, 1, 2, 2}, {1, 2, 3, 1, 2, 3}, {0.1, -0.7, 3.3, 2.5, 1e-3, -9}, {0, 0, 0, 0, 0, 0}}) {
        k.Show("point_distance_3d", p).Show("dot_product_3d", p);
        k.Show("dot_product_3d_normalised", p).Show("dot_product_3d_normalized", p);
    }
    // Pairs of length and direction. The y part is negative for 90 degrees (10 gives -10), and a
    // negative length points the other way: -3.5 at 180 gives x 3.50. Directions beyond a full
    // turn wrap, as 720.5 does.
    for (const auto& [l, d] : std::vector<std::pair<double, double>>{
             {10, 0}, {10, 90}, {10, 45}, {-3.5, 180}, {1, 33.3}, {1e6, 720.5}, {2, -30}}) {
        k.Show("lengthdir_x", {l, d}).Show("lengthdir_y", {l, d});
    }
    // The answer is the first angle minus the second, wrapped into -180 up to but not including
    // 180, so both orders of 0 and 180 give -180. For 1e9 and 3 the answer is -80, not -83: single
    // precision steps by 64 at that size, so the 3 is lost.
    for (const auto& [a, b] : std::vector<std::pair<double, double>>{
             {10, 350}, {350, 10}, {0, 180}, {180, 0}, {-720.25, 45}, {1e9, 3}, {90.5, 90.5}}) {
        k.Show("angle_difference", {a, b});
    }
    // A point on the corner (10,10) counts as inside. Bounds given backwards match nothing, so
    // (5,5) in 10,10,0,0 gives 0.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {5, 5, 0, 0, 10, 10}, {10, 10, 0, 0, 10, 10}, {5, 5, 10, 10, 0, 0}, {-1, 5, 0, 0, 10, 10}})
        k.Show("point_in_rectangle", p);
    // The point (5,5) lies on the slanted edge and counts as outside, unlike an edge of the
    // rectangle test. The winding of the corners does not matter, and a triangle shrunk to one
    // point holds nothing.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {1, 1, 0, 0, 10, 0, 0, 10}, {6, 6, 0, 0, 10, 0, 0, 10}, {5, 5, 0, 0, 10, 0, 0, 10},
             {1, 1, 0, 0, 0, 10, 10, 0}, {0, 0, 0, 0, 0, 0, 0, 0}})
        k.Show("point_in_triangle", p);
    // The rim belongs to the circle: (3,4) is exactly 5 away and gives 1, while 4.001 gives 0.
    // Radius 0 still holds its centre; radius -1 does not hold (1,1).
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {3, 4, 0, 0, 5}, {3, 4.001, 0, 0, 5}, {0, 0, 0, 0, 0}, {1, 1, 0, 0, -1}})
        k.Show("point_in_circle", p);
    // Answers are 0 for apart, 1 for wholly inside and 2 for overlapping in part. Backward bounds
    // are accepted here, and touching at the corner (10,10) gives 2.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {1, 1, 2, 2, 0, 0, 10, 10}, {5, 5, 15, 15, 0, 0, 10, 10}, {20, 20, 30, 30, 0, 0, 10, 10},
             {2, 2, 1, 1, 10, 10, 0, 0}, {10, 10, 20, 20, 0, 0, 10, 10}})
        k.Show("rectangle_in_rectangle", p);
    // The same three answers as for rectangles: 4,4,8,8 has its near corner inside and the far one
    // outside, which gives 2.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, {4, 4, 8, 8, 0, 0, 10, 0, 0, 10},
             {20, 20, 30, 30, 0, 0, 10, 0, 0, 10}, {2, 2, 1, 1, 0, 0, 0, 10, 10, 0}})
        k.Show("rectangle_in_triangle", p);
    // The last row is a rectangle of no size on the rim, at distance 5 from the centre, and counts
    // as wholly inside.
    for (const std::vector<double>& p : std::vector<std::vector<double>>{
             {-1, -1, 1, 1, 0, 0, 5}, {0, 0, 10, 10, 0, 0, 5}, {20, 20, 30, 30, 0, 0, 5}, {1, 1, -1, -1, 0, 0, 5},
             {3, 4, 3, 4, 0, 0, 5}})
        k.Show("rectangle_in_circle", p);
    // Pushes run from the last argument to the first, while Nums keeps its own list in argument
    // order. The text pushed first is therefore argument 4, the one named in the message.
    k.Text("x").Nums({0, 0, 0}).Call("point_distance", 4).Print();  // numbers only: reported
    // The text ends with the FATAL ERROR block, as the failing call does not return and its Print
    // adds no line.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "5\n5.00000000000000000\n306.87\n306.86990356445312500\n0\n0.00000000000000000\nNaN\n"
              "0.00000000000000000\nNaN\n0.00000000000000000\n0\n0.00000000000000000\n0\n0.00000000000000000\n"
              "7.31\n7.31250000000000000\n1.00\n0.99999992993576681\n1.00\n0.99999992993576681\n0.28\n"
              "0.28284272551536560\n315\n315.00000000000000000\n0.11\n0.11000000000000001\n0.98\n"
              "0.98386995786618159\n0.98\n0.98386995786618159\ninf\n0.00000000000000000\n0\n"
              "-0.00000000000000000\n-10000000000000000303786028427003666890752.00\n"
              "-10000000000000000303786028427003666890752.00000000000000000\n0\n-0.00000000000000000\n0\n"
              "-0.00000000000000000\n1\n1.00000000000000000\n270\n270.00000000000000000\n0\n"
              "0.00000000000000000\nNaN\n0.00000000000000000\nNaN\n0.00000000000000000\n3\n"
              "3.00000000000000000\n0\n0.00000000000000000\nNaN\n0.00000000000000000\nNaN\n"
              "0.00000000000000000\n0\n0.00000000000000000\n14\n14.00000000000000000\n1.00\n"
              "0.99999994188419739\n1.00\n0.99999994188419739\n12.55\n12.55154991149902344\n-29.45\n"
              "-29.45069999999999766\n-0.93\n-0.93422408766947496\n-0.93\n-0.93422408766947496\n0\n"
              "0.00000000000000000\n0\n0.00000000000000000\nNaN\n0.00000000000000000\nNaN\n"
              "0.00000000000000000\n10\n10.00000000000000000\n0\n-0.00000000000000000\n0\n"
              "-0.00000000000000000\n-10\n-10.00000000000000000\n7.07\n7.07106781005859375\n-7.07\n"
              "-7.07106781005859375\n3.50\n3.50000000000000000\n0\n-0.00000000000000000\n0.84\n"
              "0.83580738306045532\n-0.55\n-0.54902279376983643\n999961.94\n999961.93750000000000000\n"
              "-8727.31\n-8727.31347656250000000\n1.73\n1.73205077648162842\n1\n1.00000000000000000\n20\n"
              "20.00000000000000000\n-20\n-20.00000000000000000\n-180\n-180.00000000000000000\n-180\n"
              "-180.00000000000000000\n-45.25\n-45.25000000000000000\n-80\n-80.00000000000000000\n0\n"
              "0.00000000000000000\n1\n1.00000000000000000\n1\n1.00000000000000000\n0\n0.00000000000000000\n0\n"
              "0.00000000000000000\n1\n1.00000000000000000\n0\n0.00000000000000000\n0\n0.00000000000000000\n1\n"
              "1.00000000000000000\n0\n0.00000000000000000\n1\n1.00000000000000000\n0\n0.00000000000000000\n1\n"
              "1.00000000000000000\n0\n0.00000000000000000\n1\n1.00000000000000000\n2\n2.00000000000000000\n0\n"
              "0.00000000000000000\n1\n1.00000000000000000\n2\n2.00000000000000000\n1\n1.00000000000000000\n2\n"
              "2.00000000000000000\n0\n0.00000000000000000\n1\n1.00000000000000000\n1\n1.00000000000000000\n2\n"
              "2.00000000000000000\n0\n0.00000000000000000\n1\n1.00000000000000000\n1\n1.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "point_distance argument 4 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace GeometryBuiltins_e2e_test
