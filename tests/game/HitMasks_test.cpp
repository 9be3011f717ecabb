// The crew panels' hit areas as the pointer meets them: the main panel's
// shaped mask takes the icon strip and leaves the kill icon and the job-row
// band out; in gamepad mode it is the top band's rectangle instead; the
// job-row band and the death panel are rectangles of their own.
#include <string>
#include <utility>
#include <vector>

#include "Code/Builtin_Table.h"
#include "Code/RValue.h"
#include "game/VarnholtGame.h"
#include "generated/VarnholtIds.h"
#include "kit/Kit.h"

namespace HitMasks_test {

namespace {

using vg::CVarnholtGame;

double Call(const char* name, std::vector<double> args) { return vg::CallBuiltin(name, std::move(args)); }

class VarnholtHitMasks : public CVarnholtGame {};

TEST_F(VarnholtHitMasks, PanelsAreHitOnlyWhereTheirMasksLie)
{
    vg::GameOptions o;
    Start(o);
    ASSERT_TRUE(FramesUntilRoom(1)) << Log();
    constexpr double x = 1000, y = 600;
    const struct {
        const char* what;
        int object;
        double dx, dy;
        bool hit;
        int sprite = -1;  // the instance's sprite, if not its object's
    } cases[] = {
        {"main panel: work icon", varnholt::obj_ui_main, 79, -75, true},
        {"main panel: body", varnholt::obj_ui_main, 100, 100, true},
        {"main panel: kill icon", varnholt::obj_ui_main, -78, -75, false},
        {"main panel: job-row band", varnholt::obj_ui_main, 79, -110, false},
        {"main panel: row 20, in the box above the mask", varnholt::obj_ui_main, 0, -110, false},
        {"job rows: inside the band", varnholt::obj_ui_test, 100, -130, true},
        {"job rows: below the band", varnholt::obj_ui_test, 100, -100, false},
        {"job rows: left of the band", varnholt::obj_ui_test, 0, -130, false},
        {"pad panel: top-left corner", varnholt::obj_ui_main, -105, -130, true, varnholt::spr_ui_background_pad},
        {"pad panel: bottom-right corner, row 85", varnholt::obj_ui_main, 390, -45, true, varnholt::spr_ui_background_pad},
        {"pad panel: row 86", varnholt::obj_ui_main, 0, -44, false, varnholt::spr_ui_background_pad},
        {"pad panel: the mouse mask's body", varnholt::obj_ui_main, 100, 100, false, varnholt::spr_ui_background_pad},
        {"death panel: inside", varnholt::obj_ui_dead, 0, 50, true},
        {"death panel: above its top row", varnholt::obj_ui_dead, 0, -10, false},
        {"death panel: below its bottom row", varnholt::obj_ui_dead, 0, 110, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const double instance = Call("instance_create", {x, y, double(c.object)});
        ASSERT_GE(instance, 0);
        if (c.sprite >= 0) vg::CallBuiltinAs(nullptr, "variable_instance_set", {instance, "sprite_index", c.sprite});
        EXPECT_EQ(Call("position_meeting", {x + c.dx, y + c.dy, instance}), c.hit ? 1 : 0);
        Call("instance_destroy", {instance});
        Frames(1);
    }
}

} // namespace

}  // namespace HitMasks_test
