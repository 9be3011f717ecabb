// A continue file the game cannot take, met as the player meets it: after
// Continue the main menu comes back and says, in the player's language,
// that the saved game was damaged and set aside; the words stay until the
// player acts or some seconds have passed, below the entries and clear of
// them, and fit there in every language.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/DrawRecorder.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace DamagedContinue_test {

namespace {

using namespace varnholt;

// Refused whole: a day that is not a number.
const char* const kDamaged = "[world]\r\nday=\"three\"\r\n";

// Where the words stand: below the Exit entry (y 680, 45 high), from the
// entries' left edge to the middle of the screen, where the settings and
// new-game pages begin.
constexpr int kLeft = 112, kTop = 780, kRight = 940, kBottom = 830;

std::string Settings(int language)
{
    return "[settings]\r\nlanguage=\"" + std::to_string(language) + ".000000\"\r\n";
}

class DamagedContinue : public vg::CVarnholtGame {
protected:
    void ToMenu(vg::GameOptions o)
    {
        o.saveFiles["continue.ini"] = kDamaged;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
        MouseMove(1700, 100);
        Frames(3);
    }
    // Continue, refused in rm_game's first frame, and back on the menu.
    void Continue()
    {
        Click(258, 400 + 70 * 1 + 22);
        Frames(3);
        ASSERT_EQ(Room(), rm_mainmenu);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "continueOn"), 0) << "the file was set aside";
        MouseMove(1700, 100);
    }
    // Near-white pixels in the words' region of the frame drawn last.
    int Lit(const std::string& png = "")
    {
        const std::vector<uint32_t> f = Frame(png);
        if (f.empty()) return -1;
        int n = 0;
        for (int y = kTop; y < kBottom; ++y)
            for (int x = kLeft; x < kRight; ++x) {
                const uint32_t p = f[size_t(y) * 1920 + size_t(x)];
                n += ((p >> 16) & 0xFF) > 200 && ((p >> 8) & 0xFF) > 200 && (p & 0xFF) > 200;
            }
        return n;
    }
};

// Drawn pixels: nothing in the region on the menu before Continue, the
// words there frame after frame once the menu is back, and gone after a
// click.
TEST_F(DamagedContinue, TheMenuSaysTheSaveWasSetAsideUntilTheNextClick)
{
    vg::GameOptions o;
    o.pixels = true;
    ToMenu(o);
    EXPECT_EQ(Lit(), 0) << "a menu that refused nothing says nothing";
    Continue();
    int done = 0;
    for (int frame : {1, 15, 40}) {
        Frames(frame - done);
        done = frame;
        EXPECT_GT(Lit(frame == 15 ? "refused_en.png" : ""), 200) << "frame " << frame;
    }
    // A click elsewhere on the page: the words go, the menu stays.
    Click(1700, 100);
    Frames(2);
    EXPECT_EQ(Lit(), 0);
    EXPECT_EQ(Room(), rm_mainmenu);
}

// In German: unless the player acts, the words stay for ten seconds of
// frames and then go; the next menu, after a room away and back, says
// nothing again.
TEST_F(DamagedContinue, TheWordsLastTenSecondsAndOnlyOnce)
{
    vg::GameOptions o;
    o.saveFiles["settings.ini"] = Settings(2);
    drawrec::Install(o);
    ToMenu(o);
    const std::string words = "Der Spielstand war beschädigt und wurde beiseitegelegt.";
    Continue();
    drawrec::Clear();
    Frames(1);
    EXPECT_EQ(drawrec::TextsAt(112, 790), std::vector<std::string>{words});
    Frames(590);
    drawrec::Clear();
    Frames(1);
    EXPECT_TRUE(drawrec::Drew(words)) << "after nearly ten seconds";
    Frames(10);
    drawrec::Clear();
    Frames(1);
    EXPECT_FALSE(drawrec::Drew(words)) << "after ten seconds";
    GotoRoom(rm_intro);
    GotoRoom(rm_mainmenu);
    drawrec::Clear();
    Frames(3);
    EXPECT_FALSE(drawrec::Drew(words));
}

// In each of the thirteen languages the words are there and fit between the
// entries' left edge and the middle of the screen in the font they are
// drawn with.
TEST_F(DamagedContinue, TheWordsFitTheirPlaceInEveryLanguage)
{
    Start();
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    Frames(2);
    for (int language = 0; language <= 12; ++language) {
        SCOPED_TRACE(language);
        SetGlobal("language", language);
        SetInstance("obj_texts", "loadLanguage", 1);
        Frames(1);
        const kit::Val words = kit::ObjGet(obj_texts, var::menu, 37);
        ASSERT_TRUE(kit::IsString(words.v));
        ASSERT_FALSE(kit::Text(words.v).empty());
        vg::CallBuiltin("draw_set_font", {GlobalReal("fontDescription")});
        EXPECT_LE(vg::CallBuiltinAs(nullptr, "string_width", {words}), kRight - kLeft) << kit::Text(words.v);
    }
}

// A menu table that ends before these words, as one made for the game
// before them does, still loads: its own lines, and the words in English.
TEST_F(DamagedContinue, AMenuTableWithoutTheWordsTakesThemFromEnglish)
{
    vg::GameOptions o;
    o.saveFiles["settings.ini"] = Settings(2);
    o.prepareGameFolder = [](const std::filesystem::path& game) {
        const std::filesystem::path de = game / "Texts" / "Menu" / "menu_de.csv";
        std::ifstream in(de, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        in.close();
        all.erase(all.rfind('\n', all.size() - 2) + 1);
        std::ofstream(de, std::ios::binary | std::ios::trunc) << all;
    };
    ToMenu(o);
    ASSERT_FALSE(Ended()) << Log();
    EXPECT_EQ(kit::Text(kit::ObjGet(obj_texts, var::menu, 36).v), "Original");
    EXPECT_EQ(kit::Text(kit::ObjGet(obj_texts, var::menu, 0).v), "Sprache");
    EXPECT_EQ(kit::Text(kit::ObjGet(obj_texts, var::menu, 37).v),
              "The saved game was damaged and has been set aside.");
}

} // namespace

} // namespace DamagedContinue_test
