/*
 * Runs the CSV loader and its helpers against a grid store held in memory, so that what was loaded
 * can be read back as text. The loading tests write a small file to the test folder, hand its path
 * and a RecordingGridStore to Support_LoadCSV, and compare the grid's size and Dump with a table
 * of expected results. The later tests call the counting, splitting and cell-setting helpers
 * directly, without files. The store also keeps a log of deleted grids, which shows the clean-up
 * after a failed load.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Platform/MemoryManager.h"
#include "Support/CSV.h"

namespace CSV_test {

namespace {
// Grids as tables of optional texts; a cell never set reads as "<default>".
class RecordingGridStore : public ICSVGridStore {
public:
    // Cells are keyed {column, row} and kept sparsely: a key that is absent means the cell was
    // never set, which differs from a cell set to empty text.
    struct Grid {
        int width, height;
        std::map<std::pair<int, int>, std::string> cells;
    };

    // Ids count up from 0 and are not reused after a delete, so an id in the deleted list names
    // one grid only.
    int NewGrid(int width, int height) override
    {
        grids[nextId] = Grid{width, height, {}};
        return nextId++;
    }
    // On failure width and height are left as they were, so a caller must look at the answer
    // before it uses them.
    bool GridSize(int grid, int& width, int& height) override
    {
        if (loseGrids) return false;
        auto it = grids.find(grid);
        if (it == grids.end()) return false;
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    // An unknown grid throws here, through at(), but the column and row are not checked: a cell
    // outside the grid would be stored without notice and Dump would not show it. The bounds check
    // under test is the one in CSV_SetCell.
    void SetCellText(int grid, int column, int row, const char* text) override
    {
        grids.at(grid).cells[{column, row}] = text;
    }
    // The id is logged before the erase and even when no such grid exists, so a repeated delete
    // would show in the list.
    void DeleteGrid(int grid) override
    {
        deleted.push_back(grid);
        grids.erase(grid);
    }

    std::string Cell(int grid, int column, int row) const
    {
        const auto& cells = grids.at(grid).cells;
        auto it = cells.find({column, row});
        return it == cells.end() ? "<default>" : it->second;
    }
    // Rows of cells joined by "|", rows by "/".
    std::string Dump(int grid) const
    {
        const Grid& g = grids.at(grid);
        std::string out;
        for (int r = 0; r < g.height; ++r) {
            if (r) out += "/";
            for (int c = 0; c < g.width; ++c) {
                if (c) out += '|';
                out += Cell(grid, c, r);
            }
        }
        return out;
    }

    std::map<int, Grid> grids;
    std::vector<int> deleted;
    int nextId = 0;
    // Makes GridSize fail while the grid is still in the map, which imitates a grid that vanishes
    // between its creation and the first look at its size.
    bool loseGrids = false;
};

// Binary mode keeps the line breaks exactly as the case gives them. The stream is a temporary that
// closes at the end of its statement, so the content is on disk before the path is returned.
// Taking a std::string lets the content hold zero bytes.
std::string WriteFile(const std::string& name, const std::string& content)
{
    std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}
} // namespace

// The first line sets the width. In more_then_fewer it has two fields, so the 3 of "1,2,3" is
// dropped and the row "x" leaves its second cell unset. An empty line still makes a row with one
// empty field.
TEST(CSV, LoadsTablesOfCells)
{
    struct Case {
        const char* name;
        std::string content;
        int width, height;
        const char* cells;
    } cases[] = {
        {"crlf", "a,b\r\nc,d", 2, 2, "a|b/c|d"},
        {"lf_final_break", "a,b\nc,d\n", 2, 2, "a|b/c|d"},
        {"cr_only", "a,b\rc,d\r", 2, 2, "a|b/c|d"},
        {"quoted_comma", "x,\"y,z\",w", 3, 1, "x|y,z|w"},
        {"doubled_quote", "\"say \"\"hi\"\"\",b", 2, 1, "say \"hi\"|b"},
        {"empty_quoted", "\"\",b", 2, 1, "|b"},
        {"more_then_fewer", "a,b\n1,2,3\nx", 2, 3, "a|b/1|2/x|<default>"},
        {"empty_line", "a,b\n\nc,d", 2, 3, "a|b/|<default>/c|d"},
        {"blank_lines_crlf", "a\r\n\r\n\r\nb", 1, 4, "a///b"},
        {"trailing_comma", "a,\n,", 2, 2, "a|/|"},
        // A quote that never closes keeps the rest of the line in one field.
        {"unterminated", "\"a,b\nc", 1, 2, "a,b/c"},
        {"lone_quote", "\"", 1, 1, ""},
        // Stray quotes in unquoted text: dropped, then kept, alternately.
        {"stray_quotes", "ab\"c\"d\"e,f", 2, 1, "abc\"de|f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingGridStore store;
        // The case name becomes part of the file name, so it must hold only characters a file name
        // can have.
        int id = Support_LoadCSV(WriteFile(std::string("csv_") + c.name + ".csv", c.content).c_str(), store);
        // Stops the test on -1, since grids.at(id) below would throw for it.
        ASSERT_GE(id, 0);
        EXPECT_EQ(store.grids.at(id).width, c.width);
        EXPECT_EQ(store.grids.at(id).height, c.height);
        EXPECT_EQ(store.Dump(id), c.cells);
    }
}

TEST(CSV, UnreadableOrEmptyFilesGiveMinusOneAndNoGrid)
{
    RecordingGridStore store;
    EXPECT_EQ(Support_LoadCSV((::testing::TempDir() + "csv_missing_file.csv").c_str(), store), -1);
    EXPECT_EQ(Support_LoadCSV(WriteFile("csv_empty.csv", "").c_str(), store), -1);
    // The zero byte comes first, so the loader sees an empty path.
    EXPECT_EQ(Support_LoadCSV(std::string("\0x", 2).c_str(), store), -1);
    EXPECT_EQ(Support_LoadCSV(nullptr, store), -1);
    EXPECT_EQ(Support_LoadCSV(::testing::TempDir().c_str(), store), -1); // a folder
    // A file whose text ends at a zero byte before any character is empty.
    EXPECT_EQ(Support_LoadCSV(WriteFile("csv_nul.csv", std::string("\0a,b", 4)).c_str(), store), -1);
    EXPECT_TRUE(store.grids.empty());
}

TEST(CSV, GridLostWhileReadingIsDeletedAndGivesMinusOne)
{
    RecordingGridStore store;
    store.loseGrids = true;
    EXPECT_EQ(Support_LoadCSV(WriteFile("csv_lost.csv", "a,b").c_str(), store), -1);
    // Grid 0 was created before its size could not be read, so it has to be deleted exactly once.
    EXPECT_EQ(store.deleted, std::vector<int>{0});
    EXPECT_TRUE(store.grids.empty());
}

// CR LF counts as one break and a lone CR or LF as one each: "a\r\r\nb" has a break after "a",
// then an empty line ended by CR LF, then "b", three lines in all. A break at the very end starts
// no further line.
TEST(CSV, LineCountingAndSplitting)
{
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"\n\r", {"", ""}},   // LF then CR: two breaks
        {"a\r\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string buf(c.text);
        int n = CSV_CountLines(buf.c_str());
        ASSERT_EQ(n, int(c.lines.size()));
        // The split gets the count that CSV_CountLines found and a writable buffer, which must
        // outlive the use of the lines. The returned array is released with MemoryManager_Free.
        char** lines = CSV_SplitLines(buf.data(), n);
        std::vector<std::string> got;
        for (int i = 0; i < n; ++i) got.emplace_back(lines[i]);
        EXPECT_EQ(got, c.lines);
        MemoryManager_Free(lines);
    }
    EXPECT_EQ(CSV_CountLines(nullptr), 0);

    // A count larger than the text has gives empty lines, never null ones.
    std::string buf = "a";
    char** lines = CSV_SplitLines(buf.data(), 3);
    EXPECT_STREQ(lines[0], "a");
    EXPECT_STREQ(lines[2], "");
    MemoryManager_Free(lines);
}

TEST(CSV, FieldCountFollowsTheQuoteRules)
{
    struct Case {
        const char* line;
        int fields;
    } cases[] = {
        {"", 1},
        {"a,b,c", 3},
        {"x,\"y,z\",w", 3},
        {"\"a,\"\"b\"\" c\"", 1},   // doubled quotes inside a quoted field
        {"a\"b,c\"", 2},           // quote mid-field opens nothing
        {"\"open,never,closed", 1},
        {",,", 3},
    };
    for (const Case& c : cases) EXPECT_EQ(CSV_CountFields(c.line), c.fields) << c.line;
}

// In a grid of 2 by 2 the valid indexes are 0 and 1, so column 2 and row 2 are the first ones
// outside.
TEST(CSV, SetCellStoresOnlyInsideAnExistingGrid)
{
    RecordingGridStore store;
    int id = store.NewGrid(2, 2);
    EXPECT_TRUE(CSV_SetCell(store, id, 1, 1, "v"));
    EXPECT_FALSE(CSV_SetCell(store, id, 2, 0, "v"));
    EXPECT_FALSE(CSV_SetCell(store, id, 0, 2, "v"));
    EXPECT_FALSE(CSV_SetCell(store, id, -1, 0, "v"));
    EXPECT_FALSE(CSV_SetCell(store, id, 0, 0, nullptr));
    EXPECT_FALSE(CSV_SetCell(store, id + 1, 0, 0, "v"));
    // Only the one accepted call left a text; the refused ones changed nothing.
    EXPECT_EQ(store.Dump(id), "<default>|<default>/<default>|v");
}

}  // namespace CSV_test
