// The text tables: how a table file becomes an array, a missing language
// falling back to English, and a missing English table stopping the game
// with the file's name; in every language each entry some object reads
// is there and says something, and each notification, with the longest
// crew name before the one that follows a name, fits its bar in the
// notification font the language uses.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Code/ValueArray.h"
#include "TestPaths.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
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
    static std::string Entry(int table, int k) { return kit::Text(kit::ObjGet(varnholt::obj_texts, table, k).v); }
    static std::string Story(int slot, int chapter)
    {
        return kit::Text(kit::ObjGet(varnholt::obj_texts, varnholt::var::story, kit::Index2(slot, chapter)).v);
    }
    static bool Blank(const std::string& s)
    {
        return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    }
    static double Width(const std::string& text) { return vg::CallBuiltinAs(nullptr, "string_width", {kit::Val(text)}); }
};

// Lists k..l, both ends included.
std::vector<int> Span(int k, int l)
{
    std::vector<int> out;
    for (int i = k; i <= l; ++i) out.push_back(i);
    return out;
}

std::vector<int> Join(std::vector<int> a, const std::vector<int>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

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

// A table missing at load time (the language was chosen while it was
// there) is read in English.
TEST_F(VarnholtTexts, MissingLanguageFileFallsBackToEnglish)
{
    vg::GameOptions o;
    o.prepareGameFolder = [](const fs::path& game) { vg::CopyEnglishTablesAs(game, {"pl"}); };
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    Frames(2);
    fs::remove(fs::current_path() / "Texts" / "Menu" / "menu_pl.csv");
    SetGlobal("language", 1);
    SetInstance("obj_texts", "loadLanguage", 1);
    Frames(1);
    EXPECT_EQ(Room(), 1);
    std::ifstream english(fs::path(VARNHOLT_ARCHIVE).parent_path() / "Texts" / "Menu" / "menu_en.csv");
    std::string first;
    std::getline(english, first);
    EXPECT_EQ(MenuEntry(0), first.substr(0, first.find('@')));
}

// The settings offer only the languages whose nine tables are all in the
// game's folder: a language lacking one is passed over by the arrows, kept
// from settings.ini and from the system's choice; a whole one is chosen and
// read from its own files.
TEST_F(VarnholtTexts, OnlyLanguagesWithEveryTableAreOffered)
{
    vg::GameOptions o;
    o.systemLanguage = "pl";
    o.saveFiles["settings.ini"] = "[settings]\nlanguage=1\n";
    o.prepareGameFolder = [](const fs::path& game) {
        // English alone, then Polish lacking a table and a whole German.
        std::vector<fs::path> others;
        for (const auto& file : fs::recursive_directory_iterator(game / "Texts")) {
            const std::string name = file.path().filename().string();
            if (file.is_regular_file() && name.size() > 7 && name.substr(name.size() - 7) != "_en.csv")
                others.push_back(file.path());
        }
        for (const fs::path& file : others) fs::remove(file);
        vg::CopyEnglishTablesAs(game, {"pl", "de"});
        fs::remove(game / "Texts" / "Help" / "help_pl.csv");
        std::ifstream in(game / "Texts" / "Menu" / "menu_en.csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::ofstream(game / "Texts" / "Menu" / "menu_de.csv", std::ios::binary | std::ios::trunc)
            << "Neues Spiel\n" << text.str().substr(text.str().find('\n') + 1);
    };
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    Frames(3);
    EXPECT_EQ(GlobalReal("language"), 0) << "Polish lacks its help table";

    // The settings page, the pointer on the language row, the arrows.
    Click(258, 400 + 70 * 3 + 22);
    ASSERT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 1);
    MouseMove(1100, 410 + 45);
    Frames(2);
    std::vector<double> seen;
    for (int key : {39, 39, 37, 37}) {
        Tap(key);
        Frames(2);
        seen.push_back(GlobalReal("language"));
    }
    EXPECT_EQ(seen, (std::vector<double>{2, 0, 2, 0}));
    Tap(39);
    Frames(3);
    EXPECT_EQ(MenuEntry(0), "Neues Spiel") << "German is read from its own table";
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

TEST_F(VarnholtTexts, EveryAddressedEntryHoldsTextInEveryLanguage)
{
    // The entries the game's objects read, table by table.
    const struct {
        const char* table;
        int slot;
        std::vector<int> entries;
    } tables[] = {
        {"events", varnholt::var::events, {0, 1, 2, 6, 7, 8, 9, 10}},
        {"tutorial", varnholt::var::tutorial, Join(Span(0, 5), Span(10, 15))},
        {"description", varnholt::var::description, Join(Span(0, 9), {12, 13, 17, 18, 19, 20})},
        {"gui", varnholt::var::gui, Join(Span(0, 16), {19, 21})},
        // 0-6, 8, 9 the settings page, 14-25 the languages' names, 33 the
        // new-game question, the rest the buttons.
        {"menu", varnholt::var::menu, Join(Join(Span(0, 6), {8, 9, 11, 12, 13, 30, 33, 34, 35, 36}), Span(14, 25))},
        {"cutscenes", varnholt::var::cutscenes, Join(Span(0, 8), Span(10, 16))},
        {"notifications", varnholt::var::notifications, {0, 1, 2, 3, 13}},
        {"help", varnholt::var::help, {0, 2, 5, 6, 7, 8, 11, 12, 13}},
    };
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(varnholt::rm_mainmenu)) << Log();
    Frames(3);
    for (int language = 0; language <= 12; ++language) {
        SCOPED_TRACE("language " + std::to_string(language));
        SetGlobal("language", language);
        SetInstance("obj_texts", "loadLanguage", 1);
        Frames(1);
        ASSERT_EQ(InstanceReal("obj_texts", "loadLanguage"), 0) << "the tables were loaded";
        for (const auto& t : tables) {
            for (int k : t.entries) EXPECT_FALSE(Blank(Entry(t.slot, k))) << t.table << "[" << k << "]";
        }
        // The crew's names on the first line; each slot's line, or "empty",
        // for chapters 1 to 15 (slot 8's first eight are the radio's).
        for (int slot = 1; slot <= 8; ++slot)
            for (int chapter = 0; chapter <= 15; ++chapter)
                EXPECT_FALSE(Blank(Story(slot, chapter))) << "story[" << slot << ", " << chapter << "]";

        // Below language 10 the notifications use the bold resource font.
        if (language >= 10) continue;
        EXPECT_EQ(GlobalReal("fontNotification"), varnholt::font_resources_bold);
        vg::CallBuiltin("draw_set_font", {GlobalReal("fontNotification")});
        std::string longest;
        for (int slot = 1; slot <= 8; ++slot)
            if (Width(Story(slot, 0)) > Width(longest)) longest = Story(slot, 0);
        // The text runs from x + 45 to x + 345 of the 360-pixel bar.
        for (int k = 0; k <= 20; ++k) {
            const std::string text = (k == 13 ? longest : "") + Entry(varnholt::var::notifications, k);
            EXPECT_LE(Width(text), 300) << "notifications[" << k << "]: " << text;
        }
    }
}

} // namespace

}  // namespace Texts_test
