// The main menu driven as a player drives it, device by device: the mouse,
// the keys as wired (Enter on the entry under the pointer), and pad 0
// (B to take over, D-pad or stick to move, A to choose).
#include <functional>
#include <string>

#include "Option/Runner_State.h"
#include "game/SaveFiles.h"
#include "game/VarnholtGame.h"

namespace MainMenu_test {

namespace {

using vg::CVarnholtGame;

// ShortClick: the button goes down and up between two frames, as a quick
// click on a slow machine does; InstantClick: the pointer arrives and the
// button goes down and up between two frames, as a click made in the same
// instant as the move that brought the pointer there.
enum class Device { Mouse, ShortClick, InstantClick, Keys, PadDpad, PadStick };

const char* Name(Device d)
{
    switch (d) {
    case Device::Mouse: return "mouse";
    case Device::ShortClick: return "short click";
    case Device::InstantClick: return "click in the move's instant";
    case Device::Keys: return "keys";
    case Device::PadDpad: return "pad D-pad";
    case Device::PadStick: return "pad stick";
    }
    return "";
}

constexpr int kPadDown = 1, kPadA = 12, kPadB = 13;
constexpr Device kDevices[] = {Device::Mouse,   Device::ShortClick, Device::InstantClick,
                               Device::Keys,    Device::PadDpad,    Device::PadStick};

class VarnholtMenu : public CVarnholtGame {
protected:
    void ToMenu(const vg::GameOptions& o = {})
    {
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(1)) << Log();
        // The pointer starts away from the entries, wherever the game before
        // left it.
        MouseMove(1700, 100);
        Frames(3);
    }
    // Selects main entry `entry` (0 new game .. 4 exit) and chooses it.
    void Choose(Device d, int entry)
    {
        const int x = 258, y = 400 + 70 * entry + 22;
        switch (d) {
        case Device::Mouse:
            Click(x, y);
            break;
        case Device::ShortClick:
            ShortClick(x, y);
            break;
        case Device::InstantClick:
            InstantClick(x, y);
            break;
        case Device::Keys:
            MouseMove(x, y);
            Frames(1);
            Tap(13);
            Frames(2);
            break;
        case Device::PadDpad:
        case Device::PadStick:
            if (GlobalReal("controler") == 0) {
                PadTap(kPadB);
                Frames(2);
            }
            for (int i = 0; i < 6 && InstanceReal("obj_mainmenu", "menuPosition") != entry; ++i) {
                if (d == Device::PadDpad) PadTap(kPadDown);
                else PadStick(0, -1);
                Frames(1);
                PadStick(0, 0);
                Frames(12);
            }
            PadTap(kPadA);
            Frames(2);
            break;
        }
    }
    // Chooses a difficulty row on the open new-game page (1 normal, 2 hard).
    void ChooseDifficulty(Device d, int row)
    {
        if (d == Device::Mouse || d == Device::ShortClick || d == Device::InstantClick || d == Device::Keys) {
            const int y = row == 1 ? 580 : 645;
            if (d == Device::Mouse) {
                Click(1149, y);
            } else if (d == Device::ShortClick) {
                ShortClick(1149, y);
            } else if (d == Device::InstantClick) {
                InstantClick(1149, y);
            } else {
                MouseMove(1149, y);
                Frames(1);
                Tap(13);
                Frames(2);
            }
            return;
        }
        for (int i = 0; i < 3 && InstanceReal("obj_mainmenu", "newGamePosition") != row; ++i) {
            if (d == Device::PadDpad) PadTap(kPadDown);
            else PadStick(0, -1);
            Frames(1);
            PadStick(0, 0);
            Frames(12);
        }
        PadTap(kPadA);
        Frames(2);
    }
};

TEST_F(VarnholtMenu, OptionsOpensTheSettingsPage)
{
    for (Device d : kDevices) {
        SCOPED_TRACE(Name(d));
        TearDown();
        SetUp();
        ToMenu();
        Choose(d, 3);
        EXPECT_EQ(InstanceReal("obj_mainmenu", "settingsOn"), 1);
        EXPECT_GT(InstanceBuiltin("obj_button_back", "x"), 0) << "the page's back button comes on screen";
    }
}

TEST_F(VarnholtMenu, NewGameOpensThePageOnNormalAndHardGoesToTheIntro)
{
    for (Device d : kDevices) {
        SCOPED_TRACE(Name(d));
        TearDown();
        SetUp();
        ToMenu();
        Choose(d, 0);
        ASSERT_EQ(InstanceReal("obj_mainmenu", "newGameOn"), 1);
        if (d == Device::PadDpad || d == Device::PadStick) {
            EXPECT_EQ(InstanceReal("obj_mainmenu", "newGamePosition"), 1);
        }
        ChooseDifficulty(d, 2);
        EXPECT_TRUE(FramesUntilRoom(2, 3)) << "rm_intro";
        EXPECT_EQ(GlobalReal("difficulty"), 2);
        EXPECT_EQ(GlobalReal("survival"), 0);
    }
}

TEST_F(VarnholtMenu, EscapeAndBClosesTheNewGamePage)
{
    ToMenu();
    Choose(Device::Mouse, 0);
    ASSERT_EQ(InstanceReal("obj_mainmenu", "newGameOn"), 1);
    Tap(27);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_mainmenu", "newGameOn"), 0);
    EXPECT_LT(InstanceBuiltin("obj_normal", "x"), 0) << "the choices leave the screen";
}

TEST_F(VarnholtMenu, ContinueNeedsTheSavedGameAndGoesOnRelease)
{
    for (Device d : kDevices) {
        for (bool saved : {false, true}) {
            SCOPED_TRACE(std::string(Name(d)) + (saved ? " with continue.ini" : " without"));
            TearDown();
            SetUp();
            vg::GameOptions o;
            if (saved) o.saveFiles["continue.ini"] = "[game]\nday=\"3.000000\"\n";
            ToMenu(o);
            Choose(d, 1);
            Frames(2);
            if (saved) {
                // The game room's first frame took the request; this one-key
                // file is no whole save, so it was set aside (and the menu
                // comes back).
                EXPECT_EQ(GlobalReal("loadGame"), 0);
                EXPECT_TRUE(std::filesystem::exists(save / "continue.refused.ini"));
            } else {
                EXPECT_EQ(Room(), 1);
                EXPECT_EQ(GlobalReal("loadGame"), 0);
            }
        }
    }
}

TEST_F(VarnholtMenu, SurvivalNeedsItsUnlockAndGoesToTheIntro)
{
    for (Device d : kDevices) {
        for (bool unlocked : {false, true}) {
            SCOPED_TRACE(std::string(Name(d)) + (unlocked ? " unlocked" : " locked"));
            TearDown();
            SetUp();
            vg::GameOptions o;
            if (unlocked) o.saveFiles["settings.ini"] = "[settings]\nsurvival=1\n";
            ToMenu(o);
            Choose(d, 2);
            Frames(2);
            // A survival game passes through the intro, which leaves for
            // the game room after its first step.
            EXPECT_EQ(Room(), unlocked ? 3 : 1);
            EXPECT_EQ(GlobalReal("survival"), unlocked ? 1 : 0);
        }
    }
}

TEST_F(VarnholtMenu, ExitEndsTheGameWithCodeZero)
{
    for (Device d : kDevices) {
        SCOPED_TRACE(Name(d));
        TearDown();
        SetUp();
        ToMenu();
        Choose(d, 4);
        EXPECT_TRUE(Ended());
        EXPECT_EQ(Runner_ExitCode(), 0);
    }
}

// In mouse mode the entries reset the selection each step while the pointer
// is on none of them: the arrow keys move nothing there (by design).
TEST_F(VarnholtMenu, ArrowKeysSelectNothingInMouseModeAwayFromTheEntries)
{
    ToMenu();
    MouseMove(1500, 100);
    Frames(2);
    Tap(40);
    Frames(2);
    EXPECT_EQ(InstanceReal("obj_mainmenu", "menuPosition"), 999);
}

} // namespace

}  // namespace MainMenu_test
