// The path resource builtins as a game meets them: a written game adds
// paths, builds their points, reads them back, changes their shape, copies,
// appends, assigns and deletes them, and calls every builtin on a path that
// does not exist; every answer is printed with 17 decimals.
#include "e2e/BuiltinCalls.h"

namespace PathBuiltins_e2e_test {

using namespace archive;

namespace {

// Queues path calls for the game to run. Its methods return the derived type, so Show, Do and
// Points can be chained in one statement, and the order of the chain is the order of the printed
// lines.
struct CPathCalls : CBuiltinCalls {
    // Calls a builtin that answers with a number and prints the answer through string_format, so
    // that small differences a plain print would round away still show.
    CPathCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        // These go in before the builtin's own arguments because the last argument is pushed
        // first. The builtin's answer then lands on top of them and completes
        // string_format(answer, 0, 17): no padding, 17 decimals.
        Nums({0, 17});
        Nums(args);
        Call(name, uint16_t(args.size()));
        Call("string_format", 3);
        Print();
        return *this;
    }
    // For calls whose answer does not matter here. The answer is dropped so that it is not left on
    // the stack for the next call.
    CPathCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // Every point's position and speed, and the path's length and shape.
    CPathCalls& Points(double path)
    {
        Show("path_get_number", {path}).Show("path_get_length", {path});
        // The indexes are fixed, not taken from the point count. A path of three points therefore
        // also prints the outside point 0, 0, 1, and a path of six shows its last two points only
        // through the count and length.
        for (double i : {0, 1, 2, 3})
            Show("path_get_point_x", {path, i}).Show("path_get_point_y", {path, i}).Show("path_get_point_speed", {path, i});
        return *this;
    }
};

} // namespace

// A closed smooth square curves around all four corners, its first one
// too: at precision 1 each corner gives one curve point, 12.5 pixels in from
// both of its sides, and the path runs 75 pixels from one to the next.
// A point index outside the path reads the fixed point (0, 0) of speed 1.
TEST(PathBuiltinsRun, ClosedSmoothSquareAndPointsOutside)
{
    CPathCalls k;
    // Printed ahead of the answers, so that the compared text starts with the first answer and not
    // with anything the run prints earlier.
    k.Text("@mark").Print();
    k.Do("path_add", {});
    for (const auto& [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {100, 0}, {100, 100}, {0, 100}})
        k.Do("path_add_point", {0, x, y, 100});
    // The order of the three setters does not matter to the answers, as nothing is read until all
    // are set. Kind 1 is the smooth kind.
    k.Do("path_set_kind", {0, 1}).Do("path_set_closed", {0, 1}).Do("path_set_precision", {0, 1});
    // Printed as show_debug_message prints a number (two decimals where
    // there is a fraction).
    const auto show = [&k](const std::string& name, const std::vector<double>& args) {
        // A plain print is enough here, since the expected values are whole or end in .5. The
        // lambda returns nothing, so its calls are joined with commas below instead of being
        // chained.
        k.Nums(args).Call(name, uint16_t(args.size())).Print();
    };
    // Four runs of 75 pixels make 300. The 87.5 of the corner at (100, 0) is 50/4 + 100/2 + 100/4,
    // the middle of a quadratic curve from the midpoint of one side to the midpoint of the next.
    show("path_get_length", {0});
    // Quarter steps of a length of 300 land exactly on the four curve points. Position 0 is the
    // one at the second corner, (87.5, 12.5), not the one at the first point added, and position 1
    // comes back to it.
    for (double at : {0.0, 0.25, 0.5, 0.75, 1.0}) show("path_get_x", {0, at}), show("path_get_y", {0, at});
    // Index 4 is the first one past the four points. It does not wrap round to point 0, although
    // the path is closed.
    for (double i : {-1, 4, 99})
        show("path_get_point_x", {0, i}), show("path_get_point_y", {0, i}), show("path_get_point_speed", {0, i});
    EXPECT_EQ(PrintedBetweenMarks(k), "300\n"
                                      "87.50\n12.50\n87.50\n87.50\n12.50\n87.50\n12.50\n12.50\n87.50\n12.50\n"
                                      "0\n0\n1\n0\n0\n1\n0\n0\n1\n");
}

// Takes three paths through one long run: path 0 is built by hand, path 1 is a copy that gets
// edited, and path 2 is filled by assignment. Later answers depend on the earlier edits, so a step
// added or moved changes the expected text after it.
TEST(PathBuiltinsRun, PathsAnswerAsBefore)
{
    CPathCalls k;
    k.Text("@mark").Print();
    k.Show("path_add", {});
    // An L of two 100-pixel legs. The new path is closed by default, so its length also counts the
    // way back: 100 + 100 + 141.42 = 341.42.
    k.Do("path_add_point", {0, 0, 0, 100}).Do("path_add_point", {0, 100, 0, 50}).Do("path_add_point", {0, 100, 100, 100});
    k.Points(0);
    // Positions below 0 and above 1 answer as the ends do. At 0.3 the path has run 102.43 pixels,
    // 2.43 into the second leg: y is 2.43 and the speed, blended from 50 towards 100, is 51.21.
    for (double at : {-0.25, 0.0, 0.3, 0.5, 1.0, 1.5}) {
        k.Show("path_get_x", {0, at}).Show("path_get_y", {0, at}).Show("path_get_speed", {0, at});
    }
    // The two answers stand in the same ratio as the second arguments: 816.18 for 2 is four times
    // the 204.04 for 0.5.
    k.Show("path_get_time", {0, 2}).Show("path_get_time", {0, 0.5});
    k.Show("path_get_kind", {0}).Show("path_get_closed", {0}).Show("path_get_precision", {0});
    // Rounding the corners shortens the path from 341.42 to 235.07, and a quarter of the way along
    // is no longer on a straight leg.
    k.Do("path_set_kind", {0, 1}).Do("path_set_closed", {0, 1}).Do("path_set_precision", {0, 8});
    k.Show("path_get_kind", {0}).Show("path_get_closed", {0}).Show("path_get_precision", {0});
    k.Show("path_get_length", {0}).Show("path_get_x", {0, 0.25}).Show("path_get_y", {0, 0.25});
    // Back to straight lines, and open from here on, which the copies below take over. Precision
    // 99 reads back as 8, the value set before, so this shows that 99 is not stored but not
    // whether it was limited or ignored.
    k.Do("path_set_kind", {0, 0}).Do("path_set_closed", {0, 0}).Do("path_set_precision", {0, 99});
    k.Show("path_get_kind", {0}).Show("path_get_closed", {0}).Show("path_get_precision", {0});
    for (double p : {0, 1, 9, -1}) k.Show("path_exists", {p});
    // Names are strings, so they are printed directly and not through string_format. The name of
    // an added path ends in its id, and a missing path's name prints as <undefined>.
    k.Nums({0}).Call("path_get_name", 1).Print().Nums({0}).Call("path_name", 1).Print();
    k.Nums({9}).Call("path_get_name", 1).Print();

    // The copy gets id 1. Duplicating a missing path prints a report and then answers 0, which is
    // also the id of a real path. The report is not fatal, so the run goes on.
    k.Show("path_duplicate", {0}).Show("path_duplicate", {9});
    k.Nums({1}).Call("path_get_name", 1).Print();
    // Path 1 becomes (5, 5), (50, 50), (100, 0), (100, 100). Its length is 63.64 + 70.71 + 100 =
    // 234.35, with no way back because the copy is open too.
    k.Do("path_insert_point", {1, 1, 50, 50, 10}).Do("path_change_point", {1, 0, 5, 5, 20});
    // Index 9 is outside the four points: both calls are ignored without a report, and the count
    // stays 4.
    k.Do("path_insert_point", {1, 9, 1, 1, 1}).Do("path_change_point", {1, 9, 2, 2, 2});
    k.Points(1);
    // Removes (100, 0), which leaves three points on one diagonal and a length of 134.35. Deleting
    // index 9 changes nothing.
    k.Do("path_delete_point", {1, 2}).Do("path_delete_point", {1, 9}).Points(1);
    // Speeds travel with their points: the first is now (100, 100) with speed 100, the last (5, 5)
    // with speed 20.
    k.Do("path_reverse", {1}).Points(1);
    // Mirrors x about the middle of the path's extent, 52.5, so x becomes 105 - x: 100 turns into
    // 5 and 50 into 55. Doing it about x = 0 would give negative values.
    k.Do("path_mirror", {1}).Points(1);
    // The same for y about its own middle, also 52.5, which puts the points back on the falling
    // diagonal.
    k.Do("path_flip", {1}).Points(1);
    // Turns counterclockwise on screen about (52.5, 52.5): (5, 5) goes to (5, 100). As the points
    // lie on a diagonal through that centre, the answers equal those printed after the mirror.
    k.Do("path_rotate", {1, 90}).Points(1);
    // Scales about the same centre: x = 5 becomes 52.5 - 47.5 × 2 = -42.5, and y = 100 becomes
    // 52.5 + 47.5 × 0.5 = 76.25.
    k.Do("path_rescale", {1, 2, 0.5}).Points(1);
    k.Do("path_shift", {1, 10, -10}).Points(1);
    // The appended points keep their own coordinates, so the length gains the jump from (157.5,
    // 18.75) to (0, 0) as well: 195.85 + 158.61 + 200 = 554.46.
    k.Do("path_append", {1, 0}).Points(1).Show("path_get_number", {1});
    // A missing target and a missing source give differently worded reports, so both are tried.
    k.Do("path_append", {9, 0}).Do("path_append", {1, 9});

    k.Show("path_add", {});
    // Assignment copies the shape along with the points: the length is 200, as for the open path
    // 0, where a closed one would give 341.42. The points also show that editing path 1 left path
    // 0 alone.
    k.Do("path_assign", {2, 0}).Points(2);
    // Unlike appending, both cases give the same report, so the expected text holds it twice.
    k.Do("path_assign", {9, 0}).Do("path_assign", {2, 9});
    // Clearing empties the path but does not delete it: count and length read 0 and every index
    // gives the outside point, not the -1 of a missing path.
    k.Do("path_clear_points", {2}).Points(2);
    // The first delete answers 1. The second finds no path, prints a report and answers 0.
    k.Show("path_delete", {2}).Show("path_delete", {2}).Show("path_exists", {2});

    // A path that does not exist: getters answer their default, setters do nothing.
    k.Do("path_set_kind", {9, 1}).Do("path_set_closed", {9, 1}).Do("path_set_precision", {9, 2});
    // None of these setters prints a report, unlike duplicate, append, assign and delete, so the
    // expected text goes straight on to the getters.
    k.Do("path_add_point", {9, 1, 1, 1}).Do("path_insert_point", {9, 0, 1, 1, 1}).Do("path_change_point", {9, 0, 1, 1, 1});
    k.Do("path_delete_point", {9, 0}).Do("path_clear_points", {9}).Do("path_reverse", {9}).Do("path_mirror", {9});
    k.Do("path_flip", {9}).Do("path_rotate", {9, 10}).Do("path_rescale", {9, 2, 2}).Do("path_shift", {9, 1, 1});
    // The default is -1, even for a point's speed, with one exception: path_get_closed answers 0.
    k.Points(9).Show("path_get_time", {9, 1}).Show("path_get_kind", {9}).Show("path_get_closed", {9});
    k.Show("path_get_precision", {9}).Show("path_get_x", {9, 0.5}).Show("path_get_y", {9, 0.5});
    k.Show("path_get_speed", {9, 0.5}).Show("path_get_point_x", {-1, 0});

    // Must stay the last call: its report is headed FATAL ERROR, and the expected text ends with
    // it, without a line from the Print.
    k.Text("x").Nums({0}).Call("path_get_x", 2).Print();  // a number only: reported
    // Compares the whole output as one text, error reports included. The long fractions are
    // single-precision values written out: 341.421356237 is held as 341.421356201171875, so path
    // arithmetic done in double precision would not match.
    EXPECT_EQ(PrintedBetweenMarks(k),
              "0.00000000000000000\n3.00000000000000000\n341.42135620117187500\n0.00000000000000000\n"
              "0.00000000000000000\n100.00000000000000000\n100.00000000000000000\n0.00000000000000000\n"
              "50.00000000000000000\n100.00000000000000000\n100.00000000000000000\n100.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n100.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "100.00000000000000000\n100.00000000000000000\n2.42641448974609375\n51.21320724487304688\n"
              "100.00000000000000000\n70.71067810058593750\n85.35533905029296875\n0.00000000000000000\n"
              "0.00000000000000000\n100.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "100.00000000000000000\n816.17602539062500000\n204.04400634765625000\n0.00000000000000000\n"
              "1.00000000000000000\n4.00000000000000000\n1.00000000000000000\n1.00000000000000000\n"
              "8.00000000000000000\n235.07359313964843750\n97.70127868652343750\n30.88577461242675781\n"
              "0.00000000000000000\n0.00000000000000000\n8.00000000000000000\n1.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n__newpath0\n__newpath0\n<undefined>\n"
              "1.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to duplicate non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0.00000000000000000\n__newpath1\n4.00000000000000000\n234.35028076171875000\n5.00000000000000000\n"
              "5.00000000000000000\n20.00000000000000000\n50.00000000000000000\n50.00000000000000000\n"
              "10.00000000000000000\n100.00000000000000000\n0.00000000000000000\n50.00000000000000000\n"
              "100.00000000000000000\n100.00000000000000000\n100.00000000000000000\n3.00000000000000000\n"
              "134.35028076171875000\n5.00000000000000000\n5.00000000000000000\n20.00000000000000000\n"
              "50.00000000000000000\n50.00000000000000000\n10.00000000000000000\n100.00000000000000000\n"
              "100.00000000000000000\n100.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "1.00000000000000000\n3.00000000000000000\n134.35028076171875000\n100.00000000000000000\n"
              "100.00000000000000000\n100.00000000000000000\n50.00000000000000000\n50.00000000000000000\n"
              "10.00000000000000000\n5.00000000000000000\n5.00000000000000000\n20.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n3.00000000000000000\n"
              "134.35028076171875000\n5.00000000000000000\n100.00000000000000000\n100.00000000000000000\n"
              "55.00000000000000000\n50.00000000000000000\n10.00000000000000000\n100.00000000000000000\n"
              "5.00000000000000000\n20.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "1.00000000000000000\n3.00000000000000000\n134.35028076171875000\n5.00000000000000000\n"
              "5.00000000000000000\n100.00000000000000000\n55.00000000000000000\n55.00000000000000000\n"
              "10.00000000000000000\n100.00000000000000000\n100.00000000000000000\n20.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n3.00000000000000000\n"
              "134.35028076171875000\n5.00000000000000000\n100.00000000000000000\n100.00000000000000000\n"
              "55.00000000000000000\n50.00000000000000000\n10.00000000000000000\n100.00000000000000000\n"
              "5.00000000000000000\n20.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "1.00000000000000000\n3.00000000000000000\n195.84751892089843750\n-42.50000000000000000\n"
              "76.25000000000000000\n100.00000000000000000\n57.50000000000000000\n51.25000000000000000\n"
              "10.00000000000000000\n147.50000000000000000\n28.75000000000000000\n20.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n3.00000000000000000\n"
              "195.84751892089843750\n-32.50000000000000000\n66.25000000000000000\n100.00000000000000000\n"
              "67.50000000000000000\n41.25000000000000000\n10.00000000000000000\n157.50000000000000000\n"
              "18.75000000000000000\n20.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "1.00000000000000000\n6.00000000000000000\n554.45965576171875000\n-32.50000000000000000\n"
              "66.25000000000000000\n100.00000000000000000\n67.50000000000000000\n41.25000000000000000\n"
              "10.00000000000000000\n157.50000000000000000\n18.75000000000000000\n20.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n100.00000000000000000\n6.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Appending to non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Appending a non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "2.00000000000000000\n3.00000000000000000\n200.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n100.00000000000000000\n100.00000000000000000\n0.00000000000000000\n"
              "50.00000000000000000\n100.00000000000000000\n100.00000000000000000\n100.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nError assigning a path.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\nError assigning a path.\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n0.00000000000000000\n"
              "1.00000000000000000\n0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n"
              "0.00000000000000000\n0.00000000000000000\n1.00000000000000000\n0.00000000000000000\n"
              "0.00000000000000000\n1.00000000000000000\n1.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to delete non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "0.00000000000000000\n0.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n"
              "-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n"
              "-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n"
              "-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n"
              "-1.00000000000000000\n-1.00000000000000000\n0.00000000000000000\n-1.00000000000000000\n"
              "-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n-1.00000000000000000\n"
              "ERROR!!! :: ############################################################################################\n"
              "FATAL ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "path_get_x argument 2 incorrect type (string) expecting a Number (ZuGF)\n"
              "at brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n");
}

} // namespace PathBuiltins_e2e_test
