// The options' language row played through: Right steps through the
// thirteen languages and wraps back to English; leaving the settings keeps
// the choice in settings.ini; and after each choice the settings page, the
// main menu's buttons, the intro's first caption and the base's first
// tutorial box are drawn in that language (the texts the game draws, checked
// against the language's own table file beside the game).
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "game/DrawRecorder.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace LanguageRow_test {

namespace {

namespace fs = std::filesystem;
using namespace varnholt;

const char* const kCodes[] = {"en", "pl", "de", "fr", "es", "pt", "it", "cz", "hu", "ru", "jp", "cn", "kr"};
constexpr int kRight = 39, kEscape = 27;

// The first cell of line k of a table the game ships.
std::string Shipped(const std::string& folder, const std::string& prefix, const std::string& code, int k)
{
    std::ifstream in(fs::path(VARNHOLT_ARCHIVE).parent_path() / "Texts" / folder / (prefix + code + ".csv"));
    std::string line;
    for (int i = 0; i <= k && std::getline(in, line); ++i) {
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line.substr(0, line.find('@'));
}

class LanguageRow : public vg::CVarnholtGame {
protected:
    void OpenSettings()
    {
        MouseMove(1700, 100);
        Frames(3);
        Click(258, 400 + 70 * 3 + 22);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 1);
        MouseMove(1100, 410 + 45);  // the language row
        Frames(2);
    }
    // The longest text the story box drew with draw_text_ext this frame.
    static std::string BoxText()
    {
        std::string longest;
        for (const drawrec::Drawn& d : drawrec::Calls())
            if (d.fn == "draw_text_ext" && d.text.size() > longest.size()) longest = d.text;
        return longest;
    }
};

TEST_F(LanguageRow, StepsThroughAllThirteenKeepsTheChoiceAndShowsItEverywhere)
{
    vg::GameOptions o;
    drawrec::Install(o);
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    ASSERT_EQ(GlobalReal("language"), 0);
    std::vector<std::string> boxes;
    for (int step = 1; step <= 13; ++step) {
        const int language = step % 13;
        const std::string code = kCodes[language];
        SCOPED_TRACE(code);
        OpenSettings();
        Tap(kRight);
        Frames(2);
        ASSERT_EQ(GlobalReal("language"), language) << "Right moves one language on, from Korean back to English";

        // The settings page in the language: its row names and its own name.
        drawrec::Clear();
        Frames(1);
        EXPECT_EQ(drawrec::TextsAt(1054, 400), std::vector<std::string>{Shipped("Menu", "menu_", code, 0)});
        EXPECT_EQ(drawrec::TextsAt(1054, 400 + 59), std::vector<std::string>{Shipped("Menu", "menu_", code, 14 + language)});

        // Leaving the settings writes the choice.
        Tap(kEscape);
        Frames(2);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 0);
        EXPECT_EQ(vg::IniSection(save / "settings.ini", "settings")["language"], std::to_string(language) + ".000000");
        // The main menu's buttons are the language's pictures.
        EXPECT_EQ(InstanceBuiltin("obj_button_new_game", "sprite_index"), spr_new_game_0 + language)
            << "the new-game button is the language's picture";

        // A new game: the intro's first caption.
        Click(258, 400 + 22);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "newGameOn"), 1);
        Click(1149, 580);
        ASSERT_TRUE(FramesUntilRoom(rm_intro, 10));
        for (int i = 0; i < 120 && InstanceReal("obj_cutscenes", "box") < 1; ++i) Frames(1);
        drawrec::Clear();
        Frames(1);
        EXPECT_TRUE(drawrec::Drew(Shipped("Cutscenes", "cutscenes_", code, 0))) << "the first caption";

        // The base on its first day: the tutorial's first box at the next
        // hour tick, its text revealed some way.
        GotoRoom(rm_game);
        ASSERT_EQ(Room(), rm_game);
        SetGlobal("time", 9.45);
        SetInstance("obj_game_control", "tempTime", 9.45);
        for (int i = 0; i < 200 && InstanceReal("obj_story", "showDialog") != 1; ++i) Frames(1);
        ASSERT_EQ(InstanceReal("obj_story", "showDialog"), 1)
            << GlobalReal("time") << " day " << GlobalReal("dayCounter") << " step " << InstanceReal("obj_story", "tutorialIndex");
        Frames(40);
        drawrec::Clear();
        Frames(1);
        const std::string expected = Shipped("Tutorial", "tutorial_", code, 0), drawn = BoxText();
        EXPECT_GE(drawn.size(), 12u) << drawn;
        EXPECT_EQ(expected.compare(0, drawn.size(), drawn), 0) << "drawn: " << drawn << "\nwhole: " << expected;
        boxes.push_back(drawn);

        GotoRoom(rm_mainmenu);
        ASSERT_EQ(Room(), rm_mainmenu);
    }
    for (size_t i = 0; i + 1 < boxes.size(); ++i) EXPECT_NE(boxes[i], boxes[i + 1]) << "languages " << i + 1 << ", " << i + 2;
}

} // namespace

} // namespace LanguageRow_test
