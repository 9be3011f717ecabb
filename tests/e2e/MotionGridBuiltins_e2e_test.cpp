// The planning-grid builtins as a game meets them: a written game makes
// grids, forbids and frees cells and rectangles, reads cells inside and
// outside, finds paths (with and without diagonals, to a forbidden goal,
// into a missing path or grid), copies a grid into a ds_grid of the right and
// the wrong size, destroys a grid and uses its id again, and asks for sizes a
// grid cannot have; every answer is printed.
#include "e2e/BuiltinCalls.h"

namespace MotionGridBuiltins_e2e_test {

using namespace archive;

namespace {

// Wraps the inherited call helpers so that one builtin call fits on one line. Each helper returns
// the same object, so the calls of a chain run on one shared set of grids, paths and ds_grids, and
// their order decides which ids exist and what the cells hold.
struct CGridCalls : CBuiltinCalls {
    // Calls a builtin and prints its answer. The arguments go on before the call, and the count
    // passed is the length of the list, so a shorter list makes a call with arguments left out.
    CGridCalls& Show(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size()));
        Print();
        return *this;
    }
    // For calls whose answer does not matter: it is dropped where Show would print it. An error
    // raised by the call still lands in the printed text, as the failing mp_grid_to_ds_grid calls
    // below show.
    CGridCalls& Do(const std::string& name, const std::vector<double>& args)
    {
        Nums(args);
        Call(name, uint16_t(args.size())).Drop();
        return *this;
    }
    // Every cell of a grid of 4 x 3 cells, row by row, and one each side.
    CGridCalls& Cells(double grid)
    {
        // Rows -1 to 3 and columns -1 to 4 give 30 answers whatever the grid's size. An outside
        // cell answers -1, just as a forbidden one does, so a smaller grid merely shows a wider
        // border of -1.
        for (double v : {-1, 0, 1, 2, 3})
            for (double h : {-1, 0, 1, 2, 3, 4}) Show("mp_grid_get_cell", {grid, h, v});
        return *this;
    }
    // Prints the point count, then x and y of the first six points. The paths found below have 7
    // and 8 points, so their tails show in the count alone.
    CGridCalls& Points(double path)
    {
        Show("path_get_number", {path});
        for (double i : {0, 1, 2, 3, 4, 5}) Show("path_get_point_x", {path, i}).Show("path_get_point_y", {path, i});
        return *this;
    }
};

} // namespace

// All answers are compared as one long text, so adding, dropping or moving a printing call means
// changing the expected text at the same place. Later steps also rely on the ids handed out by
// earlier ones.
TEST(MotionGridBuiltinsRun, GridsAnswerAsBefore)
{
    CGridCalls k;
    // The mark opens the stretch of output that is compared; the expected text starts after it,
    // with the 0 that is the first grid's id.
    k.Text("@mark").Print();
    // 4 x 3 cells of 10 x 10 pixels from (5, 5).
    k.Show("mp_grid_create", {5, 5, 4, 3, 10, 10}).Cells(0);
    // Cells (9, 9) and (-1, 0) lie outside and are ignored without an error; of these three calls,
    // just the one for (1, 1) changes what Cells prints.
    k.Do("mp_grid_add_cell", {0, 1, 1}).Do("mp_grid_add_cell", {0, 9, 9}).Do("mp_grid_add_cell", {0, -1, 0});
    // Rectangles are given in pixels, not cells: x 36 to 44 gives (36 - 5) / 10 = 3 and (44 - 5) /
    // 10 = 3, and y 5 to 14 gives row 0, so the one cell (3, 0) becomes forbidden.
    k.Do("mp_grid_add_rectangle", {0, 36, 5, 44, 14}).Cells(0);
    k.Do("mp_grid_clear_cell", {0, 1, 1}).Do("mp_grid_clear_cell", {0, 4, 0});
    // The corners come in reverse order and still work: x 30 to 40 covers columns 2 and 3, and y 0
    // to 10 reaches row 0 although it starts above the grid's top at 5. With (1, 1) freed just
    // before, the whole grid is free again.
    k.Do("mp_grid_clear_rectangle", {0, 40, 10, 30, 0}).Cells(0);
    // A rectangle far larger than the grid is cut to it: all 12 cells turn forbidden, then
    // mp_grid_clear_all frees them.
    k.Do("mp_grid_add_rectangle", {0, 0, 0, 1000, 1000}).Cells(0).Do("mp_grid_clear_all", {0}).Cells(0);
    // Paths round a wall in column 1, rows 0 and 1.
    k.Do("mp_grid_add_rectangle", {0, 15, 5, 24, 24});
    k.Show("path_add", {});
    // Start and goal are the centres of cells (0, 0) and (3, 0). The route goes down to row 2,
    // under the wall, and takes a diagonal from (30, 30) to (40, 20), which makes 7 points. It
    // does not cut the wall's corner: it goes through (10, 30) and (20, 30).
    k.Show("mp_grid_path", {0, 0, 10, 10, 40, 10, 1}).Points(0);
    // Without diagonals the climb from (30, 30) goes by (30, 20), one point more: 8.
    k.Show("mp_grid_path", {0, 0, 10, 10, 40, 10, 0}).Points(0);
    // A failed search answers 0 and leaves the path as it was, so Points repeats the 8 points of
    // the previous call.
    k.Show("mp_grid_path", {0, 0, 10, 10, 20, 10, 1}).Points(0);  // goal in the wall
    k.Show("mp_grid_path", {0, 0, -50, 10, 40, 10, 1}).Points(0);  // start outside
    // A missing path prints an error and then 0, while the missing grid in the next call answers 0
    // with no error.
    k.Show("mp_grid_path", {0, 7, 10, 10, 40, 10, 1});             // no such path
    k.Show("mp_grid_path", {5, 0, 10, 10, 40, 10, 1});             // no such grid
    // Copies into ds_grids of the right and the wrong size.
    k.Show("ds_grid_create", {4, 3}).Show("ds_grid_create", {2, 2});
    // The copy keeps the cell values: column 1 reads -1 in rows 0 and 1, where the wall stands,
    // and the other cells read 0.
    k.Do("mp_grid_to_ds_grid", {0, 0});
    for (double v : {0, 1, 2})
        for (double h : {0, 1, 2, 3}) k.Show("ds_grid_get", {0, h, v});
    // The 2 x 2 ds_grid gets the error about sizes; a missing ds_grid and a missing grid share the
    // other message.
    k.Do("mp_grid_to_ds_grid", {0, 1}).Do("mp_grid_to_ds_grid", {0, 9}).Do("mp_grid_to_ds_grid", {9, 0});
    // With the destination left out, the call reports an invalid grid as well.
    k.Do("mp_grid_to_ds_grid", {0});
    // A second grid, a destroyed one and its id used again.
    k.Show("mp_grid_create", {0, 0, 2, 2, 1, 1}).Do("mp_grid_add_cell", {1, 1, 0}).Show("mp_grid_get_cell", {1, 1, 0});
    // Reading a destroyed grid gives -1, and destroying it a second time does nothing. The calls
    // up to the next mp_grid_create likewise leave no output for a missing grid.
    k.Do("mp_grid_destroy", {0}).Show("mp_grid_get_cell", {0, 0, 0}).Do("mp_grid_destroy", {0});
    k.Do("mp_grid_add_cell", {0, 0, 0}).Do("mp_grid_clear_all", {0}).Do("mp_grid_clear_cell", {0, 0, 0});
    k.Do("mp_grid_clear_rectangle", {0, 0, 0, 9, 9}).Do("mp_grid_add_rectangle", {0, 0, 0, 9, 9});
    k.Do("mp_grid_draw", {0}).Do("mp_grid_destroy", {-1}).Do("mp_grid_destroy", {99});
    // The new grid takes the freed id 0, although id 1 is still in use, and starts with all its 3
    // x 3 cells free.
    k.Show("mp_grid_create", {1, 1, 3, 3, 2, 2}).Cells(0).Show("mp_grid_get_cell", {-1, 0, 0});
    // Sizes a grid cannot have.
    for (const std::vector<double>& sizes : std::vector<std::vector<double>>{
             {0, 0, 0, 3, 1, 1}, {0, 0, 3, -1, 1, 1}, {0, 0, 3, 3, 0, 1}, {0, 0, 100000, 100000, 1, 1},
             {2147483000, 0, 1000, 1, 10, 1}})
        k.Show("mp_grid_create", sizes);
    // The last argument goes on first, so this reads backwards: left and top 0, 3 columns, 2 rows,
    // cells of 4 x 4. The answer is 2 because the five refused sizes above each gave an error and
    // -1 without using up an id. The last of those has its right edge at 2147483000 + 1000 * 10,
    // beyond a signed 32-bit integer.
    k.Nums({4, 4}).Text("2").Text("3").Nums({0, 0}).Call("mp_grid_create", 6).Print();  // texts as numbers
    k.Show("mp_grid_get_cell", {2, 1, 1}).Cells(2);
    // The potential settings, and the path builtins on a missing path.
    k.Do("mp_potential_settings", {30, 10, 3, 1});
    // Each of these four calls names the missing path 9, so each prints the error and then 0.
    k.Show("mp_linear_path", {9, 10, 10, 2, 0}).Show("mp_linear_path_object", {9, 10, 10, 2, 0});
    k.Show("mp_potential_path", {9, 10, 10, 2, 3, 0}).Show("mp_potential_path_object", {9, 10, 10, 2, 3, 0});
    // An error block stands before the answer of the call that raised it, because the answer is
    // printed after the call. The message about sizes that do not match ends in a space before its
    // line break, which has to stay for the texts to be equal.
    EXPECT_EQ(PrintedBetweenMarks(k), "0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n0\n-1\n-1\n0\n0\n0\n0\n-1\n-1\n0\n0\n0\n0\n-1\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n-1\n-1\n-1\n0\n-1\n0\n0\n-1\n-1\n0\n0\n0\n0\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n0\n-1\n-1\n0\n0\n0\n0\n-1\n-1\n0\n0\n"
              "0\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n0\n-1\n"
              "-1\n0\n0\n0\n0\n-1\n-1\n0\n0\n0\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n1\n7\n10\n10\n10\n20\n10\n30\n"
              "20\n30\n30\n30\n40\n20\n1\n8\n10\n10\n10\n20\n10\n30\n20\n30\n30\n30\n30\n20\n0\n8\n10\n10\n10\n20\n"
              "10\n30\n20\n30\n30\n30\n30\n20\n0\n8\n10\n10\n10\n20\n10\n30\n20\n30\n30\n30\n30\n20\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to assign to a non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "0\n0\n1\n0\n-1\n0\n0\n0\n-1\n0\n0\n0\n0\n0\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Error, grid sizes do not match (mp_grid_to_ds_grid) \nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Invalid source or destination grid\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Invalid source or destination grid\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Invalid source or destination grid\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n1\n"
              "-1\n-1\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n-1\n-1\n-1\n0\n0\n0\n-1\n-1\n-1\n0\n0\n0\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "mp_grid_create: grid sizes out of range\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "mp_grid_create: grid sizes out of range\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "mp_grid_create: grid sizes out of range\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "mp_grid_create: grid sizes out of range\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "mp_grid_create: grid sizes out of range\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n-1\n"
              "2\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n0\n0\n0\n-1\n-1\n-1\n0\n0\n0\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n-1\n"
              "-1\n-1\n-1\n-1\n-1\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to assign to a non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to assign to a non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to assign to a non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n"
              "ERROR!!! :: ############################################################################################\n"
              "ERROR in\naction number 1\nof Create Event\nfor object <undefined>:\n\n\n"
              "Trying to assign to a non-existing path.\nat brl_RoomCC_first_Create\n"
              "############################################################################################\n"
              "--------------------------------------------------------------------------------------------\n\n0\n");
}

} // namespace MotionGridBuiltins_e2e_test
