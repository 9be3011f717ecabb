// The settings page as a player uses it with the pointer on a row and the
// arrow keys, what Back writes, and what the next start makes of it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace Settings_test {

namespace {

using vg::CVarnholtGame;

constexpr int kLeft = 37, kRight = 39, kEscape = 27;

class VarnholtSettings : public CVarnholtGame {
protected:
    // Every language made whole in the game's folder from the English
    // tables, so the labels checked here do not hang on a translation.
    static vg::GameOptions AllLanguages()
    {
        vg::GameOptions o;
        o.prepareGameFolder = [](const std::filesystem::path& game) {
            vg::CopyEnglishTablesAs(game, {"pl", "de", "fr", "es", "pt", "it", "cz", "hu", "ru", "jp", "cn", "kr"});
        };
        return o;
    }
    void OpenSettings()
    {
        Start(AllLanguages());
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        Frames(3);
        Click(258, 400 + 70 * 3 + 22);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 1);
        Frames(1);
    }
    // Points at a row's hover area (its top edge is rowY) and taps a key n times.
    void OnRow(int rowY, int key, int n)
    {
        MouseMove(1100, rowY + 45);
        Frames(2);
        for (int i = 0; i < n; ++i) {
            Tap(key);
            Frames(2);
        }
    }
    std::string SavedSettings()
    {
        std::ifstream in(save / "settings.ini");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(VarnholtSettings, BackWritesTheChangesAndTheNextStartUsesThem)
{
    OpenSettings();
    OnRow(525, kLeft, 5);   // volume
    OnRow(410, kRight, 1);  // language
    OnRow(767, kLeft, 1);   // full screen
    EXPECT_NEAR(GlobalReal("volume"), 0.5, 1e-9);
    EXPECT_EQ(GlobalReal("language"), 1);
    EXPECT_EQ(GlobalReal("fullscreen"), 0);
    Tap(kEscape);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 0);
    auto settings = vg::IniSection(save / "settings.ini", "settings");
    EXPECT_EQ(settings["volume"], "0.500000");
    EXPECT_EQ(settings["language"], "1.000000");
    EXPECT_EQ(settings["fullscreen"], "0.000000");

    const std::string file = SavedSettings();
    TearDown();
    SetUp();
    vg::GameOptions o = AllLanguages();
    o.saveFiles["settings.ini"] = file;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1));
    Frames(2);
    EXPECT_EQ(GlobalReal("language"), 1);
    EXPECT_NEAR(GlobalReal("volume"), 0.5, 1e-9);
    EXPECT_EQ(GlobalReal("fullscreen"), 0);
    EXPECT_EQ(GlobalReal("offsetX"), 0) << "windowed: no bars";
    EXPECT_EQ(InstanceBuiltin("obj_button_new_game", "sprite_index"), varnholt::spr_new_game_1);
    EXPECT_EQ(InstanceBuiltin("obj_button_exit", "sprite_index"), varnholt::spr_exit_1);
}

TEST_F(VarnholtSettings, ChangeNotClosedByBackIsNotWritten)
{
    OpenSettings();
    const std::string before = SavedSettings();
    OnRow(525, kLeft, 3);
    EXPECT_NEAR(GlobalReal("volume"), 0.7, 1e-9) << "the running game uses it at once";
    EXPECT_EQ(SavedSettings(), before);
}

TEST_F(VarnholtSettings, LanguageWrapsBothWaysAndReloadsTheLabels)
{
    OpenSettings();
    OnRow(410, kLeft, 1);
    EXPECT_EQ(GlobalReal("language"), 12);
    EXPECT_EQ(InstanceBuiltin("obj_button_options", "sprite_index"), varnholt::spr_options_12);
    OnRow(410, kRight, 1);
    EXPECT_EQ(GlobalReal("language"), 0);
    EXPECT_EQ(InstanceBuiltin("obj_button_options", "sprite_index"), varnholt::spr_options_0);
    EXPECT_NE(Log().find("MENU loaded"), std::string::npos);
}

} // namespace

}  // namespace Settings_test
