/*
 * Loads CSV files through the load_csv builtin and inspects the grid it makes. The builtin returns
 * a grid number, or -1 when it refuses, and the helpers look that number up in the grid table to
 * read cells and sizes directly. Files are placed in the game and save areas beforehand, and the
 * grids are freed after each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "DataStructures/DS_Table.h"
#include "DataStructures/DataStructures.h"
#include "DataStructures/DsIdTable.h"
#include "IO/FileAreaFixture.h"

namespace Function_File_CSV_test {

namespace {

using vt::Str;

class LoadCsv : public fa::FileAreaTest {
protected:
    void TearDown() override
    {
        // Grids live in a global table and would otherwise stay there for later tests.
        DataStructures_FreeAll();
        fa::FileAreaTest::TearDown();
    }
    // Answers with a marker text when the grid or cell is missing or holds no string, so a wrong
    // result fails a comparison instead of crashing.
    static std::string Cell(double grid, int x, int y)
    {
        CDS_Table* table = Ds_GridTable().Get(int32_t(grid));
        if (!table || !table->Inside(x, y)) return "<outside>";
        const RValue* cell = table->Cell(x, y);
        return RValue_Kind(cell) == VALUE_STRING ? RValue_GetText(cell) : "<not a string>";
    }
    // Unlike Cell, the two size helpers do not check for a missing grid; assert that the number is
    // valid first.
    static int Width(double grid) { return Ds_GridTable().Get(int32_t(grid))->m_width; }
    static int Height(double grid) { return Ds_GridTable().Get(int32_t(grid))->m_height; }
};

TEST_F(LoadCsv, SaveAreaFileBecomesAGridOfStrings)
{
    // The first line sets the width of 3. A doubled quote inside quotes stands for one, CR LF and
    // LF both end a line, and the empty third line still makes a row of empty strings.
    fa::WriteAll(save / "data/table.csv", "a,\"b,c\",d\r\n1,\"say \"\"hi\"\"\",3,extra\n\n");
    const double grid = Real("load_csv", {Str("data/table.csv")});
    ASSERT_GE(grid, 0.0);
    EXPECT_EQ(Width(grid), 3);
    EXPECT_EQ(Height(grid), 3);
    EXPECT_EQ(Cell(grid, 0, 0), "a");
    EXPECT_EQ(Cell(grid, 1, 0), "b,c");
    EXPECT_EQ(Cell(grid, 2, 0), "d");
    EXPECT_EQ(Cell(grid, 1, 1), "say \"hi\"");
    EXPECT_EQ(Cell(grid, 2, 1), "3"); // "extra" is past the first line's fields
    EXPECT_EQ(Cell(grid, 0, 2), "");
}

TEST_F(LoadCsv, SaveAreaBeforeBundle)
{
    fa::WriteAll(game / "both.csv", "bundle");
    fa::WriteAll(save / "both.csv", "saved");
    fa::WriteAll(game / "shipped.csv", "x,y");
    EXPECT_EQ(Cell(Real("load_csv", {Str("both.csv")}), 0, 0), "saved");
    const double shipped = Real("load_csv", {Str("shipped.csv")});
    EXPECT_EQ(Cell(shipped, 1, 0), "y");
}

TEST_F(LoadCsv, MissingFilesAndBadArguments)
{
    fa::WriteAll(root / "outside.csv", "o");
    EXPECT_EQ(Real("load_csv", {Str("none.csv")}), -1.0);
    // The file exists, but outside both areas, and is treated like a missing one: -1 and no
    // runtime error.
    EXPECT_EQ(Real("load_csv", {Str("../outside.csv")}), -1.0);
    EXPECT_EQ(Error_RuntimeMessageCount(), 0);
    EXPECT_EQ(Real("load_csv", {vt::Real(3)}), -1.0);
    EXPECT_STREQ(Error_LastRuntimeMessage(), "load_csv - parameter should be a filename");
}

TEST_F(LoadCsv, AGridFarLargerThanItsFileIsRefused)
{
    // 8,193 fields on the first line and 4,096 lines ask for 33 million cells
    // from a file of 24 kB.
    std::string text(8192, ',');
    text += std::string(4096, '\n');
    fa::WriteAll(save / "wide.csv", text);
    const tagIConsole* before = Console_Debug();
    fa::RecordingConsole debug;
    Console_SetDebug(&debug);
    EXPECT_EQ(Real("load_csv", {Str("wide.csv")}), -1.0);
    // The recorder is a local object, so the earlier console must be back before the test returns.
    Console_SetDebug(const_cast<tagIConsole*>(before));
    EXPECT_NE(debug.text.find("too large"), std::string::npos);
}

} // namespace

}  // namespace Function_File_CSV_test
