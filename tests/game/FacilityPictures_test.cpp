// The pictures of the base and its interface as the game draws them: each
// facility's level frames are painted and light one more lamp per level;
// the furnace burns only in its lit frame; a status light is red when broken,
// warm when working and dark in the blink's off half; the panels' and the
// notifications' icons show a different pictogram per frame; a tree falls
// over its felling stages; the dialog box's middle stretches without bands;
// the markers of objects never drawn tell apart; hit areas outline their
// collision mask, which stays as it was; the fog's mask covers the base's
// interiors, and the power plant's in frame 0 only; the footprints walk on
// one print a frame.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Buffer/Buffer_Table.h"
#include "Buffer/IBuffer.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"

namespace FacilityPictures_test {

namespace {

using vg::CallBuiltin;
using namespace varnholt;

class FacilityPictures : public vg::CVarnholtGame {
protected:
    void SetUp() override
    {
        CVarnholtGame::SetUp();
        vg::GameOptions o;
        o.pixels = true;
        Start(o);
        ASSERT_TRUE(FramesUntilRoom(rm_mainmenu)) << Log();
    }
    // Frame of sprite drawn at its origin on a black surface of its size:
    // its pixels as 0xAARRGGBB, top row first, read back at once.
    std::vector<uint32_t> Picture(int sprite, int frame)
    {
        const int w = int(CallBuiltin("sprite_get_width", {double(sprite)}));
        const int h = int(CallBuiltin("sprite_get_height", {double(sprite)}));
        const double surface = CallBuiltin("surface_create", {double(w), double(h)});
        CallBuiltin("surface_set_target", {surface});
        CallBuiltin("draw_clear", {0});
        CallBuiltin("draw_sprite", {double(sprite), double(frame), CallBuiltin("sprite_get_xoffset", {double(sprite)}),
                                    CallBuiltin("sprite_get_yoffset", {double(sprite)})});
        CallBuiltin("surface_reset_target", {});
        const double buffer = CallBuiltin("buffer_create", {double(w) * h * 4, 0, 1});
        CallBuiltin("buffer_get_surface", {buffer, surface, 0, 0, 0});
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));
        const IBuffer* read = Buffer_Get(int(buffer));
        if (read && read->Size() >= int(pixels.size() * 4)) std::memcpy(pixels.data(), read->GetData(), pixels.size() * 4);
        else ADD_FAILURE() << "no pixels of sprite " << sprite;
        CallBuiltin("buffer_delete", {buffer});
        CallBuiltin("surface_free", {surface});
        for (uint32_t& p : pixels) p &= 0xFFFFFF;
        return pixels;
    }
    std::vector<uint32_t> Grid(int sprite, int frame, int n = 8)
    {
        const int w = int(CallBuiltin("sprite_get_width", {double(sprite)}));
        const int h = int(CallBuiltin("sprite_get_height", {double(sprite)}));
        std::vector<std::pair<int, int>> points;
        for (int gy = 0; gy < n; ++gy)
            for (int gx = 0; gx < n; ++gx) points.push_back({(gx * 2 + 1) * w / (2 * n), (gy * 2 + 1) * h / (2 * n)});
        return Drawn(sprite, frame, points);
    }
    std::vector<uint32_t> Drawn(int sprite, int frame, const std::vector<std::pair<int, int>>& points)
    {
        const int w = int(CallBuiltin("sprite_get_width", {double(sprite)}));
        const std::vector<uint32_t> all = Picture(sprite, frame);
        std::vector<uint32_t> out;
        for (auto [x, y] : points) out.push_back(all.at(size_t(y) * size_t(w) + size_t(x)));
        return out;
    }
    static int Colours(const std::vector<uint32_t>& grid) { return int(std::set<uint32_t>(grid.begin(), grid.end()).size()); }
    static int Red(uint32_t c) { return int((c >> 16) & 0xFF); }
    static int Green(uint32_t c) { return int((c >> 8) & 0xFF); }
    static int Blue(uint32_t c) { return int(c & 0xFF); }
    static double Warmth(const std::vector<uint32_t>& grid)
    {
        double sum = 0;
        for (uint32_t c : grid) sum += Red(c) - Blue(c);
        return sum;
    }
};

TEST_F(FacilityPictures, FacilitiesShowTheirLevelsFireStatusLightsAndFelling)
{
    // The facilities whose Draw shows level / 2, and the heaps that grow.
    for (int sprite : {spr_fridge, spr_battery, spr_powerplant, spr_wood, spr_wastes_front, spr_weatherstation,
                       spr_wastes_level, spr_waypoint_wastes2}) {
        SCOPED_TRACE(sprite);
        ASSERT_EQ(CallBuiltin("sprite_get_number", {double(sprite)}), 6);
        std::set<std::vector<uint32_t>> frames;
        for (int k = 0; k < 6; ++k) {
            const std::vector<uint32_t> g = Picture(sprite, k);
            if (k > 0) {
                EXPECT_GE(Colours(g), 12) << "frame " << k << " is flat";
            }
            frames.insert(g);
        }
        EXPECT_EQ(frames.size(), 6u);
    }
    // The furnace: cold in frame 0, burning in frame 1.
    EXPECT_GT(Warmth(Grid(spr_furnance, 1, 16)), Warmth(Grid(spr_furnance, 0, 16)) + 500);
    // The fire's flames move; its last frame is the dead fire, darker.
    EXPECT_NE(Grid(spr_fire, 0), Grid(spr_fire, 1));
    EXPECT_LT(Warmth(Grid(spr_fire, 6)), Warmth(Grid(spr_fire, 0)));

    // Status lights: 0 broken (red), 1 working (warm), 2 and 3 the blink.
    for (int sprite : {spr_lights_heater, spr_lights_fridge, spr_lights_module1, spr_lights_terminal,
                       spr_lights_weatherstation}) {
        SCOPED_TRACE(sprite);
        ASSERT_EQ(CallBuiltin("sprite_get_number", {double(sprite)}), 4);
        const int w = int(CallBuiltin("sprite_get_width", {double(sprite)}));
        const int h = int(CallBuiltin("sprite_get_height", {double(sprite)}));
        // Just off the lamp's core, in its glow.
        const std::vector<std::pair<int, int>> at = {{w / 2 + w * 9 / 50, h / 2}};
        const uint32_t broken = Drawn(sprite, 0, at)[0], working = Drawn(sprite, 1, at)[0];
        const uint32_t on = Drawn(sprite, 2, at)[0], off = Drawn(sprite, 3, at)[0];
        EXPECT_GT(Red(broken), 2 * Green(broken)) << std::hex << broken;
        EXPECT_GT(Green(working), Blue(working) + 15) << std::hex << working;
        EXPECT_GT(Red(working), Green(working)) << std::hex << working;
        EXPECT_GT(Red(on) + Green(on), 2 * (Red(off) + Green(off))) << std::hex << on << " " << off;
    }

    // Straight above the foot, two thirds up the picture: the standing tree
    // is there, the felled one is not.
    for (int sprite : {spr_tree1, spr_tree2, spr_tree5}) {
        SCOPED_TRACE(sprite);
        const int frames = int(CallBuiltin("sprite_get_number", {double(sprite)}));
        const int ox = int(CallBuiltin("sprite_get_xoffset", {double(sprite)}));
        const int oy = int(CallBuiltin("sprite_get_yoffset", {double(sprite)}));
        const std::vector<std::pair<int, int>> above = {{ox, oy / 3}};
        EXPECT_NE(Drawn(sprite, 0, above)[0], 0u);
        EXPECT_EQ(Drawn(sprite, frames - 1, above)[0], 0u);
    }
}

TEST_F(FacilityPictures, InterfaceShowsAPictogramPerFrameAndTheDialogBoxStretches)
{
    struct Case {
        int sprite, frames;
    };
    // The notification icons (14), the facility panel's kinds (16, frame 8
    // unused) and the weather icons (4): every frame painted and different.
    for (Case c : {Case{spr_notification_icon, 14}, Case{spr_ui_active_icon, 16}, Case{spr_weather_box_icon, 4},
                   Case{spr_ui_state_mini, 5}}) {
        SCOPED_TRACE(c.sprite);
        ASSERT_EQ(CallBuiltin("sprite_get_number", {double(c.sprite)}), c.frames);
        std::set<std::vector<uint32_t>> seen;
        for (int k = 0; k < c.frames; ++k) {
            const std::vector<uint32_t> g = Picture(c.sprite, k);
            EXPECT_GE(Colours(g), 8) << "frame " << k;
            seen.insert(g);
        }
        EXPECT_EQ(seen.size(), size_t(c.frames));
    }
    // The job icons light their second face; the action icons are painted.
    for (int sprite : {spr_ui_timberman, spr_ui_botanic, spr_ui_scout, spr_ui_engineer})
        EXPECT_GT(Warmth(Grid(sprite, 1, 10)), Warmth(Grid(sprite, 0, 10))) << sprite;
    for (int sprite : {spr_ui_work, spr_ui_learn, spr_ui_rest, spr_ui_eat, spr_ui_death, spr_ui_repair_key,
                       spr_ui_upgrade, spr_loading_wheel})
        EXPECT_GE(Colours(Picture(sprite, 0)), 8) << sprite;

    // The middle piece is drawn stretched: every row alike, and painted.
    std::vector<std::pair<int, int>> rows;
    for (int y : {0, 40, 155})
        for (int x : {0, 1, 700, 1473}) rows.push_back({x, y});
    const std::vector<uint32_t> middle = Drawn(spr_dialog_box_middle, 0, rows);
    for (size_t i = 4; i < middle.size(); ++i) EXPECT_EQ(middle[i], middle[i % 4]) << i;
    EXPECT_NE(middle[1], middle[2]) << "the edge is brighter than the body";
}

TEST_F(FacilityPictures, MarkersHitAreasTheFogMaskAndTheFootprintsArePainted)
{
    // Editor markers: each painted and each its own picture.
    std::set<std::vector<uint32_t>> markers;
    const int markerSprites[] = {spr_setup,  spr_control, spr_generator,  spr_texts,  spr_input,      spr_story,
                                 spr_mainmenu, spr_fader, spr_parent,     spr_cutscenes, spr_draw,    spr_shader,
                                 spr_varnholt, spr_background, spr_middleground, spr_foreground};
    for (int sprite : markerSprites) {
        const std::vector<uint32_t> g = Picture(sprite, 0);
        EXPECT_GE(Colours(g), 8) << sprite;
        markers.insert(g);
    }
    EXPECT_EQ(markers.size(), std::size(markerSprites));

    // Hit areas: bright on the mask's edge, faint inside it, nothing outside
    // it; the mask itself keeps the bounds it was given.
    struct Area {
        int sprite, left, top, right, bottom;  // collision bounds
        std::pair<int, int> corner;            // the top left corner of a mask rectangle
        std::pair<int, int> outside;           // a pixel outside the mask
    };
    for (Area a : {Area{spr_ui_background, 0, 25, 495, 328, {124, 25}, {60, 50}},
                   Area{spr_ui_background_pad, 0, 0, 495, 85, {0, 0}, {60, 200}},
                   Area{spr_ui_test, 124, 25, 459, 74, {124, 25}, {60, 50}}, Area{spr_waypoint, 0, 0, 110, 249, {0, 0}, {-1, -1}},
                   Area{spr_weather_background, 0, 0, 63, 63, {0, 0}, {-1, -1}}}) {
        SCOPED_TRACE(a.sprite);
        const double s = a.sprite;
        EXPECT_EQ(CallBuiltin("sprite_get_bbox_left", {s}), a.left);
        EXPECT_EQ(CallBuiltin("sprite_get_bbox_top", {s}), a.top);
        EXPECT_EQ(CallBuiltin("sprite_get_bbox_right", {s}), a.right);
        EXPECT_EQ(CallBuiltin("sprite_get_bbox_bottom", {s}), a.bottom);
        const auto [cx, cy] = a.corner;
        std::vector<std::pair<int, int>> at = {{cx, cy + 2}, {cx + 2, cy}, {cx + 8, cy + 8}};
        if (a.outside.first >= 0) at.push_back(a.outside);
        const std::vector<uint32_t> p = Drawn(a.sprite, 0, at);
        const auto bright = [](uint32_t c) { return Red(c) + Green(c) + Blue(c); };
        EXPECT_GT(std::max(bright(p[0]), bright(p[1])), 2 * bright(p[2])) << std::hex << p[0] << " " << p[1] << " " << p[2];
        EXPECT_GT(bright(p[2]), 0) << "the area's inside is shaded";
        if (p.size() > 3) {
            EXPECT_EQ(p[3], 0u) << "painted outside the mask";
        }
    }
    // The fog's mask, laid over the room by (11.27, 13.702) from (0, -8):
    // the base in both frames, the power plant in frame 0, open snow in
    // neither.
    const auto maskAt = [](double x, double y) { return std::pair<int, int>{int(x / 11.27), int((y + 8) / 13.702)}; };
    const std::vector<std::pair<int, int>> places = {maskAt(9300, 2600), maskAt(12270, 2490), maskAt(15000, 2600),
                                                     maskAt(3000, 1000)};
    const std::vector<uint32_t> withPlant = Drawn(sp_Fog_Mask, 0, places), baseOnly = Drawn(sp_Fog_Mask, 1, places);
    EXPECT_EQ(withPlant, (std::vector<uint32_t>{0xFFFFFF, 0xFFFFFF, 0, 0}));
    EXPECT_EQ(baseOnly, (std::vector<uint32_t>{0xFFFFFF, 0, 0, 0}));

    // The trail of footprints grows by a print each frame.
    int before = -1;
    for (int k = 0; k < 14; ++k) {
        const std::vector<uint32_t> g = Picture(spr_footsteps, k);
        const int painted = int(g.size()) - int(std::count(g.begin(), g.end(), 0u));
        EXPECT_GT(painted, before) << "frame " << k;
        before = painted;
    }

    // The easing room's shapes: the ball leaves its corners clear, the
    // blocks fill theirs; the panels behind the icons are painted where the
    // icons sit and leave the facility under them clear.
    EXPECT_EQ(Drawn(spr_circle_64, 0, {{2, 2}})[0], 0u);
    EXPECT_NE(Drawn(spr_circle_64, 0, {{32, 32}})[0], 0u);
    for (int sprite : {spr_square_32, spr_square_64, spr_square_66}) EXPECT_NE(Drawn(sprite, 0, {{1, 1}})[0], 0u) << sprite;
    const std::vector<uint32_t> active = Drawn(spr_ui_active, 0, {{70, 60}, {70, 200}});
    EXPECT_NE(active[0], 0u);
    EXPECT_EQ(active[1], 0u);
    EXPECT_NE(Drawn(spr_ui_dead, 0, {{60, 30}})[0], 0u);
}

} // namespace

}  // namespace FacilityPictures_test
