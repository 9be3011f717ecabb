// The crew's pictures as the game draws them: the story box's speakers,
// the crew panels' round portraits and the line-up figures have their
// sizes, frames and origins; each is painted (not one flat colour), each
// member looks different from the others, the glitched portrait differs
// from the plain one, and the line-up's side pose is darker than its
// middle one; on the crew screen the chosen three stand in the middle.
#include <cstdint>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace CrewPictures_test {

namespace {

using vg::CallBuiltin;
using namespace varnholt;

class CrewPictures : public vg::CVarnholtGame {
protected:
    // The pixels at points (x, y) (colour 0xBBGGRR) of a w × h surface
    // cleared to ground, after frame of sprite is drawn at (x, y); the
    // surface is read back once.
    std::vector<uint32_t> Drawn(int sprite, int frame, double w, double h, double x, double y, double ground,
                                const std::vector<std::pair<int, int>>& points)
    {
        const double surface = CallBuiltin("surface_create", {w, h});
        CallBuiltin("surface_set_target", {surface});
        CallBuiltin("draw_set_colour", {ground});
        CallBuiltin("draw_rectangle", {0, 0, w, h, 0});
        CallBuiltin("draw_set_colour", {0xFFFFFF});
        CallBuiltin("draw_sprite", {double(sprite), double(frame), x, y});
        CallBuiltin("surface_reset_target", {});
        const double buffer = CallBuiltin("buffer_create", {w * h * 4, 0, 1});
        CallBuiltin("buffer_get_surface", {buffer, surface, 0, 0, 0});
        std::vector<uint32_t> pixels;
        for (auto [px, py] : points)
            pixels.push_back(uint32_t(CallBuiltin("buffer_peek", {buffer, (double(py) * w + px) * 4, 5})) & 0xFFFFFF);
        CallBuiltin("buffer_delete", {buffer});
        CallBuiltin("surface_free", {surface});
        return pixels;
    }
    // An n × n grid of the sprite's frame drawn on black.
    std::vector<uint32_t> Grid(int sprite, int frame, int n = 8)
    {
        const double w = CallBuiltin("sprite_get_width", {double(sprite)});
        const double h = CallBuiltin("sprite_get_height", {double(sprite)});
        std::vector<std::pair<int, int>> points;
        for (int gy = 0; gy < n; ++gy)
            for (int gx = 0; gx < n; ++gx) points.push_back({(gx * 2 + 1) * int(w) / (2 * n), (gy * 2 + 1) * int(h) / (2 * n)});
        return Drawn(sprite, frame, w, h, CallBuiltin("sprite_get_xoffset", {double(sprite)}),
                     CallBuiltin("sprite_get_yoffset", {double(sprite)}), 0, points);
    }
    static int Colours(const std::vector<uint32_t>& grid) { return int(std::set<uint32_t>(grid.begin(), grid.end()).size()); }
    static double Brightness(const std::vector<uint32_t>& grid)
    {
        double sum = 0;
        for (uint32_t v : grid) sum += (v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF);
        return sum;
    }
};

TEST_F(CrewPictures, PaintedInTheirSizesOneLookPerMember)
{
    vg::GameOptions o;
    o.pixels = true;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();

    struct Shape {
        int sprite, width, height, frames, xorigin, yorigin;
    };
    const Shape shapes[] = {
        {spr_portrait, 213, 235, 12, 0, 0},
        {spr_ui_state_end, 97, 97, 16, 48, 48},
        {spr_intro_halun, 551, 1024, 3, 275, 1024},
        {spr_intro_mirevaa, 551, 1024, 3, 275, 1024},
        {spr_intro_brek, 551, 1024, 3, 275, 1024},
        {spr_intro_nyra, 551, 1024, 3, 275, 1024},
        {spr_intro_olva, 551, 1024, 3, 275, 1024},
        {spr_intro_dorvick, 551, 1024, 3, 275, 1024},
        {spr_intro_corb, 551, 1024, 3, 275, 1024},
        {spr_intro_ravmund, 551, 1024, 3, 275, 1024},
        {spr_intro_background, 1844, 919, 1, 2, 917},
        {spr_intro_mask, 1920, 1080, 1, 0, 0},
        {spr_skip, 50, 50, 2, 13, -11},
    };
    for (const Shape& s : shapes) {
        const double id = s.sprite;
        EXPECT_EQ(CallBuiltin("sprite_get_width", {id}), s.width) << s.sprite;
        EXPECT_EQ(CallBuiltin("sprite_get_height", {id}), s.height) << s.sprite;
        EXPECT_EQ(CallBuiltin("sprite_get_number", {id}), s.frames) << s.sprite;
        EXPECT_EQ(CallBuiltin("sprite_get_xoffset", {id}), s.xorigin) << s.sprite;
        EXPECT_EQ(CallBuiltin("sprite_get_yoffset", {id}), s.yorigin) << s.sprite;
    }

    // The speakers: every frame painted, the eight members and the three
    // voices all different.
    std::set<std::vector<uint32_t>> speakers;
    for (int k = 0; k < 12; ++k) {
        const std::vector<uint32_t> g = Grid(spr_portrait, k);
        EXPECT_GE(Colours(g), 12) << "portrait " << k << " is flat";
        speakers.insert(g);
    }
    EXPECT_EQ(speakers.size(), 12u);

    // The round portraits: member k at 2k - 2, glitched at 2k - 1.
    std::set<std::vector<uint32_t>> plain;
    for (int k = 1; k <= 8; ++k) {
        const std::vector<uint32_t> a = Grid(spr_ui_state_end, 2 * k - 2), b = Grid(spr_ui_state_end, 2 * k - 1);
        EXPECT_GE(Colours(a), 10) << "member " << k;
        EXPECT_NE(a, b) << "member " << k << " glitched";
        plain.insert(a);
    }
    EXPECT_EQ(plain.size(), 8u);

    // The line-up: eight different figures, the side pose in the shade.
    std::set<std::vector<uint32_t>> figures;
    for (int sprite : {spr_intro_halun, spr_intro_mirevaa, spr_intro_brek, spr_intro_nyra, spr_intro_olva,
                       spr_intro_dorvick, spr_intro_corb, spr_intro_ravmund}) {
        const std::vector<uint32_t> middle = Grid(sprite, 0, 16), side = Grid(sprite, 1, 16);
        EXPECT_GE(Colours(middle), 20) << sprite;
        EXPECT_LT(Brightness(side), Brightness(middle)) << sprite;
        figures.insert(middle);
    }
    EXPECT_EQ(figures.size(), 8u);

    // The mask over a white page: clear over the panels, black around them.
    const std::vector<uint32_t> page = Drawn(spr_intro_mask, 0, 1920, 1080, 0, 0, 0xFFFFFF, {{960, 500}, {960, 1040}, {20, 500}});
    EXPECT_EQ(page[0], 0xFFFFFFu) << "inside the panels";
    EXPECT_EQ(page[1], 0u) << "under the panels";
    EXPECT_EQ(page[2], 0u) << "left of the panels";

    // The crew screen with a chosen three: the middle of the line-up wears
    // the chosen member's suit (Halun's orange or Mireva's blue in the
    // middle slot at x 1150), frame after frame.
    Frames(2);
    struct Team {
        std::vector<double> team;
        bool orange;  // Halun (1) in the middle, else Mireva (2)
        const char* shot;
    };
    for (const Team& t : {Team{{1, 3, 4}, true, "ct3_lineup_134.png"}, Team{{2, 6, 5}, false, "ct3_lineup_265.png"}}) {
        GotoRoom(rm_intro);
        ASSERT_EQ(Room(), rm_intro) << Log();
        Frames(1);  // the intro draws its three
        SetGlobalArray("team", t.team);
        // Skipped to the end of the fade, which makes the line-up; then the
        // fade back is done at once.
        SetInstance("obj_cutscenes", "timer", 26);
        SetInstance("obj_cutscenes", "box", -1);
        SetInstance("obj_cutscenes", "fadeOut", 1.25);
        Frames(1);
        ASSERT_FALSE(InstanceIds("obj_intro_crew").empty());
        SetInstance("obj_cutscenes", "fadeOut", 0);
        Frames(1);  // a frame drawn without the director's cover
        for (int k = 0; k < 3; ++k) {
            const std::vector<uint32_t> frame = Frame(k == 2 && ShotsWanted() ? t.shot : "");
            ASSERT_EQ(frame.size(), 1920u * 1080u);
            const uint32_t chest = frame[613 * 1920 + 1190];  // 0xAARRGGBB
            const int red = int((chest >> 16) & 0xFF), blue = int(chest & 0xFF);
            if (t.orange) EXPECT_GT(red, blue + 40) << "frame " << k;
            else EXPECT_GT(blue, red + 40) << "frame " << k;
            Frames(1);
        }
    }
}

} // namespace

} // namespace CrewPictures_test
