// The text tables: how a table file becomes an array, a missing language
// falling back to English, and a missing English table stopping the game
// with the file's name.
#include <filesystem>
#include <fstream>

#include "Code/ValueArray.h"
#include "TestPaths.h"
#include "game/VarnholtGame.h"
#include "kit/Kit.h"

namespace Texts_test {

namespace {

namespace fs = std::filesystem;
using vg::CVarnholtGame;

class VarnholtTexts : public CVarnholtGame {
protected:
    // The menu table's entry k on the texts object.
    std::string MenuEntry(int k)
    {
        CInstance* texts = Instance("obj_texts");
        if (!texts) return "<no obj_texts>";
        const kit::Val v = kit::ObjGet(varnholt::obj_texts, varnholt::var::menu, k);
        return kit::Text(v.v);
    }
};

TEST_F(VarnholtTexts, TableFileBecomesRowsOfCells)
{
    vg::GameOptions o;
    o.prepareGameFolder = [](const fs::path& game) {
        std::ofstream(game / "t1.csv", std::ios::binary) << "a@b@\n@@x\nwhole line, with commas\n\nlast";
        std::ofstream(game / "empty.csv", std::ios::binary) << "\n\n";
    };
    Start(o);
    RValue calls;
    RValue_SetUndefined(&calls);
    kit::Ctx c(Instance("obj_setup"), Instance("obj_setup"), varnholt::scr::csv_load, &calls);
    const kit::Val table = c.Script(varnholt::scr::csv_load, {"t1", "@"});
    ASSERT_EQ(RValue_Kind(&table.v), VALUE_ARRAY);
    auto cell = [&](int r, int col) { return kit::Text(kit::ElementOf(table.v, kit::Index2(r, col)).v); };
    const kit::Val rows(c.Call(varnholt::fn::array_height_2d, {table}));
    EXPECT_EQ(kit::Num(rows.v), 5);
    EXPECT_EQ(cell(0, 0), "a");
    EXPECT_EQ(cell(0, 1), "b");
    EXPECT_EQ(kit::Num(c.Call(varnholt::fn::array_length_2d, {table, 0})), 2) << "a trailing separator adds no cell";
    EXPECT_EQ(cell(1, 0), "");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(cell(1, 2), "x");
    EXPECT_EQ(cell(2, 0), "whole line, with commas");
    EXPECT_EQ(kit::Num(c.Call(varnholt::fn::array_length_2d, {table, 3})), 0) << "an empty line has no cells";
    EXPECT_EQ(cell(4, 0), "last");

    const kit::Val none = c.Script(varnholt::scr::csv_load, {"empty", "@"});
    EXPECT_EQ(RValue_Kind(&none.v), VALUE_UNDEFINED);
    // A file that does not open gives undefined at once, and says which.
    const kit::Val missing = c.Script(varnholt::scr::csv_load, {"no_such_table", "@"});
    EXPECT_EQ(RValue_Kind(&missing.v), VALUE_UNDEFINED);
    EXPECT_NE(Log().find("no_such_table.csv"), std::string::npos) << Log();
    RValue_Release(&calls);
}

TEST_F(VarnholtTexts, MissingLanguageFileFallsBackToEnglish)
{
    vg::GameOptions o;
    o.saveFiles["settings.ini"] = "[settings]\nlanguage=1\n";
    o.prepareGameFolder = [](const fs::path& game) { fs::remove(game / "Texts" / "Menu" / "menu_pl.csv"); };
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    Frames(2);
    EXPECT_EQ(Room(), 1);
    std::ifstream english(fs::path(VARNHOLT_ARCHIVE).parent_path() / "Texts" / "Menu" / "menu_en.csv");
    std::string first;
    std::getline(english, first);
    EXPECT_EQ(MenuEntry(0), first.substr(0, first.find('@')));
}

TEST_F(VarnholtTexts, MissingEnglishFileStopsTheGameNamingIt)
{
    vg::GameOptions o;
    o.prepareGameFolder = [](const fs::path& game) { fs::remove(game / "Texts" / "GUI" / "gui_en.csv"); };
    Start(o);
    FramesUntilRoom(1);
    Frames(3);
    EXPECT_TRUE(Ended());
    EXPECT_NE(Log().find("gui_en.csv"), std::string::npos) << Log();
}

} // namespace

}  // namespace Texts_test
