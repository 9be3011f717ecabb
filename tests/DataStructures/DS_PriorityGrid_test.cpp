/*
 * Drives the priority-queue and grid builtins by name through the fixture's helpers and checks
 * returned values, console text and the last error. The tests create their structure first and
 * then address it as id 0, which relies on the tables being empty when a test starts. Cells are
 * written by one builtin and read back by another, so a failing check may point at either. Two
 * grid tests switch release mode on and have to switch it off again themselves before they end.
 */
#include <cmath>

#include "DataStructures/DS_Table.h"
#include "DataStructures/DsTestUtil.h"
#include "Main/Shell.h"

namespace DS_PriorityGrid_test {

using namespace dst;

class DsPriority : public DsFixture {};
class DsGrid : public DsFixture {};

TEST_F(DsPriority, MinimumTiesKeepTheEarlierPair)
{
    Call("ds_priority_create");
    // The value comes before its priority, so "b" and "c" tie at 1 and only the order of adding
    // separates them.
    Call("ds_priority_add", {0, "a", 5});
    Call("ds_priority_add", {0, "b", 1});
    Call("ds_priority_add", {0, "c", 1});
    EXPECT_EQ(Str("ds_priority_find_min", {0}), "b");
    EXPECT_EQ(Str("ds_priority_delete_min", {0}), "b");
    EXPECT_EQ(Str("ds_priority_find_min", {0}), "c");
    EXPECT_EQ(Str("ds_priority_find_max", {0}), "a");
    EXPECT_EQ(Num("ds_priority_find_priority", {0, "a"}), 5);
    EXPECT_TRUE(Call("ds_priority_find_priority", {0, "z"}).IsUndefined());
}

TEST_F(DsPriority, EmptyQueue)
{
    Call("ds_priority_create");
    // Deleting from an empty queue gives the number 0, while the find below gives undefined.
    EXPECT_EQ(Num("ds_priority_delete_min", {0}), 0);
    EXPECT_EQ(Num("ds_priority_delete_max", {0}), 0);
    EXPECT_TRUE(Call("ds_priority_find_min", {0}).IsUndefined());
}

TEST_F(DsGrid, RectanglesAndDisksClip)
{
    Call("ds_grid_create", {4, 4});
    // The corners are unordered and reach past the edges: x -3..5 clips to 0..3 and y 2..5 clips
    // to 2..3, so 4 * 2 = 8 cells become 1.
    Call("ds_grid_set_region", {0, 5, 5, -3, 2, 1});
    EXPECT_EQ(Num("ds_grid_get_sum", {0, 0, 0, 3, 3}), 8); // x 0..3, y 2..3
    Call("ds_grid_clear", {0, 0});
    // Cells 1 and 2 on each axis lie about 0.71 from the centre, inside the radius of 1; cell
    // (0,1) is about 1.58 away and stays 0.
    Call("ds_grid_set_disk", {0, 1.5, 1.5, 1, 1});
    EXPECT_EQ(Num("ds_grid_get_sum", {0, 0, 0, 3, 3}), 4);
    for (int x : {1, 2})
        for (int y : {1, 2}) EXPECT_EQ(Num("ds_grid_get", {0, x, y}), 1);
    EXPECT_EQ(Num("ds_grid_get_disk_mean", {0, 1.5, 1.5, 1}), 1);
    // A centre far outside the grid visits nothing.
    Call("ds_grid_set_disk", {0, 1e300, 1, 2, 9});
    Call("ds_grid_set_disk", {0, -1e300, 1, 2, 9});
    // The sum is still the four ones from the first disk; a single 9 written by either far disk
    // would raise it.
    EXPECT_EQ(Num("ds_grid_get_sum", {0, 0, 0, 3, 3}), 4);
}

TEST_F(DsGrid, AddAndMultiplyByKind)
{
    Call("ds_grid_create", {2, 2});
    Call("ds_grid_set", {0, 0, 0, "ab"});
    Call("ds_grid_add", {0, 0, 0, "cd"});
    EXPECT_EQ(Str("ds_grid_get", {0, 0, 0}), "abcd");
    // Multiplying a string cell leaves it alone, whereas adding a number to it, as the next step
    // does, replaces the string.
    Call("ds_grid_multiply", {0, 0, 0, 3});
    EXPECT_EQ(Str("ds_grid_get", {0, 0, 0}), "abcd");
    Call("ds_grid_add", {0, 0, 0, 3});
    EXPECT_EQ(Num("ds_grid_get", {0, 0, 0}), 3);
    Call("ds_grid_set", {0, 1, 0, 2});
    Call("ds_grid_add", {0, 1, 0, 3});
    // Two numbers combine normally: (2 + 3) * 2 = 10.
    Call("ds_grid_multiply", {0, 1, 0, 2});
    EXPECT_EQ(Num("ds_grid_get", {0, 1, 0}), 10);
}

TEST_F(DsGrid, OutOfBoundsWritesPrintAndChangeNothing)
{
    Call("ds_grid_create", {5, 5});
    // Coordinates start at 0, so column 5 is the first one outside a width of 5.
    Call("ds_grid_set", {0, 5, 0, 1});
    EXPECT_EQ(Console(), "Grid 0, index out of bounds writing [5,0] - size is [5,5]\n");
    EXPECT_TRUE(Call("ds_grid_get", {0, 0, 5}).IsUndefined());
    EXPECT_EQ(Num("ds_grid_get_sum", {0, 0, 0, 4, 4}), 0);
    // Out-of-range cells raise no runtime message, only console text for the write. This is
    // checked before the call with id 99, which does set the last error.
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(Num("ds_grid_width", {99}), 0);
    EXPECT_EQ(LastError(), kBadId);
}

TEST_F(DsGrid, SetPostAndPre)
{
    Call("ds_grid_create", {3, 3});
    Call("ds_grid_set", {0, 1, 1, 4});
    // The post form returns the value it replaced, 4, and the pre form below returns the value it
    // has just stored, 7.
    EXPECT_EQ(Num("ds_grid_set_post", {0, 1, 1, 9}), 4);
    EXPECT_EQ(Num("ds_grid_get", {0, 1, 1}), 9);
    EXPECT_EQ(Num("ds_grid_set_pre", {0, 1, 1, 7}), 7);
}

TEST_F(DsGrid, OverlappingRegionCopyReadsAnUntouchedSource)
{
    Call("ds_grid_create", {3, 3});
    // Each value spells its own coordinates, so 21 can only have come from (2,1) and a misplaced
    // copy shows where it was read.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y) Call("ds_grid_set", {0, x, y, x * 10 + y});
    // Grid 0 is both source and target, moved by one cell each way. (2,2) must receive 11, the old
    // value of (1,1), although (1,1) is itself overwritten with 0. Source cells that would land in
    // column or row 3 are dropped.
    Call("ds_grid_set_grid_region", {0, 0, 0, 0, 2, 2, 1, 1});
    for (int x = 1; x < 3; ++x)
        for (int y = 1; y < 3; ++y) EXPECT_EQ(Num("ds_grid_get", {0, x, y}), (x - 1) * 10 + (y - 1));
    EXPECT_EQ(Num("ds_grid_get", {0, 0, 0}), 0);
}

TEST_F(DsGrid, MixedMaxWarnsOnceUnlessReleaseMode)
{
    Call("ds_grid_create", {2, 1});
    Call("ds_grid_set", {0, 0, 0, 4});
    Call("ds_grid_set", {0, 1, 0, "x"});
    // With mixed kinds the string wins the maximum and the number wins the minimum, and each call
    // prints its own warning.
    EXPECT_EQ(Str("ds_grid_get_max", {0, 0, 0, 1, 0}), "x");
    EXPECT_EQ(Num("ds_grid_get_min", {0, 0, 0, 1, 0}), 4);
    EXPECT_EQ(Console(),
              "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n"
              "Warning:: ds_grid_get_min called on grid with mix of strings and numerical values\n");
    Runner_SetReleaseMode(true);
    // A fresh console drops the two warnings above, so the empty text expected below speaks for
    // the release-mode call alone. It has to be registered before anything prints, because the
    // assignment destroys the old one.
    m_console = std::make_unique<TErrStreamConsole>();
    Console_SetDebug(m_console.get());
    Call("ds_grid_get_max", {0, 0, 0, 1, 0});
    EXPECT_EQ(Console(), "");
    Runner_SetReleaseMode(false);
}

TEST_F(DsGrid, ReleaseModeSwapsTheCellAccessors)
{
    Call("ds_grid_create", {2, 2});
    Runner_SetReleaseMode(true);
    int32_t id = -1;
    Builtin_FindByName("ds_grid_set", &id);
    // Kept for comparison: the same entry must hold a different handler once release mode is off.
    BuiltinHandler unchecked = Builtin_GetEntry(id)->handler;
    Call("ds_grid_set", {0, 1, 1, 5});
    EXPECT_EQ(Num("ds_grid_get", {0, 1, 1}), 5);
    Call("ds_grid_set", {0, 7, 7, 5}); // outside: ignored, silently
    Call("ds_grid_set", {42, 0, 0, 5});
    EXPECT_EQ(Console(), "");
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    Runner_SetReleaseMode(false);
    EXPECT_NE(Builtin_GetEntry(id)->handler, unchecked);
    // The same write that was silent in release mode prints again under the restored handler.
    Call("ds_grid_set", {0, 7, 7, 5});
    EXPECT_NE(Console(), "");
}

TEST_F(DsGrid, ValueSearchScansColumnsFirst)
{
    Call("ds_grid_create", {4, 4});
    Call("ds_grid_set", {0, 2, 0, 9});
    Call("ds_grid_set", {0, 1, 3, 9});
    // Both (2,0) and (1,3) hold 9. Going down column 1 before column 2 meets (1,3) first; a
    // row-by-row scan would have answered (2,0).
    EXPECT_EQ(Num("ds_grid_value_x", {0, 0, 0, 3, 3, 9}), 1);
    EXPECT_EQ(Num("ds_grid_value_y", {0, 0, 0, 3, 3, 9}), 3);
    EXPECT_EQ(Num("ds_grid_value_exists", {0, 0, 0, 3, 3, 8}), 0);
    // The disk covers only cell (0,0), which holds 0, so the search fails and gives -1.
    EXPECT_EQ(Num("ds_grid_value_disk_x", {0, 0, 0, 0.5, 9}), -1);
}

TEST_F(DsGrid, ResizeKeepsTheOverlap)
{
    Call("ds_grid_create", {3, 2});
    // No cell is 0 here, so kept cells differ from the zeros that fill new ones: (1,1) holds 1 + 1
    // + 10 = 12.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) Call("ds_grid_set", {0, x, y, 1 + x + 10 * y});
    Call("ds_grid_resize", {0, 2, 4});
    EXPECT_EQ(Num("ds_grid_width", {0}), 2);
    EXPECT_EQ(Num("ds_grid_get", {0, 1, 1}), 12);
    EXPECT_EQ(Num("ds_grid_get", {0, 1, 3}), 0);
    Call("ds_grid_resize", {99, 0, 3});
    EXPECT_EQ(LastError(), kBadId);
}

TEST_F(DsGrid, SortMovesWholeRows)
{
    Call("ds_grid_create", {2, 3});
    for (int y = 0; y < 3; ++y) {
        Call("ds_grid_set", {0, 0, y, y});
        Call("ds_grid_set", {0, 1, y, 10 + y});
    }
    // The last argument 0 sorts downwards by column 0, so the row holding 2 comes first and brings
    // its 12 along.
    Call("ds_grid_sort", {0, 0, 0});
    EXPECT_EQ(Num("ds_grid_get", {0, 0, 0}), 2);
    EXPECT_EQ(Num("ds_grid_get", {0, 1, 0}), 12);
    Call("ds_grid_sort", {0, 2, 1}); // column width: unchanged
    EXPECT_EQ(Num("ds_grid_get", {0, 0, 0}), 2);
}

}  // namespace DS_PriorityGrid_test
