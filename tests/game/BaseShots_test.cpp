// The base's facilities drawn at the close zoom by day, frame after frame:
// the cold overlay of a room over the drawn base and a glitching heater, read
// from the frame; and pictures of the lit furnace, the heater fans, the
// battery bar, the fridge, the laboratory, the wastes, a capsule, the plant
// behind its curtain, the forecast at level 10 and a module lifting off.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/BaseGame.h"

namespace BaseShots_test {

namespace {

using basegame::CallBuiltin;
using namespace varnholt;

class BaseShots : public basegame::CBaseGame {
protected:
    // The close view centred on (x, y).
    void LookAt(double x, double y, int frames = 2)
    {
        kit::ObjSetB(obj_camera, bvar::x, kit::Val(x).v);
        kit::ObjSetB(obj_camera, bvar::y, kit::Val(y).v);
        Put("obj_camera", "targetX", x);
        Put("obj_camera", "targetY", y);
        // The view follows the camera at a limited speed: put it there.
        kit::ObjSetB(obj_camera, bvar::view_xview, kit::Val(x - 960).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_yview, kit::Val(y - 540).v, 0);
        Frames(frames);
    }
    // The close zoom at once, without its animation.
    void CloseZoom()
    {
        Put("obj_camera", "zoomChoice", 2);
        Put("obj_camera", "zoom", 2);
        Put("obj_camera", "zoomWTarget", 1920);
        kit::ObjSetB(obj_camera, bvar::view_wview, kit::Val(1920).v, 0);
        kit::ObjSetB(obj_camera, bvar::view_hview, kit::Val(1080).v, 0);
    }
    // How far apart two pixels' colours are: the largest difference of
    // their channels.
    static int Apart(uint32_t a, uint32_t b)
    {
        int most = 0;
        for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
        return most;
    }
    uint32_t Centre()
    {
        const std::vector<uint32_t> f = Frame();
        return f.empty() ? 0 : f[f.size() / 2 + 960];
    }
};

// A cold room's overlay and a glitch burst on a heater, read from the frame.
TEST_F(BaseShots, AColdRoomsOverlayAndAGlitchingHeaterAtTheCloseZoom)
{
    NewGame(0, true);
    CloseZoom();

    // A cold room's overlay (faded in: opacity 1) covers the base. The view
    // settles first: in the frames after it is put somewhere else most of
    // the rooms' pixels still change from frame to frame. Then the next
    // frame with the overlay at opacity 1 and the one after at 0 differ
    // over the rooms.
    LookAt(8790 + 900, 2500, 20);
    kit::ObjSetB(obj_heat_layer, bvar::image_alpha, kit::Val(1).v);
    Frames(1);
    const std::vector<uint32_t> covered = Frame();
    const uint32_t cold = Centre();
    kit::ObjSetB(obj_heat_layer, bvar::image_alpha, kit::Val(0).v);
    Frames(1);
    const std::vector<uint32_t> bare = Frame();
    ASSERT_EQ(covered.size(), 1920u * 1080u);
    ASSERT_EQ(bare.size(), 1920u * 1080u);
    int points = 0, apart = 0;
    for (int y = 440; y < 800; y += 40)
        for (int x = 100; x < 1820; x += 40, ++points)
            apart += Apart(covered[size_t(y) * 1920 + size_t(x)], bare[size_t(y) * 1920 + size_t(x)]) > 12;
    EXPECT_GT(apart, points / 4) << "the overlay shows over the rooms";

    // Once its heater is warm, the overlay stays faded out and the base shows.
    Put("obj_wood", "amount", 20);
    kit::ObjSetB(obj_heat_layer, bvar::image_alpha, kit::Val(0).v);
    LookAt(8790 + 900, 2500, 3);
    EXPECT_EQ(Of("obj_heat_layer", "heat"), 1);
    const uint32_t warm = Centre();
    EXPECT_NE(cold, warm);

    // A glitch burst on a heater.
    const int32_t heater = InstanceIds("obj_heater")[1];
    kit::ObjSet(heater, var::varnholt, kit::Val(1.5).v);
    kit::ObjSet(heater, var::damageCooldown, kit::Val(100).v);
    LookAt(8608, 2450, 3);
    const std::vector<uint32_t> glitching = Frame(ShotsWanted() ? "gm4_heater_glitch.png" : "");
    EXPECT_GT(kit::Num(kit::ObjGet(heater, var::glitchTime).v), 0);
    // The heater stays drawn through the glitch: its middle is not the sky.
    ASSERT_EQ(glitching.size(), 1920u * 1080u);
    EXPECT_NE(glitching[600 * 1920 + 960], glitching[100 * 1920 + 960]);
}

// The facilities one after another, for people to look at: drawn only when
// pictures are asked for (VARNHOLT_SHOTS=1); otherwise the same frames run
// every event, drawing into a device that rasterises nothing.
TEST_F(BaseShots, FacilitiesAtTheCloseZoom)
{
    NewGame(0, ShotsWanted());
    CloseZoom();
    Put("obj_wood", "amount", 20);
    Put("obj_battery", "amount", 14);
    Put("obj_fridge", "damage", 0);
    Put("obj_fridge", "amount", 12);
    Put("obj_labolatory", "foodLevel", 6);
    Put("obj_wastes", "amount", 17);
    const struct {
        const char* name;
        double x, y;
    } views[] = {{"gm4_furnace_lit.png", 8015, 2500},   {"gm4_heater_fans.png", 8700, 2450},
                 {"gm4_battery_bar.png", 11553, 2450},  {"gm4_fridge.png", 9784, 2550},
                 {"gm4_laboratory.png", 10397, 2550},   {"gm4_wastes.png", 10742, 2550},
                 {"gm4_capsules.png", 8405, 2500}};
    for (const auto& v : views) {
        LookAt(v.x, v.y, 3);
        Shot(v.name);
    }

    // Inside the plant, its walls faded as for an engineer at work: the
    // battery with its bar and the plant.
    Put("obj_draw_powerpland", "engeneer", 1);
    Put("obj_middleground_front", "wallAlpha", 0);
    LookAt(11900, 2450, 1);
    Shot("gm4_plant_inside.png");
    Put("obj_draw_powerpland", "engeneer", 0);

    // The forecast beside the weather station at level 10.
    Put("obj_weatherstation", "level", 10);
    LookAt(16577, 2500, 3);
    Shot("gm4_weatherstation.png");
    CallBuiltin("instance_create", {16577 + 49, 2643 - 173, double(obj_weather_background)});
    Frames(3);
    Shot("gm4_forecast_level10.png");

    // A module lifting off, its 30 frames of waiting passed.
    Put("obj_module2", "damage", 0);
    Put("obj_module2", "coolDown", 60);
    LookAt(5222, 2450, 20);
    Shot("gm4_module_lifting.png");

    // The plant down behind its curtain.
    CallBuiltin("instance_create", {0, 0, double(obj_middlegorund_back)});
    Put("obj_middlegorund_back", "powershieldY", 2107);
    Put("obj_powerplant", "damage", 1);
    LookAt(12286, 2450, 10);
    Shot("gm4_powerplant_down.png");
}

} // namespace

} // namespace BaseShots_test
