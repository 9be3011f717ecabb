// The main menu drawn frame after frame: the curtain lifts over the first 50
// frames, and the title, version and highlighted entry stay drawn later;
// a pad's B shows the gamepad icon on the screen, fading in a few seconds.
// The settings page's back button is a bare picture: its Draw writes the
// language's word for "Back" over it, so a word painted into the picture
// would show under the written one, and in English in every language.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace MenuFrames_test {

namespace {

using vg::CVarnholtGame;

constexpr int kWidth = 1920;

int Brightness(const std::vector<uint32_t>& p, int x, int y)
{
    const uint32_t c = p[size_t(y) * kWidth + size_t(x)];
    return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
}

// The brightest pixel of a box.
int Brightest(const std::vector<uint32_t>& p, int x0, int y0, int x1, int y1, int step)
{
    int best = 0;
    for (int y = y0; y < y1; y += step)
        for (int x = x0; x < x1; x += step) best = std::max(best, Brightness(p, x, y));
    return best;
}

class VarnholtMenuDrawing : public CVarnholtGame {};

// The curtain's own pace, counted without drawing: it covers the menu for
// its first 50 frames and is gone by the 60th.
TEST_F(VarnholtMenuDrawing, TheCurtainLiftsOverFiftyFrames)
{
    Start();
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    EXPECT_EQ(InstanceCount("obj_fader"), 1);
    Frames(48);
    EXPECT_EQ(InstanceCount("obj_fader"), 1) << "still lifting";
    Frames(12);
    EXPECT_EQ(InstanceCount("obj_fader"), 0) << "the fader is gone after its 51st frame";
}

// One start-up for the drawn menu: the curtain over the first frame, then
// (the curtain and the title's fade put near their ends) the version and
// the highlighted entry kept frame after frame, then a pad's B and the
// gamepad icon on the GUI layer over the centre of the screen.
TEST_F(VarnholtMenuDrawing, CurtainLiftsTheMenuStaysDrawnAndPadBShowsTheFadingIcon)
{
    constexpr int kPadB = 13;
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    const std::vector<uint32_t> first = Frame(ShotsWanted() ? "varnholt_menu_first.png" : "");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(InstanceCount("obj_fader"), 1);
    // Under the curtain the whole picture is nearly black.
    EXPECT_LT(Brightest(first, 0, 0, kWidth, 1080, 7), 30);

    // The curtain's last steps and the title at full strength.
    kit::ObjSetB(varnholt::obj_fader, varnholt::bvar::image_alpha, kit::Val(0.05).v);
    SetInstance("obj_mainmenu", "alpha", 1);
    Frames(4);
    EXPECT_EQ(InstanceCount("obj_fader"), 0) << "the curtain destroys itself once lifted";
    MouseMove(258, 400 + 22);
    Frames(12);
    const std::vector<uint32_t> later = Frame(ShotsWanted() ? "varnholt_menu_highlighted.png" : "");
    ASSERT_FALSE(later.empty());
    // The version text in the top right corner.
    EXPECT_GT(Brightest(later, 1815, 10, 1905, 40, 1), 300);
    // The title over the room's backgrounds; frames keep it.
    Frames(30);
    const std::vector<uint32_t> again = Frame();
    EXPECT_EQ(Brightest(again, 1815, 10, 1905, 40, 1), Brightest(later, 1815, 10, 1905, 40, 1));
    // The highlighted entry's band lies left of the label.
    EXPECT_EQ(InstanceReal("obj_mainmenu", "menuPosition"), 0);
    EXPECT_EQ(InstanceReal("obj_button_new_game", "backFrame"), 4);

    const std::vector<uint32_t> before = Screen();
    ASSERT_FALSE(before.empty());
    // Pixels of the icon's box (82 x 81 around (960, 490)) that differ from the menu's own.
    auto changed = [&](const std::vector<uint32_t>& now) {
        int n = 0;
        for (int y = 450; y < 530; y += 2)
            for (int x = 920; x < 1000; x += 2) n += (now[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF) != (before[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF);
        return n;
    };
    PadTap(kPadB);
    Frames(2);
    ASSERT_EQ(GlobalReal("controler"), 1);
    EXPECT_GT(changed(Screen(ShotsWanted() ? "varnholt_menu_gamepad_icon.png" : "")), 40);
    Frames(10);
    EXPECT_GT(changed(Screen()), 40) << "still shown at full strength";
    Frames(30);
    EXPECT_LT(changed(Screen()), 5) << "faded out";
}

class VarnholtMenuPictures : public vg::CVarnholtGame {
protected:
    // A frame of a sprite drawn at its origin on a black surface of its
    // size: 0xRRGGBB pixels, top row first.
    std::vector<uint32_t> Picture(int sprite, int frame, int& w, int& h)
    {
        w = int(vg::CallBuiltin("sprite_get_width", {double(sprite)}));
        h = int(vg::CallBuiltin("sprite_get_height", {double(sprite)}));
        const double surface = vg::CallBuiltin("surface_create", {double(w), double(h)});
        vg::CallBuiltin("surface_set_target", {surface});
        vg::CallBuiltin("draw_clear", {0});
        const double ox = vg::CallBuiltin("sprite_get_xoffset", {double(sprite)});
        const double oy = vg::CallBuiltin("sprite_get_yoffset", {double(sprite)});
        vg::CallBuiltin("draw_sprite", {double(sprite), double(frame), ox, oy});
        vg::CallBuiltin("surface_reset_target", {});
        const double buffer = vg::CallBuiltin("buffer_create", {double(w) * h * 4, 0, 1});
        vg::CallBuiltin("buffer_get_surface", {buffer, surface, 0, 0, 0});
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        const IBuffer* read = Buffer_Get(int(buffer));
        if (read && read->Size() >= int(pixels.size() * 4)) std::memcpy(pixels.data(), read->GetData(), pixels.size() * 4);
        else ADD_FAILURE() << "no pixels of sprite " << sprite;
        vg::CallBuiltin("buffer_delete", {buffer});
        vg::CallBuiltin("surface_free", {surface});
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
};

TEST_F(VarnholtMenuPictures, SettingsBackButtonCarriesNoWords)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(varnholt::rm_mainmenu)) << Log();
    // Frame 0 plain, frame 1 selected. Letters would make a row change
    // colour across the middle, where the written word goes.
    for (int frame : {0, 1}) {
        SCOPED_TRACE(frame);
        int w = 0, h = 0;
        const std::vector<uint32_t> p = Picture(varnholt::spr_settings_back, frame, w, h);
        ASSERT_EQ(p.size(), size_t(w) * size_t(h));
        for (int y = h / 5; y < h - h / 5; ++y) {
            std::set<uint32_t> row;
            for (int x = w / 8; x < w - w / 8; ++x) row.insert(p[size_t(y) * size_t(w) + size_t(x)]);
            EXPECT_EQ(row.size(), 1u) << "row " << y;
        }
    }
}

} // namespace

}  // namespace MenuFrames_test
