// The text tables the game ships, as they lie beside it: thirteen languages
// of nine tables, each holding every line the game reads; the crew's story
// with a voice of its own for each member in every chapter and the radio's
// eight messages apart from every crew line; and, loaded by the game in each
// language, every character of every table has its own glyph in the fonts
// that language draws with, and each text fits the box it is drawn in,
// measured with the font that draws it.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Font/CFontBR.h"
#include "Font/Font_Table.h"
#include "TestPaths.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace ShippedTexts_test {

namespace {

namespace fs = std::filesystem;
using namespace varnholt;

const char* const kCodes[] = {"en", "pl", "de", "fr", "es", "pt", "it", "cz", "hu", "ru", "jp", "cn", "kr"};

struct TableFile {
    const char* folder;
    const char* prefix;
    size_t lines;  // lines the game reads: 0 to lines - 1
};
const TableFile kTables[] = {{"Story", "story_", 21},         {"Events", "events_", 21},
                             {"Tutorial", "tutorial_", 21},   {"Description", "description_", 21},
                             {"GUI", "gui_", 22},             {"Menu", "menu_", 37},
                             {"Cutscenes", "cutscenes_", 21}, {"Notifications", "notifications_", 21},
                             {"Help", "help_", 21}};

using Rows = std::vector<std::vector<std::string>>;

// A table file as rows of "@"-separated cells (a trailing separator adds no
// cell, as the game reads them); empty when the file is missing.
Rows ReadTable(const fs::path& file)
{
    Rows rows;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        size_t start = 0;
        while (start < line.size()) {
            const size_t at = line.find('@', start);
            if (at == std::string::npos) {
                cells.push_back(line.substr(start));
                break;
            }
            cells.push_back(line.substr(start, at - start));
            start = at + 1;
        }
        rows.push_back(cells);
    }
    return rows;
}

fs::path Shipped()
{
    return fs::path(VARNHOLT_ARCHIVE).parent_path() / "Texts";
}

Rows Table(const TableFile& t, const std::string& code)
{
    return ReadTable(Shipped() / t.folder / (std::string(t.prefix) + code + ".csv"));
}

std::vector<uint32_t> CodePoints(const std::string& s)
{
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t v = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n && i + k < s.size(); ++k) v = v << 6 | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(v);
        i += size_t(n);
    }
    return out;
}

TEST(ShippedTexts, EveryLanguageHasItsNineTablesWithEveryLineTheGameReads)
{
    for (const char* code : kCodes) {
        for (const TableFile& t : kTables) {
            SCOPED_TRACE(std::string(t.prefix) + code);
            const Rows rows = Table(t, code);
            ASSERT_FALSE(rows.empty()) << "missing";
            EXPECT_GE(rows.size(), t.lines);
            EXPECT_EQ(rows.size(), Table(t, "en").size()) << "as many lines as English";
            const size_t cells = std::string(t.folder) == "Story" ? 8 : 1;
            for (size_t r = 0; r < std::min(rows.size(), t.lines); ++r) {
                EXPECT_GE(rows[r].size(), cells) << "line " << r;
                for (size_t c = 0; c < std::min(cells, rows[r].size()); ++c)
                    EXPECT_FALSE(rows[r][c].empty()) << "line " << r << " cell " << c;
            }
        }
    }
}

// Line c of the story is chapter c, cell k - 1 crew slot k; slot 8's first
// eight chapters are the radio's messages.
TEST(ShippedTexts, EachMemberSpeaksInAVoiceOfItsOwnAndTheRadioApart)
{
    for (const char* code : kCodes) {
        SCOPED_TRACE(code);
        const Rows story = Table(kTables[0], code);
        ASSERT_GE(story.size(), 21u);
        for (const auto& row : story) ASSERT_GE(row.size(), 8u);
        auto radio = [](size_t chapter, size_t cell) { return cell == 7 && chapter >= 1 && chapter <= 8; };

        std::map<std::string, std::string> crewLines;  // line -> where
        for (size_t chapter = 1; chapter <= 15; ++chapter) {
            std::set<std::string> spoken;
            int speakers = 0;
            for (size_t cell = 0; cell < 8; ++cell) {
                const std::string& line = story[chapter][cell];
                if (radio(chapter, cell) || line == "empty") continue;
                ++speakers;
                EXPECT_TRUE(spoken.insert(line).second) << "chapter " << chapter << ": two members say " << line;
                const std::string where = "slot " + std::to_string(cell + 1) + " chapter " + std::to_string(chapter);
                const auto [it, fresh] = crewLines.emplace(line, where);
                EXPECT_TRUE(fresh) << where << " repeats " << it->second << ": " << line;
            }
            EXPECT_GE(speakers, 2) << "chapter " << chapter;
        }
        std::set<std::string> messages;
        for (size_t chapter = 1; chapter <= 8; ++chapter) {
            const std::string& message = story[chapter][7];
            EXPECT_NE(message, "empty") << "radio " << chapter;
            EXPECT_FALSE(message.empty()) << "radio " << chapter;
            EXPECT_TRUE(messages.insert(message).second) << "radio " << chapter << " repeats";
            EXPECT_EQ(crewLines.count(message), 0u) << "radio " << chapter << " is a crew line";
        }
        // The late survivors say nothing before they can have joined: Corb
        // arrives on day 9, in chapter 4 at the earliest.
        for (size_t chapter = 1; chapter <= 3; ++chapter) EXPECT_EQ(story[chapter][6], "empty") << chapter;
    }
}

class ShippedTextsInGame : public vg::CVarnholtGame {
protected:
    static double Width(const std::string& text)
    {
        return vg::CallBuiltinAs(nullptr, "string_width", {kit::Val(text)});
    }
    static double Call(const char* builtin, std::vector<kit::Val> args)
    {
        return vg::CallBuiltinAs(nullptr, builtin, std::move(args));
    }
    // The characters of a text a font has no glyph of its own for.
    static std::string Missing(CFontBR* font, const std::string& text)
    {
        std::string missing;
        for (uint32_t c : CodePoints(text)) {
            if (c == ' ') continue;
            const FontGlyph* g = font->FindGlyph(c);
            if (!g || uint32_t(g->Char()) != c) missing += " U+" + std::to_string(c);
        }
        return missing;
    }
};

TEST_F(ShippedTextsInGame, EveryCharacterHasAGlyphAndEveryTextFitsItsBox)
{
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);
    for (int language = 0; language <= 12; ++language) {
        const std::string code = kCodes[language];
        SCOPED_TRACE(code);
        SetGlobal("language", language);
        SetInstance("obj_texts", "loadLanguage", 1);
        Frames(1);
        ASSERT_EQ(InstanceReal("obj_texts", "loadLanguage"), 0);
        const double dialog = GlobalReal("fontDialog"), menu = GlobalReal("fontMenu"),
                     description = GlobalReal("fontDescription"), notification = GlobalReal("fontNotification");

        // Every cell of every table in each of the language's four fonts;
        // of the languages' names only its own is drawn in it.
        for (double f : {dialog, menu, description, notification}) {
            CFontBR* font = Font_Get(int(f));
            ASSERT_NE(font, nullptr);
            for (const TableFile& t : kTables) {
                const Rows rows = Table(t, code);
                for (size_t r = 0; r < rows.size(); ++r) {
                    if (std::string(t.folder) == "Menu" && r >= 14 && r <= 26 && int(r) != 14 + language) continue;
                    for (const std::string& cell : rows[r])
                        EXPECT_EQ(Missing(font, cell), "") << t.prefix << code << " line " << r << ": " << cell;
                }
            }
        }

        const Rows story = Table(kTables[0], code), events = Table(kTables[1], code),
                   tutorial = Table(kTables[2], code), descriptions = Table(kTables[3], code),
                   gui = Table(kTables[4], code), menus = Table(kTables[5], code),
                   cutscenes = Table(kTables[6], code), notifications = Table(kTables[7], code),
                   help = Table(kTables[8], code);
        auto first = [](const Rows& rows, size_t r) { return r < rows.size() && !rows[r].empty() ? rows[r][0] : ""; };

        // The story box: 1330 wide inside its margins; it grows by the
        // lines that the text's width over the line's width gives, and the
        // text wraps at words with the font's height + 5 between lines.
        vg::CallBuiltin("draw_set_font", {dialog});
        auto inTheBox = [&](const std::string& text, const std::string& what) {
            constexpr double line = 1330;
            const double height = Call("string_height", {kit::Val(text)});
            const double sized = std::ceil(Width(text) / line);
            const double wrapped = (Call("string_height_ext", {kit::Val(text), height + 5, line}) + 5) / (height + 5);
            EXPECT_LE(std::round(wrapped), sized) << what << " runs out of its box: " << text;
            EXPECT_LE(sized, 2) << what << ": " << text;
        };
        for (size_t chapter = 1; chapter <= 15; ++chapter)
            for (size_t cell = 0; cell < 8; ++cell)
                if (story[chapter][cell] != "empty")
                    inTheBox(story[chapter][cell], "story " + std::to_string(chapter) + "/" + std::to_string(cell + 1));
        for (size_t k : {0, 1, 2, 6, 7, 8, 9, 10}) inTheBox(first(events, k), "events " + std::to_string(k));
        for (size_t k = 0; k <= 16; ++k)
            if (k <= 6 || k >= 10) inTheBox(first(tutorial, k), "tutorial " + std::to_string(k));

        // Cutscene captions: one line across the 1840-wide page, the crew
        // sentence with the three longest names the line-up can give.
        // The sentence names slot 3 or 6, slot 4 or 5, then slot 1 or 2.
        auto wider = [&](int a, int b) {
            return Width(story[0][a - 1]) > Width(story[0][b - 1]) ? story[0][a - 1] : story[0][b - 1];
        };
        const std::string names = " " + wider(3, 6) + ", " + wider(4, 5) + ", " + wider(1, 2) + " ";
        for (size_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 16})
            EXPECT_LE(Width(first(cutscenes, k)), 1840) << "cutscenes " << k << ": " << first(cutscenes, k);
        const std::string crew = first(cutscenes, 10) + names + first(cutscenes, 11);
        EXPECT_LE(Width(crew), 1840) << crew;
        // Help rows: from the margin at 70 to the key caps 480 from the edge.
        for (size_t k : {0, 2, 5, 6, 7, 8, 11, 12, 13})
            EXPECT_LT(Width(first(help, k)), 480 - 70 - 10) << "help " << k << ": " << first(help, k);
        // The new-game question, one line from x 1074 on the right half.
        EXPECT_LE(Width(first(menus, 33)), 1920 - 1074 - 20) << first(menus, 33);

        // The settings page from x 1054: the row names in the menu font,
        // their values in the description font.
        vg::CallBuiltin("draw_set_font", {menu});
        for (size_t k : {0, 1, 6, 2, 3}) EXPECT_LE(Width(first(menus, k)), 1920 - 1054 - 20) << first(menus, k);
        vg::CallBuiltin("draw_set_font", {description});
        for (size_t k : {size_t(4), size_t(5), size_t(8), size_t(9), size_t(14 + language)})
            EXPECT_LE(Width(first(menus, k)), 1920 - 1054 - 20) << first(menus, k);
        // Tooltips: one line below 900 so the box keeps its place.
        for (size_t k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 17, 18, 19, 20})
            EXPECT_LT(Width(first(descriptions, k)), 900) << "description " << k << ": " << first(descriptions, k);
        for (size_t k = 0; k <= 21; ++k) EXPECT_LT(Width(first(gui, k)), 900) << "gui " << k << ": " << first(gui, k);

        // Notifications: from x + 45 to x + 345 of the 360-pixel bar, the
        // one that follows a name after the longest name.
        vg::CallBuiltin("draw_set_font", {notification});
        std::string longest;
        for (size_t slot = 0; slot < 8; ++slot)
            if (Width(story[0][slot]) > Width(longest)) longest = story[0][slot];
        for (size_t k = 0; k <= 20; ++k) {
            const std::string text = (k == 13 ? longest : "") + first(notifications, k);
            EXPECT_LE(Width(text), 300) << "notifications " << k << ": " << text;
        }
    }
}

} // namespace

} // namespace ShippedTexts_test
