// Planning grids through their builtins: cells cleared and forbidden by
// cell, rectangle and instance, paths found by the wave (point lists
// compared), refused sizes and ids, and the copy into a ds_grid.
#include <array>
#include <string>

#include "Collision/CollisionFixture.h"
#include "DataStructures/DS_Table.h"
#include "DataStructures/DsGrid.h"
#include "DataStructures/DsIdTable.h"
#include "Debug/ErrorState.h"
#include "Motion/MotionGrid.h"
#include "Path/MotionPath.h"
#include "Path/Path.h"
#include "Path/Path_Table.h"

namespace MotionGrid_test {

using archive::ObjectDesc;

namespace {

// The values are positions in the object list that SetUp loads, so the enum and that list must
// change together.
enum : int32_t { kBlock = 0, kDiagonal = 1, kSolid = 2 };

// Equality is exact, with no tolerance. That works here because the expected points are whole
// numbers that a float holds exactly, and it lets EXPECT_EQ compare two whole vectors of points.
struct Pt {
    float x, y;
    bool operator==(const Pt&) const = default;
};

class MotionGrid : public CCollisionGame {
protected:
    void SetUp() override
    {
        // kSolid has the sprite of kBlock and differs only in its solid flag; kDiagonal has a
        // sprite of its own, for the test that tells pixels from boxes.
        LoadWithSprites({ObjectDesc{.name = "block", .sprite = 0}, ObjectDesc{.name = "diagonal", .sprite = 1},
                         ObjectDesc{.name = "solid", .sprite = 0, .solid = true}});
        // The tests search the last error text, so anything reported during loading is dropped
        // first.
        Error_ResetState();
    }
    void TearDown() override
    {
        // Grids and paths live in tables outside the fixture. The tests expect the first grid they
        // make to get id 0, which holds only if none is left over from the test before.
        Grid_FreeAll();
        Path_ResetAll();
        Error_ResetState();
        CCollisionGame::TearDown();
    }
    // The grid's cells, row by row: '.' free, '#' forbidden, digits other values.
    static std::string Picture(double grid, int32_t h, int32_t v)
    {
        // The size must be passed in and must match the grid: a cell outside it reads as -1 too
        // and would show up as '#'. A 2 x 2 grid with cell (1, 0) forbidden gives ".#/../".
        std::string s;
        for (int32_t y = 0; y < v; ++y) {
            for (int32_t x = 0; x < h; ++x) {
                const double c = Call("mp_grid_get_cell", nullptr, {grid, double(x), double(y)});
                // Only values from 0 to 9 come out as digits, which is enough to make a leftover
                // wave number stand out from '.' and '#'.
                s += c == 0 ? '.' : c == -1 ? '#' : char('0' + int(c));
            }
            s += '/';
        }
        return s;
    }
    // The path must exist, as the pointer from Path_Get is used unchecked.
    static std::vector<Pt> Points(int32_t path)
    {
        std::vector<Pt> out;
        const CMotionPath* p = Path_Get(path);
        for (int32_t i = 0; i < p->GetPointCount(); ++i) out.push_back({p->GetPoint(i).x, p->GetPoint(i).y});
        return out;
    }
};

} // namespace

TEST_F(MotionGrid, CellsAreClearedAndForbiddenByCellAndRectangle)
{
    // 5 x 3 cells of 10 x 8 pixels from (100, 50).
    const double g = Call("mp_grid_create", nullptr, {100, 50, 5, 3, 10, 8});
    // A first grid gets id 0, so 0 is a valid id and cannot serve as a sign of failure.
    ASSERT_EQ(g, 0);
    Call("mp_grid_add_cell", nullptr, {g, 0, 0});
    Call("mp_grid_add_cell", nullptr, {g, 5, 0});   // outside: nothing
    Call("mp_grid_add_cell", nullptr, {g, -1, 2});  // outside: nothing
    EXPECT_EQ(Picture(g, 5, 3), "#..../...../...../");
    // Corners in either order: x 111..129 is columns 1..2, y 57..65 rows 0..1.
    Call("mp_grid_add_rectangle", nullptr, {g, 129, 65, 111, 57});
    // Column (129 - 100) / 10 = 2.9 gives 2 and row (65 - 50) / 8 = 1.875 gives 1, both cut down
    // to whole cells. The corner cell set earlier stays forbidden, so row 0 shows three marks.
    EXPECT_EQ(Picture(g, 5, 3), "###../.##../...../");
    // Far outside the grid on every side: clamped to it, not written past it.
    Call("mp_grid_add_rectangle", nullptr, {g, 135, -100000, 2000000000, 2000000000});
    // x 135 lies in column (135 - 100) / 10 = 3.5, so 3. The other three sides are cut to column 4
    // and rows 0 and 2, which forbids columns 3..4 in all three rows.
    EXPECT_EQ(Picture(g, 5, 3), "#####/.####/...##/");
    // x 140..149 is column 4 alone and y 60 is row (60 - 50) / 8 = 1.25, so 1: a rectangle of no
    // height still clears the one cell it touches.
    Call("mp_grid_clear_rectangle", nullptr, {g, 140, 60, 149, 60});
    Call("mp_grid_clear_cell", nullptr, {g, 1, 0});
    EXPECT_EQ(Picture(g, 5, 3), "#.###/.###./...##/");
    // Outside the grid, and for a grid that does not exist, the answer is the same -1 as for a
    // forbidden cell, so a caller cannot tell these apart.
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {g, 5, 0}), -1);
    EXPECT_EQ(Call("mp_grid_get_cell", nullptr, {7, 0, 0}), -1);
    Call("mp_grid_clear_all", nullptr, {g});
    EXPECT_EQ(Picture(g, 5, 3), "...../...../...../");
}

TEST_F(MotionGrid, InstancesForbidTheirBoxOrTheirPixels)
{
    // Cells of 2 x 2 pixels over a 40 x 8 area.
    const double g = Call("mp_grid_create", nullptr, {0, 0, 20, 4, 2, 2});
    At(kDiagonal, 0, 0);     // pixels (0,0) (1,1) (2,2) (3,3)
    At(kSolid, 20, 0);       // box 20..35 x 0..15, clamped to the grid
    // Its box would cover x 6..21, which is columns 3..10. Columns 3..9 staying free in the last
    // picture shows that it was skipped.
    CInstance* gone = At(kBlock, 6, 0);
    gone->SetDeactivated(true);
    // With the last argument 1 the pixels count: (0,0) and (1,1) fall in cell (0,0), (2,2) and
    // (3,3) in cell (1,1), so only two cells are forbidden.
    Call("mp_grid_add_instances", nullptr, {g, kDiagonal, 1});
    EXPECT_EQ(Picture(g, 20, 4), "#.................../.#................../..................../..................../");
    Call("mp_grid_clear_all", nullptr, {g});
    // With 0 the whole box 0..3 counts, which also forbids the two cells that hold no pixel of the
    // sprite.
    Call("mp_grid_add_instances", nullptr, {g, kDiagonal, 0});
    EXPECT_EQ(Picture(g, 20, 4), "##................../##................../..................../..................../");
    Call("mp_grid_clear_all", nullptr, {g});
    Call("mp_grid_add_instances", nullptr, {g, -3, 0});  // every live instance; the deactivated one is skipped
    // The solid box spans x 20..35, so columns 10..17, and its rows 0..7 are cut to the grid's
    // four.
    EXPECT_EQ(Picture(g, 20, 4), "##........########../##........########../..........########../..........########../");
}

TEST_F(MotionGrid, PathsFollowTheWave)
{
    // A found path starts and ends at the exact points asked for, with cell centres only in
    // between. Round the wall, the cells (0,0) (0,1) (1,1) (2,1) (2,0) give (3,4) (5,15) (15,15)
    // (25,15) (27,6). Allowing diagonals changes nothing there, since each diagonal would pass the
    // forbidden cell.
    struct Case {
        const char* what;
        std::vector<std::array<double, 2>> forbidden;
        double xs, ys, xg, yg;
        bool diagonal;
        double result;
        std::vector<Pt> points;  // empty: the path keeps its marker point
    };
    // 3 x 3 cells of 10 pixels from (0, 0); centres at 5, 15, 25.
    const std::vector<Case> cases = {
        {"one cell", {}, 2, 3, 8, 7, false, 1, {{2, 3}, {8, 7}}},
        {"round a wall, straight", {{1, 0}}, 3, 4, 27, 6, false, 1, {{3, 4}, {5, 15}, {15, 15}, {25, 15}, {27, 6}}},
        {"round a wall, diagonals allowed", {{1, 0}}, 3, 4, 27, 6, true, 1,
         {{3, 4}, {5, 15}, {15, 15}, {25, 15}, {27, 6}}},
        {"open, straight: left before up on the way back", {}, 1, 1, 29, 29, false, 1,
         {{1, 1}, {5, 15}, {5, 25}, {15, 25}, {29, 29}}},
        {"open, diagonals", {}, 1, 1, 29, 29, true, 1, {{1, 1}, {15, 15}, {29, 29}}},
        {"no diagonal past a forbidden cell", {{1, 0}}, 1, 1, 11, 11, true, 1, {{1, 1}, {5, 15}, {11, 11}}},
        {"goal enclosed", {{1, 2}, {2, 1}, {1, 1}}, 1, 1, 25, 25, true, 0, {}},
        {"goal in a forbidden cell", {{2, 2}}, 1, 1, 25, 25, false, 0, {}},
        {"start in a forbidden cell", {{0, 0}}, 1, 1, 25, 25, false, 0, {}},
        {"start left of the grid", {}, -1, 1, 25, 25, false, 0, {}},
        {"goal below the grid", {}, 1, 1, 25, 30, false, 0, {}},
    };
    // Each case gets a grid and a path of its own, so no forbidden cell or point carries over to
    // the next.
    for (const Case& c : cases) {
        const double g = Call("mp_grid_create", nullptr, {0, 0, 3, 3, 10, 10});
        for (const auto& cell : c.forbidden) Call("mp_grid_add_cell", nullptr, {g, cell[0], cell[1]});
        // Taken before the search, so that the picture afterwards shows any wave number left in a
        // cell.
        const std::string before = Picture(g, 3, 3);
        const int32_t path = Path_Add();
        // The marker tells the two outcomes apart: a found path replaces it, a failed search must
        // leave it as the only point.
        Path_Get(path)->AddPoint(-7, -7, 100);
        // The start at x -1 needs a check of its own: -1 / 10 cut to a whole number is 0, which
        // would pass for column 0. The goal at y 30 is the first position past the last row, as 30
        // / 10 = 3.
        EXPECT_EQ(Call("mp_grid_path", nullptr, {g, double(path), c.xs, c.ys, c.xg, c.yg, c.diagonal ? 1.0 : 0.0}), c.result)
            << c.what;
        const std::vector<Pt> expected = c.points.empty() ? std::vector<Pt>{{-7, -7}} : c.points;
        EXPECT_EQ(Points(path), expected) << c.what;
        if (c.result) {
            EXPECT_FALSE(Path_Get(path)->GetClosed()) << c.what;
        }
        EXPECT_EQ(Picture(g, 3, 3), before) << c.what << ": the wave left marks";
        Call("mp_grid_destroy", nullptr, {g});
    }
}

TEST_F(MotionGrid, BadIdsAndSizesAreRefused)
{
    EXPECT_EQ(Call("mp_grid_create", nullptr, {0, 0, 2, 2, 8, 8}), 0);
    EXPECT_EQ(Call("mp_grid_create", nullptr, {0, 0, 2, 2, 8, 8}), 1);
    Call("mp_grid_destroy", nullptr, {0});
    Call("mp_grid_destroy", nullptr, {0});  // twice: nothing
    // Grid 1 is still alive, so getting 0 again shows that a destroyed grid's id is reused.
    EXPECT_EQ(Call("mp_grid_create", nullptr, {0, 0, 2, 2, 8, 8}), 0);

    const int32_t path = Path_Add();
    // A missing grid is an ordinary failure with result 0, while a missing path raises an error
    // and sets no result at all.
    EXPECT_EQ(Call("mp_grid_path", nullptr, {5, double(path), 1, 1, 2, 2, 0}), 0);
    EXPECT_EQ(Call("mp_grid_path", nullptr, {0, 9, 1, 1, 2, 2, 0}), -12345);  // result untouched
    EXPECT_NE(std::string(Error_GetLastText()).find("Trying to assign to a non-existing path."), std::string::npos);
    // Without this the text of the first error would satisfy the search after the next call.
    Error_ResetState();
    EXPECT_EQ(Call("mp_grid_path", nullptr, {5, 9, 1, 1, 2, 2, 0}), -12345);  // the path is checked first
    EXPECT_NE(std::string(Error_GetLastText()).find("Trying to assign to a non-existing path."), std::string::npos);
    // Ids 0 and 1 are in use, so 2 is the first one past them. Nothing is compared here; the calls
    // only have to return.
    for (double id : {-1.0, 2.0, 99.0}) {
        Call("mp_grid_add_cell", nullptr, {id, 0, 0});
        Call("mp_grid_clear_all", nullptr, {id});
        Call("mp_grid_draw", nullptr, {id});
    }

    // Sizes a grid cannot have: refused with -1, never allocated.
    for (std::vector<double> sizes : std::vector<std::vector<double>>{{0, 0, 100000, 100000, 1, 1},
                                                                      {0, 0, 0, 4, 8, 8},
                                                                      {0, 0, 4, -1, 8, 8},
                                                                      {0, 0, 4, 4, 0, 8},
                                                                      {0, 0, 4, 4, 8, -2},
                                                                      {2000000000, 0, 4, 4, 1000000000, 8}}) {
        Error_ResetState();
        // The first case asks for 100000 x 100000 = 10^10 cells, more than 32 bits can count. In
        // the last one the right edge, 2000000000 + 4 * 1000000000, is beyond a 32-bit integer
        // although the cell count is small.
        EXPECT_EQ(Call("mp_grid_create", nullptr, sizes), -1) << sizes[2] << " x " << sizes[3];
        EXPECT_NE(std::string(Error_GetLastText()).find("mp_grid_create"), std::string::npos);
    }
    // That is 16777216 cells. Getting id 2 also shows that the refused sizes used up no ids.
    EXPECT_EQ(Call("mp_grid_create", nullptr, {0, 0, 4096, 4096, 1, 1}), 2);  // the largest allowed
}

TEST_F(MotionGrid, CellsAreCopiedIntoADsGridOfTheSameSize)
{
    const double g = Call("mp_grid_create", nullptr, {0, 0, 3, 2, 4, 4});
    Call("mp_grid_add_cell", nullptr, {g, 2, 0});
    Call("mp_grid_add_cell", nullptr, {g, 0, 1});
    const int32_t ds = DsGrid_New(3, 2);
    Call("mp_grid_to_ds_grid", nullptr, {g, double(ds)});
    std::string cells;
    CDS_Table* t = Ds_GridTable().Get(ds);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 3; ++x) cells += std::to_string(int(t->Cell(x, y)->val)) + " ";
    // Read row by row: cell (2, 0) ends the first row and cell (0, 1) starts the second. Free
    // cells arrive as 0 and forbidden ones as -1.
    EXPECT_EQ(cells, "0 0 -1 -1 0 0 ");

    const int32_t small = DsGrid_New(2, 2);
    Call("mp_grid_to_ds_grid", nullptr, {g, double(small)});
    EXPECT_NE(std::string(Error_GetLastText()).find("Error, grid sizes do not match (mp_grid_to_ds_grid) "),
              std::string::npos);
    Error_ResetState();
    Call("mp_grid_to_ds_grid", nullptr, {g, 77});
    EXPECT_NE(std::string(Error_GetLastText()).find("Invalid source or destination grid"), std::string::npos);
    Error_ResetState();
    // The reset above matters, because a missing argument must give the same text as the unknown
    // id 77 did.
    Call("mp_grid_to_ds_grid", nullptr, {g});  // the destination missing
    EXPECT_NE(std::string(Error_GetLastText()).find("Invalid source or destination grid"), std::string::npos);
}

}  // namespace MotionGrid_test
